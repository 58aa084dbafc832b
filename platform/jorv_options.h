// Product names and command-line options of the porting library.
#pragma once

void jorv_init_names(const char* name, const char* version, const char* title);
const char* jorv_product_name();
const char* jorv_product_version();
const char* jorv_product_title();

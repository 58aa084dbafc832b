// Home, preferences, installation and CD directories of the porting library.
#pragma once
#include <cstddef>

const char* jorv_home_dir();
void jorv_init_paths(const char* argv0);
const char* jorv_prefs_dir();
const char* jorv_data_dir();
const char* jorv_cd_dir();
int jorv_has_cd_dir();
void jorv_set_cd_dir(const char* path);

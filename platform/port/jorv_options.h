// Product names, command-line options and start-up of the porting library.
#pragma once
#include <getopt.h>

#include <cstdio>

enum {
  kJorvOptionMax = 255,
  kJorvOptionNone = 0,
  kJorvOptionRequired = 1,
  kJorvOptionOptional = 2,
};

// The option table in registration order, for getopt_long_only; a row of zeros
// always follows the last row. Help texts are kept by pointer.
extern struct option jorv_option[kJorvOptionMax + 1];
extern const char* jorv_option_help[kJorvOptionMax + 1];
extern int jorv_option_optional[kJorvOptionMax + 1];
extern int jorv_option_count;

void jorv_init_names(const char* name, const char* version, const char* title);
const char* jorv_product_name();
const char* jorv_product_version();
const char* jorv_product_title();
const char* jorv_arch_name();

void jorv_register_standard_options();
void jorv_register_option(const char* longName, int shortLetter, const char* help, int kind);
void jorv_print_usage(const char* programPath, const char* extra);
void jorv_write_usage(FILE* out, const char* programPath, const char* extra);
void jorv_parse_args(int argc, char** argv, const char* extra);
void jorv_init(int argc, char** argv);
void jorv_startup(int argc, char** argv, const char* extra);

// Forgets every registered option (tests start from here).
void jorv_clear_options();

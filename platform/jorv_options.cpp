// Least form: product names only; the option parser comes with start-up.
#include "platform/jorv_options.h"

#include <cstdio>

namespace {
char g_name[100];
char g_version[100];
char g_title[256];
}  // namespace

void jorv_init_names(const char* name, const char* version, const char* title) {
  std::snprintf(g_name, sizeof g_name, "%s", name ? name : "");
  std::snprintf(g_version, sizeof g_version, "%s", version ? version : "");
  std::snprintf(g_title, sizeof g_title, "%s %s", title ? title : "", g_version);
}
const char* jorv_product_name() { return g_name; }
const char* jorv_product_version() { return g_version; }
const char* jorv_product_title() { return g_title; }

// Least form until privileges and the tools are built.
#include "platform/jorv_tools.h"

#include <cstdlib>

void jorv_drop_privileges() {}
void jorv_run_support_tool(const char*) { std::exit(255); }
void jorv_run_update_tool(int, char**) { std::exit(255); }

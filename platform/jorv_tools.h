// Privileges and the external support and update tools.
#pragma once

void jorv_drop_privileges();
// Replace the process; they return only when the tool cannot be started.
void jorv_run_support_tool(const char* stackTracePath);
void jorv_run_update_tool(int argc, char** argv);

// Privileges and the external support and update tools.
#pragma once

// The program keeps only the real user's rights: the first call gives up the
// set-user-id and set-group-id rights for good, or ends the program (status 1)
// when the system refuses. The level counter only pairs with
// jorv_regain_privileges, which cannot give anything back.
void jorv_drop_privileges();
void jorv_regain_privileges();
int jorv_privilege_level();

// Replace the process with the tool found along PATH. When it cannot be
// started, a message goes to standard error and the process ends with 255.
[[noreturn]] void jorv_run_support_tool(const char* stackTracePath);
[[noreturn]] void jorv_run_update_tool(int argc, char** argv);

// The support tool's argument vector (at most kJorvSupportArgsMax entries with
// the closing null), built without allocating so that the signal handler can
// use it; the texts are the product names and directories as they are now.
constexpr int kJorvSupportArgsMax = 16;
void jorv_support_tool_args(const char* stackTracePath, const char* argv[kJorvSupportArgsMax]);
extern const char kJorvSupportToolName[];
extern const char kJorvSupportToolFailure[];

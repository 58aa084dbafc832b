/*
 * Gives up set-id rights and replaces the process with the external support or update tool. Both
 * tools receive the same product arguments from FillProductArgs, followed by their own extras, and
 * are started by ExecOrDie, which does not return.
 */
#include "platform/port/jorv_tools.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"

const char kJorvSupportToolName[] = "jorv_orbel";
const char kJorvSupportToolFailure[] = "Unable to execute jorv_orbel - exiting\n";

namespace {
int g_PrivilegeLevel = 0;

const char kUpdateToolName[] = "jorv_update";
const char kUpdateToolFailure[] = "Unable to execute jorv_update - exiting\n";
// The tool name and six option and value pairs. It is also the index of the first extra argument,
// so it must change together with FillProductArgs.
constexpr int kProductArgCount = 13;

void FillProductArgs(const char* tool, const char** argv) {
  argv[0] = tool;
  argv[1] = "--product_name";
  argv[2] = jorv_product_name();
  argv[3] = "--product_version";
  argv[4] = jorv_product_version();
  argv[5] = "--product_desc";
  argv[6] = jorv_product_title();
  argv[7] = "--product_path";
  argv[8] = jorv_data_dir();
  argv[9] = "--product_prefs";
  argv[10] = jorv_prefs_dir();
  argv[11] = "--product_cdrom";
  // An empty text keeps the option paired with a value when no CD directory is set.
  argv[12] = jorv_has_cd_dir() ? jorv_cd_dir() : "";
}

// The saved ids count too, because a process can switch back to a saved id that differs.
bool IdsAreReal() {
  uid_t ru, eu, su;
  gid_t rg, eg, sg;
  if (getresuid(&ru, &eu, &su) != 0 || getresgid(&rg, &eg, &sg) != 0) return false;
  return ru == eu && ru == su && rg == eg && rg == sg;
}

[[noreturn]] void ExecOrDie(const char* const* argv, const char* failure) {
  execvp(argv[0], const_cast<char* const*>(argv));
  // The tool never ran: nothing of ours may run on its behalf either.
  ssize_t ignored = write(STDERR_FILENO, failure, std::strlen(failure));
  (void)ignored;
  _exit(255);
}
}  // namespace

void jorv_drop_privileges() {
  if (g_PrivilegeLevel > 0) --g_PrivilegeLevel;
  // With the level still above 0 the ids are left alone: after two regains, the first drop only
  // lowers the level to 1.
  if (g_PrivilegeLevel != 0) return;
  // Group first: once the user id is the real one, changing groups is refused.
  uid_t ruid = getuid();
  gid_t rgid = getgid();
  // The ids are read back as well, so success does not rest on the return values alone.
  if (setresgid(rgid, rgid, rgid) != 0 || setresuid(ruid, ruid, ruid) != 0 || !IdsAreReal()) {
    std::fputs("Unable to give up set-user-id privileges - exiting\n", stderr);
    std::exit(1);
  }
}

void jorv_regain_privileges() { ++g_PrivilegeLevel; }

int jorv_privilege_level() { return g_PrivilegeLevel; }

void jorv_support_tool_args(const char* stackTracePath, const char* argv[kJorvSupportArgsMax]) {
  FillProductArgs(kJorvSupportToolName, argv);
  int n = kProductArgCount;
  if (stackTracePath && *stackTracePath) {
    argv[n++] = "--stack_trace";
    argv[n++] = stackTracePath;
  }
  // With a stack trace the vector is 13 + 2 + 1 = 16 entries, exactly kJorvSupportArgsMax; any new
  // argument needs a larger limit.
  argv[n] = nullptr;
}

void jorv_run_support_tool(const char* stackTracePath) {
  const char* argv[kJorvSupportArgsMax];
  jorv_support_tool_args(stackTracePath, argv);
  ExecOrDie(argv, kJorvSupportToolFailure);
}

void jorv_run_update_tool(int argc, char** argv) {
  std::vector<const char*> args(kProductArgCount);
  FillProductArgs(kUpdateToolName, args.data());
  args.push_back("--");
  // Starts at 0, so the program's own name is passed on after the separator. Only exact matches of
  // the update options are left out.
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "--update") == 0) continue;
    args.push_back(argv[i]);
  }
  args.push_back(nullptr);
  ExecOrDie(args.data(), kUpdateToolFailure);
}

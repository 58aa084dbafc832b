/*
 * Checks how the game hands its process over to the update and support tools, and which user ids
 * it keeps after starting. In the tool tests a child sets up a product and either parses a command
 * line or calls the support tool directly. The tool replaces the child, so the parent sees the
 * tool's exit status and the arguments it recorded. Exit codes tell the outcomes apart: 0 from the
 * tool, 255 when it cannot be executed, and small numbers from the child itself.
 */
#include "platform/port/jorv_tools.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "tests/platform/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::RunInChild;
using cdv_test::TempDir;

// The product as the tools see it: names, an installation directory through
// the product's data variable, and a preferences directory under a fresh HOME.
void SetUpProduct(const TempDir& t, bool withTools) {
  cdv_test::StartTestProduct(t.path());
  if (withTools) {
    cdv_test::WriteRecordingTool(t.File("bin/jorv_orbel"), t.File("orbel.args"));
    cdv_test::WriteRecordingTool(t.File("bin/jorv_update"), t.File("update.args"));
  }
}

// An empty line becomes an empty string and must count, because a CD directory that is not set is
// passed as an empty argument. Text after the last line break is dropped.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

std::vector<std::string> ProductArgs(const TempDir& t, const std::string& cd) {
  return {"--product_name", "pic",  "--product_version", "1.0",
          "--product_desc", "Pic Game 1.0", "--product_path", "/opt/pic",
          "--product_prefs", t.File("home/.jorv/pic"), "--product_cdrom", cd};
}

// Starts the way the game does, so that the options hand the process over.
[[noreturn]] void StartWithArgs(const std::vector<std::string>& args) {
  // The pointers borrow the characters of args, which must stay alive until the tool has started.
  // The closing null is not counted in argc.
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The options have to be registered before the parse, since -u and -q start their tool from
  // within it.
  jorv_clear_options();
  jorv_register_standard_options();
  jorv_parse_args(static_cast<int>(args.size()), argv.data(), "");
  _exit(3);  // the options did not start a tool
}

struct ToolCase {
  const char* name;
  bool update;
  std::vector<std::string> programArgs;  // when given: started with these arguments
  const char* stackTrace;                // otherwise the support tool is called with this report path
  const char* cdDir;
  std::vector<std::string> tail;
};

// googletest finds this by its name when it prints a parameter; without it, failures would show
// the bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolArgsTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(ToolArgsTest, ToolReceivesProductArgumentsThenItsOwn) {
  const ToolCase& c = GetParam();
  TempDir t;
  auto r = RunInChild(
      [&] {
        SetUpProduct(t, true);
        jorv_set_cd_dir(c.cdDir);
        // StartWithArgs does not return, so the support tool is called directly only when
        // programArgs is empty.
        if (!c.programArgs.empty()) StartWithArgs(c.programArgs);
        jorv_run_support_tool(c.stackTrace);
      },
      t.File("stderr"));
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(0, WEXITSTATUS(r.status)) << r.stderrText;
  std::vector<std::string> expected = ProductArgs(t, c.cdDir);
  expected.insert(expected.end(), c.tail.begin(), c.tail.end());
  EXPECT_EQ(expected, Lines(t.Read(c.update ? "update.args" : "orbel.args")));
  EXPECT_FALSE(t.Exists(c.update ? "orbel.args" : "update.args"));
}

// Both forms of the update option are removed wherever they stand, and the rest follows "--" in
// its old order with the program name first. An empty report path counts as none, so --stack_trace
// is left out. Case names become part of the test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Tools, ToolArgsTest,
    ::testing::Values(
        ToolCase{"UpdateDropsItsOwnOption", true, {"/usr/games/pic", "-u", "-w"}, nullptr, "",
                 {"--", "/usr/games/pic", "-w"}},
        ToolCase{"UpdateDropsBothItsOptionsKeepsOthersInOrder", true, {"pic", "-windowed", "--update", "-z", "-u"},
                 nullptr, "", {"--", "pic", "-windowed", "-z"}},
        ToolCase{"SupportFromItsOption", false, {"pic", "-q"}, nullptr, "", {}},
        ToolCase{"SupportWithEmptyReportPath", false, {}, "", "", {}},
        ToolCase{"SupportWithReport", false, {}, "/var/tmp/stack-trace.txt", "/media/cdrom",
                 {"--stack_trace", "/var/tmp/stack-trace.txt"}}),
    [](const ::testing::TestParamInfo<ToolCase>& i) { return std::string(i.param.name); });

TEST(ToolsTest, MissingToolEndsWith255AndSaysSo) {
  struct Case {
    bool update;
    const char* message;
  } cases[] = {{true, "Unable to execute jorv_update - exiting\n"},
               {false, "Unable to execute jorv_orbel - exiting\n"}};
  for (const Case& c : cases) {
    TempDir t;
    auto r = RunInChild(
        [&] {
          SetUpProduct(t, false);
          StartWithArgs({"pic", c.update ? "-u" : "-q"});
        },
        t.File("stderr"));
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(255, WEXITSTATUS(r.status));
    EXPECT_EQ(c.message, r.stderrText);
  }
}

// All three kinds of id count: a process whose saved id is still root could take root back.
bool IdsEqual(uid_t user, gid_t group) {
  uid_t ru, eu, su;
  gid_t rg, eg, sg;
  getresuid(&ru, &eu, &su);
  getresgid(&rg, &eg, &sg);
  return ru == user && eu == user && su == user && rg == group && eg == group && sg == group;
}

TEST(PrivilegesTest, StartUpLeavesOnlyTheRealIds) {
  TempDir t;
  mkdir(t.File("home").c_str(), 0755);
  auto r = RunInChild(
      [&] {
        // As root, stand in for a set-user-id start: real ids of an ordinary
        // user, effective and saved ids of root.
        uid_t user = getuid();
        gid_t group = getgid();
        // For an ordinary user the ids are equal from the start, and the test only sees that they
        // stay so.
        if (user == 0) {
          user = 4242;
          group = 4343;
          if (chown(t.File("home").c_str(), user, group) != 0) _exit(2);
          if (setresgid(group, 0, 0) != 0 || setresuid(user, 0, 0) != 0) _exit(2);
        }
        setenv("HOME", t.File("home").c_str(), 1);
        char prog[] = "pic";
        char* argv[] = {prog, nullptr};
        jorv_init_names("pic", "1.0", "Pic Game");
        jorv_startup(1, argv, "");
        if (!IdsEqual(user, group)) _exit(3);
        // Regaining sets the level to 1 and dropping sets it to 0, but the ids stay the same,
        // since start-up replaced the saved ones too.
        jorv_regain_privileges();
        if (jorv_privilege_level() != 1 || !IdsEqual(user, group)) _exit(4);
        jorv_drop_privileges();
        if (jorv_privilege_level() != 0 || !IdsEqual(user, group)) _exit(5);
      },
      t.File("stderr"));
  ASSERT_TRUE(WIFEXITED(r.status));
  EXPECT_EQ(0, WEXITSTATUS(r.status)) << r.stderrText;
}

}  // namespace

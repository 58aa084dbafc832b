/*
 * Checks how the platform layer finds a game's installation, preferences, home and CD directories,
 * the mount points of devices, and the parts of a path. Product names and paths are process-wide
 * state, so the fixture gives each test a fresh HOME and a product called "game". Tests that need
 * the directories first arrange files and environment variables, then run the path set-up through
 * InitPaths and ask for the results. The environment has to be in place before that call, because
 * the set-up reads it.
 */
#include "platform/port/jorv_paths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/port/jorv_options.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::ScopedEnv;
using cdv_test::TempDir;

// Temporary directories may lie behind symbolic links, so expected paths are resolved before they
// are compared. With a null second argument realpath allocates its result, which is freed here; a
// path that cannot be resolved gives an empty string.
std::string Real(const std::string& path) {
  char* r = realpath(path.c_str(), nullptr);
  std::string s = r ? r : "";
  std::free(r);
  return s;
}

void MakeProgram(const TempDir& dir, const std::string& name, int mode = 0755) {
  dir.Write(name, "#!/bin/sh\n");
  chmod(dir.File(name).c_str(), mode);
}

class JorvPaths : public testing::Test {
 protected:
  void SetUp() override {
    // Names and paths outlive a test, so both are set afresh here and cleared again in TearDown;
    // otherwise a directory found by one test could satisfy the next.
    jorv_reset_paths();
    jorv_init_names("game", "1.0", "Game");
    env_.Set("HOME", home_.path());
    env_.Unset("GAME_DATA");
    // Preferences folders exist, so only the tests about them see the "Creating" lines.
    home_.Write(".jorv/game/.keep", "");
  }
  void TearDown() override {
    jorv_reset_paths();
    jorv_init_names("", "", "");
  }
  std::string InitPaths(const char* argv0) {
    testing::internal::CaptureStdout();
    jorv_init_paths(argv0);
    return testing::internal::GetCapturedStdout();
  }
  TempDir home_;
  ScopedEnv env_;
};

TEST_F(JorvPaths, InstallationDirectoryFromARelativeProgramPath) {
  TempDir dir;
  MakeProgram(dir, "prog");
  ASSERT_TRUE(env_.ChangeDir(dir.path()));
  InitPaths("./prog");
  EXPECT_EQ(jorv_data_dir(), Real(dir.path()));
}

TEST_F(JorvPaths, InstallationDirectoryIsThatOfASymbolicLinksTarget) {
  TempDir dir;
  MakeProgram(dir, "real/prog");
  mkdir(dir.File("bin").c_str(), 0755);
  ASSERT_EQ(symlink(dir.File("real/prog").c_str(), dir.File("bin/link").c_str()), 0);
  InitPaths(dir.File("bin/link").c_str());
  EXPECT_EQ(jorv_data_dir(), Real(dir.File("real")));
}

TEST_F(JorvPaths, ProgramFoundAlongPath) {
  TempDir dir;
  MakeProgram(dir, "a/prog", 0644);  // not executable: passed over
  MakeProgram(dir, "b/prog");
  MakeProgram(home_, "bin/tool");
  MakeProgram(home_, "homeprog");
  MakeProgram(dir, "cwd/here");
  struct Case {
    std::string path;
    const char* program;
    std::string expected;
  };
  // The empty element between two colons in the last case stands for the current directory, which
  // is why the test moves to cwd first. A leading ~ is replaced by HOME, alone or before /bin.
  const Case cases[] = {
      {dir.File("a") + ":" + dir.File("b"), "prog", Real(dir.File("b"))},
      {"/nonexistent:~/bin", "tool", Real(home_.File("bin"))},
      {"~", "homeprog", Real(home_.path())},
      {"/nonexistent::" + dir.File("b"), "here", Real(dir.File("cwd"))},
  };
  ASSERT_TRUE(env_.ChangeDir(dir.File("cwd")));
  for (const Case& c : cases) {
    // Without the reset, a failed search would keep the directory of the case before.
    jorv_reset_paths();
    env_.Set("PATH", c.path);
    InitPaths(c.program);
    EXPECT_EQ(jorv_data_dir(), c.expected) << c.path;
  }
  jorv_reset_paths();
  env_.Set("PATH", dir.File("a"));
  InitPaths("nowhere");
  EXPECT_STREQ(jorv_data_dir(), ".") << "an unresolvable program leaves the directory as it was";
}

TEST_F(JorvPaths, DataVariableNamesTheInstallationDirectory) {
  TempDir dir;
  MakeProgram(dir, "prog");
  // The program exists and could be located, so the result shows that the variable wins over the
  // program's own directory.
  env_.Set("GAME_DATA", "/opt/game");
  InitPaths(dir.File("prog").c_str());
  EXPECT_STREQ(jorv_data_dir(), "/opt/game");
}

TEST_F(JorvPaths, FirstRunCreatesThePreferencesDirectoriesOnce) {
  // The fixture's home already has the preferences folders, so an empty one is used here.
  TempDir home;
  env_.Set("HOME", home.path());
  const std::string base = home.path() + "/.jorv/";
  EXPECT_EQ(InitPaths("/nonexistent/game"),
            "Creating Jorv preferences directory: " + base + "\n" +
                "Creating game preferences directory: " + base + "game\n");
  EXPECT_EQ(jorv_prefs_dir(), base + "game");
  for (const std::string& d : {base, base + "game"}) {
    struct stat st;
    ASSERT_EQ(stat(d.c_str(), &st), 0) << d;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u) << d;
  }
  EXPECT_EQ(InitPaths("/nonexistent/game"), "");
}

// A regular file where the preferences directory belongs: the game runs on,
// unable to save, and says so.
TEST_F(JorvPaths, APreferencesPathThatIsAFileIsSaid) {
  TempDir home;
  env_.Set("HOME", home.path());
  home.Write(".jorv/game", "a file");
  testing::internal::CaptureStderr();
  EXPECT_EQ(InitPaths("/nonexistent/game"), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Cannot use the preferences directory " + home.path() + "/.jorv/game: not a directory\n");
}

TEST_F(JorvPaths, HomeFromTheEnvironmentOrThePasswordDatabase) {
  env_.Set("HOME", "/some/where");
  EXPECT_STREQ(jorv_home_dir(), "/some/where");
  env_.Unset("HOME");
  struct passwd* pw = getpwuid(getuid());
  EXPECT_STREQ(jorv_home_dir(), pw && pw->pw_dir ? pw->pw_dir : ".");
}

TEST_F(JorvPaths, NamesComeFromTheProgramWhenNoneWereGiven) {
  jorv_init_names("", "", "");
  TempDir dir;
  MakeProgram(dir, "prog");
  InitPaths(dir.File("prog").c_str());
  EXPECT_EQ(jorv_product_name(), dir.File("prog"));
  EXPECT_STREQ(jorv_product_version(), "0.1");
}

TEST_F(JorvPaths, DataFilesFallBackToTheCd) {
  TempDir install;
  TempDir cd;
  install.Write("data/cdv.pk2", "x");
  cd.Write("anim/cve06.mjpg", "x");
  env_.Set("GAME_DATA", install.path());
  InitPaths("/nonexistent/game");
  char buffer[4096];
  // With no CD directory set, a file that is found nowhere still gets its path in the installation
  // directory.
  EXPECT_EQ(jorv_find_data_file("anim/cve06.mjpg", buffer, sizeof buffer), install.File("anim/cve06.mjpg"));
  EXPECT_EQ(jorv_has_cd_dir(), 0);
  jorv_set_cd_dir(cd.path().c_str());
  EXPECT_EQ(jorv_has_cd_dir(), 1);
  EXPECT_EQ(jorv_find_data_file("anim/cve06.mjpg", buffer, sizeof buffer), cd.File("anim/cve06.mjpg"));
  EXPECT_EQ(jorv_find_data_file("data/cdv.pk2", buffer, sizeof buffer), install.File("data/cdv.pk2"));
  EXPECT_EQ(jorv_cd_file("x", buffer, sizeof buffer), cd.File("x"));
  EXPECT_EQ(jorv_prefs_file("stack-trace.txt", buffer, sizeof buffer), home_.File(".jorv/game/stack-trace.txt"));
  // A buffer of 8 holds 7 characters and the terminator, so a path that is too long is cut and
  // still terminated.
  EXPECT_EQ(std::string(jorv_prefs_file("stack-trace.txt", buffer, 8)), home_.path().substr(0, 7));
}

// The prompt callbacks capture nothing, so the count and the file to create are kept in globals
// that the test sets before use.
int g_Prompts;
std::string g_PromptFile;
// Returning 0 asks for another search. The first call only counts, the second creates the file,
// and the search after it succeeds.
int CreateOnSecondPrompt(const char*) {
  if (++g_Prompts == 2) {
    FILE* f = std::fopen(g_PromptFile.c_str(), "w");
    if (f) std::fclose(f);
  }
  return 0;
}

TEST_F(JorvPaths, AskingPromptsUntilTheFileIsThere) {
  TempDir install;
  env_.Set("GAME_DATA", install.path());
  InitPaths("/nonexistent/game");
  char buffer[4096];
  g_Prompts = 0;
  g_PromptFile = install.File("late.dat");
  jorv_set_data_file_prompt(CreateOnSecondPrompt);
  EXPECT_EQ(jorv_find_data_file_ask("late.dat", buffer, sizeof buffer), install.File("late.dat"));
  EXPECT_EQ(g_Prompts, 2);
  // Returning 1 gives up: the count goes from 2 to 3 and stays there, although the file never
  // appears.
  jorv_set_data_file_prompt([](const char*) {
    ++g_Prompts;
    return 1;
  });
  jorv_find_data_file_ask("never.dat", buffer, sizeof buffer);
  EXPECT_EQ(g_Prompts, 3);
}

TEST_F(JorvPaths, MountPointOfADevice) {
  TempDir dir;
  // The device path is resolved before it is compared, so the entries to be found name real device
  // nodes. The supermount line carries its device in the dev= option instead of the first field,
  // and \040 is the octal escape for a space in a mount table.
  dir.Write("mtab",
            "proc /proc proc rw 0 0\n"
            "/dev/zero /mnt/zero ext4 rw 0 0\n"
            "none /mnt/cdrom supermount ro,fs=auto,dev=/dev/full,--,iocharset=utf8 0 0\n"
            "/dev/null /mnt/with\\040space iso9660 ro 0 0\n"
            "/dev/nonexistent /mnt/gone iso9660 ro 0 0\n");
  ASSERT_EQ(symlink("/dev/zero", dir.File("cdrom").c_str()), 0);
  jorv_set_mount_table(dir.File("mtab").c_str());
  struct Case {
    std::string device;
    int result;
    const char* mount;
  };
  const Case cases[] = {
      {"/dev/zero", 1, "/mnt/zero"},        {dir.File("cdrom"), 1, "/mnt/zero"},
      {"/dev/full", 1, "/mnt/cdrom"},       {"/dev/null", 1, "/mnt/with space"},
      {"/dev/random", 0, ""},
  };
  for (const Case& c : cases) {
    char out[64] = "junk";
    EXPECT_EQ(jorv_getmountpoint(c.device.c_str(), out, sizeof out), c.result) << c.device;
    EXPECT_STREQ(out, c.mount) << c.device;
  }
  // The mount point /mnt/zero has 9 characters and needs 10 bytes with its terminator, so size 9
  // fails with -1 and size 10 is just enough.
  char small[10];
  EXPECT_EQ(jorv_getmountpoint("/dev/zero", small, 9), -1);
  EXPECT_EQ(jorv_getmountpoint("/dev/zero", small, 10), 1);

  char out[64] = "junk";
  EXPECT_EQ(jorv_getmountpoint(nullptr, out, sizeof out), -1);
  EXPECT_STREQ(out, "");
  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_getmountpoint("/dev/no-such-device", out, sizeof out), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("realpath() on your CD-ROM failed: ", 0), 0u);
  jorv_set_mount_table(dir.File("missing").c_str());
  EXPECT_EQ(jorv_getmountpoint("/dev/zero", out, sizeof out), -1);
}

TEST_F(JorvPaths, SplitPath) {
  struct Case {
    const char* path;
    const char* dir;
    const char* fname;
    const char* ext;
  };
  // Backslashes come out as slashes, the directory keeps its final slash, and the extension starts
  // at the last dot of the last component. So the dot in dir.d is ignored, and .hidden is all
  // extension with an empty name.
  const Case cases[] = {
      {"/usr/games/save.gam", "/usr/games/", "save", ".gam"},
      {"maps\\east.tar.gz", "maps/", "east.tar", ".gz"},
      {"plain", "", "plain", ""},
      {"/root", "/", "root", ""},
      {"dir.d/file", "dir.d/", "file", ""},
      {".hidden", "", "", ".hidden"},
  };
  for (const Case& c : cases) {
    char drive[JORV_PATH_MAX] = "x", dir[JORV_PATH_MAX], fname[JORV_PATH_MAX], ext[JORV_PATH_MAX];
    jorv_split_path(c.path, drive, dir, fname, ext);
    EXPECT_STREQ(drive, "") << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(fname, c.fname) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
}

TEST_F(JorvPaths, FreeDiskSpace) {
  TempDir dir;
  EXPECT_GT(jorv_free_disk_kb(dir.path().c_str()), 0u);
  // A path that does not exist gives 0, the same value as a disk with no room left.
  EXPECT_EQ(jorv_free_disk_kb(dir.File("missing").c_str()), 0u);
}

}  // namespace

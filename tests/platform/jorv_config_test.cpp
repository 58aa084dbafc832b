/*
 * Tests the configuration store, a list of keys and values shared by the whole process, and the
 * profile files that fill it. Values enter through jorv_insertconfig or a profile load and are
 * read back as text, boolean, integer or float. Tests of order and replacement compare the whole
 * list through Listing, so a misplaced or extra key shows up too. Those that depend on folders set
 * the environment first, then the names, then the paths, before they load or save.
 */
#include "platform/port/jorv_config.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using cdv_test::ScopedEnv;
using cdv_test::TempDir;

// The store as "key=value" lines in insertion order; a key without a value shows "key".
std::string Listing() {
  std::string s;
  for (const jorv_config_entry* e = jorv_config_first(); e; e = e->next)
    s += std::string(e->key) + (e->value ? "=" + std::string(e->value) : "") + "\n";
  return s;
}

// Store and paths outlive a single test, so the fixture clears them on both sides; otherwise a key
// left by one test would change the listing of the next.
class JorvConfig : public testing::Test {
 protected:
  void SetUp() override {
    jorv_clear_config();
    jorv_reset_paths();
    jorv_init_names("", "", "");
  }
  void TearDown() override {
    jorv_clear_config();
    jorv_reset_paths();
  }
};

TEST_F(JorvConfig, MissingKeyGivesTheDefault) {
  EXPECT_STREQ(jorv_get_config("nothing"), "");
  EXPECT_EQ(jorv_get_config_bool("nothing"), 0);
  EXPECT_EQ(jorv_get_config_int("nothing"), 0);
  // The pointer starts out non-null to show that a miss overwrites it with null and does not leave
  // it alone.
  const char* value = "untouched";
  EXPECT_EQ(jorv_has_config("nothing", &value), 0);
  EXPECT_EQ(value, nullptr);

  jorv_set_config_default("fallback");
  EXPECT_STREQ(jorv_get_config("nothing"), "fallback");
  EXPECT_STREQ(jorv_config_default(), "fallback");
  jorv_set_config_default(nullptr);
  // With a null default a missing key reads as null, so callers that use the text directly have to
  // allow for it.
  EXPECT_EQ(jorv_get_config("nothing"), nullptr);
  EXPECT_EQ(jorv_get_config_bool("nothing"), 0);
}

TEST_F(JorvConfig, BooleansFromProfileValues) {
  struct Case {
    const char* line;
    int expected;
  };
  // Only off, no, false, 0 and an empty value count as false, whatever their case. The whole value
  // is compared, so "00" and " 0" with its leading blank are both true.
  const Case cases[] = {
      {"compress=Off", 0}, {"compress=NO", 0},  {"compress=false", 0}, {"compress=0", 0},
      {"compress=", 0},    {"compress=yes", 1}, {"compress=2", 1},     {"compress=x", 1},
      {"compress= 0", 1},  {"compress=1", 1},   {"compress=On", 1},    {"compress=00", 1},
  };
  TempDir dir;
  for (const Case& c : cases) {
    // The key from the previous round has to go, or a load that stored nothing would pass on the
    // old value.
    jorv_clear_config();
    dir.Write("userprofile.txt", std::string(c.line) + "\n");
    ASSERT_EQ(jorv_load_config_file(dir.File("userprofile.txt").c_str()), 1);
    EXPECT_EQ(jorv_get_config_bool("compress"), c.expected) << c.line;
  }
}

TEST_F(JorvConfig, KeySetWithoutValue) {
  // A key stored with a null value is present but reads as null, zero or false; jorv_has_config is
  // the call that tells it from a missing key.
  jorv_insertconfig("bare", nullptr);
  EXPECT_EQ(jorv_get_config("bare"), nullptr);
  EXPECT_EQ(jorv_get_config_bool("bare"), 0);
  EXPECT_EQ(jorv_get_config_int("bare"), 0);
  EXPECT_EQ(jorv_get_config_float("bare"), 0.0);
  const char* value = "untouched";
  EXPECT_EQ(jorv_has_config("BARE", &value), 1);
  EXPECT_EQ(value, nullptr);
}

TEST_F(JorvConfig, NumbersReadLeadingDigits) {
  struct Case {
    const char* value;
    int asInt;
    double asFloat;
  };
  // Reading stops at the first character that does not fit, so "2.5" is 2 as an integer and "x" is
  // 0. An integer too large for int stops at 2147483647, while the float reading keeps the full
  // number.
  const Case cases[] = {{"42abc", 42, 42.0}, {"-7", -7, -7.0}, {"2.5", 2, 2.5}, {"x", 0, 0.0},
                        {"99999999999999", 2147483647, 99999999999999.0}};
  for (const Case& c : cases) {
    jorv_insertconfig("n", c.value);
    EXPECT_EQ(jorv_get_config_int("n"), c.asInt) << c.value;
    EXPECT_EQ(jorv_get_config_float("n"), c.asFloat) << c.value;
  }
}

TEST_F(JorvConfig, InsertReplacesInPlaceAndWindowModesRemoveEachOther) {
  jorv_insertconfig("Alpha", "1");
  jorv_insertconfig("fullscreen", "1");
  jorv_insertconfig("beta", "2");
  // Keys match without regard to case. A replaced entry keeps its place and its first spelling, so
  // ALPHA changes the value under Alpha.
  jorv_insertconfig("ALPHA", "3");
  EXPECT_EQ(Listing(), "Alpha=3\nfullscreen=1\nbeta=2\n");
  // Setting one window mode removes the other and appends the new key at the end, so the two are
  // not both in the list.
  jorv_insertconfig("Windowed", "1");
  EXPECT_EQ(Listing(), "Alpha=3\nbeta=2\nWindowed=1\n");
  jorv_insertconfig("FullScreen", "1");
  EXPECT_EQ(Listing(), "Alpha=3\nbeta=2\nFullScreen=1\n");
  jorv_remove_config("alpha");
  jorv_remove_config("missing");
  EXPECT_EQ(Listing(), "beta=2\nFullScreen=1\n");
}

TEST_F(JorvConfig, ProfileLoadsOnlyLinesBeforeTheFirstSection) {
  TempDir dir;
  dir.Write("userprofile.txt",
            "; the user's settings\n"
            "NoCdRom=1\n"
            "# another comment\n"
            "nosound= 0\n"
            "\n"
            "[Later]\n"
            "windowed=1\n");
  ASSERT_EQ(jorv_load_config_file(dir.File("userprofile.txt").c_str()), 1);
  EXPECT_EQ(jorv_get_config_bool("nocdrom"), 1);
  // The blank after the equals sign belongs to the value. The text is therefore " 0", not "0", and
  // the boolean reading on the next line gives 1.
  EXPECT_STREQ(jorv_get_config("nosound"), " 0");
  EXPECT_EQ(jorv_get_config_bool("nosound"), 1);
  EXPECT_EQ(jorv_has_config("windowed", nullptr), 0);
  EXPECT_EQ(jorv_load_config_file(dir.File("missing.txt").c_str()), 0);

  dir.Write("broken.txt", "fine=1\nbroken line\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_load_config_file(dir.File("broken.txt").c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Parse error in " + dir.File("broken.txt") + " on line 2: end of line before rvalue\n");
  // The good first line is not stored either: a parse error anywhere in the file keeps all of it
  // out of the store.
  EXPECT_EQ(jorv_has_config("fine", nullptr), 0);
}

// A profile that is there but cannot be read is said on standard error with
// its path and the cause; a missing one is not.
TEST_F(JorvConfig, AnUnreadableProfileIsSaid) {
  TempDir dir;
  const std::string loop = dir.File("userprofile.txt");
  ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);  // a link to itself: never readable
  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_load_config_file(loop.c_str()), 0);
  EXPECT_EQ(jorv_load_config_file(dir.File("missing.txt").c_str()), 0);
  // Comparing the complete output also proves that the missing file added no message of its own.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "INI file " + loop + " cannot be read: " + std::strerror(ELOOP) + "\n");
}

TEST_F(JorvConfig, ProfilesLayerHomeThenInstallationThenPreferences) {
  TempDir dir;
  ScopedEnv env;
  env.Set("HOME", dir.File("home"));
  env.Set("GAME_DATA", dir.File("install"));
  // Each key shows how far the layers reach: a is set only at home, b is replaced by the
  // installation, and c is replaced twice and ends with the preferences.
  dir.Write("home/.jorv/userprofile.txt", "a=home\nb=home\nc=home\nfullscreen=1\n");
  dir.Write("install/userprofile.txt", "b=install\nc=install\n");
  dir.Write("home/.jorv/game/userprofile.txt", "c=prefs\n");
  jorv_init_names("game", "1.0", "Game");
  testing::internal::CaptureStdout();
  jorv_init_paths("/nonexistent/game");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The null default is set so that the last check can show the profile load putting the empty
  // string back.
  jorv_set_config_default(nullptr);
  jorv_load_user_profiles();
  EXPECT_EQ(Listing(), "a=home\nb=install\nc=prefs\nfullscreen=1\n");
  EXPECT_STREQ(jorv_get_config("unset"), "");
}

TEST_F(JorvConfig, SavedProfileReadsBackTheSameStore) {
  TempDir dir;
  jorv_insertconfig("compress", "1");
  jorv_insertconfig("name", " spaced value");
  jorv_insertconfig("bare", nullptr);
  dir.Write("profile.txt", "old=contents\n");
  ASSERT_EQ(jorv_save_user_profile(dir.File("profile.txt").c_str()), 1);
  // The writer adds one blank after a value that is not empty, and the reader trims it again,
  // while the leading blank of " spaced value" survives both ways. The key without a value is
  // written as "bare=", so it comes back with an empty string where it had null.
  EXPECT_EQ(dir.Read("profile.txt"), "compress=1 \nname= spaced value \nbare=\n");
  jorv_clear_config();
  ASSERT_EQ(jorv_load_config_file(dir.File("profile.txt").c_str()), 1);
  EXPECT_EQ(Listing(), "compress=1\nname= spaced value\nbare=\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(jorv_save_user_profile(dir.File("no/dir/profile.txt").c_str()), 0);
  testing::internal::GetCapturedStderr();
}

TEST_F(JorvConfig, SavedProfileGoesToThePreferencesDirectoryByDefault) {
  TempDir dir;
  ScopedEnv env;
  env.Set("HOME", dir.path());
  jorv_init_names("game", "1.0", "Game");
  testing::internal::CaptureStdout();
  jorv_init_paths("/nonexistent/game");
  testing::internal::GetCapturedStdout();
  jorv_insertconfig("windowed", "1");
  // A null path selects userprofile.txt in the preferences directory. The test makes no .jorv
  // folder itself, so the calls above must have created it.
  ASSERT_EQ(jorv_save_user_profile(nullptr), 1);
  EXPECT_EQ(dir.Read(".jorv/game/userprofile.txt"), "windowed=1 \n");
}

}  // namespace

/*
 * Tests the command line layer, from the registered options through the usage text to the
 * configuration keys that parsing sets. Registration fills a table shared by the whole process,
 * and the printer and the parser both work from it, so options must be registered before either is
 * called. Parsed options end up in the configuration store, where Listing reads them back in
 * order.
 */
#include "platform/port/jorv_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/port/jorv_config.h"

namespace {

std::string Listing() {
  std::string s;
  for (const jorv_config_entry* e = jorv_config_first(); e; e = e->next)
    s += std::string(e->key) + (e->value ? "=" + std::string(e->value) : "") + "\n";
  return s;
}

// Taking the arguments by value gives writable strings that live until the parse returns, which
// argv needs. The program name goes in before any pointer is taken, since inserting moves the
// strings. The closing null is not part of the count.
void Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "/usr/games/cdv_demo");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  jorv_parse_args(static_cast<int>(args.size()), argv.data(), "");
}

class JorvOptions : public testing::Test {
 protected:
  void SetUp() override {
    jorv_clear_options();
    jorv_clear_config();
    jorv_register_standard_options();
    jorv_register_option("compress", 'z', "Compress save games and scenarios", kJorvOptionNone);
  }
  void TearDown() override {
    jorv_clear_options();
    jorv_clear_config();
    jorv_init_names("", "", "");
  }
};

// The printed program name has lost its directory, and the rows follow the order of registration,
// so compress comes after the standard options.
const char kUsage[] =
    "Linux version by Jorvan\n"
    "The README file that comes with this program explains how to run it.\n"
    "\n"
    "Usage: cdv_demo [options]\n"
    "     [-h | --help]           Display this help message\n"
    "     [-v | --version]        Display the game version\n"
    "     [-f | --fullscreen]     Run the game fullscreen\n"
    "     [-w | --windowed]       Run the game in a window\n"
    "     [-s | --nosound]        Do not access the soundcard\n"
    "     [-c | --nocdrom]        Do not access the CD-ROM\n"
    "     [-u | --update]         Run the Jorv auto-update tool\n"
    "     [-q | --orbel]          Run the Jorv Orbel support tool\n"
    "     [-z | --compress]       Compress save games and scenarios\n"
    "\n";

TEST_F(JorvOptions, UsageTextOfTheGame) {
  testing::internal::CaptureStdout();
  jorv_print_usage("/usr/games/cdv_demo", "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kUsage);
}

TEST_F(JorvOptions, UsageColumnFollowsTheLongestNameAndLetterlessRows) {
  jorv_clear_options();
  // An option without a letter keeps the space where the letter would stand, and the '1' of quiet
  // is shown as no letter at all. A null description ends the row after the bracket, without
  // padding.
  jorv_register_option("a", 'a', "first", kJorvOptionNone);
  jorv_register_option("longername", 0, "no letter", kJorvOptionRequired);
  jorv_register_option("quiet", '1', nullptr, kJorvOptionNone);
  testing::internal::CaptureStdout();
  jorv_print_usage("prog", "Extra words.");
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Linux version by Jorvan\n"
            "The README file that comes with this program explains how to run it.\n"
            "\n"
            "Usage: prog [options]\n"
            "     [-a | --a]              first\n"
            "     [     --longername]     no letter\n"
            "     [     --quiet]\n"
            "Extra words.\n");
}

TEST_F(JorvOptions, RegistrationKeepsOrderKindsAndLimits) {
  // Eight standard options plus compress from SetUp; registering the standard ones a second time
  // adds nothing.
  ASSERT_EQ(jorv_option_count, 9);
  jorv_register_standard_options();
  EXPECT_EQ(jorv_option_count, 9);
  jorv_register_option("level", 'l', "Level", kJorvOptionRequired);
  jorv_register_option("opt", 'o', "Optional", kJorvOptionOptional);
  EXPECT_STREQ(jorv_option[9].name, "level");
  EXPECT_EQ(jorv_option[9].has_arg, required_argument);
  EXPECT_EQ(jorv_option_optional[9], 0);
  // An optional argument is also entered as required_argument, with the separate flag marking it
  // as optional. The optional_argument kind of getopt would take only an attached value, while
  // here "-o value" has to work too.
  EXPECT_EQ(jorv_option[10].has_arg, required_argument);
  EXPECT_EQ(jorv_option_optional[10], 1);
  // The entry after the last one has a null name, the end mark that getopt_long looks for.
  EXPECT_EQ(jorv_option[11].name, nullptr);
  // Eleven entries exist already, so 244 more fit, extra0 to extra243, in places 11 to 254. The
  // rest are ignored, and place 255 stays free for the end mark.
  for (int i = 0; i < 300; ++i) jorv_register_option(("extra" + std::to_string(i)).c_str(), 0, "x", 0);
  EXPECT_EQ(jorv_option_count, 255);
  EXPECT_STREQ(jorv_option[254].name, "extra243");
  EXPECT_EQ(jorv_option[255].name, nullptr);
}

TEST_F(JorvOptions, ArgumentsSetConfigurationKeys) {
  jorv_register_option("level", 'l', "Level", kJorvOptionRequired);
  struct Case {
    std::vector<std::string> args;
    const char* profile;  // key=value set before parsing, or null
    const char* listing;
  };
  // Long names work with one dash or two, and an argument may be attached or be the next word.
  // Plain words such as map.gam set no key. Of the two window modes the last one given wins, also
  // over one from a profile. A repeated option replaces its value in place, so level stays ahead
  // of nosound in the last row.
  const Case cases[] = {
      {{}, nullptr, ""},
      {{"--fullscreen", "--windowed"}, nullptr, "windowed=1\n"},
      {{"-w", "-f"}, nullptr, "fullscreen=1\n"},
      {{"-w"}, "fullscreen", "windowed=1\n"},
      {{"-z"}, "compress", "compress=1\n"},
      {{"-nosound", "--nocdrom", "map.gam"}, nullptr, "nosound=1\nnocdrom=1\n"},
      {{"-l", "3", "--level=5"}, nullptr, "level=5\n"},
      {{"-l4", "-level", "9", "-s"}, nullptr, "level=9\nnosound=1\n"},
  };
  for (const Case& c : cases) {
    jorv_clear_config();
    if (c.profile) jorv_insertconfig(c.profile, "0");
    Parse(c.args);
    EXPECT_EQ(Listing(), c.listing) << testing::PrintToString(c.args);
  }
}

TEST_F(JorvOptions, MissingArgument) {
  jorv_register_option("level", 'l', "Level", kJorvOptionRequired);
  jorv_register_option("opt", 'o', "Optional", kJorvOptionOptional);
  testing::internal::CaptureStderr();
  // The -l is the last word, so nothing is left for its argument. It is reported and sets no key,
  // while the -s before it still counts.
  Parse({"-s", "-l"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Missing argument for option -l\n");
  EXPECT_EQ(Listing(), "nosound=1\n");

  jorv_clear_config();
  testing::internal::CaptureStderr();
  Parse({"--opt"});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The bare name in the listing means the key was stored with a null value, which is how an
  // optional argument left out is recorded.
  EXPECT_EQ(Listing(), "opt\n");
  EXPECT_EQ(jorv_get_config("opt"), nullptr);

  jorv_clear_config();
  Parse({"-o", "value"});
  EXPECT_EQ(Listing(), "opt=value\n");
}

TEST_F(JorvOptions, NamesAreCutAndTheTitleJoinsTitleAndVersion) {
  std::string longName(150, 'n');
  jorv_init_names(longName.c_str(), "1.54c Demo", "Cindervale");
  // Names are cut to 99 characters, so 51 of the 150 are lost without a failure.
  EXPECT_EQ(std::string(jorv_product_name()), std::string(99, 'n'));
  EXPECT_STREQ(jorv_product_version(), "1.54c Demo");
  EXPECT_STREQ(jorv_product_title(), "Cindervale 1.54c Demo");
}

}  // namespace

/*
 * Checks FormatText, FormatNumber and FormatMoney by formatting table rows into a local buffer and
 * comparing the result with the wanted string. The language and the engine settings are globals
 * that change the output, so a test sets them before the call and the fixture resets them
 * afterwards; otherwise one test's choice would leak into the next. Other tests prefill the buffer
 * to show that writing stops at the given size and that an unknown style leaves the earlier text
 * alone.
 */
#include "platform/core/textformat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/engine.h"

namespace {

class TextFormatTest : public ::testing::Test {
 protected:
  void TearDown() override {
    LanguageIndex = 0;
    // The settings may be a local of the test body, already gone when this runs, so the pointer is
    // only cleared, never followed or freed.
    g_EngineSettings = nullptr;
  }
};

// A %s takes the argument matching its place among all placeholders, numbered ones included: in
// "%3 %s" it comes second and gives "b". Numbers are read whole and anything outside 1 to 8 means
// the eighth argument, so "%7%71" gives "7H". A null argument prints as nothing.
TEST_F(TextFormatTest, FormatTextPlaceholders) {
  struct Case {
    const char* format;
    const char* args[8];
    const char* want;
  } cases[] = {
      {"%1 and %2", {"Ann", "Bob"}, "Ann and Bob"},
      {"%s meets %s", {"Ann", "Bob"}, "Ann meets Bob"},
      {"%1 then %s", {"Ann", "Bob"}, "Ann then Bob"},
      {"%S then %1", {"Ann", "Bob"}, "Ann then Ann"},
      {"[%2]", {"Ann", nullptr}, "[]"},
      {"%10|%12|%9|%0|%8", {"1", "2", "3", "4", "5", "6", "7", "H"}, "H|H|H|H|H"},
      {"%7%71", {"1", "2", "3", "4", "5", "6", "7", "H"}, "7H"},
      {"%s%s%s%s%s%s%s%s%s", {"1", "2", "3", "4", "5", "6", "7", "8"}, "123456788"},
      {"%3 %s", {"a", "b", "c"}, "c b"},
      {"100% sure %", {}, "100% sure %"},
      {"%%1", {"Ann"}, "%Ann"},
      {"", {"Ann"}, ""},
  };
  for (const Case& c : cases) {
    char buf[64];
    // Arguments a row leaves out are null pointers, so all eight can be passed whatever the format
    // uses.
    const char* const* a = c.args;
    FormatText(buf, sizeof buf, c.format, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    EXPECT_STREQ(buf, c.want) << c.format;
  }
}

TEST_F(TextFormatTest, FormatTextStaysInsideTheBuffer) {
  char buf[8];
  std::memset(buf, '#', sizeof buf);
  // Size 5 leaves room for "abcd" and the terminator in buf[4]; buf[5] must keep its mark.
  EXPECT_EQ(FormatText(buf, 5, "%1!", "abcdefgh"), buf);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(buf[5], '#');
  // With size 0 not even a terminator is written, so the "a" of the previous call remains.
  FormatText(buf, 0, "%1", "abc");
  EXPECT_EQ(buf[0], 'a');
}

struct NumberCase {
  int style;
  // The longest text allowed before a shorter form is taken: 123456789 in full needs 11
  // characters, so a limit of 9 gives "123,456K".
  int maxLen;
  // Governs the separators, not the suffix: in language 1 without it, 1234567 keeps its commas
  // while 25000 in style 8 still ends in T.
  int localize;
  int language;
  double value;
  const char* want;
};

TEST_F(TextFormatTest, FormatNumberStyles) {
  const NumberCase cases[] = {
      {1, 99, 0, 0, 1234567.9, "1,234,567"},
      {1, 99, 0, 0, -1234, "-1,234"},
      {1, 99, 0, 0, 999.99, "999"},
      {1, 99, 0, 0, -999999.5, "-999,999"},
      {1, 99, 0, 0, 2500000000.0, "2,500,000,000"},
      {1, 99, 0, 0, 2500123456.0, "2,500,123,000"},
      {1, 99, 0, 0, 1e12, "Error"},
      {1, 99, 0, 0, -1e12, "Error"},
      {1, 9, 0, 0, 123456789, "123,456K"},
      {1, 9, 1, 1, 123456789, "123,456T"},  // the fallback form keeps its comma
      {1, 99, 1, 1, 1234567, "1.234.567"},
      {1, 99, 0, 1, 1234567, "1,234,567"},
      {2, 99, 0, 0, 3.999, "3.99"},
      {2, 99, 1, 1, 1234.5, "1.234,50"},
      {2, 99, 0, 0, 7.0, "7.00"},
      {3, 99, 0, 0, 2.96, "2.9"},
      {3, 99, 0, 0, 1234.25, "1,234.3"},
      {3, 99, 0, 0, -0.2, "-0.2"},  // negatives round as their positive twins
      {3, 99, 0, 0, -1.5, "-1.5"},
      {3, 99, 0, 0, -0.01, "0.0"},
      {2, 99, 0, 0, -0.25, "-0.25"},
      {5, 99, 0, 0, -0.002, "-0.2%"},
      {4, 99, 0, 0, 0.29, "29%"},
      {5, 99, 0, 0, 0.125, "12.5%"},
      {6, 99, 0, 0, 0.125, "12.50%"},
      {6, 99, 1, 2, 0.125, "12,50%"},
      {7, 99, 1, 1, 1234.7, "1235"},
      {8, 99, 0, 0, 25000, "25K"},
      {8, 99, 0, 1, 25000, "25T"},
      {8, 3, 0, 0, 25000000, "25M"},
      {9, 99, 0, 0, 2500000, "2M"},
      {9, 99, 1, 1, 1.5e12, "1.500.000M"},
  };
  for (const NumberCase& c : cases) {
    LanguageIndex = c.language;
    char buf[64];
    FormatNumber(buf, sizeof buf, c.style, c.maxLen, c.localize, c.value);
    EXPECT_STREQ(buf, c.want) << "style " << c.style << " of " << c.value << " in language " << c.language;
  }
}

TEST_F(TextFormatTest, FormatNumberUnknownStyleAndShortBuffer) {
  char buf[16] = "before";
  FormatNumber(buf, sizeof buf, 10, 99, 0, 5);
  EXPECT_STREQ(buf, "before");
  std::memset(buf, '#', sizeof buf);
  // Three characters and the terminator fill the four bytes, cutting the number in the middle of a
  // group.
  FormatNumber(buf, 4, 1, 99, 0, 1234567);
  EXPECT_STREQ(buf, "1,2");
  EXPECT_EQ(buf[4], '#');
  std::memset(buf, '#', sizeof buf);
  // 1e300 has 301 digits in full, far more than the buffer; the text must be cut to seven
  // characters.
  FormatNumber(buf, 8, 7, 99, 0, 1e300);
  EXPECT_EQ(std::strlen(buf), 7u);
}

struct MoneyCase {
  int style;
  // There is no localize field here: the language alone switches the separators, as "$1.234.567"
  // shows.
  int maxLen;
  int language;
  double value;
  const char* want;
};

TEST_F(TextFormatTest, FormatMoneyStyles) {
  const MoneyCase cases[] = {
      {2, 99, 0, -1500, "-$1,500"},
      {1, 99, 0, 1500, "$1K"},
      {3, 99, 0, 12.5, "$12.50"},
      {4, 99, 0, 2500000, "$2M"},
      {2, 99, 1, 1234567, "$1.234.567"},
      {3, 99, 1, 1234.5, "$1.234,50"},
      {1, 99, 1, -25000, "-$25T"},
      {2, 6, 0, -1500000, "-$1M"},  // width 4: full, then thousands, then millions
      {2, 99, 0, 5e9, "$5,000,000,000"},
      // Cents beyond 32 bits: sign and fraction come from the double.
      {3, 99, 0, 21474836.48, "$21,474,836.48"},
      {3, 99, 0, -30000000, "-$30,000,000.00"},
      {3, 99, 0, 3e9, "$3,000,000K.00"},
      {3, 99, 0, -0.004, "$0.00"},
      {3, 99, 0, -0.5, "-$0.50"},
      // Only the cents form takes its sign from the rounded amount: a small
      // loss keeps its minus in thousands; a negative zero is no loss.
      {1, 99, 0, -400, "-$0K"},
      {1, 99, 0, -0.0, "$0K"},
  };
  for (const MoneyCase& c : cases) {
    LanguageIndex = c.language;
    char buf[64];
    FormatMoney(buf, sizeof buf, c.style, c.maxLen, c.value);
    EXPECT_STREQ(buf, c.want) << "money style " << c.style << " of " << c.value;
  }
}

TEST_F(TextFormatTest, FormatMoneyInFullWithExtendedDetail) {
  EngineSettings settings = {};
  settings.word[kEngineSettingExtendedDetail] = 1;
  g_EngineSettings = &settings;
  char buf[32];
  // Without the extended detail setting, style 1 gives "$1K" for this amount; with it, the amount
  // appears in full. Style 4 keeps its millions either way.
  EXPECT_STREQ(FormatMoney(buf, sizeof buf, 1, 99, 1500), "$1,500");
  EXPECT_STREQ(FormatMoney(buf, sizeof buf, 4, 99, 2500000), "$2M");
  std::strcpy(buf, "before");
  FormatMoney(buf, sizeof buf, 5, 99, 1);
  EXPECT_STREQ(buf, "before");
}

}  // namespace

/*
 * Checks the string, number parsing, hashing and geometry helpers against known answers, mostly
 * from tables of cases. The tests share no state and can run in any order. Many cases sit on
 * edges: empty text, bytes from 128 on, values that overflow 32 bits, and buffers that are just
 * too small. Buffers and results are often filled with a marker first, so that a write that should
 * not happen, or one that is missing, shows up.
 */
#include "platform/core/strutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

TEST(StrUtilTest, IsBlank) {
  EXPECT_EQ(IsBlank(nullptr), 1);
  EXPECT_EQ(IsBlank(""), 1);
  EXPECT_EQ(IsBlank(" \t\n\r "), 1);
  EXPECT_EQ(IsBlank(" a"), 0);
  EXPECT_EQ(IsBlank("\xA0"), 0);  // codes from 128 on are visible
}

// Flag 0 ignores case and 1 compares exactly. The result points into the text, and an empty
// pattern matches at its start.
TEST(StrUtilTest, StrFindCaseFlag) {
  const char* text = "Vorsitzenden der Firma";
  EXPECT_EQ(StrFind(text, "VORSITZENDEN", 0), text);
  EXPECT_EQ(StrFind(text, "VORSITZENDEN", 1), nullptr);
  EXPECT_EQ(StrFind(text, "firma", 0), text + 17);
  EXPECT_EQ(StrFind(text, "", 1), text);
  EXPECT_EQ(StrFind("ab", "abc", 0), nullptr);
  // Only A-Z fold: a Latin-1 capital is not the same letter as its small form.
  EXPECT_EQ(StrFind("\xE4", "\xC4", 0), nullptr);
}

TEST(StrUtilTest, StrFindChar) {
  const char* text = "ab\xE9";
  EXPECT_EQ(StrFindChar(text, 'b'), text + 1);
  // The code is passed as 233, while a plain char may hold the same byte as a negative number, so
  // the comparison has to be on unsigned values.
  EXPECT_EQ(StrFindChar(text, 0xE9), text + 2);
  // Unlike strchr, a search for 0 does not find the terminator.
  EXPECT_EQ(StrFindChar(text, 0), nullptr);
}

// Repeat 1 replaces all matches and 0 just the first, ignoring case. The search goes on behind the
// inserted text, so "aaa" with "a" to "aa" ends at six letters instead of running on. An empty
// pattern inserts once at the front.
TEST(StrUtilTest, StrReplace) {
  struct Case {
    const char* text;
    const char* pattern;
    const char* replacement;
    int repeat;
    size_t size;
    const char* want;
  } cases[] = {
      {"A(PLAYER)B(PLAYER)", "(PLAYER)", "(PLAYER)", 1, 64, "A(PLAYER)B(PLAYER)"},
      {"A(player)B(PLAYER)", "(PLAYER)", "Ann", 1, 64, "AAnnBAnn"},
      {"A(PLAYER)B(PLAYER)", "(PLAYER)", "Ann", 0, 64, "AAnnB(PLAYER)"},
      {"aaa", "a", "aa", 1, 64, "aaaaaa"},
      {"no match", "zz", "y", 1, 64, "no match"},
      {"x%1y", "%1", "0123456789", 0, 8, "x012345"},  // cut to size - 1
      {"ab", "", "-", 1, 64, "-ab"},
  };
  for (const Case& c : cases) {
    char buf[64];
    std::memset(buf, '#', sizeof buf);
    std::strcpy(buf, c.text);
    StrReplace(buf, c.size, c.pattern, c.replacement, c.repeat);
    EXPECT_STREQ(buf, c.want) << c.text << " / " << c.pattern;
    // Just the case with size 8 leaves marker bytes behind its limit to look at.
    if (c.size < sizeof buf) {
      EXPECT_EQ(buf[c.size], '#') << "wrote past the buffer";
    }
  }
}

// A strict order: texts that differ only in case are not less than each other.
TEST(StrUtilTest, StrLessNoCase) {
  EXPECT_EQ(StrLessNoCase("apple", "Banana"), 1);
  EXPECT_EQ(StrLessNoCase("BANANA", "apple"), 0);
  EXPECT_EQ(StrLessNoCase("same", "SAME"), 0);
}

// Folding subtracts 0x20, as in 0xF6 to 0xD6; codes outside the two ranges come back unchanged.
TEST(StrUtilTest, ToUpperLatin1) {
  EXPECT_EQ(ToUpperLatin1(0x7A), 0x5A);
  EXPECT_EQ(ToUpperLatin1(0x61), 0x41);
  EXPECT_EQ(ToUpperLatin1(0xE9), 0xE9);  // the upper range starts at 0xF0
  EXPECT_EQ(ToUpperLatin1(0xEF), 0xEF);
  EXPECT_EQ(ToUpperLatin1(0xF6), 0xD6);
  EXPECT_EQ(ToUpperLatin1(0xFF), 0xDF);
  EXPECT_EQ(ToUpperLatin1(0x41), 0x41);
  EXPECT_EQ(ToUpperLatin1(0x7B), 0x7B);
}

TEST(StrUtilTest, CapitalizeFirstAndCopyBounded) {
  char text[] = "\xF6l";
  CapitalizeFirst(text);
  EXPECT_STREQ(text, "\xD6l");
  // Five characters and the terminator need six bytes. The marker would show if the terminator
  // were left out.
  char dest[6];
  std::memset(dest, '#', sizeof dest);
  CopyBounded(dest, "railway", 5);
  EXPECT_STREQ(dest, "railw");
}

TEST(StrUtilTest, SetString) {
  char* field = nullptr;
  SetString(&field, "first");
  ASSERT_NE(field, nullptr);
  EXPECT_STREQ(field, "first");
  SetString(&field, "second");
  EXPECT_STREQ(field, "second");
  SetString(&field, nullptr);
  EXPECT_EQ(field, nullptr);
}

// Empty text reads as 0, a minus sign counts wherever it stands, and hex needs just the x. Large
// values wrap at 32 bits, so 4294967297 gives 1.
TEST(StrUtilTest, ParseInt) {
  struct Case {
    const char* text;
    int ok;
    int32_t value;
  } cases[] = {
      {"0", 1, 0},          {"", 1, 0},        {"42", 1, 42},           {"0x1F", 1, 31},
      {"x1f", 1, 31},       {"12-3", 1, -123}, {"-7", 1, -7},           {"0X", 1, 0},
      {"12 ", 0, 0},        {"1a", 0, 0},      {"0xG", 0, 0},           {"2147483647", 1, 2147483647},
      {"-2147483648", 1, -2147483647 - 1},     {"4294967296", 1, 0},    {"4294967297", 1, 1},
      {"0xFFFFFFFF", 1, -1}, {"99999999999999999999", 1, static_cast<int32_t>(1661992959u)},
  };
  for (const Case& c : cases) {
    // On failure the result must keep what it held before.
    int32_t result = 12345;
    EXPECT_EQ(ParseInt(c.text, &result), c.ok) << c.text;
    EXPECT_EQ(result, c.ok ? c.value : 12345) << c.text;
  }
}

// The shift against floor of the division, as integers and as doubles, at
// the edges of the range and of each whole unit.
TEST(StrUtilTest, FixedWholeFloorIsTheDivisionRoundedDown) {
  const int32_t cases[] = {0,       1,       -1,      65535,     65536,     65537,     -65535,    -65536,
                           -65537,  131071,  -131072, -131073,   1 << 30,   -(1 << 30), INT32_MAX, INT32_MIN,
                           INT32_MIN + 1, INT32_MAX - 65535, 123456789, -123456789};
  for (const int32_t v : cases) {
    // Division rounds toward zero, so a negative remainder needs one less: -65537 gives -1 with
    // remainder -1, hence -2, while -65536 stays at -1.
    const int32_t q = v / 65536;
    const int32_t plain = v % 65536 < 0 ? q - 1 : q;
    EXPECT_EQ(FixedWholeFloor(v), plain) << v;
    EXPECT_EQ(FixedWholeFloor(v), static_cast<int32_t>(std::floor(v / 65536.0))) << v;
  }
}

TEST(StrUtilTest, Hash32) {
  EXPECT_EQ(Hash32("abc", 3), 0x067C0A55u);
  EXPECT_EQ(Hash32("", 0), 0u);
  // The length is part of the hash, so a trailing zero byte has to change it.
  const unsigned char one[] = {0xFF}, two[] = {0xFF, 0x00};
  EXPECT_NE(Hash32(one, 1), Hash32(two, 2));
}

TEST(StrUtilTest, CircularLess) {
  EXPECT_EQ(CircularLess(5, 9, 10, 0, 12), 0);
  EXPECT_EQ(CircularLess(9, 5, 10, 0, 12), 1);
  EXPECT_EQ(CircularLess(5, 9, 2, 0, 12), 0);
}

// The integer distance drops the fraction: the root of 2 gives 1. For 60000 the squares add up to
// 7200000000, too much for 32 bits.
TEST(StrUtilTest, Distances) {
  EXPECT_EQ(DistanceI(0, 0, 3, 4), 5);
  EXPECT_EQ(DistanceI(0, 0, 1, 1), 1);
  EXPECT_EQ(DistanceI(-3, -4, 0, 0), 5);
  EXPECT_EQ(DistanceI(0, 0, 60000, 60000), 84852);  // beyond 32-bit squares
  EXPECT_FLOAT_EQ(DistanceF(1.0f, 1.0f, 4.0f, 5.0f), 5.0f);
  EXPECT_FLOAT_EQ(DistanceF(0.0f, 0.0f, 1.0f, 1.0f), 1.41421354f);
}

// The result is 1 for the point below the line, and 0 for points above or on it.
TEST(StrUtilTest, PointSideOfLine) {
  // The line y = x through (0, 0) and (10, 10).
  EXPECT_EQ(PointSideOfLine(5, 2, 0, 0, 10, 10), 1);
  EXPECT_EQ(PointSideOfLine(5, 8, 0, 0, 10, 10), 0);
  EXPECT_EQ(PointSideOfLine(5, 5, 0, 0, 10, 10), 0);
  EXPECT_EQ(PointSideOfLine(5, -100, 3, 0, 3, 10), 0);  // vertical
}

// The figures depend on the machine, so just their lower bound and their agreement are checked.
// The -1 values show that both outputs are written.
TEST(StrUtilTest, MachineProbes) {
  int mb = GetMemoryMB();
  EXPECT_GE(mb, 0);
  int mhz = -1, mem = -1;
  EXPECT_EQ(GetCpuSpeed(&mhz, &mem), mem);
  EXPECT_EQ(mem, mb);
  EXPECT_GE(mhz, 0);
}

}  // namespace

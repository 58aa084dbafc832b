/*
 * Checks how the text of a .lng file becomes the table behind GetText, and what the parser logs on
 * the way. Many tests write data/default2.lng, call LoadLanguage and look at GetText or at
 * language.log; others pass bytes to ParseLanguageText and hang the result on g_Language
 * themselves. The table pointer, the log level and the log's file name are globals, so the fixture
 * puts them back after each test. The closing tests hold the writer to the rules that the parser
 * follows.
 */
#include "platform/core/language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/file_slot.h"
#include "platform/core/log.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/lng_writer.h"

namespace {

class LanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { FileSlotsInit(); }
  // These globals outlive the fixture object, so a test that left them changed would alter the
  // next one. BuiltInFallbacks relies on this when it starts by expecting a null g_Language.
  void TearDown() override {
    FreeLanguage();
    FileSlotsCloseAll();
    g_LogLevel = 0;
    LogSetFileName("cdv.log");
  }
  void WriteLanguage(const std::string& text, const char* name = "default2.lng") {
    dirs_.dir().Write(std::string("data/") + name, text);
  }
  // A file that does not exist reads as an empty string, so a log that was never written shows up
  // as a plain mismatch.
  std::string Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Loads default2.lng with logging on and returns what the parser logged.
  std::string LoadAndLog(const std::string& text) {
    WriteLanguage(text);
    // Has to come before the load, because nothing is logged below level 2. It stays on until
    // TearDown.
    g_LogLevel = 2;
    LoadLanguage();
    return Read(dirs_.Prefs("language.log"));
  }
  cdv_test::GameDirs dirs_;
};

// The header that LogStart writes. Records begin with a newline instead of ending in one, so the
// expected logs put \n first and have none at the end.
const char kDashes[] = "------------------\n";

TEST_F(LanguageTest, MalformedLinesAreLoggedExactlyAndSkipped) {
  const std::string file =
      "; a comment\n"                                 // 1
      "  / another\n"                                 // 2
      "\n"                                            // 3
      " \t \n"                                        // 4
      "abc \"x\"\n"                                   // 5
      "0 \"zero\"\n"                                  // 6
      "65535 \"too big\"\n"                           // 7
      "99999999999999999999 \"overflows\"\n"          // 8
      "12   \n"                                       // 9
      "13 x\"\n"                                      // 10
      "14 \"open\n"                                   // 11
      "15 \"[x]\"\n"                                  // 12
      "16 \"a\" ; note\n"                             // 13
      "17\t\"{y}\"\n"                                 // 14
      "18 \"a\"b\"\n";                                // 15
  const std::string want = std::string(kDashes) +
                           "\nInvalid text on line 5 - 'abc \"x\"'"
                           "\nInvalid number on line 6 - '0 \"zero\""
                           "\nInvalid number on line 7 - '65535 \"too big\""
                           "\nInvalid number on line 8 - '99999999999999999999 \"overflows\""
                           "\nNo text found on line 9 - '12   "
                           "\nNo quote at beginning of text on line 10 - '13 x\""
                           "\nNo end quote found on line 11 - '14 \"open"
                           "\nIllegal character [ on line 12 - '15 \"[x]\""
                           "\nIllegal character ] on line 12 - '15 \"(x]\""
                           "\nText found after end quote on line 13 - '16 \"a\" ; note"
                           "\nIllegal character { on line 14 - '17\t\"{y}\""
                           "\nIllegal character } on line 14 - '17\t\"(y}\""
                           "\nText found after end quote on line 15 - '18 \"a\"b\"";
  EXPECT_EQ(LoadAndLog(file), want);
  ASSERT_NE(g_Language, nullptr);
  // The highest accepted id is 18, and the table reaches from 0 to it: 18 + 1 = 19. The refused
  // 65535 does not stretch it.
  EXPECT_EQ(g_Language->count, 19u);
  for (int id : {0, 13, 14}) EXPECT_STREQ(GetText(id), "") << id;
  EXPECT_EQ(g_Language->texts[12], nullptr);  // GetText gives its built-in English
  EXPECT_STREQ(GetText(15), "(x)");
  // Stray text after the end quote is logged but does not cost the entry: ids 16 and 18 both keep
  // the "a" before their second quote.
  EXPECT_STREQ(GetText(16), "a");
  EXPECT_STREQ(GetText(17), "(y)");
  EXPECT_STREQ(GetText(18), "a");
}

// The count is the highest id plus one, whatever the order of the lines, and 1 when there is no
// entry. Backslash-n is the one escape: in a\tb\\nc the \t stays as two characters, and of the two
// backslashes the first stays while the second joins the n to make a newline.
TEST_F(LanguageTest, EntriesIdsAndTheCount) {
  struct Case {
    const char* what;
    std::string file;
    uint32_t count;
    int id;
    const char* text;
  } cases[] = {
      {"only id 3", "3 \"three\"\n", 4, 3, "three"},
      {"blanks and the newline escape", "  12  \"a\\nb\"", 13, 12, "a\nb"},
      {"backslash before other letters stays", "2 \"a\\tb\\\\nc\"\n", 3, 2, "a\\tb\\\nc"},
      {"a later entry wins", "5 \"first\"\n5 \"second\"\n", 6, 5, "second"},
      {"the highest id", "65534 \"last\"\n1 \"one\"\n", 65535, 65534, "last"},
      {"ids need not be in order", "9 \"nine\"\r\n4 \"four\"\r\n", 10, 4, "four"},
      {"no entry at all", "; nothing\n", 1, 0, ""},
      {"empty file", "", 1, 0, ""},
      {"Latin-1 text", "7 \"Stra\xdf" "e \xe9t\xe9\"\n", 8, 7, "Stra\xdf" "e \xe9t\xe9"},
      {"empty text", "6 \"\"\n", 7, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageTable* t = ParseLanguageText(c.file.data(), static_cast<uint32_t>(c.file.size()));
    EXPECT_EQ(t->count, c.count);
    // GetText reads through g_Language, and FreeLanguage releases what it points to, so the table
    // is handed over here and needs no release of its own.
    g_Language = t;
    EXPECT_STREQ(GetText(c.id), c.text);
    FreeLanguage();
  }
}

TEST_F(LanguageTest, OnlyIdThreeLeavesTheOthersEmpty) {
  WriteLanguage("3 \"three\"\n");
  LoadLanguage();
  // Ids 0 to 2 are gaps inside a table of 4, while 4 and 65534 lie past its end and -1 before its
  // start. None of them has a built-in text to fall back on.
  for (int id : {0, 1, 2, 4, -1, 65534}) EXPECT_STREQ(GetText(id), "") << id;
  EXPECT_STREQ(GetText(3), "three");
}

TEST_F(LanguageTest, LineNumbersCountCrLfOnceAndUseThousandsSeparators) {
  std::string file = "x1\r\nx2\rx3\nx4\n\r\nx6";
  EXPECT_EQ(LoadAndLog(file), std::string(kDashes) +
                                  "\nInvalid text on line 1 - 'x1'"
                                  "\nInvalid text on line 2 - 'x2'"
                                  "\nInvalid text on line 3 - 'x3'"
                                  "\nInvalid text on line 4 - 'x4'"
                                  "\nInvalid text on line 6 - 'x6'");
  FreeLanguage();
  std::string many(1233, '\n');
  EXPECT_EQ(LoadAndLog(many + "bad\n"), std::string(kDashes) + "\nInvalid text on line 1,234 - 'bad'");
}

TEST_F(LanguageTest, OverlongLinesAreCut) {
  std::string longText(3000, 'a');
  // The closing quote of id 21 is character 4 + 1990 + 1 = 1995 and survives the cut; only
  // trailing blanks are lost. Id 22 shows that the rest of a cut line is dropped and not parsed as
  // a line of its own.
  std::string file = "20 \"" + longText + "\"\n" + "21 \"" + std::string(1990, 'b') + "\"" + std::string(500, ' ') +
                     "\n22 \"after\"\n";
  LanguageTable* t = ParseLanguageText(file.data(), static_cast<uint32_t>(file.size()));
  g_Language = t;
  EXPECT_STREQ(GetText(20), "");  // its end quote was cut off
  EXPECT_EQ(std::string(GetText(21)), std::string(1990, 'b'));
  EXPECT_STREQ(GetText(22), "after");
}

TEST_F(LanguageTest, BuiltInFallbacks) {
  EXPECT_EQ(g_Language, nullptr);
  EXPECT_STREQ(GetText(2938), "Fatal Error");
  EXPECT_STREQ(GetText(2939), "Could not open file '%1'");
  EXPECT_STREQ(GetText(2940), "%1 (%2)");
  EXPECT_STREQ(GetText(2941), "Warning");
  EXPECT_STREQ(GetText(2937), "The data item %1 (number %2) is in none of the data packs.");
  EXPECT_STREQ(GetText(2930), "The game's data pack data/cdv.pk2 was not found. Please install the game again.");
  EXPECT_STREQ(GetText(12), "None of the display modes of this machine can show the game.");
  EXPECT_STREQ(GetText(2000), "");
  EXPECT_STREQ(GetText(-5), "");
  // One entry makes a table of 2939, so 2938 now comes from the file while 2939 is just past the
  // end and still gets its English text.
  WriteLanguage("2938 \"Schwerer Fehler\"\n");
  LoadLanguage();
  EXPECT_STREQ(GetText(2938), "Schwerer Fehler");
  EXPECT_STREQ(GetText(2939), "Could not open file '%1'");  // beyond the count
  FreeLanguage();
  EXPECT_EQ(g_Language, nullptr);
  EXPECT_STREQ(GetText(2938), "Fatal Error");
}

TEST_F(LanguageTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // Without the skip the first line would not begin with a number, and id 5 would be lost.
  WriteLanguage("\xEF\xBB\xBF" "5 \"five\"\n6 \"six\"\n");
  LoadLanguage();
  EXPECT_STREQ(GetText(5), "five");
  EXPECT_STREQ(GetText(6), "six");
  // Only at the very start: elsewhere the bytes are text as any other.
  WriteLanguage("5 \"\xEF\xBB\xBF\"\n");
  LoadLanguage();
  EXPECT_STREQ(GetText(5), "\xEF\xBB\xBF");
}

TEST_F(LanguageTest, TheLogGoesBackToTheEngineLogAfterLoading) {
  g_LogLevel = 2;
  LogSetFileName("cdv.log");
  // Starts cdv.log before the load, so that the final check can tell that loading neither emptied
  // it nor wrote into it.
  LogStart();
  EXPECT_EQ(LoadAndLog("1 \"ok\"\n"), kDashes);
  LogPrint("after loading");
  EXPECT_EQ(Read(dirs_.Prefs("language.log")), kDashes);
  EXPECT_EQ(Read(dirs_.Prefs("cdv.log")), std::string(kDashes) + "\nafter loading");
}

TEST_F(LanguageTest, ParsingTwiceReplacesTheTable) {
  WriteLanguage("1 \"old\"\n");
  LoadLanguage();
  WriteLanguage("2 \"new\"\n");
  LoadLanguage();
  // Id 1 is a gap in the new table of 3. Had the two files been merged, "old" would still be
  // there.
  EXPECT_STREQ(GetText(1), "");
  EXPECT_STREQ(GetText(2), "new");
}

TEST_F(LanguageTest, AMissingLanguageFileIsAFatalStop) {
  // The stop prints on standard output, but a death test matches standard error, so the child
  // first redirects one into the other. No table is loaded at this point, so the message is built
  // from the English texts 2938 and 2939.
  EXPECT_EXIT((dup2(2, 1), LoadLanguage()), ::testing::ExitedWithCode(1),
              "Fatal Error: Could not open file 'default2.lng'");
}

TEST_F(LanguageTest, WrittenFilesReadBack) {
  // The entries are out of order and include a newline, a backslash before t, percent signs and an
  // empty text, each of which has to come back unchanged.
  std::vector<LngEntry> entries = {
      {1, "January"}, {2938, "Fatal Error"}, {12, "two\nlines"}, {65534, "last"}, {40, "100% %1 \\t"}, {41, ""}};
  std::string text, error;
  ASSERT_TRUE(LngFormat(entries, "made by the test", &text, &error)) << error;
  EXPECT_EQ(text.substr(0, 19), "; made by the test\n");
  EXPECT_NE(text.find("12 \"two\\nlines\"\n"), std::string::npos);
  ASSERT_TRUE(LngWriteFile(dirs_.Data("default2.lng"), entries, "", &error)) << error;
  g_LogLevel = 2;
  LoadLanguage();
  EXPECT_EQ(Read(dirs_.Prefs("language.log")), kDashes);  // nothing to complain about
  for (const LngEntry& e : entries) EXPECT_EQ(GetText(e.id), e.text) << e.id;
  EXPECT_EQ(g_Language->count, 65535u);
}

TEST(LngWriter, RefusesWhatTheFormatCannotCarry) {
  // Each entry would be lost or altered on reading: ids outside 1 to 65534, an inner quote that
  // ends the text early, a CR that ends the line, brackets that turn into parentheses, a
  // backslash-n that becomes a newline, and a text too long for a line.
  const LngEntry bad[] = {{0, "x"},    {65535, "x"}, {5, "say \"hi\""}, {5, "a\rb"},
                          {5, "[x]"},  {5, "{x}"},   {5, "a\\nb"},      {5, std::string(2000, 'a')}};
  for (const LngEntry& e : bad) {
    std::string out, error;
    EXPECT_FALSE(LngAppendEntry(&out, e, &error)) << e.text;
    EXPECT_FALSE(error.empty());
    // A refused entry must leave nothing behind, or the caller's file would hold half a line.
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace

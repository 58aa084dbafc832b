// Scenario text files: the exported layout, reading entries back, and what a
// translator's file may and may not change.
#include "scenario/texts/scenario_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "tests/scenario/files/saved_game.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"

using namespace cdv_test;

namespace {

// Texts of the message boxes shown, oldest first. It is a global because the handler set in SetUp
// is a lambda without captures and cannot reach the fixture.
std::vector<std::string> g_Boxes;

// Gives each test a loaded game in map editor mode, with the map named "Alps" and one event with
// three texts. Message boxes are recorded instead of shown, and TearDown puts the old handlers and
// the editor flag back.
class ScenarioText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(saved_.ok) << saved_.game.failure;
    g_Boxes.clear();
    g_ViewNotify.ShowMessageBox = [](const char* text, int, int, int) {
      g_Boxes.push_back(text);
      return 104;
    };
    g_MapEditorFlag = 1;
    // The whole field is cleared first, because strcpy would leave the tail of a longer old name
    // behind the new one.
    std::memset(g_GameFileHeader.name, 0, sizeof g_GameFileHeader.name);
    std::strcpy(g_GameFileHeader.name, "Alps");
    std::strcpy(g_GameFileHeader.description, "High passes");
    // Events up to id 12; only 12 has texts.
    for (int i = 0; i < 12; ++i) {
      EventRecord record{};
      // Keeps the id of the last event. Text numbers are built from it: event 12, first text, is
      // 5000000 + 12 * 10 + 1 = 5000121.
      eventId_ = PoolAlloc(g_EventPool, &record);
    }
    EventTexts* texts = EventTextsOf(eventId_);
    texts->texts[0] = "Gold found\nRush begins";
    texts->texts[1] = "Go";
    texts->texts[2] = "Stay";
  }
  void TearDown() override {
    g_ViewNotify = installed_;
    g_MapEditorFlag = 0;
  }
  std::string Exported() { return saved_.dirs.dir().Read("home/.jorv/cdv_demo/Alps.lng"); }
  void WriteFile(const std::string& bytes) { saved_.dirs.dir().Write("home/.jorv/cdv_demo/Alps.lng", bytes); }

  // Must stay declared before saved_: members are initialised in order of declaration, so this
  // copy is taken before SavedGame can change the handlers.
  const ViewNotify installed_ = g_ViewNotify;  // the handlers before the game
  SavedGame saved_{0};
  uint32_t eventId_ = 0;
};

// Collects what the parser yields until it reports no more entries. The parser gets only a pointer
// and no length, so the bytes must end with a zero, which c_str supplies.
std::vector<std::pair<int32_t, std::string>> Entries(const std::string& bytes) {
  std::vector<std::pair<int32_t, std::string>> out;
  const char* cursor = bytes.c_str();
  int32_t number = 0;
  std::string text;
  while (ScenarioTextNextEntry(&cursor, &number, &text)) out.emplace_back(number, text);
  return out;
}

}  // namespace

TEST_F(ScenarioText, ExportLayout) {
  ASSERT_TRUE(ExportScenarioText());
  const std::string file = Exported();
  ASSERT_FALSE(file.empty());
  // A result of 0 from rfind with start 0 means the file begins with this header.
  EXPECT_EQ(file.rfind("; Alps; \r\n; \r\n; Scenario Text File\r\n", 0), 0u);
  // The zero bytes are appended as characters, since a zero inside a literal would end the string
  // there. They are part of the layout: one closes each chunk.
  const std::string nameChunk = std::string("\r\n\r\n; Map Name\r\n") + '\0' + "1000000   \"Alps\"\r\n" + '\0';
  EXPECT_NE(file.find(nameChunk), std::string::npos);
  EXPECT_NE(file.find(std::string("2000000   \"High passes\"\r\n") + '\0'), std::string::npos);
  // The event's texts, the newline as backslash and n, then the empty chunk.
  const std::string event = std::string("5000121   \"Gold found\\nRush begins\"\r\n") + '\0' + "5000122   \"Go\"\r\n" +
                            '\0' + "5000123   \"Stay\"\r\n" + '\0' + "\r\n" + '\0';
  EXPECT_NE(file.find(event), std::string::npos);
  // Every city and station of the map, by number.
  for (uint32_t n = 0; City* city = CityNth(n); ++n) {
    // Cities of this kind are not looked for in the file.
    if (city->kind == 1) continue;
    const std::string line = std::to_string(3000000 + city->id * 10) + "   \"" + city->name + "\"\r\n";
    EXPECT_NE(file.find(line), std::string::npos) << line;
  }
  ASSERT_EQ(g_Boxes.size(), 1u);
  EXPECT_EQ(g_Boxes[0], "Text has been successfully exported to 'Alps.lng'.");
}

TEST_F(ScenarioText, ExportAndImportRoundTrip) {
  ASSERT_TRUE(ExportScenarioText());
  // Changed after the export, so the old text can return only through the import.
  EventTextsOf(eventId_)->texts[0] = "changed";
  // With argument 1 a successful import reports itself in a box; with 0 it stays silent, as
  // TranslatedLines checks.
  ASSERT_TRUE(ImportScenarioText(1));
  EXPECT_EQ(EventTextsOf(eventId_)->texts[0], "Gold found\nRush begins");
  EXPECT_STREQ(g_GameFileHeader.name, "Alps");
  EXPECT_EQ(g_Boxes.back(), "Text has been successfully imported.");
}

TEST_F(ScenarioText, OnlyInTheMapEditor) {
  g_MapEditorFlag = 0;
  EXPECT_FALSE(ExportScenarioText());
  // The refusal comes before any file is created.
  EXPECT_FALSE(saved_.dirs.dir().Exists("home/.jorv/cdv_demo/Alps.lng"));
  EXPECT_EQ(g_Boxes.back(), "You must have a map loaded in map editor mode to use this function");
  EXPECT_FALSE(ImportScenarioText(1));
}

TEST_F(ScenarioText, MissingFileChangesNothing) {
  EXPECT_FALSE(ImportScenarioText(1));
  EXPECT_EQ(g_Boxes.back(), "Unable to open file 'Alps.lng'.");
  EXPECT_STREQ(g_GameFileHeader.name, "Alps");
}

TEST_F(ScenarioText, AFileWithoutAnyEntryIsReportedAndChangesNothing) {
  // Each file lacks a usable entry for its own reason: no content, comments only, lost quotes
  // beside a one-character text, a number of eleven digits, one very long line, and raw bytes. The
  // last gives its length because it starts with zero bytes.
  const std::string broken[] = {
      "",
      "; only comments\r\n; (PLAYER)\r\n",
      "1000000   Quotes lost\r\n2000000   \"x\"\r\n",
      "12345678901   \"a number too long\"\r\n",
      std::string(70000, 'x') + "\r\n",
      std::string("\0\0\xff\xfe", 4),
  };
  for (const std::string& bytes : broken) {
    WriteFile(bytes);
    g_Boxes.clear();
    // Unlike success, failure is reported even with argument 0.
    EXPECT_FALSE(ImportScenarioText(0)) << bytes.size();
    ASSERT_EQ(g_Boxes.size(), 1u) << bytes.size();
    EXPECT_EQ(g_Boxes[0], "No text was imported: 'Alps.lng' holds no line with a number and a text in quotes.");
    EXPECT_STREQ(g_GameFileHeader.name, "Alps");
    EXPECT_STREQ(g_GameFileHeader.description, "High passes");
  }
}

// What a translator's lines do.
TEST_F(ScenarioText, TranslatedLines) {
  City* city = LiveCity(7);
  if (!city) {
    City blank{};
    // Adds blank cities until id 7 exists, in case the saved map has fewer; the assertion below
    // catches a pool that hands out other ids.
    for (uint32_t id = g_CityPool->usedCount + 1; id <= 7; ++id) PoolAlloc(g_CityPool, &blank);
    city = LiveCity(7);
  }
  ASSERT_NE(city, nullptr);
  std::strcpy(city->name, "Old");
  WriteFile(std::string("; a comment\r\n") +
            "3000070   \"Y\"\r\n" +                              // one character: ignored
            "5000121   \"Come [PLAYER] and {COMPANY}\"\r\n" +    // brackets back as parentheses
            "1000000   \"0123456789012345678901234567890123456789\"\r\n" +  // cut to 30
            "12345678901   \"too many digits\"\r\n" +            // more than nine digits: ignored
            "9000000   \"unknown category\"\r\n" +
            "3999990   \"no such city\"\r\n" +
            std::string("4000030   \"Outlaw\"") + '\0' + "4000040   \"Fifth\"\r\n");
  ASSERT_TRUE(ImportScenarioText(0));
  // City 7 is number 3000070, and its one-character line must not replace the name.
  EXPECT_STREQ(city->name, "Old");
  EXPECT_EQ(EventTextsOf(eventId_)->texts[0], "Come (PLAYER) and (COMPANY)");
  EXPECT_STREQ(g_GameFileHeader.name, "012345678901234567890123456789");
  // Gang numbers count from zero, so 4000030 is gangs[3]. That line ends with a zero byte and no
  // line break, which must end the entry as well.
  EXPECT_STREQ(g_GameState.gangs[3].name, "Outlaw");
  EXPECT_TRUE(g_Boxes.empty());

  // The import above renamed the map, and the file name follows the map name. Without this reset
  // the next import would not look for Alps.lng.
  std::strcpy(g_GameFileHeader.name, "Alps");
  WriteFile("3000070   \"Zu\"\r\n");
  ASSERT_TRUE(ImportScenarioText(0));
  // Two characters are enough for a name to be taken.
  EXPECT_STREQ(city->name, "Zu");
}

TEST(ScenarioTextEntries, Parsing) {
  using E = std::vector<std::pair<int32_t, std::string>>;
  EXPECT_EQ(Entries("12 \"ab\"\r\n"), (E{{12, "ab"}}));
  // A leading semicolon does not hide an entry: a number and a quoted text after it are still
  // read. A comment is skipped only because it lacks such a pair.
  EXPECT_EQ(Entries("; 12 \"ab\"\r\n"), (E{{12, "ab"}}));  // comments hold no number and text
  // The number must come before the text on its line, and the last line needs no line break.
  EXPECT_EQ(Entries("\"ab\" 12\r\n13 \"cd\""), (E{{13, "cd"}}));
  EXPECT_EQ(Entries("14 \"open to the end\r\n15 \"x\"\r\n"), (E{{14, "open to the end"}}));
  // Only a backslash directly followed by n is an escape. Of two backslashes before an n, the
  // first stays as it is and the second joins the n to make a newline.
  EXPECT_EQ(Entries("16 \"a\\nb\\\\nc\"\n"), (E{{16, "a\nb\\\nc"}}));
  // The limit is nine digits, not the range of the type: 1234567890 would fit an int32_t and is
  // still refused.
  EXPECT_EQ(Entries("999999999 \"max\"\n1234567890 \"no\"\n"), (E{{999999999, "max"}}));
  EXPECT_EQ(Entries(""), E{});
}

TEST_F(ScenarioText, FileNames) {
  // A slash or a leading dot becomes an underscore, and two of the names gain one before the
  // extension, whatever their case. An empty map name gives an empty file name, without the
  // extension.
  struct Case { const char* name; const char* file; } const cases[] = {
      {"Alps", "Alps.lng"}, {"a/b", "a_b.lng"}, {".hidden", "_hidden.lng"},
      {"default2", "default2_.lng"}, {"CREDITS2", "CREDITS2_.lng"}, {"", ""},
  };
  for (const Case& c : cases) {
    std::memset(g_GameFileHeader.name, 0, sizeof g_GameFileHeader.name);
    std::strcpy(g_GameFileHeader.name, c.name);
    EXPECT_EQ(ScenarioTextFileName(), c.file) << c.name;
  }
}

// A file that cannot be written is reported and the map stays in the editor.
TEST_F(ScenarioText, FailedWriteIsReported) {
  // Writing a file below Alps.lng makes that name a directory, so it cannot be opened for writing.
  saved_.dirs.dir().Write("home/.jorv/cdv_demo/Alps.lng/in_the_way", "");
  EXPECT_FALSE(ExportScenarioText());
  ASSERT_EQ(g_Boxes.size(), 1u);
  EXPECT_EQ(g_Boxes[0], "Unable to open file 'Alps.lng'.");
  EXPECT_STREQ(g_GameFileHeader.name, "Alps");
}

// An event text longer than an event may hold is not imported (the map
// would no longer save): the translator is told its number, the event keeps
// its text, and the other lines are taken.
TEST_F(ScenarioText, EventTextsLongerThanAnEventHoldsAreRefused) {
  // The two sides of the limit: kEventTextMaxBytes - 1 characters are accepted, one more is
  // refused.
  const std::string fits(kEventTextMaxBytes - 1, 'a'), tooLong(kEventTextMaxBytes, 'b');
  WriteFile("5000121   \"" + fits + "\"\r\n5000122   \"" + tooLong + "\"\r\n5000123   \"Wait\"\r\n");
  ASSERT_TRUE(ImportScenarioText(1));
  const EventTexts* texts = EventTextsOf(eventId_);
  EXPECT_EQ(texts->texts[0], fits);
  EXPECT_EQ(texts->texts[1], "Go");
  EXPECT_EQ(texts->texts[2], "Wait");
  ASSERT_EQ(g_Boxes.size(), 1u);
  // This box takes the place of the success message, although the import returns true.
  EXPECT_EQ(g_Boxes[0], "These texts are longer than 65,535 characters and were not imported: 5000122.");
}

// A megabyte of "\n" escapes in one line reads back as as many newlines, in
// one pass over the line.
TEST(ScenarioTextEntries, AMegabyteOfEscapesReadsWhole) {
  std::string escapes;
  // 1 << 19 is 524,288 escapes of two bytes each, one megabyte in the file and half as many
  // characters once read.
  for (int i = 0; i < (1 << 19); ++i) escapes += "\\n";
  const auto entries = Entries("2000000   \"[" + escapes + "]\"\r\n");
  ASSERT_EQ(entries.size(), 1u);
  const std::string& text = entries[0].second;
  // The two extra characters are the brackets, which come back as parentheses and mark both ends
  // of the text.
  ASSERT_EQ(text.size(), (1u << 19) + 2);
  EXPECT_EQ(text.front(), '(');
  EXPECT_EQ(text.back(), ')');
  // The search starts after the opening parenthesis, so the first character that is no newline has
  // to be the closing one.
  EXPECT_EQ(text.find_first_not_of('\n', 1), text.size() - 1);
}

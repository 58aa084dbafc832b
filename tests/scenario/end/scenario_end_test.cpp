// The end of a scenario played headless: campaign progress and autosave, the
// play-on question, the high scores and the screen that follows.
#include "scenario/end/scenario_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/lobby.h"
#include "net/net_players.h"
#include "net/session_record.h"
#include "platform/core/language.h"
#include "scenario/end/win_lose.h"
#include "scenario/events/event_firing.h"
#include "scenario/hiscore/hiscore.h"
#include "tests/scenario/files/saved_game.h"
#include "world/state/view_notify.h"

using namespace cdv_test;

namespace {

// What the presentation was asked during one end.
struct Seen {
  std::vector<int> boxStyles;
  std::vector<std::string> boxTexts;
  std::vector<int> screens;
  std::vector<int32_t> movies;
  int inputBoxes = 0;
  int answer = 103;  // the play-on question's answer
} g_Seen;

class ScenarioEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(saved_.ok) << saved_.game.failure;
    texts_[2207] = const_cast<char*>("Play on?");
    texts_[2690] = const_cast<char*>("Campaign");
    texts_[2711] = const_cast<char*>("Campaign won");
    texts_[2862] = const_cast<char*>("The game goes on.");
    texts_[3312] = const_cast<char*>("Other");
    table_ = LanguageTable{static_cast<uint32_t>(texts_.size()), texts_.data()};
    oldLanguage_ = g_Language;
    g_Language = &table_;
    g_Seen = Seen();
    g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
      g_Seen.boxStyles.push_back(style);
      g_Seen.boxTexts.push_back(text);
      return style == 3 ? g_Seen.answer : 104;
    };
    g_ViewNotify.ShowInputBox = [](const char*, int, char* buf, int maxLen, int) {
      ++g_Seen.inputBoxes;
      std::strncpy(buf, "Winner", static_cast<size_t>(maxLen));
      return true;
    };
    g_ViewNotify.SetScreen = [](int mode, int) { g_Seen.screens.push_back(mode); };
    g_ViewNotify.PlayMovie = [](int32_t movie, int) { g_Seen.movies.push_back(movie); };
    g_WinLoseShown = {};
    oldOptions_ = g_GameOptions;
    oldSession_ = g_SessionRecord;
    std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
    g_GameFileHeader.campaign_game = 0;
    std::strcpy(g_GameFileHeader.map_name, "Alps");
    g_SessionRecord.options = (1 << 3) | 1;  // levels A and B 1: difficulty 68 with no opponents
    g_SessionRecord.computer_opponents = 0;
    g_SessionRecord.handicap_a = 5;
    g_SessionRecord.handicap_b = 5;
  }
  void TearDown() override {
    g_ViewNotify = installed_;
    g_Language = oldLanguage_;
    g_GameOptions = oldOptions_;
    g_SessionRecord = oldSession_;
    NetClearPlayers();
    RepaintHoldCount = 0;
  }
  void End(uint8_t result, const char* text = nullptr) {
    ScenarioResult() = result;
    ScenarioEndHandled() = 0;
    g_ScenarioEndText = text ? text : "";
    ASSERT_TRUE(ScenarioEndPending());
    ScenarioFinish();
    EXPECT_FALSE(ScenarioEndPending());
    EXPECT_EQ(ScenarioEndHandled(), 1);
    EXPECT_TRUE(g_ScenarioEndText.empty());
    EXPECT_EQ(RepaintHoldCount, 0);
  }
  void Campaign(uint8_t kind, int32_t index) {
    g_GameFileHeader.campaign_game = 1;
    g_GameOptions.campaign_kind = kind;
    g_GameOptions.scenario_index = index;
  }
  HiscoreFile Scores() {
    HiscoreFile f;
    HiscoreLoad(&f);
    return f;
  }

  const ViewNotify installed_ = g_ViewNotify;  // the handlers before the game
  SavedGame saved_{0};
  std::vector<char*> texts_ = std::vector<char*>(4000, nullptr);
  LanguageTable table_{};
  LanguageTable* oldLanguage_ = nullptr;
  GameOptions oldOptions_{};
  SessionRecord oldSession_{};
};

}  // namespace

TEST(ScenarioEndRules, CampaignProgress) {
  struct Case { uint8_t progress, result, after; } const cases[] = {
      {3, 1, 3},  // a worse grade keeps the better
      {1, 3, 3},  // a better grade replaces it
      {2, 4, 2},  // a loss never overwrites a win
      {0, 4, 4},  // a first loss is stored
      {4, 2, 2},  // and a later win replaces it
      {0, 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CampaignProgressAfter(c.progress, c.result), c.after) << int{c.progress} << " " << int{c.result};
}

TEST(ScenarioEndRules, LastScenarioOfEachCampaign) {
  struct Case { uint8_t kind; int32_t index; bool last; } const cases[] = {
      {0, 17, true}, {1, 17, true}, {0, 16, false}, {2, 2, true}, {2, 17, false},
      {3, 5, true},  {3, 2, false}, {4, 17, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CampaignLastScenario(c.kind, c.index), c.last) << int{c.kind} << " " << c.index;
}

TEST_F(ScenarioEnd, AutosaveNames) {
  struct Case { int32_t index; uint8_t kind; const char* name; } const cases[] = {
      {0, 0, "Campaign01"}, {9, 0, "Campaign10"}, {17, 0, "Campaign18"}, {0, 3, "Other01"}, {8, 1, "Other09"},
  };
  char name[64];
  for (const Case& c : cases) {
    CampaignAutosaveName(c.index, c.kind, name, sizeof name);
    EXPECT_STREQ(name, c.name);
  }
}

TEST(ScenarioEndRules, LobbyDifficulty) {
  const SessionRecord kept = g_SessionRecord;
  struct Case { uint8_t a, b, computers, handicapA, handicapB; int32_t percent; } const cases[] = {
      {1, 1, 3, 5, 5, 83},  // preset 1 with three computer players
      {0, 0, 0, 5, 5, 10}, {2, 2, 0, 5, 5, 100}, {1, 2, 0, 5, 5, 85}, {0, 1, 2, 1, 9, 81},
  };
  for (const Case& c : cases) {
    g_SessionRecord.options = static_cast<uint8_t>(c.a | c.b << 3 | 0x40);
    g_SessionRecord.computer_opponents = c.computers;
    g_SessionRecord.handicap_a = c.handicapA;
    g_SessionRecord.handicap_b = c.handicapB;
    EXPECT_EQ(ComputeLobbyDifficulty(), c.percent) << int{c.a} << int{c.b} << int{c.computers};
  }
  g_SessionRecord = kept;
}

// A won scenario asks to play on, enters the high score under the asked
// name with the map's name and the set-up's difficulty, and (not playing on)
// goes to the set-up screen.
TEST_F(ScenarioEnd, ScenarioWinEntersTheHighScore) {
  End(3, "Well done");
  EXPECT_EQ(g_WinLoseShown.count, 1);
  EXPECT_EQ(g_WinLoseShown.result, 3);
  EXPECT_STREQ(g_WinLoseShown.text, "Well done");
  ASSERT_EQ(g_Seen.boxStyles, std::vector<int>{3});
  EXPECT_EQ(g_Seen.boxTexts[0], "Play on?");
  EXPECT_EQ(g_Seen.inputBoxes, 1);
  const HiscoreFile f = Scores();
  ASSERT_EQ(uint32_t{f.count[0]}, 4u);
  EXPECT_STREQ(f.entry[0][0].name, "Winner");
  EXPECT_STREQ(f.entry[0][0].detail, "Alps");
  EXPECT_EQ(int32_t{f.entry[0][0].score}, 3 * 68);
  EXPECT_EQ(uint32_t{f.entry[0][0].grade}, 2u);
  EXPECT_EQ(g_Seen.screens, std::vector<int>{11});
  // Handled: a second call of the dispatcher's test finds nothing to do.
  EXPECT_FALSE(ScenarioEndPending());
}

TEST_F(ScenarioEnd, PlayingOnStaysInTheGame) {
  g_Seen.answer = 102;
  End(1);
  EXPECT_STREQ(g_WinLoseShown.text, "");  // no end text: an empty window text
  EXPECT_TRUE(g_Seen.screens.empty());
  EXPECT_EQ(Scores().count[0], 4u);
}

TEST_F(ScenarioEnd, ALossNeverScores) {
  const HiscoreFile before = Scores();
  End(4);
  const HiscoreFile after = Scores();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(g_Seen.inputBoxes, 0);
  EXPECT_EQ(g_Seen.boxStyles, std::vector<int>{3});
  EXPECT_EQ(g_Seen.screens, std::vector<int>{11});
}

TEST_F(ScenarioEnd, TwoNetworkPlayersNeitherAskNorScore) {
  uint8_t record[kNetPlayerSize] = {};
  for (uint32_t id : {1u, 2u}) {
    std::memcpy(record, &id, 4);
    NetAddPlayer(record);
  }
  const HiscoreFile before = Scores();
  End(3);
  EXPECT_EQ(g_Seen.boxStyles, std::vector<int>{1});
  EXPECT_EQ(g_Seen.boxTexts[0], "The game goes on.");
  EXPECT_EQ(g_Seen.inputBoxes, 0);
  const HiscoreFile after = Scores();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_TRUE(g_Seen.screens.empty());
}

// A campaign scenario keeps its best grade, autosaves under the campaign's
// name and number, enters no scenario high score and returns to the
// campaign screen.
TEST_F(ScenarioEnd, CampaignScenarioAutosavesAndReturns) {
  Campaign(0, 9);
  g_GameOptions.best_results[9] = 3;
  const HiscoreFile before = Scores();
  End(1);
  EXPECT_EQ(g_GameOptions.best_results[9], 3);
  EXPECT_EQ(int32_t{g_GameOptions.last_result}, 1);
  EXPECT_EQ(uint32_t{g_GameOptions.autosave}, 1u);
  EXPECT_TRUE(saved_.dirs.dir().Exists("home/.jorv/cdv_demo/games/Campaign10.gm2"));
  const HiscoreFile after = Scores();
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(g_Seen.screens, std::vector<int>{12});

  Campaign(2, 0);
  End(4);
  EXPECT_EQ(g_GameOptions.best_results[0], 4);
  EXPECT_TRUE(saved_.dirs.dir().Exists("home/.jorv/cdv_demo/games/Other01.gm2"));
}

// The last scenario of a campaign won: no question, the campaign's movie,
// and its high score from the grades of all eighteen scenarios.
TEST_F(ScenarioEnd, CampaignWonEntersTheCampaignTable) {
  Campaign(0, 17);
  g_GameOptions.difficulty = 2;
  for (int i = 0; i < 18; ++i) g_GameOptions.best_results[i] = i >= 12 ? 3 : 2;  // the last won with 3 again
  End(3);
  EXPECT_TRUE(g_Seen.boxStyles.empty());
  EXPECT_EQ(g_Seen.movies, std::vector<int32_t>{31});
  const HiscoreFile f = Scores();
  EXPECT_EQ(int32_t{f.entry[1][0].score}, (3 * 6 + 2 * 12) * 3);  // 126
  EXPECT_STREQ(f.entry[1][0].detail, "Campaign won");
  EXPECT_EQ(uint32_t{f.entry[1][0].grade3Count}, 6u);
  EXPECT_EQ(uint32_t{f.entry[1][0].grade2Count}, 12u);
  EXPECT_EQ(g_Seen.screens, std::vector<int>{11});

  Campaign(3, 5);
  g_Seen.movies.clear();
  End(2);
  EXPECT_EQ(g_Seen.movies, std::vector<int32_t>{82});
}

// An index a file holds outside the eighteen places records no progress.
TEST_F(ScenarioEnd, CampaignIndexOutOfRangeIsHarmless) {
  Campaign(0, 40);
  End(2);
  for (uint8_t b : g_GameOptions.best_results) EXPECT_EQ(b, 0);
  EXPECT_EQ(int32_t{g_GameOptions.last_result}, 2);
}

TEST(WinLose, WindowProcEndsOnItsButton) {
  struct Case { int32_t code, a, source, after; } const cases[] = {
      {203, 4801, 0, 201}, {203, 0, 4801, 201}, {203, 4802, 0, 203}, {202, 4801, 0, 202}, {7, 0, 0, 7},
  };
  for (const Case& c : cases) {
    int32_t message[8] = {c.code, c.a, 0, 0, 0, 0, 0, c.source};
    EXPECT_EQ(WinLoseWindowProc(message), 1);
    EXPECT_EQ(message[0], c.after);
  }
}

// The names the screens use for the bytes they read.
TEST(ScenarioEndNames, BytesOfTheStateHeaderAndOptions) {
  struct Case { uint8_t* byte; const uint8_t* base; size_t offset; } const cases[] = {
      {&ScenarioResult(), reinterpret_cast<const uint8_t*>(&g_GameState), 14472},
      {&ScenarioEndHandled(), reinterpret_cast<const uint8_t*>(&g_GameState), 14473},
      {&TimeOfDayMapOption(), reinterpret_cast<const uint8_t*>(&g_GameFileHeader), 34559},
      {&HideMoneyMapOption(), reinterpret_cast<const uint8_t*>(&g_GameFileHeader), 34560},
      {&CampaignVariant(), reinterpret_cast<const uint8_t*>(&g_GameOptions), 61},
  };
  for (const Case& c : cases) EXPECT_EQ(c.byte, c.base + c.offset);
}

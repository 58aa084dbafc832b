/*
 * Runs the message queue and the month-by-month calendar walk against real boxes without a screen,
 * and compares what happened with a list of expected lines. The fixture puts logging wrappers in
 * front of the box handlers; each notes its call in g_Log and passes it on to the handler saved in
 * g_Shown. The open box is then answered by Answer, which first runs g_InsideBox, if set, and
 * types g_InputAnswer into an input field. Trace adds the calls that are not boxes to the same
 * log. A test sets the date, the walk date and the queue, then calls GameMessageQueueRun.
 */
#include "sim/messages/game_message.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "net/net_players.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/construction_rules.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "tests/sim/stations/station_world.h"
#include "tests/support/headless_game.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "world/state/game_data_access.h"
#include "world/state/game_messages.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"

namespace {

// Boxes and traced calls share one list, so the order between the two kinds is checked as well.
std::vector<std::string> g_Log;
// What the next input box leaves in its buffer; empty keeps the proposal.
std::string g_InputAnswer;
// Run inside the first message box.
void (*g_InsideBox)() = nullptr;

// The handlers the boxes were shown by before the log came between.
ViewNotify g_Shown;

// The boxes the game asks for are noted, then shown for real.
int Box(const char* text, int style, int contentHeight, int autoCloseMs) {
  // Style, closing time and text make up the line, as in "box 1 8000 hello"; a closing time of 0
  // appears where the box waits for its answer. The content height is left out.
  g_Log.push_back("box " + std::to_string(style) + " " + std::to_string(autoCloseMs) + " " + text);
  return g_Shown.ShowMessageBox(text, style, contentHeight, autoCloseMs);
}
bool InputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs) {
  // Noted before the box is shown, while the buffer still holds the proposal; afterwards it holds
  // what was typed. The line ends like "[Brackenford Special/30]", with the length limit after the
  // slash.
  g_Log.push_back("box " + std::to_string(style) + " " + std::to_string(autoCloseMs) + " " + prompt + " [" +
                  std::string(buf) + "/" + std::to_string(maxLen) + "]");
  return g_Shown.ShowInputBox(prompt, style, buf, maxLen, autoCloseMs);
}

// The player's answer to every box: yes or OK, the typed name (Ctrl-u empties
// the field first) or the proposal kept.
int32_t Answer(const std::string&) {
  if (void (*inside)() = g_InsideBox) {
    // Cleared before the call, so that a box opened from inside does not run the same function
    // again.
    g_InsideBox = nullptr;
    inside();
  }
  // Control 106 tells an input box from a plain one. Without it there is nothing to type, and 102
  // is the answer.
  if (!UiFindControl(106)) return 102;
  using cdv_test::PlayerScript;
  if (!g_InputAnswer.empty()) {
    // Each key is pushed as a pair, 7 and then 8. The field is emptied first, or the typed name
    // would be added to the proposal.
    PlayerScript::PushKey(7, 'u', 4, 'u');
    PlayerScript::PushKey(8, 'u', 4, 'u');
    for (unsigned char ch : g_InputAnswer) {
      PlayerScript::PushKey(7, ch, 0, ch);
      PlayerScript::PushKey(8, ch, 0, ch);
    }
  }
  // Enter takes the field as it stands, which keeps the proposal when nothing was typed. The 0
  // returned leaves the closing to these keys.
  PlayerScript::PushKey(7, 13, 0, 13);
  PlayerScript::PushKey(8, 13, 0, 13);
  return 0;
}

void Trace(const char* call, int32_t a, int32_t b) {
  // A box ticks the game while it waits (in network play the world goes
  // on); those steps are the box's own, not the messages'.
  if (ModalDepth > 0) return;
  g_Log.push_back(std::string(call) + " " + std::to_string(a) + " " + std::to_string(b));
}

// Counted along the links from the head, so it sees messages left over as well as new ones.
int Pending() {
  int n = 0;
  for (const GameMessage* m = g_GameMessageHead; m; m = m->next) ++n;
  return n;
}

class GameMessages : public StationWorld {
 protected:
  void SetUp() override {
    StationWorld::SetUp();
    // Drops the table loaded before, ahead of g_Language being overwritten below.
    FreeLanguage();
    // Just the texts these tests read back. 1181 to 1185 are the five endings for train names, and
    // 1301 becomes the name of a station.
    const std::string texts =
        "67 \"Now on offer:\"\n68 \"Name the record train %1\"\n409 \"A new engine\"\n"
        "412 \"Rails everywhere\"\n413 \"The network grows.\"\n"
        "1060 \"Liquid Depot\"\n1093 \"Tanks for liquids.\"\n"
        "1181 \"Express\"\n1182 \"Flyer\"\n1183 \"Limited\"\n1184 \"Special\"\n1185 \"Mail of the Realm\"\n"
        "2900 \"Buy a train?\"\n1301 \"Junction\"\n";
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
    GameMessagesFreeAll();
    // Keeps a run from announcing models by itself; EachModelAnnouncedOnce sets the flag where it
    // wants that.
    LocoCheckFlag = 0;
    g_Log.clear();
    g_InputAnswer.clear();
    ui_.reset(new cdv_test::HeadlessUi(cdv_test::MessageBoxItems()));
    player_.reset(new cdv_test::PlayerScript);
    player_->AnswerEveryBox(Answer);
    // The copy must be taken before the wrappers go in, otherwise Box would call itself without
    // end.
    g_Shown = g_ViewNotify;
    g_ViewNotify.ShowMessageBox = Box;
    g_ViewNotify.ShowInputBox = InputBox;
    g_SimTrace = Trace;
    // Long before the dates walked here, so the rule that leaves out the report of the start year
    // does not apply unless a test changes this.
    g_GameState.start_date.year = 1800;
  }
  void TearDown() override {
    g_ViewNotify.ShowMessageBox = g_Shown.ShowMessageBox;
    g_ViewNotify.ShowInputBox = g_Shown.ShowInputBox;
    // Taken down in the reverse order of SetUp: the script goes before the interface it types
    // into.
    player_.reset();
    ui_.reset();
    g_SimTrace = nullptr;
    g_InsideBox = nullptr;
    // From here on, state that single tests change is put back, such as the players of
    // NetworkOfTwo, the language and the freeze byte.
    NetClearPlayers();
    LanguageIndex = 0;
    g_CurrentCompanyId = -1;
    FileHeaderBlock()[kHeaderEconomyFreeze] = 0;
    GameMessagesFreeAll();
    StationWorld::TearDown();
  }
  // The date now and the month last walked.
  static void Walk(int fromYear, int fromMonth, int year, int month) {
    // The walk starts with the month after the from date and includes the month of the date now:
    // 1884/8 to 1885/10 gives 4 + 10 = 14 months.
    SetDate(year, month, 1);
    SetDateRecord(&g_GameState.calendar_walk_date, fromYear, fromMonth, 1, 0, 0);
  }
  // Every model counts as announced but the first one on offer; its index.
  static int OneModelUnannounced() {
    // A byte other than 0 marks a model as announced. Clearing the byte of one model on offer
    // leaves exactly one to be found.
    std::memset(g_GameState.engine_available, 1, sizeof g_GameState.engine_available);
    for (int m = 0; m < kEngineModelCount; ++m)
      if (EngineModelAvailable(m, g_CurrentCompanyId)) {
        g_GameState.engine_available[m] = 0;
        return m;
      }
    // The failure is noted but does not end the test, so the caller goes on with -1.
    ADD_FAILURE() << "no model on offer";
    return -1;
  }
  static void NetworkOfTwo() {
    // Only the id in the first byte differs between the two records; the rest stays zero.
    uint8_t record[kNetPlayerSize] = {};
    for (uint8_t id = 1; id <= 2; ++id) {
      record[0] = id;
      NetAddPlayer(record);
    }
  }
  std::unique_ptr<cdv_test::HeadlessUi> ui_;
  std::unique_ptr<cdv_test::PlayerScript> player_;
};

TEST_F(GameMessages, ShownInOrderOneBoxAtATime) {
  SetDate(1850, 3, 1);
  // Walk date and date are the same, so no month is walked and the log holds the queue's work
  // alone.
  SetDateRecord(&g_GameState.calendar_walk_date, 1850, 3, 1, 0, 0);
  const uint32_t mine = AddBuilding(5, 10, 10);
  QueueGameMessage("first", 0, 0, 0, 0, 0);
  QueueGameMessage("", 1, static_cast<int32_t>(mine), 0, 0, 0);
  QueueGameMessage("", 1, 999, 0, 0, 0);  // gone since: nothing
  QueueGameMessage("second", 4, 0, 0, 0, 0);
  QueueGameMessage("odd", 9, 0, 0, 0, 0);  // unknown kind: nothing
  QueueGameMessage("third", 0, 0, 0, 0, 0);
  // A message queued while the first box is open waits its turn, and the
  // queue does not run again inside the box.
  g_InsideBox = [] {
    // The inner run must return without showing anything. If it did not, "second" would appear
    // before its turn, inside the first box.
    QueueGameMessage("late", 0, 0, 0, 0, 0);
    GameMessageQueueRun();
  };
  GameMessageQueueRun();
  // The missing building 999 and the unknown kind 9 leave no line, yet they are used up, as the
  // count of 0 below shows. "late" comes last, shown by the same outer run.
  const std::vector<std::string> expected = {"box 1 0 first", "OpenBuildingPopup " + std::to_string(mine) + " 0",
                                             "box 1 0 second", "box 1 0 third", "box 1 0 late"};
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(GameMessages, NothingRunsWhileSomethingForbidsIt) {
  // A word and the value that forbids the run. One guard is set at a time, so each has to be
  // enough by itself.
  struct Guard {
    const char* name;
    int32_t* word;
    int32_t value;
  };
  // The screen mode and the free edit option are set through these locals, which are copied into
  // the game before the run. That lets the table treat them like the other words; free_edit is
  // unsigned and could not be pointed to as it is.
  int32_t screen = g_CurrentScreenMode;
  int32_t freeEdit = 0;
  const Guard guards[] = {{"drag", &TrackDragActive, 1},       {"modal", &ModalDepth, 1},
                          {"hold", &RepaintHoldCount, 1},      {"editor", &g_MapEditorFlag, 1},
                          {"cursor", &g_CursorDragFlag, 1},    {"set-up", &screen, 11},
                          {"campaign", &screen, 12},           {"free edit", &freeEdit, 1}};
  Walk(1849, 12, 1850, 3);
  for (const Guard& g : guards) {
    SCOPED_TRACE(g.name);
    QueueGameMessage("wait", 0, 0, 0, 0, 0);
    const int32_t before = *g.word;
    *g.word = g.value;
    g_CurrentScreenMode = screen;
    g_GameState.free_edit = static_cast<uint32_t>(freeEdit);
    // With no guard this run would show "wait" and walk from 1849/12 to 1850/3. The checks below
    // ask that neither has begun.
    GameMessageQueueRun();
    *g.word = before;
    g_CurrentScreenMode = screen = 0;
    g_GameState.free_edit = 0;
    EXPECT_TRUE(g_Log.empty());
    EXPECT_EQ(Pending(), 1);
    EXPECT_EQ(+g_GameState.calendar_walk_date.year, 1849);
    // The message was held back and not dropped, so it has to be freed here for the next guard to
    // count 1 again.
    GameMessagesFreeAll();
  }
}

TEST_F(GameMessages, FourteenMonthsAnnouncedInCalendarOrder) {
  Walk(1884, 8, 1885, 10);
  const int model = OneModelUnannounced();
  GameMessageQueueRun();
  // Months 9 to 12 of 1884 and 1 to 10 of 1885: the report of 1885, the new
  // locomotive of June (queued for the next run), the liquid depot first
  // offered in September 1885.
  const std::vector<std::string> expected = {"ShowYearEndReport 1885 0",
                                             "box 1 0 Now on offer:\n\n\n{[C1]Liquid Depot}\n\nTanks for liquids."};
  EXPECT_EQ(g_Log, expected);
  ASSERT_EQ(Pending(), 1);
  EXPECT_EQ(g_GameMessageHead->kind, 5u);
  EXPECT_EQ(g_GameMessageHead->args[0], model);
  EXPECT_EQ(+g_GameState.calendar_walk_date.year, 1885);
  EXPECT_EQ(+g_GameState.calendar_walk_date.month, 10);
  EXPECT_EQ(g_GameState.calendar_walk_clock, g_GameState.clock);

  // The next run shows the locomotive and walks nothing.
  g_Log.clear();
  // The walk date has caught up with the date, so only the queued message of kind 5 is left to
  // handle.
  GameMessageQueueRun();
  ASSERT_EQ(g_Log.size(), 1u);
  // rfind from position 0 tests for a beginning; the second value on the line is left open.
  EXPECT_EQ(g_Log[0].rfind("OpenEngineInfoPopup " + std::to_string(model) + " ", 0), 0u);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(GameMessages, EraStoryAndReportsOfEachNewYear) {
  std::memset(g_GameState.engine_available, 1, sizeof g_GameState.engine_available);
  // Walks 1879/12 to 1881/2 and so passes two Januaries, each with its report. The story falls
  // between them. With all models marked as announced, no locomotive joins in.
  Walk(1879, 11, 1881, 2);
  GameMessageQueueRun();
  const std::vector<std::string> expected = {"ShowYearEndReport 1880 0", "AddNewsStory 412 413",
                                             "ShowYearEndReport 1881 0"};
  EXPECT_EQ(g_Log, expected);
}

TEST_F(GameMessages, ReportsLeftOutInTheStartYearAndInNetworkPlay) {
  std::memset(g_GameState.engine_available, 1, sizeof g_GameState.engine_available);
  // The one month walked is January 1885, which would bring a report if the game had not started
  // in that year.
  g_GameState.start_date.year = 1885;
  Walk(1884, 12, 1885, 1);
  GameMessageQueueRun();
  EXPECT_TRUE(g_Log.empty());

  NetworkOfTwo();
  // With the start year back at 1800, the network game alone accounts for the missing report of
  // January 1885. The walk goes on to September to reach the liquid depot.
  g_GameState.start_date.year = 1800;
  Walk(1884, 12, 1885, 9);
  QueueGameMessage("hello", 4, 0, 0, 0, 0);
  GameMessageQueueRun();
  // Boxes close by themselves in network play.
  const std::vector<std::string> expected = {"box 1 8000 hello",
                                             "box 1 5000 Now on offer:\n\n\n{[C1]Liquid Depot}\n\nTanks for liquids."};
  EXPECT_EQ(g_Log, expected);
}

TEST_F(GameMessages, FreezeByteSilencesAllButTheReport) {
  // Six Januaries lie in this walk, 1880 to 1885. The story of 1880, the locomotive and the depot
  // of 1885 lie in it too and must leave no trace.
  Walk(1879, 8, 1885, 10);
  OneModelUnannounced();
  FileHeaderBlock()[kHeaderEconomyFreeze] = 1;
  GameMessageQueueRun();
  const std::vector<std::string> expected = {"ShowYearEndReport 1880 0", "ShowYearEndReport 1881 0",
                                             "ShowYearEndReport 1882 0", "ShowYearEndReport 1883 0",
                                             "ShowYearEndReport 1884 0", "ShowYearEndReport 1885 0"};
  EXPECT_EQ(g_Log, expected);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(GameMessages, DamagedWalkDateIsNotWalked) {
  std::memset(g_GameState.engine_available, 1, sizeof g_GameState.engine_available);
  // Month 0, month 13 and a date later than the present one. In each case the walk date is set to
  // the current month with nothing announced.
  const DateRecord bad[] = {{1885, 0, 1, 0, 0}, {1885, 13, 1, 0, 0}, {1890, 1, 1, 0, 0}};
  for (const DateRecord& d : bad) {
    SetDate(1885, 10, 1);
    g_GameState.calendar_walk_date = d;
    GameMessageQueueRun();
    EXPECT_TRUE(g_Log.empty());
    EXPECT_EQ(+g_GameState.calendar_walk_date.month, 10);
  }
}

TEST_F(GameMessages, EachModelAnnouncedOnce) {
  g_CurrentCompanyId = static_cast<int32_t>(AddCompany(true));
  std::memset(g_GameState.engine_available, 0, sizeof g_GameState.engine_available);
  int available = 0;
  for (int m = 0; m < kEngineModelCount; ++m) available += EngineModelAvailable(m, g_CurrentCompanyId) ? 1 : 0;
  // One model is marked as announced below, so at least two are needed for something to remain.
  ASSERT_GT(available, 1);
  g_GameState.engine_available[0] = 1;  // announced before
  // Model 0 may not be on offer at all, and then marking it takes nothing away from the count.
  const int already = EngineModelAvailable(0, g_CurrentCompanyId) ? 1 : 0;
  NewLocomotiveAnnouncements();
  EXPECT_EQ(Pending(), available - already);
  for (const GameMessage* m = g_GameMessageHead; m; m = m->next) {
    EXPECT_EQ(m->kind, 5u);
    EXPECT_NE(m->args[0], 0);
    EXPECT_EQ(m->args[1], -1);
  }
  GameMessagesFreeAll();
  // The first call marked what it queued. Freeing the messages does not undo that, so nothing is
  // queued again.
  NewLocomotiveAnnouncements();
  EXPECT_EQ(Pending(), 0);

  // A new world asks the first run to announce.
  std::memset(g_GameState.engine_available, 0, sizeof g_GameState.engine_available);
  LocoCheckFlag = 1;
  SetDateRecord(&g_GameState.calendar_walk_date, 1850, 3, 1, 0, 0);
  GameMessageQueueRun();
  EXPECT_EQ(LocoCheckFlag, 0);
  // These announcements are shown in the run that made them, unlike the locomotive found during a
  // walk, which waits for the next run.
  EXPECT_EQ(static_cast<int>(g_Log.size()), available);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(GameMessages, TrainOfferOnlyForTheLocalCompany) {
  const uint32_t mine = AddCompany(true);
  const uint32_t theirs = AddCompany(false);
  g_CurrentCompanyId = static_cast<int32_t>(mine);
  SetDateRecord(&g_GameState.calendar_walk_date, 1850, 3, 1, 0, 0);
  // The other company's message comes first and is used up without a box; the single line expected
  // belongs to the second.
  QueueGameMessage("", 6, static_cast<int32_t>(theirs), 0, 0, 0);
  QueueGameMessage("", 6, static_cast<int32_t>(mine), 0, 0, 0);
  GameMessageQueueRun();
  const std::vector<std::string> expected = {"box 3 0 Buy a train?"};
  EXPECT_EQ(g_Log, expected);
}

// Where the scenario offers no trains, a crash offers none either: the
// executor would refuse the purchase.
TEST_F(GameMessages, NoTrainOfferWhereTheScenarioSellsNone) {
  const uint32_t mine = AddCompany(true);
  g_CurrentCompanyId = static_cast<int32_t>(mine);
  SetDateRecord(&g_GameState.calendar_walk_date, 1850, 3, 1, 0, 0);
  g_GameState.option_flags[kToolEnableTrains] = 0;
  QueueGameMessage("", 6, static_cast<int32_t>(mine), 0, 0, 0);
  GameMessageQueueRun();
  EXPECT_TRUE(g_Log.empty());
  // The message is dropped and does not wait for trains to be sold again.
  EXPECT_EQ(Pending(), 0);
}

// Town name, suffix counter, language, what the player types, and the name
// the train gets.
struct Naming {
  const char* town;
  // The counter picks one of the five endings and wraps round: 3 gives 1181 + 3, "Special", and 8
  // gives the same, as 8 % 5 is 3.
  uint16_t counter;
  int language;
  const char* typed;
  const char* proposal;
  const char* name;
};

TEST_F(GameMessages, TrainNamingProposals) {
  // Language 3 puts the ending before the town. In the last case 21 letters, a blank and "Mail of
  // " make 21 + 1 + 8 = 30 characters.
  const Naming cases[] = {
      {"Brackenford", 3, 0, "", "Brackenford Special", "Brackenford Special"},
      {"Brackenford", 8, 0, "", "Brackenford Special", "Brackenford Special"},
      {"Brackenford", 0, 3, "", "Express Brackenford", "Express Brackenford"},
      {"Brackenford", 1, 0, "The Comet", "Brackenford Flyer", "The Comet"},
      // Cut to 30 characters, a blank included.
      {"Abcdefghijklmnopqrstu", 4, 0, "", "Abcdefghijklmnopqrstu Mail of ", "Abcdefghijklmnopqrstu Mail of "},
  };
  g_CurrentCompanyId = static_cast<int32_t>(AddCompany(true));
  const uint32_t town = AddTown(12, 12, 1, "");
  const uint32_t station = AddStation(static_cast<uint32_t>(g_CurrentCompanyId), 14, 14);
  SetDateRecord(&g_GameState.calendar_walk_date, 1850, 3, 1, 0, 0);
  int32_t number = 70;
  for (const Naming& c : cases) {
    SCOPED_TRACE(c.proposal);
    g_Log.clear();
    // strncpy fills the rest with zeros, so nothing of the case before stays behind a shorter
    // name.
    std::strncpy(GetCity(town)->name, c.town, sizeof GetCity(town)->name - 1);
    uint32_t trainId = 0;
    // A new train for each case, since naming leaves a name and a flag on the record.
    NewRecord<Train>(g_TrainPool, &trainId)->id = trainId;
    g_GameState.train_name_counter = c.counter;
    LanguageIndex = c.language;
    g_InputAnswer = c.typed;
    // A different number each time, so that record_delivery cannot pass on the value of the case
    // before.
    ++number;
    QueueGameMessage("", 3, number, static_cast<int32_t>(trainId), static_cast<int32_t>(station), 0);
    GameMessageQueueRun();
    ASSERT_EQ(g_Log.size(), 1u);
    EXPECT_EQ(g_Log[0], "box 5 15000 Name the record train " + std::to_string(number) + " [" + c.proposal + "/30]");
    EXPECT_STREQ(GetTrain(trainId)->name, c.name);
    EXPECT_EQ(GetTrain(trainId)->flags & 4, 4);
    // The counter moves on by one even when the player typed a name of his own.
    EXPECT_EQ(+g_GameState.train_name_counter, c.counter + 1);
    EXPECT_EQ(+GetCompany(static_cast<uint32_t>(g_CurrentCompanyId))->record_delivery, number);
    EXPECT_EQ(Pending(), 0);
  }
}

TEST_F(GameMessages, TrainNamedAfterItsStationWithoutATown) {
  g_CurrentCompanyId = static_cast<int32_t>(AddCompany(true));
  const uint32_t station = AddStation(static_cast<uint32_t>(g_CurrentCompanyId), 14, 14);
  uint32_t trainId = 0;
  NewRecord<Train>(g_TrainPool, &trainId)->id = trainId;
  // 2 picks text 1183, "Limited". With no town in the world, the station's name takes the town's
  // place.
  g_GameState.train_name_counter = 2;
  ASSERT_STREQ(GetStation(station)->name, "Junction");
  EXPECT_EQ(TrainNamingDialog(5, static_cast<int32_t>(trainId), static_cast<int32_t>(station)),
            GetCompany(static_cast<uint32_t>(g_CurrentCompanyId)));
  EXPECT_STREQ(GetTrain(trainId)->name, "Junction Limited");
}

// The game ticks under the naming box: the train pool may grow (and move)
// or the train go. The name lands on the same train only, wherever its
// record now lies; a gone train's slot is left alone.
TEST_F(GameMessages, NamingBoxOutlivedByTheTrainsRecord) {
  // Static, because the functions below are plain pointers and cannot capture a local.
  static uint32_t s_TrainId = 0;
  const struct Case {
    void (*inside)();
    bool named;
  } cases[] = {
      {[] {
         uint32_t id = 0;
         // Enough new records to make the pool grow while the box is open.
         for (int i = 0; i < 600; ++i) NewRecord<Train>(g_TrainPool, &id)->id = id;
       },
       true},
      {[] { PoolFree(g_TrainPool, s_TrainId); }, false},
  };
  for (const Case& c : cases) {
    g_CurrentCompanyId = static_cast<int32_t>(AddCompany(true));
    const uint32_t station = AddStation(static_cast<uint32_t>(g_CurrentCompanyId), 14, 14);
    // This pointer is used only until the dialog opens. The pool may move under the box, so the
    // checks at the end look the train up again by its id.
    Train* t = NewRecord<Train>(g_TrainPool, &s_TrainId);
    t->id = s_TrainId;
    t->owner = static_cast<uint32_t>(g_CurrentCompanyId);
    g_InputAnswer = "Comet";
    g_InsideBox = c.inside;
    TrainNamingDialog(5, static_cast<int32_t>(s_TrainId), static_cast<int32_t>(station));
    EXPECT_EQ(TrainIsLive(s_TrainId), c.named);
    // The freed slot is read on purpose: its name must still be empty, as "Comet" was typed after
    // the train had gone.
    EXPECT_STREQ(GetTrain(s_TrainId)->name, c.named ? "Comet" : "") << c.named;
  }
}

TEST_F(GameMessages, NamingForAGoneTrainOnlyKeepsTheRecord) {
  const uint32_t company = AddCompany(true);
  g_CurrentCompanyId = static_cast<int32_t>(company);
  const uint16_t counter = g_GameState.train_name_counter;
  // Neither train 55 nor station 66 exists. No box opens and the counter stays, but the company
  // still gets its record of 12 and is returned.
  EXPECT_EQ(TrainNamingDialog(12, 55, 66), GetCompany(company));
  EXPECT_TRUE(g_Log.empty());
  EXPECT_EQ(+g_GameState.train_name_counter, counter);
  EXPECT_EQ(+GetCompany(company)->record_delivery, 12);
}

}  // namespace

// The set-up screen played as a player plays it: clicks through the real
// message loop on the kit's layout, with the kit's scenario map in the
// installation folder. Single player to a started game, a saved game
// loaded, the map editor's new map, the computer count, the options and
// their cancel, the refusals, and the page table as one table of cases.
#include "screens/setup/setup_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "economy/player.h"
#include "engine/core/engine.h"
#include "engine/loose_files.h"
#include "engine/text/text_layout.h"
#include "net/chat.h"
#include "net/lobby.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_setup.h"
#include "net/net_test_transport.h"
#include "net/session_record.h"
#include "net/transport/udp_memory_wire.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend_stream.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "platform/port/jorv_config.h"
#include "scenario/end/scenario_end.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "screens/campaign/campaign.h"
#include "screens/credits/credits.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/files/file_requester.h"
#include "screens/manager/screen_manager.h"
#include "screens/setup/setup_pages.h"
#include "sim/commands/command_record.h"
#include "tests/net/net_session_world.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/headless_game.h"
#include "tests/support/list_bar.h"
#include "tests/support/sent_chats.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/kit_campaign_maps.h"
#include "tools/lib/kit_map.h"
#include "tools/lib/kit_setup_texts.h"
#include "tools/lib/kit_tutorial.h"
#include "ui/control.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/windows/win_text.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

namespace {

using cdv_test::PlayerScript;

// The kit's map, made once per program, at a size that stays quick under
// the emulator.
constexpr int32_t kMapSize = 64;
const std::string& KitMap() {
  static std::string bytes;
  if (bytes.empty()) {
    std::string error;
    EXPECT_TRUE(KitScenarioMapBytes(&bytes, &error, kMapSize)) << error;
  }
  return bytes;
}

bool Shown(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c && ControlIsVisible(c);
}
// Enabled, whether shown or not.
bool Active(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c && (c->state & kStateActive);
}
bool Down(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c && (c->state & kStateChecked);
}
int32_t Y(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c ? c->y : -1;
}
// What the set-up screen's status line shows.
std::string StatusLine() {
  const auto* line = static_cast<const TextEdit*>(UiFindControl(3277));
  return line && line->text ? line->text : "<no status line>";
}
int32_t Rows(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c ? static_cast<int32_t>(static_cast<const ListBox*>(c)->ids.size()) : -1;
}

class SetupScreen : public cdv_test::HeadlessGame {
 protected:
  virtual bool WithMap() const { return true; }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n :
         {"setupo.win", "setupb.imb", "kitscrl.imb", "kitlist.imb", "kittogl.imb", kCreditsLayout, "chat.win"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    // The network buttons open the UDP transport: on an in-memory wire, never
    // the machine's own network.
    UdpSetSocketApi(&wire_);
    jorv_insertconfig("compress", "0");
    std::snprintf(SetupLayoutName, sizeof SetupLayoutName, "%s", "setupo.win");
    if (WithMap()) {
      const std::string& map = KitMap();
      ASSERT_FALSE(map.empty());
      const std::string path = ui_->dirs().Data(KitScenarioMapPath());
      ASSERT_TRUE(cdv::MakeOwnFolder(path.c_str()));
      ASSERT_TRUE(cdv::SaveWholeFile(path, map));
    }
    // The program starts with no world, on the set-up screen.
    WorldClear();
    LoadSettings();
    OpenSetupScreen();
    ASSERT_EQ(g_CurrentScreenMode, 11);
  }
  void TearDown() override {
    // The session's chat window goes with the session, before the UI.
    NetClose();
    FreeSettings();
    FileSlotsCloseAll();
    jorv_remove_config("compress");
    HeadlessGame::TearDown();
    UdpSetSocketApi(nullptr);
  }
  // 10.0.0.5, in network order on either byte order: the screen shows it.
  static uint32_t MachineAddress() {
    const uint8_t bytes[4] = {10, 0, 0, 5};
    uint32_t address;
    std::memcpy(&address, bytes, 4);
    return address;
  }
  UdpMemoryWire wire_{MachineAddress()};
  // Network play over UDP as the player opens it: the network page, then the
  // UDP button, whose page lists the sessions found. The tutorial hints
  // (shown once the screen has idled a while) are not what these play.
  static void OpenUdpLobby(PlayerScript& p) {
    std::memset(reinterpret_cast<uint8_t*>(g_GameSettings) + kSettingsTutorialHints, 0, 4);
    p.Click(3136).Until([] { return g_SetupPage == 5; });
    p.Click(3146).Until([] { return g_SetupPage == 6 && NetGetTransportKind() == kNetTransportUdp; });
  }
  // The commands of a type submitted so far.
  static size_t Count(uint32_t type) {
    size_t n = 0;
    for (size_t i = 0; i < commands().size(); ++i) n += CommandType(i) == type;
    return n;
  }
};

class SetupScreenNoMaps : public SetupScreen {
 protected:
  bool WithMap() const override { return false; }
};

// With the main screen's layout and art, for the games the set-up starts.
class SetupScreenToTheGame : public SetupScreen {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = SetupScreen::Items();
    for (const std::string& n : cdv_test::MainWindowItems())
      if (std::find(items.begin(), items.end(), n) == items.end()) items.push_back(n);
    return items;
  }
};

TEST_F(SetupScreen, OpensOnTheStartMenuWithTheKitsMapChosen) {
  EXPECT_EQ(g_SetupPage, 1);
  EXPECT_EQ(g_LobbyNoMaps, 0);
  EXPECT_STREQ(g_SessionRecord.title, kKitScenarioMapName);
  EXPECT_EQ(g_SessionRecord.saved_game, 0);
  // The map's limits: one to four players, a human first, up to three
  // computers.
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 3};
  EXPECT_EQ(std::memcmp(g_SessionRecord.player_limits, limits, 6), 0);
  EXPECT_NE(uint32_t{g_SessionRecord.seed}, 0u);
  for (uint32_t id : {3135u, 3136u, 3137u, 3138u, 3139u, 3140u}) EXPECT_TRUE(Shown(id)) << id;
  for (uint32_t id : {3158u, 3130u, 3216u, 3145u}) EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(SetupScreen, SinglePlayerScenarioStartGivesAGameOnTheKitsMap) {
  uint32_t seed = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3202).Until([] { return g_SessionRecord.computer_opponents == 1; });
  p.Do([&] {
    seed = g_SessionRecord.seed;
    EXPECT_EQ(cdv_test::ControlText(3234), kKitScenarioMapName);
    EXPECT_EQ(Rows(3216), 2);
  });
  // The main screen's tip of the day is a dialog of its own, not asked here.
  p.Do([] { TipOrHintShown = 1; });
  // The map's briefing shows as it starts.
  p.Click(3130).UntilBox().Click(104).Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_EQ(p.boxes()[0].rfind(kKitScenarioMapName, 0), 0u) << p.boxes()[0];
  ASSERT_EQ(Count(kCmdLobbyStart), 1u);
  EXPECT_EQ(Count(kCmdLobbyAiCount), 1u);
  EXPECT_EQ(InGameFlag, 1);
  EXPECT_EQ(g_MapWidth, kMapSize);
  EXPECT_STREQ(g_GameFileHeader.start_map, kKitScenarioMapName);
  // The record the game keeps (and saves with it) is the set-up's.
  EXPECT_EQ(uint32_t{g_SessionRecord.seed}, seed);
  EXPECT_STREQ(g_SessionRecord.title, kKitScenarioMapName);
  // The human at the first start position and one computer; the two
  // optional positions left are retired.
  ASSERT_EQ(ActivePlayerCount(), 2u);
  const Player* human = ActivePlayerNth(0);
  EXPECT_EQ(uint32_t{human->human}, 1u);
  EXPECT_EQ(g_CurrentPlayerId, static_cast<int32_t>(uint32_t{human->id}));
  EXPECT_EQ(uint32_t{ActivePlayerNth(1)->human}, 0u);
  EXPECT_EQ(ActivePlayerNth(1)->character_row, g_SessionRecord.slots[1].character_row);
}

// A game with free building opens with the free-edit tools (the terrain
// painters, no stock market) and one without it with the game's own,
// whatever kind of game was played before.
TEST_F(SetupScreenToTheGame, AGameOpensWithTheToolsOfItsKind) {
  for (const bool free : {true, false}) {
    SCOPED_TRACE(free);
    auto ticked = [] { return (g_SessionRecord.options & kSessionUnrestrictedPlay) != 0; };
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Click(3135).Until([] { return g_SetupPage == 2; });
    p.Click(3158).Until([] { return g_SetupPage == 3; });
    p.Do([&] {
       int x = 0, y = 0;
       if (ticked() != free && cdv_test::ControlCentre(3269, &x, &y)) PlayerScript::ClickAt(x, y, 1);
     }).Until([&] { return ticked() == free; });
    p.Do([] { TipOrHintShown = 1; });
    p.Click(3130).Until([] { return g_CurrentScreenMode == 1 && ModalDepth == 0; });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(static_cast<uint32_t>(g_GameState.free_edit), free ? 1u : 0u);
    EXPECT_EQ(Shown(201), free);
    EXPECT_EQ(Shown(213), !free);
    OpenSetupScreen();
  }
}

void DoubleClickTheFirstFile();

// A map made in the editor and started from the set-up: its players page
// made the second position a computer's that must be played, each position
// with cash of its own. The editor had made every player it loaded human;
// the game gives the computer's position to the computer, with the map's
// cash, and retires the optional positions nobody asked for.
TEST_F(SetupScreenToTheGame, TheEditorsPlayersAreTheGamesPlayers) {
  constexpr const char* kMade = "Made in the editor";
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3137).Until([] { return g_SetupPage == 11; });
  p.Click(3144).Until([] { return g_SetupPage == 13 && Rows(401) >= 1; });
  p.Do(DoubleClickTheFirstFile).Until([] { return g_CurrentScreenMode == 1 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  ASSERT_TRUE(g_ViewNotify.MapEditorActive());
  ASSERT_EQ(ActivePlayerCount(), 4u);
  // As the players page sets them: a required computer-only position.
  const double cash[2] = {250000.0, 750000.0};
  for (uint32_t n = 0; n < 2; ++n) ActivePlayerNth(n)->cash = cash[n];
  const uint8_t computerOnly[4] = {0, 1, 0, 0};
  std::memcpy(ActivePlayerNth(1)->slot_switches, computerOnly, 4);
  ASSERT_TRUE(SaveMap(kMade));
  OpenSetupScreen();
  TipOrHintShown = 1;

  PlayerScript q;
  q.AnswerEveryBox([](const std::string&) { return 104; });
  q.Click(3135).Until([] { return g_SetupPage == 2; });
  q.Click(3158).Until([] { return g_SetupPage == 3; });
  q.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) == 2; }).Do([] {
    // The map made last is listed after the kit's.
    const Control* list = UiFindControl(401);
    PlayerScript::ClickAt(list->window->x + list->x + 20, list->window->y + list->y + 12 + 22, 1);
  });
  q.Until([&] { return cdv_test::ControlText(3234) == kMade; });
  q.Click(406).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  q.Do([] {
    // The map's least: the human and its required computer.
    EXPECT_EQ(g_SessionRecord.computer_opponents, 1);
    TipOrHintShown = 1;
  });
  q.Click(3130).Until([] { return g_CurrentScreenMode == 1 && ModalDepth == 0; });
  ASSERT_TRUE(q.Run());
  EXPECT_STREQ(g_GameFileHeader.start_map, kMade);
  EXPECT_FALSE(g_ViewNotify.MapEditorActive());
  ASSERT_EQ(ActivePlayerCount(), 2u);
  const Player* human = ActivePlayerNth(0);
  const Player* computer = ActivePlayerNth(1);
  EXPECT_EQ(uint32_t{human->human}, 1u);
  EXPECT_EQ(int32_t{human->session_player}, 0);
  EXPECT_EQ(g_CurrentPlayerId, static_cast<int32_t>(uint32_t{human->id}));
  EXPECT_EQ(uint32_t{computer->human}, 0u);
  EXPECT_EQ(int32_t{computer->session_player}, -1);
  EXPECT_EQ(double{human->cash}, cash[0]);
  EXPECT_EQ(double{computer->cash}, cash[1]);
}

// A start whose map has gone since it was chosen fails (the file code says
// why), and the lobby goes on taking its messages.
TEST_F(SetupScreen, AStartWhoseMapIsGoneLeavesTheLobbyWorking) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  p.Do([this] { std::remove(ui_->dirs().Data(KitScenarioMapPath()).c_str()); });
  p.Click(3130).Click(3202).Until([] { return g_SessionRecord.computer_opponents == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Count(kCmdLobbyStart), 1u);
  EXPECT_EQ(InGameFlag, 0);
  EXPECT_EQ(g_CurrentScreenMode, 11);
  EXPECT_EQ(Rows(3216), 2);
}

// A game saved from the kit's map, as a player saves one, and the set-up
// screen again as after a game.
void SaveAGameAndComeBack() {
  // The map's briefing is not what these look at.
  const auto box = g_ViewNotify.ShowMessageBox;
  g_ViewNotify.ShowMessageBox = [](const char*, int, int, int) { return 104; };
  const bool started = StartScenario(kKitScenarioMapName);
  g_ViewNotify.ShowMessageBox = box;
  ASSERT_TRUE(started);
  ASSERT_TRUE(SaveGame("First try", 0));
  OpenSetupScreen();
  ASSERT_EQ(g_CurrentScreenMode, 11);
  // The tip of the day is not what these play.
  TipOrHintShown = 1;
}

// A double click on the first file of the list takes it.
void DoubleClickTheFirstFile() {
  const Control* list = UiFindControl(401);
  const int x = list->window->x + list->x + 20, y = list->window->y + list->y + 12;
  PlayerScript::ClickAt(x, y, 1);
  PlayerScript::ClickAt(x, y, 1);
}

// "Choose map" lists the maps below the slot list; a double click on one
// takes it and goes back to the set-up.
TEST_F(SetupScreen, ChooseMapTakesTheMapDoubleClicked) {
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) >= 1; });
  p.Do(DoubleClickTheFirstFile).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(Shown(3216));
  EXPECT_EQ(Count(kCmdLobbyMapChoice), 1u);
  EXPECT_STREQ(g_SessionRecord.title, kKitScenarioMapName);
}

// Choosing a map shows, beside its list, the chosen map's picture and its
// description; the saved games' list shows no description, not even the
// map's from before.
TEST_F(SetupScreen, TheChosenMapsDescriptionShowsBesideTheList) {
  const std::string description(KitMap().data() + offsetof(GameFileHeader, description));
  ASSERT_FALSE(description.empty());
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3158).Until([] { return g_SetupPage == 3; }).Do([] {
    EXPECT_FALSE(Shown(409));
    EXPECT_FALSE(Shown(408));
  });
  p.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) == 1; }).Do([&] {
    EXPECT_EQ(cdv_test::ControlText(409), description);
    EXPECT_TRUE(Shown(409));
    EXPECT_TRUE(Shown(408));
  });
  p.Click(3158).Until([] { return g_SetupPage == 2 && ModalDepth == 0; });
  p.Click(3159).Until([] { return g_SetupPage == 4; }).Do([] {
    EXPECT_TRUE(Shown(409));
    EXPECT_EQ(cdv_test::ControlText(409), "");
  });
  p.Click(3159).Until([] { return g_SetupPage == 2 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
}

// Text id filled with one argument, as the screens fill their texts.
std::string Filled(int32_t id, const std::string& value) {
  char text[512];
  FormatText(text, sizeof text, GetText(id), value.c_str(), nullptr);
  return text;
}

// The kit's map with header fields changed (values of 4 bytes at their
// offsets, or of the bytes given), under another title when one is given,
// its checksum made again, written to path.
struct HeaderField {
  size_t at;
  uint32_t value;
  int bytes = 4;
};
void WriteKitMapCopy(const std::string& path, const std::vector<HeaderField>& fields, const char* title = nullptr) {
  cdv_test::Bytes bytes(KitMap().begin(), KitMap().end());
  ASSERT_GT(bytes.size(), kGameFileHashOffset + 4);
  for (const HeaderField& f : fields) {
    if (f.bytes == 1)
      bytes[f.at] = static_cast<uint8_t>(f.value);
    else if (f.bytes == 2)
      cdv_test::Put16(bytes, f.at, f.value);
    else
      cdv_test::Put32(bytes, f.at, f.value);
  }
  if (title) std::snprintf(reinterpret_cast<char*>(bytes.data()) + 4, 31, "%s", title);
  cdv_test::Put32(bytes, kGameFileHashOffset, GameFileStreamHash(bytes.data(), bytes.size()));
  ASSERT_TRUE(cdv::SaveWholeFile(path, bytes.data(), bytes.size()));
}

// The map list offers the start year beside it: five-year steps held to the
// map's own limits (here 1825 to 1840, the map starting in 1830), each
// limit answered with its text; the year taken is the one the game starts
// in. A single click on a row and Take choose the file.
TEST_F(SetupScreen, TheStartYearChosenBesideTheMapListIsTheGamesFirstYear) {
  ASSERT_NO_FATAL_FAILURE(WriteKitMapCopy(ui_->dirs().Data(KitScenarioMapPath()), {{34189, 1825}, {34193, 1840}}));
  auto year = [] { return cdv_test::ControlText(kFileStartYear); };
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) >= 1; }).Do([&] {
    for (uint32_t id : {kFileStartYear, kFileYearUp, kFileYearDown}) EXPECT_TRUE(Shown(id)) << id;
    EXPECT_EQ(year(), "1830");
  });
  const struct {
    uint32_t button;
    const char* shown;
    int32_t box;  // the text of the refusal, 0 none
  } steps[] = {
      {kFileYearDown, "1825", 0}, {kFileYearDown, "1825", 2348}, {kFileYearUp, "1830", 0},
      {kFileYearUp, "1835", 0},   {kFileYearUp, "1840", 0},      {kFileYearUp, "1840", 2347},
  };
  std::vector<std::string> wanted;
  for (const auto& s : steps) {
    p.Click(static_cast<int32_t>(s.button));
    if (s.box) {
      p.UntilBox().Click(104);
      wanted.push_back(Filled(s.box, s.shown));
    }
    p.Until([&year, shown = std::string(s.shown)] { return ModalDepth == 1 && year() == shown; });
  }
  // One click on the row, then Take.
  p.Do([] {
    const Control* list = UiFindControl(401);
    PlayerScript::ClickAt(list->window->x + list->x + 20, list->window->y + list->y + 12, 1);
  });
  p.Click(406).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  p.Do([] {
    EXPECT_EQ(int32_t{g_SessionRecord.start_year}, 1840);
    EXPECT_TRUE(Active(3130));
    TipOrHintShown = 1;
  });
  p.Click(3130).UntilBox().Click(104).Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), wanted.size() + 1);
  for (size_t i = 0; i < wanted.size(); ++i) EXPECT_EQ(p.boxes()[i], wanted[i]);
  EXPECT_EQ(Count(kCmdLobbyMapChoice), 1u);
  EXPECT_EQ(g_GameState.date.year, 1840);
  EXPECT_EQ(g_GameState.start_date.year, 1840);
}

// Taken unchanged, a map starts in its own year; the year shows only on the
// pages that choose a map to start.
TEST_F(SetupScreen, AMapTakenWithItsOwnYearStartsInIt) {
  ASSERT_NO_FATAL_FAILURE(SaveAGameAndComeBack());
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3159).Until([] { return g_SetupPage == 4 && Rows(401) == 1; }).Do([] {
    EXPECT_FALSE(Shown(kFileStartYear));
    EXPECT_TRUE(Shown(406));
  });
  p.Click(3280).Until([] { return g_SetupPage == 14 && Rows(401) >= 1; }).Do([] {
    EXPECT_TRUE(Shown(kFileStartYear));
  });
  p.Click(406).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Count(kCmdLobbyMapChoice), 1u);
  EXPECT_EQ(int32_t{g_SessionRecord.start_year}, 1830);
}

// The map editor's list, left for the scenario's: the mode buttons it hid
// are back, and the year shown is the listed map's own, not the one of the
// map the editor's list had selected (a campaign map, which the scenario
// list does not offer).
TEST_F(SetupScreen, TheScenarioListAfterTheEditorsShowsItsOwnMapsYearAndModes) {
  ASSERT_NO_FATAL_FAILURE(
      WriteKitMapCopy(ui_->dirs().Data("maps/A campaign map.mp2"), {{34185, 1850}, {34556, 1, 1}}, "A campaign map"));
  PlayerScript p;
  p.Click(3137).Until([] { return g_SetupPage == 11; });
  p.Click(3144).Until([] { return g_SetupPage == 13 && Rows(401) == 2; }).Do([] {
    EXPECT_FALSE(Shown(3280));
    EXPECT_FALSE(Shown(kFileStartYear));
    // The campaign map, the first row, selected.
    const Control* list = UiFindControl(401);
    PlayerScript::ClickAt(list->window->x + list->x + 20, list->window->y + list->y + 12, 1);
  });
  p.Until([] { return cdv_test::ControlText(kFileStartYear) == "1850"; });
  p.Click(3135).Until([] { return g_SetupPage == 2 && ModalDepth == 0; });
  p.Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) == 1; }).Do([] {
    EXPECT_TRUE(Shown(3280));
    EXPECT_TRUE(Shown(3281));
    EXPECT_EQ(cdv_test::ControlText(kFileStartYear), "1830");
  });
  p.Click(406).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(int32_t{g_SessionRecord.start_year}, 1830);
}

// A map of 128000 cells or more has its memory note after its size, on a
// second line the size text has room for.
TEST_F(SetupScreen, ALargeMapsNoteIsReadBelowItsSize) {
  ASSERT_NO_FATAL_FAILURE(
      WriteKitMapCopy(ui_->dirs().Data("maps/Wide plains.mp2"), {{561, 400, 2}, {563, 320, 2}}, "Wide plains"));
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3151).Until([] { return g_SetupPage == 14 && Rows(401) == 2; });
  p.Do([] {
    const Control* list = UiFindControl(401);
    PlayerScript::ClickAt(list->window->x + list->x + 20, list->window->y + list->y + 4 + 18 + 9, 1);
  });
  p.Until([] { return cdv_test::ControlText(412).find("400") != std::string::npos; }).Do([] {
    const std::string text = cdv_test::ControlText(412);
    const std::string note = Filled(2344, "24");
    EXPECT_NE(text.find(note), std::string::npos) << text;
    Control* size = UiFindControl(412);
    int widest = 0;
    EXPECT_LE(TextHeight(size->font, text.c_str(), size->w, &widest), size->h);
    EXPECT_LE(widest, size->w);
  });
  p.Picture("setup_large_map");
  p.Click(406).Until([] { return g_SetupPage == 3 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
}

TEST_F(SetupScreen, ASavedGameLoadsFromTheSinglePlayerMenu) {
  ASSERT_NO_FATAL_FAILURE(SaveAGameAndComeBack());
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  // The saved games are listed; a double click on the first takes it.
  p.Click(3159).Until([] { return Rows(401) == 1; }).Do(DoubleClickTheFirstFile);
  p.Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_LoadedGame, 1);
  EXPECT_EQ(g_GameStarted, 1);
  EXPECT_STREQ(g_GameFileHeader.name, "First try");
}

// A saved game the loader refuses (here cut short) is answered with its
// message, and the list stays up: another game is taken from it.
TEST_F(SetupScreen, AfterARefusedSavedGameTheListTakesAnother) {
  ASSERT_NO_FATAL_FAILURE(SaveAGameAndComeBack());
  std::string whole;
  ASSERT_TRUE(cdv::ReadRegularFile(ui_->dirs().Prefs("games/First try.gm2"), &whole));
  ASSERT_TRUE(cdv::SaveWholeFile(ui_->dirs().Prefs("games/A damaged copy.gm2"), whole.substr(0, whole.size() / 2)));
  static int32_t listDepth;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  // Both are titled "First try": the damaged copy's file name lists it first.
  p.Click(3159).Until([] { return g_SetupPage == 4 && Rows(401) == 2; }).Do([] {
    listDepth = ModalDepth;
    DoubleClickTheFirstFile();
  });
  p.Until([] { return !GameFileLastError().empty() && ModalDepth == listDepth && Rows(401) == 2; }).Do([] {
    EXPECT_NE(GameFileLastError().find("cut short"), std::string::npos) << GameFileLastError();
    const Control* list = UiFindControl(401);
    const int x = list->window->x + list->x + 20, y = list->window->y + list->y + 12 + 18;
    PlayerScript::ClickAt(x, y, 1);
    PlayerScript::ClickAt(x, y, 1);
  });
  p.Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_LoadedGame, 1);
  EXPECT_STREQ(g_GameFileHeader.name, "First try");
}

TEST_F(SetupScreen, TheFileListsModeButtonsSwitchBetweenSavedGamesAndMaps) {
  ASSERT_NO_FATAL_FAILURE(SaveAGameAndComeBack());
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  // The saved games' page: its mode button is down.
  p.Click(3159).Until([] { return g_SetupPage == 4 && Rows(401) == 1; }).Do([] {
    EXPECT_TRUE(Shown(3281));
    EXPECT_TRUE(Down(3281));
    EXPECT_FALSE(Down(3280));
  });
  // "Maps" ends that list and lists the maps; "Games" lists the saved games
  // again, from which a double click loads one.
  p.Click(3280).Until([] { return g_SetupPage == 14 && Rows(401) >= 1; }).Do([] {
    EXPECT_TRUE(Down(3280));
    EXPECT_FALSE(Down(3281));
  });
  p.Click(3281).Until([] { return g_SetupPage == 4 && Rows(401) == 1; }).Do([] {
    EXPECT_TRUE(Down(3281));
    DoubleClickTheFirstFile();
  });
  p.Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_LoadedGame, 1);
  EXPECT_STREQ(g_GameFileHeader.name, "First try");
}

TEST_F(SetupScreen, MapEditorNewMapMakesABlankMap) {
  PlayerScript p;
  p.Click(3137).Until([] { return g_SetupPage == 11; });
  p.Click(3143).UntilBox().Click(102).Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_MapWidth, 128);
  EXPECT_EQ(g_MapHeight, 128);
}

// The new map's second button makes the map from a height map: it asks for
// the picture first (none is found here, and the map is made blank).
TEST_F(SetupScreen, MapEditorNewMapsSecondButtonAsksForAHeightMap) {
  PlayerScript p;
  p.Click(3137).Until([] { return g_SetupPage == 11; });
  p.Click(3143).UntilBox().Click(103);
  p.AnswerEveryBox([](const std::string&) { return 102; });
  p.Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  ASSERT_GE(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[1].rfind(GetText(248), 0), 0u) << p.boxes()[1];
  EXPECT_EQ(g_MapWidth, 128);
  EXPECT_EQ(g_MapHeight, 128);
}

TEST_F(SetupScreen, ComputerCountKeepsToTheMapsLimits) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3201);  // none to remove: refused, nothing sent
  for (int i = 0; i < 4; ++i) p.Click(3202);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_SessionRecord.computer_opponents, 3);
  EXPECT_EQ(Count(kCmdLobbyAiCount), 3u);
  EXPECT_EQ(Rows(3216), 4);
  EXPECT_EQ(cdv_test::ControlText(3233), "3");
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[0], GetText(380));
  EXPECT_EQ(p.boxes()[1], GetText(379));
  // Every occupied slot has a character of its own.
  std::vector<int> rows;
  for (int i = 0; i < 4; ++i) {
    const SessionSlot& s = g_SessionRecord.slots[i];
    EXPECT_TRUE(s.flags & kSessionSlotOccupied) << i;
    EXPECT_GT(s.character_row, 0) << i;
    for (int r : rows) EXPECT_NE(r, s.character_row) << i;
    rows.push_back(s.character_row);
  }
}

// Options Cancel restores the copy through lobby messages, so every machine
// restores it, not this one alone.
TEST_F(SetupScreen, OptionsCancelRestoresTheCopyByLobbyMessages) {
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3150).Until([] { return g_SetupPage == 15; });
  p.Click(3268).Until([] { return (g_SessionRecord.options & 7) == 2; });
  p.Do([] {
    EXPECT_EQ(g_SessionRecord.preset, 4);
    EXPECT_TRUE(Down(3209));  // the custom lamp
  });
  p.Click(3155).Until([] { return g_SetupPage == 3; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Count(kCmdLobbyOptions), 1u);
  EXPECT_EQ(Count(kCmdLobbyPreset), 1u);
  EXPECT_EQ(g_SessionRecord.preset, 0);
  EXPECT_EQ(g_SessionRecord.options & 0x3F, 0);
  EXPECT_EQ(g_SessionRecord.handicap_a, 9);
  EXPECT_EQ(g_SessionRecord.handicap_b, 3);
  EXPECT_TRUE(Down(3205));
}

TEST_F(SetupScreen, TransportsThatDoNotOpenAreRefusedAndReleased) {
  wire_.failOpen = true;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Click(3136).Until([] { return g_SetupPage == 5; });
  p.Click(3145).Click(3146).Click(3148);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 3u);
  EXPECT_EQ(p.boxes()[0], GetText(376));
  EXPECT_EQ(p.boxes()[1], "Unable to create network socket");
  EXPECT_EQ(p.boxes()[2], GetText(382));
  EXPECT_EQ(g_SetupPage, 5);
  for (uint32_t id : {3145u, 3146u, 3148u}) EXPECT_FALSE(Down(id)) << id;
  EXPECT_EQ(g_NetworkActive, 0u);
}

TEST_F(SetupScreenNoMaps, WithoutMapsSingleAndNetworkPlayAnswerText377) {
  PlayerScript p;
  p.Click(3136).UntilBox().Click(104).Until([] { return MessageBoxSerial() == 0; });
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).UntilBox().Click(104);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_LobbyNoMaps, 1);
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[0], GetText(377));
  EXPECT_EQ(p.boxes()[1], GetText(377));
  EXPECT_EQ(g_SetupPage, 2);
  EXPECT_FALSE(Down(3158));
}

// The first campaign asks for the disc only when its maps are missing: the
// data set's own maps play it without one.
TEST_F(SetupScreen, TheFirstCampaignNeedsItsMapsNotTheDisc) {
  auto choose = [](PlayerScript& p) {
    p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3156).Until([] { return g_SetupPage == 18; });
  };
  PlayerScript refused;
  choose(refused);
  refused.Click(3164).UntilBox().Click(104).Until([] { return MessageBoxSerial() == 0; });
  ASSERT_TRUE(refused.Run());
  ASSERT_EQ(refused.boxes().size(), 1u);
  EXPECT_EQ(refused.boxes()[0], GetText(3413));
  EXPECT_EQ(g_SetupPage, 18);
  EXPECT_FALSE(Down(3164));

  // The kit makes the map in a world of its own: the screen is opened again.
  std::string bytes, error;
  ASSERT_TRUE(KitMapBytes(KitCampaignMapDesc(0, 0), &bytes, &error)) << error;
  const std::string path = ui_->dirs().Data(KitCampaignMapPath(0, 0));
  ASSERT_TRUE(cdv::MakeOwnFolder(path.c_str()) && cdv::SaveWholeFile(path, bytes));
  OpenSetupScreen();
  PlayerScript chosen;
  choose(chosen);
  chosen.Click(3164).Until([] { return g_SetupPage == 17; });
  ASSERT_TRUE(chosen.Run());
  EXPECT_TRUE(chosen.boxes().empty());
  EXPECT_TRUE(Down(3164));
}

// With the campaign screen's layout and art.
class SetupScreenCampaign : public SetupScreen {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = SetupScreen::Items();
    for (const char* n : {"campaign.win", "campaign.imb", "campaig2.imb", "campmisc.imb", "campglas.imb",
                          "campbrok.imb", "port_14.imb"})
      items.push_back(n);
    return items;
  }
};

// The campaign started is the one chosen last; its button alone is down, and
// a press on the other one changes the choice in one go.
TEST_F(SetupScreenCampaign, TheCampaignStartedIsTheOneChosen) {
  for (int campaign : {1, 0}) {
    SCOPED_TRACE(campaign);
    std::string bytes, error;
    ASSERT_TRUE(KitMapBytes(KitCampaignMapDesc(campaign, 0), &bytes, &error)) << error;
    const std::string path = ui_->dirs().Data(KitCampaignMapPath(campaign, 0));
    ASSERT_TRUE(cdv::MakeOwnFolder(path.c_str()) && cdv::SaveWholeFile(path, bytes));
  }
  for (int campaign : {1, 0}) {
    SCOPED_TRACE(campaign);
    OpenSetupScreen();
    PlayerScript p;
    const uint32_t chosen = campaign == 0 ? 3164 : 3163, other = campaign == 0 ? 3163 : 3164;
    p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3156).Until([] { return g_SetupPage == 18; });
    p.Click(other).Until([] { return g_SetupPage == 17; });
    p.Do([=] {
      EXPECT_TRUE(Down(other));
      EXPECT_FALSE(Down(chosen));
    });
    p.Click(chosen).Until([=] { return Down(chosen) || g_SetupPage != 17; });
    p.Do([=] {
      EXPECT_EQ(g_SetupPage, 17);
      EXPECT_TRUE(Down(chosen));
      EXPECT_FALSE(Down(other));
      EXPECT_FALSE(Down(3158));  // the scenario page was never chosen
      EXPECT_TRUE(Down(3156));
    });
    p.Click(3161).Until([] { return g_CurrentScreenMode == 12; });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(CampaignVariant(), campaign);
    EXPECT_EQ(uint32_t{g_GameOptions.difficulty}, 1u);
  }
}

// The tutorial page's Begin opens the campaign screen, which plays the
// tutorial's saved game from the data set: the main screen's first idle then
// shows the lessons once, marks the game as the tutorial and keeps the start
// in the settings file. Without that file the first campaign is offered.
TEST_F(SetupScreenCampaign, TheTutorialsBeginPlaysItsSavedGame) {
  auto begin = [](PlayerScript& p) {
    p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3157).Until([] { return g_SetupPage == 16; });
    p.Click(3166);
  };
  {
    PlayerScript p;
    begin(p);
    p.Until([] { return g_CurrentScreenMode == 12; });
    ASSERT_TRUE(p.Run());
    for (int i = 0; i < 20; ++i) p.Until([] { return true; });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(g_CurrentScreenMode, 12);
    EXPECT_EQ(g_TutorialRequested, 0);
  }
  std::string bytes, error;
  ASSERT_TRUE(KitTutorialGameBytes(&bytes, &error)) << error;
  const std::string path = ui_->dirs().Data(KitTutorialGamePath());
  ASSERT_TRUE(cdv::MakeOwnFolder(path.c_str()) && cdv::SaveWholeFile(path, bytes));
  OpenSetupScreen();
  ASSERT_EQ(SettingsU32(kSettingsTutorialStarted), 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  begin(p);
  p.Until([] { return g_CurrentScreenMode == 1 && g_LoadedGame == 1; });
  p.Until([&p] { return p.boxes().size() == 3 && MessageBoxSerial() == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_STREQ(g_GameFileHeader.name, kTutorialGameName);
  EXPECT_EQ(g_MapWidth, 300);
  EXPECT_EQ(g_GameStarted, 1);
  EXPECT_EQ(g_GameState.tutorial, 1);
  // The lessons, and the main screen's first hint, which shows on the
  // tutorial's map.
  auto shown = [&p](const char* text) {
    size_t n = 0;
    for (const std::string& b : p.boxes()) n += b.find(text) != std::string::npos;
    return n;
  };
  EXPECT_EQ(shown("Welcome to the tutorial"), 1u);
  EXPECT_EQ(shown("First steps"), 1u);
  EXPECT_EQ(shown(GetText(2421)), 1u);
  EXPECT_TRUE(TutorialHintSeen(1));
  // Once per user: the settings file keeps the start.
  FreeSettings();
  LoadSettings();
  EXPECT_EQ(SettingsU32(kSettingsTutorialStarted), 1u);
  // Begun again, the tutorial shows no lesson.
  OpenSetupScreen();
  PlayerScript again;
  again.AnswerEveryBox([](const std::string&) { return 104; });
  begin(again);
  again.Until([] { return g_CurrentScreenMode == 1 && g_LoadedGame == 1; });
  for (int i = 0; i < 30; ++i) again.Until([] { return MessageBoxSerial() == 0; });
  ASSERT_TRUE(again.Run());
  EXPECT_EQ(g_MapWidth, 300);
  EXPECT_EQ(g_GameState.tutorial, 0);
  EXPECT_TRUE(again.boxes().empty()) << again.boxes()[0];

  // On another map the hint stays away, unseen: the valley, played alone.
  SetSettingsU8(502 + 1, 0);  // hint 1's seen flag
  ASSERT_FALSE(TutorialHintSeen(1));
  OpenSetupScreen();
  PlayerScript valley;
  valley.AnswerEveryBox([](const std::string&) { return 104; });
  valley.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  valley.Click(3130);
  valley.Until([] { return g_CurrentScreenMode == 1 && g_MapWidth == kMapSize && MessageBoxSerial() == 0; });
  for (int i = 0; i < 30; ++i) valley.Until([] { return MessageBoxSerial() == 0; });
  ASSERT_TRUE(valley.Run());
  ASSERT_EQ(valley.boxes().size(), 1u);
  EXPECT_EQ(valley.boxes()[0].rfind(kKitScenarioMapName, 0), 0u) << valley.boxes()[0];
  EXPECT_FALSE(TutorialHintSeen(1));
}

// The page table: for each page the enabled groups (one control of each
// group looked at) and the page buttons that stay as they were (all others
// are released); the start button's
// rule and the 511-pixel moves of the expanded layout.
TEST_F(SetupScreen, PageTable) {
  struct Case {
    int page;
    std::vector<uint32_t> groups, pressed;
  };
  // A control of each group.
  const std::vector<std::pair<uint32_t, uint32_t>> probe = {
      {3100, 3135}, {3101, 3158}, {3102, 3146}, {3103, 3143}, {3104, 3237}, {3105, 401},
      {3106, 3234}, {3107, 3217}, {3111, 3278}, {3118, 3227}, {3119, 3223}, {3120, 3266},
      {3121, 3248}, {3122, 3203}, {3123, 3166}, {3124, 3231}, {3125, 3160}, {3126, 3164},
  };
  const std::vector<Case> cases = {
      {1, {3100}, {}},
      {2, {3100, 3101}, {3135}},
      {3, {3100, 3101, 3106, 3118, 3122}, {3135, 3158}},
      {4, {3100, 3101, 3104, 3105}, {3135, 3159}},
      {5, {3100, 3102}, {3136}},
      {6, {3100, 3102, 3107}, {3136}},
      {7, {3100, 3102, 3106, 3111, 3119, 3122}, {3136}},
      {8, {3100, 3102, 3106, 3111, 3119, 3122, 3105}, {3136, 3151}},
      {9, {3100, 3102, 3106, 3111, 3119, 3122, 3124, 3105}, {3136, 3151}},
      {10, {3100, 3102, 3106, 3111, 3119, 3122, 3120, 3121}, {3136, 3150}},
      {11, {3100, 3103}, {3137}},
      {12, {3100, 3103}, {3137, 3143}},
      {13, {3100, 3103, 3105}, {3137, 3144}},
      {14, {3100, 3101, 3105, 3106, 3118, 3122}, {3135, 3158, 3151}},
      {15, {3100, 3101, 3106, 3118, 3120, 3121, 3122}, {3135, 3158, 3150, 3163, 3164}},
      {16, {3100, 3101, 3123}, {3135, 3157}},
      {17, {3100, 3101, 3125, 3126}, {3135, 3158, 3156, 3163, 3164}},
      {18, {3100, 3101, 3126}, {3135, 3158, 3156}},
  };
  const int32_t listHome = Y(401), captionHome = Y(3236);
  auto pressAll = [](bool down) {
    for (uint32_t id = kSetupFirstPageButton; id <= kSetupLastPageButton; ++id)
      if (Control* b = UiFindControl(static_cast<int32_t>(id)))
        down ? ControlSetState(b, kStateChecked, -1, -1) : ControlClearState(b, kStateChecked);
  };
  for (const Case& c : cases) {
    // Every page button down before: the page releases all but its own.
    pressAll(true);
    LobbySetPage(c.page);
    ASSERT_EQ(g_SetupPage, c.page);
    for (const auto& g : probe) {
      bool want = false;
      for (uint32_t e : c.groups) want = want || e == g.first;
      EXPECT_EQ(Shown(g.second), want) << "page " << c.page << " group " << g.first;
    }
    for (uint32_t id = kSetupFirstPageButton; id <= kSetupLastPageButton; ++id) {
      if (!UiFindControl(static_cast<int32_t>(id))) continue;
      bool want = false;
      for (uint32_t e : c.pressed) want = want || e == id;
      EXPECT_EQ(Down(id), want) << "page " << c.page << " button " << id;
    }
    // Every one up before: the page presses none of its own.
    pressAll(false);
    LobbySetPage(c.page);
    for (uint32_t id = kSetupFirstPageButton; id <= kSetupLastPageButton; ++id)
      EXPECT_FALSE(Down(id)) << "page " << c.page << " button " << id;
    const bool noStart = c.page == 8 || c.page == 9 || c.page == 10 || c.page == 14 || c.page == 15;
    EXPECT_EQ(Active(3130), !noStart) << "page " << c.page;
    const bool expanded = c.page == 4 || c.page == 8 || c.page == 9 || c.page == 13 || c.page == 14;
    EXPECT_EQ(Y(401), expanded ? listHome - 511 : listHome) << "page " << c.page;
    // The computer count's caption leaves the screen while the file list is up.
    EXPECT_EQ(Y(3236), expanded ? captionHome + 511 : captionHome) << "page " << c.page;
  }
}

// With the UDP transport open every network page shows the kind's caption;
// the own address, the address to ask and the session hint belong to the
// session list alone: on the lobby's pages they would lie over the
// difficulty and its presets, and an address entered there would close the
// session.
TEST_F(SetupScreen, TheAddressGroupsShowOnTheSessionListOnly) {
  PlayerScript p;
  OpenUdpLobby(p);
  ASSERT_TRUE(p.Run());
  for (int page = 6; page <= 10; ++page) {
    LobbySetPage(page);
    ASSERT_EQ(g_SetupPage, page);
    EXPECT_TRUE(Shown(3254)) << "page " << page;
    for (uint32_t id : {3218u, 3219u, 3220u, 3221u}) EXPECT_EQ(Shown(id), page == 6) << "page " << page << " " << id;
    EXPECT_FALSE(Shown(3222)) << "page " << page;
  }
}

// No page lays one shown control over another, nor cuts one by the screen's
// edge (what a file page moves away lies wholly below it): each page as the
// player sees it, the file pages also with their list up as the player's
// clicks bring it, the network pages with the UDP transport open.
TEST_F(SetupScreen, NoPageLaysAControlOverAnother) {
  std::vector<std::string> found;
  auto look = [&found] {
    const std::string page = "page " + std::to_string(g_SetupPage) + ": ";
    std::vector<const Control*> shown;
    for (const Control* c = ScreenWindow(11)->firstControl; c; c = c->next)
      if (ControlIsVisible(c) && !c->parent && c->id != 3099) shown.push_back(c);
    for (size_t i = 0; i < shown.size(); ++i) {
      const Control* a = shown[i];
      if (a->y < 768 && a->y + a->h > 768) found.push_back(page + std::to_string(a->id) + " is cut by the edge");
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Control* b = shown[j];
        if (a->x < b->x + b->w && b->x < a->x + a->w && a->y < b->y + b->h && b->y < a->y + a->h)
          found.push_back(page + std::to_string(a->id) + " and " + std::to_string(b->id));
      }
    }
  };
  struct Case {
    int page;
    // The page button the player clicks to get there; 0: the page is set.
    uint32_t click = 0;
    // The rows the file list waits for.
    int32_t listRows = 0;
    std::function<void(PlayerScript&)> also = nullptr;
  };
  std::vector<Case> cases = {
      // As the player goes: a file page brings its list up among the set-up's
      // own controls while the requester waits; a page button ends the wait.
      {2, 3135},
      {3, 3158},
      {14, 3151, 1,
       [](PlayerScript& p) {
         p.Do([] {
           EXPECT_TRUE(Shown(3216));
           EXPECT_GE(Y(3236), 768);
         });
         p.Picture("setup_choose_map");
       }},
      {2, 3158},
      {4, 3159},
      {3, 3158},
  };
  // Every page set, the network pages last, with the UDP transport open.
  for (int page = 1; page <= kSetupPages; ++page)
    if (page < 6 || page > 10) cases.push_back({page});
  for (int page = 6; page <= 10; ++page) cases.push_back({page});
  PlayerScript p;
  bool network = false;
  for (const Case& c : cases) {
    if (!c.click && c.page >= 6 && c.page <= 10 && !network) {
      OpenUdpLobby(p);
      network = true;
    }
    if (c.click)
      p.Click(c.click);
    else
      p.Do([page = c.page] { LobbySetPage(page); });
    p.Until([&c] { return g_SetupPage == c.page && Rows(401) >= c.listRows; }).Do(look);
    if (c.also) c.also(p);
  }
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(found, std::vector<std::string>{});
}

// Each list's scroll bar runs the list's height, no shorter and no longer.
TEST_F(SetupScreen, ListBarsAreAsHighAsTheirLists) {
  for (int32_t id : {401, 3216, 3217, 3223}) cdv_test::ExpectBarFitsList(id);
}

// The handicap sliders span their place on the options page, 250 wide with
// an arrow at each end, and their thumbs travel: yours dragged to the left
// end is the lowest handicap, the rivals' right arrow one step higher.
TEST_F(SetupScreen, HandicapSlidersSpanTheirPlaceAndMoveTheHandicaps) {
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3150).Until([] { return g_SetupPage == 15; });
  p.Do([] {
    for (int32_t id : {3248, 3250}) {
      SCOPED_TRACE(id);
      const ScrollBar* b = static_cast<const ScrollBar*>(UiFindControl(id));
      ASSERT_TRUE(b && b->firstButton && b->secondButton);
      EXPECT_EQ(b->w, 250);
      EXPECT_EQ(b->h, 20);
      EXPECT_EQ(b->firstButton->x, b->x);
      EXPECT_EQ(b->secondButton->x + b->secondButton->w, b->x + b->w);
      EXPECT_GT(b->travel, 0);
    }
    EXPECT_EQ(g_SessionRecord.handicap_a, 9);
    EXPECT_EQ(g_SessionRecord.handicap_b, 3);
  });
  p.Do([] {
    // Press on the thumb, drag it past the left end, let go.
    const ScrollBar* b = static_cast<const ScrollBar*>(UiFindControl(3248));
    const int x0 = b->window->x + b->x, y = b->window->y + b->y + b->h / 2;
    const int thumb = x0 + static_cast<int>(b->trackX0 + b->capW + b->thumbW / 2) + ScrollBarThumbOffset(b);
    cdv_test::PushPointer(6, thumb, y, 0);
    cdv_test::PushPointer(2, thumb, y, 0x400);
    cdv_test::PushPointer(6, x0 + 4, y, 0x400);
    cdv_test::PushPointer(3, x0 + 4, y, 0);
  });
  p.Until([] { return g_SessionRecord.handicap_a == 1; });
  p.Do([] {
    int x = 0, y = 0;
    ASSERT_TRUE(cdv_test::ControlCentre(
        static_cast<int32_t>(static_cast<const ScrollBar*>(UiFindControl(3250))->secondButtonId), &x, &y));
    PlayerScript::ClickAt(x, y, 1);
  });
  p.Until([] { return g_SessionRecord.handicap_b == 4; });
  p.Picture("setup_options_handicaps");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_SessionRecord.handicap_a, 1);
  EXPECT_EQ(g_SessionRecord.handicap_b, 4);
}

// Every button's caption fits inside it, not cut short.
TEST_F(SetupScreen, ButtonCaptionsFit) {
  for (uint32_t id = 3130; id <= 3293; ++id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    if (!c || c->type != kControlButton) continue;
    const Button* b = static_cast<const Button*>(c);
    if (!b->caption || !*b->caption || !c->font) continue;
    const int room = b->textW ? b->textW : c->w - 2 * b->textInsetX;
    EXPECT_LE(TextWidth(c->font, b->caption), room) << id << " \"" << b->caption << "\"";
  }
}

// High scores go back to page 1 and show the table; the credits roll until
// Escape and the screen stays.
TEST_F(SetupScreen, HighScoresAndCredits) {
  ASSERT_TRUE(cdv::SaveWholeFile(ui_->dirs().Data(kCreditsFileName), std::string("Thanks\n")));
  bool rolled = false;
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; });
  p.Click(3138).Until([] { return g_SetupPage == 1; });
  p.Click(3139).Until([] { return UiFindControl(kCreditsTextControl) != nullptr; }).Do([&] { rolled = true; }).Key(27);
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(rolled);
  EXPECT_TRUE(p.boxes().empty());
  EXPECT_EQ(UiFindControl(kCreditsTextControl), nullptr);
  EXPECT_EQ(g_CurrentScreenMode, 11);
  EXPECT_FALSE(Down(3135));
}

// The automatic network start (no start-up option asks for it yet): on the
// first idle the UDP transport is asked for; when no session opens, text 381.
// The automatic network start on a machine whose network does not open:
// the transport's own box, then text 381, and no session.
TEST_F(SetupScreen, AutomaticNetworkStartWithoutANetworkAnswersText381) {
  wire_.failOpen = true;
  g_LobbyAutoNetworkRequest = 1;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Until([&p] { return p.boxes().size() >= 2 && MessageBoxSerial() == 0; });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[0], "Unable to create network socket");
  EXPECT_EQ(p.boxes()[1], GetText(381));
  EXPECT_EQ(g_LobbyAutoNetworkRequest, 0);
  EXPECT_EQ(g_NetworkActive, 0u);
}

// The unrestricted-play option hides the difficulty and handicap groups.
TEST_F(SetupScreen, OptionBit6HidesTheDifficultyGroups) {
  PlayerScript p;
  p.Click(3135).Until([] { return g_SetupPage == 2; }).Click(3158).Until([] { return g_SetupPage == 3; });
  p.Click(3150).Until([] { return g_SetupPage == 15; });
  p.Click(3269).Until([] { return (g_SessionRecord.options & 0x40) != 0; });
  p.Do([] { LobbySetPage(15); });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Count(kCmdLobbySession), 1u);
  EXPECT_EQ(g_SessionRecord.preset, 4);
  EXPECT_FALSE(Shown(3203));
  EXPECT_FALSE(Shown(3248));
  EXPECT_TRUE(Shown(3266));
}

// A lobby of two over the in-process test transport: this machine hosts
// (id 1, "Ann"), a peer has joined (id 2, "Ben").
class SetupLobby : public SetupScreen {
 protected:
  void SetUp() override {
    SetupScreen::SetUp();
    OpenLobby();
  }
  void OpenLobby() {
    ASSERT_TRUE(NetOpenLoopback(1, 1));
    AddPlayer(1, "Ann", 512, 0);
    // A peer's name is shown as plain text, never read as markup.
    AddPlayer(2, "[c2]Ben", 16384, 35);
    // Down as the player's clicks on Network play and the transport left
    // them: a page keeps them so, it does not press them.
    for (uint32_t id : {3136u, 3144u + static_cast<uint32_t>(NetGetTransportKind())})
      if (Control* b = UiFindControl(static_cast<int32_t>(id))) ControlSetState(b, kStateChecked, -1, -1);
    LobbySetPage(7);
    LobbyRefreshPlayerList();
  }
  void TearDown() override {
    NetClose();
    SetupScreen::TearDown();
  }
  // A line from the peer (Ben) as the network hands it over.
  static void ReceiveChat(const std::string& line) {
    ReceiveMessage(kNetMessageChat, 2, reinterpret_cast<const uint8_t*>(line.data()),
                   static_cast<uint32_t>(line.size()));
  }
  // A player with its machine's memory (MB) and its last round trip (ms).
  static void AddPlayer(uint32_t id, const char* name, uint16_t memory, uint32_t trip) {
    NetPlayer record{};
    record.id = id;
    record.memory_mb = memory;
    std::snprintf(reinterpret_cast<char*>(record.identity), 31, "%s", name);
    NetAddPlayer(reinterpret_cast<const uint8_t*>(&record));
    NetPlayerById(id)->round_trip = trip;  // as a ping answer sets it
  }
};

// The slot list's rows on the screen: 18 high from 4 below its top; the
// ready column is the first 18 pixels.
constexpr int kReadyX = 480 + 4 + 9;
int RowY(int row) { return Y(3216) + 4 + row * 18 + 9; }

TEST_F(SetupLobby, TwoPlayersReadyStartAndLeave) {
  PlayerScript p;
  p.Do([] {
    EXPECT_EQ(Rows(3216), 2);
    const ListBox* slots = static_cast<const ListBox*>(UiFindControl(3216));
    EXPECT_STREQ(slots->texts[1], "(c2)Ben");
    EXPECT_TRUE(Shown(3223));  // the chat
    EXPECT_TRUE(Down(3136));
  });
  // A line from the peer in the lobby's chat list.
  p.Do([] { ReceiveChat("Ready when you are"); });
  p.Picture("setup_lobby");
  // Start before anyone is ready; ready on another's row.
  p.Click(3130).UntilBox().Click(104);
  // The ready column of a row: the pointer over the row shows its spots.
  p.ClickPoint(kReadyX, RowY(1)).UntilBox().Click(104);
  p.ClickPoint(kReadyX, RowY(0)).Until([] { return LobbyPlayerReady(1); });
  // An option change clears every ready flag.
  p.Click(3211).Until([] { return !LobbyPlayerReady(1) && g_SessionRecord.preset == 1; });
  // Back with another player present asks first; Yes closes the session.
  p.Click(3131).UntilBox().Click(102).Until([] { return g_SetupPage == 5; });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 3u);
  EXPECT_EQ(p.boxes()[0], GetText(2216));
  EXPECT_EQ(p.boxes()[1], GetText(2212));
  EXPECT_NE(p.boxes()[2].find("1 other players"), std::string::npos);
  EXPECT_EQ(g_NetworkActive, 0u);
  EXPECT_EQ(Count(kCmdLobbyStart), 0u);
}

// The own lobby line goes to the others and is not listed here; the
// others' lines are, as plain text.
TEST_F(SetupLobby, ChatSendsTheOwnLineAndListsTheOthers) {
  NetLoopbackClear();
  PlayerScript p;
  p.Click(3224).Type("hello all").Key(13);
  p.Click(3225).Until([] { return cdv_test::ControlText(3224).empty(); });
  p.Click(3225);  // empty: nothing more sent
  p.Do([] { ReceiveChat("{hi}"); });
  ASSERT_TRUE(p.Run());
  const std::vector<cdv_test::SentChat> sent = cdv_test::TakeSentChats();
  for (const cdv_test::SentChat& c : sent) EXPECT_EQ(c.destination, NetBroadcast);
  EXPECT_EQ(cdv_test::SentChatBodies(sent), std::vector<std::string>{std::string("hello all", 10)});
  const ListBox* list = static_cast<const ListBox*>(UiFindControl(3223));
  ASSERT_EQ(list->ids.size(), 1u);
  EXPECT_STREQ(list->texts[0], "{[HJL](c2)Ben:  (hi)}");
  EXPECT_EQ(ChatLines.count, 0);
}

// A typed line of the full 200 characters is taken whole and sent whole,
// in ordinary words and in the widest capitals.
TEST_F(SetupLobby, AWholeLongLineIsTypedAndSent) {
  for (const std::string& line : cdv_test::LongestChatLines()) {
    SCOPED_TRACE(line.substr(0, 12));
    NetLoopbackClear();
    PlayerScript p;
    p.Click(3224).Type(line).Key(13).Click(3225).Until([] { return cdv_test::ControlText(3224).empty(); });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(cdv_test::SentChatBodies(cdv_test::TakeSentChats()), std::vector<std::string>{line + '\0'});
  }
}

// A line longer than a row of the lobby's chat list goes on in the rows
// below it, broken at spaces (a word longer than a row where it must): each
// row shows whole, and together they hold the whole line.
TEST_F(SetupLobby, ALongChatLineIsListedWholeOverSeveralRows) {
  std::string words;
  for (int i = 0; words.size() < 300; ++i) words += "word" + std::to_string(i) + " ";
  words.pop_back();
  const std::string unbroken(150, 'x');
  for (const std::string& line : {words, unbroken, std::string("short line")}) {
    SCOPED_TRACE(line.substr(0, 12));
    ListBox* list = static_cast<ListBox*>(UiFindControl(3223));
    ListBoxClear(list);
    LobbyChatListMade();
    PlayerScript p;
    p.Do([&] { ReceiveChat(line); });
    ASSERT_TRUE(p.Run());
    ASSERT_GE(list->texts.size(), 1u);
    EXPECT_EQ(list->texts.size() > 1, line.size() > 100);
    std::string shown;
    for (const char* row : list->texts) {
      EXPECT_TRUE(ListBoxRowTextFits(list, row)) << row;
      const std::string r(row);
      ASSERT_EQ(r.compare(0, 6, "{[HJL]"), 0) << r;
      ASSERT_EQ(r.back(), '}');
      std::string piece = r.substr(6, r.size() - 7);
      piece.erase(0, piece.find_first_not_of(' '));
      if (!shown.empty() && line != unbroken) shown += ' ';
      shown += piece;
    }
    EXPECT_EQ(shown, "(c2)Ben:  " + line);
  }
}

// The chat list keeps its newest rows across lobby changes: a change of the
// set-up between the lines does not let the list grow past its limit.
TEST_F(SetupLobby, TheChatListKeepsItsLimitAcrossLobbyChanges) {
  PlayerScript p;
  int sent = 0;
  auto lines = [&sent](int n) {
    return [&sent, n] {
      for (int i = 0; i < n; ++i) ReceiveChat("line " + std::to_string(sent++));
    };
  };
  p.Do(lines(kLobbyChatMaxRows)).Until([] { return Rows(3223) == kLobbyChatMaxRows; });
  p.Click(3211).Until([] { return g_SessionRecord.preset == 1; });
  p.Do(lines(10));
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Rows(3223), kLobbyChatMaxRows);
  const ListBox* list = static_cast<const ListBox*>(UiFindControl(3223));
  ASSERT_FALSE(list->texts.empty());
  EXPECT_NE(std::string(list->texts.back()).find("line 209"), std::string::npos);
  EXPECT_NE(std::string(list->texts.front()).find("line 10}"), std::string::npos);
}

// The host's "Saved" button, clicked on the lobby's page, switches to the
// saved games and opens their list; "Map" there switches back to the maps.
TEST_F(SetupLobby, TheHostsModeButtonsSwitchBetweenMapsAndSavedGames) {
  PlayerScript p;
  p.Click(3279).Until([] { return g_SetupPage == 9; }).Do([] {
    EXPECT_EQ(g_LobbyMapMode, 0);
    EXPECT_TRUE(Shown(401));  // the saved games' list
    EXPECT_TRUE(Down(3279));
    EXPECT_FALSE(Down(3278));
  });
  p.Click(3278).Until([] { return g_SetupPage == 8 && Rows(401) >= 1; }).Do(DoubleClickTheFirstFile);
  p.Until([] { return g_SetupPage == 7 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_LobbyMapMode, 1);
  EXPECT_TRUE(Down(3278));
  EXPECT_FALSE(Down(3279));
}

// The host's start year goes out in its choice of map, which every machine
// of the session takes into its record and starts from.
TEST_F(SetupLobby, TheHostsStartYearTravelsInItsChoiceOfMap) {
  PlayerScript p;
  p.Click(3151).Until([] { return g_SetupPage == 8 && Rows(401) >= 1; }).Do([] { EXPECT_TRUE(Shown(kFileYearUp)); });
  p.Click(static_cast<int32_t>(kFileYearUp)).Until([] { return cdv_test::ControlText(kFileStartYear) == "1835"; });
  p.Click(406).Until([] { return g_SetupPage == 7 && ModalDepth == 0; });
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(Count(kCmdLobbyMapChoice), 1u);
  for (size_t i = 0; i < commands().size(); ++i)
    if (CommandType(i) == kCmdLobbyMapChoice) {
      const std::vector<uint8_t>& c = commands()[i];
      ASSERT_GE(c.size(), 12u + 34u);
      uint16_t year = 0;  // in host order until the wire's conversion
      std::memcpy(&year, &c[12 + 32], 2);
      EXPECT_EQ(year, 1835);
    }
  EXPECT_EQ(int32_t{g_SessionRecord.start_year}, 1835);
}

// The same lobby with a saved game on the disk, saved before the session
// opened.
class SetupLobbySavedGame : public SetupLobby {
 protected:
  void SetUp() override {
    SetupScreen::SetUp();
    ASSERT_NO_FATAL_FAILURE(SaveAGameAndComeBack());
    // Saved alone, the game is offered to one human: its header offers it to
    // two, as a game saved by two players would be (the most humans is the
    // fourth player limit, at 336 + 12).
    const char* path = "games/First try.gm2";
    std::vector<uint8_t> bytes;
    BackendStream* in = OpenStream(path, "rb");
    ASSERT_NE(in, nullptr);
    uint8_t block[4096];
    for (int n; (n = BackendStreamRead(in, block, 1, sizeof block)) > 0;) bytes.insert(bytes.end(), block, block + n);
    BackendStreamClose(in);
    ASSERT_GT(bytes.size(), 352u);
    cdv_test::Put32(bytes, 336 + 12, 2);
    BackendStream* out = OpenStream(path, "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(BackendStreamWrite(out, bytes.data(), 1, static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
    BackendStreamClose(out);
    OpenLobby();
  }
};

// The host's own choice of a saved game disables the options and the slot
// controls on its page, as on every client (the game keeps its own); its
// choice of a map enables them again.
TEST_F(SetupLobbySavedGame, TheHostsChoiceOfASavedGameDisablesItsOptions) {
  auto options = [](bool on) {
    return [on] {
      for (uint32_t id : {3150u, 3201u, 3202u, 3210u, 3212u, 3214u}) EXPECT_EQ(Active(id), on) << id;
    };
  };
  PlayerScript p;
  p.Do(options(true));
  p.Click(3279).Until([] { return g_SetupPage == 9 && Rows(401) >= 1; }).Do(DoubleClickTheFirstFile);
  p.Until([] { return g_SetupPage == 7 && ModalDepth == 0 && g_SessionRecord.saved_game == 1; }).Do(options(false));
  p.Click(3278).Until([] { return g_SetupPage == 8 && Rows(401) >= 1; }).Do(DoubleClickTheFirstFile);
  p.Until([] { return g_SetupPage == 7 && ModalDepth == 0 && g_SessionRecord.saved_game == 0; }).Do(options(true));
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Count(kCmdLobbyMapChoice), 2u);
}

// The lobby over the UDP transport on the in-memory wire: this machine
// hosts, a scripted peer at 10.0.0.7 joins with the protocol's datagrams and
// its game packets (built by the peer's own encoder), and the two talk.
TEST_F(SetupScreen, UdpHostAPeerJoinsAndTheyChat) {
  const uint32_t peerAddress = 0x0700000Au, peerId = 0x20002;  // 10.0.0.7
  wire_.AddPeer(peerAddress);
  cdv_test::ScriptedPeer peer(peerId, peerAddress);
  auto data = [&](uint8_t type, const cdv_test::Bytes& body) {
    for (const cdv_test::Bytes& packet : peer.Packets(type, body)) wire_.Write(peerAddress, "data", packet);
  };
  PlayerScript p;
  OpenUdpLobby(p);
  // Host: the wait for a second player runs until the peer's join arrives,
  // and the screen's status line says so meanwhile.
  p.Click(3152).Until([] { return NetIsHost() && NetGetPlayerCount() == 1; });
  p.Do([] { EXPECT_EQ(StatusLine(), GetText(518)); });
  p.Picture("setup_host_waiting");
  p.Do([&] {
    wire_.Write(peerAddress, "srvj");
    data(kNetMessageJoinRequest, cdv_test::PlayerBytes(peerId, peerAddress, 9012, "Ben"));
  });
  p.Until([] { return g_SetupPage == 7 && Rows(3216) == 2; });
  p.Do([] { EXPECT_EQ(StatusLine(), ""); });
  p.Do([&] { data(kNetMessageChat, cdv_test::Bytes{'h', 'e', 'l', 'l', 'o'}); });
  p.Until([] { return Rows(3223) == 1; });
  p.Click(3224).Type("hi Ben").Key(13).Click(3225);
  ASSERT_TRUE(p.Run());
  const ListBox* list = static_cast<const ListBox*>(UiFindControl(3223));
  EXPECT_STREQ(list->texts[0], "{[HJL]Ben:  hello}");
  // What the peer got: the search of page 6, the acceptance, then game
  // packets, one with the line.
  bool accepted = false, line = false;
  for (const UdpDatagram& d : wire_.Received(peerAddress)) {
    const std::string bytes(d.bytes.begin(), d.bytes.end());
    accepted = accepted || bytes.compare(0, 4, "srja") == 0;
    line = line || (bytes.compare(0, 4, "data") == 0 && bytes.find(std::string("hi Ben", 7)) != std::string::npos);
  }
  EXPECT_TRUE(accepted);
  EXPECT_TRUE(line);
  EXPECT_EQ(Rows(3223), 1);  // the own line is not listed
}

// What a scripted host sends, by its own encoder (words little-endian).
// A session record (182 bytes): the chosen file, its limits and the
// options, no slot placed yet.
struct HostChoice {
  std::string title;
  uint8_t savedGame;
  uint16_t value;
  uint32_t checksum;
  std::vector<uint8_t> limits;
};
cdv_test::Bytes SessionRecordBytes(const HostChoice& c, uint32_t seed) {
  cdv_test::Bytes r(182, 0);
  r[1] = 1;  // preset 1
  std::memcpy(&r[2], c.title.data(), std::min<size_t>(c.title.size(), 30));
  r[33] = c.savedGame;
  cdv_test::Put16(r, 34, c.value);
  cdv_test::Put32(r, 36, c.checksum);
  std::copy(c.limits.begin(), c.limits.end(), r.begin() + 40);
  cdv_test::Put32(r, 46, seed);
  r[50] = 1 | (1 << 3);
  r[52] = r[53] = 5;
  return r;
}
// The map choice of lobby message 4: offsets 2..45 of the record.
cdv_test::Bytes MapChoiceBytes(const HostChoice& c) {
  const cdv_test::Bytes r = SessionRecordBytes(c, 0);
  return cdv_test::Bytes(r.begin() + 2, r.begin() + 46);
}
// A batch of one host's command, run at once.
cdv_test::Bytes BatchBytes(uint32_t sequence, uint8_t type, const cdv_test::Bytes& payload) {
  cdv_test::Bytes b(12 + 3 + payload.size(), 0);
  cdv_test::Put32(b, 0, sequence);
  b[12] = type;
  cdv_test::Put16(b, 13, static_cast<uint32_t>(payload.size() + 3));
  std::copy(payload.begin(), payload.end(), b.begin() + 15);
  return b;
}

// A scripted host on the wire: it answers the search, the join and the join
// request as a host does (the session, the session's addresses, then its
// table, whose last batch was joinBatch). Returns how it sends a game
// message; the wire keeps the host's answers past a test's end (its close
// says goodbye): they hold what they use.
std::function<void(uint8_t, const cdv_test::Bytes&)> AddScriptedHost(UdpMemoryWire& wire, uint32_t hostAddress,
                                                                     uint32_t hostId, uint32_t joinBatch) {
  auto host = std::make_shared<cdv_test::ScriptedPeer>(hostId, hostAddress);
  auto data = [&wire, host, hostAddress](uint8_t type, const cdv_test::Bytes& body) {
    for (const cdv_test::Bytes& packet : host->Packets(type, body)) wire.Write(hostAddress, "data", packet);
  };
  cdv_test::Bytes session = cdv_test::SessionBytes(0x7777, hostId, hostAddress, "Rails");
  cdv_test::Put32(session, 12, 1);
  wire.AddPeer(hostAddress, [data, session, hostAddress, hostId, joinBatch, replied = std::make_shared<bool>(false)](
                                UdpMemoryWire& w, const UdpDatagram& d) {
    const std::string tag(d.bytes.begin(), d.bytes.begin() + std::min<size_t>(d.bytes.size(), 4));
    if (tag == "srvq") {
      w.Write(hostAddress, "srvr", session);
    } else if (tag == "srvj") {
      cdv_test::Bytes accept(4 + 160, 0);
      cdv_test::Put32(accept, 0, 2);
      std::memcpy(&accept[4], &hostAddress, 4);
      std::memcpy(&accept[8], &d.from, 4);
      w.Write(hostAddress, "srja", accept);
    } else if (tag == "data" && d.bytes.size() > 12 && d.bytes[10] == 0 && d.bytes[11] == 0 &&
               d.bytes[12] == kNetMessageJoinRequest && !*replied) {
      *replied = true;
      data(kNetMessageJoinReply,
           cdv_test::JoinReplyBytes(joinBatch, session, {cdv_test::PlayerBytes(hostId, hostAddress, 9012, "Ann")}));
    }
  });
  return data;
}

// The search waits with the network polled, as the program's start-up has
// its waits do.
struct PolledIdle {
  EngineHook saved = EngineIdleHook;
  PolledIdle() { EngineIdleHook = IdlePump; }
  ~PolledIdle() { EngineIdleHook = saved; }
};

// The client's side of a UDP lobby: this machine finds a scripted host's
// session, joins it, and its Map and Saved buttons show what the host chose,
// a saved game and then a map, whatever this machine's own mode flag was. A
// click of its own on them changes nothing and sends nothing.
TEST_F(SetupScreen, AClientsModeButtonsShowTheHostsChoice) {
  const uint32_t hostAddress = 0x0700000Au, hostId = 0x30003;  // 10.0.0.7
  constexpr uint32_t kJoinBatch = 40;
  const SessionRecord kit = g_SessionRecord;  // the kit's map, as this machine chose it
  const HostChoice saved{"First try", 1, 0, 0x01234567u, {1, 4, 1, 4, 0, 3}};
  const HostChoice map{kKitScenarioMapName, 0, static_cast<uint16_t>(kit.start_year), uint32_t{kit.file_checksum},
                       std::vector<uint8_t>(kit.player_limits, kit.player_limits + 6)};
  auto data = AddScriptedHost(wire_, hostAddress, hostId, kJoinBatch);
  // What the client's lobby shows of the host's choice.
  auto shows = [](bool savedGame) {
    return [savedGame] {
      EXPECT_EQ(g_SetupPage, 7);
      for (uint32_t id : {3278u, 3280u}) EXPECT_EQ(Down(id), !savedGame) << id;
      for (uint32_t id : {3279u, 3281u}) EXPECT_EQ(Down(id), savedGame) << id;
      EXPECT_EQ(g_LobbyMapMode, savedGame ? 0 : 1);
      // A saved game keeps its own options; the file is the host's to choose.
      EXPECT_EQ(Active(3150), !savedGame);
      EXPECT_FALSE(Active(3151));
    };
  };
  auto idled = [](int passes) { return [passes]() mutable { return --passes < 0; }; };
  PolledIdle polled;
  PlayerScript p;
  OpenUdpLobby(p);
  p.Until([] { return Rows(3217) == 1; });
  p.Click(3132).Until([] { return g_SetupPage == 7 && NetGetPlayerCount() == 2 && !NetIsHost(); });
  // The host chooses a saved game, its record going out to every machine.
  p.Do([&] { data(kNetMessageBatch, BatchBytes(kJoinBatch + 1, kCmdLobbySession, SessionRecordBytes(saved, 4711))); });
  p.Until([] { return cdv_test::ControlText(3234) == std::string("First try") + GetText(2698); }).Do(shows(true));
  // The own row shows this machine's memory: the picture's is fixed.
  p.Do([] {
    NetPlayerById(NetGetOwnPlayerId())->memory_mb = 1024;
    LobbyRefreshPlayerList();
  });
  p.Picture("setup_lobby_client_saved_game");
  p.Click(3278).Until(idled(5)).Do(shows(true));
  // The host chooses the kit's map.
  p.Do([&] { data(kNetMessageBatch, BatchBytes(kJoinBatch + 2, kCmdLobbyMapChoice, MapChoiceBytes(map))); });
  p.Until([] { return cdv_test::ControlText(3234) == kKitScenarioMapName; }).Do(shows(false));
  p.Click(3279).Until(idled(5)).Do(shows(false));
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(uint32_t{g_SessionRecord.seed}, 4711u);
  EXPECT_EQ(Count(kCmdLobbyMapChoice), 0u);
  EXPECT_EQ(Count(kCmdLobbySession), 0u);
}

// A client types in the lobby's chat line while the host changes the set-up:
// the change shows at once, not only once the line is done.
TEST_F(SetupScreen, AClientTypingSeesTheHostsChangesAtOnce) {
  const uint32_t hostAddress = 0x0700000Au, hostId = 0x30003;  // 10.0.0.7
  constexpr uint32_t kJoinBatch = 40;
  const HostChoice saved{"First try", 1, 0, 0x01234567u, {1, 4, 1, 4, 0, 3}};
  auto data = AddScriptedHost(wire_, hostAddress, hostId, kJoinBatch);
  const std::string shown = std::string("First try") + GetText(2698);
  PolledIdle polled;
  PlayerScript p;
  OpenUdpLobby(p);
  p.Until([] { return Rows(3217) == 1; });
  p.Click(3132).Until([] { return g_SetupPage == 7 && NetGetPlayerCount() == 2 && !NetIsHost(); });
  p.Click(3224).Type("hel");
  p.Do([&] { data(kNetMessageBatch, BatchBytes(kJoinBatch + 1, kCmdLobbySession, SessionRecordBytes(saved, 4711))); });
  p.Until([&] { return cdv_test::ControlText(3234) == shown; });
  p.Do([] { EXPECT_GT(ModalDepth, 0); });  // still typing
  p.Type("lo").Key(13);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(cdv_test::ControlText(3224), "hello");
}

// The host leaves the lobby (its Back, or its program closed): the client
// that stays lists itself alone, with the slots placed again for one human,
// and takes the session over with the host's choice of file.
TEST_F(SetupScreen, AHostLeavingTheLobbyLeavesItToTheClient) {
  const uint32_t hostAddress = 0x0700000Au, hostId = 0x30003;  // 10.0.0.7
  auto data = AddScriptedHost(wire_, hostAddress, hostId, 40);
  auto humans = [] {
    int n = 0;
    for (const SessionSlot& slot : g_SessionRecord.slots)
      n += (slot.flags & kSessionSlotOccupied) && slot.human_index >= 0;
    return n;
  };
  PolledIdle polled;
  PlayerScript p;
  OpenUdpLobby(p);
  p.Until([] { return Rows(3217) == 1; });
  p.Click(3132).Until([] { return g_SetupPage == 7 && Rows(3216) == 2 && !NetIsHost(); });
  p.Do([&] {
    EXPECT_FALSE(Active(3151));
    EXPECT_EQ(humans(), 2);
    data(kNetMessageLeaving, {});
  });
  p.Until([] { return NetGetPlayerCount() == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(NetIsHost());
  EXPECT_EQ(Rows(3216), 1);
  EXPECT_TRUE(Active(3151));
  EXPECT_EQ(humans(), 1);
}

// The same lobby on an 8-bit screen.
class SetupLobbyEightBit : public SetupLobby {
 protected:
  bool EightBit() const override { return true; }
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = SetupLobby::Items();
    // The new world shows the main screen first.
    for (const char* n : {"defaul0.pal", "rgbto80.dat", "defaul1.pal", "rgbto81.dat", "flatc81.dat"}) items.push_back(n);
    return items;
  }
};

TEST_F(SetupLobbyEightBit, PageSevenWithTwoPlayersAndAChatLine) {
  PlayerScript p;
  p.Do([] { ReceiveChat("Ready when you are"); });
  p.Picture("setup_lobby_8bit");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Rows(3216), 2);
  EXPECT_EQ(Rows(3223), 1);
}

}  // namespace

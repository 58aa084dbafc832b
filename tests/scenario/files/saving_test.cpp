// Saving and loading by name: names, the older extensions, maps keeping the
// session, the players of a loaded network game, the saved view places.
#include "scenario/files/saving.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_test_transport.h"
#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "platform/port/jorv_config.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/game_file_header.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_queue.h"
#include "tests/scenario/files/saved_game.h"
#include "tests/support/world_hash.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

using namespace cdv_test;

namespace {

// A network player: its session id and the id of its machine's installation.
void AddNetPlayer(uint32_t id, uint32_t installation = 0) {
  NetPlayer record{};
  record.id = id;
  record.installation = installation;
  NetAddPlayer(reinterpret_cast<const uint8_t*>(&record));
}

MainViewPlace g_View;
int g_ViewSets = 0;

}  // namespace

TEST(Saving, NamesAreOneFileNameComponent) {
  struct Case {
    const char* name;
    bool valid;
  } const cases[] = {
      {"Northern Line", true},  {"v1.2", true},         {"", false},
      {".hidden", false},       {"a/b", false},         {"tab\there", false},
      {"back\\slash", false},   {"123456789012345678901234567890", true},
      {"1234567890123456789012345678901", false},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveNameIsValid(c.name), c.valid) << c.name;
  EXPECT_FALSE(SaveNameIsValid(nullptr));
}

// A name refused on saving writes nothing and keeps the world; one refused
// on loading reads nothing.
TEST(Saving, RefusedNamesChangeNothing) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  const uint64_t full = WorldFullHash();
  EXPECT_FALSE(SaveGame("../escape", 0));
  EXPECT_FALSE(SaveMap("a/b"));
  EXPECT_FALSE(LoadGame(".cfg", 0));
  EXPECT_FALSE(StartScenario("x/y"));
  EXPECT_EQ(WorldFullHash(), full);
}

// A save that cannot be written (here a folder stands where the file would
// go) reports failure and leaves the game its old name; so does a map.
TEST(Saving, AFailedSaveKeepsTheOldName) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveGame("kept", 0));
  auto header = [](const char* field, size_t size) { return std::string(field, strnlen(field, size)); };
  const struct {
    const char* what;
    bool (*save)(const char*);
    const char *folder, *path;
  } cases[] = {
      {"game", [](const char* n) { return SaveGame(n, 0); }, "games", "games/blocked.gm2"},
      {"map", [](const char* n) { return SaveMap(n); }, "maps", "maps/blocked.mp2"},
  };
  for (const auto& c : cases) {
    mkdir(saved.dirs.Prefs(c.folder).c_str(), 0755);
    ASSERT_EQ(mkdir(saved.dirs.Prefs(c.path).c_str(), 0755), 0) << c.what;
    const std::string name = header(g_GameFileHeader.name, sizeof g_GameFileHeader.name);
    const std::string map = header(g_GameFileHeader.map_name, sizeof g_GameFileHeader.map_name);
    EXPECT_FALSE(c.save("blocked")) << c.what;
    EXPECT_EQ(header(g_GameFileHeader.name, sizeof g_GameFileHeader.name), name) << c.what;
    EXPECT_EQ(header(g_GameFileHeader.map_name, sizeof g_GameFileHeader.map_name), map) << c.what;
  }
  EXPECT_EQ(header(g_GameFileHeader.name, sizeof g_GameFileHeader.name), "kept");
}

// A save the system refuses tells the player why in plain words, and the
// file saved before under that name stays as it was. Every case fails for
// root too but the read-only folder, which root writes into: skipped there.
TEST(Saving, AFailedSaveSaysWhy) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveGame("kept", 0));
  // Not what a save now writes: a file replaced would show.
  const std::string before = "an older save";
  std::ofstream(saved.dirs.Prefs("games/kept.gm2"), std::ios::binary) << before;
  auto bytes = [&](const char* file) {
    std::ifstream in(saved.dirs.Prefs(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  static std::vector<std::string>* shown;
  std::vector<std::string> messages;
  shown = &messages;
  g_FileNotices.message = [](int32_t, const char* text) { shown->push_back(text); };
  const struct {
    const char* what;
    bool rootWrites;  // root writes there all the same: skipped as root
    std::function<bool()> save;  // true when it failed
    const char* reason;
  } cases[] = {
      {"a folder where the file goes", false,
       [&] { return mkdir(saved.dirs.Prefs("games/blocked.gm2").c_str(), 0755) == 0 && !SaveGame("blocked", 0); },
       "a folder of that name is in the way"},
      {"a file where the maps' folder goes", false,
       [&] {
         std::remove(saved.dirs.Prefs("maps").c_str());
         std::ofstream(saved.dirs.Prefs("maps")) << "not a folder";
         return !SaveMap("valley");
       },
       "a file is in the way of the folder"},
      {"a read-only folder", true,
       [&] {
         chmod(saved.dirs.Prefs("games").c_str(), 0555);
         const bool failed = !SaveGame("kept", 0);
         chmod(saved.dirs.Prefs("games").c_str(), 0755);
         return failed;
       },
       "the folder is read-only"},
      // The file size limit stops the write part-way, as a full disk does.
      {"a write cut short", false,
       [&] {
         rlimit kept{};
         getrlimit(RLIMIT_FSIZE, &kept);
         rlimit small = kept;
         small.rlim_cur = 4096;
         void (*signal)(int) = std::signal(SIGXFSZ, SIG_IGN);
         setrlimit(RLIMIT_FSIZE, &small);
         const bool failed = !SaveGame("kept", 0);
         setrlimit(RLIMIT_FSIZE, &kept);
         std::signal(SIGXFSZ, signal);
         return failed;
       },
       "the file is too large to be written there"},
  };
  for (const auto& c : cases) {
    messages.clear();
    if (c.rootWrites && geteuid() == 0) {
      std::printf("skipped as root: %s\n", c.what);
      continue;
    }
    if (!c.save() || messages.size() != 1) {
      ADD_FAILURE() << c.what << ": saved, or " << messages.size() << " messages";
      continue;
    }
    EXPECT_NE(messages[0].find(std::string(": ") + c.reason), std::string::npos) << c.what << ": " << messages[0];
    EXPECT_EQ(bytes("games/kept.gm2"), before) << c.what;
  }
  g_FileNotices.message = nullptr;
}

// A game whose ".gm2" is missing is read from its ".gam"; from memory the
// older name is never tried.
TEST(Saving, OlderExtensionIsTheFallbackButNeverFromMemory) {
  SavedGame saved(10);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveGame("older", 0));
  const uint64_t full = WorldFullHash();
  ASSERT_EQ(std::rename(saved.dirs.Prefs("games/older.gm2").c_str(), saved.dirs.Prefs("games/older.gam").c_str()), 0);
  ASSERT_TRUE(LoadGame("older", 0)) << GameFileLastError();
  EXPECT_EQ(WorldFullHash(), full);
  EXPECT_EQ(g_LoadedGame, 1);

  ASSERT_TRUE(WriteGameFile("games/memory.gam", 1));
  EXPECT_FALSE(LoadGame("memory", 1));
}

// A map (its players waiting for the set-up, none current, as the editor
// saves them) put among the saved games is refused as a game with a message
// and the game in play kept; it still starts as a map, and the editor's own
// snapshots of such a world load from memory.
TEST(Saving, AMapIsNotLoadedAsAGame) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_GT(ActivePlayerCount(), 0u);
  const int32_t player = g_CurrentPlayerId;
  g_CurrentPlayerId = -1;
  ASSERT_TRUE(SaveMap("valley"));
  ASSERT_TRUE(WriteGameFile("games/snapshot.gm2", 1));
  g_CurrentPlayerId = player;
  mkdir(saved.dirs.Prefs("games").c_str(), 0755);
  ASSERT_EQ(std::rename(saved.dirs.Prefs("maps/valley.mp2").c_str(), saved.dirs.Prefs("games/valley.gm2").c_str()), 0);
  std::vector<std::string> messages;
  static std::vector<std::string>* shown;
  shown = &messages;
  g_FileNotices.message = [](int32_t, const char* text) { shown->push_back(text); };
  const uint64_t full = WorldFullHash();
  EXPECT_FALSE(LoadGame("valley", 0));
  g_FileNotices.message = nullptr;
  EXPECT_EQ(WorldFullHash(), full);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("games/valley.gm2"), std::string::npos) << messages[0];
  EXPECT_NE(GameFileLastError().find("is a map"), std::string::npos) << GameFileLastError();
  EXPECT_TRUE(LoadGame("snapshot", 1)) << GameFileLastError();
  ASSERT_EQ(std::rename(saved.dirs.Prefs("games/valley.gm2").c_str(), saved.dirs.Prefs("maps/valley.mp2").c_str()), 0);
  EXPECT_TRUE(LoadMap("valley")) << GameFileLastError();
}

// Loading a map keeps the session record in memory; saving a map sets the
// date back to the start date.
TEST(Saving, MapsKeepTheSessionAndStartAtTheirStartDate) {
  SavedGame saved(40);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveMap("plains"));
  EXPECT_EQ(std::memcmp(&g_GameState.date, &g_GameState.start_date, sizeof(DateRecord)), 0);
  char mapName[31];
  std::memcpy(mapName, g_GameFileHeader.map_name, sizeof mapName);
  EXPECT_STREQ(mapName, "plains");
  g_SessionRecord.seed = 4242;
  g_SessionRecord.computer_opponents = 3;
  ASSERT_TRUE(LoadMap("plains")) << GameFileLastError();
  EXPECT_EQ(uint32_t{g_SessionRecord.seed}, 4242u);
  EXPECT_EQ(g_SessionRecord.computer_opponents, 3);
}

// Human players saved by the machines of installations 70 and 80 (a third
// by 50) come back to those machines in a later session, whatever ids and
// table order the new session drew; a player whose machine is not there
// takes the first session player left, and one left over is run by the
// computer.
TEST(Saving, LoadedHumansAreMatchedToTheSessionPlayers) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  NetClearPlayers();
  for (uint32_t id : {5u, 7u, 8u}) AddNetPlayer(id, id * 10);
  const uint32_t first = ActivePlayerNth(0)->id;
  GetPlayer(first)->session_player = 7;
  const uint32_t second = AddTestPlayer(8), third = AddTestPlayer(5);
  ASSERT_TRUE(SaveGame("network", 1));
  EXPECT_EQ(uint32_t{GetPlayer(first)->user_id}, 70u);
  EXPECT_EQ(uint32_t{GetPlayer(second)->user_id}, 80u);

  const struct {
    uint32_t id[2], installation[2];
    int32_t first, second;  // the session players the two take
  } cases[] = {
      {{3, 9}, {80, 70}, 9, 3},  // both machines back, in the other order
      {{8, 9}, {80, 99}, 9, 8},  // the first one's machine is not there
  };
  for (const auto& c : cases) {
    NetClearPlayers();
    for (int k = 0; k < 2; ++k) AddNetPlayer(c.id[k], c.installation[k]);
    ASSERT_TRUE(LoadGame("network", 1)) << GameFileLastError();
    EXPECT_EQ(int32_t{GetPlayer(first)->session_player}, c.first) << c.id[0];
    EXPECT_EQ(int32_t{GetPlayer(second)->session_player}, c.second) << c.id[0];
    EXPECT_EQ(uint32_t{GetPlayer(third)->human}, 0u);
    EXPECT_EQ(uint32_t{GetPlayer(first)->human}, 1u);
  }
  NetClearPlayers();
}

// A game loaded by the host of a network game goes on from its own minute:
// the host's next batch announces a horizon past the loaded clock, as after
// a scenario start; without it the clock of every machine stood still.
TEST(Saving, ALoadedNetworkGameGoesOnFromItsMinute) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveGame("lockstep", 1));
  ASSERT_EQ(NetOpenLoopback(1, 1), 1);
  for (uint32_t id : {1u, 2u}) AddNetPlayer(id);
  // The other machine is at the barrier already.
  const auto wait = g_FileNotices.waitForAllPeers;
  g_FileNotices.waitForAllPeers = nullptr;
  InGameFlag = 1;
  const bool loaded = LoadGame("lockstep", 1);
  g_FileNotices.waitForAllPeers = wait;
  ASSERT_TRUE(loaded) << GameFileLastError();
  const uint32_t clock = g_GameState.clock;
  EXPECT_EQ(CommandGetTickHorizon(), clock);
  NetLoopbackClear();
  CommandSendBatch();
  NetLoopbackMessage m;
  uint32_t horizon = 0;
  while (NetLoopbackTake(&m))
    if (m.type == kNetMessageBatch && m.body.size() >= 12) horizon = cdv::ReadLE32(m.body.data() + 8);
  EXPECT_GT(horizon, clock);
  InGameFlag = 0;
  NetClose();
}

// Twelve places of the main view: slot 16 is slot 4; a slot never stored,
// or any slot after a new world, recalls nothing.
TEST(Saving, SavedViewPlaces) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  g_FileNotices.getMainView = [](MainViewPlace* place) {
    *place = g_View;
    return true;
  };
  g_FileNotices.setMainView = [](const MainViewPlace& place) {
    g_View = place;
    ++g_ViewSets;
  };
  g_View = MainViewPlace{10, 20, 3, 5};
  SavedViewStore(16);
  g_View = MainViewPlace{0, 0, 0, 2};
  g_ViewSets = 0;
  SavedViewRecall(5);
  EXPECT_EQ(g_ViewSets, 0);
  SavedViewRecall(4);
  EXPECT_EQ(g_ViewSets, 1);
  EXPECT_EQ(g_View.originX, 10u);
  EXPECT_EQ(g_View.rotation, 3u);
  EXPECT_EQ(g_View.zoom, 5u);
  ASSERT_TRUE(WorldNew(60, 60));
  SavedViewRecall(4);
  EXPECT_EQ(g_ViewSets, 1);
  g_FileNotices = FileNotices();
}

// A scenario start keeps the options chosen for it and names its map in
// the header; a missing map changes nothing.
TEST(Saving, ScenarioStartKeepsTheChosenOptions) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveMap("valley"));
  g_GameOptions.difficulty = 2;
  g_GameOptions.scenario_index = 4;
  const uint64_t before = WorldFullHash();
  EXPECT_FALSE(StartScenario("nowhere"));
  EXPECT_EQ(WorldFullHash(), before);
  ASSERT_TRUE(StartScenario("valley")) << GameFileLastError();
  EXPECT_EQ(uint32_t{g_GameOptions.difficulty}, 2u);
  EXPECT_EQ(int32_t{g_GameOptions.scenario_index}, 4);
  char startMap[301];
  std::memcpy(startMap, g_GameFileHeader.start_map, sizeof startMap);
  EXPECT_STREQ(startMap, "valley");
  EXPECT_EQ(g_LoadedGame, 0);
}

// The start year chosen on the set-up screen (another machine's, in a
// network game) is held to the map's own limits on every machine, as the
// screen's step holds it; a year within them is kept.
TEST(Saving, ScenarioStartHoldsTheChosenYearToTheMapsLimits) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  g_GameFileHeader.start_year = 1850;
  g_GameFileHeader.earliest_year = 1840;
  g_GameFileHeader.latest_year = 1860;
  ASSERT_TRUE(SaveMap("bounded"));
  const struct {
    int16_t chosen, started;
  } cases[] = {{1835, 1840}, {1845, 1845}, {1900, 1860}};
  for (const auto& c : cases) {
    g_SessionRecord.start_year = c.chosen;
    ASSERT_TRUE(StartScenario("bounded")) << GameFileLastError();
    EXPECT_EQ(int32_t{g_GameState.date.year}, c.started) << c.chosen;
  }
  g_SessionRecord.start_year = 0;
}

// A scenario start runs at speed 3 at least, unless the player's profile
// asks a game alone to start paused.
TEST(Saving, ScenarioStartSpeedAndTheStartPausedProfileValue) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  ASSERT_TRUE(SaveMap("valley"));
  for (const char* paused : {"", "0", "1"}) {
    if (*paused) jorv_insertconfig("start paused", paused);
    g_GameState.game_speed = 0;
    ASSERT_TRUE(StartScenario("valley")) << GameFileLastError();
    const uint32_t speed = g_GameState.game_speed;  // packed: compared by value
    EXPECT_EQ(speed, std::strcmp(paused, "1") == 0 ? 0u : 3u) << paused;
    jorv_remove_config("start paused");
  }
}

// A scenario start fires the events asked for at the start, then those of
// the year's end and of the month's start, showing their messages at once.
TEST(Saving, ScenarioStartFiresItsEventsInOrder) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  struct Made {
    uint32_t type;
    const char* message;
  } made[] = {{2, "month"}, {0, "year"}, {6, "request"}, {3, "not at the start"}};
  for (const Made& m : made) {
    EventRecord e;
    EventInit(&e);
    e.trigger_type = m.type;
    EventTextsOfRecord(&e)->texts[0] = m.message;
    ASSERT_TRUE(EventPrepareCondition(&e, "True", nullptr));
    ASSERT_NE(EventAddToPool(&e), 0u);
    EventDestroy(&e, 0);
  }
  ASSERT_TRUE(SaveMap("eventful"));
  static std::vector<std::string> shown;
  shown.clear();
  g_ViewNotify.ShowMessageBox = [](const char* text, int, int, int) {
    shown.push_back(text);
    return 102;
  };
  const bool started = StartScenario("eventful");
  g_ViewNotify.ShowMessageBox = kNoViewNotify.ShowMessageBox;
  ASSERT_TRUE(started) << GameFileLastError();
  EXPECT_EQ(shown, (std::vector<std::string>{"request", "year", "month"}));
  EXPECT_EQ(g_ScenarioStarting, 0);
}

// Loading a game and starting a scenario show the busy cursor, hold repaints
// and keep sounds quiet while the world is read (a scenario holds music too);
// every level goes back where it was, the screen is repainted, and the start
// events come after with sound.
TEST(Saving, LoadsAndScenarioStartsHoldTheScreenAndSound) {
  SavedGame saved(0);
  ASSERT_TRUE(saved.ok) << saved.game.failure;
  EventRecord e;
  EventInit(&e);
  e.trigger_type = 6;
  EventTextsOfRecord(&e)->texts[0] = "welcome";
  ASSERT_TRUE(EventPrepareCondition(&e, "True", nullptr));
  ASSERT_NE(EventAddToPool(&e), 0u);
  EventDestroy(&e, 0);
  ASSERT_TRUE(SaveMap("quiet"));
  ASSERT_TRUE(SaveGame("quiet", 1));
  struct Levels {
    int busy, hold, quiet, music;
    bool operator==(const Levels& o) const {
      return busy == o.busy && hold == o.hold && quiet == o.quiet && music == o.music;
    }
  };
  static Levels now;
  static std::vector<Levels> duringRead, atEvents;
  static int repaints;
  now = {};
  duringRead.clear();
  atEvents.clear();
  repaints = 0;
  const ViewNotify before = g_ViewNotify;
  const int32_t hold = RepaintHoldCount;
  g_ViewNotify.CursorPushBusy = [] { ++now.busy; };
  g_ViewNotify.CursorPopBusy = [] { --now.busy; };
  g_ViewNotify.SoundQuietRaise = [] { ++now.quiet; };
  g_ViewNotify.SoundQuietLower = [] { --now.quiet; };
  g_ViewNotify.MusicPauseRaise = [] { ++now.music; };
  g_ViewNotify.MusicPauseLower = [] { --now.music; };
  g_ViewNotify.UiUpdateScreen = [](int, int) { ++repaints; };
  g_ViewNotify.UpdateMapHighlight = [](int) {
    duringRead.push_back(Levels{now.busy, RepaintHoldCount, now.quiet, now.music});
  };
  g_ViewNotify.ShowMessageBox = [](const char*, int, int, int) {
    atEvents.push_back(Levels{now.busy, RepaintHoldCount, now.quiet, now.music});
    return 102;
  };
  const bool gameLoaded = LoadGame("quiet", 1);
  const std::vector<Levels> gameRead = duringRead;
  const int gameRepaints = repaints;
  duringRead.clear();
  const bool started = StartScenario("quiet");
  const Levels after{now.busy, RepaintHoldCount, now.quiet, now.music};
  g_ViewNotify = before;
  ASSERT_TRUE(gameLoaded) << GameFileLastError();
  ASSERT_TRUE(started) << GameFileLastError();
  ASSERT_FALSE(gameRead.empty());
  EXPECT_TRUE(gameRead.back() == (Levels{1, hold + 1, 1, 0}));
  EXPECT_GE(gameRepaints, 1);
  ASSERT_FALSE(duringRead.empty());
  // The map's read inside the start: the start's own levels and the read's.
  EXPECT_TRUE(duringRead.back() == (Levels{2, hold + 2, 2, 1}));
  ASSERT_EQ(atEvents.size(), 1u);
  EXPECT_TRUE(atEvents[0] == (Levels{0, hold, 0, 0}));
  EXPECT_TRUE(after == (Levels{0, hold, 0, 0}));
}

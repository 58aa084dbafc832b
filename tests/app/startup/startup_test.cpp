/*
 * Runs start-up, shutdown, settings loading, the event pump and the campaign map and CD look-up
 * against the null backend, whose journal records video and audio calls. Most tests write files
 * into a temporary tree, start the game with GameInit or call one routine directly, then compare
 * globals, the journal or captured output. Paths that end the process run in a death-test child
 * whose output goes to a file the parent reads afterwards. The start count, engine, backend and
 * path settings are shared by the whole process, so the fixtures reset them around each test.
 */
#include "app/startup/startup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/file_slot.h"
#include "platform/core/pack.h"
#include "platform/core/textformat.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_paths.h"
#include "render/map_view.h"
#include "scenario/settings.h"
#include "screens/campaign/campaign.h"
#include "screens/manager/game_input.h"
#include "screens/popups/info_popup.h"
#include "screens/manager/screen_manager.h"
#include "tests/support/stand_in_items.h"
#include "tests/platform/spine_support.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/datagen.h"
#include "tools/lib/pack_writer.h"
#include "ui/input/event_pump.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "render/tile_screen.h"

namespace {

using cdv_test::CaptureStdout;
using cdv_test::TempDir;

// Makes one line per text, the number followed by the text in quotes: {2930, "No main pack"}
// becomes 2930 "No main pack" and a line end. Quotes inside a text are not escaped, so a text must
// not contain any.
std::string Lng(const std::vector<std::pair<int, std::string>>& texts) {
  std::string s;
  for (const auto& t : texts) s += std::to_string(t.first) + " \"" + t.second + "\"\n";
  return s;
}

// The main pack of the generated data set.
std::string MainPack() { return PackWriterBuild(cdv_test::StandInMainPackItems()); }

// A data set: the language file and, unless told otherwise, an empty main pack
// in the installation directory.
void WriteData(const TempDir& root, const std::string& lng, bool mainPack = true) {
  root.Write("data/default2.lng", lng);
  if (mainPack) root.Write("data/data/cdv.pk2", MainPack());
  // The file itself is of no interest; it is there so that the home directory exists.
  root.Write("home/.keep", "");
}

// Settings file image: magic, game settings, UI and renderer blocks, engine settings.
std::string SettingsFile(const GameSettings& game, const EngineSettings& engine) {
  // The 24 and 8 bytes between the two settings records stay zero, which is why the engine
  // settings are copied in at 4 + sizeof game + 32. The records are copied as they lie in memory,
  // so the image follows any change to either struct.
  std::string s(4 + sizeof game + 24 + 8 + sizeof engine, '\0');
  uint32_t magic = 9071;
  std::memcpy(&s[0], &magic, 4);
  std::memcpy(&s[4], &game, sizeof game);
  std::memcpy(&s[4 + sizeof game + 32], &engine, sizeof engine);
  return s;
}

class StartupTest : public ::testing::Test {
 protected:
  // GameShutdown takes one off the start count and stops things only when it reaches 0. A test may
  // leave the count above 0, so one call is not enough and the loop runs until nothing is started.
  void SetUp() override {
    while (g_GameStartCount > 0) GameShutdown();
    cdv_test::StopEngine();
    jorv_remove_config("windowed");
    NullBackendSetModes(BackendModeList{2, 0, {{1024, 768}, {800, 600}}});
    NullBackendSetCdDrives(nullptr, 0);
    NullBackendSetAppState(kBackendAppActive | kBackendAppInputFocus | kBackendAppMouseFocus);
    InputQueueClear();
    cdv_test::StartPaths(root_);
  }
  void TearDown() override {
    while (g_GameStartCount > 0) GameShutdown();
    cdv_test::StopEngine();
    jorv_set_cd_dir("");
    // The CD tests start the backend themselves without GameInit, so it is stopped here as well as
    // through the game's own shutdown.
    BackendQuit();
  }
  TempDir root_;
};

TEST_F(StartupTest, GameInitStartsEverythingAndInstallsTheHooks) {
  WriteData(root_, Lng({{2930, "No main pack"}}));
  GameInit();
  EXPECT_EQ(g_GameStartCount, 1);
  EXPECT_TRUE(MainPackFound);
  EXPECT_EQ(EngineRefCount(), 3);  // the game, the UI and the renderer
  EXPECT_EQ(CurrentViewId, 253);
  // The UI's waiting loops run the same idle work as the engine's waits.
  EXPECT_EQ(g_UiGameHooks.idle, EngineIdleHook);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;");
  EXPECT_EQ(PackOpenCount(), 1);
  int kept = FileSlotOpen("kept.bin", kFileSlotNewMemory, 16, 0);  // outlives its own close
  // A negative slot would index in front of g_FileSlots below, so the test has to stop here and
  // not merely record a failure.
  ASSERT_GE(kept, 0);
  FileSlotClose(kept, 0);
  ASSERT_EQ(g_FileSlots[kept].holdsData, 1u);

  // The one shutdown hook that ShutDown calls stops the game, the UI, the
  // renderer and the engine.
  EngineShutdownHook();
  EXPECT_EQ(g_GameStartCount, 0);
  EXPECT_EQ(EngineRefCount(), 0);
  EXPECT_EQ(g_GameSettings, nullptr);
  EXPECT_EQ(g_EngineSettings, nullptr);
  EXPECT_EQ(PackOpenCount(), 0);
  EXPECT_EQ(g_FileSlots[kept].holdsData, 0u);
  // The journal was not reset after start-up, so the opening entries come first. What shutdown
  // adds is ordered: video closed, then audio, then the backend quit.
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;close-video;audio-close;quit;");
}

TEST_F(StartupTest, SecondGameInitOnlyChecksTheSmallDisplay) {
  WriteData(root_, Lng({}));
  GameInit();
  root_.Write("data/default2.lng", "");  // a second language load would find nothing
  // Display mode 2 with smallDisplay 0 is a mismatch made on purpose: the second GameInit must set
  // the flag to 1 from the mode while leaving the rest of the start-up alone.
  g_EngineSettings->word[kEngineSettingDisplayMode] = 2;
  g_GameSettings->smallDisplay = 0;
  GameInit();
  EXPECT_EQ(g_GameStartCount, 2);
  EXPECT_EQ(g_GameSettings->smallDisplay, 1);
  EXPECT_EQ(EngineRefCount(), 3);
  // One video and one audio entry after two starts: the second call opened neither again, and the
  // engine's reference count is still 3.
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;");

  GameShutdown();  // the count stays above 0: nothing stops
  EXPECT_EQ(g_GameStartCount, 1);
  EXPECT_EQ(EngineRefCount(), 3);
  EXPECT_NE(BackendGetVideoSurface(), nullptr);
}

TEST_F(StartupTest, LanguageIsGuessedFromTwoTexts) {
  struct Case {
    const char* text28;
    const char* text67;
    int index;
  };
  // The words are found inside longer texts and in either case ("CE NOUVEAU"), in text 28 or text
  // 67. When two languages match, the later test wins: "Vorsitzenden" with "ce nouveau" gives 1,
  // and "Echec" with "un nuevo edificio" gives 4. No match gives 0.
  const Case cases[] = {
      {"", "", 0},
      {"Chairman", "a new building", 0},
      {"Le Echec", "", 2},
      {"", "Voici CE NOUVEAU", 2},
      {"des Vorsitzenden", "", 1},
      {"", "ein neues Haus", 1},
      {"Vorsitzenden", "ce nouveau", 1},  // the German test comes after the French one
      {"fallimento", "", 3},
      {"", "disponsibile una nuova", 3},
      {"Fracaso", "", 4},
      {"Echec", "un nuevo edificio", 4},
  };
  for (const Case& c : cases) {
    WriteData(root_, Lng({{28, c.text28}, {67, c.text67}}));
    // 9 is no result of any case, so an expected 0 shows that GameInit wrote the index and did not
    // just leave the old value.
    LanguageIndex = 9;
    GameInit();
    EXPECT_EQ(LanguageIndex, c.index) << c.text28 << " / " << c.text67;
    GameShutdown();
  }
}

TEST_F(StartupTest, MainPackIsFoundInAnyOfTheThreeDirectories) {
  for (const char* where : {"home/.jorv/cdv_demo", "data", "cd"}) {
    TempDir root;
    cdv_test::StartPaths(root);
    // The pack is left out here and written to just one of the three directories below, so only a
    // search that reaches that directory can find it.
    WriteData(root, Lng({}), false);
    root.Write(std::string(where) + "/data/cdv.pk2", MainPack());
    jorv_set_cd_dir(root.File("cd").c_str());
    // Without this reset the true left by the previous round would hide a failed search.
    MainPackFound = false;
    GameInit();
    EXPECT_TRUE(MainPackFound) << where;
    GameShutdown();
  }
}

TEST_F(StartupTest, MissingMainPackIsAFatalStopWithText2930) {
  WriteData(root_, Lng({{2930, "The main data pack cannot be found."}}), false);
  // The CD directory exists and holds a pack of another name, so the stop comes from the missing
  // cdv.pk2 and not from a missing directory.
  root_.Write("cd/data/other.pk2", "");
  jorv_set_cd_dir(root_.File("cd").c_str());
  TempDir out;
  // The statement runs in a child process, as GameInit ends it with code 1. Variables changed
  // there are lost to the parent, so the message travels through a file in a directory the parent
  // owns.
  EXPECT_EXIT(
      {
        CaptureStdout(out.File("out"));
        GameInit();
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(out.Read("out"), "Fatal Error: The main data pack cannot be found.\n");
}

// Whatever the language file holds (nothing at all here), the stop says what
// went wrong; a main pack that is there but unusable is named with its path.
TEST_F(StartupTest, MainPackStopsNeverPrintABlankMessage) {
  struct Case {
    const char* what;
    bool fifo;
    std::string expected;
  } cases[] = {
      {"missing", false,
       "Fatal Error: The game's data pack data/cdv.pk2 was not found. Please install the game again.\n"},
      {"a FIFO", true,
       "Fatal Error: Could not open file '" + root_.File("home/.jorv/cdv_demo/./data/cdv.pk2") +
           "': not a regular file\n"},
  };
  // The order of the cases matters: the FIFO made for the second stays in root_, so the missing
  // pack has to be tried first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteData(root_, "", false);
    if (c.fifo) {
      // mkfifo creates no parent directories, so this file is written first to bring data/ into
      // being.
      root_.Write("home/.jorv/cdv_demo/data/.keep", "");
      ASSERT_EQ(mkfifo(root_.File("home/.jorv/cdv_demo/data/cdv.pk2").c_str(), 0644), 0);
    }
    TempDir out;
    EXPECT_EXIT(
        {
          CaptureStdout(out.File("out"));
          GameInit();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(out.Read("out"), c.expected);
  }
}

TEST_F(StartupTest, SettingsFileThatIsNoFileLeavesTheDefaultsAndSaysSo) {
  WriteData(root_, Lng({}));
  root_.Write("home/.jorv/cdv_demo/.keep", "");
  // Opening a FIFO to read normally blocks until a writer comes. A start-up that opened the
  // settings path without checking its kind would hang here, not fail.
  ASSERT_EQ(mkfifo(root_.File("home/.jorv/cdv_demo/cdv_tsc.cfg").c_str(), 0644), 0);
  testing::internal::CaptureStderr();
  GameInit();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(root_.File("home/.jorv/cdv_demo/cdv_tsc.cfg") + " is not a regular file"), std::string::npos)
      << err;
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
  GameShutdown();
}

TEST_F(StartupTest, SettingsFileDisplayRepair) {
  struct Case {
    uint8_t forcedSmall, smallDisplay;
    uint32_t mode;
    uint32_t modeAfter;
    uint8_t smallAfter;
  };
  // With forcedSmall set, mode 2 returns to 1 and the small flag is cleared, even when the mode
  // was already 1; mode 0, a window, stays 0. With forcedSmall clear, mode 2 is kept and
  // smallDisplay is raised from 0 to 1 to agree with it.
  const Case cases[] = {
      {1, 0, 2, 1, 0},  // forced to 800x600 earlier: back to full size
      {1, 1, 1, 1, 0},
      {0, 0, 2, 2, 1},  // chosen by the user: the small display stays
      {1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    WriteData(root_, Lng({}));
    GameSettings game{};
    game.words[0] = 1;
    game.forcedSmall = c.forcedSmall;
    game.smallDisplay = c.smallDisplay;
    EngineSettings engine{};
    engine.word[kEngineSettingWindowWidth] = 1024;
    engine.word[kEngineSettingWindowHeight] = 768;
    engine.word[kEngineSettingDisplayMode] = c.mode;
    root_.Write("home/.jorv/cdv_demo/cdv_tsc.cfg", SettingsFile(game, engine));
    GameInit();
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], c.modeAfter) << int(c.forcedSmall) << c.mode;
    EXPECT_EQ(g_GameSettings->smallDisplay, c.smallAfter) << int(c.forcedSmall) << c.mode;
    // The repair happens once: the forced mark is gone after loading in each case, so it cannot
    // undo a small display chosen later.
    EXPECT_EQ(g_GameSettings->forcedSmall, 0);
    GameShutdown();
  }
}

TEST_F(StartupTest, SettingsFileWindowOfItsOwnSize) {
  WriteData(root_, Lng({}));
  GameSettings game{};
  game.words[0] = 1;
  EngineSettings engine{};
  engine.word[kEngineSettingWindowWidth] = 800;
  engine.word[kEngineSettingWindowHeight] = 600;
  engine.word[kEngineSettingDisplayMode] = 0;
  root_.Write("home/.jorv/cdv_demo/cdv_tsc.cfg", SettingsFile(game, engine));
  GameInit();
  // The missing "full" is the point: mode 0 opens a window at the size from the file. The rest of
  // the engine settings are zero, and no audio is opened. The game is left running for TearDown to
  // stop.
  EXPECT_STREQ(NullBackendJournal(), "video 800x600x16;");
}

TEST_F(StartupTest, ShortOrForeignSettingsFilesLeaveTheDefaults) {
  // The second file is 711 zero bytes, so its magic is 0 and not 9071. Had its contents been
  // taken, the display mode and the effects volume would both read 0 instead of the defaults 1 and
  // 50.
  for (std::string file : {std::string("short"), std::string(711, '\0')}) {
    WriteData(root_, Lng({}));
    root_.Write("home/.jorv/cdv_demo/cdv_tsc.cfg", file);
    GameInit();
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 1u);
    EXPECT_EQ(g_EngineSettings->word[kEngineSettingSfxVolume], 50u);
    GameShutdown();
  }
}

// The event starts zeroed, so whatever a test does not set, such as button or position, is 0.
BackendEvent Event(BackendEventType type) {
  BackendEvent ev{};
  ev.type = type;
  return ev;
}

TEST_F(StartupTest, PumpQueuesKeysAndMouseAndIgnoresTheRest) {
  BackendEvent key = Event(kBackendEventKeyDown);
  key.sym = 97;
  key.unicode = 'a';
  NullBackendPushEvent(key);
  NullBackendPushEvent(Event(kBackendEventActive));
  NullBackendPushEvent(Event(kBackendEventVideoExpose));
  BackendEvent click = Event(kBackendEventMouseButtonDown);
  click.button = 1;
  click.x = 10;
  click.y = 20;
  NullBackendPushEvent(click);
  NullBackendPushEvent(Event(kBackendEventMouseMotion));
  NullBackendPushEvent(Event(kBackendEventKeyUp));
  NullBackendPushEvent(Event(kBackendEventSysWm));
  // A single PumpSDLEvents call has to drain all of these along with the events before them; none
  // may reach the input queue.
  for (int i = 0; i < 40; ++i) NullBackendPushEvent(Event(kBackendEventOther));
  PumpSDLEvents();
  EXPECT_EQ(NullBackendDelayedMs(), 0u);  // a pass with events never sleeps
  std::vector<uint32_t> types;
  // An event of type 0 means the queue is empty and ends the loop.
  for (InputEvent ev = InputQueuePop(); ev.type != 0; ev = InputQueuePop()) types.push_back(ev.type);
  // The order is that of the pushes: key down 7, button down 2, motion 6, key up 8. The focus,
  // expose, window-manager and other events leave no trace.
  EXPECT_EQ(types, (std::vector<uint32_t>{7, 2, 6, 8}));
}

TEST_F(StartupTest, PumpSleepsOneMillisecondEveryThirtySecondEmptyPass) {
  // The count of empty passes lives on between tests, so its starting value is unknown. At most 32
  // passes bring it to a sleep; from that point exactly 31 passes must be silent and the 32nd must
  // sleep.
  for (int i = 0; i < 32 && NullBackendDelayedMs() == 0; ++i) PumpSDLEvents();
  ASSERT_EQ(NullBackendDelayedMs(), 1u);
  NullBackendResetDelays();
  for (int i = 0; i < 31; ++i) PumpSDLEvents();
  EXPECT_EQ(NullBackendDelayedMs(), 0u);
  PumpSDLEvents();
  EXPECT_EQ(NullBackendDelayedMs(), 1u);
}

TEST_F(StartupTest, PumpSleepsLongOnlyWhilePausedAndIconified) {
  struct Case {
    uint32_t speed;
    uint8_t appState;
    uint64_t msFor32Passes;
  };
  // Both conditions are needed for the long sleep: speed 0 and no kBackendAppActive bit. Then each
  // pass sleeps 100 ms, 32 * 100 = 3200 in all, with no extra millisecond for the 32nd. If either
  // condition fails, 32 passes cost the usual 1 ms.
  const Case cases[] = {
      {0, kBackendAppMouseFocus, 32 * 100},
      {0, kBackendAppActive, 1},
      {3, kBackendAppMouseFocus, 1},
      {3, kBackendAppActive | kBackendAppInputFocus, 1},
  };
  for (const Case& c : cases) {
    // Line the counter of empty passes up on a multiple of 32.
    g_GameState.game_speed = 3;
    NullBackendSetAppState(kBackendAppActive);
    NullBackendResetDelays();
    for (int i = 0; i < 32 && NullBackendDelayedMs() == 0; ++i) PumpSDLEvents();
    ASSERT_EQ(NullBackendDelayedMs(), 1u);
    g_GameState.game_speed = c.speed;
    NullBackendSetAppState(c.appState);
    NullBackendResetDelays();
    for (int i = 0; i < 32; ++i) PumpSDLEvents();
    EXPECT_EQ(NullBackendDelayedMs(), c.msFor32Passes) << c.speed << " " << int(c.appState);
  }
}

TEST_F(StartupTest, MouseMotionOnThePannedSmallDisplayPushesTheWholeScreen) {
  WriteData(root_, Lng({}));
  GameInit();
  g_GameSettings->smallDisplay = g_GameSettings->panMode = 1;
  ASSERT_EQ(SetScreenMode(2), 1);
  // Opening the screen writes journal entries of its own; they are dropped so that the comparison
  // sees only what the motion event causes.
  NullBackendResetJournal();
  NullBackendPushEvent(Event(kBackendEventMouseMotion));
  PumpSDLEvents();
  // The whole screen pushed fills the whole 800 x 600 display.
  EXPECT_STREQ(NullBackendJournal(), "update 0,0 800x600;");
  EXPECT_EQ(InputQueueCount(), 1);

  // Shrunk, the display shows the whole screen wherever the pointer is.
  g_GameSettings->panMode = 0;
  g_DisplayForceReopen = 1;
  ASSERT_EQ(SetDisplayMode(-1, -1, 0), 1);
  // The flag is a global, so it goes back to 0 straight after the one call that needs it and does
  // not carry over to later tests.
  g_DisplayForceReopen = 0;
  NullBackendResetJournal();
  NullBackendPushEvent(Event(kBackendEventMouseMotion));
  PumpSDLEvents();
  EXPECT_STREQ(NullBackendJournal(), "");
}

TEST_F(StartupTest, QuitEventEndsTheProgramWithoutAWord) {
  // GameInit is not called here: the quit event alone must end the child from inside
  // PumpSDLEvents, with code 0 and nothing printed.
  TempDir out;
  EXPECT_EXIT(
      {
        CaptureStdout(out.File("out"));
        NullBackendPushEvent(Event(kBackendEventQuit));
        PumpSDLEvents();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(out.Read("out"), "");
}

// Stands in for the game's shutdown hook: reports the screen the loop was on.
void ReportScreenAndStop() {
  // The screen number is printed before GameShutdown so that it is the one the loop was on,
  // whatever the shutdown resets.
  std::printf("screen %d\n", g_CurrentScreenMode);
  GameShutdown();
}

TEST_F(StartupTest, MainLoopRunsUntilTheQuitEvent) {
  WriteData(root_, Lng({}));
  TempDir out;
  // The hook is replaced after GameInit because GameInit installs its own and would overwrite an
  // earlier one. The quit event reaches the replacement from within GameWinMain, and its printed
  // line is the proof that the loop ran and ended through the hook.
  EXPECT_EXIT(
      {
        CaptureStdout(out.File("out"));
        GameInit();
        // Queued only now: start-up pumps events of its own (a screen update's
        // idle hook), and would take the quit before the loop runs.
        NullBackendPushEvent(Event(kBackendEventKeyDown));
        NullBackendPushEvent(Event(kBackendEventQuit));
        EngineShutdownHook = ReportScreenAndStop;
        GameWinMain();
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(out.Read("out"), "screen 11\n");
}

// CD drives: device names whose mount points a fixture mount table gives.
class CdProbeTest : public StartupTest {
 protected:
  // Device nodes that exist on the system stand for drives: the table mounts /dev/null on cd0 and
  // /dev/zero on cd1. Only cd1 holds the movie file by which ProbeCdDrive knows the game's disc.
  void SetUp() override {
    StartupTest::SetUp();
    root_.Write("mtab", "/dev/null " + root_.File("cd0") + " iso9660 ro 0 0\n" + "/dev/zero " +
                            root_.File("cd1") + " iso9660 ro 0 0\n");
    jorv_set_mount_table(root_.File("mtab").c_str());
    root_.Write("cd0/readme.txt", "");
    root_.Write("cd1/anim/cve06.mjpg", "");
    jorv_set_cd_dir("");
    // Tests overwrite entries of the global name table, so its pointers are saved here and put
    // back in TearDown. Only pointers are copied; the strings stay where they are.
    std::copy(std::begin(g_CampaignMapNames), std::end(g_CampaignMapNames), std::begin(names_));
  }
  void TearDown() override {
    // The mount table path is process-wide too, and the fixture's table belongs to this test's
    // temporary directory, so the usual path is restored.
    jorv_set_mount_table("/etc/mtab");
    std::copy(std::begin(names_), std::end(names_), std::begin(g_CampaignMapNames));
    StartupTest::TearDown();
  }
  const char* names_[kCampaignEntries] = {};
};

// Entry c of the table is campaign c's first map: ".map" for the first
// campaign, ".mp2" for the second; a game's kind byte picks the campaign by
// its low bit.
TEST_F(CdProbeTest, EachCampaignIsKnownByItsFirstMap) {
  EXPECT_STREQ(g_CampaignMapNames[0], g_CampaignScenarios[0][0].map);
  EXPECT_STREQ(g_CampaignMapNames[1], g_CampaignScenarios[1][0].map);
  // Entries from 2 up have no map of their own, which leaves them free for the look-up tests below
  // to fill in.
  for (int n = 2; n < kCampaignEntries; ++n) EXPECT_EQ(g_CampaignMapNames[n], nullptr) << n;
  EXPECT_EQ(CampaignMapExists(0), 0);
  EXPECT_EQ(CampaignMapExists(1), 0);
  // The two maps are put in different places, campaign 0's in the installation directory and
  // campaign 1's on the CD, so both the suffix and the directory search are exercised.
  root_.Write(std::string("data/maps/") + g_CampaignScenarios[0][0].map + ".map", "");
  root_.Write(std::string("cd1/maps/") + g_CampaignScenarios[1][0].map + ".mp2", "");
  jorv_set_cd_dir(root_.File("cd1").c_str());
  EXPECT_EQ(CampaignMapExists(0), 1);
  EXPECT_EQ(CampaignMapExists(1), 1);
  const struct {
    uint32_t kind;
    int campaign;
  } kinds[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
  for (const auto& k : kinds) EXPECT_EQ(CampaignOfKind(k.kind), k.campaign) << k.kind;
}

// The scenario table: rows in playing order, goals after their title.
TEST(CampaignTable, RowsOfBothCampaigns) {
  const struct {
    int campaign, scenario;
    uint32_t character, title;
    const char* map;
  } cases[] = {{0, 0, 32, 2765, "#01b&o~1"}, {0, 9, 31, 2801, "#1020t~1"}, {0, 17, 22, 2833, "#18cap~1"},
               {1, 0, 32, 3100, "#e01camp"}, {1, 6, 3, 3124, "#e07camp"},  {1, 17, 22, 3168, "#e18camp"}};
  for (const auto& c : cases) {
    const CampaignScenario& row = g_CampaignScenarios[c.campaign][c.scenario];
    EXPECT_EQ(row.character, c.character) << c.map;
    EXPECT_EQ(row.title, c.title) << c.map;
    EXPECT_STREQ(row.map, c.map);
    // The three goal texts directly follow the title: title 2765 has the goals 2766, 2767 and
    // 2768. A text inserted between them would break the numbering.
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(row.goals[k], c.title + 1 + k) << c.map;
  }
}

// Drive 0 is mounted but holds only a readme, so the probe must pass over it. Finding the disc
// sets both the index and the CD directory, here to 1 and cd1.
TEST_F(CdProbeTest, TheDriveWithTheMovieWins) {
  const char* drives[] = {"/dev/null", "/dev/zero"};
  NullBackendSetCdDrives(drives, 2);
  BackendInit(kBackendInitCdrom);
  ProbeCdDrive();
  EXPECT_EQ(CdDriveIndex, 1);
  EXPECT_EQ(std::string(jorv_cd_dir()), root_.File("cd1"));
}

TEST_F(CdProbeTest, NoDriveLeavesTheIndexAtMinusOne) {
  // Neither drive will do: /dev/null is mounted without the movie and /dev/full is not in the
  // mount table at all. A failed probe must also leave the CD directory set earlier as it was.
  const char* drives[] = {"/dev/null", "/dev/full"};
  NullBackendSetCdDrives(drives, 2);
  jorv_set_cd_dir("/somewhere");
  BackendInit(kBackendInitCdrom);
  ProbeCdDrive();
  EXPECT_EQ(CdDriveIndex, -1);
  EXPECT_STREQ(jorv_cd_dir(), "/somewhere");
}

TEST_F(CdProbeTest, WithoutCdromSupportThereAreNoDrives) {
  const char* drives[] = {"/dev/zero"};
  NullBackendSetCdDrives(drives, 1);
  // The drive listed holds the right disc, but the backend is started for video only, so the probe
  // is given no drives to look at.
  BackendInit(kBackendInitVideo);
  ProbeCdDrive();
  EXPECT_EQ(CdDriveIndex, -1);
}

TEST_F(CdProbeTest, CampaignMapsAreLookedUpInTheThreeDirectories) {
  g_CampaignMapNames[0] = "first";
  g_CampaignMapNames[2] = "third";
  g_CampaignMapNames[3] = "fourth";
  g_CampaignMapNames[4] = "fifth";
  root_.Write("home/.jorv/cdv_demo/maps/first.map", "");
  root_.Write("data/maps/third.mp2", "");
  root_.Write("data/maps/fourth.map", "");  // entries after the first take ".mp2"
  root_.Write("cd1/maps/fifth.mp2", "");
  // Entry 0 is found in the home directory and entry 2 in the installation directory. Entry 3
  // fails because only a .map file exists for it, entry 1 because no file was written, and entry 4
  // until the CD directory is set.
  EXPECT_EQ(CampaignMapExists(0), 1);
  EXPECT_EQ(CampaignMapExists(1), 0);
  EXPECT_EQ(CampaignMapExists(2), 1);
  EXPECT_EQ(CampaignMapExists(3), 0);
  EXPECT_EQ(CampaignMapExists(4), 0);
  jorv_set_cd_dir(root_.File("cd1").c_str());
  EXPECT_EQ(CampaignMapExists(4), 1);
  // Indexes just below and just past the table must answer 0 without reading an entry.
  EXPECT_EQ(CampaignMapExists(-1), 0);
  EXPECT_EQ(CampaignMapExists(kCampaignEntries), 0);
}

TEST_F(CdProbeTest, EnsureCampaignMapFindsTheInsertedCd) {
  g_CampaignMapNames[5] = "sixth";
  root_.Write("cd1/maps/sixth.mp2", "");
  BackendInit(kBackendInitCdrom);
  EXPECT_EQ(EnsureCampaignMap(5), 0);  // no drive: the box is cancelled
  const char* drives[] = {"/dev/zero"};
  // The drive appears only after the first call has failed, as when a disc is put in while the
  // game runs, so the second call has to probe again. As the only drive it gets index 0, not the 1
  // it has in the two-drive test.
  NullBackendSetCdDrives(drives, 1);
  EXPECT_EQ(EnsureCampaignMap(5), 1);
  EXPECT_EQ(CdDriveIndex, 0);
}

// The data set the kit writes carries both campaigns' maps: neither asks
// for the disc.
TEST_F(CdProbeTest, TheDataSetsOwnMapsNeedNoDisc) {
  BackendInit(kBackendInitCdrom);
  // The failure before the data set is written shows that the later successes come from its maps
  // and not from files already there.
  EXPECT_EQ(EnsureCampaignMap(0), 0);  // no maps and no drive: the box is cancelled
  std::string error;
  ASSERT_TRUE(DatagenWrite(root_.File("data"), &error, DatagenNamesOnly)) << error;
  EXPECT_EQ(EnsureCampaignMap(0), 1);
  EXPECT_EQ(EnsureCampaignMap(1), 1);
}

TEST(InsertDiscMsgHookTest, AClickOnButton102ClosesTheBoxAtTheNextMessage) {
  UiMessage other{};
  other.code = 6;
  EXPECT_EQ(InsertDiscMsgHook(nullptr, &other), 1);
  EXPECT_EQ(other.code, 6u);
  UiMessage click{};
  click.code = 203;
  click.a = 102;
  // The hook remembers the click between calls: the click itself returns 0, and the next message,
  // whatever box event it was, has its code changed, here from 6 to 201, and returns 1. Before the
  // click the same code 6 passed through unchanged.
  EXPECT_EQ(InsertDiscMsgHook(nullptr, &click), 0);
  UiMessage next{};
  next.code = 6;
  EXPECT_EQ(InsertDiscMsgHook(nullptr, &next), 1);
  EXPECT_EQ(next.code, 201u);
}

TEST(HandleQuitMessageTest, DoesNothing) { EXPECT_EQ(HandleQuitMessage(1), 0); }

}  // namespace

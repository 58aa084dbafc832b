/*
 * Drives the engine's start, shutdown, waiting and warnings against the null backend, without a
 * real display or sound. A test sets the modes, screen size or ticks the backend reports, often
 * edits the settings record made by InitSettings, then calls EngineInit; the backend's journal
 * shows what was opened and in which order. Cases that end the process run in a death-test child
 * whose standard output goes to a file that the parent reads back. Settings, hooks and ticks are
 * process-wide, so the fixture stops the engine before and after each test.
 */
#include "engine/core/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/video.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/language.h"
#include "platform/port/jorv_config.h"
#include "tests/platform/spine_support.h"
#include "tests/support/record_bytes.h"
#include "tests/support/game_dirs.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/pack_writer.h"

namespace {

using cdv_test::CaptureStdout;
using cdv_test::LeBytes;
using cdv_test::TempDir;

// A mode list holds a count, a flag for taking every size, and the sizes: {2, 0, ...} offers
// exactly two full-screen sizes, {0, 1, {}} takes any.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cdv_test::StopEngine();
    jorv_remove_config("windowed");
    NullBackendSetModes(BackendModeList{2, 0, {{1024, 768}, {800, 600}}});
    NullBackendSetWindowModes(BackendModeList{0, 1, {}});
    NullBackendSetDisplayInfo(1024, 768, 16);
  }
  void TearDown() override {
    cdv_test::StopEngine();
    NullBackendSetWindowModes(BackendModeList{0, 1, {}});
    NullBackendSetDisplayInfo(1024, 768, 16);
  }
};

// The record is sixteen 32-bit words: seven listed, five zero, four listed, and 16 x 4 = 64 bytes.
// A changed default or a moved word fails here.
TEST_F(EngineTest, DefaultSettingsSaveAsTheirSixtyFourBytes) {
  InitSettings();
  ASSERT_NE(g_EngineSettings, nullptr);
  EXPECT_NE(g_EngineSettings->word[kEngineSettingInstallationId], 0u);
  // InitSettings makes the id itself, so after the check for zero a known value replaces it to
  // make the bytes comparable.
  g_EngineSettings->word[kEngineSettingInstallationId] = 0x12345678;
  EXPECT_TRUE(cdv_test::RecordSavesAs(*g_EngineSettings, LeBytes()
                                                             .u32(1)
                                                             .u32(1)
                                                             .u32(10)
                                                             .u32(10)
                                                             .u32(1024)
                                                             .u32(768)
                                                             .u32(1)
                                                             .zeros(5 * 4)
                                                             .u32(0xFFFFFFFF)
                                                             .u32(50)
                                                             .u32(0)
                                                             .u32(0x12345678)));
  // No EngineInit ran, so the test frees the record itself; clearing the pointer keeps TearDown
  // from meeting freed memory.
  std::free(g_EngineSettings);
  g_EngineSettings = nullptr;
}

TEST_F(EngineTest, InstallationIdIsNeverZero) {
  for (uint32_t ticks : {0u, 1u, 77u, 65536u, 0xFFFFFFFFu, 0x80000000u}) {
    NullBackendSetTicks(ticks);
    InitSettings();
    EXPECT_NE(g_EngineSettings->word[kEngineSettingInstallationId], 0u) << "ticks " << ticks;
  }
  std::free(g_EngineSettings);
  g_EngineSettings = nullptr;
}

// EngineInit counts its calls and the first one does the opening: after three starts the journal
// still shows one video and one audio entry.
TEST_F(EngineTest, ThreeStartsNeedThreeStops) {
  EngineInit();
  EngineInit();
  EngineInit();
  EXPECT_EQ(EngineRefCount(), 3);
  EXPECT_EQ(EngineShutdownHook, &EngineShutdown);
  ASSERT_NE(g_EngineSettings, nullptr);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;");

  EngineShutdown();
  EngineShutdown();
  EXPECT_EQ(EngineRefCount(), 1);
  EXPECT_NE(g_EngineSettings, nullptr);
  EXPECT_NE(BackendGetVideoSurface(), nullptr);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;");

  EngineShutdown();
  EXPECT_EQ(EngineRefCount(), 0);
  EXPECT_EQ(g_EngineSettings, nullptr);
  EXPECT_EQ(BackendGetVideoSurface(), nullptr);
  EXPECT_EQ(g_ScreenPixels, nullptr);
  // The display closes first and SDL stops last.
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;close-video;audio-close;quit;");

  EngineShutdown();  // unmatched: nothing more happens
  EXPECT_EQ(EngineRefCount(), 0);
}

TEST_F(EngineTest, WindowModeTakesTheWindowSizeFromTheSettings) {
  jorv_insertconfig("windowed", "1");
  // The record must exist before it can be edited, and the edits must come before EngineInit,
  // which reads them and opens 800 x 600 without the journal's "full" mark.
  InitSettings();
  g_EngineSettings->word[kEngineSettingDisplayMode] = 0;
  g_EngineSettings->word[kEngineSettingWindowWidth] = 800;
  g_EngineSettings->word[kEngineSettingWindowHeight] = 600;
  EngineInit();
  EXPECT_STREQ(NullBackendJournal(), "video 800x600x16;audio-open 11025/0/1;");
  EXPECT_EQ(DisplayModeSizes[0][0], 800);
  EXPECT_EQ(DisplayModeSizes[0][1], 600);
  jorv_remove_config("windowed");
}

TEST_F(EngineTest, AWindowSizeNoDisplayTakesFallsBackAsAnUnavailableMode) {
  jorv_insertconfig("windowed", "1");
  // Too wide, zero, a height of all one bits, and a width just one above 8192: each must be turned
  // down before a mode is opened.
  const uint32_t sizes[][2] = {{100000, 600}, {0, 600}, {800, 0xFFFFFFFFu}, {8193, 8192}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(size[0]);
    NullBackendSetModes(BackendModeList{0, 1, {}});  // a display that claims every size
    InitSettings();
    g_EngineSettings->word[kEngineSettingDisplayMode] = 0;
    g_EngineSettings->word[kEngineSettingWindowWidth] = size[0];
    g_EngineSettings->word[kEngineSettingWindowHeight] = size[1];
    EngineInit();
    // The display claims every size, so the refusal cannot come from the full-screen mode list.
    EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16 full;audio-open 11025/0/1;");
    EngineShutdown();
    NullBackendResetJournal();
  }
  jorv_remove_config("windowed");
}

TEST_F(EngineTest, PreferredEightBitDepthOpensAnEightBitDisplay) {
  // An 8-bit display loads palette 0 and its inverse cube from the packs.
  cdv_test::GameDirs dirs;
  std::string palette(768, '\0'), cube(32768, '\0');
  // Marks one byte in each file: the red of entry 7 sits at 3 x 7 = 21, and the cube is indexed by
  // the packed 5-bit colour, where blue 5 alone is index 5.
  palette[3 * 7] = 'x';
  cube[5] = 7;
  ASSERT_TRUE(PackWriterSave(dirs.Data("data/cdv.pk2"),
                             {PackWriterNamed("defaul0.pal", palette), PackWriterNamed("rgbto80.dat", cube)}));
  InitSettings();
  g_EngineSettings->word[kEngineSettingColourDepth] = 1;
  EngineInit();
  EXPECT_EQ(ColourDepthIndex, 1);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x8 full;audio-open 11025/0/1;");
  EXPECT_EQ(PixelFormat, kFormatPalette);
  ASSERT_NE(g_Palette, nullptr);
  EXPECT_EQ(g_Palette[21], 'x');
  EXPECT_EQ(Rgb5ToPixel(0, 0, 5), 7u);
  EXPECT_EQ(ScreenBitmap.width, 1024u);
  EXPECT_TRUE(BitmapIs8Bit(&ScreenBitmap));
}

TEST_F(EngineTest, AnEightBitDisplayWithoutItsPaletteStopsNamingIt) {
  TempDir dir;
  // The palette file has 700 bytes, 68 too few. The stop prints to standard output, which a death
  // test does not match, hence the capture file.
  EXPECT_EXIT(
      {
        cdv_test::GameDirs dirs;
        CaptureStdout(dir.File("out"));
        PackWriterSave(dirs.Data("data/cdv.pk2"), {PackWriterNamed("defaul0.pal", std::string(700, '\0'))});
        InitSettings();
        g_EngineSettings->word[kEngineSettingColourDepth] = 1;
        EngineInit();
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_NE(dir.Read("out").find("defaul0.pal in "), std::string::npos) << dir.Read("out");
  EXPECT_NE(dir.Read("out").find("a palette needs 768 bytes"), std::string::npos) << dir.Read("out");
}

TEST_F(EngineTest, DisplayModeTheScreenLacksFallsBackToAnother) {
  // Without windows (a framebuffer console) the smaller full screen stands in.
  NullBackendSetModes(BackendModeList{1, 0, {{800, 600}}});
  NullBackendSetWindowModes(BackendModeList{0, 0, {}});
  InitSettings();
  EngineInit();
  // The stored mode is rewritten to the one that opened: 2 for 800 x 600 full screen here, 0 for
  // the window below.
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 2u);
  EXPECT_STREQ(NullBackendJournal(), "video 800x600x16 full;audio-open 11025/0/1;");
  cdv_test::StopEngine();
  NullBackendResetJournal();
  // With windows on offer the window comes before another full-screen size.
  NullBackendSetWindowModes(BackendModeList{0, 1, {}});
  InitSettings();
  EngineInit();
  EXPECT_EQ(g_EngineSettings->word[kEngineSettingDisplayMode], 0u);
  EXPECT_STREQ(NullBackendJournal(), "video 1024x768x16;audio-open 11025/0/1;");
}

TEST_F(EngineTest, NoDisplayModeAtAllIsAFatalStop) {
  TempDir dir;
  // SetUp still offers windows of every size, so the 600 x 400 screen is what rules out the
  // window.
  EXPECT_EXIT(
      {
        // An X screen too small for a 640 x 480 window and no full-screen sizes.
        NullBackendSetModes(BackendModeList{0, 0, {}});
        NullBackendSetDisplayInfo(600, 400, 16);
        CaptureStdout(dir.File("out"));
        EngineInit();
      },
      ::testing::ExitedWithCode(1), "");
  // No language is loaded: the stop still says what is wrong.
  EXPECT_EQ(dir.Read("out"), "Fatal Error: None of the display modes of this machine can show the game.\n");
}

TEST_F(EngineTest, WaitUntilAPastTickReturnsAtOnce) {
  static int idleCalls;
  idleCalls = 0;
  EngineIdleHook = [] { ++idleCalls; };
  NullBackendSetTicks(1000);
  // The result is the current tick, not the one asked for: 500 gives 1000. A target equal to the
  // current tick counts as reached.
  EXPECT_EQ(WaitUntil(500), 1000);
  EXPECT_EQ(WaitUntil(1000), 1000);
  EXPECT_EQ(idleCalls, 0);
  EXPECT_EQ(NullBackendDelayedMs(), 0u);
}

TEST_F(EngineTest, WaitingKeepsTheIdleWorkRunningUntilTheTick) {
  static int idleCalls;
  idleCalls = 0;
  EngineIdleHook = [] { ++idleCalls; };
  NullBackendSetTicks(1000);
  // The wait itself never sleeps: time passes only through the event pump's naps.
  EXPECT_EQ(Delay(3), 1003);
  EXPECT_EQ(NullBackendDelayedMs(), 3u);
  // At least 31 idle calls for each of the 3 ms: the wait runs the hook many times between naps.
  EXPECT_GE(idleCalls, 3 * 31);
}

// A headless program that plays in real time: the ticks follow the monotonic
// clock from where they stood, a delay sleeps, setting them moves the base;
// off again, they stand still.
TEST_F(EngineTest, NullBackendTicksCanFollowTheClock) {
  NullBackendSetTicks(5000);
  NullBackendUseRealTime(1);
  const uint32_t before = BackendGetTicks();
  EXPECT_GE(before, 5000u);
  BackendDelay(20);
  EXPECT_GE(BackendGetTicks(), before + 20);
  NullBackendSetTicks(100);
  // The clock had gone on from 5000, so a reading below that proves the base moved to 100; the
  // wide margin allows for a slow machine.
  EXPECT_LT(BackendGetTicks(), 5000u);
  NullBackendUseRealTime(0);
  const uint32_t still = BackendGetTicks();
  BackendDelay(0);
  EXPECT_EQ(BackendGetTicks(), still);
}

// ShutDown ends the process, so each case runs in a death-test child whose
// standard output goes to a file.
struct ShutDownCase {
  const char* name;
  void (*run)();
  int exitCode;
  // The whole output, compared exactly: had ShutDown come back, the line printed after run() would
  // show up and fail the case.
  const char* stdoutText;
};

// Installed as the hook, so its ShutDown call comes from inside a running one. That call must
// neither print its message nor run the hook again, which would recurse without end.
void PrintHookOrder() {
  std::printf("hook ran\n");
  ShutDown("nested");  // a second call returns at once
  std::printf("nested call returned\n");
}

// A message means exit code 1 and a Fatal Error line, null means code 0 and no such line; in both
// cases the hook runs before the exit.
const ShutDownCase kShutDownCases[] = {
    {"fatal", [] { ShutDown("Something broke"); }, 1, "Fatal Error: Something broke\n"},
    {"quit", [] { ShutDown(nullptr); }, 0, ""},
    {"hook after the message",
     [] {
       EngineShutdownHook = PrintHookOrder;
       ShutDown("First");
     },
     1, "Fatal Error: First\nhook ran\nnested call returned\n"},
    {"quit runs the hook too",
     [] {
       EngineShutdownHook = [] { std::printf("hook ran\n"); };
       ShutDown(nullptr);
     },
     0, "hook ran\n"},
    {"file error", [] { FatalFileError("maps/x.mp2"); }, 1, "Fatal Error: Could not open file 'maps/x.mp2'\n"},
    // Empty texts in the language file count as missing: the file stays named.
    {"empty texts",
     [] {
       // Both texts are present but empty, so the built-in wording has to appear. The length
       // passed leaves out the terminating zero byte.
       static const char kEmpty[] = "2938 \"\"\n2939 \"\"\n";
       g_Language = ParseLanguageText(kEmpty, sizeof kEmpty - 1);
       FatalFileProblem("data/cdv.pk2", "not a valid data pack");
     },
     1, "Fatal Error: Could not open file 'data/cdv.pk2': not a valid data pack\n"},
};

TEST_F(EngineTest, ShutDownPrintsAndExits) {
  for (const ShutDownCase& c : kShutDownCases) {
    TempDir dir;
    EXPECT_EXIT(
        {
          CaptureStdout(dir.File("out"));
          c.run();
          std::printf("ShutDown returned\n");
        },
        ::testing::ExitedWithCode(c.exitCode), "")
        << c.name;
    EXPECT_EQ(dir.Read("out"), c.stdoutText) << c.name;
  }
}

TEST_F(EngineTest, ShutDownCutsALongMessage) {
  TempDir dir;
  std::string longText(3000, 'x');
  EXPECT_EXIT(
      {
        CaptureStdout(dir.File("out"));
        ShutDown(longText.c_str());
      },
      ::testing::ExitedWithCode(1), "");
  // The message alone is cut to 767 characters; the 13 characters of the prefix and the newline
  // come on top.
  EXPECT_EQ(dir.Read("out"), "Fatal Error: " + std::string(767, 'x') + "\n");
}

TEST_F(EngineTest, ShutDownLeavesAWindowModeOnOffer) {
  struct Case {
    int screenBpp;
    // Selects the entry that must be on offer: 1 means ModeAvailability[1][0], 0 means
    // ModeAvailability[0][0].
    int depthRepaired;
  };
  for (Case c : {Case{24, 1}, Case{15, 0}, Case{8, 0}}) {
    TempDir dir;
    EXPECT_EXIT(
        {
          std::memset(ModeAvailability, 0, sizeof ModeAvailability);
          g_ScreenInfoBpp = c.screenBpp;
          CaptureStdout(dir.File("out"));
          EngineShutdownHook = [] {
            std::printf("%u %u\n", ModeAvailability[0][0].available, ModeAvailability[1][0].available);
          };
          ShutDown(nullptr);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(dir.Read("out"), c.depthRepaired ? "0 1\n" : "1 0\n") << c.screenBpp;
  }
}

TEST_F(EngineTest, WarningsFollowTheirTitleAndStopAfterFive) {
  TempDir dir;
  dir.Write("home/.keep", "");
  dir.Write("data/default2.lng", "2940 \"%1 failed at %2\"\n2941 \"Warning\"\n");
  // The first call passes 1 and prints nothing, and it does not use up one of the five; of the
  // seven that follow, steps 6 and 7 are dropped.
  EXPECT_EXIT(
      {
        cdv_test::StartPaths(dir);
        LoadLanguage();
        CaptureStdout(dir.File("out"));
        ReportWarning(1, "suppressed", 1);
        for (int i = 1; i <= 7; ++i) ReportWarning(0, "step", 1000 * i);
        std::fflush(stdout);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  std::string expected;
  for (int i = 1; i <= 5; ++i) expected += "Warning: step failed at " + std::to_string(i) + ",000\n";
  EXPECT_EQ(dir.Read("out"), expected);
}

TEST_F(EngineTest, NoWarningWhileShuttingDown) {
  TempDir dir;
  EXPECT_EXIT(
      {
        CaptureStdout(dir.File("out"));
        EngineShutdownHook = [] { ReportWarning(0, "late", 1); };
        ShutDown(nullptr);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(dir.Read("out"), "");
}

}  // namespace

/*
 * Runs a movie control against a fake clock and a null audio device, and checks what happens to
 * the picture, the sound device and the end callback. SetUp writes small movie files, opens the
 * sound effects and puts one movie control in a window; the tests then start rows of the table and
 * move the clock by hand. MovieAdvance has to be called after the clock moves, except for the full
 * screen row, which plays to its end inside MovieStart. The backend's journal shows the order in
 * which the device changes hands.
 */
#include "ui/movie/movie_control.h"

#include <string>
#include <vector>

#include "engine/movie/smjpeg.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_clock.h"
#include "platform/backend/backend_audio.h"
#include "platform/core/pixel_convert.h"
#include "platform/port/jorv_config.h"
#include "tests/engine/movie/movie_bytes.h"
#include "tests/support/game_dirs.h"
#include "tests/ui/ui_test_support.h"
#include "ui/control.h"

namespace {

using cdv_test::MovieBytes;

uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }
// Time passes and the fake device plays what it would have in that time.
void Sleep(uint32_t ms) {
  g_Now += ms;
  // One second is 11025 * 2 bytes, so a sleep of 100 ms pulls 2205 bytes through the device.
  std::vector<uint8_t> buf(11025 * 2 * ms / 1000);
  NullBackendAudioRun(buf.data(), static_cast<int>(buf.size()));
}
int g_Ends = 0;
void CountEnd() { ++g_Ends; }

// A row's index is the number given to MovieStart, so the order matters to the tests.
const MovieEntry kRows[] = {
    {"scene", 0, 0, 0, 1, 0},    // 0 in the window
    {"looped", 0, 0, 1, 1, 0},   // 1 loops
    {"none", 0, 0, 0, 1, 0},     // 2 no such file
    {"voice", 0, 0, 0, 0, 0},    // 3 sound only
    {"full", 1, 0, 0, 1, 0},     // 4 full screen
};

// Two pictures 100 ms apart and sound chunks before them.
std::string Movie() {
  // The length 4 is needed: built from the bare literal, the string would end at its first zero
  // byte and be empty.
  const std::string sound = std::string("\0\0\0\0", 4) + std::string(64, '\x11');
  return MovieBytes()
      .Sound("APCM")
      .Video(16, 8)
      .End()
      .Chunk("sndD", 0, sound)
      .Chunk("vidD", 0, "p0")
      .Chunk("vidD", 100, "p1")
      .Done()
      .bytes;
}

class MovieControlTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    Start(64, 48);
    BitmapFreePixels(&ScreenBitmap);
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 64, 48, 0);
    // A non-zero fill, two bytes a pixel, lets a test tell painted black from untouched screen.
    std::memset(ScreenBitmap.pixels, 0x77, 64 * 48 * 2);
    PixelFormat = kFormatRgb565;
    g_SoundClock = {Now, Sleep};
    g_Now = 1000;
    g_Ends = 0;
    // "none" is left out on purpose, so that row 2 has no file to open.
    for (const char* name : {"scene", "looped", "voice", "full"})
      dirs_.dir().Write(std::string("data/anim/") + name + ".mjpg", Movie());
    MovieTableSet(kRows, 5);
    InitSettings();
    SfxOpen();
    ASSERT_TRUE(SfxIsOpen());
    // Drops the entry made by SfxOpen, so a test's journal begins with what the movie does.
    NullBackendResetJournal();
    win_ = Shown(0, 0, 64, 48);
    ControlDesc d = ui_test::Desc(7, 4, 4, 16, 8, kControlMovie);
    movie_ = static_cast<MovieControl*>(MovieCreate(&d));
    WindowAddControl(win_, movie_);
    movie_->endCallback = CountEnd;
  }
  void TearDown() override {
    MovieStop(movie_);
    // One test sets this key; left in place, it would silence the movies of later tests.
    jorv_remove_config("nosound");
    MovieTableSet(nullptr, 0);
    // Stopping a movie control (and destroying one stops it) gives the
    // effects their device back: closed last, for the tests that follow.
    Stop();
    SfxClose();
    SoundClockReset();
  }
  // Holds for the two-byte screen made in SetUp, with rows of 64 pixels.
  uint16_t Pixel(int x, int y) const { return static_cast<uint16_t*>(ScreenBitmap.pixels)[y * 64 + x]; }

  cdv_test::GameDirs dirs_;
  Window* win_ = nullptr;
  MovieControl* movie_ = nullptr;
};

TEST_F(MovieControlTest, SoundTakesTheDeviceAndTheEffectsComeBack) {
  MovieStart(movie_, 0);
  ASSERT_NE(movie_->reader, nullptr);
  EXPECT_FALSE(SfxIsOpen());
  EXPECT_EQ(std::string(NullBackendJournal()), "audio-close;audio-open 11025/0/1;");
  // Effects and movie open the device with the same numbers, so the callback is what tells whose
  // it is.
  EXPECT_EQ(NullBackendAudioSpec().callback, SmjpegAudioCallback);
  EXPECT_EQ(MovieControlsPlaying(), 1);
  MovieStop(movie_);
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_TRUE(SfxIsOpen());
  EXPECT_EQ(std::string(NullBackendJournal()), "audio-close;audio-open 11025/0/1;audio-close;audio-open 11025/0/1;");
  EXPECT_EQ(MovieControlsPlaying(), 0);
}

TEST_F(MovieControlTest, SecondStartStopsTheFirst) {
  MovieStart(movie_, 0);
  SmjpegMovie* first = movie_->reader;
  ASSERT_NE(first, nullptr);
  MovieStart(movie_, 3);
  EXPECT_EQ(movie_->movie, 3u);
  EXPECT_EQ(MovieControlsPlaying(), 1);
  // The first movie's device was closed before the second opened its own.
  EXPECT_EQ(std::string(NullBackendJournal()),
            "audio-close;audio-open 11025/0/1;audio-close;audio-open 11025/0/1;audio-close;audio-open 11025/0/1;");
}

TEST_F(MovieControlTest, NosoundKeepsTheEffectsOpen) {
  jorv_insertconfig("nosound", "1");
  MovieStart(movie_, 0);
  ASSERT_NE(movie_->reader, nullptr);
  EXPECT_EQ(movie_->sound, 0u);
  EXPECT_EQ(movie_->reader->audioEnabled.load(), 0);
  EXPECT_TRUE(SfxIsOpen());
  EXPECT_EQ(std::string(NullBackendJournal()), "");
}

TEST_F(MovieControlTest, SoundThatCannotOpenPlaysSilentWithoutWaiting) {
  NullBackendFailAudioOpen(1);
  MovieStart(movie_, 0);
  // Cleared before the stop, because the effects must be able to open the device again there.
  NullBackendFailAudioOpen(0);
  ASSERT_NE(movie_->reader, nullptr);
  EXPECT_EQ(movie_->reader->audioEnabled.load(), 0);
  g_Now += 200;
  MovieAdvance(movie_);
  const uint32_t before = g_Now;
  MovieStop(movie_);
  // The clock moves only by the test or through Sleep, so an equal time means the stop did not
  // sleep.
  EXPECT_EQ(g_Now, before);  // nothing queued to wait for
  EXPECT_TRUE(SfxIsOpen());
}

TEST_F(MovieControlTest, EightBitScreenPaintsBlackAndEnds) {
  BitmapFreePixels(&ScreenBitmap);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 64, 48, 1);
  std::memset(ScreenBitmap.pixels, 0x77, 64 * 48);
  MovieStart(movie_, 0);
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_EQ(g_Ends, 1);
  const uint8_t* p = static_cast<uint8_t*>(ScreenBitmap.pixels);
  EXPECT_EQ(p[4 * 64 + 4], 0);    // the control's rectangle is black
  // The control covers x 4 to 4 + 16 - 1 = 19 and y 4 to 4 + 8 - 1 = 11, so this is its last
  // pixel.
  EXPECT_EQ(p[11 * 64 + 19], 0);
  EXPECT_EQ(p[12 * 64 + 20], 0x77);  // outside it is not
}

TEST_F(MovieControlTest, MissingFileEndsAtOnce) {
  MovieStart(movie_, 2);
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_EQ(g_Ends, 1);
  EXPECT_TRUE(SfxIsOpen());
  MovieStart(movie_, 99);  // no such row
  EXPECT_EQ(g_Ends, 2);
}

TEST_F(MovieControlTest, EndStopsOrLoopsOrHoldsTheLastFrame) {
  MovieStart(movie_, 0);
  // Ten steps make 600 ms, well past the second picture at 100 ms.
  for (int i = 0; i < 10 && movie_->reader; ++i) {
    g_Now += 60;
    MovieAdvance(movie_);
  }
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_EQ(g_Ends, 1);

  MovieStart(movie_, 1);
  for (int i = 0; i < 20; ++i) {
    g_Now += 60;
    MovieAdvance(movie_);
  }
  ASSERT_NE(movie_->reader, nullptr);  // rewound by itself
  // The file has two pictures, so a third one taken proves the rewind; looping does not call the
  // end callback.
  EXPECT_GT(movie_->reader->picturesTaken, 2u);
  EXPECT_EQ(g_Ends, 1);

  movie_->holdLastFrame = 1;
  MovieStart(movie_, 0);
  for (int i = 0; i < 10; ++i) {
    g_Now += 60;
    MovieAdvance(movie_);
  }
  EXPECT_NE(movie_->reader, nullptr);  // the last picture stays
  EXPECT_EQ(g_Ends, 2);                // and the end is told once
}

TEST_F(MovieControlTest, HidingTheControlStopsTheMovie) {
  MovieStart(movie_, 0);
  ASSERT_NE(movie_->reader, nullptr);
  ControlClearState(movie_, kStateVisible);
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_TRUE(SfxIsOpen());
}

TEST_F(MovieControlTest, FullScreenPlaysToTheEndOrAKey) {
  BackendEvent key{};
  key.type = kBackendEventKeyDown;
  // Queued before the start, since MovieStart returns only when a full screen movie is over.
  NullBackendPushEvent(key);
  MovieStart(movie_, 4);
  EXPECT_EQ(movie_->reader, nullptr);
  EXPECT_EQ(g_Ends, 1);
  EXPECT_LT(g_Now, 1100u);  // the key ended it before the second picture
  EXPECT_EQ(Pixel(0, 0), 0);  // painted black first
  MovieStart(movie_, 4);
  EXPECT_EQ(g_Ends, 2);
  EXPECT_GE(g_Now, 1090u);
}

TEST_F(MovieControlTest, RefreshOfAStandInOnlyInvalidatesIt) {
  ControlDesc d = ui_test::Desc(8, 30, 4, 8, 8, kControlMovie);
  ui_test::TestControl* plain = ui_test::AddTestControl(win_, d);
  // The descriptor says kControlMovie, but the object is a TestControl, so its kind alone does not
  // make it a movie control.
  EXPECT_EQ(AsMovieControl(plain), nullptr);
  EXPECT_EQ(AsMovieControl(movie_), movie_);
  MovieRefresh(plain, 1);
  MovieStart(plain, 0);  // not a movie control: nothing
  EXPECT_EQ(MovieControlsPlaying(), 0);
}

TEST_F(MovieControlTest, MessagesStartAndSetTheEndCallback) {
  // Cleared so that the count can only rise through the callback that message 136 installs.
  movie_->endCallback = nullptr;
  UiMessage set = ui_test::Msg(136, 7, reinterpret_cast<uintptr_t>(&CountEnd));
  movie_->HandleMessage(&set);
  // Movie 2 has no file and ends at once, which shows in one step that the start and the callback
  // both worked.
  UiMessage start = ui_test::Msg(151, 7, 2);
  EXPECT_EQ(movie_->HandleMessage(&start), 0);
  EXPECT_EQ(g_Ends, 1);
}

}  // namespace

/*
 * Drives the CD music against the null backend, which supplies a drive, a disc and a mixer and
 * reports what was played and set. The fixture opens the music with a fake clock, so fades advance
 * only when a test moves the time and calls CdMusicUpdate. Requests go in through the play, pause
 * and volume calls; results are read from CdMusicGetStatus on one side and from the backend's
 * track and mixer level on the other.
 */
#include "engine/music/cd_music.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/sound/sound_clock.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/engine_settings.h"

namespace {

uint32_t g_Now = 5000;
uint32_t Now() { return g_Now; }
void Sleep(uint32_t ms) { g_Now += ms; }

class CdMusic : public ::testing::Test {
 protected:
  void SetUp() override {
    g_SoundClock = {Now, Sleep};
    g_Now = 5000;
    const char* drives[] = {"/dev/cdrom"};
    NullBackendSetCdDrives(drives, 1);
    BackendInit(kBackendInitCdrom);
    NullBackendSetCdDisc(48);
    // 33 is the level found before the music opens; later checks expect it back.
    NullBackendSetMixer(1, 33);
    InitSettings();
    g_EngineSettings->word[kEngineSettingMusicVolume] = 80;
    CdMusicReset();
    // The drive must be chosen before opening: with -1 the music becomes unavailable.
    CdMusicDrive = 0;
    CdMusicOpen();
    ASSERT_TRUE(CdMusicGetStatus().open);
  }
  void TearDown() override {
    CdMusicReset();
    CdMusicDrive = -1;
    BackendQuit();
    NullBackendSetCdDrives(nullptr, 0);
    SoundClockReset();
  }
  // Pumps the music every ms for ms milliseconds.
  static void Run(uint32_t ms) {
    for (uint32_t i = 0; i < ms; ++i) {
      ++g_Now;
      CdMusicUpdate();
    }
  }
  // Lets the drive report the end of the playing track and pumps until the
  // music notices (the drive is asked every 1024 calls).
  static void EndTrack() {
    // The loop stops as soon as a new track plays. The clock stands still meanwhile, so the
    // restart can't depend on elapsed time.
    NullBackendSetCdStatus(1);
    for (int i = 0; i < 1024 && NullBackendCdPlaying() < 0; ++i) CdMusicUpdate();
  }
};

TEST_F(CdMusic, MixerGetsMasterTimesTrackVolume) {
  CdMusicPlayCategory(kCdMusicGame);
  ASSERT_GE(CdMusicGetStatus().currentTrack, 3);
  EXPECT_EQ(NullBackendMixerCd(), 52);  // 80 x 65 %
  CdMusicStop();
  // 80 x 88 % is 70.4, and the mixer gets the whole part.
  CdMusicPlayCategory(kCdMusicTitle);
  Run(20);  // a fade step runs at most every 15 ms
  EXPECT_EQ(CdMusicGetStatus().currentTrack, 2);
  EXPECT_EQ(NullBackendCdPlaying(), 1);  // row 2 is the disc's second track
  EXPECT_EQ(NullBackendMixerCd(), 70);  // 80 x 88 %
}

TEST_F(CdMusic, ChangeOfCategoryFadesOutThenStartsAGameTrack) {
  CdMusicPlayCategory(kCdMusicTitle);
  ASSERT_EQ(CdMusicGetStatus().currentTrack, 2);
  CdMusicPlayCategory(kCdMusicGame);
  std::vector<int> fades;
  uint32_t lastStep = g_Now;
  // The time limit, 2000 ms after the start, keeps a fade that never completes from hanging the
  // loop.
  while (CdMusicGetStatus().currentTrack == 2 && g_Now < 7000) {
    const int before = CdMusicGetStatus().fadePercent;
    ++g_Now;
    CdMusicUpdate();
    // Steps count only while the old track is current; the jump back to 100 for the new track
    // would break the falling order checked below.
    if (CdMusicGetStatus().fadePercent != before && CdMusicGetStatus().currentTrack == 2) {
      EXPECT_GE(g_Now - lastStep, 15u);
      lastStep = g_Now;
      fades.push_back(CdMusicGetStatus().fadePercent);
    }
  }
  ASSERT_FALSE(fades.empty());
  for (size_t i = 1; i < fades.size(); ++i) EXPECT_LT(fades[i], fades[i - 1]);
  EXPECT_LE(fades.back(), 5);
  const CdMusicStatus s = CdMusicGetStatus();
  EXPECT_GE(s.currentTrack, 3);
  EXPECT_LE(s.currentTrack, 47);
  EXPECT_EQ(s.fadePercent, 100);
  EXPECT_EQ(s.pendingTrack, -2);
}

TEST_F(CdMusic, TwentyTrackEndsNeverRepeatThePreviousThree) {
  CdMusicPlayCategory(kCdMusicGame);
  Run(20);
  std::vector<int> played{CdMusicGetStatus().currentTrack};
  for (int i = 0; i < 20; ++i) {
    EndTrack();
    const int t = CdMusicGetStatus().currentTrack;
    ASSERT_GE(t, 3);
    // Looks at the last three entries, or at fewer while the list is still short.
    for (size_t k = played.size() >= 3 ? played.size() - 3 : 0; k < played.size(); ++k) EXPECT_NE(t, played[k]);
    played.push_back(t);
  }
}

TEST_F(CdMusic, TitleStartsAgainWhenItEnds) {
  CdMusicPlayCategory(kCdMusicTitle);
  EndTrack();
  EXPECT_EQ(CdMusicGetStatus().currentTrack, 2);
  EXPECT_EQ(NullBackendCdPlaying(), 1);
}

TEST_F(CdMusic, PausesNestAndRequestsWhilePausedAreIgnored) {
  CdMusicPlayCategory(kCdMusicTitle);
  CdMusicPlayCategory(kCdMusicTitle);  // already current: nothing
  EXPECT_EQ(CdMusicGetStatus().currentTrack, 2);
  CdMusicPause();
  CdMusicPause();
  EXPECT_EQ(NullBackendCdPlaying(), -1);
  CdMusicPlayCategory(kCdMusicGame);
  EXPECT_EQ(CdMusicGetStatus().currentTrack, -1);
  // Two pauses need two resumes, so the first one leaves the drive silent.
  CdMusicResume();
  EXPECT_EQ(CdMusicGetStatus().currentTrack, -1);
  CdMusicResume();
  CdMusicResume();  // never below 0
  Run(20);
  EXPECT_EQ(CdMusicGetStatus().pauseDepth, 0);
  // The title track returns, not a game track: the request made during the pause was dropped, not
  // postponed.
  EXPECT_EQ(CdMusicGetStatus().currentTrack, 2);
}

TEST_F(CdMusic, MixerVolumeIsRestoredAtClose) {
  CdMusicPlayCategory(kCdMusicGame);
  EXPECT_NE(NullBackendMixerCd(), 33);
  CdMusicClose();
  EXPECT_EQ(NullBackendMixerCd(), 33);
  EXPECT_EQ(NullBackendCdOpenCount(), 0);
}

TEST_F(CdMusic, VolumeZeroClosesAndAVolumeReopensWithTheLastCategory) {
  CdMusicPlayCategory(kCdMusicTitle);
  CdMusicSetVolume(0, -1, -1);
  EXPECT_FALSE(CdMusicGetStatus().open);
  // No category is requested again; reopening has to remember the title by itself.
  CdMusicSetVolume(50, -1, -1);
  EXPECT_TRUE(CdMusicGetStatus().open);
  EXPECT_EQ(CdMusicGetStatus().currentTrack, 2);
  EXPECT_EQ(NullBackendMixerCd(), 44);  // 50 x 88 %
}

TEST_F(CdMusic, NoDriveMakesTheMusicUnavailable) {
  // The fixture has already opened the music, so it is reset before the drive is taken away.
  CdMusicReset();
  CdMusicDrive = -1;
  CdMusicOpen();
  EXPECT_TRUE(CdMusicGetStatus().unavailable);
  CdMusicPlayCategory(kCdMusicGame);
  CdMusicUpdate();
  EXPECT_EQ(NullBackendCdPlaying(), -1);
}

TEST_F(CdMusic, MixerCdVolumeReadsZeroWithoutADevice) {
  EXPECT_EQ(MixerGetCdVolume(), 80);  // the music's own level while open
  CdMusicReset();
  EXPECT_EQ(MixerGetCdVolume(), 33);
  // The level of 90 must not show through when there is no device.
  NullBackendSetMixer(0, 90);
  EXPECT_EQ(MixerGetCdVolume(), 0);
}

}  // namespace

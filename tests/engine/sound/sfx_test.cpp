/*
 * Plays sounds from small made-up packs on the null backend's device and checks the exact samples
 * that come out, with the handles, voices and sample records behind them. A test opens its pack
 * with OpenWith, starts voices through SfxPlay and calls Mix, which runs the device callback on
 * the test's own thread, so how far a voice has played is exact. The last test instead runs the
 * callback on a second thread, and the PcmConvert test needs no device.
 */
#include <atomic>
#include <thread>

#include "engine/sound/pcm_convert.h"
#include "engine/sound/sound_desc.h"
#include "tests/engine/sound/sound_fixture.h"

namespace {

using cdv_test::Desc;
using cdv_test::Pcm16;
using cdv_test::SoundFixture;

class Sfx : public SoundFixture {};

TEST_F(Sfx, TwoFullVoicesClipAt32767) {
  OpenWith({PackWriterNamed("loud.raw", Pcm16({30000, 30000, -30000, -30000}))});
  const SoundDesc d = Desc("loud.raw");
  ASSERT_GT(SfxPlay(&d, 0, 100, -1, 0), 0);
  ASSERT_GT(SfxPlay(&d, 0, 100, -1, 0), 0);
  // The sum of 60000 must be held at 32767; plain 16-bit wrap-around would give -5536.
  const std::vector<int16_t> out = cdv_test::SoundFixture::Mix(4);
  EXPECT_EQ(out, (std::vector<int16_t>{32767, 32767, -32768, -32768}));
}

TEST_F(Sfx, LoopRestartsSeamlesslyAndOneShotFreesItsSlotAtItsLastSample) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({128, 256, 384})), PackWriterNamed("b.raw", Pcm16({1280, 2560}))});
  const SoundDesc a = Desc("a.raw"), b = Desc("b.raw");
  SfxPlay(&a, 1, 100, -1, 0);
  SfxPlay(&b, 0, 100, -1, 0);
  // Two samples use up b but leave a at its third, so the next mix begins with 384.
  EXPECT_EQ(Mix(2), (std::vector<int16_t>{128 + 1280, 256 + 2560}));
  EXPECT_EQ(SlotsTaken(), 1);  // the one-shot left at its last sample
  // The loop keeps its place across callbacks and wraps without a gap.
  EXPECT_EQ(Mix(5), (std::vector<int16_t>{384, 128, 256, 384, 128}));
}

TEST_F(Sfx, MixVolumeFollowsTheEffectsVolume) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({1000}))}, 50);
  const SoundDesc a = Desc("a.raw");
  const int32_t h = SfxPlay(&a, 1, 100, -1, 0);
  // The voice's own 100 percent of the effects' 50, on a scale of 128, gives 64. Halving the voice
  // gives 32, and raising the master to 100 brings the playing voice back to 64.
  EXPECT_EQ(SfxFindVoice(h)->mixVolume.load(), 64);
  EXPECT_EQ(Mix(1)[0], 1000 * 64 / 128);
  SfxSetVolumeByHandle(h, 50);
  EXPECT_EQ(SfxFindVoice(h)->mixVolume.load(), 32);
  SfxSetMasterVolume(100);
  EXPECT_EQ(SfxFindVoice(h)->mixVolume.load(), 64);
  SfxSetVolumeByHandle(h, -1);
  EXPECT_EQ(SfxFindVoice(h)->volume, 50);
}

TEST_F(Sfx, SeventeenthSoundGetsAHandleAndIsSilent) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({1, 1, 1, 1}))});
  const SoundDesc a = Desc("a.raw");
  for (int i = 0; i < kSfxSlots; ++i) ASSERT_GT(SfxPlay(&a, 1, 100, -1, 0), 0);
  const int32_t h = SfxPlay(&a, 1, 100, -1, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(SfxFindVoice(h)->inSlot.load(), 0);
  // Each voice in a slot adds 1, so a seventeenth one mixed in would show as 17.
  EXPECT_EQ(Mix(1)[0], 16);
  SfxStopByHandle(h);
  EXPECT_EQ(SfxFindVoice(h), nullptr);
  SfxStopByHandle(h);  // a handle of a voice gone is ignored
}

TEST_F(Sfx, QuietCountRefusesOneShotsButNotLoops) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({1}))});
  const SoundDesc a = Desc("a.raw");
  SfxQuietCount = 1;
  EXPECT_EQ(SfxPlay(&a, 0, 100, -1, 0), -1);
  EXPECT_GT(SfxPlay(&a, 1, 100, -1, 0), 0);
  SfxQuietCount = 0;
  EXPECT_EQ(SfxPlay(&g_SoundDescs[0], 1, 100, -1, 0), -1);  // a blank row
}

TEST_F(Sfx, DelayedStartPadsSilence) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({7, 7}))});
  const SoundDesc a = Desc("a.raw");
  // 500 ms at 11025 two-byte samples a second is 11025 bytes, an odd number that would split a
  // sample, so 5512 silent samples go ahead of the two real ones.
  const int32_t h = SfxPlay(&a, 0, 100, -1, cdv_test::g_FakeNow + 500);
  const SfxVoice* v = SfxFindVoice(h);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->padded, 1);
  // 11025 bytes of silence are 11024 when rounded to whole samples.
  ASSERT_EQ(v->pcm->count, 11024u / 2 + 2);
  EXPECT_EQ(v->pcm->samples[11024 / 2 - 1], 0);
  EXPECT_EQ(v->pcm->samples[11024 / 2], 7);
  // A tick already past means now, and the sound is shared with no padding.
  const int32_t now = SfxPlay(&a, 0, 100, -1, cdv_test::g_FakeNow - 5);
  EXPECT_EQ(SfxFindVoice(now)->pcm->count, 2u);
}

TEST_F(Sfx, VoicesOfOneSoundShareTheirSamplesAndIdleVoicesAreReused) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({5}))});
  const SoundDesc a = Desc("a.raw");
  const int32_t h1 = SfxPlay(&a, 0, 100, -1, 0);
  const int32_t h2 = SfxPlay(&a, 0, 100, -1, 0);
  EXPECT_EQ(SfxFindVoice(h1)->pcm, SfxFindVoice(h2)->pcm);
  EXPECT_EQ(SfxFindVoice(h1)->pcm->shares, 2);
  Mix(1);  // both end
  const int32_t h3 = SfxPlay(&a, 0, 100, -1, 0);
  EXPECT_EQ(h3, h2 + 1);
  EXPECT_EQ(SfxFindVoice(h2), nullptr);  // the reused voice answers to its new handle only
  // A voice that has ended can still be found by its handle until it is reused or released.
  EXPECT_NE(SfxFindVoice(h1), nullptr);
  // Stopping by name also releases voices that have already ended, and the sample record goes with
  // them.
  SfxStopByName(&a);
  EXPECT_EQ(g_SfxSamples, nullptr);
}

TEST_F(Sfx, HousekeepingReleasesFinishedVoicesButKeepsOneForReuse) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({5}))});
  const SoundDesc a = Desc("a.raw");
  for (int i = 0; i < 3; ++i) SfxPlay(&a, 0, 100, -1, 0);
  Mix(1);
  cdv_test::g_FakeNow += 600;
  SfxHousekeep();
  ASSERT_NE(g_SfxSamples, nullptr);
  int voices = 0;
  for (SfxVoice* v = g_SfxSamples->voices; v; v = v->next) ++voices;
  EXPECT_EQ(voices, 1);
}

TEST_F(Sfx, ClosedDeviceAndNosoundPlayNothing) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({5}))});
  const SoundDesc a = Desc("a.raw");
  // Volume 0 closes the device, and the next volume above 0 opens it again.
  SfxSetMasterVolume(0);
  EXPECT_FALSE(SfxIsOpen());
  EXPECT_EQ(SfxPlay(&a, 0, 100, -1, 0), -1);
  SfxSetMasterVolume(40);
  EXPECT_TRUE(SfxIsOpen());
  EXPECT_EQ(NullBackendAudioSpec().rate, 11025);
  EXPECT_EQ(NullBackendAudioSpec().format, kBackendAudioS16Sys);
}

TEST_F(Sfx, FailedOpenWarnsAndStaysSilent) {
  OpenWith({PackWriterNamed("a.raw", Pcm16({5}))});
  SfxClose();
  NullBackendFailAudioOpen(1);
  SfxOpen();
  // TearDown does not undo the forced failure, so it is lifted here before it can reach another
  // test's OpenWith.
  NullBackendFailAudioOpen(0);
  EXPECT_FALSE(SfxIsOpen());
  const SoundDesc a = Desc("a.raw");
  EXPECT_EQ(SfxPlay(&a, 1, 100, -1, 0), -1);
}

TEST(PcmConvert, EightBitClockAt22050BecomesSixteenBitAt11025) {
  const uint8_t src[6] = {128, 128, 255, 255, 0, 2};
  const std::vector<int16_t> out = PcmToDevice(src, sizeof src, 8, 1, 22050);
  // Bytes are centred on 128 and each pair becomes one sample by its mean: 0 and 2 give -32768 and
  // -32256, so -32512.
  EXPECT_EQ(out, (std::vector<int16_t>{0, 127 * 256, (-128 * 256 + -126 * 256) / 2}));
  const SoundDesc& clock = g_SoundDescs[5];
  EXPECT_EQ(+clock.bits, 8);
  EXPECT_EQ(+clock.rate, 22050);
  EXPECT_EQ(PcmToDevice(src, sizeof src, clock.bits, clock.channels, clock.rate).size(), 3u);
}

// The device thread mixes while the main thread plays and stops voices; run
// under ThreadSanitizer to see that what they share is ordered.
TEST_F(Sfx, MixerThreadAgainstPlayAndStop) {
  OpenWith({PackWriterNamed("a.raw", Pcm16(std::vector<int16_t>(300, 100))),
            PackWriterNamed("b.raw", Pcm16(std::vector<int16_t>(40, -100)))});
  const SoundDesc a = Desc("a.raw"), b = Desc("b.raw");
  std::atomic<bool> done{false};
  std::thread mixer([&] {
    // 1024 bytes are 512 samples, longer than either sound, so a one-shot in a slot ends within
    // one callback while the main thread may still be using its handle.
    std::vector<uint8_t> buf(1024);
    while (!done.load()) NullBackendAudioRun(buf.data(), static_cast<int>(buf.size()));
  });
  for (int i = 0; i < 400; ++i) {
    const int32_t h = SfxPlay(i % 3 ? &a : &b, i % 5 == 0, 100, -1, 0);
    SfxSetVolumeByHandle(h, i % 100);
    // Odd rounds stop their own voice; even ones leave it to the mixer, a later stop by name or
    // SfxClose.
    if (i % 2) SfxStopByHandle(h);
    if (i % 50 == 0) SfxStopByName(&a);
  }
  // Must come before the join, or the mixer would loop for ever.
  done = true;
  mixer.join();
  SfxClose();
  EXPECT_EQ(g_SfxSamples, nullptr);
}

}  // namespace

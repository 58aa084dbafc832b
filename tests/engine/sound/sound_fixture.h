// Sounds in a pack of their own, the fake sound device open and a clock the
// test steps by hand.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_clock.h"
#include "platform/backend/backend_audio.h"
#include "platform/backend/backend_null.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/pack_writer.h"

namespace cdv_test {

inline uint32_t g_FakeNow = 1000;
inline uint32_t FakeNow() { return g_FakeNow; }
inline void FakeSleep(uint32_t ms) { g_FakeNow += ms; }

// 16-bit little-endian bytes of the samples.
inline std::string Pcm16(const std::vector<int16_t>& s) {
  std::string out;
  for (int16_t v : s) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
  return out;
}

class SoundFixture : public ::testing::Test {
 protected:
  // items: pack items by name.
  void OpenWith(const std::vector<PackWriterItem>& items, int effectsVolume = 100) {
    const char* texts = "2935 \"The data ran short\"\n2937 \"Item %1 (%2) is in no pack\"\n";
    g_Language = ParseLanguageText(texts, static_cast<uint32_t>(std::strlen(texts)));
    ASSERT_TRUE(PackWriterSave(dirs_.Data("data/sfx.pk2"), items));
    PackOpen("./data/sfx.pk2");
    InitSettings();
    g_EngineSettings->word[kEngineSettingSfxVolume] = static_cast<uint32_t>(effectsVolume);
    g_FakeNow = 1000;
    g_SoundClock = {FakeNow, FakeSleep};
    SfxQuietCount = 0;
    SfxOpen();
    ASSERT_TRUE(SfxIsOpen());
  }
  void TearDown() override {
    SfxClose();
    PackCloseAll();
    FreeLanguage();
    SoundClockReset();
    SfxQuietCount = 0;
  }
  // Runs the device's callback for n output samples.
  static std::vector<int16_t> Mix(int n) {
    std::vector<int16_t> out(static_cast<size_t>(n), 0x5555);
    EXPECT_EQ(NullBackendAudioRun(reinterpret_cast<uint8_t*>(out.data()), n * 2), 1);
    return out;
  }
  static int SlotsTaken() {
    int n = 0;
    for (auto& s : g_SfxSlots) n += s.load() != nullptr;
    return n;
  }
  GameDirs dirs_;
};

// A sound table row named like a pack item.
inline SoundDesc Desc(const char* name, uint8_t bits = 16, uint16_t rate = 11025) {
  SoundDesc d{};
  std::strncpy(d.name, name, sizeof d.name - 1);
  d.channels = 1;
  d.bits = bits;
  d.rate = rate;
  return d;
}

}  // namespace cdv_test

// The world reads the per-user settings from the record the rest of the game
// uses, each word at the byte offset where it lies.
#include <gtest/gtest.h>

#include <cstring>

#include "scenario/settings.h"
#include "world/state/economy_state.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"

namespace {

class SettingsWords : public ::testing::Test {
 protected:
  void SetUp() override {
    StandInReset();
    GameStateReset();
    saved_ = g_GameSettings;
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
  }
  void TearDown() override {
    g_GameSettings = saved_;
    StandInReset();
  }
  void PutAt(int byteOffset, uint32_t value) {
    std::memcpy(reinterpret_cast<uint8_t*>(&settings_) + byteOffset, &value, sizeof value);
  }
  GameSettings settings_{};
  GameSettings* saved_ = nullptr;
};

}  // namespace

TEST_F(SettingsWords, ReadFromTheInstalledRecordAtTheirByteOffsets) {
  const struct {
    int offset;
    uint32_t value;
  } words[] = {{56, 1}, {84, 1}, {96, 1}, {100, 1}, {447, 2}, {552, 2}};
  for (const auto& w : words) PutAt(w.offset, w.value);
  for (const auto& w : words) EXPECT_EQ(GameSettingsWordAt(w.offset), w.value) << w.offset;
  // Beyond the record nothing is read.
  EXPECT_EQ(GameSettingsWordAt(608), 0u);
  EXPECT_EQ(GameSettingsWordAt(-1), 0u);
}

TEST_F(SettingsWords, EraOverrideAtByte447WinsOverTheYear) {
  g_GameState.date.year = 1890;
  EXPECT_EQ(GetEra(), 3);
  PutAt(447, 1);
  EXPECT_EQ(GetEra(), 1);
  // The word at 444 is another word: it alone overrides nothing.
  PutAt(447, 0);
  reinterpret_cast<uint8_t*>(&settings_)[444] = 1;
  EXPECT_EQ(GetEra(), 3);
}

// A switch typed alone does not follow the player into a network game: the
// machine that typed it and a fresh one play the same lock-step game to the
// same world, while alone the switch does change the game.
#include <gtest/gtest.h>

#include <string>

#include "net/chat.h"
#include "platform/core/language.h"
#include "sim/trains/train_speed.h"
#include "tests/support/scripted_game.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "world/state/calendar.h"

namespace {

using cdv_test::ScriptedGame;

constexpr uint32_t kSeed = 20240531;
constexpr uint32_t kDays = 40;

uint64_t Play(bool typedFirst, bool lockStep) {
  TypedSwitchesClear();
  if (typedFirst) {
    ChatCommand(("go " + std::string(GetText(2732))).c_str());
    EXPECT_EQ(g_FastTrains, 1);
  }
  ScriptedGame game(kSeed);
  if (lockStep) game.UseLockStep(320);
  EXPECT_TRUE(game.Setup()) << game.failure;
  if (lockStep)
    game.PlayTo(game.startClock + kDays * kMinutesPerDay);
  else
    ScriptedGame::PlayDays(kDays);
  const uint64_t hash = ScriptedGame::Hash();
  TypedSwitchesClear();
  return hash;
}

TEST(ChatLockstep, TheFastTrainsSwitchTypedAloneKeepsPeersEqual) {
  std::string lng, error;
  ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &lng, &error)) << error;
  FreeLanguage();
  g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
  // Alone the trains aim for twice their speed.
  EXPECT_NE(Play(false, false), Play(true, false));
  // In a session the switch is gone: both machines end in the same world.
  EXPECT_EQ(Play(false, true), Play(true, true));
  FreeLanguage();
}

}  // namespace

// The game played by a program of the model alone: no screens, no views, no
// sound, no event pump and no fonts, only the model, the core and the null
// backend. It must make the very world the whole game makes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/resource_cache.h"
#include "tests/support/scripted_game.h"
#include "world/state/idle_pump.h"
#include "world/state/view_notify.h"

using cdv_test::ScriptedGame;

TEST(ModelHeadless, NothingOfThePresentationIsInstalled) {
  EXPECT_EQ(std::memcmp(&g_ViewNotify, &kNoViewNotify, sizeof g_ViewNotify), 0);
  EXPECT_EQ(g_IdlePumpInput, nullptr);
  EXPECT_EQ(g_ResourceKindHooks.fontCreate, nullptr);
  EXPECT_EQ(g_ResourceKindHooks.fontDestroy, nullptr);
  EXPECT_EQ(g_ResourceKindHooks.shadeTableRefresh, nullptr);
}

TEST(ModelHeadless, TheFreightScriptMakesTheFixedWorld) {
  ScriptedGame game(cdv_test::kFreightSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  game.PlayDays(cdv_test::kFreightDays);
  EXPECT_EQ(cdv_test::kFreightWorldHash, ScriptedGame::Hash()) << std::hex << ScriptedGame::Hash();
}

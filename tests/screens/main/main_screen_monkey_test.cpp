// Random pointer, button and key events fed to the main screen: no
// sanitizer report, no box left waiting, and every command the screen sends
// is taken by the executor (it prints a refusal otherwise).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/random.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/input/input_queue.h"

namespace {

class MainScreenMonkey : public cdv_test::MainScreenGame {};

TEST_F(MainScreenMonkey, RandomInputSendsOnlyCommandsThatRun) {
  g_GameState.game_speed = 0;
  uint32_t seed = 20261215;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  // Keys the screen reacts to, and some it does not; quitting is answered no.
  const uint32_t keys[] = {'6', '7', '8', '9', '0', 'g', 'd', 27, 273, 274, 275, 276, 286, 290, 'x', 'b', 't'};
  testing::internal::CaptureStdout();
  for (int round = 0; round < 120; ++round) {
    cdv_test::PlayerScript script;
    script.AnswerEveryBox([](const std::string&) { return 103; });
    script.Do([&] {
      for (int k = 0; k < 12; ++k) {
        const uint32_t what = next(10);
        const int x = static_cast<int>(next(1024)), y = static_cast<int>(next(768));
        if (what < 5) {
          cdv_test::PushPointer(6, x, y, next(2) ? 0x400 : 0);
        } else if (what < 8) {
          const bool right = what == 7;
          cdv_test::PushPointer(right ? 4 : 2, x, y, right ? 0x800 : 0x400);
          cdv_test::PushPointer(right ? 5 : 3, x, y, 0);
        } else {
          const uint32_t key = keys[next(sizeof keys / sizeof keys[0])];
          const uint32_t mods = next(4) == 0 ? 4 : 0;
          cdv_test::PlayerScript::PushKey(7, key, mods, key < 256 && !mods ? key : 0);
          cdv_test::PlayerScript::PushKey(8, key, mods, key < 256 && !mods ? key : 0);
        }
      }
    });
    // Now and then a tool button, so the tools see the pointer too.
    static const int32_t kButtons[] = {206, 207, 208, 221};
    if (round % 3 == 0) script.Click(kButtons[next(4)]);
    ASSERT_TRUE(script.Run(20000)) << round;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find("refused"), std::string::npos) << out;
}

}  // namespace

/*
 * Runs an event's effects through the scope check, which counts each effect whose company or
 * player scope is missing and names it in a message box.
 */
#include "screens/events/event_effect_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "screens/dialogs/message_box.h"
#include "tests/support/headless_game.h"

namespace {

TEST(EventEffectText, TheScopeCheckLooksAtSetOneOnlyForQuestions) {
  const std::string texts = "1624 \"Company money\"\n1625 \"Player money\"\n2204 \"%1 needs a company\"\n2205 \"%1 needs a player\"\n";
  g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  cdv_test::HeadlessUi ui(cdv_test::MessageBoxItems());
  cdv_test::PlayerScript player;
  player.AnswerEveryBox([](const std::string&) { return 104; });
  EventRecord e;
  EventInit(&e);
  e.effects[0][5] = 3;   // company money: needs a company
  // Set 1 counts only once message_mode is kMessageQuestion, so the first check returns 1 and the
  // second 2.
  e.effects[1][6] = -2;  // player money, in set 1
  e.effects[0][8] = 0;
  EXPECT_EQ(EventCheckEffectScopes(&e), 1);
  // The %1 of text 2204 is filled with the effect's label and value, "Company money  3".
  EXPECT_EQ(player.boxes(), std::vector<std::string>{"Company money  3 needs a company"});
  e.message_mode = kMessageQuestion;
  EXPECT_EQ(EventCheckEffectScopes(&e), 2);
  // Boxes accumulate over both checks, so only the newest is compared.
  EXPECT_EQ(player.boxes().back(), "Player money  -2 needs a player");
  // With both scopes set, the same two effects pass.
  e.scope_companies = e.scope_players = 1;
  EXPECT_EQ(EventCheckEffectScopes(&e), 0);
  EventDestroy(&e, 0);
  FreeLanguage();
}
}  // namespace

#include "screens/events/event_effect_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "screens/message_box.h"

namespace {
std::vector<std::string> g_Boxes;

TEST(EventEffectText, TheScopeCheckLooksAtSetOneOnlyForQuestions) {
  const std::string texts = "1624 \"Company money\"\n1625 \"Player money\"\n2204 \"%1 needs a company\"\n2205 \"%1 needs a player\"\n";
  g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  g_Boxes.clear();
  g_MessageBoxStandIn = [](const char* text, int, char*, int, int) {
    g_Boxes.push_back(text);
    return 104;
  };
  EventRecord e;
  EventInit(&e);
  e.effects[0][5] = 3;   // company money: needs a company
  e.effects[1][6] = -2;  // player money, in set 1
  e.effects[0][8] = 0;
  EXPECT_EQ(EventCheckEffectScopes(&e), 1);
  EXPECT_EQ(g_Boxes, std::vector<std::string>{"Company money  3 needs a company"});
  e.message_mode = kMessageQuestion;
  g_Boxes.clear();
  EXPECT_EQ(EventCheckEffectScopes(&e), 2);
  EXPECT_EQ(g_Boxes.back(), "Player money  -2 needs a player");
  e.scope_companies = e.scope_players = 1;
  EXPECT_EQ(EventCheckEffectScopes(&e), 0);
  EventDestroy(&e, 0);
  g_MessageBoxStandIn = nullptr;
  FreeLanguage();
}
}  // namespace

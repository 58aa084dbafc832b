/*
 * Checks the texts the event editor writes for effects: the value beside an effect, the effect's
 * name, and the warning when an effect needs a company or player that the event does not name. The
 * first test loads four texts of its own so that whole box messages can be compared. The others
 * share a fixture that loads the kit's English texts and frees them after each test. Expected
 * strings are mostly put together from the same language entries and money formatter, so they
 * follow changes of wording. Each test must have a language loaded before it asks for a text.
 */
#include "screens/editor/event_effect_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "screens/dialogs/message_box.h"
#include "economy/character_table.h"
#include "economy/manager_table.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/money_slider.h"
#include "sim/trains/engine_model.h"
#include "tests/support/headless_game.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"

namespace {

TEST(EventEffectText, TheScopeCheckLooksAtSetOneOnlyForQuestions) {
  const std::string texts = "1624 \"Company money\"\n1625 \"Player money\"\n2204 \"%1 needs a company\"\n2205 \"%1 needs a player\"\n";
  g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  cdv_test::HeadlessUi ui(cdv_test::MessageBoxItems());
  cdv_test::PlayerScript player;
  player.AnswerEveryBox([](const std::string&) { return 104; });
  EventRecord e;
  EventInit(&e);
  // Slider value 3 is $3,000, the amount shown in the box expected below.
  e.effects[0][5] = 3;   // company money: needs a company
  e.effects[1][6] = -2;  // player money, in set 1
  e.effects[0][8] = 0;
  // The result counts the effects whose scope is missing, with one box for each. Set 1 is passed
  // over here because the event is not yet a question.
  EXPECT_EQ(EventCheckEffectScopes(&e), 1);
  EXPECT_EQ(player.boxes(), std::vector<std::string>{"Company money  +$3,000 needs a company"});
  // As a question the event uses both sets, so the player money in set 1 now adds a second
  // complaint.
  e.message_mode = kMessageQuestion;
  EXPECT_EQ(EventCheckEffectScopes(&e), 2);
  EXPECT_EQ(player.boxes().back(), "Player money  -$2,000 needs a player");
  // Once the event names both companies and players, the same two effects raise nothing.
  e.scope_companies = e.scope_players = 1;
  EXPECT_EQ(EventCheckEffectScopes(&e), 0);
  EventDestroy(&e, 0);
  FreeLanguage();
}

// The kit's English texts, as the game reads them.
class EffectTexts : public ::testing::Test {
 protected:
  // The texts take the whole way through the language file format and its parser, and a failure to
  // format them stops the test with its error.
  void SetUp() override {
    std::string lng, error;
    ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &lng, &error)) << error;
    g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
  }
  void TearDown() override { FreeLanguage(); }
  // The buffer starts as "kept" so that two outcomes can be told apart: "kept" means the function
  // wrote nothing, while an empty string means it wrote an empty text.
  static std::string Value(int code, int32_t v) {
    char buffer[64] = "kept";
    return EventEffectValueText(buffer, sizeof buffer, code, v);
  }
  static std::string Money(double d) {
    char out[48];
    return FormatMoney(out, sizeof out, 2, 40, d);
  }
};

// The steps grow with the value: 1,000 each up to 10, then 10,000 up to 59, 100,000 up to 104 and
// 1,000,000 up to 127. So 59 gives 500,000 and 60 gives 600,000. Negative values mirror the
// positive ones.
TEST_F(EffectTexts, MoneySliderSteps) {
  const int32_t cases[][2] = {{0, 0},        {1, 1000},       {10, 10000},       {11, 20000},
                              {59, 500000},  {60, 600000},    {104, 5000000},    {105, 6000000},
                              {127, 28000000}, {-12, -30000}, {-127, -28000000}};
  for (const auto& c : cases) EXPECT_EQ(MoneySliderToDollars(c[0]), c[1]) << c[0];
}

TEST_F(EffectTexts, ValuesByFamily) {
  struct Row {
    int code;
    int32_t value;
    std::string text;
  };
  // Zero differs by family: code 5 shows it as money, 127 leaves the buffer alone and 192 writes
  // an empty text. Signs differ too: 245 shows 5 as -5, and for 241 and 298 the value -100 reads
  // as "+all".
  const Row rows[] = {
      {5, 11, "+" + Money(20000)},
      {6, -12, Money(-30000)},
      {5, 0, Money(0)},
      {127, 1, GetText(74)},
      {306, -1, GetText(73)},
      {127, 0, "kept"},
      {1, 1, GetText(2385)},
      {1, 0, "kept"},
      {7, 2, "+2"},
      {8, 25, "+25%"},
      {8, -10, "-10%"},
      {31, -3, "-3"},
      {32, 2, "+2 levels"},
      {39, 50, "50% dearer"},
      {43, 20, "20% faster"},
      {50, -1, GetText(2382)},
      {55, 0, "kept"},
      {192, 0, ""},
      {192, 1, GetText(g_CharacterTable[1].name_text)},
      {233, -100, "+" + std::string(GetText(3350))},
      {233, 0, ""},
      {235, 3, std::string(GetText(2341)) + " 3"},
      {235, 0, "kept"},
      {238, 0, GetText(2381)},
      {241, -100, "+all"},
      {245, 5, "-5"},
      {297, 12, "-30"},
      {298, -100, "+all"},
      {193, 1, GetText(2710)},
      {60, 50, "+50%"},
      {349, -99, "-99%"},
  };
  for (const Row& r : rows) EXPECT_EQ(Value(r.code, r.value), r.text) << r.code << " " << r.value;
  // Valid codes run from 0 to 349. The two codes just outside leave the buffer as it was.
  EXPECT_EQ(Value(-1, 1), "kept");
  EXPECT_EQ(Value(350, 1), "kept");
}

// The first letter is raised after the name has been put into its format, since either of them may
// begin the text. The Latin-1 conversion covers accented letters as well.
TEST_F(EffectTexts, ComposedNamesTakeTheirFamilysNameUpperCased) {
  auto upper = [](std::string s) {
    if (!s.empty()) s[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(s[0])));
    return s;
  };
  auto formatted = [&](int32_t format, int32_t name) {
    char out[256];
    return upper(FormatText(out, sizeof out, GetText(format), GetText(name)));
  };
  // Codes 62 and 95 share name 812 but differ in format, and 127 and 308 reach engine models 0 and
  // 65. Codes 0 and 400 have no name and give an empty string.
  const struct {
    int code;
    std::string name;
  } rows[] = {
      {62, formatted(69, 812)},
      {95, formatted(70, 812)},
      {273, formatted(69, 3250)},
      {296, formatted(70, 3261)},
      {127, formatted(71, EngineModelNameTexts[0])},
      {308, formatted(71, EngineModelNameTexts[65])},
      {193, formatted(2709, g_ManagerTable[0].name_text)},
      {5, GetText(1624)},
      // The end-of-scenario effects name the ending they bring.
      {1, "Scenario won, bronze"},
      {2, "Scenario won, silver"},
      {3, "Scenario won, gold"},
      {4, "Scenario lost"},
      {0, ""},
      {400, ""},
  };
  for (const auto& r : rows) EXPECT_EQ(EventEffectName(r.code), r.name) << r.code;
}

}  // namespace

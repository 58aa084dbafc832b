/*
 * Checks what firing an event does: which companies, players and territories it runs for, where
 * its effects land, and what follows, such as messages, questions, later reversals and the end of
 * the scenario. A test adds events with a condition and a trigger type, writes numbers into
 * effects[set][index], calls EventsFire with that type and reads the game state back. Effects 241
 * and 245 often serve as probes, since both write to the first game variable. Events made by
 * AddEvent hold after one firing for types 2 and 3, so tests that fire them repeatedly clear
 * fire_once first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/net_players.h"
#include "scenario/events/event_messages.h"
#include "tests/scenario/events/event_world.h"

namespace {
class EventFiring : public EventWorld {
 protected:
  // A human player (current) and a computer player, each chairing a company.
  void TwoChairs() {
    Player* human = NewPlayer(1000);
    human->human = 1;
    // Ids are kept and records looked up again, so nothing here relies on a pointer staying valid
    // across the later NewPlayer and Found calls.
    humanId = human->id;
    computerId = NewPlayer(1000)->id;
    GetPlayer(computerId)->human = 0;
    humanCompany = Found(500000)->id;
    computerCompany = Found(500000)->id;
    // A chair is recorded on both sides, in the company's chairman and the player's
    // chaired_company, and the two have to agree.
    GetCompany(humanCompany)->chairman = humanId;
    GetPlayer(humanId)->chaired_company = humanCompany;
    GetCompany(computerCompany)->chairman = computerId;
    GetPlayer(computerId)->chaired_company = computerCompany;
    g_CurrentPlayerId = static_cast<int32_t>(humanId);
    g_CurrentCompanyId = static_cast<int32_t>(humanCompany);
  }
  // The unary plus makes a plain value of the field, here and in the checks below, so the EXPECT
  // macros bind to a temporary and not to the record itself.
  static int32_t Var(uint32_t company) { return +GetCompany(company)->variables[0]; }
  uint32_t humanId = 0, computerId = 0, humanCompany = 0, computerCompany = 0;
};

TEST_F(EventFiring, ComputerChairedCompaniesAreSkippedWhenExcluded) {
  TwoChairs();
  // A bare company keyword brings companies into scope, and as an id is not zero the condition
  // holds for both.
  const uint32_t id = AddEvent("CompanyId", 3);
  Ev(id)->effects[0][253] = 1;  // company variable 1 += 1
  Ev(id)->fire_once = 0;
  EventsFire(3);
  EXPECT_EQ(Var(humanCompany), 1);
  EXPECT_EQ(Var(computerCompany), 1);
  Ev(id)->for_computer_companies = 0;
  EventsFire(3);
  EXPECT_EQ(Var(humanCompany), 2);
  EXPECT_EQ(Var(computerCompany), 1);
}

TEST_F(EventFiring, WithBothScopesOnlyChairmenAndTheirCompaniesPair) {
  TwoChairs();
  const uint32_t id = AddEvent("CompanyId > 0 AND PlayerId > 0", 3);
  ASSERT_EQ(+Ev(id)->scope_companies, 1u);
  ASSERT_EQ(+Ev(id)->scope_players, 1u);
  Ev(id)->effects[0][253] = 1;  // company variable 1 += 1
  Ev(id)->effects[0][261] = 1;  // player variable 1 += 1 (the player is in scope)
  Ev(id)->fire_once = 0;  // else only the first pair fires
  EventsFire(3);
  // Two companies and two players could form four pairs, which would count each variable to 2.
  // Only the two pairs of a chairman and his own company fire, so each stays at 1.
  EXPECT_EQ(Var(humanCompany), 1);
  EXPECT_EQ(Var(computerCompany), 1);
  EXPECT_EQ(+GetPlayer(humanId)->variables[0], 1);
  EXPECT_EQ(+GetPlayer(computerId)->variables[0], 1);
}

TEST_F(EventFiring, FireOnceHoldsExceptOnRequest) {
  SetDate(1900, 3, 1);
  const uint32_t monthly = AddEvent("True", 2, "Spring has come");
  EventsFire(2);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Spring has come"});
  EXPECT_EQ(+Ev(monthly)->has_fired, 1u);
  SetDate(1900, 4, 1);
  EventsFire(2);
  EXPECT_EQ(Messages().size(), 1u);
  AddEvent("True", 6, "On request");
  EventsFire(6);
  EventsFire(6);
  // The first event gave one message and the type 6 event two, as it fires again on each request.
  EXPECT_EQ(Messages().size(), 3u);
}

TEST_F(EventFiring, ATemporarySetIsReversedByDate) {
  SetDate(1900, 11, 1);
  const uint32_t id = AddEvent("True", 3);
  // Adds 5 to modifiers[8] for as long as the set lasts.
  Ev(id)->effects[0][8] = 5;
  Ev(id)->effects[0][241] = 7;  // a game variable: not revertible
  Ev(id)->effects_permanent[0] = 0;
  Ev(id)->duration_months[0] = 3;
  EventsFire(3);
  EXPECT_EQ(+g_GameState.modifiers[8], 5);
  ASSERT_EQ(g_EventPool->usedCount, 2u);
  const EventRecord* reversal = EventNth(1);
  EXPECT_EQ(+reversal->revert_at_date, 1u);
  // November 1900 plus 3 months is month 14, which carries over to February 1901.
  EXPECT_EQ(+reversal->revert_year, 1901);
  EXPECT_EQ(+reversal->revert_month, 2);
  EXPECT_EQ(+reversal->trigger_type, 2u);
  // The reversal holds the negated change, while the game variable's slot is left at 0 because it
  // is not undone.
  EXPECT_EQ(reversal->effects[0][8], -5);
  EXPECT_EQ(reversal->effects[0][241], 0);
  const uint32_t reversalId = EventIdOf(reversal);
  SetDate(1901, 1, 1);
  // January is a month too early, so the modifier must keep its 5.
  EventsFire(2);
  EXPECT_EQ(+g_GameState.modifiers[8], 5);
  SetDate(1901, 2, 1);
  EventsFire(2);
  EXPECT_EQ(+g_GameState.modifiers[8], 0);
  EXPECT_EQ(+GetEvent(reversalId)->has_fired, 1u);
  // The reversal has fired, so another call in the same month must not subtract again and leave
  // -5.
  EventsFire(2);
  EXPECT_EQ(+g_GameState.modifiers[8], 0);
  EXPECT_EQ(+g_GameState.variables[0], 7u);
}

// A reversal made while events of its type fire waits for their next firing.
TEST_F(EventFiring, ReversalsMadeDuringAFiringWaitForTheNext) {
  SetDate(1900, 5, 1);
  const uint32_t id = AddEvent("True", 2);
  Ev(id)->effects[0][9] = 3;
  Ev(id)->effects_permanent[0] = 0;
  // With no months to wait the reversal is due at once, in the same May.
  Ev(id)->duration_months[0] = 0;
  EventsFire(2);
  EXPECT_EQ(+g_GameState.modifiers[9], 3);
  // The date has not moved. The first event is spent and adds nothing more, so the reversal alone
  // runs and takes the 3 away.
  EventsFire(2);
  EXPECT_EQ(+g_GameState.modifiers[9], 0);
}

// A temporary set applied to a territory is undone on that territory's table.
TEST_F(EventFiring, TerritoryReversalsReachTheTerritory) {
  SetDate(1900, 5, 1);
  const uint32_t first = AddTerritory(0, 0, 1, 1, 1, 1);
  const uint32_t second = AddTerritory(0, 0, 1, 1, 1, 1);
  // Only the second territory meets this, so the first one's table shows whether effects leak to
  // other territories.
  const std::string condition = "TerritoryId = " + std::to_string(second);
  const uint32_t id = AddEvent(condition.c_str(), 3);
  Ev(id)->effects[0][10] = 4;
  Ev(id)->effects[0][51] = 1;  // track access: left out of a territory's reversal
  Ev(id)->effects_permanent[0] = 0;
  Ev(id)->duration_months[0] = 1;
  EventsFire(3);
  EXPECT_EQ(+GetTerritory(second)->modifiers[10], 4);
  EXPECT_EQ(+GetTerritory(first)->modifiers[10], 0);
  ASSERT_EQ(g_EventPool->usedCount, 2u);
  // The reversal carries the territory's id, which limits the undoing to that territory.
  EXPECT_EQ(+EventNth(1)->only_territory, static_cast<int16_t>(second));
  EXPECT_EQ(+EventNth(1)->effects[0][51], 0);
  SetDate(1900, 6, 1);
  EventsFire(2);
  EXPECT_EQ(+GetTerritory(second)->modifiers[10], 0);
  // Had the reversal been applied to the game-wide table, this would be -4.
  EXPECT_EQ(+g_GameState.modifiers[10], 0);
}

TEST_F(EventFiring, ReversalDatesSaturate) {
  SetDate(1900, 5, 1);
  const uint32_t id = AddEvent("True", 3);
  Ev(id)->effects[0][8] = 1;
  Ev(id)->effects_permanent[0] = 0;
  // The largest possible duration: the date sum must not wrap round to a year already past, or the
  // set would be undone too early.
  Ev(id)->duration_months[0] = 0xFFFFFFFFu;
  EventsFire(3);
  ASSERT_EQ(g_EventPool->usedCount, 2u);
  EXPECT_GT(+EventNth(1)->revert_year, 1900);
}

TEST_F(EventFiring, LosingForAnotherPlayerRetiresThatPlayer) {
  TwoChairs();
  const uint32_t id = AddEvent("CompanyCash > 0", 3);
  Ev(id)->effects[0][4] = 1;
  // Leaves just the computer's company in scope, so the loss falls on its chairman.
  Ev(id)->for_human_companies = 0;
  EventsFire(3);
  EXPECT_EQ(+GetPlayer(computerId)->active, 0u);
  EXPECT_EQ(+GetPlayer(humanId)->active, 1u);
  // The current player has not lost, so the scenario goes on.
  EXPECT_EQ(+g_GameState.scenario_result, 0);
}

TEST_F(EventFiring, WinningEndsTheScenarioAndStopsTheOtherEvents) {
  Player* only = NewPlayer(1000);
  only->human = 1;
  g_CurrentPlayerId = static_cast<int32_t>(only->id);
  const uint32_t win = AddEvent("True", 2, "You won with (PLAYER)");
  Ev(win)->effects[0][2] = 1;
  const uint32_t after = AddEvent("True", 2, "Later");
  Ev(after)->effects[0][241] = 9;
  EventsFire(2);
  EXPECT_EQ(+g_GameState.scenario_result, 2);
  EXPECT_EQ(g_ScenarioEndText, "You won with nobody");  // no player in scope
  // The text of a winning event becomes the end text and is neither queued as a message nor shown
  // in a box.
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(+g_GameState.variables[0], 0u);
  // This event has the same trigger type but comes after the winning one, so the same call leaves
  // it unfired.
  EXPECT_EQ(+Ev(after)->has_fired, 0u);
}

TEST_F(EventFiring, AQuestionInANetworkGameTakesTheFirstAnswer) {
  const uint32_t id = AddEvent("True", 3, "Build the bridge?");
  Ev(id)->message_mode = kMessageQuestion;
  Ev(id)->fire_once = 0;
  Ev(id)->effects[0][241] = 1;
  Ev(id)->effects[1][241] = 2;
  // Answer 103 picks the second effect set, which writes 2. In the network game below the first
  // set writes 1 although this answer still stands.
  boxAnswer = 103;
  EventsFire(3);
  EXPECT_EQ(+g_GameState.variables[0], 2u);
  EXPECT_EQ(boxes, std::vector<std::string>{"3:Build the bridge?"});
  std::vector<uint8_t> record(kNetPlayerSize, 0);
  // Two players in the list make this a network game, where the question is settled without
  // opening a box.
  for (uint8_t n : {1, 2}) {
    record[0] = n;
    NetAddPlayer(record.data());
  }
  EventsFire(3);
  // Cleared before the checks, so the player list is empty again for whatever runs next.
  NetClearPlayers();
  EXPECT_EQ(+g_GameState.variables[0], 1u);
  EXPECT_EQ(boxes.size(), 1u);
  boxAnswer = 102;
}

TEST_F(EventFiring, ConditionValueParameter) {
  SetDate(1900, 5, 1);
  const uint32_t id = AddEvent("GameYear", 3);
  // The parameter -100 stands for the condition's own value, so the variable receives the year
  // 1900 itself.
  Ev(id)->effects[0][241] = -100;
  EventsFire(3);
  EXPECT_EQ(+g_GameState.variables[0], 1900u);
}

TEST_F(EventFiring, AFailedConditionEndsOnlyItsOwnEvent) {
  // Added first, so the good event is reached only if the failure does not end the whole pass.
  const uint32_t broken = AddEvent("2 * -3", 3);
  Ev(broken)->effects[0][245] = 1;
  const uint32_t good = AddEvent("True", 3);
  Ev(good)->effects[0][245] = 10;
  EventsFire(3);
  EXPECT_EQ(+g_GameState.variables[0], 10u);
  char text[64];
  ConditionErrorText error{text, sizeof text, 0};
  int32_t value = 0;
  // EventsFire gives no error back, so the event is fired directly to see the number.
  EXPECT_EQ(TriggerEventFire(Ev(broken), &value, &error, 1), 0);
  EXPECT_EQ(error.id, 127);
}

// A class test ranks a company, a player or a territory: before a plain
// number it is refused when the condition is prepared, whether or not the
// trial firing would reach it (a network-only event in a single-player game
// evaluates nothing).
TEST_F(EventFiring, PreparingRefusesAClassTestOfAPlainNumber) {
  struct Case {
    const char* condition;
    uint32_t gameKind;
    int ok;
  } cases[] = {
      {"constant(IsLowestInClass)", 0, 0},     {"constant(IsLowestInClass)", 1, 0},
      {"5(IsHighestInClass) AND True", 1, 0}, {"True OR (7(IsLowestInClass))", 0, 0},
      {"CompanyCash(IsHighestInClass)", 1, 1}, {"GameYear > 1800", 0, 1},
  };
  for (const Case& k : cases) {
    EventRecord e;
    EventInit(&e);
    e.game_kind = k.gameKind;
    char text[64] = "";
    ConditionErrorText error{text, sizeof text, 0};
    EXPECT_EQ(EventPrepareCondition(&e, k.condition, &error), k.ok) << k.condition << " " << k.gameKind;
    if (!k.ok) {
      EXPECT_EQ(error.id, 129) << k.condition;
      // A refused condition leaves no tokens behind in the event.
      EXPECT_EQ(+e.token_count, 0u) << k.condition;
    }
    EventDestroy(&e, 0);
  }
}

TEST_F(EventFiring, PlaceholdersAreFilledOnceAndCut) {
  TwoChairs();
  // The name is itself a placeholder. Inserted text must not be scanned again, or the replacement
  // would never come to an end.
  std::strcpy(GetCompany(humanCompany)->name, "(COMPANY)");
  const uint32_t id = AddEvent("CompanyId", 3, "Hello (company) of (TERRITORY): (TRIGGER_TF)");
  Ev(id)->for_computer_companies = 0;
  EventsFire(3);
  // Placeholders match in any case. With no territory in scope a fixed phrase is used, and a
  // condition that held reads as yes.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Hello (COMPANY) of no territory: yes"});
  std::string many;
  for (int i = 0; i < 200; ++i) many += "(PLAYER)";
  EventReplacePlaceholder(&many, "(PLAYER)", "A long player name");
  // Uncut, 200 names of 18 characters would make 3600.
  EXPECT_EQ(many.size(), 999u);
}

TEST_F(EventFiring, CharacterRowsOutsideTheTableDoNothing) {
  TwoChairs();
  const uint32_t id = AddEvent("PlayerId", 3);
  Ev(id)->fire_once = 0;
  // The effect is a signed byte, so a negative row has to be refused as well as one past the end.
  for (int8_t row : {int8_t(41), int8_t(127), int8_t(-5)}) {
    Ev(id)->effects[0][192] = row;
    EventsFire(3);
    EXPECT_EQ(+GetPlayer(humanId)->character_row, 0) << int(row);
  }
  Ev(id)->effects[0][192] = 5;
  EventsFire(3);
  EXPECT_EQ(+GetPlayer(humanId)->character_row, 5);
}

TEST_F(EventFiring, TextEventsAppendToTheBuffer) {
  AddEvent("True", 7, "Goal one");
  const uint32_t second = AddEvent("False", 7, "Goal two");
  AddEvent("False", 7, "Never shown");
  Ev(second)->report_even_if_false = 1;
  char buffer[64] = "old";
  EventsFireTextTrigger(buffer, sizeof buffer);
  // The old contents are gone and the texts are joined with a bar. The second goal appears
  // although its condition is false, because report_even_if_false is set; the third has no such
  // flag.
  EXPECT_STREQ(buffer, "Goal one | Goal two");
  char small[8];
  // The same goals are reported a second time, so an earlier firing does not hold these events
  // back.
  EventsFireTextTrigger(small, sizeof small);
  EXPECT_STREQ(small, "Goal on");
  // The global pointer to the caller's buffer must be cleared after the call, as these buffers are
  // locals that go out of scope.
  EXPECT_EQ(EventTextBuffer, nullptr);
}

TEST_F(EventFiring, TestModeShowsMessagesWithoutEffects) {
  const uint32_t id = AddEvent("True", 3, "Only a message");
  Ev(id)->effects[0][241] = 5;
  g_EventTestMode = 1;
  EventsFire(3);
  // Reset before the checks, so the mode does not carry over into other tests.
  g_EventTestMode = 0;
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(+g_GameState.variables[0], 0u);
}

// Liquidations shrink the roster under the loop: every company is still met.
TEST_F(EventFiring, LiquidationsStepBackInTheRoster) {
  for (int i = 0; i < 3; ++i) Found(500000);
  const uint32_t id = AddEvent("CompanyId", 3);
  Ev(id)->fire_once = 0;
  Ev(id)->effects[0][189] = 1;
  Ev(id)->effects[0][245] = 1;  // skipped after the liquidation
  EventsFire(3);
  // When a company goes, the next one slides into its place. A loop that moved on regardless would
  // miss that one and leave a company standing.
  EXPECT_EQ(ActiveCompanyCount(), 0u);
  EXPECT_EQ(+g_GameState.variables[0], 0u);
}

TEST_F(EventFiring, NothingFiresInTheMapEditor) {
  const uint32_t id = AddEvent("True", 3);
  Ev(id)->effects[0][241] = 5;
  g_MapEditorFlag = 1;
  EventsFire(3);
  g_MapEditorFlag = 0;
  EXPECT_EQ(+g_GameState.variables[0], 0u);
}
}  // namespace

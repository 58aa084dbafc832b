// Built-in corrections to the events of six scenarios, recognised by their
// map size, players, companies, year and events.
#include <cstring>
#include <string>

#include "economy/company.h"
#include "platform/core/random.h"
#include "scenario/events/condition.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/legacy/legacy_repairs.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/towns/city.h"

namespace {

// Every peer corrects alike: alone, or all peers newer than the version
// (-1: only alone).
bool PeersAgree(int32_t above) {
  // With 9003 as the bound, a common version of 9003 is refused and 9004 passes. A change made by
  // only some peers would let their worlds drift apart.
  if (NetPlayerCount() == 1) return true;
  return above >= 0 && NetGetCommonVersion() > above;
}

// The year is the current game year, so a game saved in a later year no longer matches.
bool World(int32_t w, int32_t h, int32_t year) {
  return g_MapWidth == w && g_MapHeight == h && g_GameState.date.year == year;
}

bool Counts(int32_t players, int32_t companies) {
  // A negative company count means that any number will do.
  return static_cast<int32_t>(g_GameState.player_count) == players &&
         (companies < 0 || static_cast<int32_t>(g_GameState.company_count) == companies);
}

EventRecord* Event(int32_t id) { return LiveEvent(id); }

// Accepts null, so a caller that tests this first may read the event's effects afterwards.
bool HumanScoped(const EventRecord* e) { return e && e->scope_companies && e->for_human_companies; }

// Replaces and compiles the event's condition (its dry firing changes
// nothing of the world).
void SetCondition(int32_t id, const char* condition) {
  char message[256] = {};
  ConditionErrorText error{message, sizeof message, 0};
  // A missing event is passed over silently, and the error text ends with this call.
  if (EventRecord* e = Event(id)) EventPrepareCondition(e, condition, &error);
}

// The brackets keep the "or" inside the goal when a year clause is put in front with "and".
constexpr char kIndustryGoal[] =
    "CompanyIndustryInvestments>=10000000 and (CompanyVariable1=100 or CompanyIndustryProfitsLastYear>=1000000)";
constexpr char kNetIncome[] = " and GameVariable1>=1 and CompanyNetIncomeThisYear>=1000000";

bool Correction1() {
  EventRecord* e = Event(28);
  // The null test must come before the reads of the event. fire_once is not part of the match, so
  // a corrected game matches again and gets the same value.
  if (!PeersAgree(9003) || !World(350, 350, 1850) || !Counts(3, 3) || !e || !e->scope_companies ||
      e->for_human_companies != 0 || e->effects[0][50] == 0)
    return false;
  e->fire_once = 0;
  return true;
}

bool Correction2() {
  if (!PeersAgree(9003) || !World(400, 300, 1860) || !Counts(5, -1)) return false;
  // All five events must be live before any is changed, because the last loop uses them without a
  // test.
  for (int32_t id : {1, 2, 3, 14, 24})
    if (!Event(id)) return false;
  if (Event(24)->effects[0][249] != 100) return false;
  SetCondition(24, "CompanyIndustryProfitsLastYear>=1000000");
  // Events 1 and 2 share one goal and split the years between them: 1876 belongs to event 1, 1877
  // to event 2.
  SetCondition(1, (std::string("GameYear<=1876 and ") + kIndustryGoal).c_str());
  SetCondition(2, (std::string("GameYear>1876 and ") + kIndustryGoal).c_str());
  SetCondition(3, "GameYear=1886 and CompanyIndustryInvestments>=10000000");
  SetCondition(14, "GameYear>=1886");
  for (int32_t id : {1, 2, 3, 14, 24}) Event(id)->trigger_type = 0;
  return true;
}

bool Correction3() {
  const City* first = CityNth(0);
  EventRecord* e = Event(4);
  // Matches without year or company counts: 203 cities, the first one at x 237, and 11 tokens in
  // event 4 stand in for them.
  if (!PeersAgree(9003) || g_MapWidth != 500 || g_MapHeight != 500 || !g_CityPool || g_CityPool->usedCount != 203 ||
      !first || first->x != 237 || !e || e->token_count != 11)
    return false;
  // Both flags together mark event 4 as a single-fire event that has already fired.
  e->fire_once = 1;
  e->has_fired = 1;
  return true;
}

bool Correction4() {
  EventRecord* e14 = Event(14);
  City* city = LiveCity(84);
  if (!PeersAgree(9004) || !World(300, 300, 1847) || !Counts(1, 1) || !HumanScoped(e14) ||
      e14->effects[0][5] != -17 || !Event(7) || !city)
    return false;
  // The sign change also undoes the match on -17, so a game saved after the correction is not
  // corrected again.
  e14->effects[0][5] = 17;
  SetCondition(7,
               "TerritoryConnectedToCity(96) and TerritoryId=2 and (TerritoryConnectedToCity(9))=FALSE and "
               "GameYear<=1853");
  city->name_suffix_bits = 0;
  return true;
}

bool Correction5() {
  const EventRecord* e18 = Event(18);
  // The bound of -1 limits this one to a lone player. Event 18 only helps to recognise the
  // scenario; event 2 is the one changed.
  if (!PeersAgree(-1) || !World(360, 350, 1960) || !Counts(1, -1) || !HumanScoped(Event(2)) || !e18 ||
      e18->effects[0][95] != 20)
    return false;
  SetCondition(2,
               "GameYear<=1980 and GameVariable1>=4 and CompanyAverageSpeedLifetime>=60 and "
               "CompanyBookValue>=10000000 and PlayerNetWorth>=5000000 and "
               "CompanyTypeLoadsHauledLifetime(0)>=200");
  return true;
}

bool Correction6() {
  const EventRecord* e23 = Event(23);
  if (!PeersAgree(9008) || !World(275, 275, 1957) || !Counts(4, 4) || !HumanScoped(e23) ||
      e23->effects[0][17] != 10 || e23->effects[0][21] != 10 || !Event(2) || !Event(3) || !Event(4))
    return false;
  // The three conditions differ only in their last year: in 1975 event 2 can no longer hold, while
  // events 3 and 4 still can.
  SetCondition(2, (std::string("GameYear<=1972") + kNetIncome).c_str());
  SetCondition(3, (std::string("GameYear<=1977") + kNetIncome).c_str());
  SetCondition(4, (std::string("GameYear<=1982") + kNetIncome).c_str());
  return true;
}
}  // namespace

// Every correction is tried, but each asks for a different map size and none changes it, so at
// most one applies and the result is 0 or 1.
int32_t ScenarioCorrectionsApply() {
  int32_t applied = 0;
  for (bool (*correction)() : {Correction1, Correction2, Correction3, Correction4, Correction5, Correction6})
    applied += correction() ? 1 : 0;
  return applied;
}

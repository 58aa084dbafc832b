/*
 * Takes companies through their life: founding with its capital, logo, manager and territory
 * rights, changes of manager and chairman, naming after cities, the clearing of their property,
 * and liquidation. Companies, players, trains and stations refer to each other by id, so most
 * tests change one side and then check that the other followed. Records sit in pools and the game
 * state is global, and the fixture sets up the world they share. Tests that place track or trains
 * on cells also create the map grid and free it again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "economy/player.h"
#include "tests/economy/economy_world.h"
#include "platform/core/strutil.h"
#include "world/map/map_grid.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/track/track.h"

namespace {

// Adds up the eight balance entries. A founding must leave zero: the cash paid in is positive and
// the other entries offset it.
double BalanceSum(const Company* c) {
  double s = 0;
  for (int i = 0; i < 8; ++i) s += c->balance[i];
  return s;
}

using CompanyLife = EconomyWorld;

TEST_F(CompanyLife, FoundingCapitalSetsPriceAndShares) {
  // Price times shares is the capital in every row, with -1 standing for a default of 500,000.
  // 1,000,000 gives 20,000 shares at 50, while 990,000 gives 10,000 at 99. The month-end price is
  // the capital over 10,000, so 2,000,000 gives 200 although the launch price is 50.
  struct Case {
    int32_t capital;
    float price, monthEnd;
    int32_t shares;
  } cases[] = {
      {2000000, 50, 200, 40000},
      {-1, 50, 50, 10000},
      {990000, 99, 99, 10000},
      {1000000, 50, 100, 20000},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.capital);
    Company* c = GetCompany(CompanyCreate(0, -1, nullptr, k.capital));
    // A new company is worth its book value per share, the founding price,
    // as far as its manager's value bonus leaves it.
    const double bonus = GetRateModifier(30, static_cast<int32_t>(c->id), 0, 0);
    // The bonus is applied to the founding price and the result made a whole number, so the share
    // price can differ from the launch price checked below.
    EXPECT_EQ(+c->share_price, static_cast<float>(SaturateToInt(k.price * bonus + 0.5)));
    EXPECT_EQ(+c->month_end_price, k.monthEnd);
    EXPECT_EQ(+c->launch_price, k.price);
    EXPECT_EQ(+c->shares_outstanding, k.shares);
    EXPECT_EQ(+c->balance[kBalanceCash], static_cast<double>(k.shares) * k.price);
    EXPECT_EQ(BalanceSum(c), 0.0);
  }
}

TEST_F(CompanyLife, FoundingFieldsInOrder) {
  g_GameState.founding_counter = 41;
  uint32_t id = CompanyCreate(0, 7, nullptr, -1);
  ASSERT_NE(id, 0u);
  const Company* c = GetCompany(id);
  EXPECT_EQ(+c->id, id);
  EXPECT_EQ(+c->active, 1u);
  EXPECT_EQ(ActiveCompanyCount(), 1u);
  EXPECT_STREQ(c->name, "Line 1");  // counter 41 modulo 40
  EXPECT_EQ(+g_GameState.founding_counter, 42u);
  EXPECT_EQ(+c->logo_slot, 7);
  EXPECT_EQ(+c->dividend, 0.5f);
  EXPECT_EQ(+c->chairman_salary, 10000);
  EXPECT_EQ(+c->overhead, 6000);
  EXPECT_EQ(+c->record_delivery, 15);
  EXPECT_EQ(+c->last_stock_issue.year, 1800);
  EXPECT_EQ(+c->last_stock_issue.month, 1);
  EXPECT_EQ(+c->founding_year, 1850);
  EXPECT_EQ(+c->chairman_since, 1850);
  EXPECT_EQ(+c->founding_minute, g_GameState.clock);
  EXPECT_EQ(+c->next_decision_minute, g_GameState.clock - 1);
  // A company without track holds an inverted extent, with the minimum above the maximum.
  EXPECT_EQ(+c->track_min_x, 9999);
  EXPECT_EQ(+c->track_max_y, -1);
  EXPECT_EQ(+c->margin_factor, 1.0f);
  EXPECT_EQ(+c->independence, 1.0f);  // no chairman
  EXPECT_EQ(+c->named, 1);
  EXPECT_EQ(+c->goodwill, 5000);
  // Has to stop the test when there is no manager, because the next line uses the value as an
  // index.
  ASSERT_GE(+c->manager, 0);
  EXPECT_EQ(+g_GameState.manager_employer[c->manager], id);
  // The manager and the two candidates must be three different rows.
  EXPECT_NE(+c->candidate_manager[0], +c->manager);
  EXPECT_NE(+c->candidate_manager[1], +c->manager);
  EXPECT_NE(+c->candidate_manager[0], +c->candidate_manager[1]);
}

TEST_F(CompanyLife, LogoSlotsAreDrawnFromTheFreeOnes) {
  for (int i = 0; i < 36; ++i) ASSERT_NE(CompanyCreate(0, -1, nullptr, -1), 0u);
  bool seen[kLogoSlots] = {};
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    uint8_t slot = ActiveCompanyNth(i)->logo_slot;
    ASSERT_LT(slot, kLogoSlots);
    EXPECT_FALSE(seen[slot]) << int(slot);
    seen[slot] = true;
  }
  // The result is the number of free slots, 41 - 36 = 5, and not a slot.
  EXPECT_EQ(CompanyPickFreeSlot(), 5);
  // The roster holds 36 companies: one more is refused, not half made.
  EXPECT_EQ(CompanyCreate(0, -1, nullptr, -1), 0u);
}

TEST_F(CompanyLife, FreeSlotsCountFromSlotZero) {
  for (int i = 0; i < 36; ++i) ASSERT_NE(CompanyCreate(0, i, nullptr, -1), 0u);
  EXPECT_EQ(CompanyPickFreeSlot(), 5);
  // The argument n asks for the nth free slot, counted from 1. Slots 0 to 35 are taken, so the
  // first free one is 36 and the fifth is 40. There is no sixth, which gives 0.
  EXPECT_EQ(CompanyPickFreeSlotFrom(1), 36);
  EXPECT_EQ(CompanyPickFreeSlotFrom(5), 40);
  EXPECT_EQ(CompanyPickFreeSlotFrom(6), 0);
  // The company whose logo dialog is open leaves its slot free.
  ActiveCompanyNth(3)->logo_dialog_open = 1;
  EXPECT_EQ(CompanyPickFreeSlotFrom(1), 3);
}

}  // namespace

namespace {

using CompanyTerritories = EconomyWorld;

TEST_F(CompanyTerritories, StandingAndAccessFromEachTerritory) {
  // Goodwill is twice the standing less 5000, so 3000 gives 1000 and 2500 gives 0, but a standing
  // of 0 starts at 5000. In the access bits, trains and buying together make 5, track and stations
  // 10. An unrestricted territory grants all or nothing by its trains flag alone, as the second
  // row shows with its other three flags set.
  struct Case {
    uint16_t standing;
    uint8_t restricted, trains, track, buying, stations;
    int16_t goodwill;
    uint8_t bits;
  } cases[] = {
      {0, 0, 1, 0, 0, 0, 5000, 15},     // unrestricted, open for trains: every right
      {3000, 0, 0, 1, 1, 1, 1000, 0},   // unrestricted, closed: none
      {2500, 1, 0, 1, 0, 1, 0, 10},     // restricted: the open kinds
      {7500, 1, 1, 0, 1, 0, 10000, 5},  // restricted: trains and buying
  };
  uint32_t ids[4];
  for (int i = 0; i < 4; ++i) {
    const Case& k = cases[i];
    ids[i] = AddTerritory(k.standing, k.restricted, k.trains, k.track, k.buying, k.stations);
  }
  Company* c = GetCompany(CompanyCreate(0, 0, "Test", -1));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(+c->territories[ids[i]].goodwill, cases[i].goodwill);
    EXPECT_EQ(+c->territories[ids[i]].access, cases[i].bits);
  }
  // The two company-wide flags need the right in every territory, and here some territories refuse
  // it.
  EXPECT_EQ(+c->track_access_everywhere, 0);
  EXPECT_EQ(+c->train_access_everywhere, 0);

  // Free editing overrides the territories' own settings, but the access is worked out only in
  // set-up, so the call below is needed before the bits change.
  g_GameState.free_edit = 1;
  c->territories[ids[0]].loads_in_year = 9;
  CompanyInitTerritoryAccess(c);
  for (uint32_t id : ids) EXPECT_EQ(+c->territories[id].access, 15);
  EXPECT_EQ(+c->territories[ids[0]].loads_in_year, 0);
  EXPECT_EQ(+c->track_access_everywhere, 1);
  EXPECT_EQ(+c->train_access_everywhere, 1);
}

// Set-up starts the counters afresh but keeps the track cells already
// counted (a map's own company track).
TEST_F(CompanyTerritories, SetUpKeepsTheTrackCellCounts) {
  const uint32_t t = AddTerritory(0, 0, 1, 1, 1, 1);
  Company* c = GetCompany(CompanyCreate(0, 0, "Test", -1));
  c->territories[t].track_cells = 37;
  c->territories[t].loads_in_year = 9;
  c->territories[t].loads_out_by_cargo_year[43] = 4;
  // A value set-up could not arrive at, to prove that goodwill is worked out again and not kept.
  c->territories[t].goodwill = 1;
  CompanyInitTerritoryAccess(c);
  EXPECT_EQ(+c->territories[t].track_cells, 37);
  EXPECT_EQ(+c->territories[t].loads_in_year, 0);
  EXPECT_EQ(+c->territories[t].loads_out_by_cargo_year[43], 0);
  EXPECT_EQ(+c->territories[t].goodwill, 5000);
  EXPECT_EQ(+c->territories[t].access, 15);
}

// Standings run to twice the highest base less 5000.
TEST_F(CompanyTerritories, StandingFromTheHighestBase) {
  const uint32_t high = AddTerritory(10000, 0, 1, 1, 1, 1), low = AddTerritory(2000, 0, 1, 1, 1, 1);
  Company* c = GetCompany(CompanyCreate(0, 0, "Test", -1));
  // 2 * 10000 - 5000 = 15000 and 2 * 2000 - 5000 = -1000, so a low standing can begin below zero.
  EXPECT_EQ(+c->territories[high].goodwill, 15000);
  EXPECT_EQ(+c->territories[low].goodwill, -1000);
}

// Puts leftover values into the company, moves the date and runs the finance set-up again. The
// lifetime income must survive, while the yearly income and even the lifetime loads are cleared.
TEST_F(CompanyLife, DateResetRebasesTheFinanceFields) {
  Company* c = GetCompany(CompanyCreate(0, 0, "Test", -1));
  c->trading_pressure = 3;
  c->last_bonus_year = 1849;
  c->bankruptcy_year = 1849;
  c->chairman_rating = 40;
  c->record_delivery = 900;
  c->loads_lifetime = 5;
  c->income_year[4] = 77;
  c->income_lifetime[4] = 77;
  // A share price far from book value, so that a launch price copied from it would show up as 31
  // and not 50.
  c->share_price = 31;
  SetDate(1870, 1, 1);
  CompanyInitFinance(c);
  EXPECT_EQ(+c->founding_year, 1870);
  EXPECT_EQ(+c->chairman_since, 1870);
  EXPECT_EQ(+c->founding_minute, g_GameState.clock);
  EXPECT_EQ(+c->trading_pressure, 0.0f);
  EXPECT_EQ(+c->last_bonus_year, 0);
  EXPECT_EQ(+c->bankruptcy_year, 0);
  EXPECT_EQ(+c->chairman_rating, 0);
  EXPECT_EQ(+c->record_delivery, 15);
  EXPECT_EQ(+c->loads_lifetime, 0u);
  EXPECT_EQ(+c->income_year[4], 0.0);
  EXPECT_EQ(+c->income_lifetime[4], 77.0);
  // The launch price is the price of the re-based company: in its founding
  // year its book value per share.
  EXPECT_EQ(+c->launch_price, 50.0f);
  EXPECT_EQ(+c->last_stock_issue.year, 1800);
  // The next decision is drawn 30 to 90 days ahead in whole days, so no minutes may remain after
  // the division.
  uint32_t days = (c->next_decision_minute - g_GameState.clock) / kMinutesPerDay;
  EXPECT_GE(days, 30u);
  EXPECT_LE(days, 90u);
  EXPECT_EQ((c->next_decision_minute - g_GameState.clock) % kMinutesPerDay, 0u);
}

using CompanyManagers = EconomyWorld;

TEST_F(CompanyManagers, AHiredManagerLeavesEveryOtherCompanysCandidates) {
  Company* a = GetCompany(CompanyCreate(0, 0, "A", -1));
  uint32_t bId = CompanyCreate(0, 1, "B", -1);
  // Fetched again because creating the second company may have moved the first record.
  a = GetCompany(1);
  Company* b = GetCompany(bId);
  int32_t row = b->candidate_manager[0];
  ASSERT_GE(row, 0);
  // Puts the same row on both companies' candidate lists, so that one hiring has to replace it in
  // both.
  a->candidate_manager[1] = row;
  double cashBefore = a->balance[kBalanceCash];
  int32_t old = a->manager;
  CompanyHireManager(a, row, 1);
  EXPECT_EQ(+a->manager, row);
  EXPECT_EQ(+g_GameState.manager_employer[row], +a->id);
  EXPECT_EQ(+g_GameState.manager_employer[old], 0);
  EXPECT_NE(+b->candidate_manager[0], row);
  EXPECT_NE(+a->candidate_manager[1], row);
  // The fee is the salary rounded down to thousands, booked as a salary.
  double fee = static_cast<double>(g_ManagerTable[row].salary / 1000 * 1000);
  EXPECT_EQ(+a->income_year[kIncomeSalaries], -fee);
  EXPECT_EQ(+a->balance[kBalanceCash], cashBefore - fee);
  // An employed row or one outside the table changes nothing.
  CompanyHireManager(b, row, 1);
  CompanyHireManager(b, 40, 1);
  CompanyHireManager(b, -1, 1);
  EXPECT_NE(+b->manager, row);
  EXPECT_EQ(+b->income_year[kIncomeSalaries], 0.0);
}

TEST_F(CompanyManagers, BonusesAreClampedAndComeOffAgain) {
  Company* c = GetCompany(CompanyCreate(0, 0, "A", -1));
  // The last argument gives the direction: 1 takes a manager's bonuses off and 0 puts them on.
  CompanyApplyManagerBonuses(c, c->manager, 1);
  std::memset(c->modifiers, 0, sizeof c->modifiers);
  c->modifiers[39] = 100;  // row 2 adds 50 to modifier 39
  c->modifiers[15] = -120;
  CompanyApplyManagerBonuses(c, 2, 0);
  // 100 + 50 = 150 is held at 127, the top of a signed byte. Taking the 50 off again leaves 77,
  // not 100, because what the limit cut away isn't remembered.
  EXPECT_EQ(+c->modifiers[39], 127);
  EXPECT_EQ(+c->modifiers[15], -95);
  EXPECT_EQ(+c->modifiers[62], 10);
  EXPECT_EQ(+c->modifiers[21], 5);
  CompanyApplyManagerBonuses(c, 2, 1);
  EXPECT_EQ(+c->modifiers[39], 77);
  EXPECT_EQ(+c->modifiers[62], 0);
}

TEST_F(CompanyManagers, NoFreeRowEndsThePickWithNone) {
  Company* c = GetCompany(CompanyCreate(0, 0, "A", -1));
  // Any employer other than 0 makes a row taken, so no company with id 99 is needed.
  for (int r = 0; r < kManagerCount; ++r) g_GameState.manager_employer[r] = 99;
  EXPECT_EQ(CompanyPickManager(c, -1), -1);
  // With one row left free it is found whatever salary or availability.
  g_GameState.manager_employer[17] = 0;
  g_GameState.manager_flags[17] = 0;
  // The candidates are cleared so that row 17 can't be passed over for being on this company's own
  // list.
  c->candidate_manager[0] = -1;
  c->candidate_manager[1] = -1;
  EXPECT_EQ(CompanyPickManager(c, 3), 17);
}

using CompanyChairs = EconomyWorld;

TEST_F(CompanyChairs, LeavingEarlyCostsRating) {
  // Leaving costs 7 points for each year short of ten: three years cost 49, so a rating of 10
  // falls to -39. The result is held at -99 or above, which turns -50 - 56 = -106 into -99. The
  // last row shows that the floor applies even when leaving costs nothing.
  struct Case {
    int years;
    int32_t ratingBefore, ratingAfter;
  } cases[] = {{0, 0, -70}, {3, 10, -39}, {9, 0, -7}, {10, 5, 5}, {25, 5, 5}, {2, -50, -99}, {12, -120, -99}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.years);
    SetDate(1850, 3, 1);
    uint32_t pid = PlayerCreate(0, "Chair", nullptr, 0);
    uint32_t cid = CompanyCreate(static_cast<int32_t>(pid), 0, "A", -1);
    Player* p = GetPlayer(pid);
    Company* c = GetCompany(cid);
    EXPECT_EQ(+p->chaired_company, cid);
    EXPECT_EQ(+c->chairman, pid);
    p->rating = k.ratingBefore;
    SetDate(1850 + k.years, 6, 1);
    // Read while the player still holds the chair, since the adjustment is 0 once he has left it.
    EXPECT_EQ(PlayerTenureAdjustment(p), -7 * (10 - (k.years > 10 ? 10 : k.years)));
    CompanySetChairman(c, 0);
    EXPECT_EQ(+p->rating, k.ratingAfter);
    EXPECT_EQ(+p->chaired_company, 0u);
    EXPECT_EQ(+c->chairman, 0u);
    EXPECT_EQ(PlayerTenureAdjustment(p), 0);
    EXPECT_EQ(+c->chairman_since, 1850 + k.years);
  }
}

TEST_F(CompanyChairs, IndependenceFollowsTheChair) {
  uint32_t human = PlayerCreate(0, "Human", nullptr, 0);  // id 1 is human
  uint32_t computer = PlayerCreate(0, "Computer", nullptr, 0);
  Company* c = GetCompany(CompanyCreate(static_cast<int32_t>(computer), 0, "A", -1));
  EXPECT_EQ(+c->independence, 1.0f);  // 1.0 from founding, drifting toward 1 under a computer
  // A company founded under a chairman begins unnamed, whereas one founded without a chairman
  // counts as named.
  EXPECT_EQ(+c->named, 0);
  CompanySetChairman(c, static_cast<int32_t>(human));
  EXPECT_EQ(+c->independence, 0.0f);
  EXPECT_EQ(+GetPlayer(computer)->chaired_company, 0u);
  CompanySetChairman(c, 0);
  // A chair given up by a human leaves 0.2, not the 1.0 of a company founded without a chairman.
  EXPECT_EQ(+c->independence, 0.2f);
}

using CompanyLiquidation = EconomyWorld;

TEST_F(CompanyLiquidation, HoldingsOfLaterCompaniesMoveDown) {
  uint32_t pid = PlayerCreate(0, "Holder", nullptr, 0);
  uint32_t ids[3];
  for (int i = 0; i < 3; ++i) ids[i] = CompanyCreate(static_cast<int32_t>(i == 0 ? pid : 0), i, "C", -1);
  Player* p = GetPlayer(pid);
  // The index is the place in the active list, so when the first company leaves, 200 and -300 each
  // move down one place and the last place becomes 0. The negative holding moves like any other.
  p->holdings[0] = 100;
  p->holdings[1] = 200;
  p->holdings[2] = -300;
  Company* first = GetCompany(ids[0]);
  // Saved beforehand, because liquidation sets the field to -1 and the row's employer is checked
  // afterwards.
  int32_t manager = first->manager;
  CompanyLiquidate(first, 0);
  EXPECT_EQ(+p->holdings[0], 200);
  EXPECT_EQ(+p->holdings[1], -300);
  EXPECT_EQ(+p->holdings[2], 0);
  EXPECT_EQ(+first->active, 0u);
  EXPECT_EQ(+first->manager, -1);
  EXPECT_EQ(+g_GameState.manager_employer[manager], 0);
  EXPECT_EQ(+p->chaired_company, 0u);
  EXPECT_EQ(CompanyListIndex(first), -1);
  EXPECT_EQ(CompanyListIndex(GetCompany(ids[2])), 1);
  EXPECT_TRUE(CompanyIsLive(ids[0]));  // the record stays for the reports
}

}  // namespace

namespace {

using CompanyRemoval = EconomyWorld;

TEST_F(CompanyRemoval, StationsAndIndustriesGoToNobody) {
  uint32_t c = CompanyCreate(0, 0, "A", -1);
  uint32_t other = CompanyCreate(0, 1, "B", -1);
  uint32_t mine = AddBuilding(5, c, 1);
  uint32_t mineElsewhere = AddBuilding(5, c, 2);
  uint32_t foreign = AddBuilding(5, other, 1);
  // Changes hands only through the station placed in it below.
  uint32_t house = AddBuilding(0, c, 1);
  uint32_t st = AddStation(c, house, 1);
  uint32_t stElsewhere = AddStation(c, 0, 2);

  // Both calls are limited to this company and territory 1, so the two records in territory 2 and
  // the other company's building must keep their owners.
  CompaniesRemoveIndustries(static_cast<int32_t>(c), 1, 0);
  CompaniesRemoveStations(static_cast<int32_t>(c), 1, 0);
  EXPECT_EQ(+GetBuilding(mine)->owner, 0);
  EXPECT_EQ(+GetBuilding(mineElsewhere)->owner, c);
  EXPECT_EQ(+GetBuilding(foreign)->owner, other);
  EXPECT_EQ(+GetBuilding(house)->owner, 0);  // the station's building
  EXPECT_EQ(+GetStation(st)->owner, 0u);
  EXPECT_EQ(+GetStation(stElsewhere)->owner, c);

  CompaniesRemoveIndustries(0, 0, 0);  // every company, everywhere
  EXPECT_EQ(+GetBuilding(mineElsewhere)->owner, 0);
  EXPECT_EQ(+GetBuilding(foreign)->owner, 0);
}

// Track in territories 1 and 2 and another company's track: the company's
// track in territory 1 is cleared, then the rest handed to nobody.
TEST_F(CompanyRemoval, TrackClearedOrHandedToNobody) {
  // Track pieces belong to map cells, so the grid must exist before any are laid, and it is freed
  // at the end of the test.
  ASSERT_TRUE(MapGridCreate(50, 50));
  MapGridResetContent();
  AddTerritory(0, 0, 1, 1, 1, 1);
  uint32_t c = CompanyCreate(0, 0, "A", -1);
  uint32_t other = CompanyCreate(0, 1, "B", -1);
  MapCell* here = MapCellAt(3, 3);
  MapCell* there = MapCellAt(4, 3);
  MapCell* foreign = MapCellAt(5, 3);
  there->territory = 2;
  CreateTrackPiece(here, 0x44, 0, 0, static_cast<int32_t>(c), 1);
  CreateTrackPiece(there, 0x44, 0, 0, static_cast<int32_t>(c), 1);
  CreateTrackPiece(foreign, 0x44, 0, 0, static_cast<int32_t>(other), 1);

  // A train of the other company stands on the company's track in territory 1.
  uint32_t train = AddTrain(other);
  // The train is entered in the piece's own list, which is how the clearing can find a train
  // standing on the track whoever owns it.
  TrackTrainEntry entry{4, static_cast<uint16_t>(train), 0};
  GetTrackPiece(here->track_piece)->train_list = static_cast<uint16_t>(PoolAlloc(g_TrackTrainEntryPool, &entry));

  // The last argument chooses the outcome: 1 takes the track off the map, with the trains on it,
  // and 0 only changes its owner. One of the three pieces goes here, so the game's count falls to
  // 2.
  CompaniesRemoveTrack(static_cast<int32_t>(c), 1, 1);
  EXPECT_EQ(+here->track_piece, 0);
  EXPECT_FALSE(TrainIsLive(train));
  EXPECT_EQ(+GetCompany(c)->track_cells, 1u);
  EXPECT_EQ(+g_GameState.track_cells, 2u);
  EXPECT_EQ(+GetTerritory(1)->track_cells, 1);

  // Territory 0 stands for everywhere, but the company is still named, so the foreign piece keeps
  // its owner.
  CompaniesRemoveTrack(static_cast<int32_t>(c), 0, 0);
  EXPECT_EQ(GetTrackPiece(there->track_piece)->owner, 0);
  EXPECT_EQ(GetTrackPiece(foreign->track_piece)->owner, other);
  EXPECT_EQ(+g_GameState.track_cells, 2u);  // still on the map
  MapGridFree();
}

}  // namespace

namespace {

using CompanyNames = EconomyWorld;

TEST_F(CompanyNames, NamedAfterTheLargerCityOrBoth) {
  auto city = [](const char* name, uint8_t size, int16_t figure, int16_t x, int16_t y) {
    uint32_t id = PoolAlloc(g_CityPool, nullptr);
    City* c = GetCity(id);
    if (!c) {
      // The lambda returns a value, so it can't use a fatal assertion. It records the failure and
      // returns early to avoid writing through a null record.
      ADD_FAILURE() << "no city record for " << name;
      return id;
    }
    std::memset(c, 0, sizeof *c);
    std::strcpy(c->name, name);
    // Size counts 500 a class and the figure is added: 2 * 500 + 100 = 1100 for Alpha and 3 * 500
    // + 90 = 1590 for Beta.
    c->size_class = size;
    c->random_factor = figure;
    c->x = x;
    c->y = y;
    return id;
  };
  uint32_t alpha = city("Alpha", 2, 100, 10, 10);
  uint32_t beta = city("Beta", 3, 90, 50, 12);   // 1590 against 1100: the larger
  uint32_t gamma = city("Gamma", 3, 90, 52, 40);  // a tie with Beta keeps the first
  Company* c = GetCompany(CompanyCreate(0, 0, "Start", -1));
  // The larger city comes first whatever the order of the arguments. Alone, it takes the direction
  // in which the other city lies, along the longer axis: Alpha is 40 cells to the left of Beta and
  // 2 away in y, giving West, while Gamma is 28 further down and 2 across, giving South.
  struct Case {
    uint32_t a, b;
    const char* both;
    const char* alone;  // when the draw says one city: beside it by dx or dy
  } cases[] = {
      {alpha, beta, "Beta & Alpha", "West Beta"},
      {beta, alpha, "Beta & Alpha", "West Beta"},
      {beta, gamma, "Beta & Gamma", "South Beta"},
  };
  int both = 0, alone = 0;
  for (const Case& k : cases) {
    for (uint32_t seed = 2654435761u; seed < 2654435761u + 40u * 977u; seed += 977u) {
      // The first draw decides between both names and one. Drawing it here and then setting the
      // same seed again tells the test which form to expect, which holds only as long as the
      // naming function makes this draw first.
      SetRandomSeed(seed);
      bool pair = Random(0, 100) > 34;
      SetRandomSeed(seed);
      CompanyNameFromCities(c, k.a, k.b);
      EXPECT_STREQ(c->name, pair ? k.both : k.alone) << seed;
      (pair ? both : alone) += 1;
    }
  }
  // Makes sure the seeds reached both forms, since otherwise one of them would pass untested.
  EXPECT_GT(both, 0);
  EXPECT_GT(alone, 0);
}

// A language without the name forms (an older or partial file) must not
// leave a computer's company nameless: the larger city's name stands in.
TEST_F(CompanyNames, WithoutTheNameFormsTheLargerCityNamesIt) {
  // The joined form still works without the language, but the direction in front of a single name
  // is lost.
  FreeLanguage();
  uint32_t ids[2];
  const char* names[2] = {"Alpha", "Beta"};
  for (int i = 0; i < 2; ++i) {
    ids[i] = PoolAlloc(g_CityPool, nullptr);
    City* c = GetCity(ids[i]);
    ASSERT_NE(c, nullptr);
    std::memset(c, 0, sizeof *c);
    std::strcpy(c->name, names[i]);
    // Class 3 makes Beta the larger city, because the zeroed records leave both figures at 0.
    c->size_class = static_cast<uint8_t>(2 + i);
    c->x = static_cast<int16_t>(10 + 40 * i);
    c->y = 10;
  }
  Company* c = GetCompany(CompanyCreate(0, 0, "Start", -1));
  int alone = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    // The product wraps in 32 bits, which spreads the small seeds over the whole range.
    SetRandomSeed(seed * 2654435761u);
    const bool pair = Random(0, 100) > 34;
    SetRandomSeed(seed * 2654435761u);
    CompanyNameFromCities(c, ids[0], ids[1]);
    EXPECT_STREQ(c->name, pair ? "Beta & Alpha" : "Beta") << seed;
    alone += !pair;
  }
  EXPECT_GT(alone, 0);
}

}  // namespace

namespace {

class CompanyTrainRemoval : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    ASSERT_TRUE(MapGridCreate(50, 50));
    // The only cell given to territory 3, so a train counts as being there only when its lead unit
    // stands on it.
    MapCellAt(10, 10)->territory = 3;
  }
  void TearDown() override {
    // The grid goes first, while the world that the base class tears down still exists.
    MapGridFree();
    EconomyWorld::TearDown();
  }
  // A train whose lead unit stands on (x, y), on the map or not.
  static uint32_t TrainAt(uint32_t owner, int16_t x, int16_t y, uint8_t onMap) {
    uint32_t id = AddTrain(owner);
    uint32_t unit;
    // A train has no position of its own here: the cell comes from its lead unit, so a unit is
    // made and linked by its index.
    TrainUnit* u = NewRecord<TrainUnit>(g_TrainUnitPool, &unit);
    u->x = x;
    u->y = y;
    GetTrain(id)->lead_unit = unit;
    GetTrain(id)->on_map = onMap;
    return id;
  }
};

TEST_F(CompanyTrainRemoval, ByTerritoryOnlyTrainsOnTheMapThere) {
  uint32_t c = CompanyCreate(0, 0, "A", -1);
  uint32_t other = CompanyCreate(0, 1, "B", -1);
  uint32_t there = TrainAt(c, 10, 10, 1);
  uint32_t offMap = TrainAt(c, 10, 10, 0);
  uint32_t elsewhere = TrainAt(c, 20, 20, 1);
  uint32_t foreign = TrainAt(other, 10, 10, 1);
  // Company 0 means every company, so the foreign train goes too. The off-map train stays although
  // its unit has the same coordinates.
  CompaniesRemoveTrains(0, 3, 0);
  EXPECT_FALSE(TrainIsLive(there));
  EXPECT_TRUE(TrainIsLive(offMap));
  EXPECT_TRUE(TrainIsLive(elsewhere));
  EXPECT_FALSE(TrainIsLive(foreign));
  EXPECT_EQ(+GetCompany(c)->train_count, 2u);
  // Without a territory the map no longer matters, and the company's off-map train is removed as
  // well.
  CompaniesRemoveTrains(static_cast<int32_t>(c), 0, 0);
  EXPECT_FALSE(TrainIsLive(offMap));
  EXPECT_FALSE(TrainIsLive(elsewhere));
  EXPECT_EQ(+GetCompany(c)->train_count, 0u);
}

}  // namespace

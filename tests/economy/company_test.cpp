#include <gtest/gtest.h>

#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "economy/player.h"
#include "tests/economy/economy_world.h"
#include "world/rosters.h"

namespace {

double BalanceSum(const Company* c) {
  double s = 0;
  for (int i = 0; i < 8; ++i) s += c->balance[i];
  return s;
}

using CompanyLife = EconomyWorld;

TEST_F(CompanyLife, FoundingCapitalSetsPriceAndShares) {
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
    EXPECT_EQ(+c->share_price, k.price);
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
  EXPECT_EQ(+c->track_min_x, 9999);
  EXPECT_EQ(+c->track_max_y, -1);
  EXPECT_EQ(+c->margin_factor, 1.0f);
  EXPECT_EQ(+c->independence, 1.0f);  // no chairman
  EXPECT_EQ(+c->named, 1);
  EXPECT_EQ(+c->goodwill, 5000);
  ASSERT_GE(+c->manager, 0);
  EXPECT_EQ(+g_GameState.manager_employer[c->manager], id);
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
  EXPECT_EQ(CompanyPickFreeSlot(), 5);
  // The roster holds 36 companies: one more is refused, not half made.
  EXPECT_EQ(CompanyCreate(0, -1, nullptr, -1), 0u);
}

TEST_F(CompanyLife, FreeSlotsCountFromSlotZero) {
  for (int i = 0; i < 36; ++i) ASSERT_NE(CompanyCreate(0, i, nullptr, -1), 0u);
  EXPECT_EQ(CompanyPickFreeSlot(), 5);
  EXPECT_EQ(CompanyPickFreeSlotFrom(1), 36);
  EXPECT_EQ(CompanyPickFreeSlotFrom(5), 40);
  EXPECT_EQ(CompanyPickFreeSlotFrom(6), 0);
  // The company whose logo dialog is open leaves its slot free.
  ActiveCompanyNth(3)->logo_dialog_open = 1;
  EXPECT_EQ(CompanyPickFreeSlotFrom(1), 3);
}

}  // namespace

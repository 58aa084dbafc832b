// Founding and renaming companies through their executors, as every peer
// runs them: what a valid command builds, and that a command the founding
// dialog would never send changes nothing.
#include "economy/company_founding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/finance/finance_limits.h"
#include "economy/player.h"
#include "sim/commands/command_record.h"
#include "tests/economy/finance_world.h"
#include "tests/support/world_hash.h"

namespace {

// Keeps the founder by id and looks the record up on each use. Tests that loop over rows call
// TearDown and SetUp themselves, so every row starts from a fresh world with a new founder holding
// 1,000,000 in cash.
class CompanyFounding : public FinanceWorld {
 protected:
  void SetUp() override {
    FinanceWorld::SetUp();
    // Every option byte becomes 1, so all rules start switched on and a row that needs one off
    // clears that entry alone.
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    founder_ = NewPlayer(1000000)->id;
  }

 public:
  Player* Founder() { return GetPlayer(founder_); }
  CmdFoundCompany Command(uint32_t investment, uint32_t outside, uint8_t logo = 5, const char* name = "Iron Way") {
    CmdFoundCompany c{};
    c.header.type = kCmdFoundCompany;
    c.player = static_cast<uint8_t>(founder_);
    // The command is zero-filled and the copy stops one byte short, so a name that is too long is
    // cut but still terminated.
    std::strncpy(c.name, name, sizeof c.name - 1);
    c.logo = logo;
    // The first figure is the whole capital and the second the founder's part of it:
    // Command(500000, 300000) sends 800,000 and 500,000.
    c.investment[0] = investment + outside;
    c.investment[1] = investment;
    return c;
  }
  static CmdRenameCompany Rename(const Company* company, uint8_t logo, const char* name) {
    CmdRenameCompany c{};
    c.header.type = kCmdRenameCompany;
    c.company = static_cast<uint8_t>(company->id);
    std::strncpy(c.name, name, sizeof c.name - 1);
    c.logo = logo;
    return c;
  }
  // Relies on a new company being last in the active list. With no company active the index would
  // be one below zero, so the tests assert the count first.
  static Company* Newest() { return ActiveCompanyNth(ActiveCompanyCount() - 1); }
  // The least outside capital the founding dialog's slider offers the
  // founder with that part.
  uint32_t LeastOutside(int32_t investment) {
    return static_cast<uint32_t>(FoundingCapitalRangeFor(investment, PlayerSkillFactor(Founder())).minimum);
  }
  uint32_t founder_ = 0;
};

TEST_F(CompanyFounding, AValidCommandFoundsTheCompanyWithTheFounderAsChairmanAndHolder) {
  const uint32_t counter = g_GameState.founding_counter;
  const CmdFoundCompany c = Command(500000, 300000, 7, "Iron Way");
  ExecFoundCompany(&c);
  ASSERT_EQ(ActiveCompanyCount(), 1u);
  Company* k = Newest();
  EXPECT_STREQ(k->name, "Iron Way");
  // The unary plus passes a promoted copy, so a failed check prints a byte as a number and no
  // reference is bound to the record's field.
  EXPECT_EQ(+k->logo_slot, 7);
  EXPECT_EQ(+k->chairman, founder_);
  EXPECT_EQ(+Founder()->chaired_company, +k->id);
  EXPECT_EQ(+Founder()->companies_founded, 1u);
  EXPECT_EQ(+g_GameState.founding_counter, counter + 1);
  // Holdings are indexed by a company's place in the active list, not by its id.
  const int32_t held = Founder()->holdings[CompanyListIndex(k)];
  EXPECT_GT(held, 0);
  EXPECT_EQ(held % 1000, 0);
  EXPECT_LE(held, +k->shares_outstanding);
  // The founder pays for the shares he gets after rounding, with the cost cut to whole units, and
  // not the 500,000 he named in the command.
  EXPECT_DOUBLE_EQ(+Founder()->cash, 1000000 - std::trunc(static_cast<double>(k->share_price) * held));
}

TEST_F(CompanyFounding, TheHoldingIsRoundedToTheNearestThousandAndNeverAboveTheSharesOut) {
  // A capital of 1,000,000 sets the price at 50 with 20,000 shares out:
  // 624,950 buys 12,499 shares.
  struct Row {
    uint32_t investment, outside;
    int32_t held;
  };
  // 12,499 shares round down to 12,000, and 12,500, exactly halfway, round up to 13,000.
  for (const Row& row : {Row{624950, 375050, 12000}, Row{625000, 375000, 13000}}) {
    SCOPED_TRACE(row.investment);
    TearDown();
    SetUp();
    const CmdFoundCompany c = Command(row.investment, row.outside);
    ExecFoundCompany(&c);
    ASSERT_EQ(ActiveCompanyCount(), 1u);
    const Company* k = Newest();
    const int32_t shares = static_cast<int32_t>(static_cast<float>(row.investment) / k->share_price);
    // Guards the premise of the rows: if the founding price moved, this would stop the test before
    // the rounding is judged on wrong share counts.
    ASSERT_EQ(shares, row.investment == 624950 ? 12499 : 12500) << k->share_price;
    EXPECT_EQ(+Founder()->holdings[CompanyListIndex(k)], row.held);
  }
}

TEST_F(CompanyFounding, ACommandTheDialogWouldRefuseChangesNothingOnAnyPeer) {
  struct Row {
    const char* name;
    std::function<void(CompanyFounding&)> setup;
    uint32_t investment;
    // Signed and wider than the command's field, so that a row can ask for -1.
    int64_t outside;
  };
  const std::vector<Row> rows = {
      {"a second chair without rule 19",
       [](CompanyFounding& t) {
         g_GameState.option_flags[kRuleSecondChair] = 0;
         FinanceWorld::Found(1000000, static_cast<int32_t>(t.founder_));
       },
       200000, 0},
      {"36 companies in play",
       [](CompanyFounding&) {
         while (ActiveCompanyCount() < kMaxCompaniesInPlay) FinanceWorld::Found(500000, 0);
       },
       200000, 0},
      {"within two years of a company made for him",
       [](CompanyFounding& t) {
         // The time since the last founding is one minute less than the interval, the closest case
         // that is still refused.
         t.Founder()->last_founding_minute = g_GameState.clock - (kFoundingIntervalMinutes - 1);
       },
       200000, 0},
      {"a second founding of his own, one each",
       [](CompanyFounding& t) {
         g_GameState.option_flags[kRuleRepeatedFounding] = 0;
         t.Founder()->companies_founded = 1;
         t.Founder()->last_founding_minute = 0;
         // Ten intervals have passed since minute 0, so the waiting time is over and only the
         // one-founding rule can refuse.
         g_GameState.clock = 10 * kFoundingIntervalMinutes;
       },
       200000, 0},
      {"less than 100,000 to put in", [](CompanyFounding& t) { t.Founder()->cash = 99999; }, 90000, 0},
      {"an investment of 0", [](CompanyFounding&) {}, 0, 100000},
      {"more than the cash", [](CompanyFounding& t) { t.Founder()->cash = 255000; }, 260000, 0},
      {"outside capital below 0", [](CompanyFounding&) {}, 200000, -1},
      {"outside capital above 4,000,000", [](CompanyFounding&) {}, 200000, 4000001},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    row.setup(*this);
    // Taken after the row's setup, so the comparison covers the command's effect alone.
    const uint64_t before = cdv_test::WorldFullHash();
    // Each row breaks its own limit alone: no outside capital stands for the
    // least the slider offers.
    const int64_t outside = row.outside == 0 ? LeastOutside(static_cast<int32_t>(row.investment)) : row.outside;
    CmdFoundCompany c = Command(row.investment, 0);
    // The sum is made in 64 bits before the cast: with -1 outside, the capital sent is 199,999,
    // less than the founder's own 200,000.
    c.investment[0] = static_cast<uint32_t>(row.investment + outside);
    ExecFoundCompany(&c);
    EXPECT_EQ(cdv_test::WorldFullHash(), before);
  }
}

TEST_F(CompanyFounding, TheLimitsAllowWhatTheDialogOffers) {
  struct Row {
    const char* name;
    std::function<void(CompanyFounding&)> setup;
  };
  const std::vector<Row> rows = {
      {"exactly two years after a company made for him",
       [](CompanyFounding& t) { t.Founder()->last_founding_minute = g_GameState.clock - kFoundingIntervalMinutes; }},
      {"within two years in the map editor",
       [](CompanyFounding& t) {
         g_MapEditorFlag = 1;
         t.Founder()->last_founding_minute = g_GameState.clock;
       }},
      {"35 companies in play", [](CompanyFounding&) {
         while (ActiveCompanyCount() < kMaxCompaniesInPlay - 1) FinanceWorld::Found(500000, 0);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    row.setup(*this);
    const uint32_t count = ActiveCompanyCount();
    const CmdFoundCompany c = Command(200000, LeastOutside(200000));
    ExecFoundCompany(&c);
    EXPECT_EQ(ActiveCompanyCount(), count + 1);
    // The flag is a global, so it is cleared here to keep the editor's exemption from reaching
    // later rows or tests.
    g_MapEditorFlag = 0;
  }
}

TEST_F(CompanyFounding, UnderRule19TheFounderLeavesHisFirstChair) {
  Company* first = FinanceWorld::Found(1000000, static_cast<int32_t>(founder_));
  // The id is saved because the second founding may move the first company's record.
  const uint32_t firstId = first->id;
  // Keeps the two-year interval out of this test, which is about the chair only.
  Founder()->last_founding_minute = 0;
  const CmdFoundCompany c = Command(200000, LeastOutside(200000));
  ExecFoundCompany(&c);
  ASSERT_EQ(ActiveCompanyCount(), 2u);
  EXPECT_EQ(+GetCompany(firstId)->chairman, 0u);
  EXPECT_EQ(+Newest()->chairman, founder_);
  EXPECT_EQ(+Founder()->chaired_company, +Newest()->id);
}

TEST_F(CompanyFounding, ALogoOutOfRangeOrTakenIsDrawnFromTheFreeSlots) {
  // Slots run from 0 to 40, so 41 is the first one past the end, while 3 is in range but taken by
  // the company founded below.
  for (uint8_t logo : {uint8_t{41}, uint8_t{200}, uint8_t{3}}) {
    SCOPED_TRACE(int{logo});
    TearDown();
    SetUp();
    FinanceWorld::Found(500000, 0)->logo_slot = 3;
    const CmdFoundCompany c = Command(200000, LeastOutside(200000), logo);
    ExecFoundCompany(&c);
    ASSERT_EQ(ActiveCompanyCount(), 2u);
    EXPECT_LT(+Newest()->logo_slot, kLogoSlots);
    EXPECT_NE(+Newest()->logo_slot, 3);
  }
}

TEST_F(CompanyFounding, RenamingSetsNameAndLogoKeepingTheOldSlotForOneNotFree) {
  // Founding may move the pool: the records are taken by id afterwards.
  const uint32_t kId = FinanceWorld::Found(500000, static_cast<int32_t>(founder_))->id;
  FinanceWorld::Found(500000, 0)->logo_slot = 9;
  Company* k = GetCompany(kId);
  k->logo_slot = 4;
  struct Row {
    uint8_t logo;
    uint8_t kept;
  };
  // Its own slot is free to it; another company's is not.
  for (const Row& row : {Row{4, 4}, Row{12, 12}, Row{9, 12}}) {
    SCOPED_TRACE(int{row.logo});
    const CmdRenameCompany c = Rename(k, row.logo, "Valley Lines");
    ExecRenameCompany(&c);
    EXPECT_EQ(+k->logo_slot, row.kept);
    EXPECT_STREQ(k->name, "Valley Lines");
  }
  // A slot past the last no picker offers: the command is malformed.
  for (uint8_t logo : {uint8_t{41}, uint8_t{255}}) {
    // Unlike a taken slot, this rejects the whole command, so the name stays as the loop above
    // left it.
    const CmdRenameCompany c = Rename(k, logo, "Other Name");
    ExecRenameCompany(&c);
    EXPECT_EQ(+k->logo_slot, 12);
    EXPECT_STREQ(k->name, "Valley Lines");
  }
}
}  // namespace

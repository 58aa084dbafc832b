// Access rights bought by command: a command below the price of the moment
// it runs buys nothing; one at or above it pays its own price.
#include "economy/territory/territory_rights.h"

#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "sim/commands/command_record.h"
#include "tests/economy/economy_world.h"

namespace {

class TerritoryAccess : public EconomyWorld {
 protected:
  void SetUp() override {
    EconomyWorld::SetUp();
    // Unrestricted and closed for trains: a new company holds no right and
    // is offered all four at once at right 0's price.
    territory = AddTerritory(0, 0, 0, 0, 0, 0);
    Territory* t = GetTerritory(territory);
    for (int k = 0; k < 4; ++k) t->access_price[k] = 50, t->for_sale[k] = 1;
    company = CompanyCreate(0, 0, "Test", -1);
    Company* c = GetCompany(company);
    c->balance[kBalanceCash] = 1e6;
    ASSERT_EQ(+c->territories[territory].access, 0);
  }
  void Buy(uint8_t bits, uint32_t price) {
    CmdBuyTerritoryAccess c;
    CommandInit(&c, kCmdBuyTerritoryAccess);
    c.company = static_cast<uint8_t>(company);
    c.territory = static_cast<uint8_t>(territory);
    c.access = bits;
    c.price = price;
    CompanyExecTerritoryAccess(&c.header);
  }
  uint32_t territory = 0, company = 0;
};

}  // namespace

// Standing 5000 pays the listed price; 10000 a quarter of it, in thousands.
TEST_F(TerritoryAccess, PriceFallsAsTheStandingRises) {
  Company* c = GetCompany(company);
  c->goodwill = 5000;
  EXPECT_EQ(CompanyTerritoryStanding(c, territory), 5000);
  EXPECT_EQ(TerritoryAccessPrice(c, static_cast<int32_t>(territory), 0), 50000);
  c->goodwill = 10000;
  EXPECT_EQ(TerritoryAccessPrice(c, static_cast<int32_t>(territory), 0), 12000);
  c->goodwill = 0;
  // s = 1.5: (2.25 - 1) x 3 + 1 = 4.75.
  EXPECT_EQ(TerritoryAccessPrice(c, static_cast<int32_t>(territory), 0), 237000);
}

TEST_F(TerritoryAccess, ACommandBelowThePriceOfItsMomentBuysNothing) {
  Company* c = GetCompany(company);
  c->goodwill = 5000;
  Buy(15, 49999);
  EXPECT_EQ(+c->territories[territory].access, 0);
  EXPECT_EQ(CompanyBalanceItem(c, kBalanceCash), 1e6);
  // A price above the moment's pays the command's, which the sender agreed to.
  Buy(15, 60000);
  EXPECT_EQ(+c->territories[territory].access, 15);
  EXPECT_EQ(CompanyBalanceItem(c, kBalanceCash), 1e6 - 60000);
  EXPECT_EQ(CompanyBalanceItem(c, kBalanceLand), 60000.0);
}

TEST_F(TerritoryAccess, OnlyWhatTheTerritoryOffersNow) {
  Company* c = GetCompany(company);
  c->goodwill = 5000;
  Buy(1, 50000);  // a single right of a territory that sells them together
  EXPECT_EQ(+c->territories[territory].access, 0);
  GetTerritory(territory)->for_sale[0] = 0;
  Buy(15, 50000);
  EXPECT_EQ(+c->territories[territory].access, 0);
  // Sold separately: the trains or the track right, each once.
  GetTerritory(territory)->restricted = 1;
  Buy(2, 50000);
  EXPECT_EQ(+c->territories[territory].access, 2);
  Buy(2, 50000);
  Buy(4, 50000);
  EXPECT_EQ(+c->territories[territory].access, 2);
  EXPECT_EQ(CompanyBalanceItem(c, kBalanceCash), 1e6 - 50000);
}

// The box offers a right exactly when the command for it is taken: one
// predicate for both, whatever the territory sells and the company holds.
TEST_F(TerritoryAccess, TheBoxOffersWhatTheCommandBuys) {
  struct Case {
    uint8_t restricted, sale0, sale1, held;
    int32_t offered;  // rights the box counts
  } cases[] = {
      {0, 1, 1, 0, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}, {1, 1, 1, 0, 2}, {1, 1, 1, 1, 1}, {1, 1, 1, 2, 1},
      {1, 1, 1, 3, 0}, {1, 0, 1, 0, 1}, {1, 1, 0, 2, 1}, {1, 1, 0, 1, 0}, {1, 0, 0, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "restricted " << +k.restricted << " for sale " << +k.sale0 << +k.sale1
                                    << " held " << +k.held);
    Territory* t = GetTerritory(territory);
    t->restricted = k.restricted;
    t->for_sale[0] = k.sale0;
    t->for_sale[1] = k.sale1;
    GetCompany(company)->territories[territory].access = k.held;
    EXPECT_EQ(TerritoryAccessPurchasable(static_cast<int32_t>(company), static_cast<int32_t>(territory)), k.offered);
    // Unrestricted, the one command (every right at once) is right 0's.
    for (int32_t right = 0; right <= (k.restricted ? 1 : 0); ++right) {
      Company* c = GetCompany(company);
      c->territories[territory].access = k.held;
      c->balance[kBalanceCash] = 1e6;
      const bool offered = TerritoryRightOffered(*c, static_cast<int32_t>(territory), right);
      Buy(static_cast<uint8_t>(k.restricted ? 1u << right : 15u), 10000000);
      EXPECT_EQ(GetCompany(company)->territories[territory].access != k.held, offered) << "right " << right;
    }
  }
}

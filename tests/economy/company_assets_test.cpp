/*
 * Walks one company's trains and stations in lists that hold other companies' records too, so
 * ownership decides what a step may return. Next and Prev wrap round, come back to the start when
 * nothing else is owned, and take 0 both as the place before the first record and as the answer
 * for none.
 */
#include <gtest/gtest.h>

#include "economy/company.h"
#include "economy/company_assets.h"
#include "tests/economy/economy_world.h"

namespace {

using Assets = EconomyWorld;

TEST_F(Assets, TrainsStepOnAndWrap) {
  uint32_t c = CompanyCreate(0, 0, "A", -1);
  uint32_t other = CompanyCreate(0, 1, "B", -1);
  EXPECT_EQ(CompanyTrainNext(GetCompany(c), 0), 0u);  // nothing owned
  AddTrain(other);
  EXPECT_EQ(CompanyTrainNext(GetCompany(c), 0), 0u);  // one full turn, then none
  EXPECT_EQ(CompanyTrainPrev(GetCompany(c), 0), 0u);
  uint32_t a = AddTrain(c);
  EXPECT_EQ(CompanyTrainNext(GetCompany(c), a), a);  // one train: itself
  EXPECT_EQ(CompanyTrainPrev(GetCompany(c), a), a);
  AddTrain(other);
  uint32_t b = AddTrain(c);
  struct Case {
    uint32_t from, next, prev;
  } cases[] = {{a, b, b}, {b, a, a}, {0, a, b}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.from);
    EXPECT_EQ(CompanyTrainNext(GetCompany(c), k.from), k.next);
    EXPECT_EQ(CompanyTrainPrev(GetCompany(c), k.from), k.prev);
  }
}

TEST_F(Assets, StationsByCountAndNetwork) {
  uint32_t c = CompanyCreate(0, 0, "A", -1);
  uint32_t other = CompanyCreate(0, 1, "B", -1);
  GetCompany(c)->home_network = 5;
  uint32_t s1 = AddStation(c, 0, 0, 5);
  uint32_t s2 = AddStation(other, 0, 0, 5);
  uint32_t s3 = AddStation(c, 0, 0, 6, 1);  // flagged as deleted
  uint32_t s4 = AddStation(c, 0, 0, 5);
  // The count starts at 1 and passes over the other company's s2 and the flagged s3, so c has just
  // s1 and s4.
  EXPECT_EQ(CompanyStationNth(GetCompany(c), 1), s1);
  EXPECT_EQ(CompanyStationNth(GetCompany(c), 2), s4);
  EXPECT_EQ(CompanyStationNth(GetCompany(c), 3), 0u);
  EXPECT_EQ(CompanyStationNth(GetCompany(c), 0), 0u);
  EXPECT_EQ(CompanyStationNext(GetCompany(c), s1), s4);
  EXPECT_EQ(CompanyStationNext(GetCompany(c), s4), s1);
  EXPECT_EQ(CompanyStationPrev(GetCompany(c), s1), s4);
  (void)s3;
  // This count ignores the owner: s1, s2 and s4 are on network 5, so the fourth is -1. An inactive
  // company gets 0 instead.
  EXPECT_EQ(CompanyHomeNetworkStationNth(GetCompany(c), 2), static_cast<int32_t>(s2));
  EXPECT_EQ(CompanyHomeNetworkStationNth(GetCompany(c), 4), -1);
  GetCompany(c)->active = 0;
  EXPECT_EQ(CompanyHomeNetworkStationNth(GetCompany(c), 1), 0);
}

}  // namespace

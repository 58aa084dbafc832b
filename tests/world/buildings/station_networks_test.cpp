#include "world/buildings/station_networks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/random.h"
#include "tests/support/station_networks_oracle.h"
#include "tests/world/towns/city_world.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/track/track_route.h"
#include "world/track/track_shape.h"

namespace {


class Networks : public CityWorld {
 protected:
  void SetUp() override {
    CityWorld::SetUp();
    const std::string texts = "29 \"Unnamed Town Of Longer Name\"\n253 \"Bonus of %2 for %1\"\n";
    FreeLanguage();
    g_Language = ParseLanguageText(texts.data(), static_cast<uint32_t>(texts.size()));
  }
  void TearDown() override {
    g_CurrentCompanyId = -1;
    CityWorld::TearDown();
  }
  // Adds exit d to the cell's piece, making the piece when there is none.
  static void AddExit(int32_t x, int32_t y, int d) {
    MapCell* cell = MapCellAt(x, y);
    if (!cell->track_piece) {
      TrackPiece p{};
      cell->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &p));
    }
    GetTrackPiece(cell->track_piece)->exits |= static_cast<uint8_t>(1u << d);
  }
  // Track both ways between consecutive cells of a straight or diagonal run.
  static void Lay(int32_t x, int32_t y, int d, int cells) {
    for (int i = 0; i < cells; ++i) {
      AddExit(x, y, d);
      x += TrackDx[d];
      y += TrackDy[d];
      AddExit(x, y, (d + 4) % 8);
    }
  }
  static uint32_t InPlay(uint32_t homeStation = 0) {
    const uint32_t id = AddCompany(0);
    GetCompany(id)->home_station = homeStation;
    ActiveCompanyAdd(id);
    return id;
  }
};

TEST_F(Networks, JoinedStationsShareAnIdAndOthersTakeTheNext) {
  Lay(10, 10, 2, 8);  // (10,10) .. (18,10)
  const uint32_t a = AddStation(1, 10, 10), lone = AddStation(1, 30, 30), b = AddStation(1, 18, 10);
  EXPECT_EQ(TrackRouteExists(10, 10, 18, 10), 1);
  UpdateStationNetworks();
  EXPECT_EQ(+GetStation(a)->network, 1);
  EXPECT_EQ(+GetStation(b)->network, 1);
  EXPECT_EQ(+GetStation(lone)->network, 2);
  EXPECT_EQ(StationNetworkStations(1), 2);
  EXPECT_EQ(StationNetworkStations(2), 1);
  EXPECT_EQ(StationNetworkStations(3), 0);
  // A live station serving no company in play still counts one.
  EXPECT_EQ(+GetStation(lone)->sharing_companies, 1);
  // One piece taken out of the middle splits the line.
  GetTrackPiece(MapCellAt(14, 10)->track_piece)->exits = 0;
  EXPECT_EQ(TrackRouteExists(10, 10, 18, 10), 0);
  UpdateStationNetworks();
  EXPECT_EQ(+GetStation(b)->network, 3);
}

TEST_F(Networks, RoutesBendByFortyFiveDegreesAndTurnBack) {
  Lay(10, 10, 2, 3);  // east to (13,10)
  Lay(13, 10, 3, 3);  // then south-east: a 45-degree bend
  Lay(10, 20, 2, 3);  // east to (13,20)
  Lay(13, 20, 4, 3);  // then south: a right angle, never followed
  EXPECT_EQ(TrackRouteExists(10, 10, 16, 13), 1);
  EXPECT_EQ(TrackRouteExists(10, 20, 13, 23), 0);
  // The start's exit reaches the next cell even without a piece there; a
  // piece whose exits hold the side it was entered by leads back.
  AddExit(30, 30, 2);
  EXPECT_EQ(TrackRouteExists(30, 30, 31, 30), 1);
  EXPECT_EQ(TrackRouteExists(30, 30, 30, 30), 0);
  AddExit(31, 30, 6);
  EXPECT_EQ(TrackRouteExists(30, 30, 30, 30), 1);
}

TEST_F(Networks, DeletedStationsJoinButStartNoNetwork) {
  Lay(10, 10, 2, 5);
  const uint32_t gone = AddStation(1, 10, 10), alone = AddStation(1, 40, 40), live = AddStation(1, 15, 10);
  GetStation(gone)->deleted = 1;
  GetStation(alone)->deleted = 1;
  UpdateStationNetworks();
  EXPECT_EQ(+GetStation(live)->network, 1);
  EXPECT_EQ(+GetStation(gone)->network, 0);  // before the live one in pool order
  EXPECT_EQ(+GetStation(alone)->network, 0);
  EXPECT_EQ(+GetStation(gone)->sharing_companies, 0);
  // The live station joined by track takes the deleted one when it comes later.
  const uint32_t late = AddStation(1, 12, 10);
  GetStation(late)->deleted = 1;
  UpdateStationNetworks();
  EXPECT_EQ(+GetStation(late)->network, 1);
  // Before version 9008 deleted stations count like live ones.
  AssignStationNetworks(9007);
  EXPECT_EQ(+GetStation(gone)->network, 1);
  EXPECT_EQ(+GetStation(alone)->network, 2);
}

TEST_F(Networks, BonusPaidOnceAndHomeNetworks) {
  const uint32_t town = Town(10, 12, 2), other = Town(30, 12, 2), area = Area(45, 45);
  GetCity(town)->connection_bonus = 300000;
  Lay(10, 10, 2, 20);
  Lay(40, 40, 2, 5);
  auto stationIn = [&](uint32_t owner, int32_t x, int32_t y, uint32_t city) {
    const uint32_t s = AddStation(owner, x, y);
    const uint32_t b = AddBuilding(0, x, y);
    GetBuilding(b)->city = static_cast<uint16_t>(city);
    GetStation(s)->building = b;
    return s;
  };
  const uint32_t owner = InPlay();
  const uint32_t s1 = stationIn(owner, 10, 10, town);
  stationIn(owner, 40, 40, area);
  stationIn(owner, 45, 40, area);
  GetCompany(owner)->home_station = s1;
  g_CurrentCompanyId = static_cast<int32_t>(owner);
  // Only the area is linked so far: an area pays no bonus.
  UpdateStationNetworks();
  EXPECT_EQ(+GetCity(town)->connection_bonus, 300000u);
  EXPECT_EQ(GameMessagePop(), nullptr);
  EXPECT_EQ(+GetCompany(owner)->home_network, 1u);
  EXPECT_EQ(+GetCompany(owner)->home_network_stations, 1u);

  stationIn(owner, 30, 10, other);
  UpdateStationNetworks();
  EXPECT_EQ(+GetCity(town)->connection_bonus, 0u);
  EXPECT_DOUBLE_EQ(+GetCompany(owner)->income_year[4], 300000.0);
  GameMessage* m = GameMessagePop();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(+m->kind, 0u);
  EXPECT_EQ(std::string(m->text), "Bonus of $300,000 for Unnamed Town Of Longe");
  GameMessageFree(m);
  EXPECT_EQ(+GetCompany(owner)->home_network_stations, 2u);
  EXPECT_EQ(+GetStation(s1)->sharing_companies, 1);
  UpdateStationNetworks();
  EXPECT_EQ(GameMessagePop(), nullptr);
  EXPECT_DOUBLE_EQ(+GetCompany(owner)->income_year[4], 300000.0);
  // A company without a home station has no home network.
  GetCompany(owner)->home_station = 0;
  UpdateStationNetworks();
  EXPECT_EQ(+GetCompany(owner)->home_network, 0u);
}

TEST_F(Networks, PlacesLinkedOnlyWithinOneNetwork) {
  Lay(10, 10, 2, 10);
  const uint32_t a = AddStation(1, 10, 10), b = AddStation(2, 20, 10), c = AddStation(1, 40, 40);
  GetStation(a)->city = 5;
  GetStation(b)->city = 6;
  GetStation(b)->territory = 3;
  GetStation(c)->city = 7;
  UpdateStationNetworks();
  struct Case {
    int32_t p1, k1, p2, k2, company;
    bool linked;
  } cases[] = {
      {5, 1, 6, 1, 0, true},  {6, 1, 5, 1, 0, true},  {5, 1, 3, 0, 0, true},
      {5, 1, 7, 1, 0, false},  // different networks
      {5, 1, 6, 1, 1, false},  // company 1 has no station in city 6
      {5, 1, 5, 1, 1, true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(PlacesLinkedByStations(k.p1, k.k1, k.p2, k.k2, k.company), k.linked)
        << k.p1 << "/" << k.k1 << " " << k.p2 << "/" << k.k2 << " c" << k.company;
}

TEST_F(Networks, OneExplorationPerStationEqualsThePairwiseSearches) {
  // Random track (pieces with random exits and straight runs), stations on
  // and off it, some deleted, under every version branch and with and
  // without the edge margin of the search box.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SetRandomSeed(seed * 7919u);
    for (int i = 0; i < 120; ++i) {
      const int32_t x = Random(0, g_MapWidth - 1), y = Random(0, g_MapHeight - 1);
      if (Random(0, 3) == 0)
        AddExit(x, y, Random(0, 7));
      else
        Lay(std::min(x, g_MapWidth - 9), std::min(y, g_MapHeight - 9), Random(2, 4), Random(1, 8));
    }
    for (int i = 0; i < 40; ++i) {
      const uint32_t s = AddStation(1, Random(0, g_MapWidth - 1), Random(0, g_MapHeight - 1));
      GetStation(s)->deleted = Random(0, 4) == 0;
    }
    {
      const int32_t minX = seed % 2 ? 9999 : 0;
      std::memcpy(&g_GameState.track_bounds[0], &minX, sizeof minX);
    }
    for (int32_t version : {9004, 9005, 9007, 9008, 9012}) {
      const StationGrouping pairwise = PairwiseStationNetworks(version);
      AssignStationNetworks(version);
      EXPECT_EQ(CurrentStationNetworks(StationNetworkStations), pairwise) << "seed " << seed << " v" << version;
    }
    while (StationNth(0)) PoolFree(g_StationPool, StationNth(0)->id);
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) g_MapCells[i].track_piece = 0;
    PoolClear(g_TrackPiecePool);
  }
  const int32_t reset = 9999;
  std::memcpy(&g_GameState.track_bounds[0], &reset, sizeof reset);
}

}  // namespace

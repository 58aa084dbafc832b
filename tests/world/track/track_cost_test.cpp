/*
 * Checks the price of track on one cell, as TrackCellCost reads it from the global build settings
 * and as TrackCellCostFor takes it from its arguments. The first test runs a table of cases, each
 * in a fresh world that its set-up changes before the pricing call. The others compare end cells
 * with inner ones and apply the modifiers of a company and a territory. The settings must be in
 * place before TrackCellCost is called, since it gets only the cell, the directions, the bridge
 * kind and the water stage.
 */
#include "world/track/track_cost.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/world/track/track_world.h"
#include "world/buildings/industry_tables.h"

namespace {

// Cell (10, 10), priced for company 1 with P = 2000 and E = 8000 on terrain
// class 6 in economy state 2, unless the case's set-up says otherwise.
MapCell* Cell() { return TrackWorld::Cell(10, 10); }
TrackPiece* Piece() { return TrackWorld::Piece(10, 10); }

// Existing track on the cell, single track unless flags say otherwise.
void Existing(uint8_t exits, uint8_t flags = 0, int32_t owner = 1) {
  CreateTrackPiece(Cell(), exits, 0, 0, owner, 1);
  Piece()->flags |= flags;
}
// An east-west piece counts as a river bridge here through two marks that belong together: the
// type on the piece and the flag on its cell.
void ExistingBridge(uint8_t bridgeType, int32_t owner = 1) {
  Existing(0x44, 0, owner);
  Piece()->bridge_type = bridgeType;
  Cell()->b2 |= kCellRiverBridge;
}

// The directions a and b are the two sides by which the route touches the cell, with -1 where it
// starts or ends. The cost and extra fields are the expected outputs for the set-up.
struct Case {
  const char* what;
  int a, b, bridgeKind, waterStage;
  int single, electrified, bridgeType;
  std::function<void()> setup;
  int32_t cost, extra;
};

}  // namespace

TEST(TrackCellCost, PricesOfOneCell) {
  auto none = [] {};
  // P is the price of half a cell and E that of a whole one. A straight single track costs 2 *
  // 2000 = 4000, double track takes 1.5 times as much and a corner direction 1.4 times, so a
  // double diagonal costs 4000 * 1.4 * 1.5 = 8400. New electrified single track costs 4000 + 8000
  // = 12000. Making single track double costs the difference of 2000 plus the 2000 that is also
  // reported as extra.
  const Case cases[] = {
      {"new single track along an edge direction", 2, 6, 0, 0, 1, 0, 1, none, 4000, 0},
      {"new double track", 2, 6, 0, 0, 0, 0, 1, none, 6000, 0},
      {"new single track along a corner direction", 1, 5, 0, 0, 1, 0, 1, none, 5600, 0},
      {"new double track along a corner direction", 1, 5, 0, 0, 0, 0, 1, none, 8400, 0},
      {"the first cell of a route", 2, -1, 0, 0, 1, 0, 1, none, 2000, 0},
      {"the last cell of a route", -1, 6, 0, 0, 1, 0, 1, none, 2000, 0},
      {"single track laid again", 2, 6, 0, 0, 1, 0, 1, [] { Existing(0x44); }, 0, 0},
      {"single track made double", 2, 6, 0, 0, 0, 0, 1, [] { Existing(0x44); }, 4000, 2000},
      {"a diagonal made double", 1, 5, 0, 0, 0, 0, 1, [] { Existing(0x22); }, 5600, 2800},
      {"double track laid again", 2, 6, 0, 0, 0, 0, 1, [] { Existing(0x44, kTrackDouble); }, 0, 0},
      {"existing single track electrified", 2, 6, 0, 0, 1, 1, 1, [] { Existing(0x44); }, 10400, 2400},
      {"existing double track electrified", 2, 6, 0, 0, 0, 1, 1, [] { Existing(0x44, kTrackDouble); }, 15600, 3600},
      {"electrified track laid again", 2, 6, 0, 0, 1, 1, 1, [] { Existing(0x44, kTrackElectrified); }, 0, 0},
      {"new electrified single track", 2, 6, 0, 0, 1, 1, 1, none, 12000, 0},
      {"new electrified double track", 2, 6, 0, 0, 0, 1, 1, none, 18000, 0},
      {"a new side beside a river bridge of double track", 1, -1, 0, 0, 0, 0, 1,
       [] {
         // Double track is asked for, yet the new half costs 2000 * 1.4 = 2800, without the factor
         // of 1.5.
         ExistingBridge(2);
         Piece()->flags |= kTrackDouble;
       },
       2800, 0},
      {"trees to clear", 2, 6, 0, 0, 1, 0, 1, [] { Cell()->b2 |= 1, Cell()->b3 |= 12; }, 16000, 0},
      {"scrub to clear", 2, 6, 0, 0, 1, 0, 1, [] { Cell()->b2 |= 3, Cell()->b3 |= 12; }, 5000, 0},
      {"nothing to clear under track", 2, 6, 0, 0, 1, 0, 1,
       [] {
         Existing(0x44);
         Cell()->b2 |= 1, Cell()->b3 |= 12;
       },
       0, 0},
      {"rough terrain", 2, 6, 0, 0, 1, 0, 1, [] { TrackWorld::SetClass(10, 10, 8); }, 8000, 0},
      {"easy terrain", 2, 6, 0, 0, 1, 0, 1, [] { TrackWorld::SetClass(10, 10, 2); }, 3200, 0},
      {"economy state 0", 2, 6, 0, 0, 1, 0, 1, [] { g_GameState.economy_state = 0; }, 3200, 0},
      {"economy state 4", 2, 6, 0, 0, 1, 0, 1, [] { g_GameState.economy_state = 4; }, 4800, 0},
      {"an economy state past the table", 2, 6, 0, 0, 1, 0, 1, [] { g_GameState.economy_state = 9; }, 4800, 0},
      {"terrain and economy together", 2, 6, 0, 0, 1, 0, 1,
       [] {
         // Both factors apply to the same base of 4000, which becomes 5940.
         TrackWorld::SetClass(10, 10, 15);
         g_GameState.economy_state = 3;
       },
       5940, 0},
      {"a span over water", 2, 6, 0, 2, 0, 0, 1, none, 120000, 0},
      {"a span over water, no terrain, economy or clearing", 2, 6, 0, 1, 0, 1, 1,
       [] {
         // Electrification is asked for as well, and the price still equals that of the plain span
         // in the case before.
         TrackWorld::SetClass(10, 10, 8);
         g_GameState.economy_state = 4;
         Cell()->b2 |= 1, Cell()->b3 |= 12;
       },
       120000, 0},
      {"a span over water already paid", 2, 6, 0, 2, 0, 0, 1, [] { Cell()->b3 |= kCellWaterSpan; }, 0, 0},
      {"a single-track bridge span of type 2", 2, 6, 2, 0, 1, 0, 2, none, 200000, 0},
      {"a double-track bridge span of type 2", 2, 6, 2, 0, 0, 0, 2, none, 300000, 0},
      {"a type-1 bridge is single track", 2, 6, 2, 0, 0, 0, 1, none, 60000, 0},
      {"a bridge span, no terrain or economy factor", 1, 5, 7, 0, 1, 0, 4,
       [] {
         TrackWorld::SetClass(10, 10, 8);
         g_GameState.economy_state = 0;
       },
       100000, 0},
      {"the company's own bridge serves", 2, 6, 2, 0, 1, 0, 2, [] { ExistingBridge(2); }, 0, 0},
      {"another company's bridge", 2, 6, 4, 0, 0, 0, 3, [] { ExistingBridge(2, 2); }, 0, 0},
      {"the company's bridge replaced", 2, 6, 2, 0, 1, 0, 2, [] { ExistingBridge(3); }, 200000, 225000},
      {"a bridge type past the table costs nothing", 2, 6, 2, 0, 1, 0, 5, none, 0, 0},
      {"a bridge approach carries no track price", 2, 6, 1, 0, 0, 0, 2, none, 0, 0},
      {"the cell after a bridge pays its electrification", 2, 6, 3, 0, 0, 1, 2, none, 12000, 0},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps the pieces, cell flags and economy state of one set-up out
    // of the next.
    TrackWorld world;
    TrackWorld::AddCompany(true);
    // The second company is there for the case with a bridge of owner 2.
    TrackWorld::AddCompany(true);
    c.setup();
    g_TrackBuildCompany = 1;
    g_TrackSingleTrack = c.single;
    g_TrackElectrified = c.electrified;
    g_TrackBridgeType = c.bridgeType;
    // Starting from -1 shows that both outputs are written even when the price is 0.
    int32_t cost = -1, extra = -1;
    TrackCellCost(10, 10, c.a, c.b, c.bridgeKind, c.waterStage, &cost, &extra);
    EXPECT_EQ(cost, c.cost) << c.what;
    EXPECT_EQ(extra, c.extra) << c.what;
  }
}

// An end cell costs half of an inner cell of the same kind.
TEST(TrackCellCost, EndCellsCostHalf) {
  TrackWorld world;
  TrackWorld::AddCompany(true);
  g_TrackBuildCompany = 1;
  for (int single = 0; single < 2; ++single) {
    for (int a = 0; a < 8; ++a) {
      g_TrackSingleTrack = single;
      int32_t inner = 0, end = 0;
      TrackCellCost(10, 10, a, (a + 4) % 8, 0, 0, &inner, nullptr);
      // The extra output is optional, so a null pointer may be passed. For a double diagonal the
      // end costs 4200, half of the 8400 of the inner cell.
      TrackCellCost(10, 10, a, -1, 0, 0, &end, nullptr);
      EXPECT_EQ(2 * end, inner) << a << " single " << single;
    }
  }
}

// Modifiers of the company and of the cell's territory scale the half-piece,
// electrification and bridge prices; the settings are put back.
TEST(TrackCellCost, ForACompanyInTheCellsTerritory) {
  TrackWorld world;
  const uint32_t company = TrackWorld::AddCompany(true);
  const uint32_t land = TrackWorld::AddTerritory();
  // The territory's modifiers reach the price through this field of the cell.
  Cell()->territory = static_cast<uint8_t>(land);
  g_TrackElectrificationBase = 8000;
  // Modifiers are percentages added to the base: 50 raises the half-piece price from 2000 to 3000,
  // -50 halves the electrification price to 4000, and 100 doubles the bridge and water span
  // prices.
  GetCompany(company)->modifiers[9] = 50;
  GetCompany(company)->modifiers[11] = -50;
  GetTerritory(land)->modifiers[14] = 100;
  // These values differ from the arguments passed below, so a setting that was not put back would
  // show.
  g_TrackBuildCompany = 7, g_TrackSingleTrack = 0, g_TrackElectrified = 0, g_TrackBridgeType = 4;

  int32_t cost = 0, extra = 0;
  TrackCellCostFor(10, 10, 2, 6, 0, 0, &cost, &extra, static_cast<int32_t>(company), 1, 1, 2);
  EXPECT_EQ(cost, 2 * 3000 + 4000);
  // Unlike the settings, the scaled prices stay in their globals after the call.
  EXPECT_EQ(g_TrackPieceCost, 3000);
  EXPECT_EQ(g_TrackElectrificationCost, 4000);
  EXPECT_EQ(g_TrackBuildCompany, 7);
  EXPECT_EQ(g_TrackSingleTrack, 0);
  EXPECT_EQ(g_TrackElectrified, 0);
  EXPECT_EQ(g_TrackBridgeType, 4);

  // The water span of 120000 is doubled to 240000, and below the single-track span of bridge type
  // 2 goes from 200000 to 400000.
  TrackCellCostFor(10, 10, 2, 6, 0, 1, &cost, &extra, static_cast<int32_t>(company), 1, 0, 2);
  EXPECT_EQ(cost, 240000);
  TrackCellCostFor(10, 10, 2, 6, 2, 0, &cost, &extra, static_cast<int32_t>(company), 1, 0, 2);
  EXPECT_EQ(cost, 400000);
}

// The build search fills the bytes it looks cells up in only about the
// cells its floor passes reach. Here every search runs twice on larger
// random worlds: once with the whole box filled first (the plain form), once
// filling as it goes with every byte poisoned beforehand, so that a byte read
// before it is filled changes what the search does. Both must take the same
// entries in the same order and give the same route and price.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <tuple>
#include <vector>

#include "economy/ai/ai_players.h"
#include "tests/world/track/track_world.h"
#include "world/map/vertex_heights.h"
#include "world/track/track_route.h"
#include "world/track/track_step.h"

namespace {

constexpr int32_t kSize = 112;

// Lakes, winding rivers, houses, ground flags, straight and bending runs of
// track of both owners, a territory the restricted company may not build in,
// and rough heights.
void RandomWideWorld(std::mt19937& rng, uint32_t own, uint32_t other, uint8_t closedTerritory) {
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  for (int32_t i = 3 + pick(6); i > 0; --i) {
    const int32_t cx = pick(kSize), cy = pick(kSize), r = 1 + pick(6);
    for (int32_t y = cy - r; y <= cy + r; ++y)
      for (int32_t x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && y >= 0 && x < kSize && y < kSize && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          TrackWorld::SetWater(x, y);
  }
  for (int32_t i = 1 + pick(3); i > 0; --i) {
    int32_t x = pick(kSize), y = pick(kSize);
    for (int32_t n = 20 + pick(60); n > 0; --n) {
      TrackWorld::SetRiver(x, y);
      const int32_t d = 2 * pick(4);
      x = std::clamp(x + TrackDx[d], 0, kSize - 1);
      y = std::clamp(y + TrackDy[d], 0, kSize - 1);
    }
  }
  for (int32_t i = 20 + pick(40); i > 0; --i) TrackWorld::AddBuilding(pick(kSize), pick(kSize), 1, 3, 0);
  for (int32_t i = 20 + pick(40); i > 0; --i) MapCellAt(pick(kSize), pick(kSize))->b3 |= kCellGroundFlag;
  for (int32_t run = 6 + pick(10); run > 0; --run) {
    const uint32_t owner = pick(3) == 0 ? other : pick(2) ? own : 0;
    int32_t x = pick(kSize), y = pick(kSize), d = pick(8);
    for (int32_t n = 5 + pick(50); n > 0; --n) {
      const int32_t next = pick(6) == 0 ? (d + (pick(2) ? 1 : 7)) & 7 : d;
      const int32_t nx = x + TrackDx[next], ny = y + TrackDy[next];
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) break;
      for (const auto& [cx, cy, bit] : {std::tuple{x, y, next}, std::tuple{nx, ny, next + 4}}) {
        MapCell* cell = MapCellAt(cx, cy);
        if (cell->b2 & kCellBuilding) continue;
        const TrackPiece* old = GetTrackPiece(cell->track_piece);
        CreateTrackPiece(cell, static_cast<uint8_t>(TrackBit(bit) | (old ? old->exits : 0)), 0, 0,
                         static_cast<uint8_t>(old ? old->owner : owner), 1);
      }
      x = nx, y = ny, d = next;
    }
  }
  const int32_t tx = pick(kSize), ty = pick(kSize), tr = 8 + pick(12);
  for (int32_t y = std::max(ty - tr, 0); y < std::min(ty + tr, kSize); ++y)
    for (int32_t x = std::max(tx - tr, 0); x < std::min(tx + tr, kSize); ++x)
      MapCellAt(x, y)->territory = closedTerritory;
  for (int32_t v = 0; v < g_VertexGridWidth * (kSize + 1); ++v) SetVertexHeight(v, 8 * pick(4), 0);
}

struct Outcome {
  int32_t found = 0, cost = 0, extra = 0, length = 0, newCells = 0;
  std::vector<int32_t> cells;  // x, y, back, forward and flags of each entry
  RouteSearchTrace trace;
};

Outcome Search(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide,
               int32_t company) {
  Outcome out;
  RouteSearch route;
  int32_t* cellCosts = nullptr;
  out.found = TrackBuildRoute(x0, y0, x1, y1, &route, 9999, 1, 0, &out.length, startSide, goalSide, company, &out.cost,
                              &out.extra, 0, &cellCosts, 0, 0, &out.newCells);
  out.trace = RouteSearchLastTrace();
  for (int32_t i = 0; i < route.count; ++i) {
    out.cells.insert(out.cells.end(), {route.xs[i], route.ys[i], route.back[i], route.forward[i], route.flags[i],
                                       cellCosts ? cellCosts[i] : -1});
  }
  std::free(cellCosts);
  RouteSearchFree(&route);
  return out;
}

class TrackRouteFill : public testing::Test {
 protected:
  void SetUp() override { ResetRouteSearchSettings(); }
  void TearDown() override {
    g_RouteSearchFillWholeBox = false;
    g_RouteSearchCellBytePoison = -1;
    g_AiActingCounter = 0;
    g_TrackLineMode = 0;
    g_RouteSearchFirstSlack = -1;
    g_RouteSearchFloorFaults = 0;
  }
};

TEST_F(TrackRouteFill, FillingAsTheSearchGoesTakesTheSameEntriesAsTheWholeBox) {
  int32_t found = 0, searches = 0;
  uint64_t tilesFilled = 0, tiles = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    TrackWorld world(kSize);
    const uint32_t own = TrackWorld::AddCompany(false);
    const uint32_t other = TrackWorld::AddCompany(false);
    const uint32_t restricted = TrackWorld::AddCompany(true);
    const uint32_t closed = TrackWorld::AddTerritory();
    GetCompany(restricted)->track_access_everywhere = 0;
    GetCompany(restricted)->territories[closed].access = 0;
    std::mt19937 rng(seed * 7919u);
    RandomWideWorld(rng, own, other, static_cast<uint8_t>(closed));
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    for (int32_t trial = 0; trial < 40; ++trial) {
      int32_t x0 = pick(kSize), y0 = pick(kSize), x1 = pick(kSize), y1 = pick(kSize);
      if (trial % 4 == 0) {
        // Long diagonals, the searches that gain most.
        x0 = 4 + pick(12), y0 = 4 + pick(12), x1 = kSize - 5 - pick(12), y1 = kSize - 5 - pick(12);
        if (pick(2)) std::swap(x0, x1);
        if (pick(2)) std::swap(y0, y1);
      }
      const int32_t startSide = pick(4) == 0 ? pick(8) : -1;
      const int32_t goalSide = pick(4) == 0 ? pick(8) : -1;
      const int32_t who = std::vector<int32_t>{0, static_cast<int32_t>(own), static_cast<int32_t>(restricted)}[pick(3)];
      g_AiActingCounter = pick(4) == 0 ? 1 : 0;
      g_TrackLineMode = pick(8) == 0 ? 1 : 0;
      g_RouteSearchFirstSlack = pick(3) == 0 ? 4 : -1;
      SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << ": " << x0 << "," << y0 << " -> "
                                      << x1 << "," << y1 << " sides " << startSide << "/" << goalSide << " company "
                                      << who);
      g_RouteSearchFillWholeBox = true;
      g_RouteSearchCellBytePoison = -1;
      const Outcome plain = Search(x0, y0, x1, y1, startSide, goalSide, who);
      g_RouteSearchFillWholeBox = false;
      for (const int32_t poison : {0x00, 0xFF, 0x21, 0x5E}) {
        g_RouteSearchCellBytePoison = poison;
        const Outcome fast = Search(x0, y0, x1, y1, startSide, goalSide, who);
        SCOPED_TRACE(testing::Message() << "poison " << poison);
        EXPECT_EQ(fast.found, plain.found);
        EXPECT_EQ(fast.cost, plain.cost);
        EXPECT_EQ(fast.extra, plain.extra);
        EXPECT_EQ(fast.length, plain.length);
        EXPECT_EQ(fast.newCells, plain.newCells);
        EXPECT_EQ(fast.cells, plain.cells);
        EXPECT_EQ(fast.trace.nodes, plain.trace.nodes);
        EXPECT_EQ(fast.trace.taken, plain.trace.taken);
        EXPECT_EQ(fast.trace.order, plain.trace.order);
        tilesFilled += fast.trace.tilesFilled;
        tiles += fast.trace.tiles;
      }
      ++searches;
      found += plain.found;
    }
  }
  EXPECT_EQ(g_RouteSearchFloorFaults, 0);
  // Enough searches find a route, and filling as they go leaves much of the
  // boxes unfilled.
  EXPECT_GT(found, searches / 2);
  EXPECT_LT(tilesFilled * 10, tiles * 8);
}

}  // namespace

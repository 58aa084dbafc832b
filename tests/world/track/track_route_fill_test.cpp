// The build search fills the bytes it looks cells up in only about the
// cells its floor passes reach. Here every search runs twice on larger
// random worlds: once with the whole box filled first (the plain form), once
// filling as it goes with every byte poisoned beforehand, so that a byte read
// before it is filled changes what the search does. Both must take the same
// entries in the same order and give the same route and price.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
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
  // Each cell's two draws in a fixed order (y first), so that every
  // compiler builds the same world.
  for (int32_t i = 20 + pick(40); i > 0; --i) {
    const int32_t y = pick(kSize), x = pick(kSize);
    TrackWorld::AddBuilding(x, y, 1, 3, 0);
  }
  for (int32_t i = 20 + pick(40); i > 0; --i) {
    const int32_t y = pick(kSize), x = pick(kSize);
    MapCellAt(x, y)->b3 |= kCellGroundFlag;
  }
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

// A wide random world with a company that has track in it, another, and a
// third barred from a closed territory.
struct WideWorld {
  TrackWorld world{kSize};
  uint32_t own = TrackWorld::AddCompany(false);
  uint32_t other = TrackWorld::AddCompany(false);
  uint32_t restricted = TrackWorld::AddCompany(true);
  uint32_t closed = TrackWorld::AddTerritory();

  explicit WideWorld(std::mt19937& rng) {
    GetCompany(restricted)->track_access_everywhere = 0;
    GetCompany(restricted)->territories[closed].access = 0;
    RandomWideWorld(rng, own, other, static_cast<uint8_t>(closed));
  }
};

struct Trial {
  int32_t x0, y0, x1, y1, startSide, goalSide, company;
};

std::ostream& operator<<(std::ostream& out, const Trial& t) {
  return out << t.x0 << "," << t.y0 << " -> " << t.x1 << "," << t.y1 << " sides " << t.startSide << "/"
             << t.goalSide << " company " << t.company;
}

// A random search of the world, every longDiagonalEvery-th one a long
// diagonal (the searches that gain most); also sets the computer players'
// flag and line mode at random.
Trial DrawTrial(std::mt19937& rng, const WideWorld& world, int32_t trial, int32_t longDiagonalEvery) {
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  Trial t{};
  t.x0 = pick(kSize), t.y0 = pick(kSize), t.x1 = pick(kSize), t.y1 = pick(kSize);
  if (trial % longDiagonalEvery == 0) {
    t.x0 = 4 + pick(12), t.y0 = 4 + pick(12), t.x1 = kSize - 5 - pick(12), t.y1 = kSize - 5 - pick(12);
    if (pick(2)) std::swap(t.x0, t.x1);
    if (pick(2)) std::swap(t.y0, t.y1);
  }
  t.startSide = pick(4) == 0 ? pick(8) : -1;
  t.goalSide = pick(4) == 0 ? pick(8) : -1;
  const int32_t companies[3] = {0, static_cast<int32_t>(world.own), static_cast<int32_t>(world.restricted)};
  t.company = companies[pick(3)];
  g_AiActingCounter = pick(4) == 0 ? 1 : 0;
  g_TrackLineMode = pick(8) == 0 ? 1 : 0;
  return t;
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

Outcome Search(const Trial& t) { return Search(t.x0, t.y0, t.x1, t.y1, t.startSide, t.goalSide, t.company); }

// The route and its price, as the caller is given them.
void ExpectSameRoute(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.found, b.found);
  EXPECT_EQ(a.cost, b.cost);
  EXPECT_EQ(a.extra, b.extra);
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.newCells, b.newCells);
  EXPECT_EQ(a.cells, b.cells);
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
    g_RouteSearchLeastCostOffset = 0;
    g_RouteSearchFloorFaults = 0;
  }
};

TEST_F(TrackRouteFill, FillingAsTheSearchGoesTakesTheSameEntriesAsTheWholeBox) {
  int32_t found = 0, searches = 0;
  uint64_t tilesFilled = 0, tiles = 0;
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    std::mt19937 rng(seed * 7919u);
    const WideWorld world(rng);
    for (int32_t trial = 0; trial < 40; ++trial) {
      const Trial t = DrawTrial(rng, world, trial, 4);
      g_RouteSearchFirstSlack = rng() % 3u == 0 ? 4 : -1;
      SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << ": " << t);
      g_RouteSearchFillWholeBox = true;
      g_RouteSearchCellBytePoison = -1;
      const Outcome plain = Search(t);
      g_RouteSearchFillWholeBox = false;
      for (const int32_t poison : {0x00, 0xFF, 0x21, 0x5E}) {
        g_RouteSearchCellBytePoison = poison;
        const Outcome fast = Search(t);
        SCOPED_TRACE(testing::Message() << "poison " << poison);
        ExpectSameRoute(fast, plain);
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

// A build search is first bounded by the least cost of a route, which a run
// of its own finds: a bound under the route's cost finds no route and is
// raised afresh, one over it changes what the search takes but not the
// route. So with that least cost made wrong either way, every search gives
// the route and price it gives with it right.
TEST_F(TrackRouteFill, AWrongLeastCostLeavesTheRouteAsItIs) {
  std::mt19937 rng(2027u);
  const WideWorld world(rng);
  int32_t found = 0, bounded = 0;
  for (int32_t trial = 0; trial < 80; ++trial) {
    const Trial t = DrawTrial(rng, world, trial, 2);
    SCOPED_TRACE(testing::Message() << "trial " << trial << ": " << t);
    g_RouteSearchLeastCostOffset = 0;
    const Outcome right = Search(t);
    found += right.found;
    bounded += right.trace.boundByLeastCost;
    for (const int32_t offset : {-1, -25, -1000000, 1, 400}) {
      g_RouteSearchLeastCostOffset = offset;
      const Outcome wrong = Search(t);
      SCOPED_TRACE(testing::Message() << "offset " << offset);
      ExpectSameRoute(wrong, right);
    }
  }
  // Most searches found a route, and many of them were first bounded by
  // the least cost.
  EXPECT_GT(found, 40);
  EXPECT_GT(bounded, 15);
  EXPECT_EQ(g_RouteSearchFloorFaults, 0);
}

// The search finds what own track waives in one pass over the company's
// cells, each pair of cells that waives 20 looked for from one end only: it
// finds what each cell counting its own part finds, with runs of track that
// bend, cross and reach the edges of the box, its ring and the map.
TEST_F(TrackRouteFill, OwnTrackWaivesWhatEachCellCountsPlainly) {
  for (uint32_t seed = 11; seed <= 13; ++seed) {
    std::mt19937 rng(seed * 104729u);
    const WideWorld world(rng);
    for (int32_t trial = 0; trial < 40; ++trial) {
      const Trial t = DrawTrial(rng, world, trial, 4);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << ": " << t);
      Search(t);
      EXPECT_EQ(RouteSearchWaiverFaults(), 0);
    }
  }
}

// The forward floor pass takes shortcuts (cells it has touched are never
// tested for buildings again, for one): it settles the cells a plain search
// of the least costs from the start says it should, at those costs.
TEST_F(TrackRouteFill, ForwardFloorsAreThoseOfAPlainSearch) {
  int32_t found = 0;
  for (uint32_t seed = 21; seed <= 22; ++seed) {
    std::mt19937 rng(seed * 6151u);
    const WideWorld world(rng);
    for (int32_t trial = 0; trial < 40; ++trial) {
      const Trial t = DrawTrial(rng, world, trial, 3);
      SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << ": " << t);
      found += Search(t).found;
      EXPECT_EQ(RouteSearchStartFloorFaults(), 0);
    }
  }
  EXPECT_GT(found, 40);
}

// What a search takes from its open list is held as it was when these
// figures were written down: the floors, the fill and the passes may change
// how the search gets there, never which entries it takes, in what order,
// nor the route and its price. Long searches of one world, in every
// direction, with and without sides, for no company, a company with track
// there and one barred from a territory, the computer companies' slopes and
// line mode.
TEST_F(TrackRouteFill, LongSearchesTakeTheEntriesTheyAlwaysTook) {
  struct Case {
    int32_t x0, y0, x1, y1, startSide, goalSide, who;  // who: 0 none, 1 own, 2 restricted
    int32_t ai, lineMode;
    int32_t found, cost, nodes, taken;
    uint64_t order, route;  // route: a hash of its entries and their prices
  };
  const Case cases[] = {
      {6, 6, 105, 105, -1, -1, 0, 0, 0, 1, 838800, 365, 1026, 0x0d4a0d7eb55c3f18ull, 0x65466f156318a566ull},
      {6, 6, 105, 105, -1, -1, 1, 0, 0, 1, 838800, 403, 1120, 0xf126db9206cbaf25ull, 0x65466f156318a566ull},
      {6, 6, 105, 105, 3, -1, 2, 1, 0, 1, 939600, 7904, 65660, 0x27f2433a94b1af22ull, 0x88c242636597eae0ull},
      {10, 20, 100, 20, -1, -1, 0, 0, 1, 0, 0, 0, 0, 0x0000000000000000ull, 0xcbf29ce484222325ull},
      {105, 6, 6, 105, -1, -1, 0, 0, 0, 1, 1278400, 258, 348, 0xceb66ed33920971eull, 0x00a1ff997f25ed54ull},
      {105, 6, 6, 105, -1, -1, 1, 0, 0, 1, 1300400, 576, 1026, 0x6802de6de6f0829full, 0xc4ef00691eb097fdull},
      {105, 6, 6, 105, 3, -1, 2, 1, 0, 0, 0, 4894, 29802, 0x9f4b365b33579984ull, 0xcbf29ce484222325ull},
      {20, 10, 20, 100, -1, -1, 0, 0, 1, 1, 1562000, 90, 90, 0x483ac0e47da8cec0ull, 0x3a19d3f868bcf7b6ull},
      {6, 105, 105, 6, -1, -1, 0, 0, 0, 1, 1278400, 905, 3315, 0x1fdbdeb38e5d870dull, 0xf7ff921b1a4920daull},
      {6, 105, 105, 6, -1, -1, 1, 0, 0, 1, 1287600, 1784, 10177, 0xc16b79f0d24f2a51ull, 0x525c5a8dff0dd611ull},
      {6, 105, 105, 6, 3, -1, 2, 1, 0, 1, 894000, 4107, 21160, 0xf535378660b92b58ull, 0x47c8d6ceb940f2c4ull},
      {10, 10, 90, 90, -1, -1, 0, 0, 1, 0, 0, 0, 0, 0x0000000000000000ull, 0xcbf29ce484222325ull},
      {105, 105, 6, 6, -1, -1, 0, 0, 0, 1, 838800, 193, 338, 0x2f09d3993ba50343ull, 0x84cd75bbff56108dull},
      {105, 105, 6, 6, -1, -1, 1, 0, 0, 1, 838800, 305, 539, 0x22367601b580f97cull, 0xc396cae195e9d455ull},
      {105, 105, 6, 6, 3, -1, 2, 1, 0, 1, 1278000, 7470, 48420, 0x8239d50a8ab69a62ull, 0x0e8d85315fb01eccull},
      {100, 30, 30, 100, -1, -1, 0, 0, 1, 0, 0, 0, 0, 0x0000000000000000ull, 0xcbf29ce484222325ull},
      {8, 56, 104, 60, -1, -1, 0, 0, 0, 1, 574400, 211, 248, 0xb4fd13788c3f21faull, 0xe21b085e70daff4dull},
      {8, 56, 104, 60, -1, -1, 1, 0, 0, 1, 581600, 332, 521, 0x527b8932f497b6caull, 0xc5cb4c21c8a05f9eull},
      {8, 56, 104, 60, 3, -1, 2, 1, 0, 0, 0, 1987, 13787, 0xbb03ec80e8566f47ull, 0xcbf29ce484222325ull},
      {30, 70, 100, 70, -1, -1, 0, 0, 1, 1, 420000, 70, 70, 0x5f1f3bf331de4264ull, 0x2f4998040ae4c1e2ull},
      {56, 8, 50, 104, -1, -1, 0, 0, 0, 1, 573600, 229, 344, 0xece518ade667f8a0ull, 0x1de51511c6a440beull},
      {56, 8, 50, 104, -1, -1, 1, 0, 0, 1, 588400, 619, 999, 0x5dce8e27591e7f43ull, 0x417a190aeeecdcdeull},
      {56, 8, 50, 104, 3, -1, 2, 1, 0, 1, 628800, 1633, 8609, 0x6a5704bcf87af3ddull, 0xdc04112b6e12143aull},
      {70, 100, 70, 30, -1, -1, 0, 0, 1, 0, 0, 0, 0, 0x0000000000000000ull, 0xcbf29ce484222325ull},
      // Long diagonals whose first bound (the least cost found before the
      // search, which gives up after a few entries a cell) is sensitive to
      // the order in which the floor passes settle: a change there shows in
      // the entries taken though the route stays.
      {14, 6, 99, 106, 2, -1, 0, 0, 0, 1, 807600, 400, 465, 0x55ab73e82c3ea9b7ull, 0x105842110c03d1dbull},
      {15, 97, 104, 12, -1, -1, 0, 0, 0, 1, 1292000, 206, 266, 0x9eb3a8af47299cd6ull, 0xaa43a098bf3ae7d3ull},
      {5, 4, 96, 98, -1, -1, 1, 0, 0, 1, 782400, 249, 399, 0xafbdfe3272d0a90bull, 0xbb2d9c5f2f01454dull},
      {100, 4, 13, 100, -1, -1, 2, 0, 0, 1, 1231200, 403, 498, 0xe93f81424ad82a56ull, 0x8b7a6df047557507ull},
      {8, 10, 106, 102, -1, 6, 0, 0, 0, 1, 1478400, 200, 259, 0x2c3e5d948ce8d680ull, 0x08c39e0f4301bcb0ull},
      {4, 107, 97, 6, 5, -1, 2, 0, 0, 1, 1275600, 337, 463, 0x36eb9c50b9bf0d7cull, 0x5f01753e87309bd6ull},
  };
  std::mt19937 rng(4049u);
  const WideWorld world(rng);
  const int32_t companies[3] = {0, static_cast<int32_t>(world.own), static_cast<int32_t>(world.restricted)};
  for (const Case& k : cases) {
    g_AiActingCounter = k.ai;
    g_TrackLineMode = k.lineMode;
    SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1 << " sides " << k.startSide
                                    << "/" << k.goalSide << " company " << k.who);
    const Outcome out = Search(k.x0, k.y0, k.x1, k.y1, k.startSide, k.goalSide, companies[k.who]);
    EXPECT_EQ(out.found, k.found);
    EXPECT_EQ(out.cost, k.cost);
    EXPECT_EQ(out.trace.nodes, static_cast<uint32_t>(k.nodes));
    EXPECT_EQ(out.trace.taken, static_cast<uint32_t>(k.taken));
    EXPECT_EQ(out.trace.order, k.order);
    uint64_t route = 14695981039346656037ull;
    for (const int32_t v : out.cells) route = (route ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    EXPECT_EQ(route, k.route);
  }
  EXPECT_EQ(g_RouteSearchFloorFaults, 0);
}

}  // namespace

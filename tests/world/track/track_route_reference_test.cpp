// The route search against a plain reference on many small random worlds:
// the reference runs the cost model step by step with the step rules and an
// ordinary priority queue (lowest cost, newest first among equal costs), so
// any shortcut of the real search that changed which route is found, or
// whether one is, shows up here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "economy/ai/ai_players.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "tests/world/track/track_world.h"
#include "world/track/track_route.h"
#include "world/track/track_step.h"
#include "world/map/vertex_heights.h"

namespace {

constexpr int32_t kSize = 50;  // the smallest map
// The corner starts at (0, 0), so many searches run along the map's top and left edges.
constexpr int32_t kArea = 30;  // the corner the worlds are drawn and searched in

// A cell together with e, the side it was entered by. A step east (direction 2) enters the next
// cell by side 6.
struct Cell3 {
  int32_t x, y, e;
};

// Search state of one cell, kept apart for each entry side. best[e] and pred[e] mean something
// only while bit e of reached is set. pred[e] is the side by which the cell before this one was
// entered, which lets Walk follow the route backwards.
struct RefNode {
  int32_t best[8];
  uint8_t pred[8];
  uint8_t reached;
};

// An open state. k and s are the bridge kind and water stage carried along the path; they travel
// with the entry and are not part of the node, so two paths into the same side of a cell compete
// by cost alone.
struct RefEntry {
  uint32_t cost;
  uint64_t seq;
  int32_t x, y, e, k, s;
};

// Lower priority first out of std::priority_queue: higher cost, or older.
struct LaterOut {
  // True when a must come out after b. Of two entries at cost 40 with seq 5 and 9, the one with 9
  // comes out first.
  bool operator()(const RefEntry& a, const RefEntry& b) const {
    return a.cost != b.cost ? a.cost > b.cost : a.seq < b.seq;
  }
};

// The side across the cell: Opp(1) is 5, and Opp(6) wraps round to 2.
int32_t Opp(int32_t d) { return (d + 4) & 7; }

// The plain search. Run does not clear the nodes, the queue or the counter, so each search needs a
// new object; Walk is only meaningful after Run has returned true.
struct Reference {
  bool build = true;
  int32_t company = 0;
  int32_t costLimit = 999999999;
  // The box starts empty, so Push refuses everything until Run has set it.
  int32_t minX = 0, maxX = -1, minY = 0, maxY = -1;
  std::vector<RefNode> nodes = std::vector<RefNode>(kSize * kSize);
  std::vector<bool> hasNode = std::vector<bool>(kSize * kSize);
  std::priority_queue<RefEntry, std::vector<RefEntry>, LaterOut> open;
  uint64_t seq = 0;

  const TrackPiece* Piece(int32_t x, int32_t y) const { return GetTrackPiece(MapCellAt(x, y)->track_piece); }

  // Price of leaving (x, y) in direction d while travelling in direction heading. The neighbour is
  // read without a bounds check for build searches, so callers test that the step is allowed
  // first.
  int32_t StepCost(int32_t x, int32_t y, int32_t d, int32_t heading) const {
    const TrackPiece* here = Piece(x, y);
    if (!build) {
      // Trains pay 2 for a straight step and 3 for a diagonal one, three times that on another
      // company's track, and three times again for turning back. A diagonal reversal on foreign
      // track thus costs 27. Company 0 treats no track as foreign.
      int32_t cost = company != 0 && here && here->owner != company ? ((d & 1) ? 9 : 6) : ((d & 1) ? 3 : 2);
      return d == Opp(heading) ? cost * 3 : cost;
    }
    const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
    const TrackPiece* next = Piece(nx, ny);
    // Each of the two cells adds 10 for new track, 30 for another company's track, and nothing
    // where own track already runs in line with the step. Going east, that means a west exit here
    // and an east exit in the next cell. A turn on empty ground costs 10 + 10 + 15 = 35 on top of
    // the heading penalty.
    int32_t cost = RouteHeadingPenalty[d];
    cost += !here ? 10 : here->owner != company ? 30 : (here->exits & TrackBit(Opp(d))) ? 0 : 10;
    cost += !next ? 10 : next->owner != company ? 30 : (next->exits & TrackBit(d)) ? 0 : 10;
    if (d != heading) cost += 15;
    if (g_AiActingCounter != 0) {
      const int32_t delta =
          g_VertexHeights[MapVertexIndex(x, y)].height - g_VertexHeights[MapVertexIndex(nx, ny)].height;
      // The factor is delta squared over 64: a height difference of 16 makes the step 4 times as
      // dear and 24 makes it 9 times. At 8 the factor would be 1, so the threshold causes no jump.
      if (delta > 8 || delta < -8) cost = (cost * delta * delta) >> 6;
    }
    return cost;
  }

  // Records a state and queues it, unless it lies outside the box, exceeds the cost limit or does
  // not improve on the known cost. p is the entry side of the cell the step came from.
  void Push(int32_t x, int32_t y, int32_t e, int32_t p, int32_t cost, int32_t k, int32_t s) {
    if (x < minX || x > maxX || y < minY || y > maxY || cost > costLimit) return;
    const size_t i = static_cast<size_t>(y) * kSize + x;
    RefNode& n = nodes[i];
    if (!hasNode[i]) {
      hasNode[i] = true;
      n = RefNode{};
    } else if ((n.reached & TrackBit(e)) && n.best[e] <= cost) {
      // Equal cost is refused too, so the first path to reach a state at its best cost keeps its
      // predecessor. Letting ties through would change which route is found.
      return;
    }
    n.reached |= TrackBit(e);
    n.best[e] = cost;
    n.pred[e] = static_cast<uint8_t>(p);
    // An earlier, dearer entry for the same state stays in the queue, because std::priority_queue
    // cannot remove it; Run deals with it when it comes out.
    open.push(RefEntry{static_cast<uint32_t>(cost), seq++, x, y, e, k, s});
  }
  // Push for the first steps, which carry nothing yet: the bridge kind and water stage are read
  // from the entered cell, looking in the direction of travel Opp(e).
  void PushProbed(int32_t x, int32_t y, int32_t e, int32_t p, int32_t cost) {
    if (!build) return Push(x, y, e, p, cost, 0, 0);
    Push(x, y, e, p, cost, TrackBridgeKind(x, y, Opp(e)), TrackWaterStage(x, y, Opp(e)));
  }

  // The goal state reached, or false.
  bool Run(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide, Cell3* found) {
    const int32_t w = kSize, h = kSize;
    int32_t margin;
    if (build) {
      const float dx = static_cast<float>(x0 - x1), dy = static_cast<float>(y0 - y1);
      // The limit grows with the straight distance. For ends 3 and 4 cells apart it is (5 + 5) *
      // 60 * 4 = 2400.
      costLimit = SaturateToInt((std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 5.0) * 60.0 * 4.0);
      // True when both ends keep at least seven cells from every edge, which on a 50-cell map
      // means 7 to 42 in both directions.
      margin = x0 > 6 && y0 > 6 && x1 > 6 && y1 > 6 && x0 <= w - 8 && x1 <= w - 8 && y0 <= h - 8 && y1 <= h - 8;
      // The box reaches m cells beyond the ends: 3 at distance 0, 5 at distance 4, and 8 from
      // distance 10 on.
      const int32_t m = std::min(DistanceI(x0, y0, x1, y1) / 2 + 3, 8);
      minX = std::min(x0, x1) - m, maxX = std::max(x0, x1) + m;
      minY = std::min(y0, y1) - m, maxY = std::max(y0, y1) + m;
    } else {
      int32_t r[4];
      std::memcpy(r, g_GameState.track_bounds, sizeof r);
      // For trains the margin depends on the track rectangle instead, which must leave the outer
      // three rows and columns free.
      margin = r[0] > 2 && r[1] > 2 && r[2] <= w - 4 && r[3] <= h - 4;
      minX = minY = 0, maxX = w - 1, maxY = h - 1;
    }
    const int32_t e3 = margin ? 3 : 0;
    // With the margin on, the box is cut to cells 3 to 46 of a 50-cell map; otherwise only to the
    // map itself.
    minX = std::max(minX, e3), maxX = std::min(maxX, w - 1 - e3);
    minY = std::max(minY, e3), maxY = std::min(maxY, h - 1 - e3);
    // The step rules take neither company nor goal as arguments, so the scope has to be filled
    // before the first of them is called below.
    RouteSearchScope& scope = g_RouteSearchScope;
    scope.goalX = x1, scope.goalY = y1, scope.company = company;
    scope.companyRecord = company ? GetCompany(static_cast<uint32_t>(company)) : nullptr;
    scope.territoryRestricted = 0, scope.margin = margin;

    // A start side that allows a step along neither end of its axis is dropped, and the search
    // starts freely. The goal side is treated the same way.
    if (build && startSide != -1 && !TrackStepAllowed(x0, y0, startSide, startSide, 1, 0, 0, 0) &&
        !TrackStepAllowed(x0, y0, Opp(startSide), Opp(startSide), 1, 0, 0, 0))
      startSide = -1;
    if (build && goalSide != -1 && !TrackStepAllowed(x1, y1, goalSide, goalSide, 1, 0, 0, 0) &&
        !TrackStepAllowed(x1, y1, Opp(goalSide), Opp(goalSide), 1, 0, 0, 0))
      goalSide = -1;
    startSide_ = startSide;
    if (startSide == -1) {
      for (int32_t d = 0; d < 8; ++d) {
        const int32_t nx = x0 + TrackDx[d], ny = y0 + TrackDy[d];
        if (!build) {
          // A train can leave only by an exit its start cell has; a start without track queues
          // nothing and the search fails.
          const TrackPiece* p = Piece(x0, y0);
          if (p && (p->exits & TrackBit(d))) PushProbed(nx, ny, Opp(d), 0, StepCost(x0, y0, d, d) + 1);
          continue;
        }
        const int32_t k = TrackBridgeKind(x0, y0, d), s = TrackWaterStage(x0, y0, d);
        // A cell without track cannot begin with one of these bridge kinds or water stages, so
        // such a direction is skipped before its step is tested.
        if (!(MapCellAt(x0, y0)->b2 & kCellTrack) && (k == 2 || k == 3 || k == 5 || k == 7 || s == 2)) continue;
        if (TrackStepAllowed(x0, y0, d, Opp(d), 1, 0, k, s)) PushProbed(nx, ny, Opp(d), 0, StepCost(x0, y0, d, d) + 1);
      }
    } else if (!build) {
      // With a side given, a train search queues the start cell itself as a state, where the other
      // cases queue its neighbours.
      Push(x0, y0, startSide, 0, 1, 0, 0);
    } else {
      // The route may leave by either end of the start side's axis. With start side 2 it steps
      // west, entering the neighbour by side 2, or east, entering by side 6. Both cost 1, so the
      // eastward step, queued last, comes out first.
      const int32_t o = Opp(startSide);
      if (TrackStepAllowed(x0, y0, o, o, 1, 0, 0, 0)) PushProbed(x0 + TrackDx[o], y0 + TrackDy[o], startSide, 0, 1);
      if (TrackStepAllowed(x0, y0, startSide, startSide, 1, 0, 0, 0))
        PushProbed(x0 + TrackDx[startSide], y0 + TrackDy[startSide], o, 0, 1);
    }
    while (!open.empty()) {
      const RefEntry en = open.top();
      open.pop();
      const int32_t x = en.x, y = en.y, e = en.e, k = en.k, s = en.s;
      const int32_t c = static_cast<int32_t>(en.cost);
      // Skips an entry that a cheaper one has overtaken. Train searches need no such test: the
      // cheaper entry came out earlier and took the same steps, so Push refuses the repeats.
      if (build && en.cost > static_cast<uint32_t>(nodes[y * kSize + x].best[e])) continue;
      // A goal side accepts travel both ways along its axis: goal side 2 is met by entering
      // through 2 or 6. Reached by another side, the goal is an ordinary cell and the search runs
      // on through it.
      if (x == x1 && y == y1 && (goalSide == -1 || e == goalSide || e == Opp(goalSide))) {
        // A build route must also be able to run straight on out of the goal, with the bridge kind
        // and water stage it carries.
        if (!build || TrackStepAllowed(x, y, e, Opp(e), 0, 0, k, s)) {
          *found = Cell3{x, y, e};
          return true;
        }
        // A goal state refused by that test is dropped without being expanded; another entry may
        // still reach the goal.
        continue;
      }
      const int32_t heading = Opp(e);
      if (!build) {
        const TrackPiece* p = Piece(x, y);
        const uint8_t exits = p ? p->exits : 0;
        // The order decides ties, since among equal costs the state queued last comes out first.
        // Entered by side 6, the cell is left by 1, 2, 3 and finally 6, the reversal.
        for (int32_t d : {(e + 3) & 7, (e + 4) & 7, (e + 5) & 7, e})
          if (exits & TrackBit(d)) Push(x + TrackDx[d], y + TrackDy[d], Opp(d), e, c + StepCost(x, y, d, heading), 0, 0);
        continue;
      }
      // New track bends by 45 degrees at most: entered by side 6, a cell may be left by 1, 2 or 3,
      // and never backwards.
      for (int32_t turn = 3; turn <= 5; ++turn) {
        const int32_t d = (e + turn) & 7;
        const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
        if (turn != 4) {
          // Bends are possible only off bridges and water, and not directly onto a cell where a
          // bridge would begin.
          if (k != 0 || s != 0 || !TrackStepAllowed(x, y, d, e, 0, 0, 0, 0) || TrackBridgeKind(nx, ny, d) != 0)
            continue;
          Push(nx, ny, Opp(d), e, c + StepCost(x, y, d, heading), 0, TrackWaterStage(nx, ny, d));
        } else {
          if (!TrackStepAllowed(x, y, d, e, 0, 0, k, s)) continue;
          // A bridge already under way continues from the kind carried; only when none is carried
          // does the next cell decide whether one begins.
          const int32_t kind = k == 0 ? TrackBridgeKind(nx, ny, d) : TrackBridgeKindCarried(k);
          Push(nx, ny, Opp(d), e, c + StepCost(x, y, d, heading), kind, TrackWaterStage(nx, ny, d));
        }
      }
    }
    return false;
  }

  // The route from the goal back to the start, as the output stage walks it;
  // false when the chain breaks (a train search that starts on a side may
  // leave one), with the cells counted before it did.
  bool Walk(int32_t x0, int32_t y0, const Cell3& found, std::vector<Cell3>* out) const {
    // Stepping out through entry side e leads to the previous cell, and q holds the side by which
    // that one was entered. A cell entered by side 6 therefore came from x - 1.
    int32_t x = found.x, y = found.y, e = found.e;
    int32_t q = nodes[y * kSize + x].pred[e];
    // A cell has at most eight states, so a walk longer than eight times the number of touched
    // cells must be going in circles; this count sets that bound.
    size_t nodeCount = 1;
    for (bool has : hasNode) nodeCount += has;
    for (;;) {
      out->push_back(Cell3{x, y, e});
      x += TrackDx[e];
      y += TrackDy[e];
      if (x == x0 && y == y0) {
        const int32_t s = startSide_;
        // With a start side, the walk ends here only if the route does not cross that side's axis
        // at a right angle. For start side 0 and e = 2 the difference is 6, so the route merely
        // passes over the start cell and the walk goes on.
        if (s == -1 || (((s - e) & 7) != 2 && ((s - e) & 7) != 6)) break;
      }
      if (!hasNode[y * kSize + x] || out->size() >= nodeCount * 8 + 2) return false;
      e = q;
      q = nodes[y * kSize + x].pred[e];
    }
    out->push_back(Cell3{x, y, e});
    return true;
  }

  // The start side as Run used it, -1 if it was dropped; Walk needs it to know where to stop.
  int32_t startSide_ = -1;
};

// A random world: patches of water, short rivers, houses, ground flags,
// track of two owners in straight runs, and rough heights.
void RandomWorld(std::mt19937& rng, uint32_t other) {
  // Plain remainders of mt19937 are used because the standard fixes its output, while the results
  // of the library's distributions may differ between implementations. n must be above zero.
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  for (int32_t i = pick(4); i > 0; --i) {
    const int32_t cx = pick(kArea), cy = pick(kArea), r = 1 + pick(3);
    for (int32_t y = cy - r; y <= cy + r; ++y)
      for (int32_t x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && y >= 0 && x < kArea && y < kArea && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
          TrackWorld::SetWater(x, y);
  }
  for (int32_t i = pick(3); i > 0; --i) {
    int32_t x = pick(kArea), y = pick(kArea);
    for (int32_t n = 4 + pick(12); n > 0; --n) {
      TrackWorld::SetRiver(x, y);
      // Even directions only, so a river moves from edge to edge and never across a corner; the
      // clamp below keeps it inside the corner area.
      const int32_t d = 2 * pick(4);
      x = std::clamp(x + TrackDx[d], 0, kArea - 1);
      y = std::clamp(y + TrackDy[d], 0, kArea - 1);
    }
  }
  for (int32_t i = pick(14); i > 0; --i) TrackWorld::AddBuilding(pick(kArea), pick(kArea), 1, 3, 0);
  for (int32_t i = pick(10); i > 0; --i) MapCellAt(pick(kArea), pick(kArea))->b3 |= kCellGroundFlag;
  const uint8_t lines[4] = {0x44, 0x11, 0x22, 0x88};
  for (int32_t i = 2 + pick(8); i > 0; --i) {
    // The direction matches the exits in lines: kind 0 (0x44) runs east, 1 (0x11) south, 2 (0x22)
    // north-east and 3 (0x88) south-east.
    const int32_t kind = pick(4), d = kind == 0 ? 2 : kind == 1 ? 4 : kind == 2 ? 1 : 3;
    // Track belongs to the other company or to nobody, so a search for the first company finds
    // only foreign track, while one for company 0 can reuse the unowned pieces.
    const int32_t owner = pick(3) == 0 ? static_cast<int32_t>(other) : 0;
    int32_t x = pick(kArea), y = pick(kArea);
    for (int32_t n = 3 + pick(12); n > 0 && x >= 0 && y >= 0 && x < kArea && y < kArea; --n) {
      MapCell* cell = MapCellAt(x, y);
      const TrackPiece* old = GetTrackPiece(cell->track_piece);
      // Runs that meet merge their exits into one piece, which keeps its first owner; this is how
      // crossings and junctions come about.
      const uint8_t exits = static_cast<uint8_t>(lines[kind] | (old ? old->exits : 0));
      if (!(cell->b2 & kCellBuilding)) CreateTrackPiece(cell, exits, 0, 0, old ? old->owner : owner, 1);
      x += TrackDx[d];
      y += TrackDy[d];
    }
  }
  // Heights are 0, 8, 16 or 24, so neighbouring vertices often differ by more than 8 and the slope
  // surcharge comes into play.
  for (int32_t v = 0; v < g_VertexGridWidth * (kSize + 1); ++v) SetVertexHeight(v, 8 * pick(4), 0);
}

bool EndCellUsable(int32_t x, int32_t y) {
  const MapCell& c = *MapCellAt(x, y);
  return TerrainClassOfType(MapCellTerrain(c)) != kTerrainWater && !(c.b2 & kCellBuilding);
}

class TrackRouteReference : public testing::Test {
 protected:
  void SetUp() override {
    ResetRouteSearchSettings();
    // The counter adds up over searches, and the test expects it to be zero at the end.
    g_RouteSearchFloorFaults = 0;
  }
  void TearDown() override {
    g_TrackSingleTrack = 0;
    g_AiActingCounter = 0;
    RouteCountOwner = 0;
    g_RouteSearchFirstSlack = -1;
  }
};

// Runs the real search and the reference on the same question, then compares whether a route
// exists, how many cells the walk back counted, and for build searches every cell of the route.
// Two trials in three are build searches, the third a train search.
TEST_F(TrackRouteReference, SearchFindsTheReferenceRouteOnRandomWorlds) {
  int32_t buildFound = 0, trainFound = 0;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    TrackWorld world(kSize);
    const uint32_t company = TrackWorld::AddCompany(false);
    const uint32_t other = TrackWorld::AddCompany(false);
    std::mt19937 rng(seed);
    RandomWorld(rng, other);
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    RouteCountOwner = static_cast<int32_t>(other);
    for (int32_t trial = 0; trial < 36; ++trial) {
      const bool build = trial % 3 != 2;
      int32_t x0 = pick(kArea), y0 = pick(kArea), x1 = pick(kArea), y1 = pick(kArea);
      if (!build) {
        // Train searches start and end on track.
        for (int32_t tries = 0; tries < 200 && !TrackWorld::Piece(x0, y0); ++tries) x0 = pick(kArea), y0 = pick(kArea);
        for (int32_t tries = 0; tries < 200 && !TrackWorld::Piece(x1, y1); ++tries) x1 = pick(kArea), y1 = pick(kArea);
      } else if (!EndCellUsable(x0, y0) || !EndCellUsable(x1, y1)) {
        continue;
      }
      const int32_t startSide = pick(3) == 0 ? pick(8) : -1;
      const int32_t goalSide = pick(3) == 0 ? pick(8) : -1;
      const int32_t who = pick(2) ? static_cast<int32_t>(company) : 0;
      g_AiActingCounter = build && pick(3) == 0 ? 1 : 0;
      SCOPED_TRACE(testing::Message() << "seed " << seed << " trial " << trial << (build ? " build " : " train ")
                                      << x0 << "," << y0 << " -> " << x1 << "," << y1 << " sides " << startSide
                                      << "/" << goalSide << " company " << who << " ai " << g_AiActingCounter);
      // Build searches of the first worlds that find a route run twice: with
      // the usual first bound, and with bounds that start four over the floor
      // and pass close to the route's cost (many tries).
      bool foundFirst = false;
      for (const int32_t slack : {-1, 4}) {
        // The second bound is tried only for build searches of seeds 1 to 4 whose first run found
        // a route.
        if (slack != -1 && (!build || seed > 4 || !foundFirst)) break;
        g_RouteSearchFirstSlack = slack;
        SCOPED_TRACE(testing::Message() << "first slack " << slack);
        RouteSearch route;
        int32_t length = 0, cost = 0;
        const int32_t found = TrackBuildRoute(x0, y0, x1, y1, &route, 9999, build ? 1 : 0, 0, &length, startSide,
                                              goalSide, who, &cost, nullptr, 0, nullptr, 0, 0, nullptr);
        foundFirst = foundFirst || found;
        // The counts are globals that the next search overwrites, so they are read straight after
        // this one.
        const int32_t walked = RouteCellCount, foreign = RouteForeignCellCount;

        Reference ref;
        ref.build = build;
        ref.company = who;
        Cell3 goal{};
        const bool reached = ref.Run(x0, y0, x1, y1, startSide, goalSide, &goal);
        // Run left its own goal and company in the shared scope; they are cleared before the next
        // real search.
        g_RouteSearchScope = RouteSearchScope{};
        if (!reached) {
          EXPECT_EQ(found, 0);
          EXPECT_EQ(walked, 0);
          RouteSearchFree(&route);
          continue;
        }
        std::vector<Cell3> path;
        const bool whole = ref.Walk(x0, y0, goal, &path);
        // A whole path ends with the start cell, which is not counted. A broken one holds just the
        // cells before the break, and all of them count.
        const size_t counted = whole ? path.size() - 1 : path.size();
        int32_t expectForeign = 0;
        for (size_t i = 0; i < counted; ++i) {
          const TrackPiece* p = TrackWorld::Piece(path[i].x, path[i].y);
          // Counts the cells that do not belong to RouteCountOwner; a cell without track has owner
          // 0 and is included.
          if ((p ? p->owner : 0) != static_cast<int32_t>(other)) ++expectForeign;
        }
        EXPECT_EQ(walked, static_cast<int32_t>(counted));
        if (!whole) {
          EXPECT_EQ(found, 0);
        }
        EXPECT_EQ(foreign, expectForeign);
        if (found && build) {
          ++buildFound;
          // Stops the test on a difference, because the loop below indexes path by the route's
          // count.
          ASSERT_EQ(route.count, static_cast<int32_t>(path.size()));
          for (int32_t i = 0; i < route.count; ++i) {
            // The path runs from goal to start and the route from start to goal. With five cells,
            // entry 0 is path[4].
            const Cell3& step = path[path.size() - 1 - static_cast<size_t>(i)];
            EXPECT_EQ(route.xs[i], step.x) << "entry " << i;
            EXPECT_EQ(route.ys[i], step.y) << "entry " << i;
            // The start has no cell before it, so its back side is not compared.
            if (i > 0) {
              EXPECT_EQ(route.back[i], step.e) << "entry " << i;
            }
          }
        }
        if (found && !build) ++trainFound;
        RouteSearchFree(&route);
      }
    }
  }
  // The worlds make both kinds of search succeed often enough to matter.
  EXPECT_GT(buildFound, 150);
  // No floor ever promised more than the route it stood under cost.
  EXPECT_EQ(g_RouteSearchFloorFaults, 0);
  EXPECT_GT(trainFound, 25);
}


// Track laid as trains would find it and as it should not be: runs that turn
// by 45 degrees at most, some by 90, loose pieces of any exits, dead ends,
// and track on the map's edge rows.
void RandomTrack(std::mt19937& rng) {
  auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
  auto addExits = [](int32_t x, int32_t y, uint8_t exits) {
    MapCell* cell = MapCellAt(x, y);
    const TrackPiece* old = GetTrackPiece(cell->track_piece);
    CreateTrackPiece(cell, static_cast<uint8_t>(exits | (old ? old->exits : 0)), 0, 0, 0, 1);
  };
  for (int32_t run = 3 + pick(10); run > 0; --run) {
    int32_t x = pick(kSize), y = pick(kSize), d = pick(8);
    for (int32_t n = 4 + pick(30); n > 0; --n) {
      const int32_t turn = pick(8);
      // Out of 32 steps on average, 4 bend 45 degrees one way, 4 the other way, 1 turns by 90
      // degrees and the rest go straight.
      const int32_t next = turn == 0 ? (d + 1) & 7 : turn == 1 ? (d + 7) & 7 : turn == 2 && pick(4) == 0 ? (d + 2) & 7 : d;
      const int32_t nx = x + TrackDx[next], ny = y + TrackDy[next];
      if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) break;
      // Both cells get the exit that joins them, so every step of a run can be travelled in both
      // directions.
      addExits(x, y, TrackBit(next));
      addExits(nx, ny, TrackBit(next + 4));
      x = nx, y = ny, d = next;
    }
  }
  // Any of the 256 exit masks may come up here, including none at all and exits that point off the
  // map or at cells without track.
  for (int32_t i = pick(40); i > 0; --i) addExits(pick(kSize), pick(kSize), static_cast<uint8_t>(rng()));
}

// TrackRouteExists walks the states the train search could reach instead of
// searching by cost: the two must agree on every question, with and without
// the edge margin, from and to cells with or without track, and from a cell
// to itself.
TEST(TrackRouteExistsWalk, AgreesWithTheCostedSearchOnRandomWorlds) {
  int32_t joined = 0, apart = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    TrackWorld world(kSize);
    std::mt19937 rng(seed);
    auto pick = [&](int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    RandomTrack(rng);
    // The track rectangle decides whether the search keeps three cells clear
    // of the edges.
    const int32_t inner[4] = {5, 5, kSize - 6, kSize - 6}, whole[4] = {0, 0, kSize - 1, kSize - 1};
    // Written after the track is laid and regardless of where it lies: odd seeds get a rectangle
    // that turns the edge margin on, even seeds one that turns it off.
    std::memcpy(g_GameState.track_bounds, seed % 2 ? inner : whole, sizeof inner);
    std::vector<std::pair<int32_t, int32_t>> tracked;
    for (int32_t y = 0; y < kSize; ++y)
      for (int32_t x = 0; x < kSize; ++x)
        if (TrackWorld::Piece(x, y)) tracked.emplace_back(x, y);
    auto cell = [&] {
      // About one cell in six is drawn from the whole map, which brings in ends without track.
      if (pick(6) == 0 || tracked.empty()) return std::make_pair(pick(kSize), pick(kSize));
      return tracked[static_cast<size_t>(pick(static_cast<int32_t>(tracked.size())))];
    };
    for (int32_t trial = 0; trial < 60; ++trial) {
      const auto a = cell();
      // Every tenth trial asks for a route from a cell to itself.
      const auto b = trial % 10 == 0 ? a : cell();
      SCOPED_TRACE(testing::Message() << "seed " << seed << " " << a.first << "," << a.second << " -> " << b.first
                                      << "," << b.second);
      const int32_t walked = TrackRouteExists(a.first, a.second, b.first, b.second);
      const int32_t searched = TrackRouteExistsBySearch(a.first, a.second, b.first, b.second);
      EXPECT_EQ(walked, searched);
      (searched ? joined : apart) += 1;
    }
    // Off the map: refused like the search refuses.
    EXPECT_EQ(TrackRouteExists(-1, 0, 3, 3), 0);
    // kSize is the first column past the map, as the last one is kSize - 1.
    EXPECT_EQ(TrackRouteExists(3, 3, kSize, 0), 0);
  }
  // Both answers come up often enough to matter.
  EXPECT_GT(joined, 200);
  EXPECT_GT(apart, 300);
}

}  // namespace

// The track route search: the cheapest route of track between two cells,
// either where new track may be laid (build mode) or along existing track
// that a train can follow (train mode), and its output into a route record.
#pragma once
#include <cstdint>

struct Company;

// What a running search publishes for the step rules and cell prices it calls.
struct RouteSearchScope {
  int32_t goalX = -1;  // the goal cell, both -1 outside a search
  int32_t goalY = -1;
  int32_t company = 0;  // the searching company and its record, 0 and null outside
  Company* companyRecord = nullptr;
  int32_t territoryRestricted = 0;  // the company may use only territories it has rights in
  int32_t margin = 0;               // every cell a rule looks at lies on the map: no bounds tests
};

extern RouteSearchScope g_RouteSearchScope;

// A route record: a ring of route cells (a train's path) or a build's route.
// Entries are written at (head + 1) mod capacity. Lives only in memory.
struct RouteSearch {
  uint16_t* xs = nullptr;
  uint16_t* ys = nullptr;
  uint8_t* back = nullptr;     // side towards the previous entry
  uint8_t* forward = nullptr;  // side towards the next entry
  uint16_t* flags = nullptr;   // kRouteFlag... and the bridge kind and water stage
  int32_t capacity = 0;
  int32_t head = -1;  // newest entry, -1 when none was written
  int32_t count = 0;
  uint32_t allocated = 0;
};

// The entry flag word.
constexpr int kRouteBridgeKindShift = 12;  // bits 15-12
constexpr uint16_t kRouteFlagPathEnd = 0x0800;
constexpr int kRouteTrackLineShift = 9;  // bits 10-9, written by train movement
constexpr uint16_t kRouteFlagTurnBack = 0x0100;
constexpr int kRouteWaterStageShift = 6;  // bits 7-6

inline int32_t RouteEntryBridgeKind(uint16_t flags) { return flags >> kRouteBridgeKindShift; }
inline int32_t RouteEntryWaterStage(uint16_t flags) { return (flags >> kRouteWaterStageShift) & 3; }

// Empty record of n entries (at least one); the arrays of a record that
// already has them are freed first.
void RouteSearchAlloc(RouteSearch* route, int32_t n);
// Frees the arrays; nothing when there are none.
void RouteSearchFree(RouteSearch* route);

// Set to 1 when a route fails on the company's track allowance; callers
// clear it.
extern int32_t TrackAllowanceExceeded;
// A caller sets RouteCountOwner to a company around a search to have the
// route's cells counted, and those whose track belongs to another owner.
extern int32_t RouteCountOwner;
extern int32_t RouteCellCount;
extern int32_t RouteForeignCellCount;
// Build mode: the step cost by direction, from the bearing of the goal.
extern int32_t RouteHeadingPenalty[8];
// Build mode: how far over its floor the search first bounds the route's
// cost (the slack doubles after each try that finds none); -1, the usual,
// picks a little under one percent. Tests set it small to make the bounds
// pass close to the route's cost; the route found is the same either way.
extern int32_t g_RouteSearchFirstSlack;
// Tests: added to the least cost of a route that a build search finds before
// it searches and bounds the search by (0 in play), to make that bound too
// low (the search then finds no route under it and is bounded afresh) or
// too high; the route found is the same either way.
extern int32_t g_RouteSearchLeastCostOffset;
// Counts the build searches whose floors were found over a route's true cost
// (each then searched again without them). Stays 0 unless the floors are
// wrong: the tests hold it there.
extern int32_t g_RouteSearchFloorFaults;
// Tests: a build search fills the cell bytes it reads only about the cells
// its floor passes reach. With g_RouteSearchFillWholeBox it fills the whole
// box first, as plainly as it can; with g_RouteSearchCellBytePoison at 0-255
// every byte is set to that value before a search fills its own, so that a
// byte read before it is filled changes what the search does.
extern bool g_RouteSearchFillWholeBox;
extern int32_t g_RouteSearchCellBytePoison;

// Finds the cheapest route from (x0, y0) to (x1, y1) and appends up to
// maxEntries of its cells to route. Returns 1 when a route was found (and, in
// build mode, passed the whole-route check), else 0 with the route record as
// it was and the costs 0.
// - buildMode: 0 follows existing track; skipStart (train mode) leaves the
//   start cell, already in route, out of the length.
// - startSide / goalSide: a direction that fixes the start, or that the route
//   must have at the goal (either way along it); -1 for any.
// - company: 0 for none. outCost and outExtra: the build's price and the part
//   of it that changes existing track. stopAtStart: the route ends at its
//   first return to the start cell.
// - outCellCosts: receives a malloc'd array, indexed like the route record,
//   of each entry's price (at least 5000 entries); the caller frees it with
//   free(), also when the search fails after handing it out.
// - needElectric, avoidOccupied: train mode only.
// - outNewCells: the steps that need new track; 0 until a route is found.
// Not re-entrant: a search started while one runs returns 0 at once.
int32_t TrackBuildRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RouteSearch* route, int32_t maxEntries,
                        int32_t buildMode, int32_t skipStart, int32_t* outLength, int32_t startSide,
                        int32_t goalSide, int32_t company, int32_t* outCost, int32_t* outExtra, int32_t stopAtStart,
                        int32_t** outCellCosts, int32_t needElectric, int32_t avoidOccupied, int32_t* outNewCells);

// 1 when existing track joins the two cells so that a train could follow it:
// the answer of the train-mode search without a company, sides or outputs,
// found by a plain walk over the states it could reach.
int32_t TrackRouteExists(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The same answer from the costed search itself (tests and benchmarks hold
// the walk to it).
int32_t TrackRouteExistsBySearch(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The search's own steps, usable only while a search runs (they read its
// state). RouteOpenPush records a candidate state and queues it;
// RouteOpenPushProbed takes the bridge kind and water stage of the cell for
// the travel direction in build mode (0 and 0 in train mode).
void RouteOpenPush(int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide, int32_t cost,
                   int32_t bridgeKind, int32_t waterStage);
void RouteOpenPushProbed(int32_t buildMode, int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide,
                         int32_t cost);
// The cost of leaving (x, y) by exitSide when the route crosses the cell in
// direction heading.
int32_t RouteStepCost(int32_t x, int32_t y, int32_t exitSide, int32_t heading);

// Frees the search's working storage (kept between searches of one world).
void RouteSearchContextRelease();

// Tests: checks the goal estimate of the forward floor pass of the last
// build search (call right after it) over its whole box, with every
// estimate it may take in: counts the steps between neighbouring cells
// over which it falls by more than the step costs the floors, and 1 more
// when it is not 0 at the goal. Must be 0: the estimate is then under the
// cost of every way to the goal.
int32_t RouteSearchEstimateFaults();

// Tests: checks the floors from the start that the forward pass of the last
// build search settled (call right after it) against a plain search of
// every cell's least cost from the start over the box with the same step
// floors: counts the cells it settled at another floor, and those it
// settled, or left open, although their plain floor plus their goal
// estimate lies beyond (within) the key it reached. Must be 0.
int32_t RouteSearchStartFloorFaults();

// Tests: checks the waivers of own track the last build search found (call
// right after it) against the plain count of each cell's part: the entries
// of the gap tables and the two masks that differ. Must be 0.
int32_t RouteSearchWaiverFaults();

// Tests: what the last build search did. The states that got a node, the
// entries it took from the open list and a hash of their order (costs,
// cells and entry sides), and the tiles of cell bytes it filled out of
// those of its box and ring, and whether its first bound was the least
// cost of a route found before it.
struct RouteSearchTrace {
  uint32_t nodes = 0;
  uint32_t taken = 0;
  uint64_t order = 0;
  uint32_t tilesFilled = 0;
  uint32_t tiles = 0;
  bool boundByLeastCost = false;
};
RouteSearchTrace RouteSearchLastTrace();

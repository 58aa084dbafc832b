// The track route search runs on every pointer move of the track tool and for
// every train path, so its working storage lives in one context that is kept
// between searches: cells find their node through a generation-stamped index
// instead of a map-sized array cleared per call, and nodes, the open list and
// the output arrays keep their capacity. After warm-up a search allocates
// nothing but what it hands to its caller.
#include "world/track/track_route.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <queue>
#include <type_traits>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/ownership/chairmanship.h"
#include "economy/company.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/route_open_list.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"

RouteSearchScope g_RouteSearchScope;
int32_t TrackAllowanceExceeded = 0;
int32_t RouteCountOwner = 0;
int32_t RouteCellCount = 0;
int32_t RouteForeignCellCount = 0;
int32_t RouteHeadingPenalty[8] = {};
int32_t g_RouteSearchFirstSlack = -1;
int32_t g_RouteSearchLeastCostOffset = 0;
int32_t g_RouteSearchFloorFaults = 0;
bool g_RouteSearchFillWholeBox = false;
int32_t g_RouteSearchCellBytePoison = -1;

namespace {

constexpr int32_t kNoCostLimit = 999999999;
constexpr int32_t kCellCostsMinimum = 5000;  // what callers of the cell costs have always been given
constexpr uint8_t kOptionOccupiedStations = 2;  // map options 3 and 4
constexpr uint8_t kOptionTrackAllowance = 3;

// Best cost and predecessor side for each of the eight entry sides of a cell.
struct RouteNode {
  int32_t best[8];
  uint8_t predecessor[8];
  uint8_t reached;  // bit s: entry side s has a cost
};

struct CellIndex {
  uint32_t stamp;  // the search that gave the cell its node
  uint32_t node;
};

// What the whole-route check has given a cell so far.
struct OutputCell {
  uint32_t stamp;
  uint8_t exits;
  uint8_t bridgeKind;
  uint8_t waterStage;
  uint8_t unused;
};

// One cell of a found route, listed from the goal towards the start.
struct RouteStep {
  uint16_t x, y;
  uint8_t back, forward;
  uint8_t bridgeKind, waterStage;
};

constexpr uint32_t kNoFloor = UINT32_MAX;

// The queue of the two passes that are ordered by a floor plus an estimate
// (the estimate to the goal, the floor from the start). Their keys can jump, so
// buckets are indexed by the key itself; an entry whose key cannot be told
// yet (the other pass has not reached its cell) waits in a list until it
// can.
struct PassEntry {
  uint32_t key;    // kNoFloor while it cannot be told
  uint32_t item;   // cell-byte index, or that times 8 plus the entry side
  uint32_t value;  // the item's floor
};

class PassQueue {
 public:
  void Reset() {
    if (low_ <= high_) std::memset(&heads_[low_], 0, (static_cast<size_t>(high_) - low_ + 1) * sizeof heads_[0]);
    low_ = UINT32_MAX;
    high_ = 0;
    if (entryStore_.empty()) Grow(entryStore_, 4096);
    used_ = 1;  // entry 0 ends a bucket
    waiting_.clear();
    key_ = 0;
  }
  void Release() {
    std::vector<Stored>().swap(entryStore_);
    std::vector<PassEntry>().swap(waiting_);
    std::vector<PassEntry>().swap(swept_);
    std::vector<uint32_t>().swap(headStore_);
    entries_ = nullptr;
    heads_ = nullptr;
    entryCount_ = headCount_ = 0;
    used_ = 1;
    low_ = UINT32_MAX;
    high_ = 0;
  }
  // Whether some entry is queued with a key (those waiting aside).
  bool Pending() const {
    for (uint32_t key = key_ < low_ ? low_ : key_; key <= high_; ++key)
      if (heads_[key]) return true;
    return false;
  }
  // A queued entry: its key is its bucket's.
  struct Stored {
    uint32_t item;
    uint32_t value;
    uint32_t next;
  };
  // The queue's fields as a pass's loop holds them in its own locals while
  // it pushes and takes (Open, then Close when it is done): its stores
  // could otherwise be taken to change the fields, and every push and take
  // would read them afresh.
  struct View {
    uint32_t* heads;
    Stored* entries;
    uint32_t headCount, entryCount, used, low, high, key;
  };
  View Open() const { return View{heads_, entries_, headCount_, entryCount_, used_, low_, high_, key_}; }
  void Close(const View& view) {
    used_ = view.used;
    high_ = view.high;
    key_ = view.key;
  }
  // Keys pushed are never below the key last taken.
  void Push(uint32_t key, uint32_t item, uint32_t value) {
    if (__builtin_expect(key == kNoFloor, 0)) {
      waiting_.push_back(PassEntry{key, item, value});
      return;
    }
    if (key < low_) low_ = key;
    if (__builtin_expect(entryCount_ - used_ < 1, 0)) Grow(entryStore_, static_cast<size_t>(entryCount_) * 2 + 1);
    if (__builtin_expect(key >= headCount_, 0))
      Grow(headStore_, std::max<size_t>(static_cast<size_t>(key) + 1, static_cast<size_t>(headCount_) * 2));
    Link(heads_, entries_, &used_, &high_, key, item, value);
  }
  // Room for n pushes by PushAbove.
  __attribute__((always_inline)) void Reserve(View& view, uint32_t n) {
    if (__builtin_expect(view.entryCount - view.used < n, 0)) Grow(view, n, 0);
  }
  // Push within the room Reserve made, of a known key at or above the key
  // last taken (so above the lowest pushed), from a pass that is taking.
  __attribute__((always_inline)) void PushAbove(View& view, uint32_t key, uint32_t item, uint32_t value) {
    if (__builtin_expect(key >= view.headCount, 0)) Grow(view, 0, key);
    Link(view.heads, view.entries, &view.used, &view.high, key, item, value);
  }
  // The next entry with a key at most limit; false when there is none.
  // (Every pending key lies between key_ and high_; the second bound only
  // keeps a broken key order from reading past the buckets.)
  bool Pop(uint32_t limit, PassEntry* out) {
    View view = Open();
    uint32_t key;
    const bool found = NextKey(view, limit, &key) && PopAt(view, key, out);
    Close(view);
    return found;
  }
  // The lowest key with entries, when it is at most limit; PopAt then takes
  // them. A pass that takes a whole key's entries at once (those pushed
  // meanwhile with the same key among them) takes them in Pop's order.
  __attribute__((always_inline)) static bool NextKey(View& view, uint32_t limit, uint32_t* out) {
    if (view.low > view.high) return false;  // nothing pushed since the reset
    uint32_t key = view.key < view.low ? view.low : view.key;  // no key below the lowest pushed
    const uint32_t last = limit < view.high ? limit : view.high;
    while (key <= last && view.heads[key] == 0) ++key;
    view.key = key;
    if (key > last) return false;
    *out = key;
    return true;
  }
  // The next entry of the key NextKey gave; false when it has no more.
  __attribute__((always_inline)) static bool PopAt(View& view, uint32_t key, PassEntry* out) {
    const uint32_t slot = view.heads[key];
    if (slot == 0) return false;
    const Stored entry = view.entries[slot];
    view.heads[key] = entry.next;
    *out = PassEntry{key, entry.item, entry.value};
    return true;
  }
  // Hands the waiting entries to visit, which pushes them again.
  template <typename Visit>
  void Sweep(Visit visit) {
    swept_.swap(waiting_);
    waiting_.clear();
    for (const PassEntry& entry : swept_) visit(entry);
    swept_.clear();
  }

 private:
  // Links a new entry at the head of its key's bucket.
  __attribute__((always_inline)) static void Link(uint32_t* heads, Stored* entries, uint32_t* used, uint32_t* high,
                                                  uint32_t key, uint32_t item, uint32_t value) {
    const uint32_t slot = *used;
    uint32_t* const head = heads + key;
    Stored* const entry = entries + slot;
    const uint32_t next = *head;
    *head = slot;
    *used = slot + 1;
    if (key > *high) *high = key;
    // The entry last: its stores could otherwise be taken to change the
    // fields above.
    entry->item = item;
    entry->value = value;
    entry->next = next;
  }
  // Grows the stores under a view: room for n more entries, or heads up to
  // key.
  __attribute__((noinline, cold)) void Grow(View& view, uint32_t n, uint32_t key) {
    Close(view);
    if (view.entryCount - view.used < n) Grow(entryStore_, static_cast<size_t>(entryCount_) * 2 + n);
    if (key >= headCount_)
      Grow(headStore_, std::max<size_t>(static_cast<size_t>(key) + 1, static_cast<size_t>(headCount_) * 2));
    view = Open();
  }
  // The stores grow zeroed; a view holds the raw pointers below.
  void Grow(std::vector<Stored>& store, size_t size) {
    store.resize(size);
    entries_ = store.data();
    entryCount_ = static_cast<uint32_t>(size);
  }
  void Grow(std::vector<uint32_t>& store, size_t size) {
    store.resize(size, 0);
    heads_ = store.data();
    headCount_ = static_cast<uint32_t>(size);
  }

  std::vector<Stored> entryStore_;   // the first used_ in use
  std::vector<uint32_t> headStore_;  // by key
  Stored* entries_ = nullptr;
  uint32_t* heads_ = nullptr;
  uint32_t entryCount_ = 0, headCount_ = 0;
  uint32_t used_ = 1;
  std::vector<PassEntry> waiting_;
  std::vector<PassEntry> swept_;
  uint32_t low_ = UINT32_MAX, high_ = 0;
  uint32_t key_ = 0;
};

// What the two floor passes know of one cell of the box (by cell-byte
// index). A cell is set afresh the first time a search touches it (its stamp
// is not the search's), so a search clears only the cells it reaches, never
// the whole box. One record a cell keeps a cell's floors in one cache line.
struct alignas(64) FloorCell {
  uint32_t stamp;
  uint32_t start;      // floor from the start once settled, kNoFloor until then
  uint32_t tentative;  // the best floor from the start offered so far
  uint32_t state[8];   // floor from each state (entry side) to the goal
  uint16_t edge[8];    // the floors' cost of the step by d, kEdgeUnknown until asked
  uint32_t estimate;   // EstimateToGoal of the cell once the forward pass offered it a floor
};
static_assert(sizeof(FloorCell) == 64, "a cell's floors fill one cache line");

struct SearchContext {
  bool busy = false;
  size_t cellCount = 0;
  uint32_t generation = 0;
  uint32_t outputGeneration = 0;
  std::vector<CellIndex> cells;
  std::vector<RouteNode> nodes;  // node 0 unused: 0 means none
  uint32_t nodeCount = 1;
  RouteOpenList open;
  uint32_t openCount = 0;
  std::vector<RouteStep> steps;
  std::vector<OutputCell> outputCells;
  RouteSearch localRoute;  // the route of a search whose caller keeps none

  // The plain walk of TrackRouteExists: the entry sides seen in each cell
  // (zero between walks: a walk clears the cells it listed) and its list of
  // states.
  std::vector<uint8_t> walkSeen;
  std::vector<uint32_t> walkStates;

  // Build mode: what the step rules look at in each cell of the box and the
  // ring around it, one byte a cell, so that a step over plain land is
  // decided without the full rules.
  // The bytes are filled a tile at a time, when a floor pass first touches
  // a cell of a neighbouring tile (FillNear): every byte the passes
  // and the bounded search read lies within two cells of a cell they have
  // touched, and they touch only cells a bound allows, so a search fills a
  // corridor about its route rather than the whole box. Rows are infoW
  // apart, a power of two, so that a cell-byte index splits into column and
  // row without a division; infoCols of each row are the box and its ring.
  std::vector<uint8_t> cellInfo;
  int32_t infoX = 0, infoY = 0, infoW = 0, infoH = 0, infoCols = 0;
  uint32_t infoShift = 0;
  std::vector<uint32_t> tileStamp;  // fillGeneration where a tile's bytes are filled
  std::vector<uint32_t> tileNear;   // fillGeneration where the tiles around a tile are filled too
  std::vector<uint8_t> tileWater;   // a filled tile has water
  std::vector<uint8_t> tileDry;     // where tileNear is: no water in the tile nor the eight around it
  std::vector<uint8_t> cellDry;     // by cell-byte index, once a pass touched the cell: its tile's tileDry
  uint32_t fillGeneration = 0;
  int32_t tileCols = 0, tileRows = 0;
  bool restricted = false;  // the cell bytes note the territories refused
  bool refused[256] = {};   // by territory id, as the step rules test the rights
  // The water byte of each terrain type (the ten bits of b0 and b1), as
  // IsWater tells it.
  uint8_t waterOf[1024] = {};
  // For each cell of the box and ring with a piece: its exits, its preview
  // exits << 8, and kTrackOwn when it is the searching company's (read only
  // where the map has a piece).
  std::vector<uint32_t> cellTrack;
  uint32_t trackTag = 0;  // 1-255, this search's tag in cellTrack (kTrackTagShift)
  bool boxHasWater = false;  // some cell filled so far is water
  bool plainEnds[8] = {};  // a lone exit d and its opposite are buildable in both shape tables
  int32_t infoStep[8] = {};  // index offset of the neighbour by d
  std::vector<uint32_t> ownCells;  // cell-byte indexes of the company's pieces
  // The least a step by d costs the floors anywhere in the box: its heading
  // penalty and the 10 each of its two cells adds, less those the
  // company's own track with the exit named waives (a cell's part is 0 only
  // there). Distance counts as well as heading wherever no such track lies.
  int32_t stepFloor[8] = {};

  // Build mode: a floor under the cost from the start to each cell of the
  // box, found forwards over the cells with every step at its cost without
  // the bend and slope terms, in the order of that floor plus an estimate of
  // the cost to the goal: the cheapest mix of headings, each at its step
  // floor, that covers the offset, the largest of these forms of it (the
  // corners of the forms w with w . step(d) <= stepFloor(d) for every d).
  // Every step costs at least its step floor, so the estimate is under the
  // cost of every way to the goal and falls by at most a step's cost from
  // cell to cell (the pass settles each cell at its final floor), it is under
  // the state floors below, and the pass has settled every cell of a state
  // whose floor plus the cell's floor from the start is within a key it has
  // reached.
  int32_t headingForms[8][2] = {};  // twice the form of each 45-degree sector: whole numbers
  int32_t goalX = 0, goalY = 0;
  // The company's own track waives little of most steps: one line of it
  // lowers the step floor by d all over the box. Two more estimates count
  // each step across a row (or column) gap at what own track waives of it
  // in that gap alone: masks of the directions with 10 and 20 waived
  // (BuildWaivers) for the steps between box rows (columns) g and g + 1,
  // counted from the box's first, at entries 2g and 2g + 1. Twice their
  // potentials, by row (column) of the box, and twice their slopes along
  // the other axis; see SetGapPotentials.
  std::vector<uint8_t> rowWaived, colWaived;
  uint32_t waives10 = 0, waives20 = 0;  // what own track waives anywhere: see PlainWaivers
  std::vector<uint8_t> columnSums;       // BuildWaivers' sums by column
  std::vector<int32_t> rowPotential, colPotential;
  int32_t rowSlope = 0, colSlope = 0;
  bool gapEstimates = false;  // they are above the heading forms' at the start (else left out)
  // The floors of the cells, by cell-byte index, valid where stamped with
  // floorGeneration.
  std::vector<FloorCell> floors;
  uint32_t floorGeneration = 0;
  PassQueue startQueue;
  uint32_t startReach = 0;   // the highest key the forward pass was settled to
  uint32_t startCell = 0;      // the start's cell-byte index and the start side the passes began from
  int32_t startSeedSide = -1;
  // A floor under the cost from each state (cell-byte index * 8 + entry
  // side) to the goal, with the turn limit and the bend cost, found
  // backwards from the goal states in the order of that floor plus a floor
  // under the cost of reaching the state (StateStart: its cell's floor from
  // the start, or more for a state entered from a cell further from the
  // start), up to the bound. A state's value is final when that sum
  // is within the bound; any other value is above the bound less the cost
  // of every entry that can reach the state. The bounded search tests its
  // entries against these.
  PassQueue stateQueue;
  // The run that finds the least cost of a route first (LeastGoalCost):
  // its entries by cost plus state floor, the entry's state with its bridge
  // kind and water stage as the item (PackState), its cost as the value.
  PassQueue costQueue;
  bool bounded = false;
  uint32_t bound = 0;

  // What the last build search did, for the tests that hold two ways of
  // searching to the same result: the entries it took and a hash of their
  // order, and the tiles of cell bytes it filled.
  uint32_t taken = 0;
  uint64_t takenOrder = 0;
  uint32_t tilesFilled = 0;
  bool boundByLeastCost = false;

  // The running search.
  int32_t buildMode = 0;
  int32_t company = 0;
  int32_t boxMinX = 0, boxMaxX = -1, boxMinY = 0, boxMaxY = -1;
  int32_t costLimit = kNoCostLimit;
};

SearchContext g_Context;

enum : uint8_t {
  kInfoWater = 0x01,
  kInfoRiver = 0x02,
  kInfoBuilding = 0x04,
  kInfoGroundFlag = 0x08,
  kInfoStation = 0x10,
  kInfoPiece = 0x20,
  kInfoRefused = 0x40,  // the searching company may not lay track into the cell's territory
  kInfoOutside = 0x80,  // the ring around the box
};
constexpr uint32_t kTrackOwn = 0x10000;
// The search that wrote a cellTrack word, in its top byte: a word of another
// search is no piece of this one.
constexpr int kTrackTagShift = 24;

inline bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }
inline const TrackPiece* PieceAt(int32_t x, int32_t y) { return GetTrackPiece(MapCellAt(x, y)->track_piece); }
inline bool IsWater(const MapCell& cell) { return TerrainClassOfType(MapCellTerrain(cell)) == kTerrainWater; }
inline bool InBox(int32_t x, int32_t y) {
  const SearchContext& c = g_Context;
  return x >= c.boxMinX && x <= c.boxMaxX && y >= c.boxMinY && y <= c.boxMaxY;
}

// A company's rights in a territory; ids past its blocks give none.
inline uint8_t Access(const Company& company, uint32_t territory) {
  return territory < sizeof company.territories / sizeof company.territories[0]
             ? company.territories[territory].access
             : 0;
}

// The own piece at cell-byte index n, as its cellTrack word, or 0 when the
// cell (on the map or off it) has no piece or another owner's.
inline uint32_t OwnTrackAt(uint32_t n) {
  const SearchContext& c = g_Context;
  const uint32_t t = c.cellTrack[n];
  return (t >> kTrackTagShift) == c.trackTag && (t & kTrackOwn) ? t : 0;
}

// The waivers of own track by row and column gap, for the steps the
// forward floor pass takes (both cells in the box): a step by d from a cell
// whose piece has the exit opposite d has 10 waived, one into a cell whose
// piece has the exit d 10, both 20, as in the step cost. Every step across
// a gap costs at least its heading penalty and 20 less what is noted here.
// As direction masks by gap: bit d of ...10 where 10 is waived, of ...20
// where 20 is. Also what own track waives anywhere in the box and ring: bit
// d of waives10 where 10 is waived, of waives20 where 20 is (the pair of
// cells may lie anywhere there).
//
// Directions by their dy, dx: the bits of the steps south, north, east and west.
constexpr uint32_t kSouth = 0x38, kNorth = 0x83, kEast = 0x0E, kWest = 0xE0;

// The directions d whose neighbour of the cell-byte cell (ix, iy) of the box
// lies in the box (columns 1 to lastCol, rows 1 to lastRow).
inline uint32_t DirectionsIntoTheBox(uint32_t ix, uint32_t iy, uint32_t lastCol, uint32_t lastRow) {
  uint32_t out = 0xFF;
  if (ix == 1) out &= ~kWest;
  if (ix == lastCol) out &= ~kEast;
  if (iy == 1) out &= ~kNorth;
  if (iy == lastRow) out &= ~kSouth;
  return out;
}

// Plainly, each cell notes its own part: this is the form the search's
// BuildWaivers is held to.
void PlainWaivers(std::vector<uint8_t>* rowWaived, std::vector<uint8_t>* colWaived, uint32_t* waives10Out,
                  uint32_t* waives20Out) {
  SearchContext& c = g_Context;
  const int32_t boxW = c.boxMaxX - c.boxMinX + 1, boxH = c.boxMaxY - c.boxMinY + 1;
  rowWaived->assign(static_cast<size_t>(boxH) * 2, 0);
  colWaived->assign(static_cast<size_t>(boxW) * 2, 0);
  uint8_t* const rows = rowWaived->data();
  uint8_t* const cols = colWaived->data();
  const uint32_t columns = static_cast<uint32_t>(c.infoW) - 1, shift = c.infoShift;
  const uint32_t lastCol = static_cast<uint32_t>(c.infoCols) - 2, lastRow = static_cast<uint32_t>(c.infoH) - 2;
  const size_t size = static_cast<size_t>(c.infoW) * c.infoH;
  uint32_t waives10 = 0, waives20 = 0;
  for (const uint32_t i : c.ownCells) {
    const uint32_t exits = static_cast<uint8_t>(c.cellTrack[i]);
    // Entered by a step along d (exit d), left by one (exit d + 4).
    const uint32_t leaves = ((exits >> 4) | (exits << 4)) & 0xFF;
    waives10 |= exits | leaves;
    for (int32_t d = 0; d < 8; ++d) {
      const int64_t n = static_cast<int64_t>(i) + c.infoStep[d];
      if ((leaves >> d & 1) && n >= 0 && n < static_cast<int64_t>(size) &&
          (OwnTrackAt(static_cast<uint32_t>(n)) & TrackBit(d)))
        waives20 |= 1u << d;
    }
    const uint32_t ix = i & columns, iy = i >> shift;
    if (ix - 1 >= lastCol || iy - 1 >= lastRow) continue;  // a ring cell is no step's end
    const uint32_t out = DirectionsIntoTheBox(ix, iy, lastCol, lastRow);
    const uint32_t entered = exits & ((out >> 4) | (out << 4)) & 0xFF;
    const uint32_t left = leaves & out;
    uint32_t both = 0;
    for (int32_t d = 0; d < 8; ++d)
      if ((left >> d & 1) && (OwnTrackAt(i + static_cast<uint32_t>(c.infoStep[d])) & TrackBit(d))) both |= 1u << d;
    // Row gap g lies between box rows g and g + 1: a step south from row y
    // crosses gap y, one north gap y - 1; entering from the north (a step
    // south) crosses gap y - 1. Entry 2g of a table is the 10s, 2g + 1 the
    // 20s.
    const size_t ry = iy - 1, cx = ix - 1;
    if (ry > 0) {
      rows[2 * (ry - 1)] |= static_cast<uint8_t>((entered & kSouth) | (left & kNorth));
      rows[2 * (ry - 1) + 1] |= static_cast<uint8_t>(both & kNorth);
    }
    rows[2 * ry] |= static_cast<uint8_t>((entered & kNorth) | (left & kSouth));
    rows[2 * ry + 1] |= static_cast<uint8_t>(both & kSouth);
    if (cx > 0) {
      cols[2 * (cx - 1)] |= static_cast<uint8_t>((entered & kEast) | (left & kWest));
      cols[2 * (cx - 1) + 1] |= static_cast<uint8_t>(both & kWest);
    }
    cols[2 * cx] |= static_cast<uint8_t>((entered & kWest) | (left & kEast));
    cols[2 * cx + 1] |= static_cast<uint8_t>(both & kEast);
  }
  *waives10Out = waives10;
  *waives20Out = waives20;
}

// PlainWaivers into the context, in one pass over the company's cells.
// A pair of cells that waives 20 is the same pair seen from either end (a
// leaves by d into b with the exit d, b by d + 4 into a with the exit
// d + 4), so each pair is looked for once, from the cell the other lies east
// or south of, and noted for both ends. A cell inside the box's edge adds
// to its gaps what is bitwise linear in its exits: it or's them into its
// row's and column's sums, which are spread over the gaps at the end.
void BuildWaivers() {
  SearchContext& c = g_Context;
  const int32_t boxW = c.boxMaxX - c.boxMinX + 1, boxH = c.boxMaxY - c.boxMinY + 1;
  // One more entry than there are gaps, so that the cells of the box's last
  // row (column) may note the gap past it, which no step uses.
  c.rowWaived.assign(static_cast<size_t>(boxH) * 2, 0);
  c.colWaived.assign(static_cast<size_t>(boxW) * 2, 0);
  uint8_t* const rows = c.rowWaived.data();
  uint8_t* const cols = c.colWaived.data();
  constexpr uint32_t kLater = 0x3C;  // east, south-east, south and south-west: the neighbours later in the bytes
  // A set of directions with their opposites.
  auto both = [](uint32_t m) { return (m | m << 4 | m >> 4) & 0xFF; };
  // In cell-byte terms the box is columns 1 to infoCols - 2 and rows 1 to
  // infoH - 2. All read into locals: the byte stores below could otherwise
  // be taken to change any of the context's fields.
  const uint32_t columns = static_cast<uint32_t>(c.infoW) - 1, shift = c.infoShift;
  const uint32_t lastCol = static_cast<uint32_t>(c.infoCols) - 2, lastRow = static_cast<uint32_t>(c.infoH) - 2;
  const uint64_t size = static_cast<uint64_t>(c.infoW) * static_cast<uint64_t>(c.infoH);
  const uint32_t* const track = c.cellTrack.data();
  const uint32_t tag = c.trackTag;
  int32_t step[8];
  for (int32_t d = 0; d < 8; ++d) step[d] = c.infoStep[d];
  // By cell-byte column: the exits of its cells inside the edge, and the
  // pairs they lead east, south-east and south-west; by row the same, the
  // pairs south-east, south and south-west (the cells come row by row).
  c.columnSums.assign(static_cast<size_t>(c.infoCols) * 2, 0);
  uint8_t* const columnSums = c.columnSums.data();
  uint32_t row = UINT32_MAX, rowExits = 0, rowPairs = 0;
  auto spreadRow = [&] {
    if (row == UINT32_MAX) return;
    const size_t ry = row - 1;  // at least 1: a cell inside the edge
    rows[2 * (ry - 1)] |= static_cast<uint8_t>(both(rowExits & kSouth));
    rows[2 * ry] |= static_cast<uint8_t>(both(rowExits & kNorth));
    rows[2 * ry + 1] |= static_cast<uint8_t>(both(rowPairs));
  };
  // The columns and rows inside the box's edge, from 2, as counts.
  const uint32_t innerCols = lastCol > 2 ? lastCol - 2 : 0, innerRows = lastRow > 2 ? lastRow - 2 : 0;
  uint32_t waives10 = 0, pairs = 0;
  const uint32_t* const own = c.ownCells.data();
  for (size_t k = 0, count = c.ownCells.size(); k < count; ++k) {
    const uint32_t i = own[k];
    const uint32_t exits = static_cast<uint8_t>(track[i]);
    waives10 |= exits;
    const uint32_t ix = i & columns, iy = i >> shift;
    // The pairs it leads into: by d, the exit opposite d here and d there.
    const uint32_t later = ((exits >> 4) | (exits << 4)) & kLater;
    uint32_t found = 0;
    if (ix - 2 < innerCols && iy - 2 < innerRows) {
      // Inside the edge: every neighbour lies in the box.
      for (uint32_t m = later; m != 0; m &= m - 1) {
        const int32_t d = __builtin_ctz(m);
        const uint32_t t = track[i + static_cast<uint32_t>(step[d])];  // OwnTrackAt
        if ((t >> kTrackTagShift) == tag && (t & kTrackOwn) && (t & TrackBit(d))) found |= 1u << d;
      }
      pairs |= found;
      if (iy != row) {
        spreadRow();
        row = iy;
        rowExits = rowPairs = 0;
      }
      rowExits |= exits;
      rowPairs |= found & kSouth;
      columnSums[2 * ix] |= static_cast<uint8_t>(exits);
      columnSums[2 * ix + 1] |= static_cast<uint8_t>(found & (kEast | kWest));
      continue;
    }
    for (uint32_t m = later; m != 0; m &= m - 1) {
      const int32_t d = __builtin_ctz(m);
      const uint64_t n = static_cast<uint64_t>(i) + static_cast<uint64_t>(step[d]);  // step[d] > 0
      if (n >= size) continue;
      const uint32_t t = track[n];  // OwnTrackAt
      if ((t >> kTrackTagShift) == tag && (t & kTrackOwn) && (t & TrackBit(d))) found |= 1u << d;
    }
    pairs |= found;
    if (ix - 1 >= lastCol || iy - 1 >= lastRow) continue;  // a ring cell is no step's end
    // On the box's edge: as PlainWaivers.
    const uint32_t out = DirectionsIntoTheBox(ix, iy, lastCol, lastRow);
    // Entered by a step along e from the cell behind (which lies by e + 4),
    // left by a step along d. Row gap g lies between box rows g and g + 1:
    // a step south from row y crosses gap y, one north gap y - 1; entering
    // from the north (a step south) crosses gap y - 1. The box's first row
    // and column have no gap before them (their steps that way were masked
    // out), so the index never falls below 0.
    const uint32_t entered = exits & ((out >> 4) | (out << 4)) & 0xFF;
    const uint32_t left = ((exits >> 4) | (exits << 4)) & out & 0xFF;
    const size_t ry = iy - 1, cx = ix - 1;
    if (ry > 0) rows[2 * (ry - 1)] |= static_cast<uint8_t>((entered & kSouth) | (left & kNorth));
    rows[2 * ry] |= static_cast<uint8_t>((entered & kNorth) | (left & kSouth));
    if (cx > 0) cols[2 * (cx - 1)] |= static_cast<uint8_t>((entered & kEast) | (left & kWest));
    cols[2 * cx] |= static_cast<uint8_t>((entered & kWest) | (left & kEast));
    // Its pairs whose other end lies in the box, at both ends.
    for (uint32_t m = found & out; m != 0; m &= m - 1) {
      const int32_t d = __builtin_ctz(m);
      const uint32_t pair = both(1u << d);
      if (TrackDy[d] != 0) rows[2 * ry + 1] |= static_cast<uint8_t>(pair);
      if (TrackDx[d] > 0) cols[2 * cx + 1] |= static_cast<uint8_t>(pair);
      if (TrackDx[d] < 0) cols[2 * (cx - 1) + 1] |= static_cast<uint8_t>(pair);
    }
  }
  spreadRow();
  for (uint32_t ix = 2; ix + 1 <= lastCol; ++ix) {
    const uint32_t sum = columnSums[2 * ix], pairsOf = columnSums[2 * ix + 1];
    const size_t cx = ix - 1;
    cols[2 * (cx - 1)] |= static_cast<uint8_t>(both(sum & kEast));
    cols[2 * cx] |= static_cast<uint8_t>(both(sum & kWest));
    cols[2 * cx + 1] |= static_cast<uint8_t>(both(pairsOf & kEast));
    cols[2 * (cx - 1) + 1] |= static_cast<uint8_t>(both(pairsOf & kWest));
  }
  c.waives10 = both(waives10);
  c.waives20 = both(pairs);
}

// Fills the cell bytes of the info cells [ix0, ix1] x [iy0, iy1] (cells of
// the ring have kInfoOutside, cells off the map none of the features); true
// when one of them is water.
bool FillInfo(int32_t ix0, int32_t ix1, int32_t iy0, int32_t iy1) {
  SearchContext& c = g_Context;
  const uint8_t* const waterOf = c.waterOf;
  // The map's flags moved to the cell byte's bits.
  static_assert(kCellRiver == kInfoRiver >> 1 && kCellBuilding == kInfoBuilding << 2 &&
                    kCellGroundFlag == kInfoGroundFlag << 2 && kCellStation == kInfoStation >> 3,
                "the flag shifts below");
  const int32_t lastCol = c.infoCols - 1, lastRow = c.infoH - 1;
  // Read into locals: the byte stores below could otherwise be taken to
  // change any field of the context.
  const uint32_t shift = c.infoShift, tag = c.trackTag;
  const int32_t infoX = c.infoX, infoY = c.infoY;
  uint8_t* const bytes = c.cellInfo.data();
  const uint32_t* const track = c.cellTrack.data();
  const bool* const refused = c.restricted ? c.refused : nullptr;
  uint32_t water = 0;  // the bytes of the cells on the map, or'd
  for (int32_t iy = iy0; iy <= iy1; ++iy) {
    uint8_t* row = bytes + (static_cast<size_t>(iy) << shift);
    const uint32_t* trackRow = track + (static_cast<size_t>(iy) << shift);
    const bool ringRow = iy == 0 || iy == lastRow;
    const int32_t y = infoY + iy;
    int32_t from = ix1 + 1, to = ix1;  // the row's cells on the map
    if (y >= 0 && y < g_MapHeight) {
      from = std::max(ix0, -infoX);
      to = std::min(ix1, g_MapWidth - 1 - infoX);
    }
    for (int32_t ix = ix0; ix < from; ++ix) row[ix] = ringRow || ix == 0 || ix == lastCol ? kInfoOutside : 0;
    for (int32_t ix = std::max(to + 1, ix0); ix <= ix1; ++ix)
      row[ix] = ringRow || ix == 0 || ix == lastCol ? kInfoOutside : 0;
    if (from > to) continue;
    const MapCell* cell = MapCellAt(infoX + from, y);
    for (int32_t ix = from; ix <= to; ++ix, ++cell) {
      uint8_t info = static_cast<uint8_t>(waterOf[MapCellTerrain(*cell)] | (cell->b1 & kCellRiver) << 1 |
                                          (cell->b2 & kCellBuilding) >> 2 | (cell->b3 & kCellGroundFlag) >> 2 |
                                          (cell->b6 & kCellStation) << 3);
      if (refused && refused[cell->territory]) info |= kInfoRefused;
      // The scan of the box tagged every word of a cell with a piece.
      if (trackRow[ix] >> kTrackTagShift == tag) info |= kInfoPiece;
      row[ix] = info;
      water |= info;
    }
    // The ring's cells on the map, marked after the row: the loop above then
    // tests no column.
    if (ringRow) {
      for (int32_t ix = from; ix <= to; ++ix) row[ix] |= kInfoOutside;
    } else {
      if (from == 0) row[0] |= kInfoOutside;
      if (to == lastCol) row[lastCol] |= kInfoOutside;
    }
  }
  if (water & kInfoWater) c.boxHasWater = true;
  return (water & kInfoWater) != 0;
}

constexpr int32_t kTileShift = 3;  // tiles of 8 x 8 cells
// How far from a touched cell the passes and the search read the bytes: less
// than a tile, so that the tiles next to a cell's own hold all it reads.
constexpr int32_t kFillReach = 2;
static_assert(kFillReach < (1 << kTileShift), "a cell's reads lie in its own tile and the eight around it");

// The tile of the cell at cell-byte index i.
inline uint32_t TileOf(uint32_t i) {
  const SearchContext& c = g_Context;
  return ((i >> c.infoShift) >> kTileShift) * static_cast<uint32_t>(c.tileCols) +
         ((i & (static_cast<uint32_t>(c.infoW) - 1)) >> kTileShift);
}

// Fills the tile (tx, ty) unless it is filled.
void FillTile(int32_t tx, int32_t ty) {
  SearchContext& c = g_Context;
  uint32_t& stamp = c.tileStamp[static_cast<size_t>(ty) * c.tileCols + tx];
  if (stamp == c.fillGeneration) return;
  stamp = c.fillGeneration;
  ++c.tilesFilled;
  const int32_t x0 = tx << kTileShift, y0 = ty << kTileShift;
  c.tileWater[static_cast<size_t>(ty) * c.tileCols + tx] =
      FillInfo(x0, std::min(x0 + (1 << kTileShift), c.infoCols) - 1, y0, std::min(y0 + (1 << kTileShift), c.infoH) - 1);
}

// Fills the tile of the cell at cell-byte index i and the eight around it,
// those not filled yet, once a search: every byte read about the cells of
// the tile is then filled.
__attribute__((noinline, cold)) void FillAround(uint32_t i) {
  SearchContext& c = g_Context;
  c.tileNear[TileOf(i)] = c.fillGeneration;
  const int32_t tx = static_cast<int32_t>((i & (static_cast<uint32_t>(c.infoW) - 1)) >> kTileShift);
  const int32_t ty = static_cast<int32_t>((i >> c.infoShift) >> kTileShift);
  const int32_t lastX = (c.infoCols - 1) >> kTileShift, lastY = c.tileRows - 1;
  bool water = false;
  for (int32_t y = std::max(ty - 1, 0); y <= std::min(ty + 1, lastY); ++y)
    for (int32_t x = std::max(tx - 1, 0); x <= std::min(tx + 1, lastX); ++x) {
      FillTile(x, y);
      water = water || c.tileWater[static_cast<size_t>(y) * c.tileCols + x];
    }
  c.tileDry[TileOf(i)] = !water;
}

// Readies the bytes a search reads about the cell at cell-byte index i, and
// notes whether its tile and the eight around it are dry.
inline void FillNear(uint32_t i) {
  SearchContext& c = g_Context;
  const uint32_t tile = TileOf(i);
  if (__builtin_expect(c.tileNear[tile] != c.fillGeneration, 0)) FillAround(i);
  c.cellDry[i] = c.tileDry[tile];
}

constexpr int32_t kFillWholeBelow = 40;  // a box and ring this narrow are filled at once

// Fills every tile not filled yet: for the searches that are not bounded
// and for the tests that look at the whole box.
void FillAll() {
  SearchContext& c = g_Context;
  bool none = true;  // no tile filled yet: fill the rows whole
  for (int32_t ty = 0; ty < c.tileRows && none; ++ty)
    for (int32_t tx = 0; tx <= (c.infoCols - 1) >> kTileShift; ++tx)
      if (c.tileStamp[static_cast<size_t>(ty) * c.tileCols + tx] == c.fillGeneration) none = false;
  if (none) FillInfo(0, c.infoCols - 1, 0, c.infoH - 1);
  for (int32_t ty = 0; ty < c.tileRows; ++ty)
    for (int32_t tx = 0; tx <= (c.infoCols - 1) >> kTileShift; ++tx) {
      const size_t tile = static_cast<size_t>(ty) * c.tileCols + tx;
      if (none) {
        c.tileStamp[tile] = c.fillGeneration;
        ++c.tilesFilled;
      } else {
        FillTile(tx, ty);
      }
      c.tileNear[tile] = c.fillGeneration;
      c.tileDry[tile] = 0;  // not told: as if wet
    }
  // A box without water is dry in every tile.
  if (!c.boxHasWater)
    for (int32_t ty = 0; ty < c.tileRows; ++ty)
      for (int32_t tx = 0; tx <= (c.infoCols - 1) >> kTileShift; ++tx)
        c.tileDry[static_cast<size_t>(ty) * c.tileCols + tx] = 1;
}

// Readies the cell bytes of the box and the ring of cells around it (ring
// cells off the map have none of the features), so that the search looks
// cells up without bounds tests; they are filled as the passes reach them
// (FillNear). The company's track is found here over the whole box, by
// its pieces alone: its waivers set the floors of every step.
void BuildCellInfo() {
  SearchContext& c = g_Context;
  const RouteSearchScope& scope = g_RouteSearchScope;
  c.infoX = c.boxMinX - 1;
  c.infoY = c.boxMinY - 1;
  c.infoCols = c.boxMaxX - c.boxMinX + 3;
  c.infoH = c.boxMaxY - c.boxMinY + 3;
  c.infoShift = 3;
  while ((1 << c.infoShift) < c.infoCols) ++c.infoShift;
  c.infoW = 1 << c.infoShift;
  const size_t size = static_cast<size_t>(c.infoW) * c.infoH;
  if (c.cellInfo.size() < size) c.cellInfo.resize(size);
  if (c.cellDry.size() < size) c.cellDry.resize(size);
  if (c.cellTrack.size() < size) c.cellTrack.resize(size);
  c.tileCols = c.infoW >> kTileShift;
  c.tileRows = (c.infoH + (1 << kTileShift) - 1) >> kTileShift;
  const size_t tiles = static_cast<size_t>(c.tileCols) * c.tileRows;
  if (c.tileStamp.size() < tiles) c.tileStamp.resize(tiles, 0);
  if (c.tileNear.size() < tiles) c.tileNear.resize(tiles, 0);
  if (c.tileWater.size() < tiles) c.tileWater.resize(tiles, 0);
  if (c.tileDry.size() < tiles) c.tileDry.resize(tiles, 0);
  if (++c.fillGeneration == 0) {
    // After four billion searches the stamps wrap: start them afresh.
    std::fill(c.tileStamp.begin(), c.tileStamp.end(), 0u);
    std::fill(c.tileNear.begin(), c.tileNear.end(), 0u);
    c.fillGeneration = 1;
  }
  if (g_RouteSearchCellBytePoison >= 0)
    std::memset(c.cellInfo.data(), g_RouteSearchCellBytePoison, c.cellInfo.size());
  c.boxHasWater = false;
  c.tilesFilled = 0;
  c.taken = 0;
  c.takenOrder = 0;
  c.boundByLeastCost = false;
  for (int32_t t = 0; t < 1024; ++t) c.waterOf[t] = TerrainClassOfType(t) == kTerrainWater ? kInfoWater : 0;
  // Territory rights as the step rules test them, by territory id.
  c.restricted = scope.territoryRestricted && scope.companyRecord;
  if (c.restricted) {
    const bool human = CompanyHasHumanChairman(scope.companyRecord) != 0;
    for (int32_t t = 0; t < 256; ++t) {
      const uint8_t access = Access(*scope.companyRecord, static_cast<uint32_t>(t));
      c.refused[t] = !(access & 2) || (!(access & 1) && !human);
    }
  }
  for (int32_t d = 0; d < 8; ++d) c.infoStep[d] = TrackDy[d] * c.infoW + TrackDx[d];
  // The pieces of the box and its ring: one test of each map cell. Each
  // search tags the words it writes; when the tags come round again every
  // word is cleared, so that a word with this search's tag is its own.
  if (++c.trackTag > 255) {
    std::fill(c.cellTrack.begin(), c.cellTrack.end(), 0u);
    c.trackTag = 1;
  }
  const uint32_t tag = c.trackTag << kTrackTagShift;
  c.ownCells.clear();
  const int32_t lastX = c.infoX + c.infoCols - 1, lastY = c.infoY + c.infoH - 1;
  const int32_t mapX0 = std::max(c.infoX, 0), mapX1 = std::min(lastX, g_MapWidth - 1);
  for (int32_t y = std::max(c.infoY, 0); y <= std::min(lastY, g_MapHeight - 1); ++y) {
    const MapCell* cell = MapCellAt(mapX0, y);
    uint32_t* const trackRow = &c.cellTrack[static_cast<size_t>(y - c.infoY) << c.infoShift];
    for (int32_t at = mapX0 - c.infoX, end = mapX1 - c.infoX; at <= end; ++at, ++cell) {
      // Most cells have no piece: runs of four are passed over at once.
      while (at + 3 <= end &&
             (cell[0].track_piece | cell[1].track_piece | cell[2].track_piece | cell[3].track_piece) == 0) {
        at += 4;
        cell += 4;
      }
      if (at > end) break;
      if (cell->track_piece == 0) continue;
      if (const TrackPiece* piece = GetTrackPiece(cell->track_piece)) {
        const bool own = piece->owner == c.company;
        trackRow[at] =
            tag | piece->exits | static_cast<uint32_t>(piece->preview_exits) << 8 | (own ? kTrackOwn : 0u);
        if (own && piece->exits) c.ownCells.push_back(static_cast<uint32_t>(&trackRow[at] - c.cellTrack.data()));
      }
    }
  }
  // A box a few tiles across is filled nearly whole by any search: at once.
  if (g_RouteSearchFillWholeBox || std::min(c.infoCols, c.infoH) <= kFillWholeBelow) FillAll();
  // What own track waives of a step by d: 10 for a cell it leaves with
  // the exit opposite d, 10 for a cell it enters with the exit d; both only
  // where two such cells are neighbours along d.
  BuildWaivers();
  int32_t waived[8];
  for (int32_t d = 0; d < 8; ++d) waived[d] = (c.waives20 >> d & 1) ? 20 : (c.waives10 >> d & 1) ? 10 : 0;
  for (int32_t d = 0; d < 8; ++d) c.stepFloor[d] = RouteHeadingPenalty[d] + 20 - waived[d];
  for (int32_t d = 0; d < 8; ++d)
    c.plainEnds[d] = TrackMaskBuildable(TrackBit(d), false) && TrackMaskBuildable(TrackBit(d), true) &&
                     TrackMaskBuildable(TrackBit(d + 4), false) && TrackMaskBuildable(TrackBit(d + 4), true);
}

// A build-mode step by d from the cell at cell-byte index i (in the box) to
// the one at n = i + InfoStep(d): the tests below decide from the bytes
// what they can and ask the full rules and probes otherwise.
inline int32_t InfoStep(int32_t d) { return g_Context.infoStep[d]; }

// True when the step rules surely allow the step for a route without bridge
// or water span there: both cells plain, empty land the company may build
// on. Anything else goes through the full rules.
inline bool PlainStep(const uint8_t* info, uint32_t i, uint32_t n, int32_t d) {
  const uint8_t here = info[i], next = info[n];
  if ((here & (kInfoRiver | kInfoStation | kInfoPiece)) ||
      (next & (kInfoWater | kInfoBuilding | kInfoStation | kInfoPiece | kInfoRefused)) ||
      (here & next & kInfoGroundFlag))
    return false;
  // A diagonal step past a building: the cells (nx, y) and (x, ny).
  if ((d & 1) && ((info[i + TrackDx[d]] | info[i + TrackDy[d] * g_Context.infoW]) & kInfoBuilding)) return false;
  return g_Context.plainEnds[d];
}

// TrackBridgeKind and TrackWaterStage of the step's new cell (nx, ny).
inline int32_t NextBridgeKind(const uint8_t* info, uint32_t n, int32_t nx, int32_t ny, int32_t d) {
  if (!((info[n] | info[n + InfoStep(d)]) & kInfoRiver)) return 0;
  return TrackBridgeKind(nx, ny, d);
}
inline int32_t NextWaterStage(const uint8_t* info, uint32_t i, uint32_t n, int32_t d) {
  if (info[n] & kInfoWater) return 2;
  if (info[n + InfoStep(d)] & kInfoWater) return 1;
  return (info[i] & kInfoWater) ? 3 : 0;
}

// A cell's part of a step's cost: 10 without track, 30 on another owner's,
// 10 on own track without the exit named.
inline int32_t TrackTerm(bool piece, bool own, uint8_t exits, int32_t side) {
  return !piece ? 10 : !own ? 30 : (exits & TrackBit(side)) ? 0 : 10;
}

// The build-mode cost of leaving (x, y) by d without the bend and slope
// terms: the heading penalty and the two cells' track. Both terms left out
// only ever add, so this is a floor under RouteStepCost.
int32_t StepBaseCost(int32_t x, int32_t y, int32_t d) {
  const SearchContext& c = g_Context;
  const TrackPiece* here = PieceAt(x, y);
  const TrackPiece* next = PieceAt(x + TrackDx[d], y + TrackDy[d]);
  return RouteHeadingPenalty[d] + TrackTerm(here, here && here->owner == c.company, here ? here->exits : 0, d + 4) +
         TrackTerm(next, next && next->owner == c.company, next ? next->exits : 0, d);
}

// StepBaseCost from the cell bytes, for the step by d from the cell at
// cell-byte index i into the one at n.
uint32_t StepBaseCostAt(uint32_t i, uint32_t n, int32_t d) {
  const SearchContext& c = g_Context;
  const bool here = (c.cellInfo[i] & kInfoPiece) != 0, next = (c.cellInfo[n] & kInfoPiece) != 0;
  const uint32_t a = here ? c.cellTrack[i] : 0, b = next ? c.cellTrack[n] : 0;
  return static_cast<uint32_t>(RouteHeadingPenalty[d] +
                               TrackTerm(here, (a & kTrackOwn) != 0, static_cast<uint8_t>(a), d + 4) +
                               TrackTerm(next, (b & kTrackOwn) != 0, static_cast<uint8_t>(b), d));
}

// The computer companies keep their track off steep slopes: a step's cost
// when the top-left corners of its two cells differ by more than 8.
inline int32_t SlopedStepCost(int32_t cost, int32_t x, int32_t y, int32_t nx, int32_t ny) {
  const int32_t delta = g_VertexHeights[MapVertexIndex(x, y)].height - g_VertexHeights[MapVertexIndex(nx, ny)].height;
  return delta > 8 || delta < -8 ? (cost * delta * delta) >> 6 : cost;
}

// False when the step rules refuse the step by d from the cell at cell-byte
// index i into the one at n whatever the route's other side, bridge kind and
// water stage and whichever shape table they use: the cells' pieces cannot
// take the step, both cells have the ground flag, a station's track does not
// run that way, the step leaves a river cell other than across it, or it is a
// diagonal step into or out of water that would squeeze between two pieces.
// (Every state in a water cell has a water stage, and a step into water
// without one is refused, so such a step is always made on a span, and a
// diagonal span may not pass between pieces on its two sides.) A step open
// here may still be refused; the floors only need every allowed step kept.
bool StepMayBeAllowed(uint32_t i, uint32_t n, int32_t d) {
  const SearchContext& c = g_Context;
  const uint8_t here = c.cellInfo[i], next = c.cellInfo[n];
  if (here & next & kInfoGroundFlag) return false;
  if ((d & 1) && ((here | next) & kInfoWater)) {
    const int32_t x = c.infoX + static_cast<int32_t>(i & (static_cast<uint32_t>(c.infoW) - 1));
    const int32_t y = c.infoY + static_cast<int32_t>(i >> c.infoShift);
    if (x > 0 && x < g_MapWidth - 1 && y > 0 && y < g_MapHeight - 1 &&
        ((c.cellInfo[i + static_cast<uint32_t>(c.infoStep[(d - 1) & 7])] |
          c.cellInfo[i + static_cast<uint32_t>(c.infoStep[(d + 1) & 7])]) & kInfoPiece))
      return false;
  }
  const uint8_t line = static_cast<uint8_t>(TrackBit(d) | TrackBit(d + 4));
  const uint32_t a = (here & kInfoPiece) ? c.cellTrack[i] : 0, b = (next & kInfoPiece) ? c.cellTrack[n] : 0;
  const uint8_t m = static_cast<uint8_t>(TrackBit(d) | a | a >> 8);  // with the preview exits
  if ((here & kInfoPiece) && !TrackMaskBuildable(m, false) && !TrackMaskBuildable(m, true)) return false;
  if ((here & kInfoStation) && !(a & line)) return false;
  if (here & kInfoRiver) {
    // Only a span leaves a river cell, and only across the river.
    uint8_t r = 0;
    for (int32_t e = 0; e < 8; e += 2)
      if (c.cellInfo[i + static_cast<uint32_t>(c.infoStep[e])] & kInfoRiver) r |= TrackBit(e);
    if (!TrackRiverSpanAllows(r, m, d)) return false;
  }
  const uint8_t m2 = static_cast<uint8_t>(TrackBit(d + 4) | b | b >> 8);
  if ((next & kInfoPiece) && !TrackMaskBuildable(m2, false) && !TrackMaskBuildable(m2, true)) return false;
  if ((next & kInfoStation) && !(b & line)) return false;
  return true;
}

inline uint32_t InfoIndex(int32_t x, int32_t y) {
  const SearchContext& c = g_Context;
  return static_cast<uint32_t>((y - c.infoY) * c.infoW + (x - c.infoX));
}

constexpr uint32_t kNoStep = UINT32_MAX;
constexpr uint16_t kEdgeUnknown = 0xFFFF;  // steps cost at most 342
constexpr uint16_t kEdgeNone = 0xFFFE;

// The floors of the cell at cell-byte index i, set afresh on the search's
// first touch.
inline void FreshFloors(FloorCell& f, uint32_t i) {
  std::memset(&f, 0xFF, sizeof f);  // kNoFloor and kEdgeUnknown everywhere
  f.stamp = g_Context.floorGeneration;
  FillNear(i);
}
inline FloorCell& FloorsIn(FloorCell* floors, uint32_t generation, uint32_t i) {
  FloorCell& f = floors[i];
  if (f.stamp != generation) FreshFloors(f, i);
  return f;
}
inline FloorCell& Floors(uint32_t i) {
  SearchContext& c = g_Context;
  return FloorsIn(c.floors.data(), c.floorGeneration, i);
}
static_assert(kNoFloor == UINT32_MAX && kEdgeUnknown == UINT16_MAX, "the fill sets every bit");

// The cell's settled floor from the start without touching it: kNoFloor
// until the forward pass settles it.
inline uint32_t StartIn(const FloorCell* floors, uint32_t generation, uint32_t i) {
  const FloorCell& f = floors[i];
  return f.stamp == generation ? f.start : kNoFloor;
}
inline uint32_t StartOf(uint32_t i) {
  const SearchContext& c = g_Context;
  return StartIn(c.floors.data(), c.floorGeneration, i);
}

// A state's floor without touching its cell: kNoFloor when the passes never
// reached it.
inline uint32_t StateFloor(uint32_t i, int32_t entrySide) {
  const SearchContext& c = g_Context;
  const FloorCell& f = c.floors[i];
  return f.stamp == c.floorGeneration ? f.state[entrySide] : kNoFloor;
}

// The cost of the step by d from the cell at cell-byte index from into the
// one at to (from in the box and without a building) as the floors count it,
// or kNoStep when the rules refuse it in every case.
// PlainRelaxed tells it from the two cells' bytes a (from) and b (to) where
// it can: between cells without track or station, not out of a river cell
// nor diagonally over water, the heading penalty and 20 (plain) unless both
// have the ground flag.
// The bytes either cell may not have for a step by d to be told plainly.
inline uint8_t NotPlainBy(int32_t d) {
  return static_cast<uint8_t>(kInfoPiece | kInfoStation | ((d & 1) ? kInfoWater : 0));
}
inline bool PlainRelaxed(uint8_t a, uint8_t b, uint8_t notPlain, uint32_t plain, uint32_t* step) {
  if (((a | b) & notPlain) || (a & kInfoRiver)) return false;
  *step = (a & b & kInfoGroundFlag) ? kNoStep : plain;
  return true;
}
inline uint32_t RelaxedStep(uint32_t from, uint32_t to, int32_t d) {
  const SearchContext& c = g_Context;
  uint32_t step;
  if (PlainRelaxed(c.cellInfo[from], c.cellInfo[to], NotPlainBy(d), static_cast<uint32_t>(RouteHeadingPenalty[d] + 20),
                   &step))
    return step;
  // Steps near track or rivers, and diagonals over water, go through the
  // rules once a search; both passes ask for them.
  uint16_t& known = Floors(from).edge[d];
  if (known == kEdgeUnknown) {
    known = StepMayBeAllowed(from, to, d) ? static_cast<uint16_t>(StepBaseCostAt(from, to, d)) : kEdgeNone;
  }
  return known == kEdgeNone ? kNoStep : known;
}

// A floor under the cost of every entry the search makes for the state at
// cell-byte index cell with entry side e, once the forward pass has settled
// the cell (kNoFloor before): the search enters the state from the
// neighbour on side e with a step along the opposite heading h, so the
// entry costs at least that neighbour's floor from the start plus the step
// floor of h; and at least the cell's own floor. Only the entries it seeds
// from the start (its own cell's and, with a start side, those of cost 1)
// are cheaper: the start and the cells of floor 1 keep their own floor.
// From a state to the one it leads to (a step of at least h's floor from
// the neighbour's cell) this falls by at most the step's floor, as the
// cell's floor does, so the backward pass may order by it as by that.
// StateStartIn takes the cell's own floor from the start, own, as read, and
// the floors, their generation, the cell-byte steps and the step floors.
__attribute__((always_inline)) inline uint32_t StateStartIn(const FloorCell* floors, uint32_t generation,
                                                            const int32_t* step, const int32_t* stepFloor, uint32_t cell,
                                                            uint32_t own, int32_t e) {
  if (own <= 1 || own == kNoFloor) return own;
  const int32_t h = TrackOpposite(e);  // the heading of the step into the cell
  const uint32_t before = StartIn(floors, generation, cell - static_cast<uint32_t>(step[h]));
  if (before == kNoFloor) return own;  // not settled: the cell's floor still holds
  return std::max(own, before + static_cast<uint32_t>(stepFloor[h]));
}

// What the passes' inner loops read of the context, held apart from it:
// their stores to the floors would otherwise make the compiler read every
// field of the context again after each one.
struct PassView {
  const uint8_t* info;
  FloorCell* floors;
  uint32_t generation;
  int32_t step[8];      // infoStep
  int32_t floor[8];     // stepFloor
  uint32_t plain[8];    // a step's floor between plain cells: its heading penalty and 20
  uint8_t notPlain[8];  // NotPlainBy
  PassView() {
    SearchContext& c = g_Context;
    info = c.cellInfo.data();
    floors = c.floors.data();
    generation = c.floorGeneration;
    for (int32_t d = 0; d < 8; ++d) {
      step[d] = c.infoStep[d];
      floor[d] = c.stepFloor[d];
      plain[d] = static_cast<uint32_t>(RouteHeadingPenalty[d] + 20);
      notPlain[d] = NotPlainBy(d);
    }
  }
  // Floors, StartOf, RelaxedStep and StateStartFrom.
  FloorCell& Touch(uint32_t i) const { return FloorsIn(floors, generation, i); }
  uint32_t StartOf(uint32_t i) const { return StartIn(floors, generation, i); }
  uint32_t Relaxed(uint32_t from, uint32_t to, int32_t d) const {
    uint32_t cost;
    return PlainRelaxed(info[from], info[to], notPlain[d], plain[d], &cost) ? cost : RelaxedStep(from, to, d);
  }
  __attribute__((always_inline)) uint32_t StateStart(uint32_t cell, uint32_t own, int32_t e) const {
    return StateStartIn(floors, generation, step, floor, cell, own, e);
  }
};

// The sector between headings s and s + 1 (north, north-east, east ...,
// y growing southwards) that holds the offset (dx, dy).
inline int32_t SectorOf(int32_t dx, int32_t dy) {
  if (dx >= 0) return dy <= 0 ? (dx <= -dy ? 0 : 1) : (dx >= dy ? 2 : 3);
  return dy >= 0 ? (-dx <= dy ? 4 : 5) : (dx <= dy ? 6 : 7);
}

// The estimate of the cost from (x, y) to the goal: under the cost of every
// way there (each step costs at least its step floor), and it changes by at
// most a step's floor from cell to cell.
inline uint32_t EstimateToGoal(int32_t x, int32_t y) {
  const SearchContext& c = g_Context;
  const int32_t dx = c.goalX - x, dy = c.goalY - y;
  const int32_t* w = c.headingForms[SectorOf(dx, dy)];
  int64_t best = static_cast<int64_t>(w[0]) * dx + static_cast<int64_t>(w[1]) * dy;
  // The gap estimates (SetGapPotentials); the largest of the three holds.
  if (c.gapEstimates) {
    best = std::max(best, static_cast<int64_t>(c.rowSlope) * dx + c.rowPotential[static_cast<size_t>(y - c.boxMinY)]);
    best = std::max(best, static_cast<int64_t>(c.colSlope) * dy + c.colPotential[static_cast<size_t>(x - c.boxMinX)]);
  }
  best /= 2;
  return best > 0 ? static_cast<uint32_t>(best) : 0u;
}

// The row estimate is l * (goal x - x) + P(y): l the x part of a heading
// form (so l, -l are under the box's floors of the steps east and west), P
// zero on the goal's row and growing away from it across each row gap by
// what the steps across that gap towards the goal allow: north of the goal
// by min(f(S), f(SE) - l, f(SW) + l) with f the gap's own floors, south of
// it by min(f(N), f(NE) - l, f(NW) + l). A step across the gap towards the
// goal then costs at least what the estimate falls by it; one away from it
// as well, because the form's y part w satisfies w <= min(f(S), ...) and
// -w <= min(f(N), ...) in every gap (the gap floors are at least the box's,
// which the form is under), so each gap's growth is at least minus the
// other direction's limit. Steps within a row change it by l or -l, under
// the box's floors east and west. So the estimate falls by at most a
// step's floor from cell to cell, and it is 0 at the goal: it is under the
// cost of every way there. The column estimate is the same with the
// axes swapped. The forms taken are those of the sectors next to the goal's
// bearing that border the horizontal (row) and vertical (column) headings:
// where the route runs between those headings it pays each heading at its
// step floor and each gap crossing at the gap's floor, so the estimate is
// close, and it keeps the company's sparse diagonal track from lowering the
// floors of every row.
void SetGapPotentials(int32_t x0, int32_t y0) {
  SearchContext& c = g_Context;
  const int32_t dx = c.goalX - x0, dy = c.goalY - y0;
  const int32_t sector = SectorOf(dx, dy);
  static const int32_t kRowSector[8] = {1, 1, 2, 2, 5, 5, 6, 6};
  static const int32_t kColSector[8] = {0, 0, 3, 3, 4, 4, 7, 7};
  const int32_t l = c.headingForms[kRowSector[sector]][0], m = c.headingForms[kColSector[sector]][1];
  c.rowSlope = l;
  c.colSlope = m;
  // Twice a gap's floor of the step by d, from its two masks.
  auto floor2 = [](const uint8_t* waived, int32_t d) {
    const int32_t w = (waived[1] >> d & 1) ? 20 : (waived[0] >> d & 1) ? 10 : 0;
    return 2 * (RouteHeadingPenalty[d] + 20 - w);
  };
  const int32_t boxW = c.boxMaxX - c.boxMinX + 1, boxH = c.boxMaxY - c.boxMinY + 1;
  c.rowPotential.assign(static_cast<size_t>(boxH), 0);
  c.colPotential.assign(static_cast<size_t>(boxW), 0);
  const int32_t gy = c.goalY - c.boxMinY, gx = c.goalX - c.boxMinX;
  for (int32_t r = gy - 1; r >= 0; --r) {
    const uint8_t* f = &c.rowWaived[static_cast<size_t>(r) * 2];
    c.rowPotential[r] = c.rowPotential[r + 1] + std::min({floor2(f, 4), floor2(f, 3) - l, floor2(f, 5) + l});
  }
  for (int32_t r = gy + 1; r < boxH; ++r) {
    const uint8_t* f = &c.rowWaived[static_cast<size_t>(r - 1) * 2];
    c.rowPotential[r] = c.rowPotential[r - 1] + std::min({floor2(f, 0), floor2(f, 1) - l, floor2(f, 7) + l});
  }
  for (int32_t k = gx - 1; k >= 0; --k) {
    const uint8_t* f = &c.colWaived[static_cast<size_t>(k) * 2];
    c.colPotential[k] = c.colPotential[k + 1] + std::min({floor2(f, 2), floor2(f, 3) - m, floor2(f, 1) + m});
  }
  for (int32_t k = gx + 1; k < boxW; ++k) {
    const uint8_t* f = &c.colWaived[static_cast<size_t>(k - 1) * 2];
    c.colPotential[k] = c.colPotential[k - 1] + std::min({floor2(f, 6), floor2(f, 5) - m, floor2(f, 7) + m});
  }
}

// The cheapest mix of headings is linear in the offset within each sector
// between neighbouring headings: its form there is the corner (where two
// headings' limits meet, within all the others) that is largest on the
// sector. The penalties are whole and the steps' determinants 1 or 2, so
// twice a form is whole and the estimate exact.
void SetHeadingForms(int32_t x1, int32_t y1) {
  SearchContext& c = g_Context;
  c.goalX = x1;
  c.goalY = y1;
  int64_t best[8];
  for (int32_t sector = 0; sector < 8; ++sector) {
    best[sector] = INT64_MIN;
    c.headingForms[sector][0] = c.headingForms[sector][1] = 0;
  }
  for (int32_t a = 0; a < 8; ++a) {
    for (int32_t b = a + 1; b < 8; ++b) {
      const int32_t ax = TrackDx[a], ay = TrackDy[a], bx = TrackDx[b], by = TrackDy[b];
      const int32_t det = ax * by - ay * bx;
      if (det == 0) continue;
      const int32_t pa = c.stepFloor[a], pb = c.stepFloor[b];
      const int32_t wx = 2 * (pa * by - pb * ay) / det, wy = 2 * (ax * pb - bx * pa) / det;
      bool inside = true;
      for (int32_t d = 0; d < 8 && inside; ++d) inside = wx * TrackDx[d] + wy * TrackDy[d] <= 2 * c.stepFloor[d];
      if (!inside) continue;
      for (int32_t sector = 0; sector < 8; ++sector) {
        const int32_t mx = TrackDx[sector] + TrackDx[(sector + 1) & 7], my = TrackDy[sector] + TrackDy[(sector + 1) & 7];
        const int64_t v = static_cast<int64_t>(wx) * mx + static_cast<int64_t>(wy) * my;
        if (v > best[sector]) {
          best[sector] = v;
          c.headingForms[sector][0] = wx;
          c.headingForms[sector][1] = wy;
        }
      }
    }
  }
}

// Offers the cell at cell-byte index i, (x, y), a floor from the start.
inline void StartQueue(uint32_t cell, int32_t x, int32_t y, uint32_t value) {
  SearchContext& c = g_Context;
  FloorCell& f = Floors(cell);
  if (value >= f.tentative) return;
  f.tentative = value;
  c.startQueue.Push(value + EstimateToGoal(x, y), cell, value);
}

// See StateStartIn; own is the cell's floor from the start, as read.
inline uint32_t StateStartFrom(uint32_t cell, uint32_t own, int32_t e) {
  const SearchContext& c = g_Context;
  return StateStartIn(c.floors.data(), c.floorGeneration, c.infoStep, c.stepFloor, cell, own, e);
}
inline uint32_t StateStart(uint32_t cell, int32_t e) { return StateStartFrom(cell, StartOf(cell), e); }

__attribute__((always_inline)) inline void StateQueue(uint32_t state, uint32_t value) {
  SearchContext& c = g_Context;
  FloorCell& f = Floors(state / 8);
  if (value >= f.state[state % 8]) return;
  f.state[state % 8] = value;
  const uint32_t start = StateStart(state / 8, static_cast<int32_t>(state % 8));
  c.stateQueue.Push(start == kNoFloor ? kNoFloor : value + start, state, value);
}


// Starts the passes from the start (and the cells a given start side seeds
// at cost 1) and from the goal states the search accepts.
void BeginBandFloors(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide) {
  SearchContext& c = g_Context;
  SetHeadingForms(x1, y1);
  SetGapPotentials(x0, y0);
  // A search whose gap estimates are no better at the start than the
  // heading forms' (a straight route along its row, say) is spared them.
  c.gapEstimates = false;
  const uint32_t plain = EstimateToGoal(x0, y0);
  c.gapEstimates = true;
  if (EstimateToGoal(x0, y0) <= plain) c.gapEstimates = false;
  const size_t size = static_cast<size_t>(c.infoW) * c.infoH;
  if (c.floors.size() < size) {
    c.floors.resize(size);
    for (FloorCell& f : c.floors) f.stamp = 0;
    c.floorGeneration = 0;
  }
  if (++c.floorGeneration == 0) {
    // After four billion searches the stamps wrap: start them afresh.
    for (FloorCell& f : c.floors) f.stamp = 0;
    c.floorGeneration = 1;
  }
  c.startQueue.Reset();
  c.stateQueue.Reset();
  c.startReach = 0;
  c.startSeedSide = startSide;
  const uint32_t start = InfoIndex(x0, y0);
  c.startCell = start;
  StartQueue(start, x0, y0, 0);
  if (startSide != -1)
    for (int32_t d : {startSide, TrackOpposite(startSide)}) {
      const uint32_t n = start + static_cast<uint32_t>(c.infoStep[d]);
      if (!(c.cellInfo[n] & (kInfoBuilding | kInfoOutside))) StartQueue(n, x0 + TrackDx[d], y0 + TrackDy[d], 1);
    }
  const uint32_t goal = InfoIndex(x1, y1);
  for (int32_t e = 0; e < 8; ++e)
    if (goalSide == -1 || e == goalSide || e == TrackOpposite(goalSide)) StateQueue(goal * 8 + e, 0);
}

// Settles the floors from the start whose key is at most limit.
void SettleStarts(uint32_t limit) {
  SearchContext& c = g_Context;
  if (limit > c.startReach) c.startReach = limit;
  const PassView v;
  PassEntry entry;
  uint32_t key;
  PassQueue::View queue = c.startQueue.Open();
  while (PassQueue::NextKey(queue, limit, &key)) {
    while (PassQueue::PopAt(queue, key, &entry)) {
      FloorCell& f = v.Touch(entry.item);
      if (f.start != kNoFloor || entry.value != f.tentative) continue;
      f.start = entry.value;
      c.startQueue.Reserve(queue, 8);
      // Unrolled, each heading's tests take its own constants.
#pragma GCC unroll 8
      for (int32_t d = 0; d < 8; ++d) {
        const uint32_t to = entry.item + static_cast<uint32_t>(v.step[d]);
        FloorCell& next = v.floors[to];
        if (next.stamp == v.generation) {
          // Every step costs at least its step floor: a cell offered no more
          // than that already (settled cells among them) is passed over. (A
          // touched cell is neither a building's nor one of the ring.)
          if (entry.value + static_cast<uint32_t>(v.floor[d]) >= next.tentative) continue;
        } else {
          if (v.info[to] & (kInfoBuilding | kInfoOutside)) continue;
          FreshFloors(next, to);
        }
        const uint32_t step = v.Relaxed(entry.item, to, d);
        if (step == kNoStep || entry.value + step >= next.tentative) continue;
        next.tentative = entry.value + step;
        // A cell is offered floors a few times: its estimate is worked out once.
        if (next.estimate == kNoFloor) {
          const int32_t x = c.infoX + static_cast<int32_t>(to & (static_cast<uint32_t>(c.infoW) - 1));
          next.estimate = EstimateToGoal(x, c.infoY + static_cast<int32_t>(to >> c.infoShift));
        }
        c.startQueue.PushAbove(queue, next.tentative + next.estimate, to, next.tentative);
      }
    }
  }
  c.startQueue.Close(queue);
}

// Settles the state floors whose key is at most limit. A state is entered
// by the step d opposite its entry side; the states of the cell it came
// from that may turn to d are straight on, and the two bends of 45 degrees
// for 15 more. With stopAtStart, stops after the first state of a cell
// whose floor from the start is at most 1 (the start and the cells a start
// side seeds) and returns its key, a floor under the cost of every route:
// a route's first entry costs at least its cell's floor from the start.
uint32_t SettleStates(uint32_t limit, bool stopAtStart) {
  SearchContext& c = g_Context;
  c.stateQueue.Sweep([&](const PassEntry& entry) {
    const FloorCell& f = Floors(entry.item / 8);
    if (entry.value != f.state[entry.item % 8]) return;
    const uint32_t start = StateStart(entry.item / 8, static_cast<int32_t>(entry.item % 8));
    c.stateQueue.Push(start == kNoFloor ? kNoFloor : entry.value + start, entry.item, entry.value);
  });
  const PassView v;
  const uint8_t* const info = v.info;
  const uint8_t* const dry = c.cellDry.data();
  const bool bends = g_TrackLineMode == 0;
  PassQueue::View queue = c.stateQueue.Open();
  // StateQueue for a state of the cell at cell-byte index from, given its
  // touched floors f and its floor from the start.
  auto offer = [&](FloorCell& f, uint32_t from, uint32_t own, int32_t e, uint32_t value) __attribute__((always_inline)) {
    if (value >= f.state[e]) return;
    f.state[e] = value;
    const uint32_t start = v.StateStart(from, own, e);
    if (start == kNoFloor)
      c.stateQueue.Push(kNoFloor, from * 8 + static_cast<uint32_t>(e), value);  // waits aside, past the view
    else
      c.stateQueue.PushAbove(queue, value + start, from * 8 + static_cast<uint32_t>(e), value);
  };
  PassEntry entry;
  uint32_t key;
  while (PassQueue::NextKey(queue, limit, &key)) {
    while (PassQueue::PopAt(queue, key, &entry)) {
      const uint32_t cell = entry.item / 8;
      const FloorCell& here = v.floors[cell];  // touched when the state was offered
      if (entry.value != here.state[entry.item % 8]) continue;
      const int32_t d = TrackOpposite(static_cast<int32_t>(entry.item % 8));
      const uint32_t from = cell - static_cast<uint32_t>(v.step[d]);
      const uint32_t step = (info[from] & (kInfoBuilding | kInfoOutside)) ? kNoStep : v.Relaxed(from, cell, d);
      if (step != kNoStep) {
        // The states of the cell it came from that lead here: straight on, and
        // the two bends of 45 degrees for 15 more. All three share that cell's
        // floors and its floor from the start.
        FloorCell& f = v.Touch(from);
        c.stateQueue.Reserve(queue, 3);
        const uint32_t value = entry.value + step;
        const uint32_t own = f.start;
        offer(f, from, own, TrackOpposite(d), value);
        // No bends in line mode; a bend never enters a river cell or a step's
        // last cell before one. Nor does a bend leave a state with a water
        // stage: the stage of a state is set whenever its cell or either
        // neighbour along its heading is water (so every way into the state
        // carries it), and the search turns only from states without one.
        if (bends && !(info[cell] & kInfoRiver) && ((d & 1) || !(info[cell + v.step[d]] & kInfoRiver))) {
          // The cell and its neighbours lie in its tile and the eight
          // around it, all filled since it was touched: dry there, no test.
          if (dry[from]) {
            offer(f, from, own, (d + 3) & 7, value + 15);
            offer(f, from, own, (d + 5) & 7, value + 15);
          } else if (!(info[from] & kInfoWater)) {
            const uint32_t left = static_cast<uint32_t>(v.step[(d + 7) & 7]);
            const uint32_t right = static_cast<uint32_t>(v.step[(d + 1) & 7]);
            if (!((info[from + left] | info[from - left]) & kInfoWater)) offer(f, from, own, (d + 3) & 7, value + 15);
            if (!((info[from + right] | info[from - right]) & kInfoWater)) offer(f, from, own, (d + 5) & 7, value + 15);
          }
        }
      }
      if (stopAtStart && here.start <= 1) {
        c.stateQueue.Close(queue);
        return entry.key;
      }
    }
  }
  c.stateQueue.Close(queue);
  return kNoFloor;
}

bool ElectrifiedAt(int32_t x, int32_t y) {
  const TrackPiece* piece = PieceAt(x, y);
  return piece && (piece->flags & kTrackElectrified);
}

// Readies the context for a new search over the current map.
void BeginSearch() {
  SearchContext& c = g_Context;
  const size_t cellCount = static_cast<size_t>(g_MapWidth) * static_cast<size_t>(g_MapHeight);
  if (c.cellCount != cellCount) {
    c.cells.assign(cellCount, CellIndex{0, 0});
    c.outputCells.assign(cellCount, OutputCell{});
    c.cellCount = cellCount;
    c.generation = 0;
    c.outputGeneration = 0;
  }
  if (++c.generation == 0) {
    // After four billion searches the stamps wrap: start them afresh.
    for (CellIndex& cell : c.cells) cell.stamp = 0;
    c.generation = 1;
  }
  if (c.nodes.empty()) c.nodes.resize(1000);
  c.nodeCount = 1;
  c.open.Reset();
  c.openCount = 0;
}

uint32_t NodeOf(int32_t x, int32_t y) {
  const CellIndex& cell = g_Context.cells[static_cast<size_t>(y) * g_MapWidth + x];
  return cell.stamp == g_Context.generation ? cell.node : 0;
}

// The compass bearing of the goal in degrees, in the precision the paths
// agreed between peers were found with.
int32_t GoalBearing(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const double quotient = static_cast<double>(y0 - y1) / (static_cast<double>(x1 - x0) + 0.01);
  const float angle = std::atan(static_cast<float>(quotient));
  const float product = static_cast<float>(static_cast<double>(angle) * 57.3);
  const float base = x1 < x0 ? 270.0f : 90.0f;
  return SaturateToInt(base - product);
}

void SetHeadingPenalties(int32_t bearing) {
  for (int32_t d = 0; d < 8; ++d) {
    int32_t a = ((360 + 45 * d - bearing) % 360 + 360) % 360;
    if (a > 180) a = 360 - a;
    if (a > 150)
      a = 2 * a;
    else if (a > 100)
      a = SaturateToInt(1.5 * a);
    a = a / 2 + 20;
    if (d & 1) a = SaturateToInt(a * 1.41);
    RouteHeadingPenalty[d] = a;
  }
}

// The search box and whether it keeps three cells clear of every edge.
void SetSearchBox(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  SearchContext& c = g_Context;
  const int32_t w = g_MapWidth, h = g_MapHeight;
  int32_t margin;
  if (c.buildMode) {
    margin = x0 > 6 && y0 > 6 && x1 > 6 && y1 > 6 && x0 <= w - 8 && x1 <= w - 8 && y0 <= h - 8 && y1 <= h - 8;
    int32_t m = DistanceI(x0, y0, x1, y1) / 2 + 3;
    if (m > 8) m = 8;
    c.boxMinX = (x0 < x1 ? x0 : x1) - m;
    c.boxMaxX = (x0 > x1 ? x0 : x1) + m;
    c.boxMinY = (y0 < y1 ? y0 : y1) - m;
    c.boxMaxY = (y0 > y1 ? y0 : y1) + m;
  } else {
    int32_t r[4];  // the game-wide track rectangle, unaligned in its record
    std::memcpy(r, g_GameState.track_bounds, sizeof r);
    margin = r[0] > 2 && r[1] > 2 && r[2] <= w - 4 && r[3] <= h - 4;
    c.boxMinX = 0;
    c.boxMaxX = w - 1;
    c.boxMinY = 0;
    c.boxMaxY = h - 1;
  }
  const int32_t e = margin ? 3 : 0;
  if (c.boxMinX < e) c.boxMinX = e;
  if (c.boxMaxX > w - 1 - e) c.boxMaxX = w - 1 - e;
  if (c.boxMinY < e) c.boxMinY = e;
  if (c.boxMaxY > h - 1 - e) c.boxMaxY = h - 1 - e;
  g_RouteSearchScope.margin = margin;
}


struct Found {
  int32_t x, y, entrySide;
};

// The train-mode step cost of leaving a cell with the given piece by d,
// entered by side e.
inline int32_t TrainStepCost(const TrackPiece* piece, int32_t d, int32_t e) {
  const int32_t company = g_Context.company;
  const bool foreign = company != 0 && piece && piece->owner != company;
  const int32_t cost = foreign ? ((d & 1) ? 9 : 6) : ((d & 1) ? 3 : 2);
  return d == e ? cost * 3 : cost;  // turning back
}

// The node of a state about to be given the cost, or null when it has
// one no higher; the state is marked reached and given the cost. The cell's
// index entry is looked up already.
inline RouteNode* ClaimState(CellIndex& cell, int32_t entrySide, int32_t cost) {
  SearchContext& c = g_Context;
  const uint8_t bit = TrackBit(entrySide);
  RouteNode* node;
  if (cell.stamp != c.generation) {
    if (c.nodeCount == c.nodes.size()) c.nodes.resize(c.nodes.size() * 2);
    cell.stamp = c.generation;
    cell.node = c.nodeCount++;
    node = &c.nodes[cell.node];
    node->reached = 0;
  } else {
    node = &c.nodes[cell.node];
    if ((node->reached & bit) && node->best[entrySide] <= cost) return nullptr;
  }
  node->reached |= bit;
  node->best[entrySide] = cost;
  return node;
}
// RouteOpenPush after its box, limit and bound tests: records the state
// unless it is no cheaper than before, and queues it.
// QueueStateAt takes the cell's index entry as looked up already.
inline void QueueStateAt(CellIndex& cell, int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide,
                         int32_t cost, int32_t bridgeKind, int32_t waterStage) {
  SearchContext& c = g_Context;
  RouteNode* node = ClaimState(cell, entrySide, cost);
  if (!node) return;
  node->predecessor[entrySide] = static_cast<uint8_t>(predecessorSide);
  RouteOpenEntry entry{};
  entry.cost = static_cast<uint32_t>(cost);
  entry.x = static_cast<uint16_t>(x);
  entry.y = static_cast<uint16_t>(y);
  entry.entrySide = static_cast<uint8_t>(entrySide);
  entry.bridgeKind = static_cast<uint8_t>(bridgeKind);
  entry.waterStage = static_cast<uint8_t>(waterStage);
  c.open.Insert(entry);
  ++c.openCount;
}
void QueueState(int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide, int32_t cost, int32_t bridgeKind,
                int32_t waterStage) {
  QueueStateAt(g_Context.cells[static_cast<size_t>(y) * g_MapWidth + x], x, y, entrySide, predecessorSide, cost,
               bridgeKind, waterStage);
}

// Seeds the open list from the start cell.
void SeedStart(int32_t x0, int32_t y0, int32_t startSide) {
  const bool build = g_Context.buildMode != 0;
  if (startSide == -1) {
    const TrackPiece* piece = build ? nullptr : PieceAt(x0, y0);
    const bool startHasTrack = (MapCellAt(x0, y0)->b2 & kCellTrack) != 0;
    for (int32_t d = 0; d < 8; ++d) {
      const int32_t nx = x0 + TrackDx[d], ny = y0 + TrackDy[d];
      if (!build) {
        if (piece && (piece->exits & TrackBit(d)) && InBox(nx, ny))
          RouteOpenPushProbed(0, nx, ny, TrackOpposite(d), 0, RouteStepCost(x0, y0, d, d) + 1);
        continue;
      }
      const int32_t k = TrackBridgeKind(x0, y0, d), s = TrackWaterStage(x0, y0, d);
      if (!startHasTrack && (k == 2 || k == 3 || k == 5 || k == 7 || s == 2)) continue;
      if (TrackStepAllowed(x0, y0, d, TrackOpposite(d), 1, 0, k, s) && InBox(nx, ny))
        RouteOpenPushProbed(1, nx, ny, TrackOpposite(d), 0, RouteStepCost(x0, y0, d, d) + 1);
    }
  } else if (!build) {
    RouteOpenPush(x0, y0, startSide, 0, 1, 0, 0);
  } else {
    const int32_t o = TrackOpposite(startSide);
    if (TrackStepAllowed(x0, y0, o, o, 1, 0, 0, 0))
      RouteOpenPushProbed(1, x0 + TrackDx[o], y0 + TrackDy[o], startSide, 0, 1);
    if (TrackStepAllowed(x0, y0, startSide, startSide, 1, 0, 0, 0))
      RouteOpenPushProbed(1, x0 + TrackDx[startSide], y0 + TrackDy[startSide], o, 0, 1);
  }
}

// The build-mode steps from the entry taken at (x, y) with entry side e,
// bridge kind k, water stage s and the cost: each step the rules allow, within
// the cost limit, that admit(n, side, next) lets through (n the cell-byte
// index of the state's cell) and that is cheaper than its state's cost so
// far, handed to queue in the order the turns have always been queued in.
// The rules are pure, so what would be refused anyway (out of the box, over
// the cost limit or the bound, no cheaper than before) is tested first.
// Cells are looked up by their index among the cell bytes.
template <typename Admit, typename Queue>
inline void BuildSteps(int32_t x, int32_t y, int32_t e, int32_t k, int32_t s, int32_t cost, const int64_t* mapStep,
                       bool lineMode, Admit admit, Queue queue) {
  SearchContext& c = g_Context;
  const uint8_t* info = c.cellInfo.data();
  const uint32_t i = InfoIndex(x, y);
  const uint8_t hereInfo = info[i];
  const bool sloped = g_AiActingCounter != 0;
  const size_t mapIndex = static_cast<size_t>(y) * g_MapWidth + x;
  // No bends in line mode nor from a bridge or water span: straight on
  // only. The turns in the order they have always been queued in.
  const bool straightOnly = lineMode || k != 0 || s != 0;
  for (int32_t turn = straightOnly ? 4 : 3, lastTurn = straightOnly ? 4 : 5; turn <= lastTurn; ++turn) {
    const int32_t d = (e + turn) & 7;
    const uint32_t n = i + static_cast<uint32_t>(InfoStep(d));
    const uint8_t nextInfo = info[n];
    if (nextInfo & kInfoOutside) continue;
    // RouteStepCost from the cell bytes: between cells without track the
    // heading penalty and 20, and the bend; the computer companies' slope
    // term from the two cells' corners.
    int32_t step = (!((hereInfo | nextInfo) & kInfoPiece) ? RouteHeadingPenalty[d] + 20
                                                           : static_cast<int32_t>(StepBaseCostAt(i, n, d))) +
                   (turn != 4 ? 15 : 0);
    if (sloped) step = SlopedStepCost(step, x, y, x + TrackDx[d], y + TrackDy[d]);
    const int32_t next = cost + step;
    const int32_t side = TrackOpposite(d);
    // What RouteOpenPush would refuse, the bound test first.
    if (next > c.costLimit) continue;
    if (!admit(n, side, next)) continue;
    CellIndex& cell = c.cells[mapIndex + static_cast<size_t>(mapStep[d])];
    if (cell.stamp == c.generation) {
      const RouteNode& node = c.nodes[cell.node];
      if ((node.reached & TrackBit(side)) && node.best[side] <= next) continue;
    }
    const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
    if (turn != 4) {
      if (!PlainStep(info, i, n, d) && !TrackStepAllowed(x, y, d, e, 0, 0, 0, 0)) continue;
      if (NextBridgeKind(info, n, nx, ny, d) != 0) continue;
      queue(cell, n, nx, ny, side, next, 0, NextWaterStage(info, i, n, d));
    } else {
      if (!(k == 0 && s == 0 && PlainStep(info, i, n, d)) && !TrackStepAllowed(x, y, d, e, 0, 0, k, s)) continue;
      const int32_t kind = k == 0 ? NextBridgeKind(info, n, nx, ny, d) : TrackBridgeKindCarried(k);
      queue(cell, n, nx, ny, side, next, kind, NextWaterStage(info, i, n, d));
    }
  }
}

struct TrainRules {
  int32_t needElectric;
  int32_t avoidOccupied;
};

// The main loop: true with the goal entry when a route was found.
bool RunSearch(int32_t x1, int32_t y1, int32_t goalSide, const TrainRules& rules, Found* found) {
  SearchContext& c = g_Context;
  const bool build = c.buildMode != 0;
  const bool lineMode = build && g_TrackLineMode != 0;
  const RouteSearchScope& scope = g_RouteSearchScope;
  int64_t mapStep[8];  // index offset of the neighbour by d among the map's cells
  for (int32_t d = 0; d < 8; ++d) mapStep[d] = static_cast<int64_t>(TrackDy[d]) * g_MapWidth + TrackDx[d];
  // The bound and the floors, read once: the search's stores could otherwise
  // be taken to change them.
  const bool bounded = c.bounded;
  const uint64_t bound = c.bound;
  const FloorCell* const floors = c.floors.data();
  const uint32_t generation = c.floorGeneration;
  uint32_t last = 0;
  while (c.openCount > 0) {
    --c.openCount;
    const uint32_t index = c.open.FirstAtOrAfter(last);
    if (index == 0) break;
    const RouteOpenEntry entry = c.open.Get(index);
    c.open.RemoveFirst(index);
    last = entry.cost;
    const int32_t x = entry.x, y = entry.y, e = entry.entrySide, k = entry.bridgeKind, s = entry.waterStage;
    const int32_t cost = static_cast<int32_t>(entry.cost);
    // A cheaper way into this state was queued after this entry.
    if (build) {
      if (entry.cost > static_cast<uint32_t>(c.nodes[NodeOf(x, y)].best[e])) continue;
      ++c.taken;
      c.takenOrder = c.takenOrder * 0x100000001B3ull ^ ((static_cast<uint64_t>(entry.cost) << 32) |
                                                         static_cast<uint64_t>(y * g_MapWidth + x) << 3 |
                                                         static_cast<uint64_t>(e));
    }
    if (x == x1 && y == y1 && (goalSide == -1 || e == goalSide || e == TrackOpposite(goalSide))) {
      if (!build || TrackStepAllowed(x, y, e, TrackOpposite(e), 0, 0, k, s)) {
        *found = Found{x, y, e};
        return true;
      }
      continue;
    }
    if (!build) {
      const MapCell& cell = *MapCellAt(x, y);
      const TrackPiece* piece = GetTrackPiece(cell.track_piece);
      if (rules.needElectric && !(piece && (piece->flags & kTrackElectrified))) continue;
      if (scope.territoryRestricted && scope.companyRecord && !IsWater(cell) &&
          !(Access(*scope.companyRecord, cell.territory) & 1))
        continue;
      if (rules.avoidOccupied && OccupiedStationAt(x, y)) continue;
      const uint8_t exits = piece ? piece->exits : 0;
      // Left, straight, right, then back: equal costs come out newest first.
      const int32_t order[4] = {(e + 3) & 7, (e + 4) & 7, (e + 5) & 7, e};
      for (int32_t d : order) {
        const int32_t nx = x + TrackDx[d], ny = y + TrackDy[d];
        if (!(exits & TrackBit(d)) || !InBox(nx, ny)) continue;
        const int32_t next = cost + TrainStepCost(piece, d, e);
        if (next <= c.costLimit) QueueState(nx, ny, TrackOpposite(d), e, next, 0, 0);
      }
      continue;
    }
    BuildSteps(x, y, e, k, s, cost, mapStep, lineMode,
               [&](uint32_t n, int32_t side, int32_t next) {
                 if (!bounded) return true;
                 const FloorCell& f = floors[n];  // StateFloor
                 const uint32_t floor = f.stamp == generation ? f.state[side] : kNoFloor;
                 return static_cast<uint64_t>(next) + floor <= bound;
               },
               [&](CellIndex& cell, uint32_t, int32_t nx, int32_t ny, int32_t side, int32_t next, int32_t kind,
                   int32_t stage) { QueueStateAt(cell, nx, ny, side, e, next, kind, stage); });
  }
  return false;
}

// The check that catches a floor over the true cost: the found route costs
// what its goal entry says, so no floor may promise more than that: neither
// the first floor (under every route) nor, for each state along the route,
// the cost of reaching it plus its floor (under the rest of this route).
bool FloorsHoldOnRoute(int32_t x0, int32_t y0, uint32_t lower, const Found& found) {
  const SearchContext& c = g_Context;
  int32_t x = found.x, y = found.y, e = found.entrySide;
  const uint32_t total = static_cast<uint32_t>(c.nodes[NodeOf(x, y)].best[e]);
  if (lower != kNoFloor && lower > total) return false;
  for (uint32_t steps = 0; steps <= c.nodeCount * 8; ++steps) {
    const uint32_t node = NodeOf(x, y);
    if (node == 0 || !InBox(x, y)) break;
    const RouteNode& n = c.nodes[node];
    if (!(n.reached & TrackBit(e))) break;
    if (static_cast<uint64_t>(static_cast<uint32_t>(n.best[e])) + StateFloor(InfoIndex(x, y), e) > total) return false;
    const int32_t previous = n.predecessor[e];
    x += TrackDx[e];
    y += TrackDy[e];
    if (x == x0 && y == y0) break;
    e = previous;
  }
  return true;
}

// A state of LeastGoalCost's queue with the bridge kind and water stage of
// its entry: the cell-byte index times 8 plus the entry side in the low 24
// bits (a box and ring are at most kMapMaxSize + 2 cells each way, in rows
// of less than twice that).
static_assert(static_cast<int64_t>(kMapMaxSize + 2) * 2 * (kMapMaxSize + 2) * 8 <= (1 << 24),
              "a state fits below its bridge kind");
inline uint32_t PackState(uint32_t n, int32_t side, int32_t kind, int32_t stage) {
  return (n * 8 + static_cast<uint32_t>(side)) | static_cast<uint32_t>(kind) << 24 | static_cast<uint32_t>(stage) << 28;
}

// The least cost of a goal entry, found before the search so that it can be
// bounded by it: a bound at the route's cost keeps the search, and the floor
// passes it needs, to the fewest entries. A best-first run over the
// search's own steps in the order of cost plus state floor, which settles
// the passes only as far as it reaches: *reach is the key they are settled
// to. A state's floor is final where its key is within that, and any other
// state's floor is above it less the state's floor from the start, which
// keeps the order's keys under the true ones. It gives up (kNoFloor) once
// its keys pass ceiling or it has taken a few entries a cell of the way
// (the floors are then loose, and a bound from them close enough). Its
// answer is only a hint: an entry of the search carries its bridge kind and
// water stage, and of the entries of one state at the same cost the search
// keeps the first it meets, which this order may meet in another order. So
// the search bounded by it may find no route, and is then bounded afresh.
uint32_t LeastGoalCost(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide,
                       uint32_t ceiling, uint32_t* reach) {
  SearchContext& c = g_Context;
  const bool lineMode = g_TrackLineMode != 0;
  int64_t mapStep[8];
  for (int32_t d = 0; d < 8; ++d) mapStep[d] = static_cast<int64_t>(TrackDy[d]) * g_MapWidth + TrackDx[d];
  uint32_t settled = *reach;
  // The key of a state at cost g: exact where its floor is final, else
  // the least it can be.
  auto keyOf = [&](uint32_t n, int32_t side, int32_t g) {
    const uint32_t floor = StateFloor(n, side), start = StateStart(n, side);
    if (floor != kNoFloor && start != kNoFloor && floor + start <= settled) return static_cast<uint32_t>(g) + floor;
    // Not settled: its floor is above settled less its floor from the
    // start, which the cost exceeds by g - start.
    const uint32_t over = start != kNoFloor && static_cast<uint32_t>(g) > start ? static_cast<uint32_t>(g) - start : 0;
    return std::max(settled + 1 + over, static_cast<uint32_t>(g));
  };
  PassQueue& queue = c.costQueue;
  queue.Reset();
  BeginSearch();
  c.bounded = false;
  SeedStart(x0, y0, startSide);
  // The seeds, from the search's own open list.
  while (c.openCount > 0) {
    --c.openCount;
    const uint32_t index = c.open.FirstAtOrAfter(0);
    if (index == 0) break;
    const RouteOpenEntry entry = c.open.Get(index);
    c.open.RemoveFirst(index);
    if (entry.cost > static_cast<uint32_t>(c.nodes[NodeOf(entry.x, entry.y)].best[entry.entrySide])) continue;
    const uint32_t n = InfoIndex(entry.x, entry.y);
    queue.Push(keyOf(n, entry.entrySide, static_cast<int32_t>(entry.cost)),
               PackState(n, entry.entrySide, entry.bridgeKind, entry.waterStage), entry.cost);
  }
  uint32_t found = kNoFloor;
  PassEntry taken;
  uint32_t budget = 2 * static_cast<uint32_t>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 256;
  while (queue.Pop(kNoFloor - 1, &taken)) {
    if (taken.key > ceiling || budget-- == 0) break;
    const uint32_t n = (taken.item & 0xFFFFFF) / 8;
    const int32_t e = static_cast<int32_t>(taken.item % 8);
    const int32_t k = static_cast<int32_t>(taken.item >> 24 & 15), s = static_cast<int32_t>(taken.item >> 28);
    const int32_t x = c.infoX + static_cast<int32_t>(n & (static_cast<uint32_t>(c.infoW) - 1));
    const int32_t y = c.infoY + static_cast<int32_t>(n >> c.infoShift);
    const int32_t cost = static_cast<int32_t>(taken.value);
    if (c.nodes[NodeOf(x, y)].best[e] != cost) continue;  // a cheaper entry came later
    if (taken.key > settled) {
      // A few keys at a time: each pass's call sweeps its waiting entries.
      settled = std::min(std::max(taken.key, settled + 8), ceiling);
      SettleStarts(settled);
      SettleStates(settled, false);
    }
    const uint32_t key = keyOf(n, e, cost);
    if (key > taken.key) {
      queue.Push(key, taken.item, taken.value);
      continue;
    }
    if (x == x1 && y == y1 && (goalSide == -1 || e == goalSide || e == TrackOpposite(goalSide))) {
      if (TrackStepAllowed(x, y, e, TrackOpposite(e), 0, 0, k, s)) {
        found = taken.value;
        break;
      }
      continue;
    }
    BuildSteps(x, y, e, k, s, cost, mapStep, lineMode, [](uint32_t, int32_t, int32_t) { return true; },
               [&](CellIndex& cell, uint32_t to, int32_t, int32_t, int32_t side, int32_t next, int32_t kind,
                   int32_t stage) {
                 if (ClaimState(cell, side, next))
                   queue.Push(keyOf(to, side, next), PackState(to, side, kind, stage), static_cast<uint32_t>(next));
               });
  }
  *reach = settled;
  return found;
}

// The build-mode search, bounded. An entry whose cost plus its state's floor
// exceeds a bound U is not queued. For any U at least the cost of the goal
// entry the full search takes, this changes nothing that search does with
// the other entries: the floors never fall by more than a step costs, so
// what a left-out entry would have led to is left out too; an entry is
// outdated or refused by the same cheaper entries of its state as before;
// and the remaining entries are taken in the same order. (A state the floor
// pass has not settled holds a value at least its floor, and any entry for
// it costs more than U less its floor, so it is left out either way.) So the same goal entry is
// taken with the same predecessor chain. With a smaller U no goal entry is
// taken at all, and the search is run again with a larger one, the last
// time with the cost limit, which every goal entry is within.
bool RunBoundedSearch(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide,
                      Found* found) {
  SearchContext& c = g_Context;
  BeginBandFloors(x0, y0, x1, y1, startSide, goalSide);
  const uint64_t limit = static_cast<uint64_t>(c.costLimit);
  // In a box a few tiles across (a route along a row or column) a bound
  // over the route's cost admits few more entries than one at it: the run
  // that finds that cost (LeastGoalCost) is left out there.
  const bool findLeast = std::min(c.infoCols, c.infoH) > kFillWholeBelow;
  // The first state floor of the start is a floor under the cost of every
  // route; the passes are settled up to it in steps, from the estimate:
  // smaller ones where the first bound is the least cost, which lies close
  // above that floor, so that the forward pass is not settled far past it.
  uint32_t lower = kNoFloor;
  uint32_t settled = 0;  // every state of a key up to this is settled
  for (uint64_t reach = EstimateToGoal(x0, y0);;) {
    if (reach > limit) reach = limit;
    SettleStarts(static_cast<uint32_t>(reach));
    const uint32_t first = SettleStates(static_cast<uint32_t>(reach), true);
    if (first != kNoFloor || reach == limit) {
      lower = first;
      settled = first == kNoFloor ? static_cast<uint32_t>(reach) : first - 1;
      break;
    }
    // Both passes have run out: no way to the goal at all.
    if (!c.startQueue.Pending() && !c.stateQueue.Pending()) break;
    reach += findLeast ? 32 + reach / 256 : 64 + reach / 64;
  }
  // Without a start side every route's first entry costs its step from the
  // start plus 1, and the start cell's states count the step alone.
  if (lower != kNoFloor && startSide == -1) lower += 1;
  // What the floors still leave out (slopes, the rules met on the way) is
  // usually a little of the route's cost.
  uint64_t slack = g_RouteSearchFirstSlack < 0 ? lower / 128 + 32 : std::max<uint64_t>(g_RouteSearchFirstSlack, 1);
  // The least cost LeastGoalCost finds is the first bound; then, or when it
  // finds none within the first slack, the slack over the floor, doubled
  // after each bound that finds no route.
  uint64_t bound = lower == kNoFloor ? limit : std::min<uint64_t>(lower + slack, limit);
  if (lower != kNoFloor && findLeast) {
    const uint32_t least = LeastGoalCost(x0, y0, x1, y1, startSide, goalSide, static_cast<uint32_t>(bound), &settled);
    if (least != kNoFloor) {
      const int64_t offered = static_cast<int64_t>(least) + g_RouteSearchLeastCostOffset;
      bound = std::min<uint64_t>(std::max<int64_t>(offered, lower), limit);
      c.boundByLeastCost = true;
    }
  }
  for (;;) {
    c.bound = static_cast<uint32_t>(bound);
    c.bounded = true;
    SettleStarts(c.bound);
    SettleStates(c.bound, false);
    BeginSearch();
    SeedStart(x0, y0, startSide);
    if (RunSearch(x1, y1, goalSide, TrainRules{0, 0}, found)) {
      if (FloorsHoldOnRoute(x0, y0, lower, *found)) return true;
      // A floor above the cost it stands under would have cut routes the
      // plain search takes: count it, and search again without the bound.
      ++g_RouteSearchFloorFaults;
      c.bounded = false;
      FillAll();  // the search unbounded reads the whole box
      BeginSearch();
      SeedStart(x0, y0, startSide);
      return RunSearch(x1, y1, goalSide, TrainRules{0, 0}, found);
    }
    if (bound == limit) return false;
    const uint64_t tried = bound;
    for (bound = std::min<uint64_t>(lower + slack, limit); bound <= tried; bound = std::min<uint64_t>(lower + slack, limit))
      slack *= 2;
  }
}

// The arguments the output stage reads.
struct OutputRequest {
  RouteSearch* route;
  int32_t maxEntries;
  int32_t skipStart;
  int32_t* outLength;
  int32_t startSide;
  int32_t company;
  bool pricing;  // outCost given
  int32_t stopAtStart;
  int32_t** outCellCosts;
  int32_t* outNewCells;
  bool routeInUse;
};

struct Totals {
  int64_t cost = 0;
  int64_t extra = 0;
};

// Lists the route from the goal back to the start into the context's steps,
// counting new track against the allowance and the cells by owner. False
// when the allowance is exceeded.
bool WalkBack(int32_t x0, int32_t y0, const Found& found, const OutputRequest& req) {
  SearchContext& c = g_Context;
  c.steps.clear();
  int32_t x = found.x, y = found.y;
  int32_t e = found.entrySide, p = e;
  int32_t q = c.nodes[NodeOf(x, y)].predecessor[e];
  int32_t newCells = 0;
  const Company* company = CompanyIsLive(static_cast<uint32_t>(req.company))
                               ? GetCompany(static_cast<uint32_t>(req.company))
                               : nullptr;
  const bool allowance = g_GameFileHeader.map_options[kOptionTrackAllowance] != 0;
  // Costs fall strictly along the chain, so it is never longer than the
  // states reached; the bound only guards against a broken chain.
  const size_t limit = static_cast<size_t>(c.nodeCount) * 8 + 2;
  for (;;) {
    c.steps.push_back(RouteStep{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(e),
                                static_cast<uint8_t>(TrackOpposite(p)), 0, 0});
    const int32_t nx = x + TrackDx[e], ny = y + TrackDy[e];
    if (req.outNewCells) {
      if (!(MapCellAt(x, y)->b2 & kCellTrack) || !(MapCellAt(nx, ny)->b2 & kCellTrack)) {
        ++newCells;
        *req.outNewCells = newCells;
        if (allowance && company && static_cast<int64_t>(company->track_cells_remaining) - newCells < 0) {
          TrackAllowanceExceeded = 1;
          return false;
        }
      }
    }
    if (RouteCountOwner != 0) {
      ++RouteCellCount;
      const TrackPiece* piece = PieceAt(x, y);
      if ((piece ? piece->owner : 0) != RouteCountOwner) ++RouteForeignCellCount;
    }
    x = nx;
    y = ny;
    if (x == x0 && y == y0) {
      const int32_t s = req.startSide;
      if (req.stopAtStart || s == -1 || s == e || s == ((e + 1) & 7) || s == ((e + 7) & 7) ||
          s == ((e + 3) & 7) || s == TrackOpposite(e) || s == ((e + 5) & 7))
        break;
    }
    const uint32_t node = NodeOf(x, y);
    if (node == 0 || c.steps.size() >= limit) return false;
    p = e;
    e = q;
    q = c.nodes[node].predecessor[e];
  }
  c.steps.push_back(RouteStep{static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint8_t>(e),
                              static_cast<uint8_t>(TrackOpposite(e)), 0, 0});
  return true;
}

// The whole-route check of a build route, from the start end to the goal,
// which also gives every step its bridge kind and water stage.
bool ValidateBuildRoute(int32_t n) {
  SearchContext& c = g_Context;
  if (++c.outputGeneration == 0) {
    for (OutputCell& cell : c.outputCells) cell.stamp = 0;
    c.outputGeneration = 1;
  }
  const uint32_t stamp = c.outputGeneration;
  int32_t prevKind = 0, prevForward = -1;
  for (int32_t j = n - 1; j >= 0; --j) {
    RouteStep& step = c.steps[j];
    const bool first = j == n - 1;
    int32_t kind = first ? 0 : TrackBridgeKindCarried(prevKind);
    if (kind == 0) kind = TrackBridgeKind(step.x, step.y, step.forward);
    int32_t stage = TrackWaterStage(step.x, step.y, step.forward);
    if (stage == 3 && (first || step.forward != prevForward)) stage = 0;
    OutputCell& cell = c.outputCells[static_cast<size_t>(step.y) * g_MapWidth + step.x];
    if (cell.stamp != stamp) cell = OutputCell{stamp, 0, 0, 0, 0};
    cell.exits |= static_cast<uint8_t>(TrackBit(step.back) | TrackBit(step.forward));
    if (!TrackMaskBuildable(cell.exits, false)) return false;
    const TrackPiece* piece = PieceAt(step.x, step.y);
    if (piece) cell.exits |= piece->exits;
    if (!TrackMaskBuildable(cell.exits, false)) return false;
    // A cell can carry one bridge or water span only.
    if (cell.bridgeKind != 0 || cell.waterStage != 0) return false;
    cell.bridgeKind = static_cast<uint8_t>(kind);
    cell.waterStage = static_cast<uint8_t>(stage);
    step.bridgeKind = static_cast<uint8_t>(kind);
    step.waterStage = static_cast<uint8_t>(stage);
    prevKind = kind;
    prevForward = step.forward;
  }
  // The goal may not end on a span, a bridge start or water unless track is
  // there already.
  RouteStep& goal = c.steps[0];
  const bool goalHasTrack = (MapCellAt(goal.x, goal.y)->b2 & kCellTrack) != 0;
  if (!goalHasTrack && (goal.bridgeKind == 2 || goal.bridgeKind == 4)) return false;
  if (goal.bridgeKind == 1 || goal.bridgeKind == 6) goal.bridgeKind = 0;
  if (!goalHasTrack && goal.waterStage == 2) return false;
  if (goal.waterStage == 1) goal.waterStage = 0;
  // A bridge of a type the price table does not hold is never built.
  if (g_TrackBridgeType < 1 || g_TrackBridgeType > 4)
    for (int32_t j = 0; j < n; ++j)
      if (c.steps[j].bridgeKind != 0) return false;
  return true;
}

inline int32_t RingBefore(const RouteSearch& route, int32_t index) {
  return (index - 1 + route.capacity) % route.capacity;
}

constexpr uint16_t kRouteWrittenBits = 0xF000 | kRouteFlagPathEnd | kRouteFlagTurnBack | 0x00C0;

// Writes the entry after the head and makes it the head; the flag bits the
// search writes are cleared, the others (the track line trains assign) kept.
int32_t PushEntry(RouteSearch& route, int32_t x, int32_t y, int32_t back, int32_t forward) {
  route.head = (route.head + 1) % route.capacity;
  ++route.count;
  const int32_t h = route.head;
  route.xs[h] = static_cast<uint16_t>(x);
  route.ys[h] = static_cast<uint16_t>(y);
  route.back[h] = static_cast<uint8_t>(back);
  route.forward[h] = static_cast<uint8_t>(forward);
  route.flags[h] = static_cast<uint16_t>(route.flags[h] & ~kRouteWrittenBits);
  return h;
}

// Appends the route to the record, start end first, pricing each entry of a
// build route.
void AppendRoute(RouteSearch& route, int32_t n, const OutputRequest& req, int32_t* cellCosts, Totals* totals) {
  const SearchContext& c = g_Context;
  int32_t limit = route.capacity - route.count;
  if (req.maxEntries < limit) limit = req.maxEntries;
  int32_t appended = 0;
  for (int32_t j = n - 1; j >= 0 && appended < limit; --j) {
    const RouteStep& step = c.steps[j];
    const bool firstAppended = appended == 0;
    const int32_t h = PushEntry(route, step.x, step.y, step.back, step.forward);
    ++appended;
    uint16_t flags = static_cast<uint16_t>(route.flags[h] | (step.bridgeKind << kRouteBridgeKindShift) |
                                           (step.waterStage << kRouteWaterStageShift));
    if (c.buildMode) {
      int32_t cost = 0, extra = 0;
      if (firstAppended)
        TrackCellCost(step.x, step.y, step.forward, -1, step.bridgeKind, step.waterStage, &cost, &extra);
      else if (j == 0)
        TrackCellCost(step.x, step.y, -1, step.back, step.bridgeKind, step.waterStage, &cost, &extra);
      else
        TrackCellCost(step.x, step.y, step.forward, step.back, step.bridgeKind, step.waterStage, &cost, &extra);
      if (cellCosts) cellCosts[h] = cost;
      totals->cost += cost;
      totals->extra += extra;
    }
    if (j == 0) {
      flags |= kRouteFlagTurnBack | kRouteFlagPathEnd;
    } else if (firstAppended && req.stopAtStart) {
      flags |= kRouteFlagPathEnd;
    } else if (route.count > 1 && route.xs[RingBefore(route, h)] == c.steps[j - 1].x &&
               route.ys[RingBefore(route, h)] == c.steps[j - 1].y) {
      // The route turns back here: the cell is listed once in each direction.
      flags |= kRouteFlagTurnBack;
      route.forward[h] = static_cast<uint8_t>(TrackOpposite(step.forward));
      if (appended < limit) {
        PushEntry(route, step.x, step.y, TrackOpposite(step.back), step.forward);
        ++appended;
      }
    }
    if (!req.routeInUse && firstAppended) {
      route.back[h] = static_cast<uint8_t>(TrackOpposite(route.forward[h]));
      flags |= kRouteFlagTurnBack;
    }
    route.flags[h] = flags;
  }
}

// Turns the found path into the caller's route record: the second stage of a
// search. False when the route fails the allowance or the whole-route check.
bool OutputRoute(int32_t x0, int32_t y0, const Found& found, const OutputRequest& req, Totals* totals) {
  SearchContext& c = g_Context;
  if (!req.route && !req.pricing && RouteCountOwner == 0) return true;
  // Without a record of the caller's, the route goes to one of the
  // context's, emptied: it stands for a fresh record and keeps its arrays.
  RouteSearch& route = req.route ? *req.route : c.localRoute;
  const bool allocated = req.route && route.allocated;
  int32_t* cellCosts = nullptr;
  size_t cellCostCount = 0;
  if (req.outCellCosts) {
    cellCostCount = kCellCostsMinimum;
    if (allocated && static_cast<size_t>(route.capacity) > cellCostCount) cellCostCount = route.capacity;
    cellCosts = static_cast<int32_t*>(std::calloc(cellCostCount, sizeof(int32_t)));
    *req.outCellCosts = cellCosts;
  }
  bool ok = WalkBack(x0, y0, found, req);
  const int32_t listed = static_cast<int32_t>(c.steps.size());
  const int32_t n = req.skipStart && !req.stopAtStart ? listed - 1 : listed;
  if (ok && c.buildMode) ok = ValidateBuildRoute(n);
  if (ok) {
    if (req.outLength) *req.outLength = n;
    if (!allocated) {
      const int32_t capacity = c.buildMode ? n : 32;
      if (req.route || !route.allocated || route.capacity < capacity) {
        RouteSearchAlloc(&route, capacity);
      } else {
        route.head = -1;
        route.count = 0;
      }
    }
    if (cellCosts && static_cast<size_t>(route.capacity) > cellCostCount) {
      // A longer route than callers were ever given room for.
      int32_t* grown = static_cast<int32_t*>(std::realloc(cellCosts, route.capacity * sizeof(int32_t)));
      if (grown) {
        std::memset(grown + cellCostCount, 0, (route.capacity - cellCostCount) * sizeof(int32_t));
        cellCosts = grown;
        *req.outCellCosts = grown;
      } else {
        cellCosts = nullptr;
      }
    }
    if (req.maxEntries > 0) {
      const int32_t saved = g_TrackBuildCompany;
      g_TrackBuildCompany = req.company;  // prices are the searching company's
      AppendRoute(route, n, req, cellCosts, totals);
      g_TrackBuildCompany = saved;
    }
  }
  return ok;
}

inline int32_t ClampTotal(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace

void RouteSearchAlloc(RouteSearch* route, int32_t n) {
  RouteSearchFree(route);
  if (n < 1) n = 1;
  const size_t count = static_cast<size_t>(n);
  route->xs = static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t)));
  route->ys = static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t)));
  route->back = static_cast<uint8_t*>(std::calloc(count, sizeof(uint8_t)));
  route->forward = static_cast<uint8_t*>(std::calloc(count, sizeof(uint8_t)));
  route->flags = static_cast<uint16_t*>(std::calloc(count, sizeof(uint16_t)));
  route->capacity = n;
  route->head = -1;
  route->count = 0;
  route->allocated = 1;
}

void RouteSearchFree(RouteSearch* route) {
  if (!route->allocated) return;
  std::free(route->xs);
  std::free(route->ys);
  std::free(route->back);
  std::free(route->forward);
  std::free(route->flags);
  route->xs = route->ys = nullptr;
  route->back = route->forward = nullptr;
  route->flags = nullptr;
  route->allocated = 0;
}

void RouteOpenPush(int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide, int32_t cost,
                   int32_t bridgeKind, int32_t waterStage) {
  SearchContext& c = g_Context;
  if (!c.busy || !InBox(x, y) || cost > c.costLimit) return;
  if (c.bounded &&
      static_cast<uint64_t>(cost) + StateFloor(InfoIndex(x, y), entrySide) > c.bound)
    return;
  QueueState(x, y, entrySide, predecessorSide, cost, bridgeKind, waterStage);
}

void RouteOpenPushProbed(int32_t buildMode, int32_t x, int32_t y, int32_t entrySide, int32_t predecessorSide,
                         int32_t cost) {
  if (!buildMode) {
    RouteOpenPush(x, y, entrySide, predecessorSide, cost, 0, 0);
    return;
  }
  const int32_t t = TrackOpposite(entrySide);
  RouteOpenPush(x, y, entrySide, predecessorSide, cost, TrackBridgeKind(x, y, t), TrackWaterStage(x, y, t));
}

int32_t RouteStepCost(int32_t x, int32_t y, int32_t exitSide, int32_t heading) {
  const SearchContext& c = g_Context;
  const int32_t d = exitSide & 7;
  const TrackPiece* here = PieceAt(x, y);
  if (!c.buildMode) return TrainStepCost(here, d, TrackOpposite(heading));
  int32_t cost = StepBaseCost(x, y, d);
  if (d != heading) cost += 15;  // a bend
  if (g_AiActingCounter != 0) cost = SlopedStepCost(cost, x, y, x + TrackDx[d], y + TrackDy[d]);
  return cost;
}

int32_t TrackBuildRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1, RouteSearch* route, int32_t maxEntries,
                        int32_t buildMode, int32_t skipStart, int32_t* outLength, int32_t startSide,
                        int32_t goalSide, int32_t company, int32_t* outCost, int32_t* outExtra, int32_t stopAtStart,
                        int32_t** outCellCosts, int32_t needElectric, int32_t avoidOccupied, int32_t* outNewCells) {
  SearchContext& c = g_Context;
  if (c.busy) {
    // A search asked for from inside a running one (the tool's hover from the
    // idle pump) would overwrite its state: refuse it.
    if (outCost) *outCost = 0;
    if (outExtra) *outExtra = 0;
    return 0;
  }
  c.busy = true;
  RouteSearchScope& scope = g_RouteSearchScope;
  const bool build = buildMode != 0;
  c.buildMode = buildMode;
  if (!(g_GameFileHeader.map_options[kOptionOccupiedStations] && !build &&
        (company == 0 || (CompanyIsLive(static_cast<uint32_t>(company)) &&
                          CompanyHasHumanChairman(GetCompany(static_cast<uint32_t>(company)))))))
    avoidOccupied = 0;
  scope.goalX = x1;
  scope.goalY = y1;
  if (RouteCountOwner != 0) RouteCellCount = RouteForeignCellCount = 0;
  c.costLimit = kNoCostLimit;
  c.company = company;
  Totals totals;
  bool ok = OnMap(x0, y0) && OnMap(x1, y1);
  if (ok && avoidOccupied && OccupiedStationAt(x1, y1)) ok = false;
  if (ok && !build && needElectric && !(ElectrifiedAt(x0, y0) && ElectrifiedAt(x1, y1))) ok = false;
  if (ok && build) {
    const MapCell& a = *MapCellAt(x0, y0);
    const MapCell& b = *MapCellAt(x1, y1);
    if (IsWater(a) || IsWater(b) || (a.b2 & kCellBuilding) || (b.b2 & kCellBuilding)) ok = false;
    const float dx = static_cast<float>(x0 - x1), dy = static_cast<float>(y0 - y1);
    c.costLimit = SaturateToInt((std::sqrt(static_cast<double>(dx * dx + dy * dy)) + 5.0) * 60.0 * 4.0);
  }
  if (ok) {
    scope.company = company;
    scope.companyRecord =
        CompanyIsLive(static_cast<uint32_t>(company)) ? GetCompany(static_cast<uint32_t>(company)) : nullptr;
    const Company* record = scope.companyRecord;
    scope.territoryRestricted =
        company != 0 && record && (build ? record->track_access_everywhere : record->train_access_everywhere) == 0;
    if (scope.territoryRestricted) {
      // Both ends need the right to lay track (or run trains) where they lie.
      const uint8_t right = build ? 2 : 1;
      const MapCell& a = *MapCellAt(x0, y0);
      const MapCell& b = *MapCellAt(x1, y1);
      if (!IsWater(a) && !(Access(*record, a.territory) & right)) ok = false;
      if (!IsWater(b) && !(Access(*record, b.territory) & right)) ok = false;
    }
  }
  if (ok && build && !TrackMayBuildAt(company, x0, y0) && !TrackMayBuildAt(company, x1, y1)) ok = false;
  Found found{};
  if (ok) {
    if (outLength) *outLength = 0;
    if (outNewCells) *outNewCells = 0;
    const bool routeInUse = route && route->allocated;
    SetSearchBox(x0, y0, x1, y1);
    if (build) {
      TrackSetCellPrices(company, MapCellAt(x0, y0)->territory);
      SetHeadingPenalties(GoalBearing(x0, y0, x1, y1));
    }
    BeginSearch();
    if (build) BuildCellInfo();
    if (build && startSide != -1 && !TrackStepAllowed(x0, y0, startSide, startSide, 1, 0, 0, 0) &&
        !TrackStepAllowed(x0, y0, TrackOpposite(startSide), TrackOpposite(startSide), 1, 0, 0, 0))
      startSide = -1;
    if (build && goalSide != -1 && !TrackStepAllowed(x1, y1, goalSide, goalSide, 1, 0, 0, 0) &&
        !TrackStepAllowed(x1, y1, TrackOpposite(goalSide), TrackOpposite(goalSide), 1, 0, 0, 0))
      goalSide = -1;
    if (build) {
      ok = RunBoundedSearch(x0, y0, x1, y1, startSide, goalSide, &found);
    } else {
      SeedStart(x0, y0, startSide);
      ok = RunSearch(x1, y1, goalSide, TrainRules{needElectric, avoidOccupied}, &found);
    }
    if (ok) {
      const OutputRequest request{route,       maxEntries,   skipStart,   outLength, startSide, company,
                                  outCost != nullptr, stopAtStart, outCellCosts, outNewCells, routeInUse};
      ok = OutputRoute(x0, y0, found, request, &totals);
    }
  }
  if (!ok) totals = Totals{};
  if (outCost) *outCost = ClampTotal(totals.cost);
  if (outExtra) *outExtra = ClampTotal(totals.extra);
  scope = RouteSearchScope{};
  c.bounded = false;
  c.busy = false;
  return ok ? 1 : 0;
}

namespace {

// Whether the train-mode search without a company, sides or outputs finds a
// route, answered by a plain walk over the states (cell, entry side) it can
// reach: such a search drops no state for its cost (every entry is taken in
// turn, and a state is refused only when it was reached before at no more
// cost), so it finds the goal exactly when some chain of its steps (left,
// straight, right or back, along the exits of each piece, inside its box)
// leads there. Caller: TrackRouteExists, which leaves every other case to
// the search itself.
bool WalkReaches(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  SearchContext& c = g_Context;
  const int32_t w = g_MapWidth;
  const size_t cellCount = static_cast<size_t>(w) * static_cast<size_t>(g_MapHeight);
  if (c.walkSeen.size() != cellCount) c.walkSeen.assign(cellCount, 0);
  c.buildMode = 0;
  SetSearchBox(x0, y0, x1, y1);
  g_RouteSearchScope = RouteSearchScope{};
  const TrackPiece* start = PieceAt(x0, y0);
  if (!start) return false;
  uint8_t* const seen = c.walkSeen.data();
  std::vector<uint32_t>& states = c.walkStates;  // the first listed: cell index * 8 + entry side
  size_t listed = 0;
  const uint32_t minX = static_cast<uint32_t>(c.boxMinX), spanX = static_cast<uint32_t>(c.boxMaxX - c.boxMinX);
  const uint32_t minY = static_cast<uint32_t>(c.boxMinY), spanY = static_cast<uint32_t>(c.boxMaxY - c.boxMinY);
  const uint32_t goal = static_cast<uint32_t>(y1 * w + x1);
  // Lists the state unless seen; true when it is the goal's.
  auto reach = [&](int32_t x, int32_t y, int32_t entrySide) {
    if (static_cast<uint32_t>(x) - minX > spanX || static_cast<uint32_t>(y) - minY > spanY) return false;
    const uint32_t cell = static_cast<uint32_t>(y * w + x);
    const uint8_t sides = seen[cell], bit = TrackBit(entrySide);
    if (sides & bit) return false;
    seen[cell] = static_cast<uint8_t>(sides | bit);
    if (listed == states.size()) states.resize(states.size() * 2 + 4096);
    states[listed++] = cell * 8 + static_cast<uint32_t>(entrySide);
    return cell == goal;
  };
  bool found = false;
  for (int32_t d = 0; d < 8 && !found; ++d)
    if (start->exits & TrackBit(d)) found = reach(x0 + TrackDx[d], y0 + TrackDy[d], TrackOpposite(d));
  for (size_t next = 0; next < listed && !found; ++next) {
    const uint32_t cell = states[next] / 8;
    const int32_t e = static_cast<int32_t>(states[next] % 8);
    const TrackPiece* piece = GetTrackPiece(g_MapCells[cell].track_piece);
    if (!piece) continue;
    const int32_t x = static_cast<int32_t>(cell % static_cast<uint32_t>(w));
    const int32_t y = static_cast<int32_t>(cell / static_cast<uint32_t>(w));
    // Left, straight, right and back, as the search steps.
    const uint8_t exits = piece->exits;
    for (const int32_t d : {(e + 3) & 7, (e + 4) & 7, (e + 5) & 7, e})
      if ((exits & TrackBit(d)) && reach(x + TrackDx[d], y + TrackDy[d], TrackOpposite(d))) {
        found = true;
        break;
      }
  }
  for (size_t i = 0; i < listed; ++i) seen[states[i] / 8] = 0;
  return found;
}

}  // namespace

int32_t TrackRouteExists(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const SearchContext& c = g_Context;
  // Without a company each step costs at most 9 (3 tripled for turning
  // back), and the cheapest way to a state passes no state twice: on a map
  // of fewer cells than the cost limit over 72 no route is ever cut by the
  // limit. A caller counting the route's cells needs the route itself.
  const int64_t cells = static_cast<int64_t>(g_MapWidth) * g_MapHeight;
  if (c.busy || RouteCountOwner != 0 || cells * 72 + 1 > kNoCostLimit)
    return TrackBuildRoute(x0, y0, x1, y1, nullptr, 0, 0, 0, nullptr, -1, -1, 0, nullptr, nullptr, 0, nullptr, 0, 0,
                           nullptr);
  if (!OnMap(x0, y0) || !OnMap(x1, y1)) return 0;
  return WalkReaches(x0, y0, x1, y1) ? 1 : 0;
}

// The costed search's answer for the same question, for the tests that
// hold the walk to it.
int32_t TrackRouteExistsBySearch(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return TrackBuildRoute(x0, y0, x1, y1, nullptr, 0, 0, 0, nullptr, -1, -1, 0, nullptr, nullptr, 0, nullptr, 0, 0,
                         nullptr);
}

void RouteSearchContextRelease() {
  SearchContext& c = g_Context;
  if (c.busy) return;
  std::vector<CellIndex>().swap(c.cells);
  std::vector<RouteNode>().swap(c.nodes);
  std::vector<RouteStep>().swap(c.steps);
  std::vector<OutputCell>().swap(c.outputCells);
  std::vector<uint8_t>().swap(c.cellInfo);
  std::vector<uint8_t>().swap(c.cellDry);
  std::vector<uint32_t>().swap(c.cellTrack);
  std::vector<uint32_t>().swap(c.ownCells);
  std::vector<FloorCell>().swap(c.floors);
  c.floorGeneration = 0;
  c.startQueue.Release();
  c.stateQueue.Release();
  c.costQueue.Release();
  c.open.Release();
  RouteSearchFree(&c.localRoute);
  std::vector<uint8_t>().swap(c.walkSeen);
  std::vector<uint32_t>().swap(c.walkStates);
  c.cellCount = 0;
  c.nodeCount = 1;
  c.openCount = 0;
}

int32_t RouteSearchEstimateFaults() {
  SearchContext& c = g_Context;
  if (c.busy || !c.buildMode || c.floorGeneration == 0) return 0;
  const bool used = c.gapEstimates;
  c.gapEstimates = true;  // whether or not the search took them in
  FillAll();
  int32_t faults = EstimateToGoal(c.goalX, c.goalY) != 0 ? 1 : 0;
  for (int32_t y = c.boxMinY; y <= c.boxMaxY; ++y)
    for (int32_t x = c.boxMinX; x <= c.boxMaxX; ++x) {
      const uint32_t i = InfoIndex(x, y);
      if (c.cellInfo[i] & kInfoBuilding) continue;  // never a step's start
      for (int32_t d = 0; d < 8; ++d) {
        const uint32_t n = i + static_cast<uint32_t>(c.infoStep[d]);
        if (c.cellInfo[n] & (kInfoBuilding | kInfoOutside)) continue;
        const uint32_t step = RelaxedStep(i, n, d);
        if (step == kNoStep) continue;
        if (EstimateToGoal(x, y) > step + EstimateToGoal(x + TrackDx[d], y + TrackDy[d])) ++faults;
      }
    }
  c.gapEstimates = used;
  return faults;
}

int32_t RouteSearchStartFloorFaults() {
  SearchContext& c = g_Context;
  if (c.busy || !c.buildMode || c.floorGeneration == 0) return 0;
  // What the pass found, read before the plain search below touches cells.
  const size_t size = static_cast<size_t>(c.infoW) * c.infoH;
  std::vector<uint32_t> found(size, kNoFloor);
  for (int32_t y = c.boxMinY; y <= c.boxMaxY; ++y)
    for (int32_t x = c.boxMinX; x <= c.boxMaxX; ++x) found[InfoIndex(x, y)] = StartOf(InfoIndex(x, y));
  FillAll();
  // Plainly: every cell's least cost from the start (and the cells a start
  // side seeds at 1) over the steps the pass takes, at their floors.
  std::vector<uint32_t> plain(size, kNoFloor);
  using Item = std::pair<uint32_t, uint32_t>;  // floor, cell-byte index
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  auto offer = [&](uint32_t i, uint32_t value) {
    if (value >= plain[i]) return;
    plain[i] = value;
    open.push({value, i});
  };
  offer(c.startCell, 0);
  if (c.startSeedSide != -1)
    for (int32_t d : {c.startSeedSide, TrackOpposite(c.startSeedSide)}) {
      const uint32_t n = c.startCell + static_cast<uint32_t>(c.infoStep[d]);
      if (!(c.cellInfo[n] & (kInfoBuilding | kInfoOutside))) offer(n, 1);
    }
  while (!open.empty()) {
    const auto [value, i] = open.top();
    open.pop();
    if (value != plain[i]) continue;
    for (int32_t d = 0; d < 8; ++d) {
      const uint32_t n = i + static_cast<uint32_t>(c.infoStep[d]);
      if (c.cellInfo[n] & (kInfoBuilding | kInfoOutside)) continue;
      const uint32_t step = RelaxedStep(i, n, d);
      if (step != kNoStep) offer(n, value + step);
    }
  }
  // The pass settles exactly the cells whose floor plus goal estimate lies
  // within the key it reached, at their floors.
  int32_t faults = 0;
  for (int32_t y = c.boxMinY; y <= c.boxMaxY; ++y)
    for (int32_t x = c.boxMinX; x <= c.boxMaxX; ++x) {
      const uint32_t i = InfoIndex(x, y);
      const bool settles =
          plain[i] != kNoFloor && static_cast<uint64_t>(plain[i]) + EstimateToGoal(x, y) <= c.startReach;
      faults += settles ? found[i] != plain[i] : found[i] != kNoFloor;
    }
  return faults;
}

int32_t RouteSearchWaiverFaults() {
  SearchContext& c = g_Context;
  if (c.busy || !c.buildMode || c.trackTag == 0) return 0;
  std::vector<uint8_t> rows, cols;
  uint32_t waives10 = 0, waives20 = 0;
  PlainWaivers(&rows, &cols, &waives10, &waives20);
  int32_t faults = (waives10 != c.waives10) + (waives20 != c.waives20);
  for (size_t g = 0; g < rows.size(); ++g) faults += g >= c.rowWaived.size() || rows[g] != c.rowWaived[g];
  for (size_t g = 0; g < cols.size(); ++g) faults += g >= c.colWaived.size() || cols[g] != c.colWaived[g];
  return faults;
}

RouteSearchTrace RouteSearchLastTrace() {
  const SearchContext& c = g_Context;
  RouteSearchTrace trace;
  trace.nodes = c.nodeCount - 1;
  trace.taken = c.taken;
  trace.order = c.takenOrder;
  trace.tilesFilled = c.tilesFilled;
  trace.boundByLeastCost = c.boundByLeastCost;
  trace.tiles = static_cast<uint32_t>(((c.infoCols + (1 << kTileShift) - 1) >> kTileShift) * c.tileRows);
  return trace;
}

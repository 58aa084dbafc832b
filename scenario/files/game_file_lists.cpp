/*
 * Checks that the linked lists in a loaded set of record pools are whole before anything follows
 * them. GameFileListsProblem runs one check per family of lists and returns the first reason
 * found, or null. Each check walks from the heads kept in owner records through a Lists object,
 * which tests every node for being live, not yet visited and rightly owned. Nothing is changed in
 * the pools; the visit marks last only for the check that made them.
 */
#include "scenario/files/game_file_lists.h"

#include <cstring>
#include <vector>

#include "platform/core/pool.h"
#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "world/buildings/building.h"
#include "world/buildings/service_link.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {
// Positions in the pools array handed to GameFileListsProblem, which must therefore reach index
// 14. The values have to follow the order of that array; 2, 3 and 13 are left out because no check
// here uses them.
enum FilePool {
  kCellObjects = 0,
  kStations = 1,
  kUnits = 4,
  kBuildings = 5,
  kParticles = 6,
  kLinks = 7,
  kLots = 8,
  kEntries = 9,
  kPieces = 10,
  kTrains = 11,
  kCities = 12,
  kTiles = 14,
};

// The id is taken as 64 bits so that the range is tested before it is narrowed: 4294967297 would
// otherwise become 1 and pass as a good slot. A null pool has no live records, and id 0 means
// none.
bool Live(const RecordPool* pool, uint64_t id) {
  return pool && id > 0 && id < pool->capacity && !PoolSlotIsEmpty(pool, static_cast<uint32_t>(id));
}

template <class T>
T* At(const RecordPool* pool, uint64_t id) {
  return static_cast<T*>(PoolGet(pool, static_cast<uint32_t>(id)));
}

// One kind of list through one pool: remembers which nodes a list already
// holds, so that a node met twice (a ring, two lists joined) fails.
class Lists {
 public:
  // One mark per slot, so any id that passed Live is a valid index. The marks stay between walks,
  // which is how a node shared by two lists of one object is caught.
  explicit Lists(const RecordPool* pool) : pool_(pool), held_(pool ? pool->capacity : 0, 0) {}
  // Walks the list from head; next gives a node's successor, owned whether
  // the node (with its id) may stand on this list.
  template <class T, class Next, class Owned>
  bool Walk(uint64_t head, Next next, Owned owned) {
    // The successor is read after the body has accepted the node, so a bad id is never followed.
    // Since no node is accepted twice, even a ring ends within the pool's capacity. A head of 0 is
    // an empty list and passes.
    for (uint64_t id = head; id; id = next(*At<T>(pool_, id))) {
      // The order matters: Live bounds the id before it indexes held_ and before owned reads the
      // record.
      if (!Live(pool_, id) || held_[id] || !owned(*At<T>(pool_, id), id)) return false;
      held_[id] = 1;
    }
    return true;
  }
  bool Holds(uint32_t id) const { return id < held_.size() && held_[id]; }

 private:
  const RecordPool* pool_;
  std::vector<uint8_t> held_;
};

template <class Fn>
void ForEachLive(const RecordPool* pool, Fn fn) {
  for (uint32_t id = 1; pool && id < pool->capacity; ++id)
    if (Live(pool, id)) fn(id);
}

const char* CellObjectsProblem(RecordPool* const* pools, const std::vector<uint16_t>& cellHeads) {
  const RecordPool* nodes = pools[kCellObjects];
  // What each kind of node names.
  const RecordPool* named[6] = {nullptr, pools[kParticles], pools[kUnits], pools[kBuildings], pools[kStations],
                                pools[kCities]};
  // A single object serves all cells, so a node reached from two cells fails.
  Lists lists(nodes);
  for (uint16_t head : cellHeads) {
    // The kind is limited to 1 to 5 before it indexes the named pools, and the record named by ref
    // must be live: kind 3 with ref 20 needs building 20 to exist.
    const bool whole = lists.Walk<CellObject>(
        head, [](const CellObject& o) { return o.next; },
        [&named](const CellObject& o, uint64_t) { return o.kind >= 1 && o.kind <= 5 && Live(named[o.kind], o.ref); });
    if (!whole) return "a cell's object list is damaged";
  }
  return nullptr;
}

const char* BuildingListsProblem(RecordPool* const* pools) {
  const RecordPool* buildings = pools[kBuildings];
  // Each of the three chains has its own marks, as they run through different link fields. A saved
  // tile does not name its building, so only the marks reveal one claimed by two buildings.
  Lists inCities(buildings), lots(pools[kLots]), tiles(pools[kTiles]);
  const char* why = nullptr;
  ForEachLive(pools[kCities], [&](uint32_t id) {
    const bool whole = inCities.Walk<Building>(
        At<City>(pools[kCities], id)->building_head, [](const Building& b) { return b.next_in_city; },
        [id](const Building& b, uint64_t) { return b.city == id; });
    // Keeps the first reason; the remaining cities are still walked but cannot replace it.
    if (!whole && !why) why = "a city's building list is damaged";
  });
  ForEachLive(buildings, [&](uint32_t id) {
    const Building* b = At<Building>(buildings, id);
    if (why) return;
    if (!lots.Walk<CargoLot>(
            b->lot_head, [](const CargoLot& l) { return l.next_of_source; },
            [id](const CargoLot& l, uint64_t) { return l.source == id; }))
      why = "a building's cargo list is damaged";
    else if (!tiles.Walk<SavedTileState>(
                 b->saved_tiles, [](const SavedTileState& t) { return t.next; },
                 [](const SavedTileState&, uint64_t) { return true; }))
      why = "a building's saved ground is damaged";
  });
  return why;
}

const char* StationListsProblem(RecordPool* const* pools) {
  const RecordPool* stations = pools[kStations];
  // Fresh marks, because one lot may stand on its building's source list and on a station's
  // waiting list at once, through separate link fields.
  Lists lots(pools[kLots]);
  const char* why = nullptr;
  ForEachLive(stations, [&](uint32_t id) {
    if (!why && !lots.Walk<CargoLot>(
                    At<Station>(stations, id)->lot_head, [](const CargoLot& l) { return l.next_waiting; },
                    [id](const CargoLot& l, uint64_t) { return l.waiting_at == id; }))
      why = "a station's waiting cargo list is damaged";
  });
  return why;
}

// Removing a station or a building unlinks each link from the other side's
// list by the id it names and frees it: a link must stand on exactly the two
// lists it names.
const char* ServiceLinksProblem(RecordPool* const* pools) {
  const RecordPool* links = pools[kLinks];
  // Two sets of marks over the same pool, one for each side a link hangs on; the last pass
  // compares them.
  Lists ofStations(links), ofBuildings(links);
  const char* why = nullptr;
  ForEachLive(pools[kStations], [&](uint32_t id) {
    if (!why && !ofStations.Walk<ServiceLink>(
                    At<Station>(pools[kStations], id)->link_head,
                    [](const ServiceLink& l) { return l.next_of_station; },
                    [id](const ServiceLink& l, uint64_t) { return l.station == id; }))
      why = "a station's service links are damaged";
  });
  ForEachLive(pools[kBuildings], [&](uint32_t id) {
    if (!why && !ofBuildings.Walk<ServiceLink>(
                    At<Building>(pools[kBuildings], id)->link_head,
                    [](const ServiceLink& l) { return l.next_of_building; },
                    [id](const ServiceLink& l, uint64_t) { return l.building == id; }))
      why = "a building's service links are damaged";
  });
  if (why) return why;
  // The walks see only links that can be reached from a head. This pass finds live ones that are
  // missing from either side, so the reason is also given when a link stands on just one of its
  // two lists.
  ForEachLive(links, [&](uint32_t id) {
    if (!why && (!ofStations.Holds(id) || !ofBuildings.Holds(id))) why = "a service link stands on no list";
  });
  return why;
}

const char* TrackEntriesProblem(RecordPool* const* pools) {
  Lists entries(pools[kEntries]);
  const RecordPool* trains = pools[kTrains];
  const char* why = nullptr;
  ForEachLive(pools[kPieces], [&](uint32_t id) {
    // An entry with train 0 is accepted without a lookup; any other number must be a live train.
    if (!why && !entries.Walk<TrackTrainEntry>(
                    At<TrackPiece>(pools[kPieces], id)->train_list, [](const TrackTrainEntry& e) { return e.next; },
                    [trains](const TrackTrainEntry& e, uint64_t) { return e.train == 0 || Live(trains, e.train); }))
      why = "a track piece's train list is damaged";
  });
  return why;
}

// A train's units run from its lead unit to its last, each naming the train
// and the unit before it.
const char* TrainUnitsProblem(RecordPool* const* pools) {
  const RecordPool* units = pools[kUnits];
  Lists lists(units);
  const char* why = nullptr;
  ForEachLive(pools[kTrains], [&](uint32_t id) {
    if (why) return;
    const Train* train = At<Train>(pools[kTrains], id);
    // Holds the unit accepted last, starting at 0 because the lead unit has none before it. For
    // units 12 and 13, unit 12 needs prev 0, unit 13 needs prev 12, and last_unit must be 13.
    uint32_t before = 0;
    const bool whole = lists.Walk<TrainUnit>(
        train->lead_unit, [](const TrainUnit& u) { return u.next; },
        [&](const TrainUnit& u, uint64_t unit) {
          // The cast compares the low 16 bits without a sign: a stored -25536 counts as train
          // 40000.
          const bool owned = static_cast<uint16_t>(u.train) == id && u.prev == before;
          before = static_cast<uint32_t>(unit);
          return owned;
        });
    // A chain can be sound and still stop short of last_unit, so its end is compared too. A train
    // without units needs last_unit 0.
    if (!whole || before != train->last_unit) why = "a train's unit list is damaged";
  });
  return why;
}
}  // namespace

// Each check builds its own marks, so none depends on another having run; the order only decides
// which reason is reported when several lists are damaged.
const char* GameFileListsProblem(RecordPool* const* pools, const std::vector<uint16_t>& cellHeads) {
  const char* why = CellObjectsProblem(pools, cellHeads);
  if (!why) why = BuildingListsProblem(pools);
  if (!why) why = StationListsProblem(pools);
  if (!why) why = ServiceLinksProblem(pools);
  if (!why) why = TrackEntriesProblem(pools);
  if (!why) why = TrainUnitsProblem(pools);
  return why;
}

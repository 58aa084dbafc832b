// Reading a game or map file. The whole stream is parsed into records of its
// own and checked first (every length, pool, count and every id the game
// later follows without a test); only a stream that passes replaces the
// world in play, so a damaged file leaves the game as it was.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/files.h"
#include "economy/company.h"
#include "economy/manager_table.h"
#include "net/session_record.h"
#include "platform/core/file_slot.h"
#include "platform/core/random.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/files/game_file_checks.h"
#include "scenario/files/game_file_lists.h"
#include "scenario/files/game_file_pools.h"
#include "scenario/files/record_swaps.h"
#include "scenario/game_file_header.h"
#include "scenario/legacy/legacy_repairs.h"
#include "sim/stations/station.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_unit_images.h"
#include "sim/trains/train_units.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/station_networks.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/state/rosters.h"
#include "world/state/view_notify.h"
#include "world/state/view_state.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_rebuild.h"
#include "world/track/track_drawing.h"
#include "world/track/track_route.h"

namespace {
constexpr int32_t kLoadFailedText = 2939;
// Bounds the resize in Parse, so that a damaged count cannot ask for a huge array before a single
// event is read.
constexpr uint32_t kMaxEvents = 65535;
constexpr int32_t kTerritoryIdLimit = 32;  // cell territories are 0..31
constexpr uint32_t kMaxBonds = 20;


// A bounded cursor over the slot's whole-file buffer.
class Input {
 public:
  // A slot without a buffer gets size 0, so from position 0 the first read of a byte or more fails
  // instead of following a null pointer.
  explicit Input(int slot) : slot_(slot) {
    uint32_t length = 0;
    FileSlotGetBuffer(slot, &buffer_, &length);
    size_ = buffer_ ? length : 0;
  }
  size_t Left() const { return size_ - Pos(); }
  bool Take(void* out, size_t n) {
    const uint8_t* p = Span(n);
    if (!p) return false;
    std::memcpy(out, p, n);
    return true;
  }
  // The next n bytes in place, or null when fewer are left.
  const uint8_t* Span(size_t n) {
    // The position moves only when the whole span is there, so a failed read leaves the cursor
    // where it was.
    if (n > Left()) return nullptr;
    const uint8_t* p = buffer_ + Pos();
    g_FileSlots[slot_].position += static_cast<uint32_t>(n);
    return p;
  }
  // Copies the bytes out before swapping them to host order, so the file buffer is left as it was
  // and needs no particular alignment.
  template <class T>
  bool Record(T* out) {
    if (!Take(out, sizeof(T))) return false;
    SwapRecord(*out);
    return true;
  }

 public:
  int Slot() const { return slot_; }

 private:
  // The cursor is the slot's own position, not a copy: PoolLoad reads by slot number, and Input
  // goes on from wherever it stopped.
  size_t Pos() const { return g_FileSlots[slot_].position; }
  int slot_;
  uint8_t* buffer_ = nullptr;
  size_t size_ = 0;
};

// What follows the pools for one train. When ring is set the five arrays are each kPathRingSize
// long, which Commit's fixed-length copies rely on; otherwise they stay empty.
struct StagedTrain {
  std::vector<RouteStop> stops;
  bool ring = false;
  std::vector<uint16_t> xs, ys, flags;
  std::vector<uint8_t> back, forward;
};

struct StagedEvent {
  EventRecord record;
  EventTexts texts;
};

// Everything a file holds, read and checked before the world is touched.
struct Staged {
  std::unique_ptr<GameFileHeader> header{new GameFileHeader()};
  GameOptions options = {};
  ViewState view = {};
  std::unique_ptr<GameState> state{new GameState()};
  SessionRecord session = {};
  int32_t w = 0, h = 0;
  // Cells and heights stay in file byte order here; whoever uses an element copies it out and
  // swaps the copy. The slot must stay open until Commit has taken them.
  const uint8_t* cells = nullptr;     // in the slot's buffer
  const uint8_t* vertices = nullptr;  // in the slot's buffer
  RecordPool* pools[kGameFilePoolCount] = {};
  std::vector<StagedTrain> trains;  // in train pool order
  std::vector<StagedEvent> events;

  Staged() = default;
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  // Frees the pools that were not handed over. Commit nulls each entry as it takes it, so after a
  // successful read there is nothing left to delete, and a refused file frees all it had loaded.
  ~Staged() {
    for (RecordPool* p : pools) delete p;
  }
  RecordPool* Pool(RecordPool** global) const {
    const GameFilePool* rows = GameFilePools();
    for (int i = 0; i < kGameFilePoolCount; ++i)
      if (rows[i].pool == global) return pools[i];
    return nullptr;
  }
};

// The slot is closed whatever happens (a memory file stays kept).
struct SlotCloser {
  // A slot of -1 means there is nothing to close, so a failed open and an unused closer need no
  // special case.
  int slot;
  ~SlotCloser() {
    if (slot >= 0) FileSlotClose(slot, 0);
  }
};

template <class T>
T* Record(const RecordPool* pool, uint32_t id) {
  return static_cast<T*>(PoolGet(pool, id));
}
// The id is compared at 64 bits before it is narrowed, so a negative or oversized value fails the
// capacity test: -1 becomes a huge number, not a valid slot.
bool Live(const RecordPool* pool, uint64_t id) { return pool && id > 0 && id < pool->capacity && !PoolSlotIsEmpty(pool, static_cast<uint32_t>(id)); }
bool LiveOrNone(const RecordPool* pool, uint64_t id) { return id == 0 || Live(pool, id); }

template <class... Args>
std::string Format(const char* format, Args... args) {
  // Longer messages are cut to 159 characters and the terminator.
  char text[160];
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

// Reads the stream into s; "" or what is wrong.
std::string Parse(Input& in, Staged& s, uint32_t fileVersion) {
  // The order of the reads is the file format: header, options, view, game state, session, cells,
  // heights, pools, train stops and paths, events. Each step starts where the last one ended, so
  // none can be moved or skipped.
  GameFileHeader& header = *s.header;
  if (!in.Record(&header)) return "it is too short to be a game or map file";
  if (header.version != kGameFileVersion)
    return Format("its version (%u) is not one this game reads", static_cast<unsigned>(header.version));
  if (header.valid == 0) return "its header is not marked complete";
  if (!in.Record(&s.options) || !in.Record(&s.view)) return "it is cut short after the header";
  s.w = static_cast<int32_t>(s.view.words[kViewWordMapWidth]);
  s.h = static_cast<int32_t>(s.view.words[kViewWordMapHeight]);
  // The unsigned words are tested, not the signed copies, so a value above the signed range cannot
  // slip through as a negative size. The products below depend on these bounds.
  if (s.view.words[kViewWordMapWidth] < static_cast<uint32_t>(kMapMinSize) ||
      s.view.words[kViewWordMapWidth] > static_cast<uint32_t>(kMapMaxSize) ||
      s.view.words[kViewWordMapHeight] < static_cast<uint32_t>(kMapMinSize) ||
      s.view.words[kViewWordMapHeight] > static_cast<uint32_t>(kMapMaxSize))
    return "its map size is out of range";
  // A zero size in the header counts as not stated and is not compared.
  if ((header.map_width && header.map_width != s.w) || (header.map_height && header.map_height != s.h))
    return "its map size does not match its header";
  if (!in.Record(s.state.get()) || !in.Record(&s.session)) return "it is cut short in the game state";
  s.cells = in.Span(static_cast<size_t>(s.w) * s.h * sizeof(SavedMapCell));
  if (!s.cells) return "it is cut short in the map cells";
  // Heights belong to cell corners, one more than the cells each way: a map of 100 by 80 has 8,000
  // cells but 101 * 81 = 8,181 heights.
  s.vertices = in.Span(static_cast<size_t>(s.w + 1) * (s.h + 1) * sizeof(SavedVertexHeight));
  if (!s.vertices) return "it is cut short in the heights";
  IdlePump();

  const GameFilePool* rows = GameFilePools();
  for (int i = 0; i < kGameFilePoolCount; ++i) {
    const GameFilePool& row = rows[i];
    // The staged set owns the pool from the start, so an early return below still frees it. The
    // loaded size and linked flag must match the row, because records are later cast to fixed
    // structs and the trains are walked along their links.
    s.pools[i] = new RecordPool(row.recordSize, 1, 1, 0, row.linked, 1);
    if (PoolLoad(s.pools[i], in.Slot(), row.recordSize) != 0 || s.pools[i]->linked != row.linked ||
        s.pools[i]->recordSize != row.recordSize)
      return Format("its %s records are damaged", row.name);
    // Must come before the next section, which reads stop_count and the ring fields in host order.
    SwapPoolRecords(row, s.pools[i]);
  }
  IdlePump();

  // The trains' stops and path rings, in train pool order.
  const RecordPool* trains = s.pools[11];
  // Entry n belongs to the nth train in pool order, not to train id n. Check and Commit count in
  // the same order to pair them up again.
  s.trains.resize(trains->usedCount);
  for (uint32_t n = 0; n < trains->usedCount; ++n) {
    const Train* train = static_cast<const Train*>(PoolGetNth(trains, n));
    if (!train) return "its train order is damaged";
    StagedTrain& t = s.trains[n];
    t.stops.resize(train->stop_count);
    for (RouteStop& stop : t.stops)
      if (!in.Record(&stop)) return "it is cut short in the train stops";
    // The stream holds path arrays only for a train with both fields set; reading them for another
    // train would shift everything after it.
    if (train->ring_capacity && train->ring_allocated) {
      const uint32_t length = train->ring_capacity;
      if (length != kPathRingSize) return "a train's path length is out of range";
      t.ring = true;
      t.xs.resize(length);
      t.ys.resize(length);
      t.back.resize(length);
      t.forward.resize(length);
      t.flags.resize(length);
      // The chain stops at the first short read. The back and forward arrays are single bytes, so
      // only the three 16-bit arrays are swapped below.
      bool whole = in.Take(t.xs.data(), 2 * length) && in.Take(t.ys.data(), 2 * length) &&
                   in.Take(t.back.data(), length) && in.Take(t.forward.data(), length) &&
                   in.Take(t.flags.data(), 2 * length);
      if (!whole) return "it is cut short in the train paths";
      for (std::vector<uint16_t>* a : {&t.xs, &t.ys, &t.flags})
        for (uint16_t& v : *a) SwapEndian16(&v);
    }
  }

  uint32_t events = 0;
  if (!in.Take(&events, 4)) return "it is cut short before the events";
  SwapEndian32(&events);
  if (events > kMaxEvents) return "its event count is out of range";
  s.events.resize(events);
  for (StagedEvent& e : s.events) {
    const size_t left = in.Left();
    // A span of zero bytes gives the current place without moving. The event's length is known
    // only once EventReadForm has parsed it, so the cursor is moved on afterwards by the count it
    // returns; 0 means damage.
    const uint8_t* form = in.Span(0);
    const size_t used = EventReadForm(form, left, fileVersion, &e.record, &e.texts);
    if (!used) return "an event is damaged";
    if (fileVersion < 9025) e.record.message_once = 1;
    in.Span(used);
  }
  // The writer ends the stream with the events: anything after them is
  // damage (or something else entirely).
  if (in.Left() != 0) return Format("it has %zu bytes after its end", in.Left());
  return "";
}

// Every id the game follows without a test, and every count and position;
// "" or what is wrong.
std::string Check(const Staged& s, bool asGame) {
  // The indices are rows of the pool table. References are checked only now, with every pool
  // loaded, because records name one another in both directions: a station its building, and a
  // building its station.
  const RecordPool* cellObjects = s.pools[0];
  const RecordPool* stations = s.pools[1];
  const RecordPool* players = s.pools[2];
  const RecordPool* companies = s.pools[3];
  const RecordPool* units = s.pools[4];
  const RecordPool* buildings = s.pools[5];
  const RecordPool* lots = s.pools[8];
  const RecordPool* pieces = s.pools[10];
  const RecordPool* trains = s.pools[11];
  const RecordPool* cities = s.pools[12];
  const RecordPool* territories = s.pools[13];
  // Takes 64-bit values so that signed and unsigned coordinates of different widths are all
  // compared without wrapping.
  auto onMap = [&s](int64_t x, int64_t y) { return x >= 0 && y >= 0 && x < s.w && y < s.h; };

  const GameState& g = *s.state;
  // The counts are tested before the loops below use them to index the rosters.
  if (g.company_count > kMaxCompaniesInPlay) return "its company roster is too long";
  if (g.player_count > kMaxPlayersInPlay) return "its player roster is too long";
  for (uint32_t i = 0; i < g.company_count; ++i)
    if (!Live(companies, g.company_ids[i])) return "its company roster names a missing company";
  for (uint32_t i = 0; i < g.player_count; ++i)
    if (!Live(players, g.player_ids[i])) return "its player roster names a missing player";
  // A saved game is played by one of its players; a map's players wait for
  // the set-up to choose them, and none is current.
  if (asGame && g.player_count > 0) {
    const uint32_t current = s.view.words[kViewWordPlayer];
    bool inRoster = false;
    for (uint32_t i = 0; i < g.player_count; ++i) inRoster |= g.player_ids[i] == current;
    if (!inRoster) return "it is a map, not a saved game";
  }

  const size_t cellCount = static_cast<size_t>(s.w) * s.h;
  std::vector<uint16_t> cellHeads(cellCount);
  // Each cell is copied and swapped outside the buffer. Swapping in place would spoil the load on
  // a big-endian host, as Commit swaps the same cells again.
  for (size_t i = 0; i < cellCount; ++i) {
    SavedMapCell c;
    std::memcpy(&c, s.cells + i * sizeof c, sizeof c);
    SwapRecord(c);
    cellHeads[i] = c.object_head;
    if (c.territory >= kTerritoryIdLimit) return "a cell's territory is out of range";
    // The terrain type sits above the low six bits: a word of 323 is type 5 (323 >> 6) with 3 in
    // the low bits.
    if ((c.terrain_word >> 6) >= kTerrainTypeCount) return "a cell's terrain is out of range";
    if (!LiveOrNone(pieces, c.track_piece)) return "a cell names missing track";
    if (!LiveOrNone(cellObjects, c.object_head)) return "a cell names a missing object";
  }
  // Runs after the cell loop, so every head passed in is already known to be 0 or a live object.
  if (const char* why = GameFileListsProblem(s.pools, cellHeads)) return why;

  if (const char* why = GameFilePlayersProblem(players)) return why;
  for (uint32_t id = 1; id < companies->capacity; ++id) {
    if (!Live(companies, id)) continue;
    const Company* c = Record<Company>(companies, id);
    // A record's own id must equal its slot. Later code goes by the stored id, as Commit does when
    // it files a train's stops under train->id.
    if (c->id != id) return "a company's id is damaged";
    if (!LiveOrNone(players, c->chairman)) return "a company's chairman is missing";
    if (c->bond_count > kMaxBonds) return "a company's bond count is out of range";
    if (c->logo_slot >= kLogoSlots && c->logo_slot != kLogoUnset) return "a company's logo is out of range";
    if (c->manager < -1 || c->manager >= kManagerCount)
      return "a company's manager is out of range";
    if (!LiveOrNone(stations, c->home_station)) return "a company's home station is missing";
  }
  for (uint32_t id = 1; id < stations->capacity; ++id) {
    if (!Live(stations, id)) continue;
    const Station* st = Record<Station>(stations, id);
    // The position must lie on the map because Commit reads the cell under the station to set its
    // territory; the same holds for a building's main cell below.
    if (st->id != id || !onMap(st->x, st->y)) return "a station is damaged";
    if (!LiveOrNone(buildings, st->building)) return "a station's building is missing";
  }
  for (uint32_t id = 1; id < buildings->capacity; ++id) {
    if (!Live(buildings, id)) continue;
    const Building* b = Record<Building>(buildings, id);
    if (b->id != id || !onMap(b->main_x, b->main_y)) return "a building is damaged";
    if (!LiveOrNone(stations, b->station) || !LiveOrNone(cities, b->city)) return "a building names a missing place";
  }
  for (uint32_t id = 1; id < cities->capacity; ++id)
    if (Live(cities, id) && Record<City>(cities, id)->id != id) return "a city's id is damaged";
  for (uint32_t id = 1; id < territories->capacity; ++id)
    if (Live(territories, id) && Record<Territory>(territories, id)->id != id) return "a territory's id is damaged";
  for (uint32_t id = 1; id < units->capacity; ++id) {
    if (!Live(units, id)) continue;
    const TrainUnit* u = Record<TrainUnit>(units, id);
    // The casts read both ids as unsigned 16-bit values. A unit must belong to a live train:
    // unlike the links below, 0 is refused here.
    if (static_cast<uint16_t>(u->id) != id || !Live(trains, static_cast<uint16_t>(u->train)))
      return "a train unit is damaged";
    if (!LiveOrNone(units, u->prev) || !LiveOrNone(units, u->next) || !LiveOrNone(lots, u->cargo_lot))
      return "a train unit names a missing record";
    // Coordinates count only for a placed unit; one that is not placed may hold any values.
    if (u->placed && !onMap(u->x, u->y)) return "a train unit lies off the map";
    if (u->ring_index < -1 || u->ring_index >= kPathRingSize) return "a train unit's path place is out of range";
  }
  for (uint32_t id = 1; id < lots->capacity; ++id) {
    if (!Live(lots, id)) continue;
    const CargoLot* lot = Record<CargoLot>(lots, id);
    if (!LiveOrNone(buildings, lot->source) || !LiveOrNone(units, lot->carrier) ||
        !LiveOrNone(stations, lot->waiting_at) || !LiveOrNone(stations, lot->pickup_station))
      return "a cargo lot names a missing record";
  }
  // n runs beside the pool's own order, so s.trains[n] is the entry Parse filled for this train.
  uint32_t n = 0;
  for (uint32_t id = PoolFirst(trains); id; id = PoolNext(trains, id), ++n) {
    const Train* t = Record<Train>(trains, id);
    if (t->id != id) return "a train's id is damaged";
    if (!LiveOrNone(units, t->lead_unit) || !LiveOrNone(units, t->last_unit)) return "a train's units are missing";
    if (!LiveOrNone(companies, t->owner)) return "a train's owner is missing";
    // A head out of range is accepted when the ring is empty; Commit then turns it into -1.
    if (t->ring_allocated && (t->ring_count > kPathRingSize || (t->ring_head >= kPathRingSize && t->ring_count)))
      return "a train's path is damaged";
    const StagedTrain& staged = s.trains[n];
    // A stop with flag 0x08 is exempt from the station test, so code that follows stop.station has
    // to look at that flag first.
    for (const RouteStop& stop : staged.stops)
      if (!(stop.flags & 0x08) && !LiveOrNone(stations, stop.station)) return "a train stop names a missing station";
    // Every entry of the ring is tested, not just those in use by head and count, so even leftover
    // entries must lie on the map with values from 0 to 7.
    if (staged.ring)
      for (int32_t i = 0; i < kPathRingSize; ++i)
        if (!onMap(staged.xs[i], staged.ys[i]) || staged.back[i] > 7 || staged.forward[i] > 7)
          return "a train's path leaves the map";
  }
  return "";
}
}  // namespace

namespace {
// Puts the checked records in place of the world in play.
void Commit(Staged& s, const LegacyLoad& legacy) {
  // The random seed is kept across the making of the new world, so that whatever this does to the
  // seed is undone.
  const uint32_t seed = GetRandomSeed();
  WorldNewForFile(s.w, s.h);
  SetRandomSeed(seed);

  g_GameFileHeader = *s.header;
  GameFileSetLastHash(g_GameFileHeader.file_hash);
  // The hash goes to GameFileSetLastHash first; the header in play then carries 0.
  g_GameFileHeader.file_hash = 0;
  g_GameOptions = s.options;
  // Types 49 to 52 are excluded whatever the file says, and before IndustryTablesInit runs.
  for (int k = 49; k < 53; ++k) g_GameFileHeader.industry_types[k].excluded = 1;
  IndustryTablesInit();
  g_GameState = *s.state;
  UpdateCargoInUse();
  g_SessionRecord = s.session;

  const size_t cellCount = static_cast<size_t>(s.w) * s.h;
  for (size_t i = 0; i < cellCount; ++i) {
    SavedMapCell c;
    std::memcpy(&c, s.cells + i * sizeof c, sizeof c);
    SwapRecord(c);
    MapCellFromSaved(g_MapCells[i], c);
  }
  const size_t vertexCount = static_cast<size_t>(s.w + 1) * (s.h + 1);
  for (size_t i = 0; i < vertexCount; ++i) {
    SavedVertexHeight v;
    std::memcpy(&v, s.vertices + i * sizeof v, sizeof v);
    SwapRecord(v);
    g_VertexHeights[i] = VertexHeightFromSaved(v);
  }
  ++g_VertexHeightsStamp;
  LegacyNewTerrainVariants(legacy);
  IdlePump();

  const GameFilePool* rows = GameFilePools();
  for (int i = 0; i < kGameFilePoolCount; ++i) {
    // Ownership passes here: the old pool is freed, the staged one becomes the world's, and the
    // staged entry is cleared so that its destructor does not free a pool in play.
    delete *rows[i].pool;
    *rows[i].pool = s.pools[i];
    s.pools[i] = nullptr;
  }

  // Territories are taken from the cells, not from the file, so the cells must be in place.
  // Stations come first because the station buildings below copy theirs.
  for (uint32_t id = 1; id < g_StationPool->capacity; ++id)
    if (StationIsLive(id)) {
      Station* st = GetStation(id);
      st->territory = MapCellAt(st->x, st->y)->territory;
    }
  IdlePump();
  for (uint32_t id = 1; id < g_TrainUnitPool->capacity; ++id)
    if (TrainUnitIsLive(id)) TrainUnitAcquireImages(GetTrainUnit(id));
  for (uint32_t id = 1; id < g_BuildingPool->capacity; ++id) {
    if (!BuildingIsLive(id)) continue;
    Building* b = GetBuilding(id);
    // Only 0 and 1 are kept as styles; any other value, such as 7, becomes 0.
    if (b->style != 1) b->style = 0;
    b->sound = 0;
    if (!b->destroyed) AcquireBuildingImages(b);
    // A building of kind 0 follows its station's territory, or gets 0 when it has no live station.
    // Other kinds take the territory of their main cell.
    if (b->kind == 0)
      b->territory = StationIsLive(b->station) ? static_cast<uint8_t>(GetStation(b->station)->territory) : 0;
    else
      b->territory = MapCellAt(b->main_x, b->main_y)->territory;
  }
  IdlePump();

  // Stops and path rings beside their trains; the unit serial goes on after
  // the highest read.
  for (uint32_t n = 0; n < s.trains.size(); ++n) {
    Train* train = TrainNth(n);
    StagedTrain& t = s.trains[n];
    train->voice = 0;
    if (!t.stops.empty()) {
      void* stops = std::malloc(t.stops.size() * sizeof(RouteStop));
      if (stops) std::memcpy(stops, t.stops.data(), t.stops.size() * sizeof(RouteStop));
      TrainStopArray(train->id) = stops;
    }
    if (!t.ring) continue;
    // Head and count are taken out before the ring is set up again, and the flag is cleared
    // because the value from the file describes no memory held by this process.
    const uint32_t head = train->ring_head, count = train->ring_count;
    train->ring_allocated = 0;
    RouteSearch* ring = TrainRing(train);
    RouteSearchAlloc(ring, kPathRingSize);
    std::memcpy(ring->xs, t.xs.data(), 2 * kPathRingSize);
    std::memcpy(ring->ys, t.ys.data(), 2 * kPathRingSize);
    std::memcpy(ring->back, t.back.data(), kPathRingSize);
    std::memcpy(ring->forward, t.forward.data(), kPathRingSize);
    std::memcpy(ring->flags, t.flags.data(), 2 * kPathRingSize);
    // A head outside the ring, which Check allows only with a count of 0, becomes -1: 65535 is
    // stored as -1, while 12 stays 12.
    ring->head = head < static_cast<uint32_t>(kPathRingSize) ? static_cast<int32_t>(head) : -1;
    ring->count = static_cast<int32_t>(count);
    TrainRingStore(train);
    // Set after TrainRingStore, so the train ends with exactly the head the file held, even where
    // the ring itself was given -1.
    train->ring_head = head;
    LegacyRevalidateRoute(legacy, train);
  }
  // Serials of 7, 12 and 9 give 13 as the next one; with no units it is 0. The sum is made in 32
  // bits, so a highest serial of 65535 gives 65536, which the cast wraps to 0.
  uint32_t serial = 0;
  for (uint32_t id = 1; id < g_TrainUnitPool->capacity; ++id)
    if (TrainUnitIsLive(id) && GetTrainUnit(id)->serial + 1u > serial) serial = GetTrainUnit(id)->serial + 1u;
  g_TrainUnitSerial = static_cast<uint16_t>(serial);

  // Events are not among the fifteen pools, so they are allocated one by one in stream order.
  // Their texts are moved, which leaves the staged events spent.
  for (StagedEvent& e : s.events) {
    const uint32_t id = PoolAlloc(g_EventPool, &e.record);
    if (EventTexts* texts = EventTextsOf(id)) *texts = std::move(e.texts);
  }
}

// The networks the stations hold are kept: regrouping here would pay the
// connection bonuses and fire the network events a second time. When the
// grouping the track gives differs, a regroup was still pending at the save,
// and the month's end does it as it would have.
void RestoreStationNetworks() {
  // Networks are saved by station id, assigned afresh for comparison, then put back. A station
  // saved with 3 and now given 4 returns to 3 and marks a regroup as pending.
  std::vector<uint16_t> saved(g_StationPool->capacity, 0);
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    saved[id] = GetStation(id)->network;
  AssignStationNetworks(NetGetCommonVersion());
  bool pending = false;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    pending |= GetStation(id)->network != saved[id];
    GetStation(id)->network = saved[id];
  }
  if (pending) {
    // Counted only after every station has its saved network back, so the count is of the networks
    // kept and not of the trial grouping.
    CountStationNetworks();
    g_StationNetworksUpdateRequest = 1;
  }
}

// The repairs and the data derived from the cells, over the whole map.
void Rebuild(const Staged& s) {
  // Needs Commit to be finished: this works on the live cells, pools and header, and takes only
  // the map size and the view state from the staged file.
  const int32_t w = s.w, h = s.h;
  GameFileStepTimes& times = g_GameFileStepTimes;
  GameFileStepClock clock;
  UpdateTrackTilesInRect(0, 0, w - 1, h - 1, 0);
  clock.Lap(&times.trackTiles);
  TerrainOverlaysRebuildAll();
  clock.Lap(&times.overlays);
  ViewStateRestore(s.view, 0);
  g_ViewNotify.UpdateMapHighlight(0);
  clock.Lap(&times.views);
  RestoreStationNetworks();
  clock.Lap(&times.networks);

  GameState& g = g_GameState;
  int32_t box[4];
  std::memcpy(box, g.track_bounds, sizeof box);
  // Four zeros are taken as bounds never set. In the empty box the lows exceed the highs, so a
  // first point (5, 7) grows it to 5, 7, 5, 7; growing from zeros would keep corner (0, 0) inside.
  if (!box[0] && !box[1] && !box[2] && !box[3]) {
    const int32_t empty[4] = {9999, 9999, -1, -1};
    std::memcpy(g.track_bounds, empty, sizeof empty);
  }
  // A main territory is its own parent. Any other keeps its parent if that is in range and
  // otherwise falls to territory 1.
  for (uint32_t n = 0; Territory* t = TerritoryNth(n); ++n) {
    if (t->main)
      t->parent = static_cast<uint8_t>(t->id);
    else if (!TerritoryParentInRange(t->parent))
      t->parent = 1;
  }
  for (int kind = 0; kind < 53; ++kind) IndustryTypeYearUpdate(kind);

  GameFileHeader& header = g_GameFileHeader;
  // A limit outside 1800 to 2100, or on the wrong side of the start year, is reset to 0. With a
  // start of 1850, an earliest year of 1830 stays but 1870 becomes 0; a latest year of 1840
  // becomes 0 too.
  if (header.earliest_year < 1800 || header.earliest_year > 2100 || header.earliest_year > header.start_year)
    header.earliest_year = 0;
  if (header.latest_year < 1800 || header.latest_year > 2100 || header.latest_year < header.start_year)
    header.latest_year = 0;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      MapCell* cell = MapCellAt(x, y);
      // The station flag is set or cleared to match the objects on the tile, and the other bits of
      // b6 are kept. A cell without objects skips the lookup.
      const bool station = cell->object_head && StationAtTile(x, y);
      cell->b6 = static_cast<uint8_t>(station ? cell->b6 | kCellStation : cell->b6 & ~kCellStation);
    }
  clock.Lap(&times.cellFlags);
  // The stop template is part of the saved game state: taking the first
  // train's first stop over it, as files of older versions need, would make
  // new stops of a reloaded game differ from those of the game never saved.
  for (ProductionSlot& slot : header.kind28_row.slots) {
    // Bytes 21 to 31 of each slot are overwritten by offset, so a change to the layout of
    // ProductionSlot has to be carried through here.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&slot);
    bytes[21] = 127;
    std::memset(bytes + 22, 0, 10);
  }
}

// The name under which an old file's stream, rewritten in the current
// layout, is read; no file name can take it.
constexpr char kUpgradedStream[] = "\x01upgraded game file";

// A stream of an older version is rewritten in the current layout and read
// from memory; the slot to read from, or -1 with the problem.
int UpgradeIfOld(int slot, LegacyLoad* load, std::string* problem) {
  // The result has three forms: -1 with a problem, the same slot when the file is already current,
  // or a second slot holding the converted stream. The caller must close that second slot as well
  // as the first.
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  std::vector<uint8_t> upgraded;
  *problem = LegacyUpgradeStream(buffer, buffer ? length : 0, &g_GameOptions, &upgraded, load);
  if (!problem->empty()) return -1;
  if (!load->legacy) return slot;
  const int out = FileSlotOpen(kUpgradedStream, kFileSlotNewMemory, static_cast<uint32_t>(upgraded.size() + 1), 0);
  if (out < 0) {
    *problem = "it cannot be converted in memory";
    return -1;
  }
  FileSlotWrite(out, upgraded.data(), static_cast<uint32_t>(upgraded.size()));
  // Closing leaves the memory file in place, and the reopen finds it by name, this time for
  // reading.
  FileSlotClose(out, 0);
  return FileSlotOpen(kUpgradedStream, kFileSlotReopenMemory, 0, 0);
}

// The slot, or -1 with what is wrong: never a file larger than a game file
// can be, however far its compressed form would inflate.
int OpenForReading(const char* path, int fromMemory, std::string* problem) {
  if (fromMemory) {
    if (MemoryFileExists(path)) return FileSlotOpen(path, kFileSlotReopenMemory, 0, 0);
    *problem = "it is not in memory";
    return -1;
  }
  FileSearch found;
  // On failure the cause comes back in found.error, which the switch below turns into words for
  // the player.
  const int slot = FileSlotOpen(path, kFileSlotWholeFile, kGameFileMaxBytes, 0, &found);
  if (slot >= 0) return slot;
  switch (found.error) {
    case EBADMSG: *problem = "it is damaged"; break;
    case EFBIG: *problem = "it is damaged: larger than any game file"; break;
    case ENOENT: *problem = "it is missing"; break;
    default: *problem = std::string("it cannot be read (") + cdv::FileProblemText(found.error) + ")";
  }
  return -1;
}
}  // namespace

// Looks for a slot that holds data, was opened in one of the two memory modes and has this name,
// ignoring case. A null name is simply not found.
bool MemoryFileExists(const char* name) {
  if (!name) return false;
  for (const FileSlot& slot : g_FileSlots)
    if (slot.holdsData && (slot.mode == kFileSlotNewMemory || slot.mode == kFileSlotReopenMemory) && slot.name &&
        strcasecmp(slot.name, name) == 0)
      return true;
  return false;
}

namespace {
// A read shows the busy cursor, holds repaints and keeps sounds quiet until
// the world is rebuilt (or the file refused); a world read is repainted.
class ReadQuiet {
 public:
  ReadQuiet() {
    g_ViewNotify.CursorPushBusy();
    ++RepaintHoldCount;
    g_ViewNotify.SoundQuietRaise();
  }
  ReadQuiet(const ReadQuiet&) = delete;
  ReadQuiet& operator=(const ReadQuiet&) = delete;
  void End(bool repaint) {
    if (ended_) return;
    // Marks the work as done, so the destructor after an explicit End does not lower the counters
    // a second time.
    ended_ = true;
    // The hold is released before the update, which would otherwise be asked for while repaints
    // are still held back.
    --RepaintHoldCount;
    if (repaint) g_ViewNotify.UiUpdateScreen(1, 0);
    g_ViewNotify.SoundQuietLower();
    g_ViewNotify.CursorPopBusy();
  }
  ~ReadQuiet() { End(false); }

 private:
  bool ended_ = false;
};
}  // namespace

// Opens, converts if old, parses and checks; only then does Commit replace the world and Rebuild
// derive the rest. A refused file returns false with the problem recorded and shown, while a null
// path returns false with an empty error and no message.
bool ReadGameFile(const char* path, int fromMemory, bool asGame) {
  GameFileSetLastError("");
  if (!path) return false;
  ReadQuiet quiet;
  GameFileStepTimes& times = g_GameFileStepTimes;
  times = GameFileStepTimes();
  GameFileStepClock clock;
  if (g_FileNotices.resetTool) g_FileNotices.resetTool();
  IdlePump();
  std::string problem;
  SlotCloser closer{OpenForReading(path, fromMemory, &problem)};
  clock.Lap(&times.open);
  Staged staged;
  LegacyLoad legacy;
  // The rewritten stream is dropped after the records taken from it are in
  // place (the cells are read from its buffer).
  struct Release {
    const LegacyLoad& load;
    ~Release() {
      if (load.legacy) FileSlotReleaseByName(kUpgradedStream);
    }
  } release{legacy};
  // Declared after release, so it is destroyed first: the slot on the converted stream is closed
  // before the stream is dropped by name.
  SlotCloser upgradedCloser{-1};
  if (closer.slot >= 0) {
    const int slot = UpgradeIfOld(closer.slot, &legacy, &problem);
    // Only a new slot is recorded here. For a current file the same slot comes back, and both
    // closers would otherwise close it.
    if (slot >= 0 && slot != closer.slot) upgradedCloser.slot = slot;
  }
  if (problem.empty() && closer.slot >= 0) {
    Input in(upgradedCloser.slot >= 0 ? upgradedCloser.slot : closer.slot);
    // A converted stream carries the current version in its header, so the file's original version
    // is passed separately; Parse needs it to read the event forms.
    problem = Parse(in, staged, legacy.legacy ? legacy.version : kGameFileVersion);
    clock.Lap(&times.pools);
    if (problem.empty()) problem = Check(staged, asGame);
    clock.Lap(&times.check);
  }
  if (!problem.empty()) {
    GameFileSetLastError(problem);
    FileNoticeMessage(kLoadFailedText, path, problem.c_str());
    return false;
  }
  Commit(staged, legacy);
  IdlePump();
  RefreshAllViews();
  clock.Lap(&times.commit);
  Rebuild(staged);
  clock.Lap(&times.rebuild);
  // Ended by hand, once the world is whole, so that it is repainted; on an early return the
  // destructor ends the quiet without a repaint.
  quiet.End(true);
  LegacyRepairsAfterLoad(legacy);
  if (g_FileNotices.resetTool) g_FileNotices.resetTool();
  if (g_FileNotices.worldLoaded) g_FileNotices.worldLoaded();
  return true;
}

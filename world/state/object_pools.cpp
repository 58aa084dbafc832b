/*
 * Owns the global record pools and the heap blocks that belong to single records but are kept
 * beside them. Two tables describe the pools, one for a world and one for the commands and
 * packets, and a shared pair of templates builds and destroys whole tables. Blocks kept beside
 * records are found by record id, so they must be released together with the slot or the pool, or
 * a later record of the same id would inherit them. The delete functions follow one pattern: test
 * that the id is live, undo the record's ties, then free the slot.
 */
#include "world/state/object_pools.h"

#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "sim/trains/train_memo.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_units.h"
#include "sim/trains/train_unit_images.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "world/buildings/building.h"
#include "world/buildings/building_production.h"
#include "world/buildings/cargo_lot_detach.h"
#include "world/towns/city.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"

// Null until the matching create call and again after the destroy call. The liveness tests answer
// false for a null pool, so the delete functions do nothing then.
RecordPool* g_StationPool = nullptr;
RecordPool* g_TrainPool = nullptr;
RecordPool* g_PlayerPool = nullptr;
RecordPool* g_CompanyPool = nullptr;
RecordPool* g_TrainUnitPool = nullptr;
RecordPool* g_BuildingPool = nullptr;
RecordPool* g_EffectParticlePool = nullptr;
RecordPool* g_CellObjectPool = nullptr;
RecordPool* g_CargoLotPool = nullptr;
RecordPool* g_TrackTrainEntryPool = nullptr;
RecordPool* g_TrackPiecePool = nullptr;
RecordPool* g_ServiceLinkPool = nullptr;
RecordPool* g_CityPool = nullptr;
RecordPool* g_SavedTileStatePool = nullptr;
RecordPool* g_NewsStoryPool = nullptr;
RecordPool* g_EventPool = nullptr;
RecordPool* g_MergerVotePool = nullptr;
RecordPool* g_ChairmanVotePool = nullptr;
RecordPool* g_TerritoryPool = nullptr;
RecordPool* g_QueuedCommandPool = nullptr;
RecordPool* g_HeldBatchPool = nullptr;
RecordPool* g_OutgoingCommandPool = nullptr;
RecordPool* g_DelayedPacketPool = nullptr;

namespace {
// Holds the address of the global pointer, not its value, so that one loop can fill in or clear
// every pool of a table. The other fields go to the RecordPool constructor in this order.
struct PoolSpec {
  RecordPool** pool;
  uint32_t recordSize, initialCount, growCount, typeId, linked, lowestFirst;
};

// Pools are created and destroyed from the top row down. A new world pool also needs a row in the
// list of pool_mark.cpp, or marks will pass it over.
const PoolSpec kWorldPools[] = {
    {&g_StationPool, sizeof(Station), 30, 10, 5, 1, 1},
    {&g_TrainPool, sizeof(Train), 50, 10, 1, 1, 1},
    {&g_PlayerPool, sizeof(Player), 3, 2, 3, 1, 1},
    {&g_CompanyPool, sizeof(Company), 2, 2, 4, 1, 1},
    {&g_TrainUnitPool, sizeof(TrainUnit), 50, 50, 7, 0, 1},
    {&g_BuildingPool, sizeof(Building), 50, 20, 8, 1, 1},
    {&g_EffectParticlePool, sizeof(EffectParticle), 50, 20, 9, 1, 1},
    {&g_CellObjectPool, sizeof(CellObject), 100, 200, 2, 0, 1},
    {&g_CargoLotPool, sizeof(CargoLot), 100, 200, 11, 0, 1},
    {&g_TrackTrainEntryPool, sizeof(TrackTrainEntry), 100, 200, 12, 0, 1},
    {&g_TrackPiecePool, sizeof(TrackPiece), 100, 200, 13, 0, 1},
    {&g_ServiceLinkPool, sizeof(ServiceLink), 100, 200, 10, 0, 1},
    {&g_CityPool, sizeof(City), 10, 10, 14, 1, 1},
    {&g_SavedTileStatePool, sizeof(SavedTileState), 100, 100, 15, 0, 1},
    {&g_NewsStoryPool, sizeof(NewsStory), 20, 10, 20, 1, 1},
    {&g_EventPool, sizeof(EventRecord), 5, 5, 21, 1, 1},
    {&g_MergerVotePool, sizeof(MergerVote), 5, 5, 22, 1, 1},
    {&g_ChairmanVotePool, sizeof(ChairmanVote), 5, 5, 23, 1, 1},
    {&g_TerritoryPool, sizeof(Territory), 3, 2, 24, 1, 1},
};

// Unlike the world pools, these have lowestFirst off. The queued and outgoing pools hold the same
// record type and share type id 16, yet they number their records separately, which is why each
// has its own side table.
const PoolSpec kCommandPools[] = {
    {&g_QueuedCommandPool, sizeof(QueuedCommand), 10, 10, 16, 1, 0},
    {&g_HeldBatchPool, sizeof(HeldCommandBatch), 10, 10, 25, 1, 0},
    {&g_OutgoingCommandPool, sizeof(QueuedCommand), 10, 10, 16, 1, 0},
    {&g_DelayedPacketPool, sizeof(DelayedPacket), 1, 5, 26, 1, 0},
};

// Pointers owned by records, kept outside the records by id. The table owns
// them: whatever world is still loaded when the program ends gives them back.
struct SideTable {
  std::vector<void*> slots;
  ~SideTable() { FreeAll(); }
  // Grows on demand: asking an empty table for id 7 makes 8 slots, all null. The reference points
  // into the vector, so don't hold it across another call that may grow the same table.
  void*& At(uint32_t id) {
    if (id >= slots.size()) slots.resize(id + 1, nullptr);
    return slots[id];
  }
  // Blocks are released with std::free, so what is stored here must come from malloc or its
  // relatives, not from new.
  void FreeAll() {
    for (void*& p : slots) FreeAndClear(&p);
    slots.clear();
  }
};
SideTable g_QueuedCommandBuffers, g_OutgoingCommandBuffers, g_HeldBatchCopies, g_DelayedPacketCopies;
SideTable g_TrainStopArrays;

// The array length is deduced from the table, so a row added there is picked up without a count to
// update.
template <size_t N>
void CreatePools(const PoolSpec (&specs)[N]) {
  for (const PoolSpec& s : specs) {
    // Deleting null does nothing, so a first creation and one over a leftover world take the same
    // path.
    delete *s.pool;
    *s.pool = new RecordPool(s.recordSize, s.initialCount, s.growCount, s.typeId, s.linked, s.lowestFirst);
  }
}

template <size_t N>
void DestroyPools(const PoolSpec (&specs)[N]) {
  for (const PoolSpec& s : specs) {
    delete *s.pool;
    *s.pool = nullptr;
  }
}
}  // namespace

void WorldPoolsCreate() {
  // Event ids start over with the pool: no text of an old world's event may
  // reach a new event of the same id.
  EventTextsClearAll();
  // Stop arrays are kept by train id; one left from the old world would turn up under a new train
  // with that id.
  g_TrainStopArrays.FreeAll();
  TrainRingsFreeAll();
  TrainMemosClear();
  // Unit serials count within one world: the same seed and commands must
  // give the same units whatever games ran before in this process.
  g_TrainUnitSerial = 0;
  CreatePools(kWorldPools);
}
void WorldPoolsDestroy() {
  // No delete function runs for the single records here, so the data kept outside them has to be
  // released by the calls that follow.
  DestroyPools(kWorldPools);
  EventTextsClearAll();
  g_TrainStopArrays.FreeAll();
  TrainRingsFreeAll();
  TrainMemosClear();
}
void CommandPoolsCreate() { CreatePools(kCommandPools); }
void CommandPoolsDestroy() {
  DestroyPools(kCommandPools);
  g_QueuedCommandBuffers.FreeAll();
  g_OutgoingCommandBuffers.FreeAll();
  g_HeldBatchCopies.FreeAll();
  g_DelayedPacketCopies.FreeAll();
}

void*& QueuedCommandBuffer(uint32_t id) { return g_QueuedCommandBuffers.At(id); }
void*& OutgoingCommandBuffer(uint32_t id) { return g_OutgoingCommandBuffers.At(id); }
void*& HeldBatchCopy(uint32_t id) { return g_HeldBatchCopies.At(id); }
void*& DelayedPacketCopy(uint32_t id) { return g_DelayedPacketCopies.At(id); }
void*& TrainStopArray(uint32_t id) { return g_TrainStopArrays.At(id); }

// The clean-up comes before PoolFree because it still works on the record. A second delete of the
// same id stops at the liveness test, as long as the slot hasn't been given out again.
void DeleteStation(uint32_t id) {
  if (!StationIsLive(id)) return;
  StationDestroy(GetStation(id), 0);
  PoolFree(g_StationPool, id);
}

void DeleteBuilding(uint32_t id) {
  if (!BuildingIsLive(id)) return;
  DestroyBuilding(GetBuilding(id), 0);
  PoolFree(g_BuildingPool, id);
}

void DeleteCity(uint32_t id) {
  if (!CityIsLive(id)) return;
  CityDelete(GetCity(id));
  PoolFree(g_CityPool, id);
}

void DeleteCompany(uint32_t id) {
  if (!CompanyIsLive(id)) return;
  CompanyDelete(GetCompany(id));
  PoolFree(g_CompanyPool, id);
}

void DeletePlayer(uint32_t id) {
  if (!PlayerIsLive(id)) return;
  PlayerRetire(GetPlayer(id));
  PoolFree(g_PlayerPool, id);
}

void DeleteTerritory(uint32_t id) {
  if (TerritoryIsLive(id)) PoolFree(g_TerritoryPool, id);
}
void DeleteMergerVote(uint32_t id) {
  if (MergerVoteIsLive(id)) PoolFree(g_MergerVotePool, id);
}
void DeleteChairmanVote(uint32_t id) {
  if (ChairmanVoteIsLive(id)) PoolFree(g_ChairmanVotePool, id);
}

void DeleteEvent(uint32_t id) {
  if (!EventIsLive(id)) return;
  // The texts go while the event still holds its id; afterwards a new event could get the same
  // one.
  EventFreeTexts(GetEvent(id));
  PoolFree(g_EventPool, id);
}

void DeleteNewsStory(uint32_t id) {
  if (NewsStoryIsLive(id)) PoolFree(g_NewsStoryPool, id);
}
void DeleteTrackPiece(uint32_t id) {
  if (TrackPieceIsLive(id)) PoolFree(g_TrackPiecePool, id);
}
void DeleteTrackTrainEntry(uint32_t id) {
  if (TrackTrainEntryIsLive(id)) PoolFree(g_TrackTrainEntryPool, id);
}
void DeleteSavedTileState(uint32_t id) {
  if (SavedTileStateIsLive(id)) PoolFree(g_SavedTileStatePool, id);
}

void DeleteEffectParticle(uint32_t id) {
  if (!EffectParticleIsLive(id)) return;
  EffectParticle* p = GetEffectParticle(id);
  // The cell is found from the particle's own position, so x and y must still name the cell that
  // lists it.
  if (MapCell* cell = MapCellOnMap(p->x, p->y)) CellObjectRemove(*cell, kCellObjectParticle, id);
  PoolFree(g_EffectParticlePool, id);
}

void DeleteTrainUnit(uint32_t id) {
  if (!TrainUnitIsLive(id)) return;
  TrainUnit* u = GetTrainUnit(id);
  // A unit that is not placed is in no cell's list, so its x and y are not consulted.
  if (u->placed)
    if (MapCell* cell = MapCellOnMap(u->x, u->y)) CellObjectRemove(*cell, kCellObjectTrainUnit, id);
  TrainUnitReleaseImages(GetTrainUnit(id));
  PoolFree(g_TrainUnitPool, id);
}

// The lot's building, station and carrier may be gone already (a world being
// released deletes them first, their pools with them), so each is looked up
// only while live. The station counters follow where the lot is: a lot
// waiting at a station counts there only (picked up or not), a lot in its
// building's stock counts at the building's stations, a lot on a car counts
// nowhere.
void DeleteCargoLot(uint32_t id) {
  if (!CargoLotIsLive(id)) return;
  CargoLot* lot = GetCargoLot(id);
  if (BuildingIsLive(lot->source)) BuildingUnlinkCargoLot(GetBuilding(lot->source), id);
  // Three cases change something: a live station detaches the lot, a dead one just has its id
  // cleared, and a lot with no station, pickup or carrier is stock and is detached too. A lot on a
  // car matches none of them and leaves the counters alone.
  if (StationIsLive(lot->waiting_at))
    CargoLotDetach(id);
  else if (lot->waiting_at)
    lot->waiting_at = 0;
  else if (lot->pickup_station == 0 && lot->carrier == 0)
    CargoLotDetach(id);
  if (TrainUnitIsLive(lot->carrier)) {
    TrainUnit* carrier = GetTrainUnit(lot->carrier);
    // The car may carry another lot by now; its link is cleared only if it still names this one.
    if (carrier->cargo_lot == id) carrier->cargo_lot = 0;
  }
  PoolFree(g_CargoLotPool, id);
}

void DeleteQueuedCommand(uint32_t id) {
  if (!QueuedCommandIsLive(id)) return;
  // Must come before the slot is freed, or the next command given this id would find the old
  // buffer.
  FreeAndClear(&QueuedCommandBuffer(id));
  PoolFree(g_QueuedCommandPool, id);
}

void DeleteOutgoingCommand(uint32_t id) {
  if (!OutgoingCommandIsLive(id)) return;
  FreeAndClear(&OutgoingCommandBuffer(id));
  PoolFree(g_OutgoingCommandPool, id);
}

void DeleteHeldBatch(uint32_t id) {
  if (!HeldBatchIsLive(id)) return;
  FreeAndClear(&HeldBatchCopy(id));
  PoolFree(g_HeldBatchPool, id);
}

void DeleteDelayedPacket(uint32_t id) {
  if (!DelayedPacketIsLive(id)) return;
  FreeAndClear(&DelayedPacketCopy(id));
  PoolFree(g_DelayedPacketPool, id);
}

// Picks two of the eight exits and measures the grade between them. The cell must be on the map,
// as the result of MapCellAt is used untested.
double TrackPieceGrade(int32_t x, int32_t y) {
  const TrackPiece* piece = GetTrackPiece(MapCellAt(x, y)->track_piece);
  uint8_t mask = piece ? piece->exits : 0;
  int first = -1, second = -1;
  for (int d = 0; d < 8; ++d) {
    if (!(mask & (1 << d))) continue;
    // The lowest exit comes first; the second is the next one found, unless the exit opposite the
    // first turns up later. Exits 0, 2 and 4 give 0 and 4, while 0, 2 and 3 give 0 and 2.
    if (first < 0)
      first = d;
    else if (second < 0 || d == (first + 4) % 8)
      second = d;
  }
  // No exits at all falls back to 0 and 4. A single exit is paired with its opposite: 6 gives (6 +
  // 4) % 8 = 2.
  if (first < 0) first = 0;
  if (second < 0) second = (first + 4) % 8;
  double grade = TrackGradeBetweenExits(MapVertexIndex(x, y), first, second);
  return grade < 0 ? -grade : grade;
}

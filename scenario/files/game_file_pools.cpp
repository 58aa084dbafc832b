/*
 * Holds the table that ties each record pool of a game file to its record size, its linked flag
 * and a type-erased swap routine. The reader walks the rows by index, loads a pool for each, then
 * passes row and pool to SwapPoolRecords, which runs the row's routine over the records in use.
 */
#include "scenario/files/game_file_pools.h"

#include "platform/core/byteorder.h"
#include "scenario/files/record_swaps.h"

namespace {
// Gives a typed swap routine the void* signature the table needs; the cast holds only for a pool
// whose records are of type T.
template <class T, void (*Swap)(T&)>
void SwapAs(void* record) {
  Swap(*static_cast<T*>(record));
}

// Row order is stream order, and the reader also picks pools by row number: row 11 must stay the
// trains.
const GameFilePool kPools[kGameFilePoolCount] = {
    {"map object", &g_CellObjectPool, sizeof(CellObject), 0, SwapAs<CellObject, SwapCellObject>},
    {"station", &g_StationPool, sizeof(Station), 1, SwapAs<Station, SwapStation>},
    {"player", &g_PlayerPool, sizeof(Player), 1, SwapAs<Player, SwapPlayer>},
    {"company", &g_CompanyPool, sizeof(Company), 1, SwapAs<Company, SwapCompany>},
    {"train car", &g_TrainUnitPool, sizeof(TrainUnit), 0, SwapAs<TrainUnit, SwapTrainUnit>},
    {"building", &g_BuildingPool, sizeof(Building), 1, SwapAs<Building, SwapBuilding>},
    {"effect", &g_EffectParticlePool, sizeof(EffectParticle), 1, SwapAs<EffectParticle, SwapEffectParticle>},
    {"service link", &g_ServiceLinkPool, sizeof(ServiceLink), 0, SwapAs<ServiceLink, SwapServiceLink>},
    {"cargo", &g_CargoLotPool, sizeof(CargoLot), 0, SwapAs<CargoLot, SwapCargoLot>},
    {"track occupancy", &g_TrackTrainEntryPool, sizeof(TrackTrainEntry), 0,
     SwapAs<TrackTrainEntry, SwapTrackTrainEntry>},
    {"track", &g_TrackPiecePool, sizeof(TrackPiece), 0, SwapAs<TrackPiece, SwapTrackPiece>},
    {"train", &g_TrainPool, sizeof(Train), 1, SwapAs<Train, SwapTrain>},
    {"town", &g_CityPool, sizeof(City), 1, SwapAs<City, SwapCity>},
    {"territory", &g_TerritoryPool, sizeof(Territory), 1, SwapAs<Territory, SwapTerritory>},
    {"tile state", &g_SavedTileStatePool, sizeof(SavedTileState), 0, SwapAs<SavedTileState, SwapRecord>},
};
}  // namespace

const GameFilePool* GameFilePools() { return kPools; }

void SwapPoolRecords(const GameFilePool& row, RecordPool* pool) {
  if (!cdv::kHostBigEndian || !pool) return;
  // Id 0 means no record, so the walk starts at 1.
  for (uint32_t i = 1; i < pool->capacity; ++i)
    if (!PoolSlotIsEmpty(pool, i)) row.swap(PoolGet(pool, i));
}

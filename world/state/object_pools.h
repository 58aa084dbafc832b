// The typed record pools of the world and of the command queues, with a
// getter, a liveness test and a delete for each, and a positional accessor
// for each linked pool. Getters do no range test: callers pass ids taken from
// live records; ids from outside (commands, files, peers) go through the
// ...IsLive test first.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "economy/votes/chairman_vote.h"
#include "economy/company.h"
#include "economy/votes/merger_vote.h"
#include "economy/player.h"
#include "net/delayed_packet.h"
#include "platform/core/pool.h"
#include "scenario/events/event_record.h"
#include "world/state/news_story.h"
#include "sim/stations/cargo_lot.h"
#include "sim/commands/command_queue.h"
#include "sim/trains/effect_particle.h"
#include "sim/stations/station.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "world/buildings/building.h"
#include "world/map/cell_object.h"
#include "world/towns/city.h"
#include "world/map/map_cell.h"
#include "world/buildings/service_link.h"
#include "world/towns/territory.h"
#include "world/track/track.h"

extern RecordPool* g_StationPool;
extern RecordPool* g_TrainPool;
extern RecordPool* g_PlayerPool;
extern RecordPool* g_CompanyPool;
extern RecordPool* g_TrainUnitPool;
extern RecordPool* g_BuildingPool;
extern RecordPool* g_EffectParticlePool;
extern RecordPool* g_CellObjectPool;
extern RecordPool* g_CargoLotPool;
extern RecordPool* g_TrackTrainEntryPool;
extern RecordPool* g_TrackPiecePool;
extern RecordPool* g_ServiceLinkPool;
extern RecordPool* g_CityPool;
extern RecordPool* g_SavedTileStatePool;
extern RecordPool* g_NewsStoryPool;
extern RecordPool* g_EventPool;
extern RecordPool* g_MergerVotePool;
extern RecordPool* g_ChairmanVotePool;
extern RecordPool* g_TerritoryPool;
extern RecordPool* g_QueuedCommandPool;
extern RecordPool* g_HeldBatchPool;
extern RecordPool* g_OutgoingCommandPool;
extern RecordPool* g_DelayedPacketPool;

// The 19 pools of a world, made in their fixed order (any left over from a
// previous world are destroyed first), and destroyed whole without clean-up.
void WorldPoolsCreate();
void WorldPoolsDestroy();
// The four command and packet pools, made once at start-up.
void CommandPoolsCreate();
void CommandPoolsDestroy();

inline bool PoolIdIsLive(const RecordPool* pool, uint32_t id) {
  return pool && id != 0 && !PoolSlotIsEmpty(pool, id);
}

// Live<Name> takes an id read from outside as it came (signed or wide) and
// gives its record, or null when it names no record in use.
#define CDV_POOL_GETTER(Type, Name, pool)                                                   \
  inline Type* Get##Name(uint32_t id) { return static_cast<Type*>(PoolGet(pool, id)); }     \
  inline bool Name##IsLive(uint32_t id) { return PoolIdIsLive(pool, id); }                  \
  inline Type* Live##Name(int64_t id) {                                                     \
    return id > 0 && id < kPoolMaxCapacity && Name##IsLive(static_cast<uint32_t>(id))       \
               ? Get##Name(static_cast<uint32_t>(id))                                       \
               : nullptr;                                                                   \
  }
#define CDV_POOL_NTH(Type, Name, pool) \
  inline Type* Name##Nth(uint32_t n) { return static_cast<Type*>(PoolGetNth(pool, n)); }

CDV_POOL_GETTER(Station, Station, g_StationPool)
CDV_POOL_GETTER(Train, Train, g_TrainPool)
CDV_POOL_GETTER(Player, Player, g_PlayerPool)
CDV_POOL_GETTER(Company, Company, g_CompanyPool)
CDV_POOL_GETTER(TrainUnit, TrainUnit, g_TrainUnitPool)
CDV_POOL_GETTER(Building, Building, g_BuildingPool)
CDV_POOL_GETTER(EffectParticle, EffectParticle, g_EffectParticlePool)
CDV_POOL_GETTER(CellObject, CellObject, g_CellObjectPool)
CDV_POOL_GETTER(CargoLot, CargoLot, g_CargoLotPool)
CDV_POOL_GETTER(TrackTrainEntry, TrackTrainEntry, g_TrackTrainEntryPool)
CDV_POOL_GETTER(TrackPiece, TrackPiece, g_TrackPiecePool)
CDV_POOL_GETTER(ServiceLink, ServiceLink, g_ServiceLinkPool)
CDV_POOL_GETTER(City, City, g_CityPool)
CDV_POOL_GETTER(SavedTileState, SavedTileState, g_SavedTileStatePool)
CDV_POOL_GETTER(NewsStory, NewsStory, g_NewsStoryPool)
CDV_POOL_GETTER(EventRecord, Event, g_EventPool)
CDV_POOL_GETTER(MergerVote, MergerVote, g_MergerVotePool)
CDV_POOL_GETTER(ChairmanVote, ChairmanVote, g_ChairmanVotePool)
CDV_POOL_GETTER(Territory, Territory, g_TerritoryPool)
CDV_POOL_GETTER(QueuedCommand, QueuedCommand, g_QueuedCommandPool)
CDV_POOL_GETTER(HeldCommandBatch, HeldBatch, g_HeldBatchPool)
CDV_POOL_GETTER(QueuedCommand, OutgoingCommand, g_OutgoingCommandPool)
CDV_POOL_GETTER(DelayedPacket, DelayedPacket, g_DelayedPacketPool)

CDV_POOL_NTH(Station, Station, g_StationPool)
CDV_POOL_NTH(Train, Train, g_TrainPool)
CDV_POOL_NTH(Player, Player, g_PlayerPool)
CDV_POOL_NTH(Company, Company, g_CompanyPool)
CDV_POOL_NTH(Building, Building, g_BuildingPool)
CDV_POOL_NTH(City, City, g_CityPool)
CDV_POOL_NTH(NewsStory, NewsStory, g_NewsStoryPool)
CDV_POOL_NTH(EventRecord, Event, g_EventPool)
CDV_POOL_NTH(MergerVote, MergerVote, g_MergerVotePool)
CDV_POOL_NTH(ChairmanVote, ChairmanVote, g_ChairmanVotePool)
CDV_POOL_NTH(Territory, Territory, g_TerritoryPool)
CDV_POOL_NTH(QueuedCommand, QueuedCommand, g_QueuedCommandPool)
CDV_POOL_NTH(HeldCommandBatch, HeldBatch, g_HeldBatchPool)
CDV_POOL_NTH(QueuedCommand, OutgoingCommand, g_OutgoingCommandPool)
CDV_POOL_NTH(DelayedPacket, DelayedPacket, g_DelayedPacketPool)

#undef CDV_POOL_GETTER
#undef CDV_POOL_NTH

// Calls fn(id) for every record of a linked pool in its order; the next id is
// taken first, since a step may delete the record it is given. Nothing for a
// pool that does not exist.
template <class Fn>
void ForEachInPoolOrder(RecordPool* pool, Fn fn) {
  if (!pool) return;
  for (uint32_t id = PoolFirst(pool), next; id; id = next) {
    next = PoolNext(pool, id);
    fn(id);
  }
}

// Calls fn(id) for every live record of a pool by id, from the highest down.
template <class Fn>
void ForEachLiveFromTop(RecordPool* pool, Fn fn) {
  if (!pool) return;
  for (uint32_t id = pool->capacity; id-- > 1;)
    if (!PoolSlotIsEmpty(pool, id)) fn(id);
}

// Each delete runs its type's clean-up and frees the slot; an id of 0 or of
// a slot not in use is ignored.
void DeleteStation(uint32_t id);
void DeleteBuilding(uint32_t id);
void DeleteCity(uint32_t id);
void DeleteCompany(uint32_t id);
void DeletePlayer(uint32_t id);
void DeleteTerritory(uint32_t id);
void DeleteMergerVote(uint32_t id);
void DeleteChairmanVote(uint32_t id);
void DeleteEvent(uint32_t id);
void DeleteNewsStory(uint32_t id);
void DeleteTrackPiece(uint32_t id);
void DeleteTrackTrainEntry(uint32_t id);
void DeleteSavedTileState(uint32_t id);
void DeleteEffectParticle(uint32_t id);
void DeleteTrainUnit(uint32_t id);
void DeleteCargoLot(uint32_t id);
void DeleteQueuedCommand(uint32_t id);
void DeleteOutgoingCommand(uint32_t id);
void DeleteHeldBatch(uint32_t id);
void DeleteDelayedPacket(uint32_t id);

// The heap copies owned by the command and packet records, by record id.
void*& QueuedCommandBuffer(uint32_t id);
void*& OutgoingCommandBuffer(uint32_t id);
void*& HeldBatchCopy(uint32_t id);
void*& DelayedPacketCopy(uint32_t id);
// The heap array of a train's route stops (the train's stop count entries),
// by train id; freed with the world's pools.
void*& TrainStopArray(uint32_t id);

// Frees a heap block through the address of its pointer and clears the
// pointer; nothing for a null pointer.
template <class T>
inline void FreeAndClear(T** pointer) {
  if (*pointer) {
    std::free(*pointer);
    *pointer = nullptr;
  }
}

// The absolute grade of the track on a cell.
double TrackPieceGrade(int32_t x, int32_t y);

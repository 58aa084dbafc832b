// The byte-order routines of game and map files under their file names: each
// converts one record in place between host order and little-endian and is
// its own inverse (nothing on a little-endian host). The field lists are the
// records' own SwapRecord routines, one per record type.
#pragma once
#include <cstdint>
#include <cstring>

#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "scenario/game_file_header.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/view_state.h"

// A 16-, 32- or 64-bit field at p, reversed in place on a big-endian host.
inline void SwapEndian16(void* p) {
  if (cdv::kHostBigEndian) cdv::ReverseBytes<2>(static_cast<unsigned char*>(p));
}
inline void SwapEndian32(void* p) {
  if (cdv::kHostBigEndian) cdv::ReverseBytes<4>(static_cast<unsigned char*>(p));
}
inline void SwapEndian64(void* p) {
  if (cdv::kHostBigEndian) cdv::ReverseBytes<8>(static_cast<unsigned char*>(p));
}

inline void SwapGameState(GameState& r) { SwapRecord(r); }
inline void SwapCellObject(CellObject& r) { SwapRecord(r); }
inline void SwapStation(Station& r) { SwapRecord(r); }
inline void SwapPlayer(Player& r) { SwapRecord(r); }
inline void SwapCompany(Company& r) { SwapRecord(r); }
inline void SwapTrainUnit(TrainUnit& r) { SwapRecord(r); }
inline void SwapBuilding(Building& r) { SwapRecord(r); }
inline void SwapEffectParticle(EffectParticle& r) { SwapRecord(r); }
inline void SwapServiceLink(ServiceLink& r) { SwapRecord(r); }
inline void SwapCargoLot(CargoLot& r) { SwapRecord(r); }
inline void SwapTrackTrainEntry(TrackTrainEntry& r) { SwapRecord(r); }
inline void SwapTrackPiece(TrackPiece& r) { SwapRecord(r); }
inline void SwapTrain(Train& r) { SwapRecord(r); }
inline void SwapCity(City& r) { SwapRecord(r); }
inline void SwapTerritory(Territory& r) { SwapRecord(r); }
inline void SwapRouteStop(RouteStop& r) { SwapRecord(r); }

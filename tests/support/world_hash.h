// Two hashes of the whole world for tests.
//
// WorldFullHash covers the saved forms, byte for byte as a file would hold
// them (little-endian on every host): the header, options, session and game
// state blocks, every cell and vertex, and every world pool in its PoolSave
// form (sizes, hint, free bitmap, records, links), the trains' route
// stops and path rings, and the events' texts and token arrays. Equal full hashes on the host and the big-endian build prove that
// the same seed and commands give the same world.
//
// WorldContentHash covers what the world holds, not where the pools keep
// it: the blocks, every cell with its track piece and cell objects by
// content (not by their ids), every vertex, and the live records of the other
// pools as a multiset of saved records (no capacity, hint, free bitmap or
// slot numbers), each train's route stops with its record. Equal content hashes prove that a preview, trial or dry run
// put the world back.
//
// New state joins both hashes by a row in WorldHashBlocks or WorldHashPools
// below.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/view_state.h"
#include "sim/trains/train_path.h"
#include "world/track/track_route.h"

namespace cdv_test {

// FNV-1a, 64 bits.
struct Hasher {
  uint64_t h = 14695981039346656037ull;
  void Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  void U8(uint8_t v) { Bytes(&v, 1); }
  void U16(uint16_t v) {
    uint8_t le[2];
    cdv::WriteLE16(le, v);
    Bytes(le, 2);
  }
  void U32(uint32_t v) {
    uint8_t le[4];
    cdv::WriteLE32(le, v);
    Bytes(le, 4);
  }
  void U64(uint64_t v) {
    uint8_t le[8];
    cdv::WriteLE64(le, v);
    Bytes(le, 8);
  }
  // A record in its saved (little-endian) form.
  template <class T>
  void Saved(const T& record) {
    std::vector<uint8_t> copy(sizeof(T));
    std::memcpy(copy.data(), &record, sizeof(T));
    SwapRecord(*reinterpret_cast<T*>(copy.data()));
    Bytes(copy.data(), copy.size());
  }
};

// Blocks saved whole: hashed alike in both forms.
struct BlockHashRow {
  const char* name;
  void (*hash)(Hasher& h);
};
inline const std::vector<BlockHashRow>& WorldHashBlocks() {
  static const std::vector<BlockHashRow> rows = {
      {"header", [](Hasher& h) { h.Saved(g_GameFileHeader); }},
      {"options", [](Hasher& h) { h.Saved(g_GameOptions); }},
      {"view",
       [](Hasher& h) {
         ViewState view = {};
         ViewStateCapture(view);
         h.Saved(view);
       }},
      // Without the info panel's words (its lock and followed page and id):
      // saved with a game, but each machine's panel shows what its player
      // chose, and a game with a screen plays as one without.
      {"game state",
       [](Hasher& h) {
         GameState state = g_GameState;
         state.InfoPanelLock = 0;
         state.follow_page = state.follow_id = -1;  // as a new world has them
         h.Saved(state);
       }},
      {"session", [](Hasher& h) { h.Saved(g_SessionRecord); }},
  };
  return rows;
}
inline void HashBlocks(Hasher& h) {
  for (const BlockHashRow& row : WorldHashBlocks()) row.hash(h);
}

// The saved bytes of one record of a pool's type.
using SavedRecordFn = void (*)(const void* record, uint8_t* out);
template <class T>
void SavedRecordOf(const void* record, uint8_t* out) {
  T copy;
  std::memcpy(&copy, record, sizeof(T));
  SwapRecord(copy);
  std::memcpy(out, &copy, sizeof(T));
}

struct PoolHashRow {
  const char* name;
  RecordPool** pool;
  SavedRecordFn saved;
  bool inCells;  // hashed with its cell in the content hash
};

// Every world pool, in the order of the file's pool table, then the pools a
// file does not hold.
inline const std::vector<PoolHashRow>& WorldHashPools() {
  static const std::vector<PoolHashRow> rows = {
      {"CellObject", &g_CellObjectPool, SavedRecordOf<CellObject>, true},
      {"Station", &g_StationPool, SavedRecordOf<Station>, false},
      {"Player", &g_PlayerPool, SavedRecordOf<Player>, false},
      {"Company", &g_CompanyPool, SavedRecordOf<Company>, false},
      {"TrainUnit", &g_TrainUnitPool, SavedRecordOf<TrainUnit>, false},
      {"Building", &g_BuildingPool, SavedRecordOf<Building>, false},
      {"EffectParticle", &g_EffectParticlePool, SavedRecordOf<EffectParticle>, false},
      {"ServiceLink", &g_ServiceLinkPool, SavedRecordOf<ServiceLink>, false},
      {"CargoLot", &g_CargoLotPool, SavedRecordOf<CargoLot>, false},
      {"TrackTrainEntry", &g_TrackTrainEntryPool, SavedRecordOf<TrackTrainEntry>, false},
      {"TrackPiece", &g_TrackPiecePool, SavedRecordOf<TrackPiece>, true},
      {"Train", &g_TrainPool, SavedRecordOf<Train>, false},
      {"City", &g_CityPool, SavedRecordOf<City>, false},
      {"Territory", &g_TerritoryPool, SavedRecordOf<Territory>, false},
      {"SavedTileState", &g_SavedTileStatePool, SavedRecordOf<SavedTileState>, false},
      // No NewsStory: stories live in memory only, their keys come from each
      // machine's own C-library generator and each machine marks its own
      // read: no file or peer holds them alike.
      {"Event", &g_EventPool, SavedRecordOf<EventRecord>, false},
      {"MergerVote", &g_MergerVotePool, SavedRecordOf<MergerVote>, false},
      {"ChairmanVote", &g_ChairmanVotePool, SavedRecordOf<ChairmanVote>, false},
  };
  return rows;
}

// A pool as PoolSave writes it, records in their saved form.
inline void HashPoolSaved(Hasher& h, const RecordPool* pool, SavedRecordFn saved) {
  if (!pool) {
    h.U32(0xFFFFFFFFu);  // no pool differs from an empty one
    return;
  }
  PoolSettle(pool);
  for (uint32_t w : {pool->capacity, pool->recordSize, pool->linked, pool->initialCount, pool->hint,
                     pool->growCount, pool->usedCount, pool->typeId})
    h.U32(w);
  h.U16(pool->head);
  h.U16(pool->tail);
  const uint32_t bitmap = PoolBitmapBytes(pool->capacity);
  if (pool->freeBits) h.Bytes(pool->freeBits, bitmap);
  std::vector<uint8_t> record(pool->recordSize);
  for (uint32_t i = 0; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    saved(PoolGet(pool, i), record.data());
    h.Bytes(record.data(), record.size());
  }
  if (pool->linked)
    for (uint32_t i = 0; i < pool->capacity; ++i) {
      h.U16(pool->next[i]);
      h.U16(pool->prev[i]);
    }
}

// The live records of a pool whatever their slots: a sorted multiset.
inline void HashPoolContent(Hasher& h, const RecordPool* pool, SavedRecordFn saved) {
  if (!pool) {
    h.U32(0xFFFFFFFFu);
    return;
  }
  std::vector<uint64_t> records;
  std::vector<uint8_t> bytes(pool->recordSize);
  for (uint32_t i = 1; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    saved(PoolGet(pool, i), bytes.data());
    Hasher one;
    one.Bytes(bytes.data(), bytes.size());
    records.push_back(one.h);
  }
  std::sort(records.begin(), records.end());
  h.U32(static_cast<uint32_t>(records.size()));
  for (uint64_t r : records) h.U64(r);
}

// Each train's route stops, kept beside the train pool by train id. Returns
// one hash per train with stops, in slot order, each naming its train's
// record (so that the content hash can compare them whatever the slots).
inline std::vector<uint64_t> TrainStopHashes(bool withSlots) {
  std::vector<uint64_t> trains;
  const RecordPool* pool = g_TrainPool;
  if (!pool) return trains;
  std::vector<uint8_t> record(pool->recordSize);
  for (uint32_t i = 1; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    const Train& train = *static_cast<const Train*>(PoolGet(pool, i));
    const RouteStop* stops = static_cast<const RouteStop*>(TrainStopArray(i));
    if (!train.stop_count || !stops) continue;
    Hasher one;
    if (withSlots) {
      one.U32(i);
    } else {
      SavedRecordOf<Train>(&train, record.data());
      one.Bytes(record.data(), record.size());
    }
    for (uint32_t k = 0; k < train.stop_count; ++k) one.Saved(stops[k]);
    trains.push_back(one.h);
  }
  return trains;
}

// Each train's path ring (its five arrays), kept beside the train pool by
// train id: one hash per train with a ring, naming its train as the stop
// hashes do.
inline std::vector<uint64_t> TrainRingHashes(bool withSlots) {
  std::vector<uint64_t> rings;
  RecordPool* pool = g_TrainPool;
  if (!pool) return rings;
  std::vector<uint8_t> record(pool->recordSize);
  for (uint32_t i = 1; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    Train& train = *static_cast<Train*>(PoolGet(pool, i));
    if (!train.ring_allocated || !train.ring_capacity) continue;
    const RouteSearch* ring = TrainRing(&train);
    if (!ring->allocated) continue;
    Hasher one;
    if (withSlots) {
      one.U32(i);
    } else {
      SavedRecordOf<Train>(&train, record.data());
      one.Bytes(record.data(), record.size());
    }
    for (int32_t k = 0; k < ring->capacity; ++k) {
      one.U16(ring->xs[k]);
      one.U16(ring->ys[k]);
      one.U8(ring->back[k]);
      one.U8(ring->forward[k]);
      one.U16(ring->flags[k]);
    }
    rings.push_back(one.h);
  }
  return rings;
}

// Each event's condition, token arrays and texts, one hash per event naming
// its record.
inline std::vector<uint64_t> EventTextHashes(bool withSlots) {
  std::vector<uint64_t> events;
  const RecordPool* pool = g_EventPool;
  if (!pool) return events;
  std::vector<uint8_t> record(pool->recordSize);
  for (uint32_t i = 1; i < pool->capacity; ++i) {
    if (PoolSlotIsEmpty(pool, i)) continue;
    Hasher one;
    if (withSlots) {
      one.U32(i);
    } else {
      SavedRecordOf<EventRecord>(PoolGet(pool, i), record.data());
      one.Bytes(record.data(), record.size());
    }
    if (const EventTexts* t = EventTextsOf(i)) {
      one.Bytes(t->condition.c_str(), t->condition.size() + 1);
      one.U32(static_cast<uint32_t>(t->tokenKinds.size()));
      for (uint32_t k : t->tokenKinds) one.U32(k);
      for (int32_t v : t->tokenValues) one.U32(static_cast<uint32_t>(v));
      for (const std::string& text : t->texts) one.Bytes(text.c_str(), text.size() + 1);
    }
    events.push_back(one.h);
  }
  return events;
}

inline void HashTrainRingsSaved(Hasher& h) {
  for (uint64_t ring : TrainRingHashes(true)) h.U64(ring);
}
inline void HashEventTextsSaved(Hasher& h) {
  for (uint64_t event : EventTextHashes(true)) h.U64(event);
}

inline void HashVertices(Hasher& h) {
  const int32_t vertices = g_VertexHeights ? g_VertexGridWidth * g_VertexGridHeight : 0;
  for (int32_t i = 0; i < vertices; ++i) h.Saved(VertexHeightToSaved(g_VertexHeights[i]));
}

inline void HashCellsSaved(Hasher& h) {
  const int32_t cells = g_MapCells ? g_MapWidth * g_MapHeight : 0;
  for (int32_t i = 0; i < cells; ++i) {
    SavedMapCell saved;
    MapCellToSaved(g_MapCells[i], saved);
    h.Saved(saved);
  }
}

inline void HashTrainStopsSaved(Hasher& h) {
  for (uint64_t train : TrainStopHashes(true)) h.U64(train);
}

inline uint64_t WorldFullHash() {
  Hasher h;
  HashBlocks(h);
  h.U32(static_cast<uint32_t>(g_MapWidth));
  h.U32(static_cast<uint32_t>(g_MapHeight));
  HashCellsSaved(h);
  HashVertices(h);
  for (const PoolHashRow& row : WorldHashPools()) HashPoolSaved(h, *row.pool, row.saved);
  HashTrainStopsSaved(h);
  HashTrainRingsSaved(h);
  HashEventTextsSaved(h);
  return h.h;
}

// The full hash's parts, each hashed alone and named: printed on both
// machines, they show which block or pool differs.
inline std::vector<std::pair<std::string, uint64_t>> WorldFullHashParts() {
  std::vector<std::pair<std::string, uint64_t>> parts;
  auto part = [&parts](const char* name, auto hash) {
    Hasher h;
    hash(h);
    parts.emplace_back(name, h.h);
  };
  for (const BlockHashRow& row : WorldHashBlocks()) part(row.name, row.hash);
  part("cells", HashCellsSaved);
  part("vertices", HashVertices);
  for (const PoolHashRow& row : WorldHashPools())
    part(row.name, [&row](Hasher& h) { HashPoolSaved(h, *row.pool, row.saved); });
  part("train stops", HashTrainStopsSaved);
  part("train rings", HashTrainRingsSaved);
  part("event texts", HashEventTextsSaved);
  return parts;
}

inline uint64_t WorldContentHash() {
  Hasher h;
  HashBlocks(h);
  h.U32(static_cast<uint32_t>(g_MapWidth));
  h.U32(static_cast<uint32_t>(g_MapHeight));
  const int32_t cells = g_MapCells ? g_MapWidth * g_MapHeight : 0;
  for (int32_t i = 0; i < cells; ++i) {
    const MapCell& cell = g_MapCells[i];
    SavedMapCell saved;
    MapCellToSaved(cell, saved);
    saved.object_head = 0;
    saved.track_piece = 0;
    h.Saved(saved);
    if (TrackPieceIsLive(cell.track_piece)) h.Saved(*GetTrackPiece(cell.track_piece));
    // The cell's objects in list order, by what they name.
    uint32_t guard = g_CellObjectPool ? g_CellObjectPool->capacity : 0;
    for (uint32_t id = cell.object_head; CellObjectIsLive(id) && guard-- > 0; id = GetCellObject(id)->next) {
      h.U8(GetCellObject(id)->kind);
      h.U32(GetCellObject(id)->ref);
    }
    h.U8(0xFF);
  }
  HashVertices(h);
  for (const PoolHashRow& row : WorldHashPools())
    if (!row.inCells) HashPoolContent(h, *row.pool, row.saved);
  std::vector<uint64_t> stops = TrainStopHashes(false);
  std::sort(stops.begin(), stops.end());
  for (uint64_t train : stops) h.U64(train);
  for (bool rings : {true, false}) {
    std::vector<uint64_t> more = rings ? TrainRingHashes(false) : EventTextHashes(false);
    std::sort(more.begin(), more.end());
    for (uint64_t one : more) h.U64(one);
  }
  return h.h;
}

}  // namespace cdv_test

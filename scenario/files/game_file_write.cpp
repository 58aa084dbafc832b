// Writing a game or map file: the whole stream is assembled in the file
// slot's memory buffer, hashed, and saved in one piece when the slot closes.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files.h"
#include "net/net_players.h"
#include "net/session_record.h"
#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "platform/core/strutil.h"
#include "platform/core/engine_settings.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/files/game_file_checks.h"
#include "scenario/files/game_file_lists.h"
#include "scenario/files/game_file_pools.h"
#include "scenario/files/record_swaps.h"
#include "scenario/game_file_header.h"
#include "scenario/preview/map_preview.h"
#include "sim/trains/train_path.h"
#include "world/state/idle_pump.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/track/track_route.h"
#include "world/state/view_state.h"

namespace {
constexpr int32_t kSaveFailedText = 2936;

// The reader's list check over the world in play.
const char* WorldListsProblem() {
  RecordPool* pools[kGameFilePoolCount];
  for (int i = 0; i < kGameFilePoolCount; ++i) pools[i] = *GameFilePools()[i].pool;
  const size_t cells = static_cast<size_t>(g_MapWidth) * g_MapHeight;
  std::vector<uint16_t> heads(cells);
  for (size_t i = 0; i < cells; ++i) heads[i] = g_MapCells[i].object_head;
  return GameFileListsProblem(pools, heads);
}

// Writes a copy of the record in its file byte order.
template <class T>
void WriteRecord(int slot, const T& record) {
  std::unique_ptr<T> copy(new T(record));
  SwapRecord(*copy);
  FileSlotWrite(slot, copy.get(), sizeof(T));
}

// The user ids stored with the players: 0 for a computer player; for a
// human player the installation id of the machine that plays it (in a
// network game its session player's, which outlives the session's ids, drawn
// afresh at every join), else this installation's own. The number of human
// players in play.
uint32_t StorePlayerIdentities() {
  uint32_t humans = 0;
  const bool network = NetPlayerCount() > 1;
  for (uint32_t n = 0; n < ActivePlayerCount(); ++n) {
    Player* p = ActivePlayerNth(n);
    if (!p) continue;
    if (!p->human) {
      p->user_id = 0;
      continue;
    }
    ++humans;
    const NetPlayer* record = network ? NetPlayerById(static_cast<uint32_t>(p->session_player)) : nullptr;
    if (record)
      p->user_id = record->installation;
    else
      p->user_id = g_EngineSettings ? g_EngineSettings->word[kEngineSettingInstallationId] : 0;
  }
  return humans;
}

// Cells and heights go through a small buffer a stretch at a time: no copy
// of the whole grid is made.
constexpr size_t kStretch = 4096;

void WriteCells(int slot) {
  const size_t cells = static_cast<size_t>(g_MapWidth) * g_MapHeight;
  SavedMapCell out[kStretch];
  for (size_t first = 0; first < cells; first += kStretch) {
    const size_t n = cells - first < kStretch ? cells - first : kStretch;
    for (size_t i = 0; i < n; ++i) {
      MapCellToSaved(g_MapCells[first + i], out[i]);
      SwapRecord(out[i]);
    }
    FileSlotWrite(slot, out, static_cast<uint32_t>(n * sizeof(SavedMapCell)));
  }
  IdlePump();
  const size_t vertices = static_cast<size_t>(g_VertexGridWidth) * g_VertexGridHeight;
  SavedVertexHeight heights[kStretch];
  for (size_t first = 0; first < vertices; first += kStretch) {
    const size_t n = vertices - first < kStretch ? vertices - first : kStretch;
    for (size_t i = 0; i < n; ++i) {
      heights[i] = VertexHeightToSaved(g_VertexHeights[first + i]);
      SwapRecord(heights[i]);
    }
    FileSlotWrite(slot, heights, static_cast<uint32_t>(n * sizeof(SavedVertexHeight)));
  }
  IdlePump();
}

// The bytes the file will take, so that its buffer is made once at its
// size instead of growing (and being copied) on the way.
uint32_t FileSizeEstimate() {
  uint64_t bytes = sizeof(GameFileHeader) + sizeof(GameOptions) + sizeof(ViewState) + sizeof(GameState) +
                   sizeof(SessionRecord) + static_cast<uint64_t>(g_MapWidth) * g_MapHeight * sizeof(SavedMapCell) +
                   static_cast<uint64_t>(g_VertexGridWidth) * g_VertexGridHeight * sizeof(SavedVertexHeight);
  const GameFilePool* pools = GameFilePools();
  for (int i = 0; i < kGameFilePoolCount; ++i) {
    const RecordPool* pool = *pools[i].pool;
    bytes += 36 + PoolBitmapBytes(pool->capacity) + static_cast<uint64_t>(pool->usedCount) * pool->recordSize +
             (pool->linked ? 4ull * pool->capacity : 0);
  }
  for (uint32_t n = 0; n < g_TrainPool->usedCount; ++n)
    if (const Train* t = TrainNth(n)) bytes += t->stop_count * sizeof(RouteStop) + (t->ring_allocated ? t->ring_capacity * 8ull : 0);
  bytes += 4;
  for (uint32_t n = 0; g_EventPool && n < g_EventPool->usedCount; ++n) {
    const EventRecord* event = EventNth(n);
    const EventTexts* t = EventTextsOfRecord(event);
    bytes += sizeof(EventRecord) + 25 + (event ? 8ull * event->token_count : 0);
    if (t) {
      bytes += t->condition.size();
      for (const std::string& text : t->texts) bytes += text.size();
    }
  }
  return bytes < kGameFileFirstBuffer ? kGameFileFirstBuffer : bytes > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(bytes);
}

template <class T>
void WriteArray(int slot, const T* values, uint32_t n) {
  std::vector<T> copy(values, values + n);
  for (T& v : copy) cdv::SwapFieldAt<T>(reinterpret_cast<unsigned char*>(&v));
  FileSlotWrite(slot, copy.data(), static_cast<uint32_t>(n * sizeof(T)));
}

// Per train in pool order: its stops, then its path ring arrays when it has
// a ring.
void WriteTrainArrays(int slot) {
  if (!g_TrainPool) return;
  for (uint32_t n = 0; n < g_TrainPool->usedCount; ++n) {
    Train* train = TrainNth(n);
    if (!train) break;
    if (train->stop_count > 0) {
      std::vector<RouteStop> stops(train->stop_count);
      if (const void* kept = TrainStopArray(train->id))
        std::memcpy(stops.data(), kept, stops.size() * sizeof(RouteStop));
      for (RouteStop& s : stops) SwapRouteStop(s);
      FileSlotWrite(slot, stops.data(), static_cast<uint32_t>(stops.size() * sizeof(RouteStop)));
    }
    if (train->ring_capacity && train->ring_allocated) {
      const RouteSearch* ring = TrainRing(train);
      const uint32_t length = train->ring_capacity;
      if (ring->allocated && static_cast<uint32_t>(ring->capacity) == length) {
        WriteArray(slot, ring->xs, length);
        WriteArray(slot, ring->ys, length);
        FileSlotWrite(slot, ring->back, length);
        FileSlotWrite(slot, ring->forward, length);
        WriteArray(slot, ring->flags, length);
      } else {
        // TrainRing found the ring unsound and cleared the record's ring.
        std::vector<uint8_t> zeros(length * 8u, 0);
        FileSlotWrite(slot, zeros.data(), static_cast<uint32_t>(zeros.size()));
      }
    }
  }
}

void WriteEvents(int slot) {
  const uint32_t count = g_EventPool ? g_EventPool->usedCount : 0;
  uint8_t le[4];
  cdv::WriteLE32(le, count);
  FileSlotWrite(slot, le, 4);
  for (uint32_t n = 0; n < count; ++n)
    if (const EventRecord* event = EventNth(n)) EventWrite(event, slot);
}
}  // namespace

GameFileStepTimes g_GameFileStepTimes;

namespace {
uint32_t g_LastFileHash = 0;
}

uint32_t GameFileLastHash() { return g_LastFileHash; }
void GameFileSetLastHash(uint32_t hash) { g_LastFileHash = hash; }

uint32_t GameFileStreamHash(const uint8_t* bytes, size_t size) {
  if (size < kGameFileHashOffset + 4) return Hash32(bytes, static_cast<uint32_t>(size));
  std::vector<uint8_t> copy(bytes, bytes + size);
  std::memset(&copy[kGameFileHashOffset], 0, 4);
  return Hash32(copy.data(), static_cast<uint32_t>(copy.size()));
}

bool WriteGameFile(const char* path, int toMemory) {
  if (!path || !g_MapCells || !g_TrainPool) return false;
  GameFileSetLastError("");
  // A file the reader would refuse is not written: the old one stays.
  const char* why = GameFilePlayersProblem(g_PlayerPool);
  if (!why) why = EventPoolLimitProblem();
  if (!why) why = WorldListsProblem();
  if (why) {
    GameFileSetLastError(why);
    FileNoticeMessage(kSaveFailedText, path, why);
    return false;
  }
  GameFileStepTimes& times = g_GameFileStepTimes;
  times = GameFileStepTimes();
  GameFileStepClock clock;
  GameFileHeader& header = g_GameFileHeader;
  header.version = kGameFileVersion;
  const uint32_t humans = StorePlayerIdentities();
  if (!MapEditorOpen()) {
    const uint32_t inPlay = ActivePlayerCount();
    const uint32_t limits[6] = {inPlay, inPlay, 1, humans, inPlay - humans, inPlay ? inPlay - 1 : 0};
    std::memcpy(header.player_limits, limits, sizeof limits);
  }
  header.valid = 1;
  header.flag_bytes[0] = header.flag_bytes[1] = 0;
  header.map_width = static_cast<uint16_t>(g_MapWidth);
  header.map_height = static_cast<uint16_t>(g_MapHeight);
  if (g_FileNotices.resetTool) g_FileNotices.resetTool();
  ViewState view = {};
  ViewStateCapture(view);

  const int slot = FileSlotOpen(path, toMemory ? kFileSlotNewMemory : kFileSlotWriteAtClose, FileSizeEstimate(), 0);
  if (slot < 0) {
    FileNoticeMessage(kSaveFailedText, path);
    return false;
  }
  header.file_hash = 0;
  clock.Lap(&times.open);
  IdlePump();
  header.picture_kind = header.campaign_game;
  RenderMapPreview(reinterpret_cast<uint8_t*>(header.picture), header.picture_kind);
  IdlePump();

  WriteRecord(slot, header);
  WriteRecord(slot, g_GameOptions);
  WriteRecord(slot, view);
  WriteRecord(slot, g_GameState);
  WriteRecord(slot, g_SessionRecord);
  IdlePump();
  clock.Lap(&times.blocks);
  WriteCells(slot);
  clock.Lap(&times.cells);

  const GameFilePool* pools = GameFilePools();
  for (int i = 0; i < kGameFilePoolCount; ++i) {
    RecordPool* pool = *pools[i].pool;
    SwapPoolRecords(pools[i], pool);
    PoolSave(pool, slot, 0);
    SwapPoolRecords(pools[i], pool);
  }
  clock.Lap(&times.pools);
  WriteTrainArrays(slot);
  clock.Lap(&times.trains);
  WriteEvents(slot);
  clock.Lap(&times.events);

  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  uint32_t hash = 0;
  if (buffer && length >= kGameFileHashOffset + 4) {
    hash = Hash32(buffer, length);
    cdv::WriteLE32(buffer + kGameFileHashOffset, hash);
  }
  clock.Lap(&times.hash);
  const bool written = FileSlotClose(slot, 0) >= 0;
  clock.Lap(&times.close);
  if (written) GameFileSetLastHash(hash);
  // The player is told why (the disk full, a folder in the way): the old
  // file is still there, and what to change is the player's to see.
  if (!written) FileNoticeMessage(kSaveFailedText, path, cdv::FileSaveProblemText(FileSlotLastWriteError()));
  return written;
}

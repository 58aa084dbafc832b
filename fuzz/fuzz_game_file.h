// What the game-file fuzz targets share: a small world to load into, and an
// input put where the reader finds a file. Inputs starting with the gzip
// magic are inflated first (the seeds are small compressed saves), as the
// file layer does for files on disk.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend/backend_null.h"
#include "platform/core/file_slot.h"
#include "scenario/settings.h"
#include "sim/commands/command_queue.h"
#include "tests/support/static_world_tables.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"

namespace fuzz_game_file {

constexpr int kWorldSide = 50;
constexpr size_t kMaxInflated = 8u << 20;

inline bool Init() {
  static GameSettings settings;
  StaticTablesForWorld();
  NoVehicleImages();
  std::memset(&settings, 0, sizeof settings);
  g_GameSettings = &settings;
  g_IdlePumpHoldOff = 1;
  NullBackendSetTicks(100000);
  CommandPoolsCreate();
  return WorldNew(kWorldSide, kWorldSide);
}

inline bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
  z_stream z{};
  if (inflateInit2(&z, 31) != Z_OK) return false;
  z.next_in = const_cast<uint8_t*>(data);
  z.avail_in = static_cast<uInt>(size);
  uint8_t chunk[65536];
  int result = Z_OK;
  while (result == Z_OK && out->size() < kMaxInflated) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    result = inflate(&z, Z_NO_FLUSH);
    out->insert(out->end(), chunk, chunk + (sizeof chunk - z.avail_out));
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;
  }
  inflateEnd(&z);
  return result == Z_STREAM_END;
}

// The input as the memory file name; false where it cannot be one (a gzip
// stream that does not inflate whole, no slot free).
inline bool PutInput(const char* name, const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes;
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
    if (!Inflate(data, size, &bytes)) return false;
  } else {
    bytes.assign(data, data + size);
  }
  const int slot = FileSlotOpen(name, kFileSlotNewMemory, static_cast<uint32_t>(bytes.size() + 1), 0);
  if (slot < 0) return false;
  FileSlotWrite(slot, bytes.data(), static_cast<uint32_t>(bytes.size()));
  FileSlotClose(slot, 0);
  return true;
}

}  // namespace fuzz_game_file

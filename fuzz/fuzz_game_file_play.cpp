// A damaged game file the reader takes must stay a sound world: it is played
// for a few days (trains moving, cargo made and carried, month ends when the
// clock reaches them), then another load replaces it, which frees every
// record of it by the lists its records make. Inputs starting with the gzip
// magic are inflated first (the seeds are small compressed saves).
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend/backend_null.h"
#include "platform/core/file_slot.h"
#include "scenario/files/game_file.h"
#include "scenario/settings.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_queue.h"
#include "tests/support/static_world_tables.h"
#include "world/state/calendar.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"

namespace {
constexpr char kName[] = "games/FuzzPlay.gm2";
constexpr size_t kMaxInflated = 8u << 20;
constexpr uint32_t kDaysPlayed = 3;

GameSettings g_Settings;

bool Init() {
  StaticTablesForWorld();
  NoVehicleImages();
  std::memset(&g_Settings, 0, sizeof g_Settings);
  g_GameSettings = &g_Settings;
  g_IdlePumpHoldOff = 1;
  NullBackendSetTicks(100000);
  CommandPoolsCreate();
  return WorldNew(50, 50);
}

bool Inflate(const uint8_t* data, size_t size, std::vector<uint8_t>* out) {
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

// The clock in the steps a frame of 100 ms takes at the fastest speed, the
// trains moved by each.
void PlayDays(uint32_t days) {
  const int32_t frame = GameMinutesFromMs(100);
  const uint32_t step = frame > 0 ? static_cast<uint32_t>(frame) : 1u;
  for (uint32_t left = days * kMinutesPerDay; left > 0;) {
    const uint32_t m = left < step ? left : step;
    AdvanceGameClock(m);
    MoveAllTrains(m);
    left -= m;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Init();
  if (!ready) return 0;
  std::vector<uint8_t> bytes;
  if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
    if (!Inflate(data, size, &bytes)) return 0;
  } else {
    bytes.assign(data, data + size);
  }
  const int slot = FileSlotOpen(kName, kFileSlotNewMemory, static_cast<uint32_t>(bytes.size() + 1), 0);
  if (slot < 0) return 0;
  FileSlotWrite(slot, bytes.data(), static_cast<uint32_t>(bytes.size()));
  FileSlotClose(slot, 0);
  if (ReadGameFile(kName, 1)) {
    PlayDays(kDaysPlayed);
    // Loading again releases the played world record by record.
    ReadGameFile(kName, 1);
    WorldNew(50, 50);
  }
  FileSlotReleaseByName(kName);
  return 0;
}

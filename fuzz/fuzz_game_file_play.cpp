// A damaged game file the reader takes must stay a sound world: it is played
// for a few days (trains moving, cargo made and carried, month ends when the
// clock reaches them), then another load replaces it, which frees every
// record of it by the lists its records make.
#include "fuzz/fuzz_game_file.h"

#include "scenario/files/game_file.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/game_tick.h"
#include "world/state/calendar.h"

namespace {
constexpr char kName[] = "games/FuzzPlay.gm2";
constexpr uint32_t kDaysPlayed = 3;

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
  static const bool ready = fuzz_game_file::Init();
  if (!ready || !fuzz_game_file::PutInput(kName, data, size)) return 0;
  if (ReadGameFile(kName, 1)) {
    PlayDays(kDaysPlayed);
    // Loading again releases the played world record by record.
    ReadGameFile(kName, 1);
    WorldNew(fuzz_game_file::kWorldSide, fuzz_game_file::kWorldSide);
  }
  FileSlotReleaseByName(kName);
  return 0;
}

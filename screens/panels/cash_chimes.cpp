/*
 * Turns a delivery's net into a number of chimes and hands that many plays of one sound to the
 * mixer, with start times spaced along the sound clock.
 */
#include "screens/panels/cash_chimes.h"

#include "engine/sound/sfx.h"
#include "engine/sound/sound_clock.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/random.h"
#include "scenario/settings.h"
#include "sim/clock/sim_trace.h"

#include <strings.h>

#include <cstdint>

namespace {
constexpr int kDeliveryChimeSetting = 137;
constexpr uint32_t kChimeGapMs = 150;
const char* const kChimes[3] = {"chin161m.raw", "chin261m.raw", "chin361m.raw"};

const SoundDesc* Named(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}
}  // namespace

void PlayCashChimes(int32_t n) {
  if (n <= 0) return;
  // The machine's generator: the game's must stay equal on every peer.
  const int pick = RandomRangeLibc(0, 2);
  const int volume = GameSettingsWord(kDeliveryChimeSetting) ? 75 : 100;
  const SoundDesc* d = Named(kChimes[pick]);
  const uint32_t now = SoundNow();
  // All the plays are handed over at once, last first: n of 3 gives offsets of 300, 150 and 0 ms.
  for (int32_t k = n - 1; k >= 0; --k) {
    SimTrace("CashChime", pick, static_cast<int32_t>(k * kChimeGapMs));
    if (d) SfxPlay(d, 0, volume, -1, now + static_cast<uint32_t>(k) * kChimeGapMs);
  }
}

int32_t CashChimeCount(int32_t revenue, float factor, int32_t stationFees, uint32_t setting) {
  if (setting >= 2) return 0;
  // Single precision as the report's factor; out-of-range nets saturate.
  const float f = static_cast<float>(revenue) * factor - static_cast<float>(stationFees);
  // NaN becomes 0, and the bounds are tested before the cast because converting a float outside
  // the int32_t range is undefined.
  const int32_t net = !(f == f) ? 0 : f >= 2147483520.0f ? INT32_MAX : f <= -2147483648.0f ? INT32_MIN : static_cast<int32_t>(f);
  int32_t chimes = net / (setting == 0 ? 25000 : 50000);
  if (chimes < 0) chimes = 0;
  // Under setting 0 a net of 12,000 divides to 0 and is raised to 1, while 300,000 divides to 12
  // and is cut to 10.
  if (chimes == 0 && net > 0) chimes = 1;
  return chimes > 10 ? 10 : chimes;
}

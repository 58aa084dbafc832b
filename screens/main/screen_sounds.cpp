/*
 * Looks a sound up by name in the sound table, ignoring case, and starts or stops it; an unknown
 * name does nothing.
 */
#include "screens/main/screen_sounds.h"

#include <strings.h>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "sim/clock/sim_trace.h"

namespace {
// Rows with an empty name are skipped, and the first match wins.
const SoundDesc* Named(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}
}  // namespace

void PlayScreenSound(const char* name, int volume) {
  const SoundDesc* d = Named(name);
  if (!d) return;
  SimTrace("ScreenSound", static_cast<int32_t>(d - g_SoundDescs), volume);
  SfxPlay(d, 0, volume, -1, 0);
}

void StopScreenSound(const char* name) {
  if (const SoundDesc* d = Named(name)) SfxStopByName(d);
}

/*
 * Rolls about once a second for a rare background sound, once the last one is long enough past.
 * AmbientSoundTick holds both gates, then lets the current screen decide sound and volume. Its two
 * tick counts are shared: AmbientSoundResetTimer presets them, and the branch that runs usually
 * moves g_AmbientLastPlay on.
 */
#include "screens/main/ambient_sound.h"

#include <cstdlib>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/backend/backend.h"
#include "platform/core/random.h"
#include "render/sound/ambient_sounds.h"
#include "screens/campaign/campaign.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_tick.h"
#include "sim/clock/sim_trace.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/state/view_state.h"

uint32_t g_AmbientLastCheck = 0;
uint32_t g_AmbientLastPlay = 0;

namespace {

void Play(int row, int volume) {
  SimTrace("SfxPlay", row, volume);
  SfxPlay(&g_SoundDescs[row], 0, volume, -1, 0);
}

// Birds over the map, by zoom, nearby buildings, terrain and season.
void MapSound(uint32_t now) {
  const int32_t* view = FindGameViewData();
  // Without a view d is 7, which leaves only the jungle sound possible.
  const int32_t d = view ? 7 - view[kViewWordZoom] : 7;
  if (AmbientSoundState.roost_volume != 0 && d < 3) {
    Play(kSoundRoost, AmbientSoundState.roost_volume);
  } else if (AmbientSoundState.jungle_volume != 0) {
    Play(kSoundAfrica, AmbientSoundState.jungle_volume);
  } else {
    int volume = 0;
    switch (d) {
      case 2: volume = 40; break;
      case 3: volume = 70; break;
      case 4: volume = 100; break;
      case 5: volume = 30; break;
      default: break;
    }
    if (volume != 0) {
      const int month = g_GameState.date.month;
      const bool migration = (month >= 3 && month <= 5) || (month >= 9 && month <= 11);
      Play(AmbientSoundState.flyby_near ? kSoundFlyBy : migration ? kSoundGeese : kSoundHawk, volume);
    }
  }
  // The wait starts again whether or not a sound played.
  g_AmbientLastPlay = now;
}

// Pigeons over the campaign panorama, loudest around its middle.
void CampaignSound(uint32_t now) {
  // g_AmbientLastPlay stays as it was, so the next check may roll again.
  if (g_CampaignState == 1) return;
  // Dated ahead, so the next sound needs over 95000 ticks, not 65000.
  g_AmbientLastPlay = now + 30000;
  const int64_t s = std::llabs(static_cast<int64_t>(g_CampaignScrollOffset) - 701);
  const int64_t t = s * 40 / 2048;
  // At distance 512 t is 10 and the volume 90; at 513 it drops to 80. From 3380 on the floor of 25
  // holds.
  int64_t volume = s < 513 ? 100 - t : 90 - t;
  if (volume < 25) volume = 25;
  Play(kSoundPigeons, static_cast<int>(volume));
}

}  // namespace

void AmbientSoundResetTimer() {
  const uint32_t now = BackendGetTicks();
  g_AmbientLastCheck = now;
  g_AmbientLastPlay = now - 30000;
}

void AmbientSoundTick() {
  const uint32_t now = BackendGetTicks();
  if (TicksSince(now, g_AmbientLastCheck) < 1000) return;
  // These sounds never touch the game: the library's generator serves.
  const int32_t sinceCheck = TicksSince(now, g_AmbientLastCheck);
  // After exactly 1000 ticks only a draw of 0 passes, after 1016 also a 1: a longer gap between
  // checks raises the odds to match.
  if (TicksSince(now, g_AmbientLastPlay) > 65000 && RandomRangeLibc(0, 300) * 1000 < sinceCheck) {
    switch (g_CurrentScreenMode) {
      case 1:
        MapSound(now);
        break;
      case 4:
      case 5:
      case 10:
        Play(kSoundTrainIn, 90);
        g_AmbientLastPlay = now;
        break;
      case 12:
        CampaignSound(now);
        break;
      default:
        break;
    }
  }
  g_AmbientLastCheck = now;
}

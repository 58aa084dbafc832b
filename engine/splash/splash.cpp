#include "engine/splash/splash.h"

#include "engine/loose_files.h"
#include "engine/sound/sound_clock.h"
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"
#include "platform/port/jorv_bmp.h"
#include "platform/port/jorv_paths.h"

void ShowSplashScreen() {
  const uint32_t deadline = SoundNow() + kSplashWaitMs;
  BackendSurface* screen = BackendGetVideoSurface();
  char path[4096];
  if (!screen || !jorv_find_data_file(kSplashFileName, path, sizeof path)) return;
  if (!jorv_show_bmp_centered(path, screen)) return;
  // Only a key or button press ends the wait, and only that event is taken.
  BackendEvent ev;
  for (;;) {
    const bool taken = BackendTakeKeyOrButtonDown(&ev) != 0;
    SoundSleep(10);
    if (taken || static_cast<int32_t>(SoundNow() - deadline) >= 0) break;
  }
}

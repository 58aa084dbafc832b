// cdv_demo: opens the game's window and runs until it is closed.
#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "platform/backend/backend_video.h"

int main() {
  if (BackendInit(kBackendInitVideo) < 0) {
    std::fprintf(stderr, "Couldn't initialize SDL: %s\n", BackendGetError());
    return 1;
  }
  BackendSetCaption("Cindervale", "Cindervale");
  if (!BackendSetVideoMode(1024, 768, 16, 0)) {
    std::fprintf(stderr, "Couldn't open the display: %s\n", BackendGetError());
    BackendQuit();
    return 1;
  }
  for (;;) {
    BackendEvent ev;
    while (BackendPollEvent(&ev))
      if (ev.type == kBackendEventQuit) {
        BackendQuit();
        return 0;
      }
    BackendDelay(10);
  }
}

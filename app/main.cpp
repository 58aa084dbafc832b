// cdv_demo: the process entry. Everything after SDL's start happens in
// GameWinMain, which ends only through ShutDown.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend/backend.h"
#include "platform/backend/backend_events.h"
#include "platform/core/random.h"
#include "platform/port/jorv_clipboard.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"
#include "app/startup/startup.h"

int main(int argc, char** argv) {
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_register_standard_options();
  jorv_register_option("compress", 'z', "Compress save games and scenarios", 0);
  jorv_startup(argc, argv, "");

  uint32_t flags = kBackendInitEventThread | kBackendInitVideo;
  if (!jorv_get_config_bool("nocdrom")) flags |= kBackendInitCdrom;
  if (BackendInit(flags) < 0) {
    std::fprintf(stderr, "Couldn't initialize SDL: %s\n", BackendGetError());
    std::exit(1);
  }
  jorv_enable_selection_events();
  // Text fields (a saved game's name, chat) take the characters of the keys.
  BackendEnableUnicode(1);
  LibcRandomSeed(ProfileSeedOr(static_cast<uint32_t>(std::time(nullptr))));
  GameWinMain();
  return 0;
}

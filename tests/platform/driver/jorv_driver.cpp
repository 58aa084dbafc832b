// Start-up as the game does it, then the resulting configuration on standard
// output as "key=value" lines ("key" alone for a key set without a value).
#include <cstdio>

#include "platform/port/jorv_config.h"
#include "platform/port/jorv_options.h"

int main(int argc, char** argv) {
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_register_standard_options();
  jorv_register_option("compress", 'z', "Compress save games and scenarios", kJorvOptionNone);
  jorv_startup(argc, argv, "");
  for (const jorv_config_entry* e = jorv_config_first(); e; e = e->next) {
    if (e->value) std::printf("%s=%s\n", e->key, e->value);
    else std::printf("%s\n", e->key);
  }
  return 0;
}

// The settings-file reader over arbitrary bytes, then the image it makes of
// what it took, which must read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "scenario/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (SettingsReset(), SettingsDefaultsFor(300, 64), true);
  (void)ready;
  if (!SettingsReadImage(data, size)) return 0;
  unsigned char image[kSettingsFileSize];
  if (SettingsFileImage(image)) {
    unsigned char again[kSettingsFileSize];
    if (!SettingsReadImage(image, sizeof image) || !SettingsFileImage(again) ||
        std::memcmp(image, again, sizeof image) != 0)
      std::abort();
  }
  return 0;
}

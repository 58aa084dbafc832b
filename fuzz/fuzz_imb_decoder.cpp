// The data kit's own image-set reader and frame drawer over arbitrary bytes:
// a bad item is refused or drawn within the picture, never read past its end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/imb_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::vector<ImbImage> images;
  std::string error;
  if (!ImbDecode(bytes, &images, &error)) return 0;
  const std::vector<uint8_t> colours(768, 7);
  const uint8_t tint[3] = {1, 2, 3};
  RgbPicture target(64, 64);
  for (const ImbImage& im : images)
    for (const ImbSequence& s : im.sequences)
      for (const ImbFrame& f : s.frames) ImbDrawFrame(f, colours, tint, 8, 8, &target);
  return 0;
}

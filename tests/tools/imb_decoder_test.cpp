// The kit's own image-set reader over hostile items: a frame larger than the
// game reads is refused by the reader and by the drawer, in no time whatever
// its sides claim.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/imb_decoder.h"
#include "tools/lib/imb_writer.h"

namespace {

// One image of one sequence holding the frame, at level 0 of layer 0.
std::string OneFrame(const ImbFrame& frame) {
  ImbImage image;
  ImbSequence sequence;
  sequence.frames.push_back(frame);
  image.sequences.push_back(sequence);
  return ImbEncode({image});
}

TEST(ImbDecoder, FramesLargerThanTheGameReadsAreRefused) {
  struct Case {
    uint32_t width, height, encoding;
  } cases[] = {
      {0, 0xFFFFFFFFu, kImbEncodingPlain},  // no data, four billion rows
      {0xFFFFFFFFu, 0, kImbEncodingPlain},
      {32769, 0, kImbEncodingPlain},
      {1, 32769, kImbEncodingRle},
  };
  const std::vector<uint8_t> colours(768, 7);
  const uint8_t tint[3] = {1, 2, 3};
  for (const Case& k : cases) {
    ImbFrame frame;
    frame.width = k.width;
    frame.height = k.height;
    frame.encoding = k.encoding;
    if (k.encoding == kImbEncodingRle) frame.data = std::string(1, '\xC0');
    std::vector<ImbImage> images;
    std::string error;
    EXPECT_FALSE(ImbDecode(OneFrame(frame), &images, &error)) << k.width << " x " << k.height;
    EXPECT_NE(error.find("pixels"), std::string::npos) << error;
    RgbPicture target(4, 4);
    EXPECT_FALSE(ImbDrawFrame(frame, colours, tint, 0, 0, &target)) << k.width << " x " << k.height;
  }
  // The largest side the game takes still reads and draws.
  ImbFrame frame;
  frame.width = 32768;
  frame.height = 1;
  frame.data = std::string(32768, '\x01');
  std::vector<ImbImage> images;
  std::string error;
  EXPECT_TRUE(ImbDecode(OneFrame(frame), &images, &error)) << error;
  RgbPicture target(4, 4);
  EXPECT_TRUE(ImbDrawFrame(frame, colours, tint, 0, 0, &target));
}

}  // namespace

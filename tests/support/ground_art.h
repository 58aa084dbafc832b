// The terrain art of the data kit made in memory and installed where the map
// renderer looks for it (ground, track, borders, river, ocean, wall strata,
// flat colours), in the current display depth, for pictures and benchmarks.
#pragma once
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"

namespace cdv_test {

class GroundArt {
 public:
  GroundArt() = default;
  ~GroundArt() { Release(); }
  GroundArt(const GroundArt&) = delete;
  GroundArt& operator=(const GroundArt&) = delete;
  // Loads for the current pixel format (8-bit: call UseKitPalette first);
  // with animatedWater the water of the animated style replaces the plain.
  bool Load(bool eight, bool animatedWater = false);
  // Makes the art now. Making it sets the terrain tables up afresh, so a
  // test that builds a world calls this before setting up the world's.
  static void Prepare();
  void Release();

 private:
  void BuildFlatColours(bool eight);
  std::vector<ImageList*> sets_;
  ShadeTable table_{};
};

// The kit's palette 1 and its inverse cube as the display's.
void UseKitPalette();

}  // namespace cdv_test

// Sprite sets made in memory from the data kit's painters (or from images a
// test draws), decoded with the kit's plain colour table, for pictures and
// benchmarks of what stands on the map.
#pragma once
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/shade_table.h"
#include "tools/lib/imb_writer.h"

namespace cdv_test {

class SpriteArt {
 public:
  SpriteArt() = default;
  ~SpriteArt() { Release(); }
  SpriteArt(const SpriteArt&) = delete;
  SpriteArt& operator=(const SpriteArt&) = delete;
  // A list of the images, owned here; null when they do not decode.
  ImageList* Add(const std::vector<ImbImage>& images);
  // The kit's ground-feature sets of every kind, of one rotation (-1: all),
  // installed where the map paint looks for them.
  bool LoadFeatureSets(int rotation = -1);
  void Release();

 private:
  bool EnsureTable();
  std::vector<ImageList*> lists_;
  ShadeTable table_{};
  bool tableReady_ = false;
  bool featuresInstalled_ = false;
};

// A box of w x h level-0 pixels in colour index, standing on its anchor, with
// a shadow of the same size beside it.
ImbImage SpriteBox(int w, int h, uint8_t index);

}  // namespace cdv_test

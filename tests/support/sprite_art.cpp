/*
 * Turns painted images into decoded sprite lists for drawing. Images are encoded and decoded again
 * in memory, then tied to one colour table that is built on first use and shared by the lists.
 * Feature sets take the same path and are also entered in the global table by rotation and kind.
 * Release undoes this in reverse, and a later Add builds the table afresh.
 */
#include "tests/support/sprite_art.h"

#include <string>

#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/kit_names.h"
#include "world/map/rotation_images.h"

std::string KitPlainColourTableItem();

namespace cdv_test {

bool SpriteArt::EnsureTable() {
  if (tableReady_) return true;
  const std::string bytes = KitPlainColourTableItem();
  char error[200];
  tableReady_ = ShadeTableDecode(&table_, reinterpret_cast<const uint8_t*>(bytes.data()),
                                 static_cast<uint32_t>(bytes.size()), error, sizeof error);
  return tableReady_;
}

ImageList* SpriteArt::Add(const std::vector<ImbImage>& images) {
  if (!EnsureTable()) return nullptr;
  const std::string imb = ImbEncode(images);
  ImageList* list = new ImageList{};
  char error[200];
  if (!ImageListDecode(reinterpret_cast<const uint8_t*>(imb.data()), static_cast<uint32_t>(imb.size()), list, error,
                       sizeof error)) {
    delete list;
    return nullptr;
  }
  for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = &table_;
  ImageListClearColourZero(list);
  lists_.push_back(list);
  return list;
}

bool SpriteArt::LoadFeatureSets(int rotation) {
  for (const KitFeatureSet& f : KitFeatureSets()) {
    // Kind and rotation index the global table below, so out-of-range sets are skipped.
    if (f.kind < 1 || f.kind > 13 || f.rotation < 0 || f.rotation > 3) continue;
    if (rotation >= 0 && f.rotation != rotation) continue;
    ImageList* list = Add(ArtFeatureSet(f).images);
    if (!list) return false;
    g_GroundFeatureImageSets[f.rotation][f.kind] = list;
  }
  featuresInstalled_ = true;
  return true;
}

void SpriteArt::Release() {
  if (featuresInstalled_)
    for (auto& row : g_GroundFeatureImageSets)
      for (ImageList*& list : row) list = nullptr;
  featuresInstalled_ = false;
  for (ImageList* list : lists_) {
    // The images only borrow the shared table, so they drop it before their list is destroyed; its
    // data is freed last.
    for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = nullptr;
    ImageListDestroy(list, 0);
    delete list;
  }
  lists_.clear();
  if (tableReady_) ShadeTableFreeData(&table_);
  tableReady_ = false;
}

// With w 10 and h 20 the box spans x -5 to 5 and y -20 to 0, and its shadow x 5 to 15 and y 0 to
// 2.
ImbImage SpriteBox(int w, int h, uint8_t index) {
  ArtCanvas c(2 * w + 8, h + 8, w + 4, h + 4);
  c.FillRect(-w / 2, -h, w, h, ImbIndex(index));
  c.Shadow({{static_cast<double>(w / 2), 0}, {static_cast<double>(w / 2 + w), 0},
            {static_cast<double>(w / 2 + w), static_cast<double>(2)}, {static_cast<double>(w / 2), 2}});
  return ArtSpriteImage(c, 0);
}

}  // namespace cdv_test

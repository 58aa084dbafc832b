#include "render/objects/building_reach.h"

#include <algorithm>

#include "platform/core/image_list.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"
#include "world/state/shared_images.h"

namespace {

// A building's drawing point lies this many base pixels below the top
// vertex of its front tile.
constexpr int64_t kBase = 32;
constexpr int kSharedFlags = 12, kSharedDecorations = 24;

// Grows the box (x0, y0, x1, y1) by every frame of the image at every level
// and layer, drawn at (dx, dy); a frame of level L counts 2^L base pixels a
// pixel, however far the level drawn shrinks it further.
void GrowByImage(Image* image, int32_t dx, int32_t dy, int64_t box[4], bool* any) {
  if (!image) return;
  for (int level = 0; level < 6; ++level)
    for (int layer = 0; layer < 2; ++layer) {
      const ImageSequence* s = ImageGetSequence(image, level, layer);
      if (!s || !s->frames) continue;
      for (uint32_t f = 0; f < s->frameCount; ++f) {
        const ImageFrame& fr = s->frames[f];
        const int k = static_cast<int>(std::min<uint32_t>(fr.level, 5));
        const int64_t x0 = static_cast<int64_t>(fr.x) * (1 << k), y0 = static_cast<int64_t>(fr.y) * (1 << k);
        const int64_t x1 = (static_cast<int64_t>(fr.x) + fr.width) * (1 << k);
        const int64_t y1 = (static_cast<int64_t>(fr.y) + fr.height) * (1 << k);
        if (!*any) box[0] = x0 + dx, box[1] = y0 + dy, box[2] = x1 + dx, box[3] = y1 + dy;
        box[0] = std::min(box[0], x0 + dx), box[1] = std::min(box[1], y0 + dy);
        box[2] = std::max(box[2], x1 + dx), box[3] = std::max(box[3], y1 + dy);
        *any = true;
      }
    }
}

// What the reach was worked out from: the sets' addresses and contents.
uint64_t SetsSignature(int r) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int t = 0; t < kBuildingTypeCount; ++t)
    for (int style = 0; style < 6; ++style) {
      const ImageList* list = g_BuildingTypeImageSets[t][r][style];
      mix(reinterpret_cast<uintptr_t>(list));
      if (list) mix((static_cast<uint64_t>(list->itemId) << 32) | list->imageCount);
    }
  for (int shared : {kSharedFlags, kSharedDecorations}) {
    const ImageList* list = g_SharedImages[shared].images;
    mix(reinterpret_cast<uintptr_t>(list));
    if (list) mix((static_cast<uint64_t>(list->itemId) << 32) | list->imageCount);
  }
  return h;
}

PictureReach WorkOutReach(int r) {
  // Box of every picture around a building's drawing point.
  int64_t box[4] = {0, 0, 0, 0};
  bool any = false;
  ImageList* decorations = g_SharedImages[kSharedDecorations].images;
  // Every company logo, as drawn at (0, 0).
  int64_t logos[4] = {0, 0, 0, 0};
  bool anyLogo = false;
  if (ImageList* flags = g_SharedImages[kSharedFlags].images)
    for (uint32_t i = 0; i < flags->imageCount; ++i) GrowByImage(ImageListGet(flags, i), 0, 0, logos, &anyLogo);
  for (int t = 0; t < kBuildingTypeCount; ++t) {
    const BuildingPartLayout* layout = BuildingPartLayoutOf(t);
    bool drawn = false;
    for (int style = 0; style < 6; ++style) {
      ImageList* list = g_BuildingTypeImageSets[t][r][style];
      if (!list) continue;
      drawn = true;
      if (layout) {
        for (int i = 0; i < 2; ++i)
          GrowByImage(ImageListGet(list, layout->image[r][i]), layout->dx[r][i], layout->dy[r][i], box, &any);
      } else {
        for (uint32_t i = 0; i < list->imageCount; ++i) GrowByImage(ImageListGet(list, i), 0, 0, box, &any);
      }
    }
    if (!drawn) continue;
    if (anyLogo) {
      // The company flag: 69 base pixels and the type's flag height above
      // the top vertex, 19 to the left.
      const int64_t fx = -19, fy = -kBase - 69 - BuildingFlagHeight(t);
      const int64_t flag[4] = {logos[0] + fx, logos[1] + fy, logos[2] + fx, logos[3] + fy};
      if (!any) std::copy(flag, flag + 4, box);
      box[0] = std::min(box[0], flag[0]), box[1] = std::min(box[1], flag[1]);
      box[2] = std::max(box[2], flag[2]), box[3] = std::max(box[3], flag[3]);
      any = true;
    }
    const BuildingType& type = g_BuildingTypes[t];
    const uint32_t emitters = std::min<uint32_t>(type.emitterCount, 4);
    for (uint32_t i = 0; i < emitters && decorations; ++i) {
      if (type.emitters[i] >= kBuildingEffectPointCount) continue;
      const BuildingEffectPoint& e = g_BuildingEffectPoints[type.emitters[i]];
      int32_t dx, dy;
      if (DecorationOffset(e, r, &dx, &dy))
        GrowByImage(ImageListGet(decorations, DecorationImage(e)), dx, dy, box, &any);
    }
  }
  if (!any) return {0, 0, 0};
  static constexpr int64_t kLimit = 1 << 20;
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(v, 0), kLimit)); };
  return {clamp(-(box[1] + kBase)), clamp(box[3] + kBase), clamp(std::max(-box[0], box[2]))};
}

struct Cached {
  bool valid;
  uint64_t signature;
  PictureReach reach;
};
Cached g_Reach[4];

}  // namespace

PictureReach BuildingPictureReach(int rotation) {
  const int r = rotation & 3;
  const uint64_t signature = SetsSignature(r);
  if (!g_Reach[r].valid || g_Reach[r].signature != signature) g_Reach[r] = {true, signature, WorkOutReach(r)};
  return g_Reach[r].reach;
}

ObjectMargins FixedObjectMargins(int shift, int rotation) {
  return {290 >> shift, 360 >> shift, ((rotation & 3) == 2 ? 60 : 4) >> shift};
}

ObjectMargins BuildingObjectMargins(int shift, int rotation) {
  const ObjectMargins fixed = FixedObjectMargins(shift, rotation);
  const PictureReach reach = BuildingPictureReach(rotation);
  // Two pixels cover the rounding of the shifted picture and tile positions.
  auto widen = [shift](int32_t margin, int32_t reach) {
    return reach > 0 ? std::max(margin, (reach >> shift) + 2) : margin;
  };
  return {widen(fixed.side, reach.side), widen(fixed.below, reach.up), widen(fixed.above, reach.down)};
}

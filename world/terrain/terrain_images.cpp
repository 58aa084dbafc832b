#include "world/terrain/terrain_images.h"

#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "platform/core/pack.h"
#include "world/state/game_data_access.h"
#include "world/state/view_notify.h"

TerrainImageLists g_TerrainImageLists;
ImageList* StrataImageLists[5];

namespace {

constexpr int kWaterStyleSetting = 56;

// Set by the start-up, cleared once the sets are read: the sets are a third of
// what start-up would read from the main pack, and nothing shows them before
// the first world.
bool g_TerrainImagesWaiting = false;

void Release(ImageList*& list) {
  if (list) ResRelease(list);
  list = nullptr;
}

}  // namespace

void LoadWaterImages() {
  // Sets still waiting for their first world take the style then in force.
  if (g_TerrainImagesWaiting) return;
  ImageList** lists = g_TerrainImageLists.lists;
  ImageList* oldRiver = lists[kTerrainImagesRiver];
  ImageList* oldOcean = lists[kTerrainImagesOcean];
  ImageList* oldBeach = lists[kTerrainImagesBeach];
  if (GameSettingsWordAt(kWaterStyleSetting) == 0) {
    lists[kTerrainImagesRiver] = ResLoadImage(kPlainWaterImageNames[0]);
    lists[kTerrainImagesOcean] = ResLoadImage(kPlainWaterImageNames[1]);
    lists[kTerrainImagesBeach] = nullptr;
  } else {
    lists[kTerrainImagesRiver] = ResLoadImage(kAnimatedWaterImageNames[0]);
    lists[kTerrainImagesOcean] = ResLoadImage(kAnimatedWaterImageNames[1]);
    lists[kTerrainImagesBeach] = ResLoadImage(kAnimatedWaterImageNames[2]);
  }
  // Colour 0 of river and beach images is see-through over the ground.
  ImageListClearColourZero(lists[kTerrainImagesRiver]);
  ImageListClearColourZero(lists[kTerrainImagesBeach]);
  Release(oldRiver);
  Release(oldOcean);
  Release(oldBeach);
}

void LoadTerrainImages() {
  ImageList** lists = g_TerrainImageLists.lists;
  lists[kTerrainImagesGround] = ResLoadImage(kGroundImageName);
  lists[kTerrainImagesTrack] = ResLoadImage(kTrackImageName);
  lists[kTerrainImagesDoubleTrack] = ResLoadImage(kDoubleTrackImageName);
  lists[kTerrainImagesTerritory] = ResLoadImage(kTerritoryImageName);
  LoadWaterImages();
  g_TerrainImageLists.loaded = 1;
  for (int i = 0; i < 5; ++i) StrataImageLists[i] = ResLoadImage(kStrataImageNames[i]);
}

void DeferTerrainImages() { g_TerrainImagesWaiting = !g_TerrainImageLists.loaded; }

void EnsureTerrainImages() {
  if (!g_TerrainImagesWaiting) return;
  g_TerrainImagesWaiting = false;
  // A reader may be inside an item of its own.
  PackPushPosition();
  LoadTerrainImages();
  PackPopPosition();
  g_ViewNotify.TerrainImagesClearColourZero();
}

void ReleaseTerrainImages() {
  g_TerrainImagesWaiting = false;
  for (ImageList*& list : g_TerrainImageLists.lists) Release(list);
  for (ImageList*& list : StrataImageLists) Release(list);
  g_TerrainImageLists.loaded = 0;
}

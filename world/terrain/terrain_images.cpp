#include "world/terrain/terrain_images.h"

#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "world/state/game_data_access.h"

TerrainImageLists g_TerrainImageLists;
ImageList* StrataImageLists[5];

namespace {

constexpr int kWaterStyleSetting = 56;

void Release(ImageList*& list) {
  if (list) ResRelease(list);
  list = nullptr;
}

}  // namespace

void LoadWaterImages() {
  ImageList** lists = g_TerrainImageLists.lists;
  ImageList* oldRiver = lists[kTerrainImagesRiver];
  ImageList* oldOcean = lists[kTerrainImagesOcean];
  ImageList* oldBeach = lists[kTerrainImagesBeach];
  if (GameSettingsWordAt(kWaterStyleSetting) == 0) {
    lists[kTerrainImagesRiver] = ResLoadImage("rivernan.imb");
    lists[kTerrainImagesOcean] = ResLoadImage("groceann.imb");
    lists[kTerrainImagesBeach] = nullptr;
  } else {
    lists[kTerrainImagesRiver] = ResLoadImage("riveran.imb");
    lists[kTerrainImagesOcean] = ResLoadImage("groceana.imb");
    lists[kTerrainImagesBeach] = ResLoadImage("grbeacha.imb");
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
  lists[kTerrainImagesGround] = ResLoadImage("ground.imb");
  lists[kTerrainImagesTrack] = ResLoadImage("tracks.imb");
  lists[kTerrainImagesDoubleTrack] = ResLoadImage("trackd.imb");
  lists[kTerrainImagesTerritory] = ResLoadImage("territor.imb");
  LoadWaterImages();
  g_TerrainImageLists.loaded = 1;
  static const char* const kStrata[5] = {"tembottm.imb", "temtran2.imb", "temwater.imb", "temtran1.imb",
                                         "temtsoil.imb"};
  for (int i = 0; i < 5; ++i) StrataImageLists[i] = ResLoadImage(kStrata[i]);
}

void ReleaseTerrainImages() {
  for (ImageList*& list : g_TerrainImageLists.lists) Release(list);
  for (ImageList*& list : StrataImageLists) Release(list);
  g_TerrainImageLists.loaded = 0;
}

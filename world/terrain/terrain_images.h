// The terrain image sets that stay loaded for the whole run.
#pragma once
#include <cstdint>

struct ImageList;

enum TerrainImageList {
  kTerrainImagesGround = 0,
  kTerrainImagesTerritory = 1,
  kTerrainImagesRiver = 2,
  kTerrainImagesTrack = 4,
  kTerrainImagesDoubleTrack = 5,
  kTerrainImagesOcean = 6,
  kTerrainImagesBeach = 7,
};

struct TerrainImageLists {
  ImageList* lists[8];  // 3 stays empty, and 7 without the animated water style
  int32_t loaded;
  int32_t waterImageOffset;  // makes the first water type image 0 of the ocean list
};

extern TerrainImageLists g_TerrainImageLists;
// The wall strata sets of the terrain editing views.
extern ImageList* StrataImageLists[5];

// Loads the river, ocean and beach sets of the current water style, then
// releases the sets they replace.
void LoadWaterImages();
// Loads every terrain and strata set.
void LoadTerrainImages();
// Releases every terrain and strata set.
void ReleaseTerrainImages();

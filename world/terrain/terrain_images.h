// The terrain image sets that stay loaded for the whole run once the first
// world has asked for them.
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

// Names of the sets, written here once for the loaders and the data generator.
inline constexpr const char* kGroundImageName = "ground.imb";
inline constexpr const char* kTrackImageName = "tracks.imb";
inline constexpr const char* kDoubleTrackImageName = "trackd.imb";
inline constexpr const char* kTerritoryImageName = "territor.imb";
// Water of the plain style (river, ocean) and of the animated style (river,
// ocean, beach).
inline constexpr const char* kPlainWaterImageNames[2] = {"rivernan.imb", "groceann.imb"};
inline constexpr const char* kAnimatedWaterImageNames[3] = {"riveran.imb", "groceana.imb", "grbeacha.imb"};
inline constexpr const char* kStrataImageNames[5] = {"tembottm.imb", "temtran2.imb", "temwater.imb", "temtran1.imb",
                                                     "temtsoil.imb"};
// The wall strata sets of the terrain editing views.
extern ImageList* StrataImageLists[5];

// Loads the river, ocean and beach sets of the current water style, then
// releases the sets they replace.
void LoadWaterImages();
// Loads every terrain and strata set.
void LoadTerrainImages();
// The start-up's part: the sets are wanted for the run but read only when
// EnsureTerrainImages first asks for them.
void DeferTerrainImages();
// Loads the deferred sets (LoadTerrainImages, then colour 0 of every terrain
// set cleared, as at start-up); nothing when none wait. Every world making
// asks, before anything can draw the map.
void EnsureTerrainImages();
// Releases every terrain and strata set.
void ReleaseTerrainImages();

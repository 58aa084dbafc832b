// The sprite sets of the map: buildings (per type, view rotation, station
// style and detail), vehicles (per row and view rotation), ground features
// (per kind and view rotation) and the world's shared sprite sets (smoke,
// decorations, bridges, masts, flags, logos, city and station symbols).
// Sprites are run-length frames drawn for levels 0-2, anchored at the
// centre of their tile (a map tile is a 128 x 64 diamond at level 0). A
// building's sprites are anchored at the centre of its front cell, the solid
// cell nearest the viewer in the set's rotation, and cover its solid cells.
//
// Image numbering:
//   building sets   image 0 the whole building; station sets also 1-3, the
//                   platform parts of its three other tiles
//   vehicle sets    one image per facing, clockwise from east in the view:
//                   8, or 4 for rows with half frames (symmetric cars)
//   feature sets    32 variants, growing in size
#pragma once
#include <vector>

#include "tools/lib/art_terrain.h"
#include "tools/lib/kit_names.h"

ArtSet ArtBuildingSet(const KitBuildingSet& b);
ArtSet ArtVehicleSet(const KitVehicleSet& v);
ArtSet ArtFeatureSet(const KitFeatureSet& f);

// A shared sprite set by its index in the shared image table, or an empty
// set when the entry is not a map sprite set.
std::vector<ImbImage> ArtSharedSprites(int index);
// A company logo set (slot 0-40): the emblem at 56 and 14 pixels, the big
// one drawn (kArtLogoInsetX, kArtLogoInsetY) from the drawing position.
constexpr int kArtLogoInsetX = 12, kArtLogoInsetY = 10;
std::vector<ImbImage> ArtLogoSet(int slot);

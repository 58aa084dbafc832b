// The terrain image sets: ground textures, track and double track, territory
// borders, rivers, ocean and beach in both water styles, wall strata and the
// fill textures. All are plain 8-bit squares (64 >> level pixels for levels
// 0-5, each level drawn; strata and fill textures 128 x 128 at level 0).
// Overlays (track, borders, rivers, beach) use index 0 for "terrain shows
// through".
//
// Image numbering follows the world's overlay frames:
//   ground.imb      the picture numbers of the terrain types: a class's plain
//                   pictures, then its blends with each higher class; the
//                   border pieces (group 2) and the shore class's beach
//                   pieces (group 3) are overlays with holes
//   tracks.imb      the frames of the world's track frame tables (pieces by
//   trackd.imb      exit mask, corners cut by a neighbour's diagonal; the
//                   double set adds the four corner joints)
//   territor.imb    5 border pieces by neighbour-run shape
//   rivernan.imb    18 river pieces; riveran.imb the same for 5 frames, one
//                   after the other
//   groceann.imb    the water class's plain pictures; groceana.imb the same
//                   for 16 frames, one after the other
//   grbeacha.imb    the 8 beach pieces for 32 frames, one after the other
//   strata, filltext 4 and 16 pictures of 128 x 128
// Pieces turned by a quarter are drawn for quarter 0: neighbour runs start
// north-east (the east side), river straights run north-south.
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The animated ocean: the map paint steps by 4 pictures a frame.
inline constexpr int kArtOceanFrames = 16, kArtOceanPicturesPerFrame = 4;

struct ArtSet {
  std::string name;
  std::vector<ImbImage> images;
};

// The track frame of the piece joining exits a and b (0..7), -1 when the
// world has no such piece.
int ArtTrackPiece(int a, int b);

// Every terrain set, named from the program's tables; with names, only those.
std::vector<ArtSet> ArtTerrainSets(const std::vector<std::string>& only = {});
// The fill textures ("filltext.imb", a shared set): one per terrain class.
std::vector<ImbImage> ArtFillTextures();

// How a terrain class looks, the one table behind its textures, its swatch
// in the editor and its flat colours (far view and overview map): a colour
// ramp of the master list, the middle shade and the texture's pattern.
struct ArtTerrainLook {
  int ramp, shade;
  int pattern;  // 0 speckle, 1 furrows, 2 ripples, 3 cracks, 4 blobs, 5 sparkle, 6 tufts
};
ArtTerrainLook ArtTerrainClassLook(int terrainClass);
// The master colour that stands for each picture of the ground set (its
// class's middle shade; a blend's lower class), by picture number.
std::vector<uint8_t> ArtGroundPictureColours();

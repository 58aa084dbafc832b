// The terrain image sets: ground textures, track and double track, territory
// borders, rivers, ocean and beach in both water styles, wall strata and the
// fill textures. All are plain 8-bit squares (64 >> level pixels for levels
// 0-5, each level drawn; strata and fill textures 128 x 128 at level 0).
// Overlays (track, borders, rivers, beach) use index 0 for "terrain shows
// through".
//
// Image numbering:
//   ground.imb      the picture numbers of the terrain types: a class's plain
//                   pictures, then its blends with each higher class
//   tracks.imb      28 pieces, one per pair of exits a < b of the 8 exits
//   trackd.imb      (0 N, 1 NE, 2 E, 3 SE, 4 S, 5 SW, 6 W, 7 NW; ArtTrackPiece)
//   territor.imb    16 border pieces by edge mask (1 N, 2 E, 4 S, 8 W)
//   rivernan.imb    16 river pieces by the mask of edges the river reaches;
//   riveran.imb     the animated one with 5 frames each
//   groceann.imb    the water class's plain pictures; groceana.imb with 16
//                   frames each
//   grbeacha.imb    16 shore pieces by the mask of edges with land, 32 frames
//   strata, filltext 4 and 16 pictures of 128 x 128
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

struct ArtSet {
  std::string name;
  std::vector<ImbImage> images;
};

// Index of the track piece joining exits a and b (a != b, 0..7).
int ArtTrackPiece(int a, int b);

// The terrain sets named from the program's tables, those want accepts
// (every one without it), in the same order.
std::vector<ArtSet> ArtTerrainSets(const std::function<bool(const std::string& name)>& want = nullptr);
// The fill textures ("filltext.imb", a shared set): one per terrain class.
std::vector<ImbImage> ArtFillTextures();

// What the map draws of a building type beyond its image set: the smoke and
// decoration points, the height of its company flag and the two-part layouts
// of the types drawn in two pieces. The data kit draws its sprites to match.
#pragma once
#include <cstdint>

struct BuildingEffectPoint;

constexpr int16_t kNoDecorationOffset = -999;

// A decoration point's place: map units (64 a tile) from the centre of the
// type's main cell, and the height of the point above the ground.
struct BuildingSpot {
  int32_t x, y, z;
};

// The image (in the decoration set), the interface colour index and the
// base-pixel offset from the building's drawing point in view rotation r
// (kNoDecorationOffset: not drawn in that rotation) of effect point e.
uint8_t DecorationImage(const BuildingEffectPoint& e);
uint8_t DecorationColour(const BuildingEffectPoint& e);
bool DecorationOffset(const BuildingEffectPoint& e, int rotation, int32_t* dx, int32_t* dy);
// Where effect point e stands (the chimney top the smoke rises from).
BuildingSpot DecorationSpot(int e);

// Base pixels by which a building's company flag stands above its tile.
int32_t BuildingFlagHeight(int type);

// Types drawn in two pieces, so that trains and neighbours can pass between
// them: per view rotation and part the image and its base-pixel offset from
// the building's drawing point.
struct BuildingPartLayout {
  uint8_t image[4][2];
  int16_t dx[4][2], dy[4][2];
  // The footprint half of each part in map units from the main cell's
  // centre (x0, y0, x1, y1), for the art.
  int16_t half[2][4];
};
// The layout of a type, or null when it is drawn in one piece.
const BuildingPartLayout* BuildingPartLayoutOf(int type);

// Map-space point turned by view rotation r and projected to base pixels
// (a tile is a 64 x 32 diamond).
void BuildingSpotToScreen(int rotation, int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy);

// Fills the effect points' images, colours and offsets and the part layouts
// from the derived footprints (start-up, after the footprints).
void BuildingSpritesInit();

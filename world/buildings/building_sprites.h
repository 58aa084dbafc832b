// What the map draws of a building type beyond its image set: the smoke and
// decoration points, the height of its company flag and the two-part layouts
// of the types drawn in two pieces. The data kit draws its sprites to match.
#pragma once
#include <cstdint>

struct BuildingEffectPoint;
struct BuildingType;

constexpr int16_t kNoDecorationOffset = -999;

// Map units of a building's pictures and points: a tile is 128 units square,
// which projects to the map's 128 x 64 base-pixel diamond.
constexpr int32_t kBuildingTileUnits = 128;

// A decoration point's place: map units from the centre of the type's main
// cell, and the height of the point above the ground.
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
  // centre (x0, y0, x1, y1), for the art; the offsets above place each
  // half's centre seen from the front cell of the rotation.
  int16_t half[2][4];
};
// The layout of a type, or null when it is drawn in one piece.
const BuildingPartLayout* BuildingPartLayoutOf(int type);

// Map-space point turned the way the map turns in view rotation r and
// projected to base pixels (a tile of 128 units is a 128 x 64 diamond).
void BuildingSpotToScreen(int rotation, int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy);
// A map vector (x east, y south) in the axes of view rotation r: x grows to
// the lower right of the screen and y to the lower left, as the map draws.
void BuildingTurnToView(int rotation, double mx, double my, double* vx, double* vy);

// The footprint cell (row, column) the map draws a type's pictures from in
// view rotation r: its solid cell nearest the viewer, as placement picks
// each building's front cell. False when the type has no solid cell.
bool BuildingFrontCell(const BuildingType& t, int rotation, int* row, int* col);
// The map position of a footprint cell's centre, in map units from the
// centre of the type's main cell.
void BuildingCellCentre(const BuildingType& t, int row, int col, int32_t* x, int32_t* y);

// Fills the effect points' images, colours and offsets and the part layouts
// from the derived footprints (start-up, after the footprints).
void BuildingSpritesInit();

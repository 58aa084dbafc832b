// How far the pictures of buildings reach from the tile they are drawn from,
// so that the paint walks every tile whose building can show in a view.
#pragma once
#include <cstdint>

// Base pixels (zoom 7) from the top vertex of a building's front tile: how
// far its pictures (parts, shadows and decorations) reach up, down and to
// either side, over every building image set loaded for a view rotation.
struct PictureReach {
  int32_t up, down, side;
};
// Worked out again only when the loaded sets of rotation r change.
PictureReach BuildingPictureReach(int rotation);

// The object margins of a paint at zoom shift s in rotation r, in view
// pixels: the fixed ones, and those widened to the building pictures.
struct ObjectMargins {
  int32_t side, below, above;
};
ObjectMargins FixedObjectMargins(int shift, int rotation);
ObjectMargins BuildingObjectMargins(int shift, int rotation);

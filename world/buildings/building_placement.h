// Where a building type may stand, the building at a cell, its demolition,
// and the making of a building record.
#pragma once
#include <cstdint>


// Whether the type may stand at placement position (x, y): every footprint
// cell on the map, on the right ground, free of other buildings, rivers,
// track and (unless ignoreTags) editor tags; a station (with stationTrackTest)
// also needs straight track, or room to lay it, through its entrance. The
// outputs are written only when the entrance test passed. allowedBuilding
// (0 for none) names a building whose own cells and station do not refuse.
bool CanPlaceBuilding(int32_t x, int32_t y, int32_t type, int32_t company, int ignoreTags, uint32_t allowedBuilding,
                      int stationTrackTest, int32_t* outUnconnected, int32_t* outTrackNeeded, int needGround);
// Removes the building at the cell: in the map editor it is deleted, in a
// game destroyed (its station with it). 0 when the cell holds none.
int32_t DemolishBuildingAt(int32_t x, int32_t y);
// Allocates and sets up a building without testing the site; its id, or 0
// when the pool is full.
uint32_t CreateBuilding(int32_t x, int32_t y, int32_t type, int32_t preview, int32_t owner, int32_t city,
                        int32_t style);
// Whether a station of the size and orientation can have its anchor on
// (x, y) across a track line running in direction d.
bool StationFitsOnTrack(int32_t x, int32_t y, int32_t size, int32_t company, int32_t orientation, int32_t d);

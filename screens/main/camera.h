// The camera: keeping a followed train in the main view and the info panel's
// small view on its train or station.
#pragma once
#include <cstdint>

struct MapView;

// The train the main view follows; 0 none.
extern uint32_t FollowedTrain;

// Scrolls the view so that cell (x, y) (x not -1), else a station, else a
// train lies in its middle.
void CameraCenterOn(MapView* view, uint32_t train, uint32_t station, int32_t x, int32_t y);
// Keeps the followed train in the main view and runs the timed info-panel
// pages; map screen only.
void CameraUpdateFollow();

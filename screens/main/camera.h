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
// A press on the info panel's small view: the main view looks at the cell of
// the station's building (page 3) or of the train's lead unit (page 2).
void CameraLookAtPanelObject(MapView* view, int32_t page, int32_t id);
// Keeps the followed train in the main view and runs the timed info-panel
// pages; map screen only.
void CameraUpdateFollow();

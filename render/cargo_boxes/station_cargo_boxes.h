// Station cargo boxes: while the overview tool shows stations, the main view
// draws beside every station a box with a pointer to it, the cargo the
// station offers with the amounts waiting, and two bar gauges of the
// station's revenue this year (shipped from it, delivered to it).
#pragma once
#include <cstdint>

// At most this many cargo lines fit in a box.
constexpr int kCargoBoxLines = 7;
// A gauge shows at most this many segments (13 rows of 8).
constexpr int kCargoBoxSegments = 104;
// What one segment stands for, and one quarter of it.
constexpr int32_t kCargoBoxSegmentValue = 10000;
constexpr int32_t kCargoBoxQuarterValue = 2500;

// The last pass of a main-view paint, after the map's front walls: the boxes
// of every station, drawn into the paint's bitmap and clipped to its clip
// rectangle. Nothing unless the station sub-mode is on and the view is the
// main view.
void PaintStationCargoBoxes();

// The segments a gauge shows for a counter: whole segments, and the quarter
// rows (1-3) of the last one when it is only partly filled (0: full).
struct CargoBoxGauge {
  int32_t segments;
  int32_t quarters;
};
CargoBoxGauge CargoBoxGaugeFor(int32_t counter);

// The rich text of one cargo line: the short cargo name, capitalised, and
// the amount right-justified in tabular digits, padded by a blank below 10 so
// that the columns line up. A heap text sized to it (the caller frees it);
// null when out of memory.
char* CargoBoxLineText(int cargo, int32_t amount);

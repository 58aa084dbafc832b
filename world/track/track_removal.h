// Removing track: exits of one cell, every track of a rectangle together with
// the half-tracks that point into it, and one cell with the rest of its
// bridge or water span. Each runs for real (reason null) or as a trial that
// names the first reason against the removal and puts everything back.
#pragma once
#include <cstdint>

// Reasons a trial reports (0 none).
enum TrackRemoveReason : int32_t {
  kRemoveStation = 1,       // a station stands on the cell
  kRemoveForeignTrack = 2,  // the track belongs to another company
  kRemoveTrain = 3,         // a train is on the track
  kRemoveUndrawable = 5,    // a cell around would keep a shape without a drawing
};

// Removes the exits in mask from the cell's track; 1 when some were removed.
int32_t TrackRemoveExits(int32_t x, int32_t y, uint8_t mask, int32_t company, int32_t* reason);
// Removes all track of an inclusive rectangle and the half-tracks pointing
// into what was removed.
void TrackRemoveRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t company, int32_t* reason);
// Removes the track of one cell with the rest of its bridge or water span.
void ClearTile(int32_t x, int32_t y, int32_t company, int32_t* reason);

/*
 * Accepts a cell rectangle, ignores its corners and changes no state.
 */
#include "world/track_drawing.h"

void UpdateTrackTilesInRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  (void)x0;
  (void)y0;
  (void)x1;
  (void)y1;
}

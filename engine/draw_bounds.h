// The rectangle and switches through which drawing passes measure and clip
// what they draw.
#pragma once
#include <cstdint>

struct DrawRect {
  int32_t x0, y0, x1, y1;  // inclusive corners; empty while x1 < 0
};
extern DrawRect DrawBounds;
// Set: primitives draw nothing and grow DrawBounds by what they would draw.
extern uint32_t MeasureMode;
// Set: primitives clip to DrawBounds.
extern uint32_t ClipMode;
// Set: only animated frames that changed since the previous tick are drawn.
extern uint32_t AnimationPass;

// Empties DrawBounds so that the first growth sets it.
void ResetDirtyRect();

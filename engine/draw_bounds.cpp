/*
 * Defines the shared DrawBounds, empty at start, and its cleared switches.
 */
#include "engine/draw_bounds.h"

DrawRect DrawBounds = {10000, 10000, -1, -1};
uint32_t MeasureMode = 0;
uint32_t ClipMode = 0;
uint32_t AnimationPass = 0;

void ResetDirtyRect() { DrawBounds = {10000, 10000, -1, -1}; }

#include "world/grades.h"

double TrackGradeBetweenExits(int32_t vertex, int a, int b) {
  (void)vertex;
  (void)a;
  (void)b;
  return 0.0;
}

// Shores are left as they are until the terrain surface fits them to water.
void FixShoreTilesRect(int32_t, int32_t, int32_t, int32_t) {}

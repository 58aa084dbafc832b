#include "world/grades.h"

double TrackGradeBetweenExits(int32_t vertex, int a, int b) {
  (void)vertex;
  (void)a;
  (void)b;
  return 0.0;
}

// Nothing is cleared: every area is refused, without a message, until area
// clearing exists.
#include "world/area_clearing.h"

int ClearArea(int32_t, int32_t, int32_t, int32_t, int, int32_t* costOut, int32_t* reasonOut, int, int) {
  if (costOut) *costOut = 0;
  if (reasonOut) *reasonOut = 0;
  return 0;
}

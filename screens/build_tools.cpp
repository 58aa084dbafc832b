#include "screens/build_tools.h"

void SetBuildTool(int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5) {
  (void)mode;
  (void)p1;
  (void)p2;
  (void)p3;
  (void)p4;
  (void)p5;
}

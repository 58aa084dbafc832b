// The map paint reads the overview tool's sub-mode through the query the
// screens install: the first parameter while tool 17 is current.
#include <gtest/gtest.h>

#include "render/paint/map_paint.h"
#include "screens/tools/build_tools.h"

TEST(OverviewTool, TheMapPaintSeesItsSubModeOnlyWhileItIsCurrent) {
  const struct Case {
    int32_t mode, p1, seen;
  } kCases[] = {{17, 0, 0}, {17, 1, 1}, {17, 4, 4}, {0, 1, -1}, {14, 0, -1}};
  for (const Case& c : kCases) {
    BuildToolMode = c.mode;
    BuildToolParams[0] = c.p1;
    EXPECT_EQ(MapPaintOverviewSubMode(), c.seen) << c.mode << " " << c.p1;
  }
  BuildToolMode = 0;
  BuildToolParams[0] = 0;
}

// The map's city labels learn from the tools which city a station serves:
// the station building under the pointer, or the city of the station tool's
// buildable preview.
#include <gtest/gtest.h>

#include "render/paint/map_paint.h"
#include "screens/tools/build_tools.h"
#include "tests/world/world_test_fixture.h"
#include "world/buildings/building.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/towns/city.h"

namespace {

class StationMark : public NewWorld {
 protected:
  void TearDown() override {
    BuildToolMode = 0;
    PreviewBuilding = 0;
    HoveredStationBuilding = 0;
    NewWorld::TearDown();
  }
};

TEST_F(StationMark, TheStationToolOffersTheCityOfItsBuildablePreview) {
  const uint32_t town = CityCreateAt(20, 20);
  ASSERT_NE(0u, town);
  Building b{};
  b.kind = 0;
  b.entrance_x = 21, b.entrance_y = 20;
  const uint32_t preview = PoolAlloc(g_BuildingPool, &b);
  const struct {
    int32_t mode;
    uint8_t look;
    int16_t entranceX;
    int32_t city;
  } cases[] = {
      {kStationToolMode, 1, 21, static_cast<int32_t>(town)},
      {kStationToolMode, 2, 21, static_cast<int32_t>(town)},  // a warning still builds
      {kStationToolMode, 3, 21, 0},                            // refused here
      {kStationToolMode, 0, 21, 0},                            // a real building, not a preview
      {kStationToolMode, 1, 45, 0},                            // beyond the town
      {0, 1, 21, 0},
      {7, 1, 21, 0},
  };
  for (const auto& c : cases) {
    BuildToolMode = c.mode;
    PreviewBuilding = static_cast<int32_t>(preview);
    GetBuilding(preview)->preview = c.look;
    GetBuilding(preview)->entrance_x = c.entranceX;
    EXPECT_EQ(c.city, MapPaintStationToolCity()) << c.mode << " " << int(c.look) << " " << c.entranceX;
  }
  PreviewBuilding = 0;
  EXPECT_EQ(0, MapPaintStationToolCity());
}

TEST_F(StationMark, TheMapSeesTheHoveredStationBuilding) {
  HoveredStationBuilding = 7;
  EXPECT_EQ(7, MapPaintHoveredBuilding());
  HoveredStationBuilding = 0;
  EXPECT_EQ(0, MapPaintHoveredBuilding());
}

}  // namespace

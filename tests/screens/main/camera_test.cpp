#include "screens/main/camera.h"

#include <gtest/gtest.h>

#include "economy/company.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "screens/panels/info_panel.h"
#include "sim/trains/route_stop.h"
#include "sim/trains/train_route.h"
#include "tests/sim/clock/sim_world.h"
#include "tests/support/main_view.h"
#include "tests/support/projected_vertices.h"

namespace {

class Camera : public SimWorld {
 protected:
  void SetUp() override {
    SimWorld::SetUp();
    ASSERT_TRUE(MapGridCreate(60, 50));
  }
  void TearDown() override {
    InfoPanelShow(0, 0, 0, 1);
    RenderBuffersFree(0);
    MapGridFree();
    SimWorld::TearDown();
  }
  // A 640 x 480 view at zoom 5: a full-resolution point is a quarter pixel.
  static MapView View() {
    MapView v{};
    v.zoom = 5;
    v.width = 640;
    v.height = 480;
    v.origin_x = v.origin_y = 12345;
    return v;
  }
  // The origin that puts sub-point (sx, sy) of a cell of the flat map, seen
  // unturned, in the middle of View().
  static std::pair<int32_t, int32_t> Centred(int32_t x, int32_t y, int32_t sx, int32_t sy) {
    const int32_t px = 64 * (x - y) + sx - sy, py = (64 * (x + y) + sx + sy) / 2;
    return {(px >> 2) - 320, (py >> 2) - 240};
  }
  static std::pair<int32_t, int32_t> Origin(const MapView& v) { return {v.origin_x, v.origin_y}; }

  uint32_t AddStation(int32_t x, int32_t y, uint32_t owner) {
    const uint32_t building = Add<Building>(g_BuildingPool);
    GetBuilding(building)->x = static_cast<int16_t>(x);
    GetBuilding(building)->y = static_cast<int16_t>(y);
    const uint32_t station = Add<Station>(g_StationPool);
    GetStation(station)->building = building;
    GetStation(station)->owner = owner;
    return station;
  }
  uint32_t AddTrain(uint32_t owner) {
    const uint32_t train = Add<Train>(g_TrainPool);
    GetTrain(train)->id = train;
    GetTrain(train)->owner = owner;
    return train;
  }
  // Units along the chain from the lead unit, each placed at its own cell.
  void AddUnits(uint32_t train, int n) {
    uint32_t prev = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t unit = Add<TrainUnit>(g_TrainUnitPool);
      TrainUnit* u = GetTrainUnit(unit);
      u->x = static_cast<int16_t>(20 + i);
      u->y = static_cast<int16_t>(8 + i);
      u->sub_x = 10 + i;
      u->sub_y = 50 - i;
      u->placed = 1;
      if (prev)
        GetTrainUnit(prev)->next = static_cast<uint16_t>(unit);
      else
        GetTrain(train)->lead_unit = unit;
      prev = unit;
    }
  }
};

TEST_F(Camera, CentresOnACellAStationOrATrain) {
  const uint32_t company = Add<Company>(g_CompanyPool);
  GetCompany(company)->id = company;
  const uint32_t station = AddStation(12, 5, company);
  const uint32_t other = AddStation(3, 17, company);
  const uint32_t moving = AddTrain(company);
  AddUnits(moving, 5);  // two steps from the lead: the third unit
  const uint32_t crashed = AddTrain(company);
  AddUnits(crashed, 5);
  GetTrain(crashed)->crashed = 1;
  const uint32_t gap = AddTrain(company);
  AddUnits(gap, 5);
  GetTrainUnit(GetTrainUnit(GetTrain(gap)->lead_unit)->next)->placed = 0;
  for (uint32_t t : {moving, crashed, gap}) GetTrain(t)->on_map = 1;
  // Off the map: a waypoint stop looks on to the next station stop.
  const uint32_t waiting = AddTrain(company);
  TrainAddStop(GetTrain(waiting), 0, nullptr, 0, 1, 1, 1);
  TrainAddStop(GetTrain(waiting), 1, nullptr, other, 0, 0, 0);
  TrainSetCurrentStop(GetTrain(waiting), 0, 0);
  const uint32_t homeless = AddTrain(company);
  const uint32_t stateless = AddTrain(0);

  struct Case {
    uint32_t train, station;
    int32_t x, y;
    std::pair<int32_t, int32_t> origin;
  } cases[] = {
      {0, 0, 7, 3, Centred(7, 3, 32, 32)},
      {0, station, -1, -1, Centred(12, 5, 32, 32)},
      {moving, station, 7, 3, Centred(7, 3, 32, 32)},  // the cell goes first
      {0, 0, -1, -1, {-320, -240}},
      {moving, 0, -1, -1, Centred(22, 10, 12, 48)},
      {crashed, 0, -1, -1, Centred(20, 8, 10, 50)},
      {gap, 0, -1, -1, Centred(20, 8, 10, 50)},  // never steps onto a unit not placed
      {waiting, 0, -1, -1, Centred(3, 17, 32, 32)},
      {homeless, 0, -1, -1, Centred(12, 5, 32, 32)},  // the company's first station
      {stateless, 0, -1, -1, Centred(30, 25, 32, 32)},  // no company stations: the map's middle
  };
  GetCompany(company)->station_count = 2;
  for (const Case& c : cases) {
    MapView v = View();
    CameraCenterOn(&v, c.train, c.station, c.x, c.y);
    EXPECT_EQ(Origin(v), c.origin) << c.train << " " << c.station << " " << c.x;
  }
  // Ids from saved state that name nothing leave the view where it is.
  for (uint32_t bad : {999u, 77u}) {
    MapView v = View();
    CameraCenterOn(&v, bad, 0, -1, -1);
    CameraCenterOn(&v, 0, bad, -1, -1);
    EXPECT_EQ(Origin(v), std::make_pair(12345, 12345));
  }
}

TEST_F(Camera, FollowsTheTerrainOfTheProjectedView) {
  ProjectRotationForTest(0);
  MapView v = View();
  CameraCenterOn(&v, 0, 0, 10, 10);
  EXPECT_EQ(Origin(v), Centred(10, 10, 32, 32));
  // The cell's corners 10 units up lift its middle 20 pixels at full size.
  for (int32_t vy = 10; vy <= 11; ++vy)
    for (int32_t vx = 10; vx <= 11; ++vx) g_VertexHeights[MapVertexIndex(vx, vy)].height = 10;
  ProjectRotationForTest(0);
  CameraCenterOn(&v, 0, 0, 10, 10);
  EXPECT_EQ(Origin(v), std::make_pair(-320, (652 >> 2) - 240));
  // At zoom 7 a full-resolution point is a pixel.
  v.zoom = 7;
  CameraCenterOn(&v, 0, 0, 10, 10);
  EXPECT_EQ(Origin(v), std::make_pair(-320, 652 - 240));
}

TEST_F(Camera, TheMainViewFollowsItsTrainOnTheMapScreen) {
  const uint32_t train = AddTrain(0);
  AddUnits(train, 1);
  GetTrain(train)->on_map = 1;
  cdv_test::MainView control;
  MapView& main = *control.view();
  main = View();
  FollowedTrain = train;
  g_CurrentScreenMode = 3;
  CameraUpdateFollow();
  EXPECT_EQ(Origin(main), std::make_pair(12345, 12345));
  g_CurrentScreenMode = 1;
  CameraUpdateFollow();
  EXPECT_EQ(Origin(main), Centred(20, 8, 10, 50));
  EXPECT_EQ(FollowedTrain, train);
  FollowedTrain = 0;
}

TEST_F(Camera, InfoPanelPagesReturnToPlainAfterTheirTime) {
  const uint32_t train = Add<Train>(g_TrainPool);
  const uint32_t crashed = Add<Train>(g_TrainPool);
  GetTrain(crashed)->crashed = 1;
  const uint32_t station = Add<Station>(g_StationPool);
  struct Case {
    int32_t page;
    uint32_t id;
    uint32_t lock;
    uint32_t lasts;  // ms the page stays; 0 for ever
  } cases[] = {{2, train, 0, 5000}, {2, crashed, 0, 12000}, {3, station, 0, 5000},
               {6, 0, 0, 9000},     {7, 0, 0, 9000},        {2, train, 1, 0}};
  uint32_t tick = 100000;
  for (const Case& c : cases) {
    g_GameState.InfoPanelLock = 0;
    NullBackendSetTicks(tick);
    InfoPanelShow(c.page, static_cast<int32_t>(c.id), 0, 1);
    g_GameState.InfoPanelLock = c.lock;
    const uint32_t until = c.lasts ? c.lasts : 60000;
    NullBackendSetTicks(tick + until);
    CameraUpdateFollow();
    EXPECT_EQ(InfoPanelPage, c.page) << c.page << " " << c.id;
    NullBackendSetTicks(tick + until + 1);
    CameraUpdateFollow();
    EXPECT_EQ(InfoPanelPage, c.lasts ? 0 : c.page) << c.page << " " << c.id;
    tick += 100000;
  }
  g_GameState.InfoPanelLock = 0;
}

}  // namespace

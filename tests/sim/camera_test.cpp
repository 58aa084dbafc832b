/*
 * Shows info panel pages under a hand-set tick count and runs the camera's follow update at the
 * last millisecond of each page's time and again one later, expecting the page to stay and then
 * give way to page 0.
 */
#include "sim/camera.h"

#include <gtest/gtest.h>

#include "screens/info_panel.h"
#include "tests/sim/sim_world.h"

namespace {

class Camera : public SimWorld {
 protected:
  void TearDown() override {
    InfoPanelShow(0, 0, 0, 1);
    SimWorld::TearDown();
  }
};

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
    g_GameState.followed_object = 0;
    NullBackendSetTicks(tick);
    InfoPanelShow(c.page, static_cast<int32_t>(c.id), 0, 1);
    // The lock is set only after the page is shown; with it on, the train page is still up after
    // the 60001 ms tried in place of a limit.
    g_GameState.followed_object = c.lock;
    const uint32_t until = c.lasts ? c.lasts : 60000;
    NullBackendSetTicks(tick + until);
    CameraUpdateFollow();
    EXPECT_EQ(InfoPanelPage, c.page) << c.page << " " << c.id;
    NullBackendSetTicks(tick + until + 1);
    CameraUpdateFollow();
    EXPECT_EQ(InfoPanelPage, c.lasts ? 0 : c.page) << c.page << " " << c.id;
    tick += 100000;
  }
  g_GameState.followed_object = 0;
}

}  // namespace

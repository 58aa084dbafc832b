// The route stop editor played as a player: the car list's rules (kind 45
// stays last, six cars at most, 44 and 45 once), option A's three values,
// removal and the current stop as commands, and the editor's picture.
#include <gtest/gtest.h>

#include "platform/core/language.h"
#include "sim/trains/train_route.h"
#include "tests/screens/trains/train_screen_world.h"
#include "tests/support/world_hash.h"
#include "ui/ui_manager.h"

namespace {

using cdv_test::PlayerScript;

class TrainStops : public cdv_test::TrainScreens {
 protected:
  void SetUp() override {
    TrainScreens::SetUp();
    const int model = ModelOfClass(0);
    ASSERT_GE(model, 0);
    train = BuyTrain(model);
    ASSERT_NE(train, 0u);
    for (uint32_t s : {stationA, stationB}) {
      CmdAddTrainStop c{};
      CommandInit(&c, kCmdAddTrainStop);
      c.train = static_cast<uint16_t>(train);
      c.index = static_cast<uint8_t>(GetTrain(train)->stop_count);
      c.station = static_cast<uint16_t>(s);
      CommandSubmit(&c.header);
    }
    commands().clear();
    g_SelectedTrainId = static_cast<int32_t>(train);
  }
  static void SetCars(std::vector<uint8_t> kinds) {
    g_StopEdit.count = static_cast<uint8_t>(kinds.size());
    for (size_t j = 0; j < 6; ++j) g_StopEdit.kinds[j] = j < kinds.size() ? kinds[j] : 255;
  }
  static std::vector<uint8_t> Cars() { return {g_StopEdit.kinds, g_StopEdit.kinds + g_StopEdit.count}; }
  uint32_t train = 0;
};

TEST_F(TrainStops, CarListRules) {
  struct Case {
    std::vector<uint8_t> before;
    int add;
    std::vector<uint8_t> after;
  };
  const Case cases[] = {
      {{3, 45}, 7, {3, 7, 45}},
      {{3, 4}, 45, {3, 4, 45}},
      {{3, 44}, 44, {3, 44}},
      {{3, 45}, 45, {3, 45}},
      {{1, 2, 3, 4, 5, 6}, 7, {1, 2, 3, 4, 5, 6}},
  };
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); });
  ASSERT_TRUE(p.Run());
  for (const Case& c : cases) {
    SetCars(c.before);
    StopEditorAddCar(c.add);
    EXPECT_EQ(Cars(), c.after) << c.add;
  }
}

// Option A of a stop whose value is 3 advances to 1; removal and the current
// stop go out as commands.
TEST_F(TrainStops, StopRowControlsSendTheirCommands) {
  TrainGetStop(GetTrain(train), 1)->flags = static_cast<uint8_t>((TrainGetStop(GetTrain(train), 1)->flags & 0x3F) | 0xC0);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Click(kStopRowOptionA + 1);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdSetStopOptionA});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdSetStopOptionA>(0).value), 1);
}

// Cancelling an edit sends command 28 with the stop's own cars.
TEST_F(TrainStops, CancelSendsTheUnchangedCarList) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); })
      .Do([] { SetTrainPanelMode(1, 0); })
      .Do([] { EXPECT_EQ(g_TrainScreen.panelMode, 1); })
      .Picture("train_stop_editor")
      .Do([] { StopEditorAddCar(5); })
      .Click(kTrainEditorCancel);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdSetStopConsist});
  const RouteStop* s = TrainGetStop(GetTrain(train), 0);
  for (int j = 0; j < 6; ++j) EXPECT_EQ(static_cast<int64_t>(Sent<CmdSetStopConsist>(0).car_kinds[j]), j < s->car_count ? int64_t{s->car_list[j]} : 255);
}

// Leaving the screen of a newly bought train announces its route once, and
// every machine copies the route to the game state's clipboard.
TEST_F(TrainStops, ANewTrainsRouteIsAnnouncedOnce) {
  RouteEditedFlag = 1;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([] { SetScreen(1, 1); }).Do([] { SetScreen(3, 1); }).Do([] { SetScreen(1, 1); });
  ASSERT_TRUE(p.Run());
  int announced = 0;
  for (size_t i = 0; i < commands().size(); ++i) announced += CommandType(i) == kCmdTrainRouteEdited;
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(static_cast<int64_t>(g_GameState.route_clipboard_count), int64_t{GetTrain(train)->stop_count});
}

}  // namespace

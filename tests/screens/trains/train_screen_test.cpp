// The train detail screen played as a player: a steam and a diesel train's
// pictures, the throttle as a table of presses, deletion through the
// confirmation, the earlier-year button of a new train, and the steps
// between the company's trains.
#include <gtest/gtest.h>

#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "render/route_map/route_map.h"
#include "sim/trains/train_money.h"
#include "tests/screens/trains/train_screen_world.h"
#include "tests/support/world_hash.h"
#include "ui/controls/control_base.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/picture.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"

namespace {

using cdv_test::PlayerScript;

class TrainScreen : public cdv_test::TrainScreens {
 protected:
  // A new train of the model, selected for the detail screen; 0 when none
  // could be bought.
  uint32_t SelectNewTrain(int model) {
    EXPECT_GE(model, 0);
    const uint32_t t = model >= 0 ? BuyTrain(model) : 0;
    EXPECT_NE(t, 0u);
    g_SelectedTrainId = static_cast<int32_t>(t);
    return t;
  }

  // A train of the first model of the class on offer, bought in the model's
  // second year, shown on the detail screen and compared with the picture.
  void ShowTrainOfClass(int engineClass, const std::string& picture) {
    ASSERT_NE(SelectNewTrain(ModelOfClassOnOffer(engineClass)), 0u);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); }).Picture(picture);
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(commands().empty());
  }
};

// The money rows: each of the train's four words is labelled as the company's
// accounts label what it posts there, so a delivery reads as revenue and the
// monthly bills as upkeep and running costs, never as one cargo's takings.
TEST_F(TrainScreen, TheMoneyRowsNameWhatTheirWordsHold) {
  const uint32_t t = SelectNewTrain(ModelOfClass(0));
  ASSERT_NE(t, 0u);
  Train *train = GetTrain(t);
  ASSERT_NE(train, nullptr);
  const Company *k = GetCompany(company);
  constexpr int32_t kLabels[4] = {984, 985, 986, 987};
  const struct {
    int kind;
    int32_t amount;
    int word;
  } posts[] = {{kTrainRevenueMaintenance, -3000, 1},
               {kTrainRevenueCars, -400, 2},
               {kTrainRevenueFuel, -2000, 3}};
  for (const auto &c : posts) {
    SCOPED_TRACE(c.kind);
    double before[kIncomeCategoryCount];
    for (int n = 0; n < kIncomeCategoryCount; ++n)
      before[n] = CompanyIncomeThisYear(k, n);
    TrainPostRevenue(train, c.kind, c.amount);
    EXPECT_EQ(TrainRevenueItem(train, 9001, c.word), c.amount);
    int category = -1;
    for (int n = 0; n < kIncomeCategoryCount; ++n)
      if (CompanyIncomeThisYear(k, n) != before[n])
        category = n;
    ASSERT_GE(category, 0);
    EXPECT_STREQ(GetText(kLabels[c.word]),
                 GetText(kIncomeCategoryTexts[category]));
  }
  // Every share of a delivery goes to word 0, the company's revenue.
  for (int kind :
       {kTrainRevenuePassengers, kTrainRevenueMail, kTrainRevenueFreight})
    TrainPostRevenue(train, kind, 10000);
  EXPECT_EQ(TrainRevenueItem(train, 9001, 0), 30000);
  EXPECT_STREQ(GetText(kLabels[0]), GetText(33));
  PlayerScript p;
  p.AnswerEveryBox([](const std::string &) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Picture("train_screen_money");
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

// The throttle as a table: a press above a steam lever's top is full speed,
// one left of a diesel's area is a stop.
TEST(TrainThrottle, PressesGiveTheirValue) {
  struct Case {
    int engineClass, w, h, dx, dy, value;
  };
  const Case cases[] = {
      {0, 50, 158, 25, -5, 100}, {0, 50, 158, 25, 79, 50}, {0, 50, 158, 25, 200, 0},
      {1, 195, 56, -10, 20, 0},  {1, 195, 56, 97, 20, 49}, {2, 194, 69, 300, 20, 100},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrainThrottleValue(c.engineClass, 100, 100, c.w, c.h, 100 + c.dx, 100 + c.dy), c.value)
        << c.engineClass << " " << c.dx << " " << c.dy;
}

// The throttle played through the loop: a press sends its value; a drag
// sends each new value once and nothing while the value stays.
TEST_F(TrainScreen, ThrottlePressAndDragSendTheSpeed) {
  const uint32_t t = SelectNewTrain(ModelOfClass(0));
  ASSERT_NE(t, 0u);
  int x = 0, y = 0, w = 0, h = 0;
  auto at = [&](int fy) { return y + h * fy / 100; };
  auto value = [&](int fy) { return TrainThrottleValue(0, x, y, w, h, x + w / 2, at(fy)); };
  auto pointer = [](uint32_t type, int px, int py, uint32_t flags) {
    InputEvent e{};
    e.type = type, e.x = px, e.y = py, e.flags = flags;
    InputQueuePush(e);
  };
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([&] {
    Control* area = UiFindControl(kTrainThrottleArea);
    ASSERT_NE(area, nullptr);
    x = ControlScreenX(area), y = ControlScreenY(area), w = area->w, h = area->h;
    pointer(6, x + w / 2, at(20), 0);
    pointer(2, x + w / 2, at(20), 0x400);
    pointer(6, x + w / 2, at(60), 0x400);
    pointer(6, x + w / 2 + 1, at(60), 0x400);  // the same value
    pointer(3, x + w / 2 + 1, at(60), 0);
  });
  ASSERT_TRUE(p.Run());
  ASSERT_NE(value(20), value(60));
  ASSERT_EQ(TrainThrottleValue(0, x, y, w, h, x + w / 2 + 1, at(60)), value(60));
  ASSERT_EQ(commands().size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(CommandType(i), uint32_t{kCmdSetTrainSpeed});
    EXPECT_EQ(static_cast<int64_t>(Sent<CmdSetTrainSpeed>(i).train), static_cast<int64_t>(t));
  }
  EXPECT_EQ(Sent<CmdSetTrainSpeed>(0).percent, value(20));
  EXPECT_EQ(Sent<CmdSetTrainSpeed>(1).percent, value(60));
  EXPECT_EQ(static_cast<int>(GetTrain(t)->speed_setting), value(60));
}

TEST_F(TrainScreen, ASteamTrainsPicture) { ShowTrainOfClass(0, "train_screen_steam"); }
TEST_F(TrainScreen, ADieselTrainsPicture) { ShowTrainOfClass(1, "train_screen_diesel"); }
TEST_F(TrainScreen, AnElectricTrainsPicture) { ShowTrainOfClass(2, "train_screen_electric"); }

// Each class's throttle, with the rim of its slot, stands clear of the cab's
// window, its pipes and the class plate shown: nothing of the cab lies over
// the lever or runs into the window.
TEST_F(TrainScreen, EachClasssThrottleStandsClearOfTheCabsPictures) {
  constexpr int kRim = 4;
  struct Box {
    int x0, y0, x1, y1;  // x1, y1 past the edge
    bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };
  auto control = [](int32_t id) {
    const Control* c = UiFindControl(id);
    return c ? Box{ControlScreenX(c), ControlScreenY(c), ControlScreenX(c) + c->w, ControlScreenY(c) + c->h}
             : Box{0, 0, 0, 0};
  };
  // The drawn part of a cab picture's frame.
  auto drawn = [](int32_t id) {
    const Picture* p = static_cast<const Picture*>(UiFindControl(id));
    Image* image = p && p->imageSet ? ImageListGet(p->imageSet, static_cast<uint32_t>(p->frame)) : nullptr;
    int32_t b[4] = {0, 0, 0, 0};
    if (image) ImageFrameBounds(b, image, 0);
    const int x = p ? ControlScreenX(p) : 0, y = p ? ControlScreenY(p) : 0;
    return Box{x + b[0], y + b[1], x + b[0] + b[2], y + b[1] + b[3]};
  };
  for (int engineClass = 0; engineClass < 3; ++engineClass) {
    SCOPED_TRACE(engineClass);
    ASSERT_NE(SelectNewTrain(ModelOfClassOnOffer(engineClass)), 0u);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); }).Do([&] {
      Box slot = control(kTrainThrottleArea);
      ASSERT_GT(slot.x1, slot.x0);
      slot = {slot.x0 - kRim, slot.y0 - kRim, slot.x1 + kRim, slot.y1 + kRim};
      EXPECT_FALSE(slot.Meets(drawn(740))) << "the window";
      EXPECT_FALSE(slot.Meets(drawn(741))) << "the pipes";
      const int32_t plate = 751 + engineClass;
      const Control* shown = UiFindControl(plate);
      ASSERT_NE(shown, nullptr);
      EXPECT_NE(shown->state & kStateVisible, 0);
      EXPECT_FALSE(slot.Meets(control(plate))) << "the plate";
    });
    ASSERT_TRUE(p.Run());
    SetScreen(1, 1);
  }
}

// A station lit up under the pointer on the route map is not lit up when
// the screen is shown again after the map screen, where the pointer moved on.
TEST_F(TrainScreen, TheRouteMapForgetsItsHoverWithTheScreen) {
  ASSERT_NE(SelectNewTrain(ModelOfClassOnOffer(0)), 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([&] {
    // The pointer onto a station's symbol.
    Control* map = UiFindControl(kTrainRouteMap);
    ASSERT_NE(map, nullptr);
    for (int y = 0; y < map->h; y += 2)
      for (int x = 0; x < map->w; x += 2) {
        int32_t hit = 0, tx = 0, ty = 0;
        RouteMapHitTest(kTrainRouteMap, x, y, &hit, &tx, &ty);
        if (hit > 0 && hit != kRouteMapWaypointCandidate)
          return PlayerScript::MoveTo(ControlScreenX(map) + x, ControlScreenY(map) + y);
      }
    ADD_FAILURE() << "no station on the route map";
  });
  p.Do([] {
     EXPECT_GT(g_RouteMap.hoverId, 0);
     SetScreen(1, 1);
   }).Do([&] { PlayerScript::MoveTo(300, 200); });
  p.Do([] { SetScreen(3, 1); }).Picture("train_screen_steam");
  ASSERT_TRUE(p.Run());
}

// The same in 8-bit colour, under the detail screen's palette.
TEST_F(TrainScreen, SteamAndDieselTrainsInEightBitColour) {
  cdv_test::UseEightBitScreen();
  ShowTrainOfClass(0, "train_screen_steam_8bit");
  SetScreen(1, 1);
  ShowTrainOfClass(1, "train_screen_diesel_8bit");
}

// Deleting asks first: a refusal sends nothing, a yes sends command 31.
TEST_F(TrainScreen, DeletionGoesThroughTheConfirmation) {
  const uint32_t t = SelectNewTrain(ModelOfClass(0));
  ASSERT_NE(t, 0u);
  for (int answer : {103, 102}) {
    PlayerScript p;
    p.AnswerEveryBox([=](const std::string&) { return answer; });
    p.Do([] { SetScreen(3, 1); }).Click(kTrainRowDelete + 0);
    ASSERT_TRUE(p.Run());
    if (answer == 103) {
      EXPECT_TRUE(commands().empty());
      EXPECT_TRUE(TrainIsLive(t));
    } else {
      ASSERT_EQ(commands().size(), 1u);
      EXPECT_EQ(CommandType(0), uint32_t{kCmdDeleteTrain});
      EXPECT_EQ(static_cast<int64_t>(Sent<CmdDeleteTrain>(0).train), static_cast<int64_t>(t));
    }
  }
}

// A train built this year keeps the earlier-year button disabled.
TEST_F(TrainScreen, ANewTrainShowsNoEarlierYears) {
  ASSERT_NE(SelectNewTrain(ModelOfClass(0)), 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Click(kTrainEarlierYear);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_TrainScreen.yearOffset, 0);
  Control* earlier = UiFindControl(kTrainEarlierYear);
  ASSERT_NE(earlier, nullptr);
  EXPECT_EQ(earlier->state & 2, 0);
}

// The buttons to the other screens act on a click, as every button does.
TEST_F(TrainScreen, TheScreenButtonsGoToTheirScreens) {
  ASSERT_NE(SelectNewTrain(ModelOfClass(0)), 0u);
  g_SelectedStationId = static_cast<int32_t>(stationA);
  const struct {
    int32_t button;
    int mode;
  } cases[] = {{kTrainStationButton, 2}, {kTrainCompanyButton, 4}, {kTrainPlayerButton, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); }).Click(c.button);
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(p.boxes().empty());
    EXPECT_EQ(g_CurrentScreenMode, c.mode);
  }
}

// Selecting the shown train again with force 0 changes nothing; the next
// button steps to the company's other train.
TEST_F(TrainScreen, StepsBetweenTheCompanysTrains) {
  const int model = ModelOfClass(0);
  const uint32_t a = BuyTrain(model), b = BuyTrain(model);
  ASSERT_NE(b, 0u);
  g_SelectedTrainId = static_cast<int32_t>(a);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); })
      .Do([&] { SelectTrainInPanel(static_cast<int32_t>(a), 0); })
      .Do([&] { EXPECT_EQ(g_SelectedTrainId, static_cast<int32_t>(a)); })
      .Click(kTrainNext)
      .Do([&] { EXPECT_EQ(g_SelectedTrainId, static_cast<int32_t>(b)); });
  ASSERT_TRUE(p.Run());
}

}  // namespace

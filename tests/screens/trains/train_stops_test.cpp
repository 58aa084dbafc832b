// The route stop editor played as a player: the car list's rules (kind 45
// stays last, six cars at most, 44 and 45 once), option A's three values,
// removal and the current stop as commands, and the editor's picture.
#include <gtest/gtest.h>

#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_stop_rules.h"
#include "screens/trains/train_screen_util.h"
#include "tests/screens/trains/train_screen_world.h"
#include "tests/support/world_hash.h"
#include "render/route_map/route_map.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/list_box.h"
#include "ui/controls/text_edit.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "world/map/map_cell.h"
#include "world/state/game_data_access.h"
#include "world/map/map_grid.h"
#include "world/track/track.h"

#include <cstring>
#include <functional>
#include <set>

namespace {

using cdv_test::ControlText;
using cdv_test::PlayerScript;

class TrainStops : public cdv_test::TrainScreens {
 protected:
  void SetUp() override {
    TrainScreens::SetUp();
    // The colours and art are made for the depth before the train is.
    if (EightBit()) cdv_test::UseEightBitScreen();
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
  // The screen point of a station's symbol on the route map.
  static bool StationPoint(uint32_t station, int* x, int* y) {
    Control* map = UiFindControl(kTrainRouteMap);
    if (!map) return false;
    for (int py = 0; py < map->h; py += 2)
      for (int px = 0; px < map->w; px += 2) {
        int32_t hit = 0, tx = 0, ty = 0;
        RouteMapHitTest(kTrainRouteMap, px, py, &hit, &tx, &ty);
        if (hit == static_cast<int32_t>(station)) {
          *x = ControlScreenX(map) + px, *y = ControlScreenY(map) + py;
          return true;
        }
      }
    return false;
  }
  static void Pointer(uint32_t type, int x, int y, uint32_t flags) {
    InputEvent e{};
    e.type = type, e.x = x, e.y = y, e.flags = flags;
    InputQueuePush(e);
  }
  // The screen point of the route map from which a track cell is taken as
  // a waypoint.
  static bool CellPoint(int32_t cx, int32_t cy, int* x, int* y) {
    Control* map = UiFindControl(kTrainRouteMap);
    if (!map) return false;
    for (int py = 0; py < map->h; py += 2)
      for (int px = 0; px < map->w; px += 2) {
        int32_t hit = 0, tx = -1, ty = -1;
        RouteMapHitTest(kTrainRouteMap, px, py, &hit, &tx, &ty);
        if (hit == kRouteMapWaypointCandidate && tx == cx && ty == cy) {
          *x = ControlScreenX(map) + px, *y = ControlScreenY(map) + py;
          return true;
        }
      }
    return false;
  }
  // A station taken from the route map and carried below the stop list's
  // last row; between the carry and the release, `between` runs.
  void DragBelowTheLastRow(uint32_t station, const std::function<void(PlayerScript&)>& between) {
    DragBelowTheLastRow([station](int* x, int* y) { return StationPoint(station, x, y); }, between);
  }
  // The same from the point `from` finds on the route map.
  void DragBelowTheLastRow(const std::function<bool(int*, int*)>& from,
                           const std::function<void(PlayerScript&)>& between) {
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); }).Do([from] {
      int x = 0, y = 0;
      ASSERT_TRUE(from(&x, &y));
      Pointer(6, x, y, 0);
      Pointer(2, x, y, 0x400);
    });
    p.Do([] {
      Control* list = UiFindControl(kTrainStopList);
      ASSERT_NE(list, nullptr);
      const int x = ControlScreenX(list) + 100, y = ControlScreenY(list) + list->h - 20;
      for (int k = 0; k < 4; ++k) Pointer(6, x + k * 5, y - 40 + k * 13, 0x400);
    });
    between(p);
    p.Do([] {
      Control* list = UiFindControl(kTrainStopList);
      Pointer(3, ControlScreenX(list) + 115, ControlScreenY(list) + list->h - 1, 0);
    });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(ControlKeysHold, 0);
  }
  virtual bool EightBit() const { return false; }
  uint32_t train = 0;
};

class TrainStopsEightBit : public TrainStops {
 protected:
  bool EightBit() const override { return true; }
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

// Each value of option A names what the train does there, the same words
// whether the row was drawn with the screen or set by the option's command
// (a label shared with the newspaper's names once read "The ... Courier").
TEST_F(TrainStops, OptionALabelsNameTheWait) {
  const char* const kWords[4] = {"Do not wait", "Wait for half a load", "Wait for a full load", "Do not wait"};
  for (uint8_t value = 0; value < 4; ++value) {
    SCOPED_TRACE(value);
    RouteStop* stop = TrainGetStop(GetTrain(train), 0);
    stop->flags = static_cast<uint8_t>((stop->flags & 0x3F) | (value << 6));
    auto label = [] {
      Control* button = UiFindControl(kStopRowOptionA);
      return std::string(button && button->statusText ? button->statusText : "");
    };
    std::string drawn, set;
    PlayerScript p;
    p.Do([] { SetScreen(1, 1); }).Do([] { SetScreen(3, 1); }).Do([&] {
      drawn = label();
      TrainSetStopOptionA(GetTrain(train), 0, value);
    });
    p.Do([&] { set = label(); });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(drawn, kWords[value]);
    EXPECT_EQ(set, kWords[value]);
  }
}

// The buttons between the route map and the car editor act on a click, as
// every button does: each click leaves the panel in the mode it names.
TEST_F(TrainStops, TheMapAndEditorButtonsSwitchThePanel) {
  const struct {
    int32_t button;
    int mode;
  } clicks[] = {{kTrainOpenEditor, 1}, {kTrainBackToRoute, 0}, {kTrainPanelSwitch, 1}, {kTrainPanelSwitch, 0}};
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([] { EXPECT_EQ(g_TrainScreen.panelMode, 0); });
  for (const auto& c : clicks)
    p.Click(c.button).Do([c] { EXPECT_EQ(g_TrainScreen.panelMode, c.mode) << "after a click on " << c.button; });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(p.boxes().empty());
}

// The current stop's line, centred in its box, is whole and clear of the
// current-stop marker at its left, for a train on the map and one not yet
// on it.
TEST_F(TrainStops, TheCurrentStopLineFitsBesideItsMarker) {
  for (uint8_t onMap : {0, 1}) {
    SCOPED_TRACE(+onMap);
    GetTrain(train)->on_map = onMap;
    std::string text;
    int width = 0, room = 0, left = 0, markerRight = 0;
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); }).Do([&] {
      Control* line = UiFindControl(kStopRowCurrentText);
      Control* marker = UiFindControl(kStopRowCurrent);
      ASSERT_NE(line, nullptr);
      ASSERT_NE(marker, nullptr);
      text = static_cast<Button*>(line)->caption;
      Font* font = ControlLoadFont(2);
      ASSERT_NE(font, nullptr);
      width = TextWidth(font, text.c_str());
      ResRelease(font);
      room = line->w;
      left = ControlScreenX(line) + (line->w - width) / 2;
      markerRight = ControlScreenX(marker) + marker->w;
    });
    p.Do([] { SetScreen(1, 1); });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(text, GetText(onMap ? 426 : 2313));
    EXPECT_LE(width, room) << text;
    EXPECT_GE(left, markerRight) << text;
  }
}

// While the station's cargo panel stands in the strip's place, the strip's
// pictures and buttons are hidden with it: a click where the strip's Scrap
// button stood reaches no button, and the route view shows them again.
TEST_F(TrainStops, TheStationPanelHidesTheStripsButtons) {
  int x = 0, y = 0;
  auto shown = [](int32_t id) {
    Control* c = UiFindControl(id);
    return c && ControlIsVisible(c);
  };
  PlayerScript p;
  // A box would be the Scrap confirmation: yes, as a hasty player answers.
  p.AnswerEveryBox([](const std::string&) { return 102; });
  p.Do([] { SetScreen(3, 1); }).Do([&] {
    for (int32_t id : {kTrainRowDelete, kTrainRowReplace, kTrainRowUnit}) EXPECT_TRUE(shown(id)) << id;
    EXPECT_TRUE(cdv_test::ControlCentre(kTrainRowDelete, &x, &y));
  });
  p.Click(kTrainOpenEditor).Do([&] {
    ASSERT_EQ(g_TrainScreen.panelMode, 1);
    EXPECT_TRUE(shown(kTrainStationPanel));
    for (int32_t id : {kTrainRowDelete, kTrainRowReplace, kTrainRowUnit}) EXPECT_FALSE(shown(id)) << id;
    PlayerScript::ClickAt(x, y, 1);
  });
  p.Click(kTrainBackToRoute).Do([&] {
    for (int32_t id : {kTrainRowDelete, kTrainRowReplace, kTrainRowUnit}) EXPECT_TRUE(shown(id)) << id;
  });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(p.boxes().empty());
  for (size_t i = 0; i < commands().size(); ++i) EXPECT_NE(CommandType(i), uint32_t{kCmdDeleteTrain});
  EXPECT_NE(LiveTrainOf(train), nullptr);
}

// A station name as long as a station's name holds stays whole in its row:
// it ends short of the stop's option button and takes a second line.
TEST_F(TrainStops, ALongStationNameStaysClearOfTheOptionButton) {
  ::Station* s = GetStation(stationB);
  ASSERT_NE(s, nullptr);
  std::snprintf(s->name, sizeof s->name, "%s", "Copperton Central Grand Juncti");
  ASSERT_EQ(std::strlen(s->name), sizeof s->name - 1);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Picture("train_stop_long_name");
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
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

// The editor's cargo buttons are the kinds the command executor takes new cars
// of, this year's: a kind first carried later has none.
TEST_F(TrainStops, TheCargoButtonsAreTheKindsOffered) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([] { SetTrainPanelMode(1, 0); });
  ASSERT_TRUE(p.Run());
  std::set<int> buttons, offered;
  for (uint32_t id = kEditorCargoHot; id < kEditorCargoHot + 99; ++id)
    if (Control* c = UiFindControl(id)) buttons.insert(c->infoId);
  for (int k = 0; k < kCargoTypeCount; ++k)
    if (CarKindOffered(k)) offered.insert(k);
  EXPECT_EQ(buttons, offered);
  EXPECT_LT(offered.size(), size_t{kCargoTypeCount}) << "every kind is in use: the year tells nothing";
}

// The editor's car strip as a player changes it: a car added by a press on a
// cargo button and one taken away by a press on it are painted at once, the
// screen each press leaves being the screen drawn whole.
TEST_F(TrainStops, ACarAddedOrTakenAwayIsPaintedAtOnce) {
  size_t cars = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); })
      .Do([] { SetTrainPanelMode(1, 0); })
      .Do([&] {
        cars = Cars().size();
        EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole());
      })
      .Click(kEditorCargoHot)
      .Do([&] {
        EXPECT_EQ(Cars().size(), cars + 1);
        EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole());
      })
      .Click(kEditorCarHot)
      .Do([&] {
        EXPECT_EQ(Cars().size(), cars);
        EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole());
      });
  ASSERT_TRUE(p.Run());
}

// Six cars are the most a stop takes: the seventh press on a cargo button
// is refused in a box the player sees (the train screen has no status bar)
// and leaves the six.
TEST_F(TrainStops, ASeventhCarIsRefusedInABox) {
  PlayerScript open;
  open.AnswerEveryBox([](const std::string&) { return 104; });
  open.Do([] { SetScreen(3, 1); }).Do([] { SetTrainPanelMode(1, 0); }).Do([] { SetCars({}); });
  ASSERT_TRUE(open.Run());
  for (Window* w = WindowListTop; w; w = w->prev)
    EXPECT_FALSE(w->visible && w->statusBarId > 0) << "a status bar shows over the train screen";
  // A kind that may come more than once.
  int32_t button = 0;
  for (uint32_t id = kEditorCargoHot; id < kEditorCargoHot + 99 && !button; ++id)
    if (Control* c = UiFindControl(id)) button = c->infoId < 44 ? static_cast<int32_t>(id) : 0;
  ASSERT_NE(button, 0);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  for (int press = 0; press < 7; ++press) p.Click(button);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Cars().size(), 6u);
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(2913)), std::string::npos) << p.boxes()[0];
}

// A station dropped below the last row goes to the end of the route.
TEST_F(TrainStops, ADropBelowTheLastRowAddsAtTheEnd) {
  const int64_t stops = GetTrain(train)->stop_count;  // four rows of 64 pixels: the drop is under them
  DragBelowTheLastRow(stationA, [](PlayerScript&) {});
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdAddTrainStop});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdAddTrainStop>(0).index), stops);
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdAddTrainStop>(0).station), static_cast<int64_t>(stationA));
  EXPECT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops + 1);
  // The station carried off the map is not lit up on it any more.
  EXPECT_EQ(g_RouteMap.hoverId, 0);
}

// A track cell taken from the route map and dropped below the last row is a
// waypoint at the route's end: plain land under the track, off the towns'
// streets, as track mostly lies.
TEST_F(TrainStops, ATrackCellDroppedBelowTheLastRowIsAWaypoint) {
  const int32_t cx = g_MapWidth / 2, cy = g_MapHeight / 2;
  ASSERT_EQ(MapCellAt(cx, cy)->b3 & kCellGroundFlag, 0);
  TrackPiece piece{};
  MapCellAt(cx, cy)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  const int64_t stops = GetTrain(train)->stop_count;
  DragBelowTheLastRow([=](int* x, int* y) { return CellPoint(cx, cy, x, y); }, [](PlayerScript&) {});
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdAddTrainStop});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdAddTrainStop>(0).index), stops);
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdAddTrainStop>(0).station), 0);
  ASSERT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops + 1);
  const RouteStop* w = TrainGetStop(GetTrain(train), static_cast<uint32_t>(stops));
  EXPECT_TRUE(StopIsWaypoint(w));
  EXPECT_EQ(static_cast<int32_t>(w->waypoint_x), cx);
  EXPECT_EQ(static_cast<int32_t>(w->waypoint_y), cy);
  // Chosen in the list, the stop is named as a waypoint, not as a station.
  std::string name;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([] {
    Control* list = UiFindControl(kTrainStopList);
    ASSERT_NE(list, nullptr);
    ListBoxSetTop(static_cast<ListBox*>(list), 2, 0);
  });
  p.Click(static_cast<int32_t>(kStopRowHot + stops)).Do([&] {
    Control* c = UiFindControl(kTrainStopName);
    ASSERT_TRUE(c && IsTextEdit(c));
    const TextEdit* edit = static_cast<const TextEdit*>(c);
    name = edit->text ? edit->text : "";
  });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(name, "Waypoint " + std::to_string(stops + 1));
}

// The car editor opens by none of its buttons for a waypoint, nor under the
// route lock: the box says why, and the route view stays (the executor
// would refuse the car list the editor sends).
TEST_F(TrainStops, NoButtonOpensTheEditorForAWaypointOrUnderTheRouteLock) {
  const int32_t cx = g_MapWidth / 2, cy = g_MapHeight / 2;
  TrackPiece piece{};
  MapCellAt(cx, cy)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  const int64_t stops = GetTrain(train)->stop_count;
  CmdAddTrainStop add{};
  CommandInit(&add, kCmdAddTrainStop);
  add.train = static_cast<uint16_t>(train);
  add.index = 2;
  add.waypoint_x = static_cast<uint16_t>(kStopWaypointFlag | cx);
  add.y = static_cast<uint16_t>(cy);
  CommandSubmit(&add.header);
  ASSERT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops + 1);
  ASSERT_TRUE(StopIsWaypoint(TrainGetStop(GetTrain(train), 2)));
  const struct {
    const char* name;
    uint32_t row;
    uint8_t lock;
    int32_t text;
  } cases[] = {{"waypoint", 2, 0, 3349}, {"route lock", 1, 1, 2868}};
  for (const auto& c : cases)
    for (int32_t button : {kTrainOpenEditorClick, kTrainOpenEditor, kTrainPanelSwitch}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(button));
      FileHeaderBlock()[kHeaderFixedConsist] = c.lock;
      commands().clear();
      PlayerScript p;
      p.AnswerEveryBox([](const std::string&) { return 104; });
      p.Do([] { SetScreen(3, 1); }).Click(static_cast<int32_t>(kStopRowHot + c.row)).Click(button).Do([&] {
        EXPECT_EQ(g_TrainScreen.selectedStop, static_cast<int32_t>(c.row));
        EXPECT_EQ(g_TrainScreen.panelMode, 0);
      });
      p.Do([] { SetScreen(1, 1); });
      ASSERT_TRUE(p.Run());
      ASSERT_EQ(p.boxes().size(), 1u);
      EXPECT_NE(p.boxes()[0].find(GetText(c.text)), std::string::npos) << p.boxes()[0];
      for (size_t i = 0; i < commands().size(); ++i) EXPECT_NE(CommandType(i), uint32_t{kCmdSetStopConsist});
    }
  FileHeaderBlock()[kHeaderFixedConsist] = 0;
}

// Removing a stop while the car editor is open keeps every other stop's
// cars: the edited list goes to its own stop first, and the editor closes,
// so nothing later commits it to the stop that moves up into its place.
TEST_F(TrainStops, RemovingAStopUnderTheEditorKeepsTheOtherStopsCars) {
  Train* t = GetTrain(train);
  ASSERT_GE(t->stop_count, 2);
  RouteStop* second = TrainGetStop(t, 1);
  const uint8_t kMail = 1;
  second->car_count = 1;
  std::memset(second->car_list, kNoCarKind, sizeof second->car_list);
  second->car_list[0] = kMail;
  const int64_t stops = t->stop_count;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); })
      .Do([] { ASSERT_EQ(g_TrainScreen.selectedStop, 0); })
      .Click(kTrainOpenEditor)
      .Do([] { ASSERT_EQ(g_TrainScreen.panelMode, 1); })
      .Click(kEditorCargoHot)
      .Click(static_cast<int32_t>(kStopRowRemove + 0))
      .Do([] { EXPECT_EQ(g_TrainScreen.panelMode, 0); })
      .Click(kTrainPanelSwitch)
      .Click(kTrainPanelSwitch);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops - 1);
  const RouteStop* moved = TrainGetStop(GetTrain(train), 0);
  EXPECT_EQ(static_cast<int>(moved->car_count), 1);
  EXPECT_EQ(static_cast<int>(moved->car_list[0]), kMail);
}

// The name over the route map is the chosen row's stop: once the chosen
// stop is removed, it no longer names that stop, whichever row the list
// keeps.
TEST_F(TrainStops, TheNameOverTheMapFollowsTheChosenRowAfterARemoval) {
  const Train* t = GetTrain(train);
  ASSERT_GE(static_cast<int>(t->stop_count), 2);
  ASSERT_NE(TrainGetStop(GetTrain(train), 0)->station, TrainGetStop(GetTrain(train), 1)->station);
  const int64_t stops = t->stop_count;
  std::string before, after;
  int32_t chosen = -2;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); })
      .Do([&] { before = ControlText(kTrainStopName); })
      .Click(static_cast<int32_t>(kStopRowRemove + 0))
      .Do([&] {
        after = ControlText(kTrainStopName);
        chosen = g_TrainScreen.selectedStop;
      });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(before, "Ashford");
  ASSERT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops - 1);
  std::string expected;
  if (chosen >= 0) {
    const ::Station* s = GetStation(TrainGetStop(GetTrain(train), static_cast<uint32_t>(chosen))->station);
    expected.assign(s->name, strnlen(s->name, sizeof s->name));
  }
  EXPECT_EQ(after, expected);
}

// With fewer stops than the list has rows, the space under them has no row:
// a drop there still goes to the end of the route.
TEST_F(TrainStops, ADropUnderAShortRouteAddsAtTheEnd) {
  while (GetTrain(train)->stop_count > 1) {
    CmdRemoveTrainStop c{};
    CommandInit(&c, kCmdRemoveTrainStop);
    c.train = static_cast<uint16_t>(train);
    c.stop = 0;
    CommandSubmit(&c.header);
  }
  commands().clear();
  DragBelowTheLastRow(stationB, [](PlayerScript&) {});
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdAddTrainStop});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdAddTrainStop>(0).index), 1);
  EXPECT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), 2);
}

// Nothing is sent for a station that went while it was carried, nor for a
// carry that Escape ended.
TEST_F(TrainStops, ADeadStationOrEscapeSendsNothing) {
  struct Case {
    const char* name;
    std::function<void(PlayerScript&)> between;
  } const cases[] = {
      {"dead station", [this](PlayerScript& p) { p.Do([this] { GetStation(stationA)->deleted = 1; }); }},
      {"escape", [](PlayerScript& p) { p.Key(27); }},
  };
  const int64_t stops = GetTrain(train)->stop_count;
  for (const Case& c : cases) {
    GetStation(stationA)->deleted = 0;
    DragBelowTheLastRow(stationA, c.between);
    EXPECT_TRUE(commands().empty()) << c.name;
    EXPECT_EQ(static_cast<int64_t>(GetTrain(train)->stop_count), stops) << c.name;
    SetScreen(1, 1);
  }
}

// The editor in 8-bit colour under the detail screen's palette.
TEST_F(TrainStopsEightBit, TheEditorUnderTheScreensPalette) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(3, 1); }).Do([] { SetTrainPanelMode(1, 0); }).Picture("train_stop_editor_8bit");
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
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

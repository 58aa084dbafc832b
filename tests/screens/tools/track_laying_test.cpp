// Track laying and placing by the player's pointer: the line snapping
// table, and track dragged between two towns with two stations placed by
// input events into the real message loop. The commands sent equal a table
// of bytes, and the same commands submitted directly to the same new world
// build the same world: the dry runs and previews of the drag left nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "screens/stations/station_screen.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/world_hash.h"
#include "ui/input/input_queue.h"
#include "ui/status_line.h"
#include "world/buildings/building_type.h"
#include "world/state/object_pools.h"
#include "world/track/track_build.h"

namespace {

using cdv_test::MainScreenGame;
using cdv_test::PlayerScript;

TEST(TrackLine, SnapsToStraightAndDiagonalLines) {
  struct Case {
    int32_t ex, ey, sx, sy;
  } const cases[] = {
      {14, 12, 12, 12},  // 63 degrees: the diagonal
      {14, 11, 14, 10},  // 75: straight along x
      {11, 13, 10, 13},  // 18: straight along y
      {13, 13, 13, 13},  // 45: the diagonal
      {8, 7, 8, 8},      // 33 towards the top left
      {10, 10, 10, 10},  // the anchor itself
      {6, 10, 6, 10},    // dy 0
  };
  for (const Case& c : cases) {
    int32_t x = c.ex, y = c.ey;
    SnapTrackLine(10, 10, &x, &y);
    EXPECT_EQ(x, c.sx) << c.ex << "," << c.ey;
    EXPECT_EQ(y, c.sy) << c.ex << "," << c.ey;
  }
  // 22.9 degrees truncates to 22: straight.
  int32_t x = 10 + 38, y = 10 + 90;
  SnapTrackLine(10, 10, &x, &y);
  EXPECT_EQ(x, 10);
}

class TrackLaying : public MainScreenGame {
 protected:
  void SetUp() override {
    MainScreenGame::SetUp();
    g_GameState.game_speed = 0;  // the world stands still: only the commands change it
    CentreOn(26, 20);
  }
  // One pointer event over the middle of a cell, as a step of its own: the
  // screen sees each with nothing else queued, as when a player moves.
  static PlayerScript& Point(PlayerScript& script, int32_t cx, int32_t cy, uint32_t type, uint32_t flags) {
    return QueuedAt(script, cx, cy, {{type, flags}});
  }
  // Every box the play opens is a failure of the test.
  static void NoBoxes(PlayerScript& script) {
    script.AnswerEveryBox([](const std::string& text) {
      ADD_FAILURE() << "box: " << text;
      return 104;
    });
  }
  // The track tool taken from the panel, the pointer over (14, 20) and the
  // left button pressed there: the start of the drags below.
  static void PressToDrag(PlayerScript& script) {
    script.Click(206);
    Point(script, 14, 20, 6, 0);
    Point(script, 14, 20, 2, 0x400);
  }
  // The commands sent of the given types, in order.
  static std::vector<std::vector<uint8_t>> Sent(std::initializer_list<uint32_t> types) {
    std::vector<std::vector<uint8_t>> sent;
    for (size_t i = 0; i < commands().size(); ++i)
      for (uint32_t t : types)
        if (CommandType(i) == t) sent.push_back(commands()[i]);
    return sent;
  }
  // A move to the first cell, a press, moves over the others with the
  // button held, a release on the last.
  static void Drag(PlayerScript& script, const std::vector<std::pair<int32_t, int32_t>>& cells) {
    Point(script, cells[0].first, cells[0].second, 6, 0);
    Point(script, cells[0].first, cells[0].second, 2, 0x400);
    for (size_t i = 1; i < cells.size(); ++i) Point(script, cells[i].first, cells[i].second, 6, 0x400);
    Point(script, cells.back().first, cells.back().second, 3, 0);
  }
};

std::vector<uint8_t> TrackBytes(int8_t company, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t flags) {
  CmdBuildTrack c;
  CommandInit(&c, kCmdBuildTrack);
  c.company = company, c.x0 = x0, c.y0 = y0, c.x1 = x1, c.y1 = y1;
  c.start_direction = c.end_direction = -1;
  c.flags = flags;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&c);
  return std::vector<uint8_t>(b, b + sizeof c);
}
std::vector<uint8_t> StationBytes(int8_t company, int16_t x, int16_t y, uint8_t type) {
  CmdPlaceBuilding c;
  CommandInit(&c, kCmdPlaceBuilding);
  c.company = company, c.x = x, c.y = y, c.building_type = type, c.style = -1;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&c);
  return std::vector<uint8_t>(b, b + sizeof c);
}

std::string Hex(const std::vector<uint8_t>& b) {
  std::string s;
  char t[4];
  for (uint8_t v : b) std::snprintf(t, sizeof t, "%02x ", v), s += t;
  return s;
}

TEST_F(TrackLaying, TrackDraggedBetweenTwoTownsAndTwoStationsPlaced) {
  // The direct replay starts at the played world's times (see the fixture).
  const uint32_t startClock = g_GameState.clock;
  const DateRecord startDate = g_GameState.date;
  commands().clear();
  PlayerScript script;
  NoBoxes(script);
  script.Click(206).Do([] { ASSERT_EQ(BuildToolMode, 4); });
  Drag(script, {{14, 20}, {18, 20}, {22, 21}, {30, 20}, {38, 20}});
  script.Click(208).Do([] { ASSERT_EQ(BuildToolMode, 14); });
  Point(script, 16, 20, 6, 0);
  Point(script, 16, 20, 2, 0x400);
  Point(script, 16, 20, 3, 0);
  // A new station opens its detail screen on itself, its building added
  // to what the screen shows; the player comes back to the map (that
  // screen's own controls are not part of this test).
  int32_t first = 0;
  auto shownNew = [&first](bool second) {
    EXPECT_EQ(g_CurrentScreenMode, 2);
    const Station* s = g_SelectedStationId > 0 ? LiveStation(static_cast<uint32_t>(g_SelectedStationId)) : nullptr;
    ASSERT_NE(s, nullptr);
    const int32_t x = s->x;  // a packed record: by value
    const uint32_t sizeBit = 1u << s->size;
    EXPECT_EQ(x, second ? 37 : 17);  // the station's own cell, beside the pressed one
    EXPECT_EQ(PendingStationBuilding, 0u);
    EXPECT_NE(g_StationShownBits & sizeBit, 0u);
    if (!second) first = g_SelectedStationId;
  };
  script.Do([&] {
    shownNew(false);
    SetScreen(1, 1);
  });
  script.Click(208).Do([] { ASSERT_EQ(BuildToolMode, 14); });
  Point(script, 36, 20, 6, 0);
  Point(script, 36, 20, 2, 0x400);
  Point(script, 36, 20, 3, 0);
  script.Do([&] { shownNew(true); });
  ASSERT_TRUE(script.Run());
  EXPECT_NE(g_SelectedStationId, first);
  const int8_t co = static_cast<int8_t>(company_);
  const std::vector<std::vector<uint8_t>> sent = Sent({kCmdBuildTrack, kCmdPlaceBuilding});
  const std::vector<std::vector<uint8_t>> expected = {
      TrackBytes(co, 14, 20, 38, 20, 0x0A),
      // Size 1 with the orientation the hover found across the line.
      StationBytes(co, 16, 20, 12),
      StationBytes(co, 36, 20, 12),
  };
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(sent[i], expected[i]) << i << ": " << Hex(sent[i]);
  EXPECT_GT(GetCompany(company_)->track_cells, 0u);
  EXPECT_EQ(PoolUsedCount(g_StationPool), 2u);
  // The played world without its screen: the main view's place and the
  // frame tick's own millisecond counts are the machine's, not the world's.
  SetBuildTool(0, 1, -1, -1, -1, -1);
  ScreenWindowsDestroy();
  g_CurrentScreenMode = 0;
  g_GameState.accumulated_ms = g_GameState.last_step_ms = 0;
  const uint64_t played = cdv_test::WorldContentHash();

  // The same commands on the same new world, submitted directly.
  WorldClear();
  SetRandomSeed(12345);
  ASSERT_TRUE(WorldNew(64, 64));
  InGameFlag = 1;
  g_GameState.clock = fillClock_;
  g_GameState.date = fillDate_;
  const uint32_t player = player_, company = company_;
  FillWorld();
  g_GameState.clock = startClock;
  g_GameState.date = startDate;
  ASSERT_EQ(player_, player);
  ASSERT_EQ(company_, company);
  g_GameState.game_speed = 0;
  g_CommandSubmitObserver = nullptr;
  for (const auto& c : sent) CommandSubmit(reinterpret_cast<const GameCommand*>(c.data()));
  ScreenWindowsDestroy();
  g_CurrentScreenMode = 0;
  g_GameState.accumulated_ms = g_GameState.last_step_ms = 0;
  // Equal content: the drag's dry runs and previews left nothing behind.
  EXPECT_EQ(cdv_test::WorldContentHash(), played);
}

// The laying sound is the track's: heard at the release once the command
// has laid it, and not at all when the build is refused as it runs. Here
// the cash goes between the send and the run, as another machine's command
// may spend it in network play.
std::vector<int32_t> g_Sounds;
constexpr int32_t kLayTrackRow = 75;  // "laytr61m.raw"
constexpr int32_t kTextNoCashForTrack = 396;
int32_t g_SpendAtSend = 0;  // the company whose cash a track command's send spends

TEST_F(TrackLaying, TheLayingSoundIsHeardOnlyWhenTheTrackIsLaid) {
  struct Restore {
    ~Restore() {
      g_SpendAtSend = 0;
      g_SimTrace = nullptr;
    }
  } restore;
  g_SimTrace = [](const char* call, int32_t row, int32_t) {
    if (std::string(call) == "ScreenSound") g_Sounds.push_back(row);
  };
  g_CommandSubmitObserver = [](const GameCommand* c) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(c);
    commands().emplace_back(bytes, bytes + c->size);
    if (c->type == kCmdBuildTrack && g_SpendAtSend) GetCompany(static_cast<uint32_t>(g_SpendAtSend))->balance[kBalanceCash] = 0;
  };
  struct Case {
    const char* what;
    bool spent;
    int32_t y;  // the row of the line
  } const cases[] = {{"laid", false, 20}, {"refused", true, 24}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    g_Sounds.clear();
    g_SpendAtSend = k.spent ? static_cast<int32_t>(company_) : 0;
    const uint32_t cells = GetCompany(company_)->track_cells;
    PlayerScript script;
    if (!k.spent) NoBoxes(script);
    script.Click(206).Do([] { ASSERT_EQ(BuildToolMode, 4); });
    Point(script, 14, k.y, 6, 0);
    Point(script, 14, k.y, 2, 0x400);
    Point(script, 24, k.y, 6, 0x400);
    script.Do([] { EXPECT_EQ(std::count(g_Sounds.begin(), g_Sounds.end(), kLayTrackRow), 0); });
    Point(script, 24, k.y, 3, 0);
    script.Do([&] {
      // Alone the command runs at the release: its sound comes then, or never.
      EXPECT_EQ(std::count(g_Sounds.begin(), g_Sounds.end(), kLayTrackRow), k.spent ? 0 : 1);
    });
    // The sender is told why the build was refused.
    if (k.spent) script.UntilBox().Click(104).Until([] { return MessageBoxSerial() == 0; });
    script.Click(206);
    ASSERT_TRUE(script.Run());
    EXPECT_EQ(std::count(g_Sounds.begin(), g_Sounds.end(), kLayTrackRow), k.spent ? 0 : 1);
    const uint32_t after = GetCompany(company_)->track_cells;
    if (k.spent) {
      EXPECT_EQ(after, cells);
      ASSERT_EQ(script.boxes().size(), 1u);
      EXPECT_NE(script.boxes()[0].find(GetText(kTextNoCashForTrack)), std::string::npos) << script.boxes()[0];
    } else {
      EXPECT_GT(after, cells);
      EXPECT_TRUE(script.boxes().empty());
    }
  }
}

// A player quicker than the screen: the move, press and release reach it
// together, so the move is not hovered when it comes. It is hovered before
// the press acts, which then finds the station's direction chosen for its
// cell: the station is placed across the line, not refused.
TEST_F(TrackLaying, AStationClickQueuedWithItsMoveIsPlacedAsAHoveredOne) {
  commands().clear();
  PlayerScript script;
  NoBoxes(script);
  script.Click(206);
  Drag(script, {{14, 20}, {22, 20}, {38, 20}});
  script.Click(208).Do([] { ASSERT_EQ(BuildToolMode, 14); });
  // The last hover off the line, where another direction fits.
  Point(script, 26, 25, 6, 0);
  QueuedAt(script, 36, 20, {{6, 0}, {2, 0x400}, {3, 0}});
  ASSERT_TRUE(script.Run());
  const std::vector<std::vector<uint8_t>> placed = Sent({kCmdPlaceBuilding});
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], StationBytes(static_cast<int8_t>(company_), 36, 20, 12)) << Hex(placed[0]);
  EXPECT_EQ(PoolUsedCount(g_StationPool), 1u);
}

// The same for a track press: queued with its move after a hover on
// another cell, it starts the preview as a hovered press does, leaving the
// pressed cell the way the hover would have picked there.
TEST_F(TrackLaying, ATrackPressQueuedWithItsMoveStartsAsAHoveredOne) {
  struct Start {
    int32_t anchorX, anchorY, anchorDir, endX, endY;
    bool operator==(const Start& o) const {
      return anchorX == o.anchorX && anchorY == o.anchorY && anchorDir == o.anchorDir && endX == o.endX &&
             endY == o.endY;
    }
  };
  auto press = [](bool queued) {
    PlayerScript script;
    script.Click(206);
    // The last hover: another cell, the pointer near its corner.
    script.Do([] {
      int x = 0, y = 0;
      ASSERT_TRUE(CellPoint(30, 25, &x, &y));
      cdv_test::PushPointer(6, x + 14, y - 6, 0);
    });
    if (queued) {
      QueuedAt(script, 14, 20, {{6, 0}, {2, 0x400}});
    } else {
      Point(script, 14, 20, 6, 0);
      Point(script, 14, 20, 2, 0x400);
    }
    Start start{};
    script.Do([&] {
      EXPECT_EQ(TrackDragActive, 1);
      start = {TrackDrag.anchorX, TrackDrag.anchorY, TrackDrag.anchorDir, TrackDrag.endX, TrackDrag.endY};
    });
    script.Key(27);
    Point(script, 14, 20, 3, 0);
    script.Click(206);
    EXPECT_TRUE(script.Run());
    return start;
  };
  const Start hovered = press(false);
  EXPECT_EQ(hovered.anchorX, 14);
  EXPECT_EQ(hovered.anchorY, 20);
  const Start queued = press(true);
  EXPECT_TRUE(queued == hovered) << "queued: dir " << queued.anchorDir << " end " << queued.endX << "," << queued.endY
                                 << "; hovered: dir " << hovered.anchorDir << " end " << hovered.endX << ","
                                 << hovered.endY;
}

// And for the release: queued with the last move, it lays the line to
// where the button came up, as the drag hovered to its end does.
TEST_F(TrackLaying, AReleaseQueuedWithTheLastMoveLaysTheLineToIt) {
  commands().clear();
  PlayerScript script;
  NoBoxes(script);
  PressToDrag(script);
  for (auto [x, y] : {std::pair{18, 20}, {22, 21}, {30, 20}}) Point(script, x, y, 6, 0x400);
  QueuedAt(script, 38, 20, {{6, 0x400}, {3, 0}});
  ASSERT_TRUE(script.Run());
  const std::vector<std::vector<uint8_t>> laid = Sent({kCmdBuildTrack});
  ASSERT_EQ(laid.size(), 1u);
  // The command of the drag hovered step by step (the test above).
  EXPECT_EQ(laid[0], TrackBytes(static_cast<int8_t>(company_), 14, 20, 38, 20, 0x0A)) << Hex(laid[0]);
}

// A box the game opens in mid-drag takes the release: once it is closed,
// the first move without the button ends the drag, as Escape does. The line
// does not follow the pointer on, priced in the status bar, with no button
// held, and nothing is laid.
TEST_F(TrackLaying, ADragWhoseReleaseABoxTookEndsAtTheNextMove) {
  commands().clear();
  PlayerScript script;
  PressToDrag(script);
  for (int32_t x : {20, 26, 33}) Point(script, x, 20, 6, 0x400);
  script.Do([] { ASSERT_EQ(g_TrackRouteValid, 1); });
  // The player lets go over the box, then closes it.
  script.Key('n').UntilBox().Do([] { cdv_test::PushPointer(3, 500, 300, 0); }).Key(13);
  Point(script, 30, 24, 6, 0);
  script.Do([] {
    EXPECT_EQ(TrackDragActive, 0);
    // The tool hovers there again: a piece at the pointer, not the line.
    EXPECT_EQ(TrackDrag.anchorX, 30);
    EXPECT_EQ(TrackDrag.anchorY, 24);
  });
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(script.boxes().size(), 1u);
  EXPECT_TRUE(Sent({kCmdBuildTrack}).empty());
}

// A drag whose pointer passes over a window beside the view loses its line
// there; back on the cell it had reached, the line is shown again and the
// release lays it.
TEST_F(TrackLaying, ADragBackFromAnotherWindowShowsItsLineAgain) {
  commands().clear();
  PlayerScript script;
  NoBoxes(script);
  PressToDrag(script);
  for (int32_t x : {20, 26}) Point(script, x, 20, 6, 0x400);
  script.Do([] { ASSERT_EQ(g_TrackRouteValid, 1); });
  // Over the tool bar at the screen's left, with the button held.
  script.Do([] { cdv_test::PushPointer(6, 30, 200, 0x400); });
  script.Do([] {
    EXPECT_EQ(TrackDragActive, 1);
    EXPECT_EQ(g_TrackPreviewShown, 0);
  });
  Point(script, 26, 20, 6, 0x400).Do([] {
    EXPECT_EQ(g_TrackRouteValid, 1);
    EXPECT_EQ(g_TrackPreviewShown, 1);
  });
  Point(script, 26, 20, 3, 0);
  ASSERT_TRUE(script.Run());
  const std::vector<std::vector<uint8_t>> laid = Sent({kCmdBuildTrack});
  ASSERT_EQ(laid.size(), 1u);
  EXPECT_EQ(laid[0], TrackBytes(static_cast<int8_t>(company_), 14, 20, 26, 20, 0x0A)) << Hex(laid[0]);
}

// With the pack's extended panel the line modes are offered.
class TrackLayingInSteps : public TrackLaying {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = TrackLaying::Items();
    items.push_back("bpaddtr2.win");
    return items;
  }
};

// Each press of a one-step line mode lays the piece as a drag in that mode
// prices it (with the line flag), also when the pointer stands in the same
// part of its cell as at the press before.
TEST_F(TrackLayingInSteps, EveryOneStepPressLaysItsPieceAsALine) {
  commands().clear();
  PlayerScript script;
  NoBoxes(script);
  script.Do([] { SetBuildTool(4, 1, -1, -1, -1, 2); }).Do([] { ASSERT_EQ(BuildToolParams[3], 2); });
  for (int32_t x : {20, 30}) {
    Point(script, x, 20, 6, 0);
    Point(script, x, 20, 2, 0x400);
    Point(script, x, 20, 3, 0);
  }
  ASSERT_TRUE(script.Run());
  const std::vector<std::vector<uint8_t>> laid = Sent({kCmdBuildTrack});
  ASSERT_EQ(laid.size(), 2u);
  for (const std::vector<uint8_t>& c : laid) EXPECT_EQ(c.back() & 0x40, 0x40) << Hex(c);
}

// What a peer's hovering and dragging does to its own world: nothing. A
// machine that previews (dry runs, preview marks, status texts) and drops
// the drag ends with the world of one that never touched the tool, so
// lock-step peers stay equal whatever their players point at.
TEST_F(TrackLaying, HoveringAndADroppedDragLeaveTheWorldAsItWas) {
  auto hash = [] {
    const int32_t ms[2] = {static_cast<int32_t>(g_GameState.accumulated_ms), static_cast<int32_t>(g_GameState.last_step_ms)};
    g_GameState.accumulated_ms = g_GameState.last_step_ms = 0;
    const uint64_t h = cdv_test::WorldContentHash();
    g_GameState.accumulated_ms = static_cast<uint32_t>(ms[0]);
    g_GameState.last_step_ms = static_cast<uint32_t>(ms[1]);
    return h;
  };
  const uint64_t before = hash();
  commands().clear();
  PlayerScript script;
  script.Click(206);
  for (int32_t x : {14, 20, 26, 33}) Point(script, x, 22, 6, 0);
  // A drag over several lines, dropped by Escape before its release, then
  // one dropped by the right button.
  Point(script, 14, 20, 2, 0x400);
  for (int32_t x : {20, 26, 33}) Point(script, x, 20 + x % 3, 6, 0x400);
  script.Do([] {
    EXPECT_EQ(g_TrackRouteValid, 1);
    EXPECT_GT(g_TrackLastQuotedCost, 0);
  });
  script.Key(27);
  Point(script, 33, 20, 3, 0);
  Point(script, 16, 18, 2, 0x400);
  Point(script, 24, 18, 6, 0x400);
  script.ClickPoint(900, 300, 2);
  Point(script, 24, 18, 3, 0);
  script.Click(206);
  ASSERT_TRUE(script.Run());
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(BuildToolMode, 0);
  EXPECT_EQ(hash(), before);
}

}  // namespace

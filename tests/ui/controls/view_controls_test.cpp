// Pictures, hot spots, game views and mini maps with hooks of the test's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/backend_events.h"
#include "scenario/settings.h"
#include "tests/ui/ui_test_support.h"
#include "ui/control.h"
#include "ui/controls/game_view.h"
#include "ui/controls/hot_spot.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/mini_map.h"
#include "ui/controls/picture.h"
#include "ui/cursor.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "platform/core/image_list.h"
#include "tools/lib/imb_writer.h"
#include "world/map/map_grid.h"

namespace {
using ui_test::Desc;
using ui_test::Msg;
using ui_test::UiTest;

// The lambdas installed below capture nothing, so what they see is recorded in this global. The
// fixture's SetUp empties it before each test.
std::vector<std::string> g_Log;

struct RepeatTarget : Control {
  explicit RepeatTarget(const ControlDesc& d) : Control(&d) {}
  int HandleMessage(UiMessage* m) override { return ControlHandleMessage(this, m); }
  void Draw() override {}
  // Writes the current tick into the entry, so a test can check when a repeat fired as well as its
  // count. The time is the one last set with NullBackendSetTicks.
  void RepeatAction(int action, int direction, int count) override {
    g_Log.push_back("repeat " + std::to_string(action) + " " + std::to_string(direction) + " " +
                    std::to_string(count) + " at " + std::to_string(BackendGetTicks()));
  }
};

class ViewControls : public UiTest {
 protected:
  // The base SetUp runs first because Shown needs the UI it prepares. g_UiCursor then points at
  // the fixture's own cursor, so tests can place the pointer by writing cursor_ directly.
  void SetUp() override {
    UiTest::SetUp();
    g_Log.clear();
    win_ = Shown(0, 0, 64, 48);
    cursor_ = Cursor{};
    g_UiCursor = &cursor_;
  }
  // Undoes the globals before the base teardown. g_UiCursor must not outlive cursor_, which is a
  // member of the fixture, and a PendingCursor left set would reach the next test's UiIdle.
  void TearDown() override {
    CursorDestroy(&cursor_);
    g_UiCursor = nullptr;
    PendingCursor = -1;
    UiTest::TearDown();
  }
  Window* win_ = nullptr;
  Cursor cursor_{};
};

// With a first delay of 400 and an interval of 100, hovering from tick 1000 repeats at 1400, 1500
// and 1600. The loop stops at 1650, before a fourth repeat would be due at 1700.
TEST_F(ViewControls, AHotSpotRepeatsAfterItsDelayThenAtItsIntervalAndResetsOnLeaving) {
  WindowAddControl(win_, new RepeatTarget(Desc(50, 0, 0, 1, 1, kControlPicture)));
  HotSpotDesc d;
  // Assigns just the ControlDesc part. The hot spot's own fields keep their initial values until
  // they are set one by one below.
  static_cast<ControlDesc&>(d) = Desc(51, 10, 10, 20, 20, kControlHotSpot);
  d.firstDelay = 400;
  d.interval = 100;
  // The target is named by control id, which is why a RepeatTarget with id 50 was put in the
  // window first.
  d.repeatTarget = 50;
  d.action = 1;
  d.direction = 2;
  d.cursorId = 9;
  HotSpot* spot = HotSpotCreate(nullptr, &d);
  WindowAddControl(win_, spot);
  cursor_.x = cursor_.y = 15;
  cursor_.current = 0;
  NullBackendSetTicks(1000);
  ControlSetState(spot, kStateHovered, 15, 15);
  EXPECT_EQ(PendingCursor, 9);  // shown by the next UiIdle
  // Idle messages drive the repeat. A step of 50 lands exactly on each due time, so the logged
  // ticks are exact.
  for (uint32_t t = 1000; t <= 1650; t += 50) {
    NullBackendSetTicks(t);
    UiMessage idle = Msg(0);
    spot->HandleMessage(&idle);
  }
  EXPECT_EQ(g_Log, (std::vector<std::string>{"repeat 1 2 1 at 1400", "repeat 1 2 2 at 1500", "repeat 1 2 3 at 1600"}));
  UiIdle();
  EXPECT_EQ(cursor_.current, 9);
  // Leaving must zero the count, or the next hover would go on from 3 instead of waiting out the
  // first delay again. It also asks for cursor 0 in place of the hot spot's 9.
  ControlClearState(spot, kStateHovered);
  EXPECT_EQ(spot->repeatCount, 0u);
  EXPECT_EQ(PendingCursor, 0);
}

TEST_F(ViewControls, AHotSpotsKeyWithCtrlDoesNothing) {
  HotSpotDesc d;
  static_cast<ControlDesc&>(d) = Desc(52, 0, 0, 5, 5, kControlHotSpot);
  d.hotKeys[0] = 97;
  HotSpot* spot = HotSpotCreate(nullptr, &d);
  WindowAddControl(win_, spot);
  UiMessage m = Msg(7, 0, 97);
  // 4 is the Ctrl bit of the event flags. The hot spot still returns 1 for the key but leaves the
  // message code at 7, so no command comes out.
  m.d = 4;
  EXPECT_EQ(spot->HandleMessage(&m), 1);
  EXPECT_EQ(m.code, 7u);
  // Built afresh to drop the Ctrl bit. This time the message is rewritten in place: code 202, with
  // the control's id 52 in a.
  m = Msg(7, 0, 97);
  spot->HandleMessage(&m);
  EXPECT_EQ(m.code, 202u);
  EXPECT_EQ(m.a, 52u);
}

TEST_F(ViewControls, APictureDragRunsThroughTheCallbacks) {
  PictureDesc d;
  static_cast<ControlDesc&>(d) = Desc(60, 10, 10, 10, 10, kControlPicture);
  Picture* p = PictureCreate(nullptr, &d);
  WindowAddControl(win_, p);
  p->enterCallback = [](int id, int arg) { g_Log.push_back("enter " + std::to_string(id) + " " + std::to_string(arg)); };
  p->leaveCallback = [](int id) {
    g_Log.push_back("leave " + std::to_string(id));
    return 0;
  };
  // The press at (13, 14) on a picture at (10, 10) puts the drag's hot spot at (3, 4), the
  // pointer's offset inside the picture.
  UiMessage m = Msg(2, 0, 0, 0, 13, 14);
  EXPECT_EQ(p->HandleMessage(&m), 0);
  EXPECT_EQ(cursor_.dragActive, 1u);
  EXPECT_EQ(cursor_.hotX, 3);
  EXPECT_EQ(cursor_.hotY, 4);
  // The release lies outside the picture's 10 x 10 box and must still end the drag and call the
  // leave callback.
  m = Msg(3, 0, 0, 0, 50, 40);
  EXPECT_EQ(p->HandleMessage(&m), 0);
  EXPECT_EQ(cursor_.dragActive, 0u);
  EXPECT_EQ(g_Log, (std::vector<std::string>{"enter 60 -1", "leave 60"}));
  EXPECT_EQ(SoftwareCursor, 0);
}

// The fixture clears g_Log but not this log, so the test that uses it empties it itself.
std::vector<std::string> g_ViewLog;
GameSettings g_Settings{};

TEST_F(ViewControls, AGameViewHiddenWithStyle4ReleasesItsDataAndMakesItAgainWhenDrawn) {
  g_UiGameHooks.viewCreate = [](MapView*) { g_ViewLog.push_back("create"); };
  g_UiGameHooks.viewDestroy = [](MapView*) { g_ViewLog.push_back("destroy"); };
  g_UiGameHooks.viewPaint = [](MapView*, Bitmap*, int x, int y, int, int, int, int) {
    g_ViewLog.push_back("paint " + std::to_string(x) + "," + std::to_string(y));
  };
  g_ViewLog.clear();
  // The cast makes an lvalue of Desc's temporary so that its address can be taken. The temporary
  // lasts until the end of this statement, so the description can be read only during the create
  // call.
  GameView* v = GameViewCreate(nullptr, &static_cast<const ControlDesc&>(Desc(70, 4, 6, 30, 20, kControlGameView, 0, 0, 4)));
  WindowAddControl(win_, v);
  EXPECT_EQ(GameViewData(v)[kViewWordZoom], 5);
  v->Draw();
  // Hiding is what releases the data here, hence the destroy entry between the two paints. The
  // second paint needs a new create before it.
  ControlClearState(v, kStateVisible);
  ControlSetState(v, kStateVisible, -1, -1);
  v->Draw();
  EXPECT_EQ(g_ViewLog, (std::vector<std::string>{"create", "paint 4,6", "destroy", "create", "paint 4,6"}));
}

TEST_F(ViewControls, EdgeScrollingMovesDiagonallyByHalfInYAndNotAtAllWhenOff) {
  // Static so that the captureless hook can reach them. They keep their values if the test is run
  // again in one process, hence the separate reset.
  static int dx, dy;
  dx = dy = 0;
  g_UiGameHooks.viewScrollBy = [](MapView*, int x, int y) {
    dx += x;
    dy += y;
  };
  GameView* v = GameViewCreate(nullptr, &static_cast<const ControlDesc&>(Desc(71, 0, 0, 30, 20, kControlGameView)));
  WindowAddControl(win_, v);
  NullBackendSetAppState(kBackendAppMouseFocus | kBackendAppActive);
  g_Settings = GameSettings{};
  g_GameSettings = &g_Settings;
  v->RepeatAction(1, 1, 1);
  EXPECT_EQ(dx, 0);  // edge scrolling is off
  g_Settings.edgeScroll = 1;
  // The call before added nothing, so the sums hold this one step: 100 across and half of that,
  // 50, upwards.
  v->RepeatAction(1, 1, 1);
  EXPECT_EQ(dx, 100);
  EXPECT_EQ(dy, -50);
  EXPECT_EQ(ViewScrolled, 1);
  // Clears what the scroll raised, and the settings pointer, so that later tests do not inherit
  // them.
  ViewScrolled = 0;
  RepaintRequested = 0;
  g_GameSettings = nullptr;
}

TEST_F(ViewControls, AWideMapIsCentredInASquareMiniMapAndZoomStopsAtAQuarter) {
  g_MapWidth = 256;
  g_MapHeight = 128;
  MiniMap* m = MiniMapCreate(nullptr, &static_cast<const ControlDesc&>(Desc(80, 0, 0, 128, 128, kControlMiniMap)));
  WindowAddControl(win_, m);
  // The square view spans 256 cells each way, so the 128 rows are centred by starting at (128 -
  // 256) / 2 = -64. The scale is 16.16 fixed point: 128 pixels / 256 cells * 65536 = 32768.
  EXPECT_EQ(m->extentX, 256.0f);
  EXPECT_EQ(m->originY, -64.0f);
  EXPECT_EQ(m->pixelsPerCellX, 32768);  // half a pixel a cell
  // A tenth would leave 25.6 cells across. The zoom stops at a quarter of each map side instead:
  // 256 / 4 = 64 and 128 / 4 = 32.
  MiniMapZoom(m, 0.1f);
  EXPECT_EQ(m->extentX, 64.0f);
  EXPECT_EQ(m->extentY, 32.0f);
  MiniMapMoveOrigin(m, 1000, 1000);
  // The origin can go no further than the map width less the extent, 256 - 64 = 192.
  EXPECT_EQ(m->originX, 192.0f);  // stops at the far edge
  g_MapWidth = g_MapHeight = 0;
}

TEST_F(ViewControls, AClickOnTheMiniMapCentresTheMainViewAndReportsAfterTheRelease) {
  g_MapWidth = g_MapHeight = 128;
  static int sx, sy;
  sx = sy = -1;
  g_UiGameHooks.tileToScreen = [](MapView*, int cx, int cy, int subX, int subY, int* x, int* y) {
    *x = cx * 128 + subX;
    *y = cy * 128 + subY;
  };
  g_UiGameHooks.viewScrollTo = [](MapView*, int x, int y) {
    sx = x;
    sy = y;
  };
  GameView* v = GameViewCreate(nullptr, &static_cast<const ControlDesc&>(Desc(90, 0, 0, 40, 20, kControlGameView)));
  WindowAddControl(win_, v);
  GameViewData(v)[kViewWordZoom] = 7;
  GameViewData(v)[kViewWordWidth] = 40;
  GameViewData(v)[kViewWordHeight] = 20;
  // The mini map finds the main view through this id. The cached pointer is cleared with it, here
  // and at the end, so that a view of another test is not used.
  CurrentViewId = 90;
  CachedGameView = nullptr;
  MiniMap* m = MiniMapCreate(nullptr, &static_cast<const ControlDesc&>(Desc(91, 0, 0, 64, 64, kControlMiniMap)));
  WindowAddControl(win_, m);
  InputEvent up{};
  up.type = 3;
  up.x = 10;
  up.y = 20;
  // The release is queued before the press is handled, because a single HandleMessage call has to
  // follow the button until it comes up and then report.
  InputQueuePush(up);
  UiMessage press = Msg(2, 0, 0, 0, 10, 20);
  EXPECT_EQ(m->HandleMessage(&press), 1);
  EXPECT_EQ(press.code, 202u);
  EXPECT_EQ(press.a, 91u);
  // Pixel (10, 20) of a 64-pixel map of 128 cells is cell (20, 40).
  EXPECT_EQ(sx, 20 * 128 + 32 - 20);
  // The cell's screen place less half the view, 40 x 20, puts the cell in the middle: x is 2560 +
  // 32 - 20 = 2572 and y is 5120 + 32 - 10 = 5142.
  EXPECT_EQ(sy, 40 * 128 + 32 - 10);
  CurrentViewId = 0;
  CachedGameView = nullptr;
  g_MapWidth = g_MapHeight = 0;
}

TEST_F(ViewControls, AMiniMapsMoveCallbackFollowsThePointerOverIt) {
  MiniMap* m = MiniMapCreate(nullptr, &static_cast<const ControlDesc&>(Desc(92, 10, 8, 30, 30, kControlMiniMap)));
  WindowAddControl(win_, m);
  m->moveCallback = [](int id, int x, int y) {
    g_Log.push_back("move " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y));
  };
  // The callback gets positions relative to the control: (15 - 10, 17 - 8) = (5, 9). The third
  // argument tells whether the pointer moved; with 0 no callback follows.
  m->MouseEnter(15, 17, 1, 1);
  m->MouseEnter(16, 17, 0, 1);  // not moved
  EXPECT_EQ(g_Log, (std::vector<std::string>{"move 92 5 9"}));
  EXPECT_EQ(m->hoverRow, -1);
}

// The pointer-move callback remembers what lies under the pointer (here: a
// station left of x 20, a track tile beyond, nothing above y 10); the hover
// callback hears of it only when it changes, and on every entry.
TEST_F(ViewControls, AMiniMapPassesItsRememberedHoverWhenItChanges) {
  MiniMap* m = MiniMapCreate(nullptr, &static_cast<const ControlDesc&>(Desc(93, 10, 8, 30, 30, kControlMiniMap)));
  WindowAddControl(win_, m);
  m->moveCallback = [](int id, int x, int y) {
    // The lambda cannot capture m, so it finds the map again by its id.
    MiniMap* map = static_cast<MiniMap*>(UiFindControl(static_cast<uint16_t>(id)));
    map->routeHoverId = y < 10 ? -1 : x < 20 ? 5 : 12345;
    // Four pixels make one tile here: x 22 and 23 both give tile 5, while 26 gives tile 6. The
    // hover id is 12345 for both tiles, so only the coordinates tell them apart.
    map->routeHoverTileX = map->routeHoverId == 12345 ? x / 4 : -1;
    map->routeHoverTileY = map->routeHoverId == 12345 ? 3 : -1;
  };
  m->hoverCallback = [](int id, int was, int entering, int, int, int item, int spare) {
    g_Log.push_back("hover " + std::to_string(id) + " " + std::to_string(was) + " " + std::to_string(entering) +
                    " " + std::to_string(item) + " " + std::to_string(spare));
  };
  const int sx = ControlScreenX(m), sy = ControlScreenY(m);
  // Takes positions inside the control and adds its screen place, since MouseEnter expects screen
  // coordinates.
  auto at = [&](int x, int y) { m->MouseEnter(sx + x, sy + y, 1, 1); };
  at(5, 2);    // entering over nothing
  at(6, 3);    // still nothing
  at(5, 12);   // a station
  at(7, 14);   // the same station
  at(22, 12);  // a track tile
  at(23, 12);  // the same tile
  at(26, 12);  // the next tile
  // Leaving reports entering 0 with no item and forgets the hover, so coming back to tile 6 is
  // told again with was at 0.
  m->MouseLeave(0);
  at(26, 13);  // back on that tile
  EXPECT_EQ(g_Log, (std::vector<std::string>{"hover 93 0 1 -1 -1", "hover 93 1 1 5 -1", "hover 93 1 1 12345 -1",
                                             "hover 93 1 1 12345 -1", "hover 93 1 0 -1 -1",
                                             "hover 93 0 1 12345 -1"}));
  EXPECT_EQ(m->toldHoverTileX, 6);
  HoveredControl = nullptr;
}
}  // namespace

namespace {
// Image 0: a 10 x 6 frame drawn 3 right and 4 down of its position; image 1:
// 5 x 5 at (1, 2); image 2: an animation of four frames 2, 3, 4 and 5 wide.
ImageList* MakeSet() {
  auto frame = [](int w, int h, int x, int y) {
    return ImbPlainFrame(std::vector<uint8_t>(static_cast<size_t>(w) * h, 7), w, h, 0, x, y, false);
  };
  std::vector<ImbImage> images = {ImbStillImage(0, {frame(10, 6, 3, 4)}, {0x3F}),
                                  ImbStillImage(0, {frame(5, 5, 1, 2)}, {0x3F}),
                                  ImbAnimatedImage(0, {frame(2, 2, 0, 0), frame(3, 2, 0, 0), frame(4, 2, 0, 0),
                                                       frame(5, 2, 0, 0)}, 1)};
  const std::string bytes = ImbEncode(images);
  ImageList* list = new ImageList{};
  char error[200];
  // ADD_FAILURE is used because the ASSERT macros cannot leave a function that returns a value.
  // The test fails but still gets the list.
  if (!ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), list,
                       error, sizeof error))
    ADD_FAILURE() << error;
  return list;
}

class PictureTest : public ViewControls {
 protected:
  void SetUp() override {
    ViewControls::SetUp();
    set_ = MakeSet();
  }
  // The order matters: the pictures let go of the set, the base teardown runs, and the set is
  // destroyed last.
  void TearDown() override {
    for (Control* c = win_->firstControl; c; c = c->next) c->imageSet = nullptr;  // the test's own set
    ViewControls::TearDown();
    ImageListDestroy(set_, 1);
  }
  Picture* Add(int frame, uint32_t layers, int w, int h) {
    PictureDesc d;
    static_cast<ControlDesc&>(d) = Desc(61, 20, 10, w, h, kControlPicture);
    d.frame = static_cast<int16_t>(frame);
    d.layers = layers;
    Picture* p = PictureCreate(nullptr, &d);
    // The set must be in place before the picture is added to the window, since attaching fits an
    // unsized picture to its image and starts a one-shot animation.
    p->imageSet = set_;
    WindowAddControl(win_, p);
    return p;
  }
  // Width of what the picture draws, measured.
  static int DrawnWidth(Picture* p) {
    MeasureMode = 1;
    ResetDirtyRect();
    p->Draw();
    MeasureMode = 0;
    return DrawBounds.x1 - DrawBounds.x0 + 1;
  }
  ImageList* set_ = nullptr;
};

TEST_F(PictureTest, AnUnsizedPictureFitsItsImageAndRefitsOnANewFrame) {
  Picture* p = Add(0, 0, 0, 0);
  EXPECT_EQ(p->x, 23);
  EXPECT_EQ(p->y, 14);
  EXPECT_EQ(p->w, 10);
  EXPECT_EQ(p->h, 6);
  // Message 110 sets frame 1. The refit starts from the described position (20, 10), not the
  // fitted one: 20 + 1 = 21 and 10 + 2 = 12.
  UiMessage m = Msg(110, 61, 1);
  p->HandleMessage(&m);
  EXPECT_EQ(p->x, 21);
  EXPECT_EQ(p->y, 12);
  EXPECT_EQ(p->w, 5);
  EXPECT_EQ(p->h, 5);
  Picture* sized = Add(0, 0, 40, 30);
  EXPECT_EQ(sized->x, 20);
  EXPECT_EQ(sized->w, 40);
}

TEST_F(PictureTest, AOneShotAnimationPlaysFromItsAttachAndHoldsItsLastFrame) {
  DrawAnimationTick = 100;
  Picture* p = Add(2, kPictureOneShot, 10, 10);
  DrawAnimationTick = 101;
  // One tick after the attach at 100 shows frame 1, 3 wide; three ticks after shows frame 3, 5
  // wide. From then on the last frame stays.
  EXPECT_EQ(DrawnWidth(p), 3);
  DrawAnimationTick = 103;
  EXPECT_EQ(DrawnWidth(p), 5);
  DrawAnimationTick = 500;
  EXPECT_EQ(DrawnWidth(p), 5);
  p->layers = 0;  // a looping picture follows the global tick
  DrawAnimationTick = 501;
  // 501 modulo 4 frames is 1, so the looping picture shows the frame that is 3 wide, whatever tick
  // it was attached at.
  EXPECT_EQ(DrawnWidth(p), 3);
  DrawAnimationTick = 0;
}
}  // namespace

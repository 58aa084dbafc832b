// List boxes driven by scripted messages on the fake clock.
#include "ui/controls/list_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/image_list.h"
#include "tests/ui/ui_test_support.h"
#include "tools/lib/imb_writer.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/ui_messages.h"
#include "ui/control.h"
#include "ui/controls/scroll_bar.h"
#include "ui/cursor.h"

namespace {
using ui_test::Desc;
using ui_test::Msg;
using ui_test::UiTest;

// Feeds list boxes numbered messages and checks the selection, the first visible row, the scroll
// bar and the reports that come back. Some tests call HandleMessage directly, which isolates the
// list; others queue input or post messages, so that routing, capture, sounds and callbacks take
// part. The fixture's list shows ten rows of 4 pixels, so a click at y lands on row y / 4 plus the
// top row. The fake clock decides double clicks and auto scrolling, and the recording globals
// behind the callbacks must be cleared by each test that reads them.
class ListBoxTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    win_ = Shown(0, 0, 64, 48);
    list_ = Make(0);
  }
  // Ten rows of 4 pixels fill the height of 40 exactly, and the bar's x of 52 lies just right of
  // the 50-pixel rows. Each list made here gets id 30, so a test that adds a second one has to
  // renumber it.
  ListBox* Make(uint32_t style) {
    ListBoxDesc d;
    static_cast<ControlDesc&>(d) = Desc(30, 0, 0, 60, 40, kControlListBox, 0, 0, style);
    d.settings.rowsPerPage = 10;
    d.settings.rowW = 50;
    d.settings.rowH = 4;
    d.settings.barX = 52;
    d.settings.barWhenNeeded = 1;
    d.settings.keyboard = 1;
    ListBox* l = ListBoxCreate(nullptr, &d);
    WindowAddControl(win_, l);
    return l;
  }
  // Item ids count up from firstId while the labels restart at "row 0" on each call. With the
  // default, the row at index 2 of a fresh list holds item 102.
  void Add(ListBox* l, int n, int firstId = 100) {
    for (int i = 0; i < n; ++i) {
      const std::string text = "row " + std::to_string(i);
      UiMessage m = Msg(146, l->id, reinterpret_cast<uintptr_t>(text.c_str()), static_cast<uint32_t>(firstId + i));
      l->HandleMessage(&m);
    }
  }
  // Press and release share one tick, so only the gap between calls matters to the double click.
  // The list rewrites the release message in place when it has something to report; a returned
  // code of 3 means it was left alone.
  UiMessage Click(int y, uint32_t at) {
    NullBackendSetTicks(at);
    UiMessage m = Msg(2, 0, 0, 0, 10, y);
    list_->HandleMessage(&m);
    m = Msg(3, 0, 0, 0, 10, y);
    list_->HandleMessage(&m);
    return m;
  }
  Window* win_ = nullptr;
  ListBox* list_ = nullptr;
};

TEST_F(ListBoxTest, ClicksOnOneRowReportDoubleAndSingleClicks) {
  Add(list_, 5);
  UiMessage m = Click(5, 1000);
  EXPECT_EQ(m.code, 3u);  // the first click on a row reports nothing
  EXPECT_EQ(list_->selected, 1);
  // 300 ms after the first click counts as a double click: b is the row (5 / 4 = 1), c its item id
  // and d the number of clicks. The click 1000 ms after this one is reported as a single.
  m = Click(5, 1300);
  EXPECT_EQ(m.code, 202u);
  EXPECT_EQ(m.b, 1u);
  EXPECT_EQ(m.c, 101u);
  EXPECT_EQ(m.d, 2u);
  m = Click(5, 2300);
  EXPECT_EQ(m.code, 204u);
  EXPECT_EQ(m.d, 1u);
}

TEST_F(ListBoxTest, TheBarComesWithTheEleventhItemAndGoesWithIt) {
  Add(list_, 10);
  ASSERT_NE(list_->bar, nullptr);
  EXPECT_EQ(list_->barShown, 0u);
  // Eleven rows on a page of ten leave two possible top rows, 0 and 1, hence a range of 2.
  // Removing index 10 brings the list back to one page.
  Add(list_, 1, 200);
  EXPECT_EQ(list_->barShown, 1u);
  EXPECT_EQ(list_->bar->range, 2u);
  UiMessage m = Msg(148, 30, 10);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->barShown, 0u);
}

TEST_F(ListBoxTest, AFollowingListKeepsItsLastRowInView) {
  ListBox* follow = Make(0x100);
  // Both lists were made with id 30; a number of its own tells this one apart.
  follow->id = 31;
  Add(follow, 15);
  // 15 rows less a page of 10 puts the top at 5. Once the top is moved to 2 the list is no longer
  // at its end, and a new row must not pull the view down.
  EXPECT_EQ(follow->top, 5);
  ListBoxSetTop(follow, 2, 0);
  Add(follow, 1, 300);  // not at the end: stays
  EXPECT_EQ(follow->top, 2);
}

TEST_F(ListBoxTest, RemovingTheSelectedLastItemSelectsTheNewLast) {
  Add(list_, 3);
  ListBoxSelectNotify(list_, 2);
  UiMessage m = Msg(148, 30, 2);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->selected, 1);
  m = Msg(149, 30);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->selected, -1);
  EXPECT_EQ(ListBoxCount(list_), 0);
}

std::vector<std::pair<int, int>> g_Selections;
void RecordSelection(int index, int item) { g_Selections.push_back({index, item}); }
std::vector<std::pair<int, int>> g_Tops;
void RecordTop(int top, int item) { g_Tops.push_back({top, item}); }
int g_RowDraws = 0;
void CountRowDraw(int, int, const char*, int, int, int, int, int, int) { ++g_RowDraws; }

// The player clicks a row through the program's loop.
void ClickRow(int y) {
  ui_test::Queue(2, 10, y, 0x400);
  ui_test::Queue(3, 10, y);
  ui_test::RunQueuedInput();
}

TEST_F(ListBoxTest, EmptyingAListTellsItsSelectionCallback) {
  g_Selections.clear();
  list_->selectCallback = RecordSelection;
  Add(list_, 2);
  ClickRow(5);
  EXPECT_EQ(g_Selections, (std::vector<std::pair<int, int>>{{1, 101}}));
  UiPostMessage(148, 30, 1, 0);  // the selection passes to the new last row
  EXPECT_EQ(list_->selected, 0);
  UiPostMessage(148, 30, 0, 0);  // the last row goes
  EXPECT_EQ(list_->selected, -1);
  // Passing the selection from row 1 to row 0 made no call; the callback hears only the click and
  // the final loss of the selection, given as -1 for both index and item.
  EXPECT_EQ(g_Selections, (std::vector<std::pair<int, int>>{{1, 101}, {-1, -1}}));
  g_Selections.clear();
  Add(list_, 3);
  ClickRow(9);
  UiPostMessage(149, 30, 0, 0);
  EXPECT_EQ(g_Selections, (std::vector<std::pair<int, int>>{{2, 102}, {-1, -1}}));
  g_Selections.clear();
  UiPostMessage(149, 30, 0, 0);  // already empty, nothing selected: nothing to tell
  EXPECT_TRUE(g_Selections.empty());
}

TEST_F(ListBoxTest, RemovingRowsMovesTheTopWithTheBarAndTheCallback) {
  Add(list_, 15);
  list_->topCallback = RecordTop;
  g_Tops.clear();
  ui_test::Queue(7, 0, 0, 0, 279);  // End: the last row, the last page
  ui_test::RunQueuedInput();
  EXPECT_EQ(list_->top, 5);
  EXPECT_EQ(list_->bar->position, 5u);
  UiPostMessage(148, 30, 0, 0);
  EXPECT_EQ(list_->top, 4);
  EXPECT_EQ(list_->bar->position, 4u);
  EXPECT_EQ(list_->bar->range, 5u);
  // Removing row 0 shifts every item down one index, so the top drops from 5 to 4 and still shows
  // item 105. The 14 rows left give the bar a range of 14 - 10 + 1 = 5.
  EXPECT_EQ(g_Tops, (std::vector<std::pair<int, int>>{{5, 105}, {4, 105}}));
}

TEST_F(ListBoxTest, KeysThatScrollSoundAsAScrollAndOthersAsASelection) {
  Add(list_, 15);
  ClickRow(37);  // row 9, the last one in view
  ASSERT_EQ(list_->selected, 9);
  // The cases build on each other: each key starts from the selection and top that the previous
  // one left, so their order matters. Down from row 9 selects 10, and the top becomes 1 to keep it
  // on the page.
  struct Case {
    uint32_t key;
    int selected, top, sound;
  } const cases[] = {
      {274, 10, 1, kSoundScroll},      // Down past the page
      {273, 9, 1, kSoundListSelect},   // Up within it
      {278, 0, 0, kSoundScroll},       // Home
      {274, 1, 0, kSoundListSelect},
  };
  for (const Case& c : cases) {
    const uint32_t before = g_ControlSoundsPlayed;
    // Cleared for each key, so a sound left over from the previous case cannot satisfy the check.
    g_ControlLastSound = 0;
    ui_test::Queue(7, 0, 0, 0, c.key);
    ui_test::RunQueuedInput();
    EXPECT_EQ(list_->selected, c.selected) << c.key;
    EXPECT_EQ(list_->top, c.top) << c.key;
    EXPECT_EQ(g_ControlLastSound, c.sound) << c.key;
    EXPECT_EQ(g_ControlSoundsPlayed - before, 1u) << c.key;
  }
}

TEST_F(ListBoxTest, ClearingABigListRepaintsOnceAtTheEnd) {
  Add(list_, 50);
  ListBoxSelectNotify(list_, 3);
  list_->rowDrawCallback = CountRowDraw;
  g_RowDraws = 0;
  // Draws the pending page now, so that the count taken after the reset belongs to the clearing
  // alone.
  UiUpdateScreen(1, 1);
  EXPECT_EQ(g_RowDraws, 10);  // a whole page
  g_RowDraws = 0;
  UiPostMessage(149, 30, 0, 0);
  EXPECT_EQ(ListBoxCount(list_), 0);
  EXPECT_EQ(g_RowDraws, 0);  // no page drawn between the removals
  EXPECT_EQ(list_->barShown, 0u);
  EXPECT_EQ(list_->top, 0);
}

// The release was lost outside the program's window; the next move reports
// the left button up, and the auto scroll stops.
TEST_F(ListBoxTest, AMoveReportingTheButtonUpEndsTheAutoScroll) {
  Add(list_, 20);
  Cursor cursor{};
  g_UiCursor = &cursor;
  ui_test::Queue(2, 10, 37, 0x400);
  ui_test::Queue(6, 10, 60, 0x400);  // dragged below the list
  ui_test::RunQueuedInput();
  // Each pass moves the clock 300 ms, more than the 225 ms between scroll steps, so a held button
  // scrolls one row a pass.
  auto idlePasses = [](int n) {
    for (int i = 0; i < n; ++i) {
      NullBackendSetTicks(BackendGetTicks() + 300);
      UiMessage m = UiGetMessage();
      UiDispatchMessage(&m);
      UiIdle();
    }
  };
  cursor.x = 10;
  cursor.y = 60;
  idlePasses(2);
  EXPECT_EQ(list_->top, 2);  // still held: it scrolls
  // The same position without 0x400 says the button is up. Were the drag still on, the three
  // passes below would take the top from 2 to 5.
  ui_test::Queue(6, 10, 60);
  ui_test::RunQueuedInput();
  cursor.y = 60;
  idlePasses(3);
  EXPECT_EQ(list_->top, 2);
  // The cursor is a local of this test, so the global must let go of it before the test returns.
  g_UiCursor = nullptr;
}

TEST_F(ListBoxTest, AnIdHeldTwiceSelectsTheLaterItem) {
  Add(list_, 3);
  Add(list_, 1, 101);
  UiMessage m = Msg(109, 30, 101);
  EXPECT_EQ(list_->HandleMessage(&m), 0);
  // The ids are now 100, 101, 102, 101. Message 109 settles on the last match, index 3, while
  // ListBoxIndexOf returns the first, index 1.
  EXPECT_EQ(list_->selected, 3);
  EXPECT_EQ(ListBoxIndexOf(list_, 101), 1);
}

TEST_F(ListBoxTest, DownWithNoSelectionSelectsTheSecondItem) {
  Add(list_, 3);
  UiMessage m = Msg(7, 0, 274);
  EXPECT_EQ(list_->HandleMessage(&m), 0);
  // Having no selection (-1) acts like standing on row 0: Down goes to 1, not to 0.
  EXPECT_EQ(list_->selected, 1);
}

TEST_F(ListBoxTest, DraggingBelowScrollsOneRowEvery225Ms) {
  Add(list_, 20);
  NullBackendSetTicks(5000);
  UiMessage m = Msg(2, 0, 0, 0, 10, 37);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->selected, 9);
  Cursor cursor{};
  cursor.x = 10;
  cursor.y = 60;  // below the list
  g_UiCursor = &cursor;
  // Ten idle messages 75 ms apart, three steps to each 225 ms interval: four of them scroll and
  // the six between must do nothing.
  for (uint32_t t = 5000; t <= 5000 + 3 * 225; t += 75) {
    NullBackendSetTicks(t);
    UiMessage idle = Msg(0);
    list_->HandleMessage(&idle);
  }
  g_UiCursor = nullptr;
  EXPECT_EQ(list_->top, 4);  // at 5000, 5225, 5450 and 5675
  EXPECT_EQ(list_->selected, 13);  // the selection stays on the last row
}

TEST_F(ListBoxTest, IndicesOutsideTheListAreIgnored) {
  Add(list_, 3);
  ListBoxSelectNotify(list_, 1);
  UiMessage m = Msg(102, 30, 7);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->selected, 1);
  // -1 is the one index outside the list that has an effect: it clears the selection, where 7 left
  // it alone.
  m = Msg(102, 30, static_cast<uint32_t>(-1));
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->selected, -1);
  m = Msg(148, 30, 9);
  list_->HandleMessage(&m);
  m = Msg(147, 30, 0, 5);
  m.d = 3;
  list_->HandleMessage(&m);
  EXPECT_EQ(ListBoxCount(list_), 3);
  EXPECT_EQ(ListBoxItemAt(list_, 3), -1);
  EXPECT_EQ(ListBoxItemAt(list_, -1), -1);
  EXPECT_EQ(ListBoxItemAt(list_, 2), 102);
}

TEST_F(ListBoxTest, ALayoutWithARowPitchOfZeroIsRefused) {
  uint8_t record[kListBoxRecordBytes] = {};
  record[2] = 8;
  record[53] = 5;  // five rows, each 0 high with no gap
  EXPECT_EQ(ListBoxLoad(record, sizeof record, nullptr), nullptr);
  record[53 + 16] = 3;  // rows 3 high
  // The rows per page are read low byte first from 53 and 54: 0x20 * 256 + 5 = 8197. Setting byte
  // 54 back to 0 leaves five rows of 3, which loads.
  record[54] = 0x20;     // but 8197 of them a page
  EXPECT_EQ(ListBoxLoad(record, sizeof record, nullptr), nullptr);
  record[54] = 0;
  Control* l = ListBoxLoad(record, sizeof record, nullptr);
  ASSERT_NE(l, nullptr);
  // This list was never added to a window, so the test destroys it itself.
  l->Destroy(1);
}

TEST_F(ListBoxTest, BatchesAppendWithoutRefreshingUntil164) {
  for (int i = 0; i < 12; ++i) {
    UiMessage m = Msg(163, 30, 0, static_cast<uint32_t>(i));
    list_->HandleMessage(&m);
  }
  // Twelve rows already exceed the page of ten, but the bar waits for message 164 to bring the
  // list up to date.
  EXPECT_EQ(list_->barShown, 0u);
  UiMessage m = Msg(164);
  list_->HandleMessage(&m);
  EXPECT_EQ(list_->barShown, 1u);
  EXPECT_EQ(ListBoxItemAt(list_, 11), 11);
}
}  // namespace

namespace {
// A combo box's set: 0-5 the bar's pictures, 6 the closed box (40 x 8), 7
// and 8 the drop button, 9 the top (2 high), 10 a row (40 x 5), 11 the bottom.
ImageList* ComboSet() {
  // Makes a one-frame picture of the given size, filled with a single value; the tests depend on
  // the sizes, not on the look.
  auto still = [](int w, int h) {
    return ImbStillImage(0, {ImbPlainFrame(std::vector<uint8_t>(static_cast<size_t>(w) * h, 3), w, h, 0, 0, 0, false)},
                         {0x3F});
  };
  std::vector<ImbImage> images;
  for (int i = 0; i < 6; ++i) images.push_back(still(4, 4));
  images.push_back(still(40, 8));
  images.push_back(still(8, 8));
  images.push_back(still(8, 8));
  images.push_back(still(40, 2));
  images.push_back(still(40, 5));
  images.push_back(still(40, 2));
  const std::string bytes = ImbEncode(images);
  ImageList* list = new ImageList{};
  char error[200];
  // A fatal ASSERT needs a function returning void, so a failed decode is only recorded here. The
  // caller destroys the returned list.
  EXPECT_TRUE(ImageListDecode(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                              list, error, sizeof error));
  return list;
}

// Combo box 33 at the window's corner: 50 x 8, four rows of 40 x 8 when open.
ListBox* AddComboBox(Window* win, ImageList* set) {
  ListBoxDesc d;
  static_cast<ControlDesc&>(d) = Desc(33, 0, 0, 50, 8, kControlListBox);
  d.settings.rowsPerPage = 4;
  d.settings.rowW = 40;
  d.settings.rowH = 8;
  d.settings.barX = 40;
  d.settings.barWhenNeeded = 1;
  d.settings.dropDown = 1;
  ListBox* combo = ListBoxCreate(nullptr, &d);
  // The set stays the test's property; the combo box only points at it, which is why the tests
  // unhook it before deleting controls.
  combo->imageSet = set;
  WindowAddControl(win, combo);
  return combo;
}

TEST_F(ListBoxTest, AComboBoxOpensTakesARowAndReportsItsOwn202) {
  ImageList* set = ComboSet();
  ListBox* combo = AddComboBox(win_, set);
  ASSERT_NE(combo->dropButton, nullptr);
  EXPECT_EQ(combo->dropButtonX, 40);
  EXPECT_EQ(combo->dropButton->x, 40);
  Add(combo, 3);
  // The drop button's click opens the list under the box.
  UiMessage m = Msg(203, combo->dropButtonId);
  m.source = combo->dropButton;
  EXPECT_EQ(combo->HandleMessage(&m), 0);
  ASSERT_NE(combo->dropList, nullptr);
  EXPECT_EQ(CaptureControl, combo->dropList);
  EXPECT_EQ(combo->dropList->y, 8);
  EXPECT_EQ(ListBoxCount(combo->dropList), 3);
  // Hovering row 2 (y 8 + 2 + 2 x 5) selects it; the release takes it.
  m = Msg(6, 0, 0, 0, 10, 21);
  // Routing sends the move to the control holding the capture, the open list, although the closed
  // box is the one in the window's layout.
  UiRouteMessage(&m);
  EXPECT_EQ(combo->dropList->selected, 2);
  m = Msg(3, 0, 0, 0, 10, 21);
  UiRouteMessage(&m);
  EXPECT_EQ(m.code, 202u);
  // The report carries the combo box's id 33, not the list's, so the drop-down stays hidden from
  // whoever receives it.
  EXPECT_EQ(m.a, 33u);
  EXPECT_EQ(m.b, 2u);
  EXPECT_EQ(m.c, 102u);
  EXPECT_EQ(combo->dropList, nullptr);
  EXPECT_EQ(CaptureControl, nullptr);
  EXPECT_EQ(combo->selected, 2);
  // Every control drops its pointer to the set before deletion, and the set is then destroyed
  // once, by the test.
  for (Control* c = win_->firstControl; c; c = c->next) c->imageSet = nullptr;
  WindowDeleteControls(win_, 33, 65520, nullptr);
  ImageListDestroy(set, 1);
}

std::vector<InputEvent> g_BoxKeys;
// Runs as the idle hook inside the modal loop, where the test itself cannot act. Each pass moves
// the clock 100 ms and hands over at most one key.
void FeedBoxKeys() {
  NullBackendSetTicks(BackendGetTicks() + 100);
  if (g_BoxKeys.empty()) return;
  InputQueuePush(g_BoxKeys.front());
  g_BoxKeys.erase(g_BoxKeys.begin());
}
uint32_t g_GiveUpAt = 0;
// Ends the modal loop once the time is up, so a key that never reaches the box fails the test
// instead of hanging it. At 100 ms a pass, the limit of 3000 ms allows about 30 idle passes.
int GiveUpLater(Window*, UiMessage* m) {
  if (BackendGetTicks() >= g_GiveUpAt) {
    m->code = 201;
    m->a = 99;
  }
  return 0;
}

// A combo box of the screen is open when a message box comes up: the box's
// keys are its own, the list under it keeps its capture for later.
TEST_F(ListBoxTest, AnOpenDropDownDoesNotEatTheKeysOfAModalBox) {
  ImageList* set = ComboSet();
  ListBox* combo = AddComboBox(win_, set);
  Add(combo, 3);
  ui_test::Queue(2, 10, 4, 0x400);  // the player opens it
  ui_test::Queue(3, 10, 4);
  ui_test::RunQueuedInput();
  ASSERT_NE(combo->dropList, nullptr);
  ASSERT_EQ(CaptureControl, combo->dropList);

  Window* box = Loose(10, 10, 30, 20);
  WindowAddControl(box, new ui_test::KeyEnder(Desc(1, 0, 0, 5, 5), 3));
  InputEvent down{};
  down.type = 7;
  down.key = 274;
  g_BoxKeys = {down};
  g_UiGameHooks.idle = FeedBoxKeys;
  g_GiveUpAt = BackendGetTicks() + 3000;
  EXPECT_EQ(UiDoModal(box, GiveUpLater, 0, 0, 0, 0), 3u);
  // Down would have selected a row had the list received it; -1 shows that the key went past it.
  EXPECT_EQ(combo->dropList->selected, -1);  // the list did not take the key
  EXPECT_EQ(CaptureControl, combo->dropList);
  g_UiGameHooks.idle = nullptr;
  UiRemoveWindow(box);
  // Toggling the open list closes it, before its combo box is deleted.
  ListBoxToggleDropDown(combo);
  for (Control* c = win_->firstControl; c; c = c->next) c->imageSet = nullptr;
  WindowDeleteControls(win_, 33, 65520, nullptr);
  ImageListDestroy(set, 1);
}
}  // namespace

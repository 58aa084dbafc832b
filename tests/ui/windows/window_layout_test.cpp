/*
 * Encodes window layouts in memory with the writer library, loads them into windows, and checks
 * the resulting controls or the reported problem. Further tests drive the window functions
 * directly: text rows for a named layout, deletion, layer order, resizing and dragging. The
 * fixture registers a stand-alone constructor per control type before each test and unregisters it
 * afterwards. Constructor calls are logged in one global list, and drag input waits in another
 * that the idle hook empties one event at a time. These lists, the hook and SetupLayoutName
 * outlive a test, so what one test leaves in them is visible to the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/language.h"
#include "tests/ui/ui_test_support.h"
#include "tools/lib/win_writer.h"
#include "ui/controls/plain_control.h"
#include "ui/windows/win_layout.h"
#include "ui/windows/win_text.h"
#include "ui/windows/win_text.h"

namespace {
using ui_test::AddTestControl;
using ui_test::Desc;
using ui_test::Msg;
using ui_test::TestControl;
using ui_test::UiTest;

struct ClassRow {
  // bytes is the full record size, common description plus class part. A zero trailingTag marks a
  // type whose constructor is expected to receive a null trailing text.
  uint32_t type, bytes, trailingTag;
};
const ClassRow kRows[] = {{1, 82, 3002},  {2, 77, 3003}, {4, 63, 0},  {8, 145, 3008}, {16, 53, 0},
                          {32, 69, 0},    {64, 69, 0},   {128, 79, 0}, {256, 97, 3009}, {512, 85, 0}};

// Records what each class constructor was handed.
std::vector<std::string> g_Trailing;
// The constructor signature carries no type number, so the template argument supplies it. The log
// then shows which registration the loader picked, independently of the type stored in the record.
// A null trailing text is logged as "-", which keeps it distinct from an empty one.
template <uint32_t kType>
Control* Make(const uint8_t* record, uint32_t size, const char* trailing) {
  g_Trailing.push_back(std::to_string(kType) + ":" + std::to_string(size) + ":" + (trailing ? trailing : "-"));
  Control* c = new PlainControl();
  ControlLoadCommon(c, record);
  return c;
}

class Layouts : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The log is global, so entries from an earlier test would otherwise break the exact
    // comparison of constructor calls.
    g_Trailing.clear();
    ControlClassRegister(1, Make<1>);
    ControlClassRegister(2, Make<2>);
    ControlClassRegister(4, Make<4>);
    ControlClassRegister(8, Make<8>);
    ControlClassRegister(16, Make<16>);
    ControlClassRegister(32, Make<32>);
    ControlClassRegister(64, Make<64>);
    ControlClassRegister(128, Make<128>);
    ControlClassRegister(256, Make<256>);
    ControlClassRegister(512, Make<512>);
  }
  void TearDown() override {
    // A null constructor takes the type out of the registry, so Make is not left registered for
    // tests outside this fixture.
    for (const ClassRow& r : kRows) ControlClassRegister(r.type, nullptr);
    UiTest::TearDown();
  }
  // Each class's part as the data kit writes it.
  static std::string ClassPart(uint32_t type) {
    const uint16_t keys[4] = {13, 27, 0, 0};
    uint32_t settings[23];
    // Gives each of the 23 settings a different value, 0 to 22.
    for (uint32_t i = 0; i < 23; ++i) settings[i] = i;
    switch (type) {
      case kWinButton: return WinButtonPart(1, 2, keys, 3, 4, 50, 12, 0, 1, 1);
      case kWinTextEdit: return WinTextEditPart(1, 0, 40, 0);
      case kWinPicture: return WinPicturePart(0, 1, 3);
      case kWinListBox: return WinListBoxPart(settings);
      case kWinMiniMap: return WinMiniMapPart();
      case kWinMovie: return WinMoviePart(1, 0);
      case kWinHotSpot: return WinHotSpotPart(5, 400, 100, 0, 0, 1, 2, keys);
      case kWinToggle: return WinTogglePart(0, 0, 1, 2, 20, 0, 60, 12, 0, 1);
      case kWinScrollBar: return WinScrollBarPart(100, 1, 0, 8, 8, 2, 1, 0);
      // A type without a case gets an empty part, so its record is just the common description.
      // Type 1024 of the damaged layouts also lands here and has its part filled in by that test.
      default: return "";
    }
  }
  // Derives most fields from n so that a field read from the wrong offset shows up as a wrong
  // number. For n = 3 and id 103 this gives layer 7, group 1103, position (3, 6) and size 13 x 23.
  static WinControl Record(uint32_t type, uint16_t id, int16_t n, uint32_t style) {
    WinControl c;
    c.desc.id = id;
    c.desc.type = static_cast<uint16_t>(type);
    // Falls as n rises: records 1 to 10 get layers 9 to 0, the reverse of their order in the
    // layout.
    c.desc.layer = static_cast<int8_t>(10 - n);
    c.desc.group = static_cast<uint16_t>(id + 1000);
    c.desc.x = n;
    c.desc.y = static_cast<int16_t>(2 * n);
    c.desc.w = static_cast<int16_t>(10 + n);
    c.desc.h = static_cast<int16_t>(20 + n);
    c.desc.justify = 2;
    c.desc.valign = 1;
    c.desc.imageColour = 0x7C00;
    c.desc.pressSound = 1;
    c.desc.releaseSound = 2;
    c.desc.enterSound = 3;
    c.desc.leaveSound = 4;
    c.desc.style = style;
    c.desc.textColour = 17;
    // Screens tag controls with the object a right press asks about.
    c.desc.infoKind = static_cast<uint16_t>(n % 9);
    c.desc.infoId = static_cast<uint16_t>(500 + n);
    c.classPart = ClassPart(type);
    return c;
  }
  static std::string AllClasses() {
    WinLayout l;
    // The position differs from the one the loading test passes in, so the test can tell which of
    // the two the window took.
    l.x = 7, l.y = 8, l.w = 300, l.h = 200;
    l.opaqueX = 4, l.opaqueY = 5, l.opaqueW = 60, l.opaqueH = 70;
    l.draggable = 1;
    l.statusControl = 99;
    int16_t n = 0;
    for (const ClassRow& r : kRows) {
      ++n;
      WinControl c = Record(r.type, static_cast<uint16_t>(100 + n), n, 0x44);
      // Checks the writer's own output against the table first. If a part had the wrong length,
      // the loader's results further down would mean little.
      EXPECT_EQ(WinDescBytes(c.desc).size() + c.classPart.size(), r.bytes) << r.type;
      c.help = "help " + std::to_string(r.type);
      // Odd records get a status text and even ones none, so both the present and the absent
      // string are covered.
      if (n % 2) c.status = "status";
      // Set for all ten types, although four constructors are expected to see it. The other six
      // must still be handed null.
      c.trailing = "cap" + std::to_string(r.type);
      l.controls.push_back(c);
    }
    return WinEncode(l);
  }
  // Points into the string without copying, so the string has to stay alive and unchanged while
  // the layout is being read.
  static const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
};

TEST_F(Layouts, EveryClassRecordIsReadWithItsStringsAndCommonBytes) {
  const std::string l = AllClasses();
  Window* w = Loose(0, 0, 0, 0);
  const char* problem = "unset";
  ASSERT_TRUE(WindowBuildFromLayout(w, 100, 50, Bytes(l), l.size(), &problem)) << problem;
  // Success must overwrite the "unset" marker with null, not merely leave the pointer alone.
  EXPECT_EQ(problem, nullptr);
  EXPECT_EQ(w->x, 100);  // the caller's position, not the header's
  EXPECT_EQ(w->y, 50);
  EXPECT_EQ(w->w, 300);
  EXPECT_EQ(w->h, 200);
  EXPECT_EQ(w->savedX, 100);
  EXPECT_EQ(w->savedW, 300);
  EXPECT_EQ(w->loadW, 300u);
  EXPECT_EQ(w->loadH, 200u);
  EXPECT_EQ(w->opaqueX, 4);
  EXPECT_EQ(w->opaqueH, 70);
  EXPECT_EQ(w->draggable, 1u);
  EXPECT_EQ(w->statusBarId, 99u);
  EXPECT_EQ(w->backgroundName, nullptr);
  // Constructors run in the order of the records in the layout, whatever layer each control has.
  EXPECT_EQ(g_Trailing, (std::vector<std::string>{"1:82:cap1", "2:77:cap2", "4:63:-", "8:145:cap8", "16:53:-", "32:69:-",
                                                  "64:69:-", "128:79:-", "256:97:cap256", "512:85:-"}));
  int n = 0;
  // Ascending layer: the last record (layer 0) comes first.
  for (Control* c = w->lastControl; c; c = c->prev) {
    ++n;
    const ClassRow& r = kRows[n - 1];
    EXPECT_EQ(c->id, 100 + n);
    EXPECT_EQ(c->savedId, 100 + n);
    EXPECT_EQ(c->type, r.type);
    EXPECT_EQ(c->layer, 10 - n);
    EXPECT_EQ(c->group, 1100 + n);
    EXPECT_EQ(c->x, n);
    EXPECT_EQ(c->y, 2 * n);
    EXPECT_EQ(c->w, 10 + n);
    EXPECT_EQ(c->h, 20 + n);
    EXPECT_EQ(c->justify, 2);
    EXPECT_EQ(c->valign, 1);
    EXPECT_EQ(c->imageColour, 0x7C00);
    EXPECT_EQ(c->pressSound, 1);
    EXPECT_EQ(c->leaveSound, 4);
    EXPECT_EQ(c->style, 0x44u);
    EXPECT_EQ(c->textColour, 17);
    EXPECT_EQ(c->infoKind, n % 9);
    EXPECT_EQ(c->infoId, 500 + n);
    // Record() sets neither enable, state nor parent, so these three values do not come from its
    // fields.
    EXPECT_EQ(c->enable, 1);
    EXPECT_EQ(c->state, 3);
    EXPECT_EQ(c->parent, nullptr);
    EXPECT_EQ(c->window, w);
    EXPECT_STREQ(c->helpText, ("help " + std::to_string(r.type)).c_str());
    if (n % 2)
      EXPECT_STREQ(c->statusText, "status");
    else
      EXPECT_EQ(c->statusText, nullptr);
    EXPECT_EQ(c->imageName, nullptr);
  }
  // Without this count, an empty or shortened control list would pass the loop above unnoticed.
  EXPECT_EQ(n, 10);
}

TEST_F(Layouts, DamagedLayoutsAreRefusedWithWhatIsWrong) {
  const std::string whole = AllClasses();
  struct Case {
    const char* what;
    std::string bytes;
    const char* problem;
  };
  WinLayout unknownType;
  unknownType.w = unknownType.h = 10;
  unknownType.background = "bg.imb";
  unknownType.controls.push_back(Record(1024, 1, 0, 0));
  // Gives the unknown record some bytes of its own. Since no class is registered for 1024, the
  // loader has no size by which to step over them.
  unknownType.controls.back().classPart = std::string(7, '\0');
  const std::string unknown = WinEncode(unknownType);
  // A help text whose length runs far past the item.
  WinLayout oneControl;
  oneControl.controls.push_back(Record(kWinPicture, 1, 0, 0));
  oneControl.controls.back().help = "x";
  std::string longText = WinEncode(oneControl);
  const size_t helpLength = 4 + 65 + 8 + 4 + 4 + 4 + 4;  // tags, header, no background, record tag, type, help tag
  // Proves that the offset sum, 93, really hits the length field: "x" is stored as length 2,
  // counting its terminating zero.
  ASSERT_EQ(longText[helpLength], 2);
  longText[helpLength] = '\xF0';
  // With the low byte F0 set above, the length becomes 0xFFFFFFF0. Added to a 32-bit offset it
  // would wrap to 16 below that offset, so a plain end check on the sum could pass.
  for (size_t i = 1; i < 4; ++i) longText[helpLength + i] = '\xFF';
  // A record under the picture tag whose own type field says game view.
  WinLayout mixed;
  mixed.controls.push_back(Record(kWinPicture, 1, 0, 0));
  std::string mixedTypes = WinEncode(mixed);
  // The last 2 steps over the 16-bit id at the start of the record, which puts the type's low byte
  // at offset 115.
  const size_t typeField = 4 + 65 + 8 + 4 + 4 + 4 + 3 * 8 + 2;  // through the three empty strings
  ASSERT_EQ(mixedTypes[typeField], static_cast<char>(kWinPicture));
  mixedTypes[typeField] = static_cast<char>(kWinGameView);
  // Each cut stops in a different stage. 40 bytes end inside the header, which runs to byte 69,
  // 200 bytes end within the first control's record, and dropping the last 4 bytes removes just
  // the end tag.
  const Case cases[] = {
      {"empty", {}, "the layout ends early"},
      {"record type differs from its tag", mixedTypes, "a control record's type differs from its class"},
      {"header cut", whole.substr(0, 40), "the window header is cut short"},
      {"record cut", whole.substr(0, 200), "a control record is shorter than its class needs"},
      {"no end tag", whole.substr(0, whole.size() - 4), "the layout ends early"},
      {"unknown type", unknown, "a control of an unknown type (its record cannot be skipped)"},
      {"text past the end", longText, "a text runs past the end of the layout"},
  };
  for (const Case& c : cases) {
    Window* w = Loose(0, 0, 0, 0);
    // Starts as null so that a refusal that reports nothing fails the text comparison.
    const char* problem = nullptr;
    EXPECT_FALSE(WindowBuildFromLayout(w, 0, 0, Bytes(c.bytes), c.bytes.size(), &problem)) << c.what;
    EXPECT_STREQ(problem, c.problem) << c.what;
  }
}

TEST_F(Layouts, TextTableRowsFollowTheLayoutName) {
  struct Case {
    const char* name;
    int index;
  };
  // The table lookup depends on this global. With it set, both the name held here and SETUP.WIN
  // give row 25, and upper or lower case makes no difference.
  std::snprintf(SetupLayoutName, sizeof SetupLayoutName, "%s", "setupo.win");
  const Case cases[] = {{"MAINWIN.WIN", 18}, {"mainwin.win", 18}, {"BPADDTR2.WIN", 2}, {"bpaddtra.win", 2},
                        {"SETUPO.WIN", 25},  {"SETUP.WIN", 25},   {"nothing.win", -1}, {"HISCORE.WIN", 42}};
  for (const Case& c : cases) EXPECT_EQ(WinLayoutIndex(c.name), c.index) << c.name;
  // Cleared again because the name would otherwise still steer lookups in later tests.
  SetupLayoutName[0] = 0;
}

TEST_F(Layouts, TheSetUpLayoutGetsItsCaptionsAndStatusTexts) {
  std::snprintf(SetupLayoutName, sizeof SetupLayoutName, "%s", "setupo.win");
  Window* w = Loose(0, 0, 100, 100);
  TestControl* c = AddTestControl(w, Desc(3135, 0, 0, 10, 10));
  TestControl* other = AddTestControl(w, Desc(3164, 0, 0, 10, 10));
  WinTextApply(w, "SetupO.win");
  ASSERT_EQ(c->seen.size(), 3u);  // every row goes to the whole window
  EXPECT_EQ(c->seen[0].code, 124u);
  EXPECT_EQ(c->seen[0].a, 3135u);
  // Compares addresses, not characters: the message has to carry the very pointer that GetText
  // returns for this number.
  EXPECT_EQ(reinterpret_cast<const char*>(c->seen[0].b), GetText(1674));
  EXPECT_EQ(c->seen[1].code, 125u);
  EXPECT_EQ(reinterpret_cast<const char*>(c->seen[1].b), GetText(1675));
  EXPECT_EQ(other->seen[2].code, 125u);
  EXPECT_EQ(other->seen[2].a, 3164u);
  SetupLayoutName[0] = 0;
}

// An upper bound of 65520 means the first id alone, and other bounds form an inclusive range. Only
// controls whose parent equals the last argument match, so null selects those without a parent.
TEST_F(Layouts, DeleteControlsByIdRangeAndParent) {
  Window* w = Loose(0, 0, 100, 100);
  for (uint16_t id : {299, 300, 305, 310, 311}) AddTestControl(w, Desc(id, 0, 0, 5, 5));
  Control* list = WindowFindControl(w, 305);
  ControlDesc arrow = Desc(300, 0, 0, 5, 5);
  arrow.parent = list;
  // This second control with id 300 belongs to the list. It shares its id with a parentless one,
  // so the deletion below must tell them apart by parent.
  WindowAddControl(w, new TestControl(arrow));
  auto ids = [&] {
    std::vector<int> out;
    for (Control* c = w->firstControl; c; c = c->next) out.push_back(c->id);
    return out;
  };
  WindowDeleteControls(w, 300, 65520, nullptr);
  EXPECT_EQ(ids(), (std::vector<int>{299, 305, 310, 311, 300}));
  WindowDeleteControls(w, 0, 65535, list);  // the list removes its own arrow
  EXPECT_EQ(ids(), (std::vector<int>{299, 305, 310, 311}));
  ControlDesc second = Desc(301, 0, 0, 5, 5);
  second.parent = list;
  WindowAddControl(w, new TestControl(second));
  WindowDeleteControls(w, 300, 304, nullptr);
  EXPECT_EQ(ids(), (std::vector<int>{299, 305, 310, 311, 301}));  // the list's arrow survives
  WindowDeleteControls(w, 301, 65520, list);
  // Both ends count, so 305 and 310 go while 299 and 311 stay. The list itself is 305, so its
  // pointer is not used after this call.
  WindowDeleteControls(w, 300, 310, nullptr);
  EXPECT_EQ(ids(), (std::vector<int>{299, 311}));
  // A control a screen made another's child goes with it, and its own
  // children with it (they were left in the window before).
  ControlDesc adopted = Desc(400, 0, 0, 5, 5);
  adopted.parent = WindowFindControl(w, 311);
  WindowAddControl(w, new TestControl(adopted));
  ControlDesc below = Desc(401, 0, 0, 5, 5);
  below.parent = WindowFindControl(w, 400);
  WindowAddControl(w, new TestControl(below));
  // Names 311 alone, yet 400 goes as its child and 401 as the child of 400.
  WindowDeleteControls(w, 311, 65520, nullptr);
  EXPECT_EQ(ids(), (std::vector<int>{299}));
}

TEST_F(Layouts, ControlsAreKeptInLayerOrderAndFoundFirstToLast) {
  Window* w = Loose(0, 0, 100, 100);
  AddTestControl(w, Desc(1, 0, 0, 5, 5, kControlPicture, 2));
  AddTestControl(w, Desc(2, 0, 0, 5, 5, kControlPicture, 0));
  AddTestControl(w, Desc(3, 0, 0, 5, 5, kControlPicture, 2));
  AddTestControl(w, Desc(2, 0, 0, 5, 5, kControlPicture, 1));
  std::vector<int> ids;
  // Packs id and layer into one number, so 21 is id 2 on layer 1. Controls 1 and 3 share layer 2
  // and keep the order in which they were added, giving 12 before 32.
  for (Control* c = w->firstControl; c; c = c->next) ids.push_back(c->id * 10 + c->layer);
  EXPECT_EQ(ids, (std::vector<int>{20, 21, 12, 32}));
  // Two controls have id 2; the search returns the first in the list, which is the one on the
  // lower layer.
  EXPECT_EQ(WindowFindControl(w, 2)->layer, 0);
  EXPECT_EQ(WindowFindControl(w, 9), nullptr);
}

TEST_F(Layouts, SetRectTellsTheControlsOnlyWhenTheSizeChanges) {
  Window* w = Loose(0, 0, 100, 100);
  w->loadW = 100;
  w->loadH = 100;
  TestControl* c = AddTestControl(w, Desc(1, 0, 0, 5, 5));
  // -1 keeps the current value. This call only moves the window, while the next changes the width
  // and reports 120 with the unchanged height 100.
  WindowSetRect(w, 20, 30, -1, -1, 0);
  EXPECT_TRUE(c->resized.empty());
  EXPECT_EQ(w->savedX, 20);
  WindowSetRect(w, -1, -1, 120, -1, 0);
  EXPECT_EQ(c->resized, (std::vector<std::pair<int, int>>{{120, 100}}));
  EXPECT_EQ(w->x, 20);
}

// Drags: a press on a picture of a draggable window follows the pointer
// until the release; the scripted input arrives through the idle hook.
std::vector<InputEvent> g_Script;
// Hands over a single event per idle call, so the drag sees the moves one after another instead of
// finding them all queued at once.
void FeedOne() {
  if (g_Script.empty()) return;
  InputQueuePush(g_Script.front());
  g_Script.erase(g_Script.begin());
}
constexpr uint32_t kLeftHeld = 0x400;
// Without flags the event says that the left button is up, which for a move is enough to end a
// drag.
InputEvent Pointer(uint32_t type, int x, int y, uint32_t flags = 0) {
  InputEvent e{};
  e.type = type;
  e.x = x;
  e.y = y;
  e.flags = flags;
  return e;
}

TEST_F(Layouts, APictureDragsItsWindowWithThePointerClamped) {
  struct Case {
    const char* what;
    int pressX, pressY;
    uint32_t style;
    bool drags;
  };
  const Case cases[] = {
      {"inside", 15, 15, kStyleRectHit, true},
      {"on the left edge", 10, 15, kStyleRectHit, false},
      {"on the top edge", 15, 10, kStyleRectHit, false},
      {"not a drag handle", 15, 15, kStyleRectHit | kStyleNoDragHandle, false},
  };
  g_UiGameHooks.idle = FeedOne;
  for (const Case& c : cases) {
    Window* w = Shown(10, 10, 30, 20);
    w->draggable = 1;
    AddTestControl(w, Desc(1, 0, 0, 30, 20, kControlPicture, 0, 0, c.style));
    // The release lies at (0, 0) but must not move the window: following it would leave y at -5
    // instead of 42.
    g_Script = {Pointer(6, 20, 25, kLeftHeld), Pointer(6, -50, 200, kLeftHeld), Pointer(3, 0, 0)};
    UiMessage m = Msg(2, 0, 0, 0, c.pressX, c.pressY);
    // 0 means the drag consumed the press; 1 means the press was passed on.
    EXPECT_EQ(WindowDispatch(w, &m), c.drags ? 0 : 1) << c.what;
    if (c.drags) {
      // The pointer stops at (0, 47): the window moves by (0 - 15, 47 - 15).
      EXPECT_EQ(w->x, -5) << c.what;
      EXPECT_EQ(w->y, 42) << c.what;
      EXPECT_TRUE(g_Script.empty());
    } else {
      EXPECT_EQ(w->x, 10) << c.what;
      EXPECT_EQ(m.code, 202u) << c.what;
    }
    UiRemoveWindow(w);
    WindowDestroy(w, 1);
    // Drops events still queued so that they cannot reach the next case's window.
    InputQueueClear();
  }
}

// The release was lost outside the program's window: the next move reports
// the left button up, and the drag ends there.
TEST_F(Layouts, ADragEndsOnAMoveThatReportsTheButtonUp) {
  g_UiGameHooks.idle = FeedOne;
  Window* w = Shown(10, 10, 30, 20);
  w->draggable = 1;
  AddTestControl(w, Desc(1, 0, 0, 30, 20, kControlPicture, 0, 0, kStyleRectHit));
  // The second move lacks the held flag. Had it still counted as dragging, x would end at 10 + (40
  // - 15) = 35 rather than 15.
  g_Script = {Pointer(6, 20, 25, kLeftHeld), Pointer(6, 40, 40), Pointer(6, 50, 45), Pointer(3, 50, 45)};
  ui_test::Queue(2, 15, 15, kLeftHeld);
  ui_test::RunQueuedInput();
  EXPECT_EQ(w->x, 15);  // moved by the held move alone
  EXPECT_EQ(w->y, 20);
  // Unhooked before the script is cleared, since events after the end of the drag may still be
  // waiting in it.
  g_UiGameHooks.idle = nullptr;
  g_Script.clear();
  InputQueueClear();
}
}  // namespace

// The cursor's shapes, busy and hide levels, and the software sprite drawn
// only at present time.
#include <gtest/gtest.h>

#include <cstring>

#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "platform/core/engine_settings.h"
#include "platform/core/pack.h"
#include "tests/engine/draw_fixture.h"
#include "tests/platform/pack_fixture.h"
#include "tests/ui/ui_test_support.h"
#include "tools/lib/datagen.h"
#include "ui/cursor.h"
#include "ui/cursor_table.h"

namespace {
using ui_test::Desc;
using ui_test::UiTest;

class CursorSprite : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    cursor_ = Cursor{};
    g_UiCursor = &cursor_;
    LastStickyCursor = 0;
  }
  void TearDown() override {
    CursorDestroy(&cursor_);
    g_UiCursor = nullptr;
    SoftwareCursor = 0;
    PointerInside = 0;
    UiTest::TearDown();
  }
  Cursor cursor_{};
};

TEST_F(CursorSprite, TheLastStickyCursorComesBack) {
  CursorSet(&cursor_, 9);
  CursorSet(&cursor_, 3);
  CursorSet(&cursor_, 32767);
  EXPECT_EQ(cursor_.current, 9);
  CursorSet(&cursor_, 9);
  CursorSet(&cursor_, 0);
  CursorSet(&cursor_, 3);
  CursorSet(&cursor_, 32767);
  EXPECT_EQ(cursor_.current, 0);
}

TEST_F(CursorSprite, BusyLevelsNestAndAChangeWhileBusyLandsAtTheEnd) {
  CursorSet(&cursor_, 10);
  CursorPushBusy(&cursor_);
  CursorPushBusy(&cursor_);
  EXPECT_EQ(cursor_.current, 18);
  CursorSet(&cursor_, 12);
  CursorPopBusy(&cursor_);
  EXPECT_EQ(cursor_.current, 18);
  CursorPopBusy(&cursor_);
  EXPECT_EQ(cursor_.current, 12);
  CursorPopBusy(&cursor_);  // never below 0
  EXPECT_EQ(CursorBusyLevel(&cursor_), 0);
}

TEST_F(CursorSprite, LeavingTheScreenShowsTheSystemCursorAndComingBackTheSprite) {
  g_UiOptions->word[kUiOptionSoftwareCursor] = 1;
  InitSettings();
  g_EngineSettings->word[kEngineSettingDisplayMode] = 0;  // a window the pointer can leave
  cursor_.x = cursor_.y = 10;
  CursorTrackPointer();
  EXPECT_TRUE(CursorIsSoftware(&cursor_));
  cursor_.x = -5;
  CursorTrackPointer();
  EXPECT_FALSE(CursorIsSoftware(&cursor_));
  cursor_.x = 20;
  CursorTrackPointer();
  EXPECT_TRUE(CursorIsSoftware(&cursor_));
  g_EngineSettings->word[kEngineSettingDisplayMode] = 1;
}

// A drag image that fills its box with colour 7.
struct DragSource : Control {
  explicit DragSource(const ControlDesc& d) : Control(&d) {}
  int HandleMessage(UiMessage* m) override { return ControlHandleMessage(this, m); }
  void Draw() override {}
  void DrawContent(int, int x, int y) override { FillBox(&ScreenBitmap, x, y, 30, 30, 7, 0, 0, 0, 0, 0); }
};

TEST_F(CursorSprite, APresentUnderTheSoftwareCursorLeavesTheScreenBitmapAsItWas) {
  Window* win = Shown(0, 0, 64, 48);
  WindowAddControl(win, new DragSource(Desc(40, 0, 0, 4, 4)));
  for (uint32_t i = 0; i < 64 * 48; ++i) static_cast<uint8_t*>(ScreenBitmap.pixels)[i] = static_cast<uint8_t>(i % 5);
  CursorSet(&cursor_, 0);
  Bitmap* before = ScreenSnapshot();
  // A drag image larger than the screen, at a negative position: exactly
  // the part on the screen is saved and put back.
  cursor_.x = 5;
  cursor_.y = 5;
  CursorSetDragCursor(&cursor_, 1, 40, 0, 30, 30, 20, 20);
  EXPECT_EQ(cursor_.x0, 0);
  EXPECT_EQ(cursor_.x1, 14);
  UiBlitToScreen(0, 0, 64, 48);
  cursor_.x = 60;
  cursor_.y = 40;
  CursorDraw(&cursor_, 0);
  UiBlitToScreen(50, 30, 10, 10);
  EXPECT_EQ(std::memcmp(before->pixels, ScreenBitmap.pixels, 64 * 48), 0);
  CursorSetDragCursor(&cursor_, 0, 0, 0, 0, 0, 0, 0);
  BitmapDestroy(before);
}

TEST_F(CursorSprite, TheHardwareBitsFollowThePictureByHand) {
  uint8_t pixels[32 * 32] = {};
  pixels[0] = 2;       // black: data and mask
  pixels[1] = 1;       // white: mask only
  pixels[9] = 5;       // black, second byte
  pixels[32 + 31] = 1; // white, last bit of row 1
  uint8_t data[128], mask[128];
  CursorHardwareBits(pixels, data, mask);
  EXPECT_EQ(data[0], 0x80);
  EXPECT_EQ(mask[0], 0xC0);
  EXPECT_EQ(data[1], 0x40);
  EXPECT_EQ(mask[1], 0x40);
  EXPECT_EQ(data[7], 0x00);
  EXPECT_EQ(mask[7], 0x01);
  int set = 0;
  for (int i = 0; i < 128; ++i) set += (data[i] != 0) + (mask[i] != 0);
  EXPECT_EQ(set, 5);
}
}  // namespace

namespace {
// A main pack with the generated colour tables and one hardware cursor set.
class HardwareCursor : public PackFixture {
 protected:
  void SetUp() override { SetUpWith("mousbw04.imb"); }
  void SetUpWith(const char* name) {
    PackFixture::SetUp();
    std::vector<PackWriterItem> items;
    for (const DatagenEntry& e : DatagenCatalogue())
      if (e.name == name || e.kind == DatagenKind::kColourTable) items.push_back(PackWriterNamed(e.name, e.build()));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
  }
};
class HardwarePointer : public HardwareCursor {
 protected:
  void SetUp() override { SetUpWith("mousbw01.imb"); }
};

// The pointer of the generated "mousbw01.imb" (# black, o white, . clear)
// and its display cursor worked out by hand from it: four bytes a row, the
// leftmost pixel in the top bit; the mask holds every pixel that is not
// clear, the data only the black ones. Rows 17 to 31 are clear.
TEST_F(HardwarePointer, DataAndMaskOfTheGeneratedPointerAreTheBytesWorkedByHand) {
  static const uint8_t kRows[17][2][4] = {
      {{0xE0, 0x00, 0x00, 0x00}, {0xE0, 0x00, 0x00, 0x00}},  // ###.................
      {{0x9F, 0x80, 0x00, 0x00}, {0xFF, 0x80, 0x00, 0x00}},  // #oo######...........
      {{0x80, 0xF8, 0x00, 0x00}, {0xFF, 0xF8, 0x00, 0x00}},  // #ooooooo#####.......
      {{0x40, 0x10, 0x00, 0x00}, {0x7F, 0xF0, 0x00, 0x00}},  // .#ooooooooo#........
      {{0x40, 0x20, 0x00, 0x00}, {0x7F, 0xE0, 0x00, 0x00}},  // .#oooooooo#.........
      {{0x40, 0x40, 0x00, 0x00}, {0x7F, 0xC0, 0x00, 0x00}},  // .#ooooooo#..........
      {{0x40, 0x40, 0x00, 0x00}, {0x7F, 0xC0, 0x00, 0x00}},  // .#ooooooo#..........
      {{0x40, 0x20, 0x00, 0x00}, {0x7F, 0xE0, 0x00, 0x00}},  // .#oooooooo#.........
      {{0x20, 0x10, 0x00, 0x00}, {0x3F, 0xF0, 0x00, 0x00}},  // ..#oooooooo#........
      {{0x26, 0x08, 0x00, 0x00}, {0x3F, 0xF8, 0x00, 0x00}},  // ..#oo##ooooo#.......
      {{0x29, 0x04, 0x00, 0x00}, {0x39, 0xFC, 0x00, 0x00}},  // ..#o#..#ooooo#......
      {{0x30, 0x82, 0x00, 0x00}, {0x30, 0xFE, 0x00, 0x00}},  // ..##....#ooooo#.....
      {{0x20, 0x41, 0x00, 0x00}, {0x20, 0x7F, 0x00, 0x00}},  // ..#......#ooooo#....
      {{0x00, 0x23, 0x80, 0x00}, {0x00, 0x3F, 0x80, 0x00}},  // ..........#ooo###...
      {{0x00, 0x17, 0x80, 0x00}, {0x00, 0x1F, 0x80, 0x00}},  // ...........#o####...
      {{0x00, 0x0F, 0x00, 0x00}, {0x00, 0x0F, 0x00, 0x00}},  // ............####....
      {{0x00, 0x06, 0x00, 0x00}, {0x00, 0x06, 0x00, 0x00}},  // .............##.....
  };
  Cursor c{};
  c.ready = 1;
  NullBackendResetJournal();
  CursorSet(&c, 0);
  EXPECT_NE(std::string(NullBackendJournal()).find(" 32x32 hot 0,0;set-cursor "), std::string::npos)
      << NullBackendJournal();
  const uint8_t* data = nullptr;
  const uint8_t* mask = nullptr;
  ASSERT_EQ(NullBackendLastCursorBits(&data, &mask), 128u);
  for (int row = 0; row < 32; ++row)
    for (int b = 0; b < 4; ++b) {
      const uint8_t wantData = row < 17 ? kRows[row][0][b] : 0, wantMask = row < 17 ? kRows[row][1][b] : 0;
      EXPECT_EQ(data[row * 4 + b], wantData) << "data row " << row << " byte " << b;
      EXPECT_EQ(mask[row * 4 + b], wantMask) << "mask row " << row << " byte " << b;
    }
  CursorDestroy(&c);
}

TEST_F(HardwareCursor, IsBuiltOnceFromItsPictureWithTheTablesHotSpot) {
  Cursor c{};
  c.ready = 1;
  NullBackendResetJournal();
  CursorSet(&c, 3);
  CursorSet(&c, 0);  // no picture for cursor 0 in this pack: no display cursor
  CursorSet(&c, 3);
  const std::string journal = NullBackendJournal();
  EXPECT_NE(journal.find(" 32x32 hot 31,6;set-cursor "), std::string::npos) << journal;
  EXPECT_EQ(journal.find(" hot "), journal.rfind(" hot ")) << journal;  // built once
  size_t sets = 0;
  for (size_t at = journal.find("set-cursor"); at != std::string::npos; at = journal.find("set-cursor", at + 1)) ++sets;
  EXPECT_EQ(sets, 2u) << journal;
  NullBackendResetJournal();
  CursorHide(&c, 0);
  CursorShow(&c, 1);  // keeps the display's cursor hidden
  CursorShow(&c, 0);
  EXPECT_STREQ(NullBackendJournal(), "hide-cursor;");
  CursorDestroy(&c);
}

// The generated software sprites: each lies in its table rectangle from the
// pointer less the hot spot, so that a present over any cursor (the busy one and the edge-scroll
// arrows among them) leaves no sprite pixels in the screen bitmap.
class SoftwareSprites : public HardwareCursor {
 protected:
  void SetUp() override {
    SetUpWith("mousco.imb");
    cdv_test::UseFormat(kFormatRgb565);
    ShadeTablesAlloc();
    saved_ = ScreenBitmap;
    ScreenBitmap = Bitmap{};
    BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
  }
  void TearDown() override {
    BitmapFreePixels(&ScreenBitmap);
    ScreenBitmap = saved_;
    SoftwareCursor = 0;
    g_UiCursor = nullptr;
    HardwareCursor::TearDown();
  }
  // The pointer's place, as a move event leaves it.
  static void MoveTo(int x, int y) {
    g_UiCursor->x = x;
    g_UiCursor->y = y;
  }
  Bitmap saved_{};
};

TEST_F(SoftwareSprites, APresentOverAnyCursorLeavesTheScreenBitmapAsItWas) {
  uint16_t* p = static_cast<uint16_t*>(ScreenBitmap.pixels);
  for (uint32_t i = 0; i < 1024u * 768u; ++i) p[i] = static_cast<uint16_t>(i * 7 + 3);
  Bitmap* before = ScreenSnapshot();
  SoftwareCursor = 1;
  Cursor c{};
  g_UiCursor = &c;
  CursorLoad(&c);
  ASSERT_NE(c.sprites, nullptr);
  for (int id = 0; id < kCursorCount; ++id) {
    MoveTo(500, 400);
    CursorSet(&c, id);
    // The sprite shows over a present, and only then.
    UiBlitToScreen(0, 0, 1024, 768);
    MoveTo(620, 300);
    CursorDraw(&c, 0);
    UiBlitToScreen(400, 250, 300, 250);
    EXPECT_EQ(std::memcmp(before->pixels, ScreenBitmap.pixels, 1024u * 768u * 2u), 0) << "cursor " << id;
    std::memcpy(ScreenBitmap.pixels, before->pixels, 1024u * 768u * 2u);
  }
  CursorDestroy(&c);
  BitmapDestroy(before);
}
}  // namespace

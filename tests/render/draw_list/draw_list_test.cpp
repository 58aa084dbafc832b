#include "render/draw_list/draw_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <algorithm>
#include <vector>

#include "engine/draw/bitmap.h"
#include "render/paint/map_paint.h"
#include "tests/engine/draw_fixture.h"
#include "tests/engine/font_fixture.h"
#include "tests/support/sprite_art.h"
#include "tools/lib/art_canvas.h"

namespace {
using cdv_test::OwnedBitmap;

char* Text(const char* s) {
  char* t = static_cast<char*>(std::malloc(std::strlen(s) + 1));
  std::strcpy(t, s);
  return t;
}

class DrawListTest : public cdv_test::DrawTest {
 protected:
  void SetUp() override {
    cdv_test::DrawTest::SetUp();
    cdv_test::UseFormat(kFormatRgb565);
    g_Paint = {};
    g_PaintSwitches = {};
    g_Paint.shift = 0;
    g_Paint.clip_x1 = 63, g_Paint.clip_y1 = 63;
    MapPickMode = 0;
    font_.reset(new cdv_test::OwnedFont(2));
    ASSERT_TRUE(font_->why.empty()) << font_->why;
    ASSERT_TRUE(DrawQueueBegin());
  }
  void TearDown() override {
    // A test's bitmap is gone by now: what is left in the list ends undrawn.
    g_Paint.target = nullptr;
    DrawQueueEnd();
    font_.reset();
    MapPickMode = 0;
    g_Paint = {};
    g_PaintSwitches = {};
    cdv_test::DrawTest::TearDown();
  }
  void Label(int x, int y, bool withFont = true) {
    DrawQueueAdd(kDrawItemText, withFont ? font_->get() : nullptr, Text("Name"), 0, 0, 0, x, y, 16, nullptr, 1, 0, 0,
                 0, 0, 0, 0, 253);
  }
  // Whether a label anchored at (x, y) shows: its glyphs lie above the anchor.
  bool LabelShows(const OwnedBitmap& bitmap, int x, int y) const {
    const int h = font_->get()->height;
    for (int py = std::max(0, y - 2 * h); py <= y && py < 64; ++py)
      for (int px = std::max(0, x - 16); px <= x + 16 && px < static_cast<int>(bitmap.b.width); ++px)
        if (bitmap.At(px, py)) return true;
    return false;
  }
  std::unique_ptr<cdv_test::OwnedFont> font_;
  static void Sprite(ImageList* list, int x, int y, uint8_t shadow, uint8_t objectKind, uint32_t id) {
    DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, 0, 0, x, y, 16, list, shadow, 0, 0, 0, 0, objectKind, id, 253);
  }
  static DrawItem Item(uint16_t tx, uint16_t ty, uint8_t objectKind, uint32_t key, uint32_t id) {
    DrawItem it{};
    it.kind = kDrawItemImage;
    it.tile_x = tx, it.tile_y = ty, it.object_kind = objectKind, it.depth_key = key, it.object_id = id;
    return it;
  }
};

TEST_F(DrawListTest, TheItemPastTheCapacityFlushesTheFullList) {
  g_PaintSwitches.name_labels = true;
  OwnedBitmap bitmap(128, 64, false);
  g_Paint.target = &bitmap.b;
  g_Paint.clip_x1 = 127;
  // The first and the last of the full list show; the others lie off the bitmap.
  Label(24, 40);
  for (int i = 1; i < kDrawListCapacity - 1; ++i) Label(-1000, 40);
  Label(104, 40);
  EXPECT_EQ(kDrawListCapacity, g_DrawList.count);
  EXPECT_FALSE(LabelShows(bitmap, 24, 40));
  Label(64, 40);
  EXPECT_EQ(1, g_DrawList.count);
  EXPECT_TRUE(LabelShows(bitmap, 24, 40));
  EXPECT_TRUE(LabelShows(bitmap, 104, 40));
  EXPECT_FALSE(LabelShows(bitmap, 64, 40));
}

// Every list starts empty, whatever the list before it held (they share
// their store): a list ended undrawn leaves nothing to the next.
TEST_F(DrawListTest, AListBegunAgainDrawsOnlyItsOwnItems) {
  g_PaintSwitches.name_labels = true;
  Label(24, 40);
  Label(104, 40);
  DrawQueueEnd();  // no target: ended undrawn, its texts freed
  EXPECT_EQ(nullptr, g_DrawList.items);
  ASSERT_TRUE(DrawQueueBegin());
  EXPECT_EQ(0, g_DrawList.count);
  OwnedBitmap bitmap(128, 64, false);
  g_Paint.target = &bitmap.b;
  g_Paint.clip_x1 = 127;
  Label(64, 40);
  DrawQueueFlush();
  EXPECT_TRUE(LabelShows(bitmap, 64, 40));
  EXPECT_FALSE(LabelShows(bitmap, 24, 40));
  EXPECT_FALSE(LabelShows(bitmap, 104, 40));
}

TEST_F(DrawListTest, LabelsSwitchedOffAreFreedUndrawn) {
  // The sanitizer build reports any text left behind.
  const struct {
    bool nameLabels, overview, withFont, shows;
  } cases[] = {{false, false, true, false},
               {true, false, true, true},
               {false, true, true, true},
               {true, false, false, false}};
  for (const auto& c : cases) {
    OwnedBitmap bitmap(64, 64, false);
    g_Paint.target = &bitmap.b;
    g_PaintSwitches.name_labels = c.nameLabels;
    g_PaintSwitches.industry_overview = c.overview;
    Label(32, 40, c.withFont);
    DrawQueueFlush();
    EXPECT_EQ(0, g_DrawList.count);
    EXPECT_EQ(c.shows, LabelShows(bitmap, 32, 40)) << c.nameLabels << c.overview << c.withFont;
  }
}

TEST_F(DrawListTest, ALabelIsCentredAboveItsAnchorAndClipped) {
  g_PaintSwitches.name_labels = true;
  OwnedBitmap bitmap(64, 64, false);
  g_Paint.target = &bitmap.b;
  g_Paint.clip_x0 = 0, g_Paint.clip_x1 = 31;
  Label(32, 40);
  DrawQueueFlush();
  // Its glyphs end above the anchor, on both sides of it, but only left of
  // the clip rectangle's edge.
  int left = 64, right = -1, bottom = -1;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      if (bitmap.At(x, y)) left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
  EXPECT_EQ(31, right);
  EXPECT_LT(left, 24);
  EXPECT_LT(bottom, 40);
  EXPECT_GE(bottom, 40 - font_->get()->height - 2);
}

TEST_F(DrawListTest, AShadowedItemIsDrawnInTheShadowPassToo) {
  cdv_test::SpriteArt art;
  // One image whose only layer is the shadow layer: it shows only when the
  // shadow pass draws it.
  ImbImage shadowOnly = cdv_test::SpriteBox(6, 6, ArtColour(3, 8));
  shadowOnly.layerFlags = 2;
  for (auto& level : shadowOnly.sequenceIndex) level[1] = level[0];
  ImageList* list = art.Add({shadowOnly});
  ASSERT_NE(nullptr, list);
  g_PaintSwitches.shadows = true;
  const struct {
    uint8_t shadow;
    bool drawn;
  } cases[] = {{0, false}, {1, true}};
  for (const auto& c : cases) {
    OwnedBitmap bitmap(64, 64, false);
    g_Paint.target = &bitmap.b;
    Sprite(list, 30, 40, c.shadow, kDrawObjectBuilding, 1);
    DrawQueueFlush();
    EXPECT_EQ(c.drawn, bitmap.At(30, 37) != 0) << int(c.shadow);
  }
}

TEST_F(DrawListTest, PickReportsTheLastSpriteOverTheProbe) {
  for (const bool eight : {false, true}) {
    cdv_test::UseFormat(eight ? kFormatPalette : kFormatRgb565);
    cdv_test::SpriteArt art;
    ImageList* list = art.Add({cdv_test::SpriteBox(8, 8, ArtColour(5, 8))});
    ASSERT_NE(nullptr, list);
    const struct {
      int probeX, probeY;
      uint8_t kind;
      uint32_t id;
    } cases[] = {{5, 5, 0, 0}, {18, 36, kDrawObjectTrainUnit, 77}, {31, 40, kDrawObjectBuilding, 9}};
    for (const auto& c : cases) {
      OwnedBitmap bitmap(64, 64, eight);
      g_Paint.target = &bitmap.b;
      MapPickMode = 1;
      g_MapPick = {c.probeX, c.probeY, MapPickProbeColour(eight), 0, 0};
      bitmap.Set(c.probeX, c.probeY, g_MapPick.colour);
      Sprite(list, 20, 40, 0, kDrawObjectTrainUnit, 77);
      Sprite(list, 30, 42, 0, kDrawObjectBuilding, 9);
      DrawQueueFlush();
      EXPECT_EQ(c.kind, g_MapPick.kind) << eight << " " << c.probeX;
      EXPECT_EQ(c.id, g_MapPick.id);
      EXPECT_EQ(g_MapPick.colour, bitmap.At(c.probeX, c.probeY));
    }
  }
  MapPickMode = 0;
}

TEST_F(DrawListTest, ABuildingMovesBeforeATrainInFrontOfItUnlessABridgeLiesBetween) {
  struct Case {
    int rotation;
    std::vector<DrawItem> items;
    std::vector<uint32_t> ids;  // after the sort
  };
  const Case cases[] = {
      // The train on tile (6, 6) lies in front of the building on (5, 5).
      {0, {Item(6, 6, kDrawObjectTrainUnit, 0, 1), Item(5, 5, kDrawObjectBuilding, 0, 2)}, {2, 1}},
      {0,
       {Item(6, 6, kDrawObjectTrainUnit, 0, 1), Item(6, 5, kDrawObjectBridgePart, 0, 3),
        Item(5, 5, kDrawObjectBuilding, 0, 2)},
       {1, 3, 2}},
      // Behind it: stays.
      {0, {Item(4, 4, kDrawObjectTrainUnit, 0, 1), Item(5, 5, kDrawObjectBuilding, 0, 2)}, {1, 2}},
      // Rotation 2 looks from the other side.
      {2, {Item(4, 4, kDrawObjectTrainUnit, 0, 1), Item(5, 5, kDrawObjectBuilding, 0, 2)}, {2, 1}},
      // Too far apart to matter.
      {0, {Item(8, 8, kDrawObjectTrainUnit, 0, 1), Item(5, 5, kDrawObjectBuilding, 0, 2)}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<DrawItem> items = c.items;
    DrawQueueSortMovers(items.data(), static_cast<int32_t>(items.size()), c.rotation);
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(c.ids[i], items[i].object_id) << i;
  }
}

TEST_F(DrawListTest, LargerKeysMoveEarlierAmongNeighbours) {
  struct Case {
    std::vector<DrawItem> items;
    std::vector<uint32_t> ids;
  };
  const Case cases[] = {
      {{Item(5, 5, kDrawObjectEffect, 2, 1), Item(5, 6, kDrawObjectTrainUnit, 50, 2)}, {2, 1}},
      // A mast only gives way to train units.
      {{Item(5, 5, kDrawObjectMast, 1, 1), Item(5, 6, kDrawObjectEffect, 2, 2)}, {1, 2}},
      {{Item(5, 5, kDrawObjectMast, 1, 1), Item(5, 6, kDrawObjectTrainUnit, 9, 2)}, {2, 1}},
      // Keyless items stay; far items stay.
      {{Item(5, 5, kDrawObjectNone, 0, 1), Item(5, 6, kDrawObjectTrainUnit, 9, 2)}, {1, 2}},
      {{Item(5, 5, kDrawObjectEffect, 2, 1), Item(5, 8, kDrawObjectTrainUnit, 9, 2)}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<DrawItem> items = c.items;
    DrawQueueSortByKey(items.data(), static_cast<int32_t>(items.size()));
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(c.ids[i], items[i].object_id) << i;
  }
}

// A long list (a far view full of smoke and trains) finds each item's
// neighbours through an index of the tiles: it orders exactly as the plain
// pass does, crowded tiles, equal keys, masts, bridges, the map's edge and
// all, whatever the length.
TEST_F(DrawListTest, ALongListSortsAsThePlainPassDoes) {
  const uint8_t kinds[] = {kDrawObjectNone,  kDrawObjectEffect,     kDrawObjectTrainUnit,
                           kDrawObjectMast,  kDrawObjectBridgePart, kDrawObjectBuilding};
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  // Tiles from the map's corner, and from further in (so that the near
  // tiles of the outer items lie outside the items' box on every side).
  for (int32_t count : {127, 128, 300, 2000}) {
    for (uint32_t spread : {3u, 12u, 60u})
    for (uint32_t origin : {0u, 7u}) {
      std::vector<DrawItem> items;
      for (int32_t i = 0; i < count; ++i)
        items.push_back(Item(static_cast<uint16_t>(origin + next(spread)), static_cast<uint16_t>(origin + next(spread)),
                             kinds[next(6)], next(4) ? next(8) : 0, static_cast<uint32_t>(i)));
      std::vector<DrawItem> plain = items;
      DrawQueueSortByKeyPlain(plain.data(), count);
      DrawQueueSortByKey(items.data(), count);
      int32_t moved = 0;
      for (int32_t i = 0; i < count; ++i) {
        ASSERT_EQ(plain[i].object_id, items[i].object_id)
            << count << " items over " << spread << " from " << origin << ", at " << i;
        moved += items[i].object_id != static_cast<uint32_t>(i);
      }
      EXPECT_GT(moved, 0);
    }
  }
}

}  // namespace

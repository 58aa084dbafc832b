/*
 * Checks how dirty rectangles are merged, queried and cut into pieces, without a display or any
 * drawing. Corners are inclusive, and the last argument of UiAddDirtyRect picks the list: list 0
 * merges what it is given, list 1 keeps rectangles as they come. Rects reads a list back newest
 * first, so the expected values fix the order as well as the content. The UiClipNext tests fill
 * list 0 first and then ask for the pieces of a rectangle by number, counting from 1.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_test_support.h"

namespace {
using ui_test::UiTest;

class DirtyRects : public UiTest {
 protected:
  // Replaces the base SetUp instead of extending it, so only the 1024 x 768 bitmap is made and the
  // last valid corner is 1023,767.
  void SetUp() override { Start(1024, 768); }
};

TEST_F(DirtyRects, MergeExamples) {
  struct Case {
    const char* what;
    std::vector<DirtyRect> added;
    std::vector<DirtyRect> list;  // newest first
  };
  // An overlap is trimmed, not united, when one rectangle spans the other's width over an edge:
  // {0,0,49,20} after {0,0,99,9} has rows 0 to 9 covered and starts at 10. In the restart case
  // {5,5,34,6} bridges two rectangles that do not meet, so its union with one must be tested
  // against the other again.
  const Case cases[] = {
      {"a contained rectangle is not added", {{0, 0, 99, 99}, {10, 10, 20, 20}}, {{0, 0, 99, 99}}},
      {"a containing rectangle deletes the small one", {{10, 10, 20, 20}, {0, 0, 99, 99}}, {{0, 0, 99, 99}}},
      {"the newer loses its covered top", {{0, 0, 99, 9}, {0, 0, 49, 20}}, {{0, 10, 49, 20}, {0, 0, 99, 9}}},
      {"the older loses what the newer covers", {{0, 0, 99, 9}, {0, 5, 99, 20}}, {{0, 5, 99, 20}, {0, 0, 99, 4}}},
      {"crossing rectangles unite", {{0, 0, 49, 49}, {40, 40, 99, 99}}, {{0, 0, 99, 99}}},
      {"touching rectangles stay apart", {{0, 0, 9, 9}, {10, 0, 19, 9}}, {{10, 0, 19, 9}, {0, 0, 9, 9}}},
      {"a union restarts the scan", {{0, 0, 9, 9}, {30, 0, 39, 9}, {5, 5, 34, 6}}, {{0, 0, 39, 9}}},
      {"off the top left is clipped", {{-50, -50, 10, 10}}, {{0, 0, 10, 10}}},
      {"right of the screen is ignored", {{1024, 0, 1100, 10}}, {}},
      {"inverted is ignored", {{10, 10, 5, 20}}, {}},
      {"past the bottom right is clipped", {{1000, 700, 2000, 2000}}, {{1000, 700, 1023, 767}}},
  };
  for (const Case& c : cases) {
    UiFreeDirtyRects();
    for (const DirtyRect& r : c.added) UiAddDirtyRect(r.x0, r.y0, r.x1, r.y1, 0);
    EXPECT_EQ(Rects(), c.list) << c.what;
  }
}

TEST_F(DirtyRects, NoRectangleHoldsAnotherAfterManyAdds) {
  uint32_t seed = 7;
  // The unsigned seed wraps at 32 bits, and bits 16 to 30 are reduced to 0..m-1. Starts stay on
  // the screen, but x can reach 999 + 119 = 1118, so clipping is exercised too.
  auto next = [&](uint32_t m) { return ((seed = seed * 1103515245u + 12345u) >> 16 & 0x7FFF) % m; };
  for (int i = 0; i < 300; ++i) {
    const int x = static_cast<int>(next(1000)), y = static_cast<int>(next(740));
    UiAddDirtyRect(x, y, x + static_cast<int>(next(120)), y + static_cast<int>(next(90)), 0);
  }
  const std::vector<DirtyRect> list = Rects();
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = 0; j < list.size(); ++j)
      if (i != j) {
        const DirtyRect& a = list[i];
        const DirtyRect& b = list[j];
        // The comparison includes equality, so a duplicate left in the list fails as well.
        EXPECT_FALSE(a.x0 <= b.x0 && a.y0 <= b.y0 && a.x1 >= b.x1 && a.y1 >= b.y1) << a << " holds " << b;
      }
}

TEST_F(DirtyRects, PresentListIsNotMergedAndIsDirtyOnlyInsideOne) {
  UiAddDirtyRect(0, 0, 49, 49, 1);
  UiAddDirtyRect(40, 40, 99, 99, 1);
  EXPECT_EQ(Rects(1), (std::vector<DirtyRect>{{40, 40, 99, 99}, {0, 0, 49, 49}}));
  // Neither rectangle of list 1 holds 10,10 to 99,99, so the first answer below must come from
  // this one; column 100 is one past its edge.
  UiAddDirtyRect(0, 0, 99, 99, 0);
  EXPECT_TRUE(UiIsRectDirty(10, 10, 99, 99));
  EXPECT_FALSE(UiIsRectDirty(10, 10, 100, 99));
}

TEST_F(DirtyRects, ClipNextCutsByOpaqueRegionsOfUpperWindows) {
  Window* low = Shown(0, 0, 200, 200);
  Window* high = Shown(50, 50, 100, 100);
  high->opaqueX = 10;
  high->opaqueY = 10;
  high->opaqueW = 80;
  high->opaqueH = 80;  // screen 60..139
  int32_t p[4];
  // Covers the whole lower window, so the cuts below come from windows and not from the edge of
  // the dirty area.
  UiAddDirtyRect(0, 0, 199, 199, 0);
  // Wholly under the region: no piece at once.
  EXPECT_EQ(UiClipNext(70, 70, 100, 100, &p[0], &p[1], &p[2], &p[3], 1, low), 0);
  // The top window itself is not cut.
  EXPECT_EQ(UiClipNext(70, 70, 100, 100, &p[0], &p[1], &p[2], &p[3], 1, high), 1);
  // A piece whose top lies in a region covering its width starts below it.
  ASSERT_EQ(UiClipNext(70, 100, 100, 160, &p[0], &p[1], &p[2], &p[3], 1, low), 1);
  EXPECT_EQ((DirtyRect{p[0], p[1], p[2], p[3]}), (DirtyRect{70, 140, 100, 160}));
  // Its bottom inside: it ends above.
  ASSERT_EQ(UiClipNext(70, 20, 100, 80, &p[0], &p[1], &p[2], &p[3], 1, low), 1);
  EXPECT_EQ((DirtyRect{p[0], p[1], p[2], p[3]}), (DirtyRect{70, 20, 100, 59}));
  // Left edge inside a region covering its height: starts right of it.
  ASSERT_EQ(UiClipNext(100, 70, 170, 100, &p[0], &p[1], &p[2], &p[3], 1, low), 1);
  EXPECT_EQ((DirtyRect{p[0], p[1], p[2], p[3]}), (DirtyRect{140, 70, 170, 100}));
  // No window given: no cutting.
  ASSERT_EQ(UiClipNext(70, 70, 100, 100, &p[0], &p[1], &p[2], &p[3], 1, nullptr), 1);
  EXPECT_EQ((DirtyRect{p[0], p[1], p[2], p[3]}), (DirtyRect{70, 70, 100, 100}));
  // A hidden upper window hides nothing.
  WindowShow(high, 0);
  EXPECT_EQ(UiClipNext(70, 70, 100, 100, &p[0], &p[1], &p[2], &p[3], 1, low), 1);
}

TEST_F(DirtyRects, ClipNextCountsPiecesOfSeveralDirtyRectangles) {
  UiAddDirtyRect(0, 0, 9, 9, 0);
  UiAddDirtyRect(20, 0, 29, 9, 0);
  UiAddDirtyRect(100, 100, 109, 109, 0);
  int32_t p[4];
  std::vector<DirtyRect> pieces;
  // The far rectangle at 100,100 misses the query and uses up no number: pieces 1 and 2 are its
  // overlaps with the other two, and number 3 returns 0 and ends the loop.
  for (int n = 1; UiClipNext(5, 5, 25, 25, &p[0], &p[1], &p[2], &p[3], n, nullptr); ++n)
    pieces.push_back({p[0], p[1], p[2], p[3]});
  EXPECT_EQ(pieces, (std::vector<DirtyRect>{{20, 5, 25, 9}, {5, 5, 9, 9}}));
}
}  // namespace

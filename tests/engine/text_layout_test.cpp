// Fonts and the rich-text layout: metrics, glyph choice and widths, the tags,
// line breaking, measuring, and drawing that stays inside its bitmap.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw/primitives.h"
#include "engine/text/font.h"
#include "engine/text/font_table.h"
#include "engine/text/rich_text.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"
#include "platform/core/textformat.h"
#include "tests/engine/font_fixture.h"
#include "world/state/game_data_init.h"

namespace {

using cdv_test::OwnedBitmap;
using cdv_test::OwnedFont;

class TextTest : public cdv_test::DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    cdv_test::UseFormat(kFormatRgb565);
  }
};

int W(Font* f, const char* s) {
  int w = 0;
  for (; *s; ++s) w += FontCharWidth(f, static_cast<uint8_t>(*s));
  return w;
}

// Columns of the bitmap holding a pixel of the colour.
std::vector<int> InkColumns(OwnedBitmap& b, uint32_t colour) {
  std::vector<int> cols;
  for (int x = 0; x < static_cast<int>(b->width); ++x)
    for (int y = 0; y < static_cast<int>(b->height); ++y)
      if (b.At(x, y) == colour) {
        cols.push_back(x);
        break;
      }
  return cols;
}

bool SamePixels(OwnedBitmap& a, OwnedBitmap& b) {
  for (int y = 0; y < static_cast<int>(a->height); ++y)
    for (int x = 0; x < static_cast<int>(a->width); ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

TEST_F(TextTest, MetricsComeFromTheFontTable) {
  struct Case {
    int number, height, spacing, gap, extra, ulOffset, ulThick, caps;
  };
  const Case cases[] = {{1, 6, 1, 4, 1, 1, 1, 0},  {2, 8, 2, 5, 2, 1, 1, 0},  {3, 14, 3, 8, 2, 2, 2, 0},
                        {4, 24, 4, 11, 2, 2, 3, 0}, {5, 10, 2, 6, 2, 1, 1, 0}, {6, 12, 2, 7, 2, 1, 1, 0},
                        {7, 11, 1, 8, 0, 1, 1, 0},  {8, 13, 2, 8, 2, 1, 1, 0}, {9, 46, 3, 15, 0, 3, 4, 1},
                        {10, 46, 3, 15, 0, 3, 4, 1}};
  for (const Case& c : cases) {
    OwnedFont f(c.number);
    ASSERT_EQ(f.why, "") << c.number;
    EXPECT_EQ(f->height, c.height) << c.number;
    EXPECT_EQ(f->spacing, c.spacing) << c.number;
    EXPECT_EQ(f->lineGap, c.gap) << c.number;
    EXPECT_EQ(f->lineExtra, c.extra) << c.number;
    EXPECT_EQ(f->underlineOffset, c.ulOffset) << c.number;
    EXPECT_EQ(f->underlineThickness, c.ulThick) << c.number;
    EXPECT_EQ(f->capitalsOnly, c.caps) << c.number;
    EXPECT_EQ(f->ellipsisWidth, 3 * FontCharWidth(f.get(), '.')) << c.number;
    int cell = 0;
    for (const char* p = "0123456789.$-, "; *p; ++p) cell = std::max(cell, FontCharWidth(f.get(), *p));
    EXPECT_EQ(f->digitCellWidth, cell) << c.number;
  }
  OwnedFont none(0);
  EXPECT_EQ(none->height, 0);
  EXPECT_EQ(FontGlyphIndex(none.get(), 'A'), 0);
}

TEST_F(TextTest, GlyphChoice) {
  OwnedFont plain(2), caps(9);
  struct Case {
    Font* font;
    int character, glyph;
  };
  const Case cases[] = {
      {plain.get(), 'A', 33},  {plain.get(), 'a', 65},  {plain.get(), 31, 0},    {plain.get(), ' ', 0},
      {plain.get(), 233, 201}, {caps.get(), 'a', 33},   {caps.get(), 233, 37},   {caps.get(), 0xE7, 35},
      {caps.get(), 0xFD, 57},  {caps.get(), 0xF1, 46},  {caps.get(), 0xC5, 33},  {caps.get(), 0xFF, 57},
  };
  for (const Case& c : cases) EXPECT_EQ(FontGlyphIndex(c.font, c.character), c.glyph) << c.character;
}

TEST_F(TextTest, CharacterWidths) {
  OwnedFont f(3), script(7);
  for (int c : {int{'['}, int{']'}, int{'{'}, int{'}'}, int{'|'}, 10, 1}) EXPECT_EQ(FontCharWidth(f.get(), c), 0) << c;
  EXPECT_EQ(FontCharWidth(f.get(), ' '), FontCharWidth(f.get(), '1'));
  EXPECT_GT(FontCharWidth(f.get(), 'M'), f->spacing);
  // The script font takes the width table.
  EXPECT_EQ(FontCharWidth(script.get(), 'T'), 9 + 1);
  EXPECT_EQ(FontCharWidth(script.get(), 'M'), 15 + 1);
  const int language = LanguageIndex;
  LanguageIndex = 1;
  OwnedFont german(7);
  EXPECT_EQ(FontCharWidth(german.get(), 'T'), 13 + 1);
  LanguageIndex = language;
  // Digit mode raises tabular characters to the digit cell.
  TextStyles[0].digitMode = 1;
  EXPECT_EQ(FontCharWidth(f.get(), '1'), f->digitCellWidth);
  EXPECT_EQ(FontCharWidth(f.get(), ','), f->digitCellWidth);
  EXPECT_EQ(FontCharWidth(f.get(), 'M'), f->advance['M']);
  TextStyles[0].digitMode = 0;
}

TEST_F(TextTest, RightJustifyCodeStartsTheRestAtTheRightEdge) {
  OwnedFont f(3);
  TextStyles[0] = TextStyle{kJustifyLeft, 0, 0, 0, 0, 0, 0, 0};
  const char* text = "[HJR]abc";
  size_t pos = 0;
  int x = 0;
  TextApplyCode(f.get(), text, text + 8, &pos, &x, 100, 0);
  EXPECT_EQ(pos, 5u);
  EXPECT_EQ(x, 100 - W(f.get(), "abc"));
  // Drawn: the last column of ink is the box's last column.
  OwnedBitmap b(120, 20, false, 0);
  DrawText(f.get(), b.get(), text, 0, 0, 100, 20, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  const std::vector<int> ink = InkColumns(b, Rgb555ToPixel(kTextColourList[0]));
  ASSERT_FALSE(ink.empty());
  EXPECT_LE(ink.back(), 99);
  EXPECT_GE(ink.front(), 100 - W(f.get(), "abc"));
}

TEST_F(TextTest, BracesRestoreTheColour) {
  OwnedFont f(3);
  OwnedBitmap b(200, 20, false, 0);
  DrawText(f.get(), b.get(), "{[C11]red} white", 0, 0, 200, 20, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  const std::vector<int> red = InkColumns(b, Rgb555ToPixel(kTextColourList[11]));
  const std::vector<int> white = InkColumns(b, Rgb555ToPixel(kTextColourList[0]));
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(white.empty());
  EXPECT_LT(red.back(), W(f.get(), "red"));
  EXPECT_GE(white.front(), W(f.get(), "red "));
}

TEST_F(TextTest, LineBreaking) {
  OwnedFont f(3);
  int widest = 0;
  // A word wider than the box is cut after the last character that fits.
  const int wWidth = FontCharWidth(f.get(), 'W');
  EXPECT_EQ(TextMeasureLines(f.get(), "WWWWWWWW", 3 * wWidth + 1, &widest), 3);
  EXPECT_EQ(widest, 3 * wWidth);
  // Breaks at blanks (the blank is not counted) and after hyphens.
  EXPECT_EQ(TextMeasureLines(f.get(), "ab cd", W(f.get(), "ab c"), &widest), 2);
  EXPECT_EQ(widest, W(f.get(), "cd") > W(f.get(), "ab") ? W(f.get(), "cd") : W(f.get(), "ab"));
  EXPECT_EQ(TextMeasureLines(f.get(), "ab-cd", W(f.get(), "ab-c"), &widest), 2);
  EXPECT_EQ(widest, std::max(W(f.get(), "ab-"), W(f.get(), "cd")));
  // Newlines end lines; a text ending with one has no empty last line.
  EXPECT_EQ(TextMeasureLines(f.get(), "a\nb\n\nc\n", 500, &widest), 4);
  // A character wider than the box still moves on.
  EXPECT_EQ(TextMeasureLines(f.get(), "MM", 1, &widest), 2);
  // The widest unwrapped line.
  EXPECT_EQ(TextWidth(f.get(), "ab\nabcd\nabc"), W(f.get(), "abcd"));
  EXPECT_EQ(TextHeight(f.get(), "", 100, &widest), 0);
  EXPECT_EQ(TextHeight(f.get(), "a\nb\nc", 100, &widest), 3 * (14 + 2) + 2 * 8);
  EXPECT_EQ(TextMeasureHeight(f.get(), "a", 100, &widest), 16);
}

TEST_F(TextTest, DigitModeSetsNumbersInCells) {
  OwnedFont f(3);
  EXPECT_EQ(TextWidth(f.get(), "[N1]1,1 1"), 5 * f->digitCellWidth);
  EXPECT_LT(TextWidth(f.get(), "1,1 1"), 5 * f->digitCellWidth);
  EXPECT_EQ(FontCharWidth(f.get(), '1'), f->advance['1']);  // a layout leaves digit mode off
  // Each digit is centred in its cell: a 1 drawn in a cell starts right of the cell's start.
  OwnedBitmap b(60, 20, false, 0);
  DrawText(f.get(), b.get(), "[N1]1", 0, 0, 60, 20, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  const std::vector<int> ink = InkColumns(b, Rgb555ToPixel(kTextColourList[0]));
  ASSERT_FALSE(ink.empty());
  EXPECT_EQ(ink.front(), (f->digitCellWidth - f->advance['1']) >> 1);
}

TEST_F(TextTest, TheLastVisibleLineEndsWithTheEllipsis) {
  OwnedFont f(3);
  const int w = W(f.get(), "one two thr");
  OwnedBitmap cut(120, 40, false, 0), expected(120, 40, false, 0);
  DrawText(f.get(), cut.get(), "one two three four", 0, 0, w, 14, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  DrawText(f.get(), expected.get(), "one two...", 0, 0, 120, 14, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(SamePixels(cut, expected));
}

TEST_F(TextTest, FontTagsMeasureAsTheyDraw) {
  OwnedFont small(1), big(4);
  Font* saved = g_GameDataFonts[0];
  g_GameDataFonts[0] = big.get();
  int widest = 0, plainWidest = 0;
  const char* text = "one (USEFONT0)two three four five";
  EXPECT_EQ(TextLineCount(small.get(), text, 80, &widest),
            TextMeasureLines(big.get(), "one two three four five", 80, &plainWidest));
  EXPECT_EQ(widest, plainWidest);
  OwnedBitmap a(100, 120, false, 0), b(100, 120, false, 0);
  DrawText(small.get(), a.get(), text, 0, 0, 80, 120, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  DrawText(big.get(), b.get(), "one two three four five", 0, 0, 80, 120, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_TRUE(SamePixels(a, b));
  // An unknown font number or an unloaded font leaves the font; the tag still goes.
  EXPECT_EQ(TextWidth(small.get(), "ab(USEFONT1)"), TextWidth(small.get(), "ab"));
  EXPECT_EQ(TextWidth(small.get(), "ab(USEFONT"), TextWidth(small.get(), "ab"));
  g_GameDataFonts[0] = saved;
}

TEST_F(TextTest, CapitalsOnlyFontDrawsAccentsPlain) {
  OwnedFont f(9);
  OwnedBitmap a(200, 50, false, 0), b(200, 50, false, 0);
  DrawText(f.get(), a.get(), "caf\xE9", 0, 0, 200, 50, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
  DrawText(f.get(), b.get(), "CAFE", 0, 0, 200, 50, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 1);
  EXPECT_TRUE(SamePixels(a, b));
}

// Outlined text set at the top of a box clipped to that box keeps its whole
// outline: every ink pixel is surrounded by ink or outline, in every font
// but the 6-pixel one (its capitals take the glyph's top row).
TEST_F(TextTest, TopAlignedOutlineStaysInsideTheBox) {
  const char* text = "Found a new railway company. T\xC9";
  const uint32_t ink = Rgb555ToPixel(kTextColourList[1]);
  for (int number = 2; number < kFontCount; ++number) {
    SCOPED_TRACE(number);
    OwnedFont f(number);
    ASSERT_EQ(f.why, "");
    const int top = 5, h = f->height + f->lineExtra;
    OwnedBitmap b(40 * f->height, top + h + 4, false, 0);
    // The clip's top is the box's top; it leaves room at the sides and below.
    DrawText(f.get(), b.get(), text, 2, top, 40 * f->height - 4, h, 1, kJustifyLeft, 1, 1, 0, top,
             static_cast<int>(b->width) - 1, static_cast<int>(b->height) - 1, 1);
    int inked = 0;
    for (int y = 0; y < static_cast<int>(b->height); ++y)
      for (int x = 0; x < static_cast<int>(b->width); ++x) {
        if (b.At(x, y) != ink) continue;
        ++inked;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) ASSERT_NE(b.At(x + dx, y + dy), 0u) << x + dx << "," << y + dy;
      }
    EXPECT_GT(inked, 0);
  }
}

TEST_F(TextTest, BadTagsNeitherStallNorOverrun) {
  OwnedFont f(2);
  const int ab = TextWidth(f.get(), "ab");
  // Unknown codes are skipped to their "]", a lone "[" alone; codes cut by
  // the text's end are read no further.
  for (const char* t : {"a[zz]b", "a[b", "[Q]a[]b", "a[C99]b", "ab["})
    EXPECT_EQ(TextWidth(f.get(), t), ab) << t;
  for (const char* t : {"ab[C", "ab[HJ", "ab[ML", "ab[N", "ab[MR12", "ab[C1", "ab[HJL"}) {
    std::string plain(t);
    plain.erase(plain.find('['), 1);
    EXPECT_EQ(TextWidth(f.get(), t), TextWidth(f.get(), plain.c_str())) << t;
  }
  // A colour past the list keeps the colour.
  OwnedBitmap b(60, 20, false, 0);
  DrawText(f.get(), b.get(), "[C99]ab", 0, 0, 60, 20, 3, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(InkColumns(b, Rgb555ToPixel(kTextColourList[3])).empty());
  // Pushes past the stack's depth and pops of its bottom are ignored.
  const std::string deep = std::string(40, '{') + "ab" + std::string(60, '}') + "}}";
  EXPECT_EQ(TextWidth(f.get(), deep.c_str()), ab);
  EXPECT_EQ(TextStyleDepthNow, 0);
  // Texts longer than any line or tag buffer are laid out whole.
  std::string lines;
  for (int i = 0; i < 1500; ++i) lines += "abcde\n";
  int widest = 0;
  EXPECT_EQ(TextMeasureLines(f.get(), lines.c_str(), 100, &widest), 1500);
  const std::string tagged = "(USEFONT0)" + std::string(9000, 'x');
  EXPECT_EQ(TextLineCount(f.get(), tagged.c_str(), 100000, &widest), 1);
  EXPECT_EQ(widest, W(f.get(), std::string(kTextTagFreeBuffer - 1, 'x').c_str()));
  std::string wide(1000, 'x');
  DrawText(f.get(), b.get(), wide.c_str(), 0, 0, 60, 20, 0, kJustifyLeft, 1, 0, 0, 0, 0, 0, 0);
}

TEST_F(TextTest, DrawingStaysInsideTheBitmap) {
  OwnedFont f(3);
  const char* text = "[U1]Wide text {[C5]runs} over[N1] 12,345";
  for (int clip = 0; clip < 2; ++clip)
    for (int rotated = 0; rotated < 2; ++rotated)
      for (int dx = -40; dx <= 40; dx += 20)
        for (int dy = -20; dy <= 20; dy += 10) {
          OwnedBitmap b(16, 16, false, 0);
          ClipMode = static_cast<uint32_t>(clip);
          DrawBounds = {2, 2, 13, 13};
          if (rotated)
            DrawTextRotated(f.get(), b.get(), text, dx / 10 + 2, dy / 10 + 2, 12, 10, 0, kJustifyCentre, 0, clip, -5,
                            -5, 30, 30, 1, dx / 20 & 1);
          else
            DrawText(f.get(), b.get(), text, dx, dy, 40, 30, 0, kJustifyCentre, 0, clip, -5, -5, 30, 30, 1);
        }
  ClipMode = 0;
}

TEST_F(TextTest, MeasureTextInBox) {
  OwnedFont f(3);
  int x = 0, y = 0, widest = 0, height = 0;
  EXPECT_EQ(MeasureTextInBox(f.get(), "ab", 0, 0, 10, 20, 100, 40, &x, &y, &widest, &height), 16);
  EXPECT_EQ(widest, W(f.get(), "ab"));
  EXPECT_EQ(x, 10 + (100 - widest) / 2);
  EXPECT_EQ(y, 20 + (40 - 16) / 2);
  EXPECT_EQ(height, 16);
  MeasureTextInBox(f.get(), "ab", 2, 1, 10, 20, 100, 40, &x, &y, &widest, &height);
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 20);
  MeasureTextInBox(f.get(), "ab\ncd\nef", 3, 4, 10, 20, 100, 30, &x, &y, &widest, &height);
  EXPECT_EQ(x, 110 - widest);
  EXPECT_EQ(y, 20);
  EXPECT_EQ(height, 30);
}

}  // namespace

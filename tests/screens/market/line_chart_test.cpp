// Line charts: axis scaling as a table, the tied right axis, lines broken at
// missing points, and one reviewed picture with two axes.
#include "screens/market/line_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "tests/engine/draw_fixture.h"
#include "tests/engine/font_fixture.h"

namespace {

using cdv_test::DrawTest;
using cdv_test::OwnedBitmap;
using cdv_test::OwnedFont;

TEST(NiceAxisScaleTest, WidensToEvenLimitsWithFourDivisions) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float low, high, wantLow, wantHigh;
  } cases[] = {
      {0, 37, 0, 40},          {-5, 37, -40, 40},   {0, 1234, 0, 1600},   {-37, 0, -40, 0},
      {-1234, 5, -1600, 1600}, {0, 10, 0, 16},      {0, 100, 0, 160},     {0, 0.5f, 0, 0.6f},
      // 0.01 scales up to just under 100 in single precision: raised to 100.
      {-0.01f, 0.01f, -0.01f, 0.01f},
      // Ends that would never finish scaling give 0..16.
      {0, 0, 0, 16},           {0, inf, 0, 16},     {nan, 5, 0, 16},      {-inf, 0, 0, 16},
  };
  for (const Case& c : cases) {
    float low = c.low, high = c.high;
    int32_t divisions = 0;
    NiceAxisScale(&low, &high, &divisions);
    EXPECT_FLOAT_EQ(low, c.wantLow) << c.low << ".." << c.high;
    EXPECT_FLOAT_EQ(high, c.wantHigh) << c.low << ".." << c.high;
    EXPECT_EQ(divisions, 4) << c.low << ".." << c.high;
  }
  // The labels' steps: 0..37 by 10, -5..37 by 20, 0..1234 by 400.
  const struct {
    float low, high, step;
  } steps[] = {{0, 37, 10}, {-5, 37, 20}, {0, 1234, 400}};
  for (const auto& c : steps) {
    float low = c.low, high = c.high;
    int32_t divisions = 0;
    NiceAxisScale(&low, &high, &divisions);
    EXPECT_FLOAT_EQ((high - low) / static_cast<float>(divisions), c.step) << c.low << ".." << c.high;
  }
}

TEST(ChartAxisRangesTest, NarrowRangesAreWidenedAndTheRightAxisTiedByRatio) {
  // Narrow ranges are widened away from zero when the data keeps to one side
  // of it (an all-zero series gets the default 0..16, never a "-$0" label),
  // on both sides when it crosses zero; wide ranges go straight to scaling.
  const struct {
    std::vector<float> values;
    float wantLow, wantHigh;
  } narrow[] = {
      {{0, 0, 0}, 0, 16},         {{0, 1, 3}, 0, 4},     {{-1, -3, 0}, -4, 0},
      {{0, 0.5f}, 0, 0.6f},       {{-1, 2}, -4, 4},      {{0, 37}, 0, 40},
      {{-5, 37}, -40, 40},        {{250000, 1900000, 1200000}, 0, 2000000},
  };
  ChartAxes a{};
  for (const auto& c : narrow) {
    std::vector<float> v = c.values;
    const ChartSeries s{static_cast<int32_t>(v.size()), 0, 0, 0, v.data()};
    a = ChartAxisRanges(0, 1, &s);
    EXPECT_TRUE(a.inUse[0]);
    EXPECT_FALSE(a.inUse[1]);
    EXPECT_FLOAT_EQ(a.low[0], c.wantLow) << c.values.front() << ".." << c.values.back();
    EXPECT_FLOAT_EQ(a.high[0], c.wantHigh) << c.values.front() << ".." << c.values.back();
    EXPECT_EQ(a.divisions[0], 4);
  }

  struct Case {
    float rightMax, wantLeft, wantRight;
  } cases[] = {{150, 2000, 200}, {199, 2000, 200}, {300, 4000, 400}};
  for (const Case& c : cases) {
    std::vector<float> left = {0, 1000, 2000}, right = {0, 50, c.rightMax};
    const ChartSeries s[] = {{3, 0, 0, 0, left.data()}, {3, 0, 0, 1, right.data()}};
    a = ChartAxisRanges(0.1, 2, s);
    EXPECT_FLOAT_EQ(a.high[0], c.wantLeft) << c.rightMax;
    EXPECT_FLOAT_EQ(a.high[1], c.wantRight) << c.rightMax;
    EXPECT_FLOAT_EQ(a.low[0], 0) << c.rightMax;
  }

  // Missing and non-finite points are left out of the range.
  std::vector<float> gappy = {1, kChartMissingPoint, std::numeric_limits<float>::infinity(), 37};
  const ChartSeries g{4, 0, 0, 1, gappy.data()};
  a = ChartAxisRanges(0, 1, &g);
  EXPECT_TRUE(a.inUse[1]);
  EXPECT_FLOAT_EQ(a.high[1], 40);
}

class LineChartTest : public DrawTest {
 protected:
  static constexpr int kW = 220, kH = 120;
  // Pixels in the box that differ from the white background.
  static int Inked(const OwnedBitmap& b, int x0, int y0, int x1, int y1, uint32_t colour) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += b.At(x, y) == colour;
    return n;
  }
};

TEST_F(LineChartTest, MissingPointsBreakTheLineAndOnePointDrawsNone) {
  cdv_test::UseFormat(kFormatRgb565);
  OwnedFont font(2);
  const uint32_t white = 0xFFFF, red = 0xF800, blue = 0x001F;
  std::vector<float> broken = {10, 20, kChartMissingPoint, 30, 35};
  std::vector<float> one = {20};
  const ChartSeries s[] = {{5, red, 0, 0, broken.data()}, {1, blue, 0, 0, one.data()}};
  OwnedBitmap b(kW, kH, false, white);
  DrawLineChart(0, b.get(), 0, 0, kW, kH, 2, s, font.get(), "", "", 2000, 1, 0, 0, 0);
  EXPECT_EQ(Inked(b, 0, 0, kW - 1, kH - 1, blue), 0);
  // Points sit at left + i * (width - 1) / 4; find the columns by the red ink.
  int first = kW, last = -1;
  for (int x = 0; x < kW; ++x)
    if (Inked(b, x, 0, x, kH - 1, red)) first = std::min(first, x), last = std::max(last, x);
  ASSERT_LT(first, last);
  const int step = (last - first) / 4;
  EXPECT_GT(Inked(b, first, 0, first + step, kH - 1, red), 0);
  // Neither side of the missing point is drawn.
  EXPECT_EQ(Inked(b, first + step + 1, 0, first + 3 * step - 1, kH - 1, red), 0);
  EXPECT_GT(Inked(b, first + 3 * step, 0, last, kH - 1, red), 0);
}

TEST_F(LineChartTest, ABoxTooSmallForAPlotDrawsItsFrameOnly) {
  cdv_test::UseFormat(kFormatRgb565);
  OwnedFont font(2);
  std::vector<float> v = {1, 2, 3};
  const ChartSeries s{3, 0xF800, 0, 0, v.data()};
  OwnedBitmap b(40, 20, false, 0xFFFF);
  DrawLineChart(0, b.get(), 2, 2, 30, 12, 1, &s, font.get(), "0000", "", 2000, 1, 3, 0, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool frame = (x >= 2 && x <= 31 && y >= 2 && y <= 13) && (x == 2 || x == 31 || y == 2 || y == 13);
      EXPECT_EQ(b.At(x, y), frame ? 0u : 0xFFFFu) << x << "," << y;
    }
}

// Money on the left, a percentage tied at ratio 10 on the right, a series on
// its own scale, and a missing point: in RGB565 and 8-bit.
TEST_F(LineChartTest, TwoAxesPicture) {
  for (const uint32_t code : {kFormatRgb565, kFormatPalette}) {
    cdv_test::UseFormat(code);
    const bool eight = code == kFormatPalette;
    OwnedFont font(2);
    std::vector<float> price = {12.5f, 18, 25, kChartMissingPoint, 31, 28, 36.75f};
    std::vector<float> share = {150, 200, 250, 225, 300, 350, 310};
    std::vector<float> own = {500, 900, 400, 1200, 800, 1500, 1100};
    const ChartSeries s[] = {{7, Rgb5ToPixel(31, 0, 0), 0, 0, price.data()},
                             {7, Rgb5ToPixel(0, 0, 31), 0, 1, share.data()},
                             {7, Rgb5ToPixel(0, 20, 0), 0, 2, own.data()}};
    OwnedBitmap b(kW, kH, eight, Rgb5ToPixel(31, 31, 31));
    DrawLineChart(10, b.get(), 4, 8, kW - 8, kH - 12, 3, s, font.get(), "$00", "00", 1990, 2, 4, 0, 1);
    DrawChartPoint(b.get(), 8, kH - 4, Rgb5ToPixel(31, 0, 0));
    std::string message;
    EXPECT_TRUE(cdv_test::MatchesReference("screens/pictures", eight ? "line_chart_8bit" : "line_chart",
                                           cdv_test::PictureOf(b.get()), &message))
        << message;
  }
}

}  // namespace

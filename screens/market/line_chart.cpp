#include "screens/market/line_chart.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/textformat.h"

namespace {

constexpr int kLabelColour = 3;
constexpr int kLabelHeight = 20;
// Least room between two written years under a chart.
constexpr int kYearLabelGap = 6;
constexpr int kRightJustified = 3;
constexpr int kLeftJustified = 2;
constexpr int kCentred = 0;

bool Missing(float v) { return v == kChartMissingPoint || !std::isfinite(v); }

struct Range {
  float low = 0, high = 0;
};

// Minimum and maximum over the points that are not missing, both from 0.
void Extend(Range* r, const ChartSeries& s) {
  if (!s.values) return;
  for (int32_t i = 0; i < s.count; ++i) {
    const float v = s.values[i];
    if (Missing(v)) continue;
    r->low = std::min(r->low, v);
    r->high = std::max(r->high, v);
  }
}

// A pixel row or column from a float that may lie far outside the bitmap.
int ToPixel(float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); }

void LabelText(char* out, size_t size, float value, int format, bool fractions) {
  if (format == 0)
    FormatMoney(out, size, fractions ? 3 : 2, 20, value);
  else
    FormatNumber(out, size, fractions ? 3 : 7, 20, 1, value);
  if (format == 1) {
    const size_t n = std::strlen(out);
    if (n + 1 < size) out[n] = '%', out[n + 1] = '\0';
  }
}

int RoomOf(Font* font, const char* text) { return text && *text ? TextWidth(font, text) : 0; }

}  // namespace

void NiceAxisScale(float* low, float* high, int32_t* divisions) {
  float a = std::max(std::fabs(*low), std::fabs(*high));
  float b = std::min(std::fabs(*low), std::fabs(*high));
  *divisions = 4;
  // The scaling loops below never end on a zero or non-finite end.
  if (!(a > 0.0f) || !std::isfinite(a) || !std::isfinite(b)) {
    *low = 0.0f, *high = 16.0f;
    return;
  }
  int up = 0, down = 0;
  while (a <= 10.0f) a *= 10.0f, b *= 10.0f, ++up;
  while (a >= 100.0f) a /= 10.0f, b /= 10.0f, ++down;
  for (float nice : {16.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f})
    if (nice >= a) {
      a = nice;
      break;
    }
  float step;
  int above, below;
  if (b > 0.0f)
    step = a / 2.0f, above = 2, below = 2;
  else
    step = a / 4.0f, above = 4, below = 0;
  for (int i = 0; i < up; ++i) step /= 10.0f;
  for (int i = 0; i < down; ++i) step *= 10.0f;
  if (std::fabs(*low) > std::fabs(*high)) {
    *low = -static_cast<float>(above) * step;
    *high = static_cast<float>(below) * step;
  } else {
    *high = static_cast<float>(above) * step;
    *low = -static_cast<float>(below) * step;
  }
  *divisions = above + below;
}

ChartAxes ChartAxisRanges(double ratio, int32_t seriesCount, const ChartSeries* series) {
  ChartAxes axes{};
  Range r[2];
  for (int32_t i = 0; i < seriesCount; ++i) {
    const int axis = series[i].axis;
    if (axis != 0 && axis != 1) continue;
    axes.inUse[axis] = true;
    Extend(&r[axis], series[i]);
  }
  if (ratio != 0.0) {
    if (r[1].high / ratio <= r[0].high)
      r[1].high = static_cast<float>(r[0].high * ratio);
    else
      r[0].high = static_cast<float>(r[1].high / ratio);
    if (r[0].low <= r[1].low / ratio)
      r[1].low = static_cast<float>(r[0].low * ratio);
    else
      r[0].low = static_cast<float>(r[1].low / ratio);
  }
  for (int k = 0; k < 2; ++k) {
    if (!axes.inUse[k]) continue;
    // A narrow range is widened so that the scale never starts from nothing;
    // data on one side of zero is widened away from zero only, so that it
    // keeps an axis from 0 (not one mirrored into values it never has). An
    // all-zero range is left for the scaling to give its default.
    if (r[k].high - r[k].low < 4.0f) {
      if (r[k].low < 0.0f && r[k].high > 0.0f)
        r[k].low -= 0.01f, r[k].high += 0.01f;
      else if (r[k].high > 0.0f)
        r[k].high += 0.01f;
      else if (r[k].low < 0.0f)
        r[k].low -= 0.01f;
    }
    NiceAxisScale(&r[k].low, &r[k].high, &axes.divisions[k]);
    axes.low[k] = r[k].low;
    axes.high[k] = r[k].high;
  }
  return axes;
}

void DrawChartPoint(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour) {
  FillBox(bitmap, x - 1, y - 1, 3, 3, colour, 0, 0, 0, 0, 0);
}

void DrawLineChart(double ratio, Bitmap* bitmap, int32_t x, int32_t y, int32_t w, int32_t h, int32_t seriesCount,
                   const ChartSeries* series, Font* font, const char* leftWidthText, const char* rightWidthText,
                   int32_t firstYear, int32_t yearStep, int32_t yearLabels, int32_t leftFormat, int32_t rightFormat) {
  if (!bitmap || !font || w <= 0 || h <= 0) return;
  if (seriesCount < 0 || (seriesCount > 0 && !series)) seriesCount = 0;
  const uint32_t grid = Rgb5ToPixel(24, 23, 20);
  const int plotH = h - (font->height + 7);
  const ChartAxes axes = ChartAxisRanges(ratio, seriesCount, series);
  const int format[2] = {leftFormat, rightFormat};
  // Labels centre on their ticks, so the top one reaches above the box: they
  // clip to the bitmap, and callers leave half a line of room.
  const int clipX1 = static_cast<int>(bitmap->width) - 1, clipY1 = static_cast<int>(bitmap->height) - 1;

  // Labels: values, whether an axis needs fractions, the widest per axis.
  constexpr int kMaxLabels = 16;
  char text[2][kMaxLabels][48];
  int labels[2] = {0, 0};
  int room[2] = {RoomOf(font, leftWidthText), RoomOf(font, rightWidthText)};
  for (int k = 0; k < 2; ++k) {
    if (!axes.inUse[k]) continue;
    labels[k] = std::min(axes.divisions[k] + 1, kMaxLabels);
    const float step = (axes.high[k] - axes.low[k]) / static_cast<float>(axes.divisions[k]);
    bool fractions = false;
    for (int i = 0; i < labels[k]; ++i) {
      const float v = axes.low[k] + static_cast<float>(i) * step;
      const float f = std::fabs(v - std::trunc(v));
      if (f >= 0.1f && f <= 0.9f) fractions = true;
    }
    for (int i = 0; i < labels[k]; ++i) {
      LabelText(text[k][i], sizeof text[k][i], axes.low[k] + static_cast<float>(i) * step, format[k], fractions);
      room[k] = std::max(room[k], TextWidth(font, text[k][i]));
    }
  }
  const int left = axes.inUse[0] ? x + room[0] + 6 : x + 1;
  const int top = y + 1;
  int width = w - 2;
  if (axes.inUse[0]) width -= room[0] + 5;
  if (axes.inUse[1]) width -= room[1] + 5;
  if (plotH < 2 || width < 2) {
    // Too small a box for a plot: its frame only.
    DrawFrame(bitmap, x, y, w, h, 1, 0, 1, x, y, w, h);
    return;
  }
  const int bottom = top + plotH;
  const int right = left + width - 1;

  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < labels[k]; ++i) {
      const int tick = bottom - i * plotH / (labels[k] - 1);
      if (k == 0) {
        DrawLine(bitmap, left, tick, right, tick, grid, 1, left, top, width, plotH + 1, 0);
        DrawText(font, bitmap, text[k][i], x, tick - kLabelHeight / 2, room[0], kLabelHeight, kLabelColour,
                 kRightJustified, kCentred, 1, 0, 0, clipX1, clipY1, 0);
      } else {
        DrawText(font, bitmap, text[k][i], right + 5, tick - kLabelHeight / 2, room[1], kLabelHeight, kLabelColour,
                 kLeftJustified, kCentred, 1, 0, 0, clipX1, clipY1, 0);
      }
    }
  }

  if (yearLabels > 1) {
    char year[32];
    auto yearText = [&](int k) {
      FormatNumber(year, sizeof year, 7, 20, 1, static_cast<double>(firstYear) + static_cast<double>(k) * yearStep);
      return year;
    };
    // Every tick is marked, but a year is written only every `every` ticks
    // when the labels would otherwise run into each other: the smallest
    // stride that divides the ticks evenly and leaves a gap between labels.
    int widest = 0;
    for (int k = 0; k < yearLabels; ++k) widest = std::max(widest, TextWidth(font, yearText(k)));
    const int intervals = yearLabels - 1;
    int every = 1;
    while (every < intervals && (intervals % every != 0 || every * width / intervals < widest + kYearLabelGap)) ++every;
    for (int k = 0; k < yearLabels; ++k) {
      const int px = left + k * width / intervals - 1;
      DrawLine(bitmap, px, bottom - 2, px, bottom + 2, 0, 1, x, y, w, h, 0);
      if (k % every != 0) continue;
      DrawText(font, bitmap, yearText(k), px - 30, bottom + 5, 60, 15, kLabelColour, kCentred, kCentred, 1, 0, 0,
               clipX1, clipY1, 0);
    }
  }

  DrawFrame(bitmap, left - 1, top - 1, width + 2, plotH + 3, 1, 0, 1, x, y, w, h);

  for (int32_t s = 0; s < seriesCount; ++s) {
    const ChartSeries& c = series[s];
    if (c.count < 2 || !c.values) continue;
    float low, high;
    if (c.axis == 0 || c.axis == 1) {
      low = axes.low[c.axis], high = axes.high[c.axis];
    } else {
      Range own;
      Extend(&own, c);
      low = own.low, high = own.high;
    }
    const float scale = (high - low) / static_cast<float>(plotH);
    auto at = [&](int32_t i, int* px, int* py) {
      *px = left + static_cast<int>(static_cast<int64_t>(i) * (width - 1) / (c.count - 1));
      *py = scale > 0.0f ? ToPixel(static_cast<float>(bottom) - (c.values[i] - low) / scale) : bottom;
    };
    for (int32_t i = 1; i < c.count; ++i) {
      if (Missing(c.values[i - 1]) || Missing(c.values[i])) continue;
      int x0, y0, x1, y1;
      at(i - 1, &x0, &y0);
      at(i, &x1, &y1);
      DrawLine(bitmap, x0, y0, x1, y1, c.colour, 1, left, top, width, plotH + 1, 0);
    }
  }
}

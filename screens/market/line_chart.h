// Line charts of yearly values: up to two value axes scaled to even limits,
// year labels along the bottom, a frame and one polyline per series. The stock
// market screen and the year-end report draw with it.
#pragma once
#include <cstdint>

struct Bitmap;
struct Font;

// A value that marks a missing point: no segment is drawn to or from it.
constexpr float kChartMissingPoint = 12343.0f;

// Built by the callers.
struct ChartSeries {
  int32_t count;    // points (at least 2 for a line)
  uint32_t colour;  // pixel colour of the line
  uint32_t unused;  // callers store 0
  int32_t axis;     // 0 left axis, 1 right axis, 2 own scale without labels
  float* values;    // oldest first
};

// Widens [low, high] to even limits with 4 divisions. A range whose larger end
// is 0 or not finite becomes 0..16.
void NiceAxisScale(float* low, float* high, int32_t* divisions);

// Draws the chart in the box (x, y, w, h). The width texts reserve room for
// the axis labels (null or empty: none). A non-zero ratio ties the right axis
// to the left (right value = left value x ratio). Formats: 0 money, 1 percent,
// anything else a plain number.
void DrawLineChart(double ratio, Bitmap* bitmap, int32_t x, int32_t y, int32_t w, int32_t h, int32_t seriesCount,
                   const ChartSeries* series, Font* font, const char* leftWidthText, const char* rightWidthText,
                   int32_t firstYear, int32_t yearStep, int32_t yearLabels, int32_t leftFormat, int32_t rightFormat);

// A 3 x 3 dot centred on (x, y).
void DrawChartPoint(Bitmap* bitmap, int32_t x, int32_t y, uint32_t colour);

// The chart's axis ranges before drawing, for callers and tests: per axis in
// use (0 left, 1 right) its scaled limits and divisions; inUse[k] false for an
// axis no series names.
struct ChartAxes {
  bool inUse[2];
  float low[2], high[2];
  int32_t divisions[2];
};
ChartAxes ChartAxisRanges(double ratio, int32_t seriesCount, const ChartSeries* series);

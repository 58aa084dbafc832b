// A run-length frame decoded once for drawing at its own size without the
// checkerboard: per row, bit masks of the pixels it copies (which hide
// whatever lay below them) and of every pixel it may change (copies,
// remaps, tints), and its runs, each with its place and length. The map's
// draw list finds from the masks the sprites that later ones hide, and
// draws the others from the runs.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImageFrame;

// One run of a row: kind 0 copies n bytes of the frame's data from `data`
// on through the colour table, 1 remaps n pixels through global table
// `table`, 2 tints n pixels by the alphas from `data` on.
struct FrameRun {
  uint16_t x, n;
  uint8_t kind, table;
  uint32_t data;
};

struct FrameCoverage {
  uint32_t words;        // 64-bit words a row; 0 when the frame is not one this describes
  uint32_t width, rows;  // the frame's
  uint8_t remapTables;   // bit k: the frame has remap runs of table k
  uint8_t tints;         // 1: the frame has tint runs
  const uint32_t* runStart;  // rows + 1: row r's runs are runs[runStart[r]] to before runs[runStart[r + 1]]
  const FrameRun* runs;
  // Per row and word: the copied pixels, then the changed ones; bit b of
  // word k is column 64k + b.
  uint64_t bits[1];

  const uint64_t* Row(uint32_t row) const { return bits + static_cast<size_t>(row) * words * 2; }
};

// Frames wider than this are not described.
constexpr uint32_t kCoverageMaxWidth = 256;

// The frame's coverage, worked out on the first call and kept in the frame
// (freed with it). Words is 0 for a frame that is not 8-bit run-length, is
// wider than kCoverageMaxWidth, or whose runs are not all within its data.
const FrameCoverage* ImageFrameCoverage(ImageFrame* f);

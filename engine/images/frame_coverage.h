// Which pixels a run-length frame writes when drawn at its own size without
// the checkerboard: per row, the plain copies, which hide whatever lay below
// them, and every pixel the frame may change (copies, remaps, tints), as bit
// masks of its columns. The map's draw list finds from them the sprites that
// later ones hide wholly.
#pragma once
#include <cstddef>
#include <cstdint>

struct ImageFrame;

struct FrameCoverage {
  uint32_t words;        // 64-bit words a row; 0 when the frame is not one this describes
  uint32_t width, rows;  // the frame's
  uint8_t remapTables;   // bit k: the frame has remap runs of table k
  uint8_t tints;         // 1: the frame has tint runs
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

// One bit a pixel of a clip rectangle: which pixels the sprites drawn after
// the one at hand write plainly. The draw list walks its sprites front to
// back through it to find those that nothing of would be seen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct FrameCoverage;

class CoverMask {
 public:
  // An empty mask over the inclusive rectangle (not empty itself).
  void Begin(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
  // The frame's rows r, as bit min(r, 63), that change a pixel (copiesOnly:
  // its remaps and tints change nothing) not covered already and inside the
  // rectangle, drawn with its column 0 at left and its row 0 at top; 0 when
  // nothing of it would be seen. Then adds the pixels it copies.
  uint64_t Cover(const FrameCoverage& c, int64_t left, int64_t top, bool copiesOnly);
  // Clears what was added (the mask's store is kept).
  void End();

 private:
  int32_t x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
  // A row's bytes: its pixels' bits, then at least 8 more bytes, every bit
  // past the rectangle set (as though covered: nothing is drawn there).
  size_t rowBytes_ = 0;
  int32_t low_ = 0, high_ = -1;  // rows added to
  std::vector<uint8_t> bytes_;
  std::vector<uint8_t> clean_;  // one row as Begin leaves it
};

// The writer's own reader of image sets, for contact sheets and as the
// naive reference of drawing tests: parses an ".imb" item (every count and
// size checked against the bytes), and draws frames into an RGB picture as
// the run-length and plain rules say (1:1, no clipping beyond the picture).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// False, with the reason, for bytes that are not a whole image set.
bool ImbDecode(const std::string& bytes, std::vector<ImbImage>* images, std::string* error);

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel
  RgbPicture(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}
};

// Colours of a colour table item's row (map[row]); false when the item or
// the row is missing.
bool ColourTableRowRgb(const std::string& item, int row, std::vector<uint8_t>* rgb768);

// Draws a frame with its top-left at (x + frame x, y + frame y). colours: 256
// RGB triples; tint: the colour tint runs blend towards. Remap runs darken
// (tables 0, 1) or haze (2, 3) what is below. False on bad run-length data.
bool ImbDrawFrame(const ImbFrame& frame, const std::vector<uint8_t>& colours, const uint8_t tint[3], int x, int y,
                  RgbPicture* target);

// A contact sheet of a set: a row per image, a column per level (0-5) for
// layer 0 and then layer 1, each cell the frame shown at tick 0 on a
// checkerboard with the drawing position marked; animated sequences add
// their further frames (up to 8) at the row's end. colours[i] is the
// colour list of palette number i (missing ones draw grey).
RgbPicture ImbContactSheet(const std::vector<ImbImage>& images,
                           const std::vector<std::vector<uint8_t>>& colours);

/*
 * Turns glyph masks into the encoded image set of a font. GlyphSetMasks asks the pixel font for
 * one mask per character code from 32 to 255, GlyphImage turns a mask into an ink layer and an
 * outline layer, and GlyphSetEncode keeps the order of the masks, so image i comes from mask i,
 * before ImbEncode writes the list.
 */
#include "tools/lib/glyph_set_writer.h"

#include <cctype>

ImbImage GlyphImage(const GlyphMask& glyph, uint32_t palette) {
  const int w = glyph.width, h = glyph.height;
  ImbPicture ink(w, h);
  bool topInked = false;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (glyph.at(x, y)) {
        ink.at(x, y) = ImbTint(0);
        topInked = topInked || y == 0;
      }
  // The outline starts above the cell only when ink touches the cell's top.
  const int top = topInked ? -1 : 0;
  // Columns run from -1 to w and rows from top to h: a 5 x 7 glyph gets a 7 x 9 outline when ink
  // touches its top row, else 7 x 8.
  ImbPicture outline(w + 2, h + 1 - top);
  auto inked = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && glyph.at(x, y); };
  for (int y = top; y <= h; ++y)
    for (int x = -1; x <= w; ++x) {
      if (inked(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = inked(x + dx, y + dy);
      if (near) outline.at(x + 1, y - top) = ImbIndex(kGlyphOutlineIndex);
    }
  return ImbStillImage(palette, {ImbRleFrame(ink, 0, 0, -(h - 1))}, {0x3F},
                       {ImbRleFrame(outline, 0, -1, -(h - 1) + top)});
}

std::string GlyphSetEncode(const std::vector<GlyphMask>& glyphs, uint32_t palette) {
  std::vector<ImbImage> images;
  images.reserve(glyphs.size());
  for (const GlyphMask& g : glyphs) images.push_back(GlyphImage(g, palette));
  return ImbEncode(images);
}

std::vector<GlyphMask> GlyphSetMasks(int height, const std::vector<int>& widths, bool capitalsOnly, int slant,
                                     bool bold) {
  std::vector<GlyphMask> masks;
  for (int c = 32; c < 256; ++c) {
    int ch = c;
    // Codes 224 to 254 are Latin-1 small letters, 32 above their capitals; 247 is the division
    // sign and stays as it is.
    if (capitalsOnly && ((ch >= 'a' && ch <= 'z') || (ch >= 224 && ch <= 254 && ch != 247)))
      ch -= 32;
    const int i = c - 32;
    // The width follows the original code c, not the capital drawn in its place; -1 is passed
    // where the table has no entry.
    const int width = i < static_cast<int>(widths.size()) ? widths[i] : -1;
    masks.push_back(PixelFontGlyph(static_cast<uint8_t>(ch), height, width, slant, bold));
  }
  return masks;
}

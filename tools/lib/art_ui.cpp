/*
 * Draws the fonts, cursors, control kit and picture sheets of the screens. Most pictures are
 * painted on an ArtCanvas and go through Flat to become one-frame images; the order in which they
 * are pushed gives them their numbers, so inserting or dropping one shifts those after it. The
 * scroll bar and combo box pictures come from two helpers that ArtControlKit and ArtBarSet share,
 * which keeps kit bars of different lengths alike. The kit is coloured from kArtPaletteControls,
 * the other sets from kArtPaletteWorld.
 */
#include "tools/lib/art_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/text/font_table.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_dialogs.h"
#include "tools/lib/glyph_set_writer.h"
#include "tools/lib/synth_math.h"
#include "ui/cursor_table.h"

namespace {

constexpr double kPi = 3.14159265358979;

ImbImage Flat(const ArtCanvas& c, uint32_t palette) { return ImbStillImage(palette, {c.RleFrame(0)}, {0x3F}); }

// An arrow pointing at angle (radians, screen), tip at (0, 0), length n.
void Arrow(ArtCanvas* c, double angle, double n, ImbPixel fill, ImbPixel edge) {
  // The vector u points along the arrow and v is u turned by a quarter. P(a, b) therefore steps a
  // pixels back from the tip and b sideways, so the shape is written once and works for any angle.
  const double ux = synth::Cos(angle), uy = synth::Sin(angle), vx = -uy, vy = ux;
  auto P = [&](double a, double b) { return ArtPoint{-ux * a + vx * b, -uy * a + vy * b}; };
  std::vector<ArtPoint> pts = {P(0, 0), P(n * 0.5, n * 0.35), P(n * 0.5, n * 0.12), P(n, n * 0.12),
                               P(n, -n * 0.12), P(n * 0.5, -n * 0.12), P(n * 0.5, -n * 0.35)};
  c->FillPolygon(pts, edge);
  // A smaller copy inside gives the outline.
  std::vector<ArtPoint> inner;
  // Shrinking to 0.8 about the tip alone would leave no edge there, so the copy also moves back by
  // 0.08 n. For n = 30 the fill starts 2.4 pixels behind the tip and ends at 26.4, inside the 30
  // long edge shape.
  for (const ArtPoint& p : pts) inner.push_back({p.x * 0.8 - ux * n * 0.08, p.y * 0.8 - uy * n * 0.08});
  c->FillPolygon(inner, fill);
}

}  // namespace

std::string ArtFontGlyphSet(int n) {
  // n indexes the table without a range check, so the caller must pass a valid font number. Only
  // the script font supplies widths of its own and a slant; for the others the width list stays
  // empty.
  const FontMetrics& m = kFontMetrics[n];
  std::vector<int> widths;
  if (n == kScriptFont)
    for (int i = 0; i < kFontGlyphCount; ++i) widths.push_back(kScriptGlyphWidths[i]);
  const int slant = n == kScriptFont ? 3 : 0;
  const bool bold = n == 4 || n == 9 || n == 10;
  return GlyphSetEncode(GlyphSetMasks(m.height, widths, m.capitalsOnly != 0, slant, bold), kArtPaletteWorld);
}

std::vector<ImbImage> ArtCursorSprites() {
  std::vector<ImbImage> images;
  const ImbPixel white = ImbIndex(ArtColour(kRampGrey, 15)), black = ImbIndex(ArtColour(kRampGrey, 1));
  for (int id = 0; id < kCursorCount; ++id) {
    const CursorRow& row = kCursorRows[id];
    // A cursor without a size still gets a 1 x 1 image, because the image index has to equal the
    // cursor id.
    if (row.width == 0) {
      ArtCanvas empty(1, 1, 0, 0);
      images.push_back(Flat(empty, kArtPaletteWorld));
      continue;
    }
    ArtCanvas c(row.width, row.height, row.hotX, row.hotY);
    const int w = row.width, h = row.height;
    if (id >= 1 && id <= 8) {
      // Scroll arrows point along their direction, tip at the hot spot.
      const double angle = (id - 1) * kPi / 4 - kPi / 2;
      // Ids 1 to 8 turn clockwise in steps of 45 degrees from straight up: id 1 gives -90 degrees,
      // id 3 gives 0 (right), id 5 gives 90 (down) and id 7 gives 180 (left).
      Arrow(&c, angle, std::min(w, h) * 0.9, white, black);
    } else if (id == 18) {
      // Busy: an hourglass.
      c.FillPolygon({{-14.0, -22.0}, {14.0, -22.0}, {0, 0}}, black);
      c.FillPolygon({{-14.0, 24.0}, {14.0, 24.0}, {0, 0}}, black);
      c.FillPolygon({{-10.0, -19.0}, {10.0, -19.0}, {0, -2}}, ImbIndex(ArtColour(kRampSand, 12)));
      c.FillPolygon({{-8.0, 21.0}, {8.0, 21.0}, {0, 6}}, ImbIndex(ArtColour(kRampSand, 10)));
    } else {
      // The pointer, and for tool cursors a badge with the tool's number.
      Arrow(&c, kPi * 1.25, 30, white, black);
      if (id >= 9) {
        // Coordinates count from the hot spot, so the canvas's right edge is at w - hotX. The 28 x
        // 20 badge thus sits in the lower right corner, 2 pixels from the side and 4 from the
        // bottom.
        const int bx = w - row.hotX - 30, by = h - row.hotY - 24;
        c.FillRect(bx, by, 28, 20, ImbIndex(ArtColour(kRampGold, 12)));
        c.Text(bx + 4, by + 5, std::to_string(id), ArtColour(kRampGrey, 1));
      }
    }
    // Drawn around the hot spot, placed from the sprite's corner: the cursor
    // draws it at the pointer less the hot spot, and saves and restores
    // exactly the table's rectangle from there.
    ImbFrame frame = c.RleFrame(0);
    frame.x += row.hotX;
    frame.y += row.hotY;
    // Built directly and not through Flat, which would take a fresh frame from the canvas and lose
    // the shift just made.
    images.push_back(ImbStillImage(kArtPaletteWorld, {frame}, {0x3F}));
  }
  return images;
}

// Draws smaller versions of the shapes in ArtCursorSprites, with no badge for the tool cursors.
// Values 1 and 2 are written as they stand, not as ramp colours. The canvas is then copied into
// plain bytes, where a pixel that holds no index becomes 0, the clear value.
std::vector<ImbImage> ArtHardwareCursor(int id) {
  std::vector<uint8_t> px(kHardwareCursorSize * kHardwareCursorSize, 0);
  ArtCanvas c(kHardwareCursorSize, kHardwareCursorSize, kHardwareCursorHot[id][0], kHardwareCursorHot[id][1]);
  if (id >= 1 && id <= 8) {
    Arrow(&c, (id - 1) * kPi / 4 - kPi / 2, 20, ImbIndex(1), ImbIndex(2));
  } else if (id == 18) {
    c.FillPolygon({{-8.0, -14.0}, {8.0, -14.0}, {0, 0}}, ImbIndex(2));
    c.FillPolygon({{-8.0, 15.0}, {8.0, 15.0}, {0, 0}}, ImbIndex(2));
    c.FillPolygon({{-5.0, -12.0}, {5.0, -12.0}, {0, -3}}, ImbIndex(1));
    c.FillPolygon({{-5.0, 13.0}, {5.0, 13.0}, {0, 4}}, ImbIndex(1));
  } else {
    Arrow(&c, kPi * 1.25, 22, ImbIndex(1), ImbIndex(2));
  }
  for (int y = 0; y < kHardwareCursorSize; ++y)
    for (int x = 0; x < kHardwareCursorSize; ++x) {
      const ImbPixel p = c.pixels[static_cast<size_t>(y) * kHardwareCursorSize + x];
      px[static_cast<size_t>(y) * kHardwareCursorSize + x] = p.kind == ImbPixel::kIndex ? p.value : 0;
    }
  return {ImbStillImage(kArtPaletteWorld, {ImbPlainFrame(px, kHardwareCursorSize, kHardwareCursorSize, 0, 0, 0, true)}, {0x3F})};
}

namespace {

// The kit's bar pictures for a track of that length: 0-1 the first arrow
// (normal, pressed), 2-3 the second, 4 the track, 5 the thumb. A vertical
// bar's arrows point up and down, a horizontal one's left and right.
void AddScrollBarImages(std::vector<ImbImage>* out, int track, uint32_t pal, bool horizontal = false) {
  const ImbPixel ink = ImbIndex(ArtColour(kRampGrey, 2));
  for (int i = 0; i < 6; ++i) {
    // Only the track takes the requested length; arrows and thumb are 20 long. The whole bar is
    // therefore the track plus 40, which is what the callers subtract.
    const int along = i == 4 ? track : 20;
    ArtCanvas c(horizontal ? along : 20, horizontal ? 20 : along, 0, 0);
    if (i < 4) {
      ArtBevel(&c, 0, 0, 20, 20, kRampSlate, 8, i % 2 == 1);
      if (horizontal)
        c.FillPolygon(i < 2 ? std::vector<ArtPoint>{{13, 5}, {13, 15}, {6, 10}}
                            : std::vector<ArtPoint>{{7, 5}, {7, 15}, {14, 10}},
                      ink);
      else
        c.FillPolygon(i < 2 ? std::vector<ArtPoint>{{5, 13}, {15, 13}, {10, 6}}
                            : std::vector<ArtPoint>{{5, 7}, {15, 7}, {10, 14}},
                      ink);
    } else if (i == 4) {
      c.FillRect(0, 0, c.width, c.height, ImbIndex(ArtColour(kRampSlate, 4)));
    } else {
      // The thumb: its far edge runs off the picture.
      ArtBevel(&c, 0, 0, horizontal ? 30 : 20, horizontal ? 20 : 30, kRampSlate, 10, false);
    }
    out->push_back(Flat(c, pal));
  }
}


// The combo box of a list using a kit bar set: 6 the closed box, 7-8 its
// drop button (normal, pressed), 9-11 the open list's top, row and bottom.
void AddComboImages(std::vector<ImbImage>* out, uint32_t pal) {
  // The box picture leaves out the button's width, 230 - 24 = 206, since the button is a separate
  // picture that completes the combo box.
  ArtCanvas box(kArtComboBoxW - kArtComboButtonW, kArtComboH, 0, 0);
  ArtBevel(&box, 0, 0, kArtComboBoxW - kArtComboButtonW, kArtComboH, kRampSand, 13, true);
  out->push_back(Flat(box, pal));
  for (int pressed = 0; pressed < 2; ++pressed) {
    ArtCanvas c(kArtComboButtonW, kArtComboH, 0, 0);
    ArtBevel(&c, 0, 0, kArtComboButtonW, kArtComboH, kRampSlate, 8, pressed != 0);
    const double d = pressed ? 1 : 0;
    c.FillPolygon({{6 + d, 9 + d}, {18 + d, 9 + d}, {12 + d, 16 + d}}, ImbIndex(ArtColour(kRampGrey, 2)));
    out->push_back(Flat(c, pal));
  }
  for (int part = 0; part < 3; ++part) {
    // The three parts are made to be stacked. Each draws both side lines, but only the top part
    // has the upper line and only the bottom part the lower one, so the row can repeat without a
    // rule between entries. Six rows come to 4 + 6 * 18 + 4 = 116 high.
    const int h = part == 1 ? kArtComboRowH : kArtComboEdgeH;
    ArtCanvas c(kArtComboBoxW, h, 0, 0);
    c.FillRect(0, 0, kArtComboBoxW, h, ImbIndex(ArtColour(kRampSand, 12)));
    const ImbPixel edge = ImbIndex(ArtColour(kRampGrey, 4));
    c.Line(0, 0, 0, h - 1, edge);
    c.Line(kArtComboBoxW - 1, 0, kArtComboBoxW - 1, h - 1, edge);
    if (part == 0) c.Line(0, 0, kArtComboBoxW - 1, 0, edge);
    if (part == 2) c.Line(0, h - 1, kArtComboBoxW - 1, h - 1, edge);
    out->push_back(Flat(c, pal));
  }
}
}  // namespace

std::string ArtBarSetName(const ArtBarSize& size) {
  // The kit's vertical bar of the standard height is already part of the control kit, so it takes
  // that set's name instead of a numbered one.
  if (size.look == ArtBarLook::kKit && !size.horizontal && size.length == kArtScrollBarHeight)
    return kArtControlKitNames[3];
  const char* stem = size.look == ArtBarLook::kDialogs ? "tbsb" : size.horizontal ? "kithb" : "kitsb";
  char name[32];
  // Lengths are padded to three digits: a vertical kit bar of 62 becomes kitsb062.imb. The dialog
  // look has a single stem, whatever the horizontal flag says.
  std::snprintf(name, sizeof name, "%s%03d.imb", stem, size.length);
  return name;
}

std::vector<ImbImage> ArtBarSet(const ArtBarSize& size) {
  // The two arrows take 40 of the length.
  if (size.look == ArtBarLook::kDialogs) return ArtListScrollSet(size.length - 40);
  std::vector<ImbImage> images;
  // A bar of 164 gets a track of 124 between its two arrows. A vertical bar ends up with images 0
  // to 11, a horizontal one with 0 to 5 only.
  AddScrollBarImages(&images, size.length - 40, kArtPaletteControls, size.horizontal);
  // A vertical kit bar can serve a drop-down list whose open list it fits.
  if (!size.horizontal) AddComboImages(&images, kArtPaletteControls);
  return images;
}

std::vector<std::string> ArtBarSetNames() {
  std::vector<std::string> names;
  for (const ArtBarSize& s : kArtBarSizes) names.push_back(ArtBarSetName(s));
  return names;
}

std::vector<ArtSet> ArtControlKit() {
  const uint32_t pal = kArtPaletteControls;
  std::vector<ArtSet> kit;
  // The sets are built in the order of kArtControlKitNames and take their names from it by index.
  // ArtBarSetName relies on entry 3 being the scroll bar set.
  ArtSet buttons{kArtControlKitNames[0], {}};
  const int sizes[4][2] = {{96, 28}, {160, 28}, {48, 20}, {20, 20}};
  for (int s = 0; s < 4; ++s)
    for (int pressed = 0; pressed < 2; ++pressed) {
      // The inner loop runs over the pressed state, so size s has its normal face at 2 * s and its
      // pressed face at 2 * s + 1. The crossed close button, s = 3, is thus 6 and 7.
      ArtCanvas c(sizes[s][0], sizes[s][1], 0, 0);
      ArtBevel(&c, 0, 0, sizes[s][0], sizes[s][1], kRampSlate, 8, pressed != 0);
      if (s == 3) {
        c.Line(5, 5, 14, 14, ImbIndex(ArtColour(kRampGrey, 2)));
        c.Line(14, 5, 5, 14, ImbIndex(ArtColour(kRampGrey, 2)));
      }
      buttons.images.push_back(Flat(c, pal));
    }
  kit.push_back(buttons);
  ArtSet toggles{kArtControlKitNames[1], {}};
  for (int radio = 0; radio < 2; ++radio)
    for (int on = 0; on < 2; ++on) {
      ArtCanvas c(18, 18, 0, 0);
      if (radio) {
        c.Ellipse(9, 9, 8.5, 8.5, ImbIndex(ArtColour(kRampGrey, 3)));
        c.Ellipse(9, 9, 7, 7, ImbIndex(ArtColour(kRampSnow, 12)));
        if (on) c.Ellipse(9, 9, 4, 4, ImbIndex(ArtColour(kRampForest, 6)));
      } else {
        ArtBevel(&c, 0, 0, 18, 18, kRampSnow, 10, true);
        if (on) {
          c.Line(4, 9, 7, 13, ImbIndex(ArtColour(kRampForest, 4)));
          c.Line(7, 13, 14, 4, ImbIndex(ArtColour(kRampForest, 4)));
          c.Line(4, 10, 7, 14, ImbIndex(ArtColour(kRampForest, 4)));
        }
      }
      toggles.images.push_back(Flat(c, pal));
    }
  kit.push_back(toggles);
  ArtSet list{kArtControlKitNames[2], {}};
  for (int i = 0; i < 12; ++i) {
    ArtCanvas c(200, 20, 0, 0);
    if (i <= 2) {
      c.FillRect(0, 0, 200, 18, ImbIndex(ArtColour(i == 2 ? kRampWater : kRampSand, i == 1 ? 12 : 13)));
    } else if (i <= 4) {
      ArtBevel(&c, 0, 0, 20, 20, kRampSlate, 8, i == 4);
      c.FillPolygon({{5, 7}, {15, 7}, {10, 13}}, ImbIndex(ArtColour(kRampGrey, 2)));
    } else if (i <= 7) {
      c.FillRect(0, 0, 200, i == 6 ? 18 : 6, ImbIndex(ArtColour(kRampSand, 12)));
      // The line lies on row 0 for images 5 and 6 and on row 5, the last filled one, for image 7.
      c.Line(0, i == 5 ? 0 : i == 7 ? 5 : 0, 199, i == 5 ? 0 : i == 7 ? 5 : 0, ImbIndex(ArtColour(kRampGrey, 4)));
    } else {
      c.Line(0, 0, 199, 0, ImbIndex(ArtColour(kRampGrey, 6 + (i - 8))));
    }
    list.images.push_back(Flat(c, pal));
  }
  kit.push_back(list);
  ArtSet scroll{kArtControlKitNames[3], {}};
  // The same calls that ArtBarSet makes for a vertical kit bar, with a track of 240 - 40 = 200.
  AddScrollBarImages(&scroll.images, kArtScrollBarHeight - 40, pal);
  AddComboImages(&scroll.images, pal);
  kit.push_back(scroll);
  ArtSet back{kArtControlKitNames[4], {}};
  const int bs[4][2] = {{400, 300}, {200, 150}, {64, 64}, {320, 200}};
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> px(static_cast<size_t>(bs[i][0]) * bs[i][1]);
    for (int y = 0; y < bs[i][1]; ++y)
      for (int x = 0; x < bs[i][0]; ++x) {
        // A three pixel wooden border surrounds each background; inside, a hash of the position
        // picks between two neighbouring sand shades for a fine grain.
        const bool edge = x < 3 || y < 3 || x >= bs[i][0] - 3 || y >= bs[i][1] - 3;
        px[static_cast<size_t>(y) * bs[i][0] + x] =
            edge ? ArtColour(kRampWood, 4) : ArtColour(kRampSand, 11 + static_cast<int>(ArtHash(x, y, i) % 2));
      }
    back.images.push_back(ImbStillImage(pal, {ImbPlainFrame(px, bs[i][0], bs[i][1], 0, 0, 0, false)}, {0x3F}));
  }
  kit.push_back(back);
  return kit;
}

std::vector<ImbImage> ArtPictureSheet(const std::string& title, int count, int w, int h, int ramp) {
  std::vector<ImbImage> images;
  for (int i = 0; i < count; ++i) {
    ArtCanvas c(w, h, 0, 0);
    ArtBevel(&c, 0, 0, w, h, ramp, 9, false);
    // A device of its own: one of eight shapes in one of eight colours.
    const int shapeRamp = (ramp + 1 + i % 7) % 16;
    const uint8_t ink = ArtColour(shapeRamp == 0 ? kRampGold : shapeRamp, 7);
    const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 4.0;
    switch ((i / 8) % 8) {
      case 0: c.Ellipse(cx, cy, r, r, ImbIndex(ink)); break;
      case 1: c.FillRect(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(2 * r), static_cast<int>(2 * r), ImbIndex(ink)); break;
      case 2: c.FillPolygon({{cx, cy - r}, {cx + r, cy + r}, {cx - r, cy + r}}, ImbIndex(ink)); break;
      case 3: c.FillPolygon({{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, ImbIndex(ink)); break;
      case 4: c.FillRect(static_cast<int>(cx - r), static_cast<int>(cy - r / 3), static_cast<int>(2 * r), static_cast<int>(r / 1.5) + 1, ImbIndex(ink)); break;
      case 5: c.Ellipse(cx, cy, r, r / 2, ImbIndex(ink)); break;
      case 6: c.FillPolygon({{cx - r, cy - r}, {cx + r, cy - r}, {cx, cy + r}}, ImbIndex(ink)); break;
      default: c.Ellipse(cx, cy, r, r, ImbIndex(ink)); c.Ellipse(cx, cy, r / 2, r / 2, ImbIndex(ArtColour(ramp, 9))); break;
    }
    // Small pictures carry no number. The title needs still more room and goes on the first
    // picture only.
    if (w >= 24 && h >= 14) c.Text(3, 3, std::to_string(i), ArtColour(kRampGrey, 1));
    if (w >= 120 && h >= 40 && i == 0) c.Text(3, h - 13, title, ArtColour(kRampGrey, 1));
    images.push_back(Flat(c, kArtPaletteWorld));
  }
  return images;
}

std::vector<ImbImage> ArtImprovement(int row, const std::string& code) {
  ArtCanvas c(96, 64, 0, 0);
  // The result stays within 1 to 15, so ramp 0 is never used. Rows 0, 1 and 2 give 4, 9 and 14,
  // and row 3 starts again at 4.
  ArtBevel(&c, 0, 0, 96, 64, (row * 5 + 3) % 15 + 1, 9, false);
  c.Text(6, 24, code, ArtColour(kRampGrey, 1), code.size() > 5 ? 1 : 2);
  return {Flat(c, kArtPaletteWorld)};
}

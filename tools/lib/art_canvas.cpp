/*
 * Paints palette-indexed art in memory and turns it into image frames. Drawing goes through
 * ArtCanvas::Set, which shifts by the origin, clips, and widens a rectangle of touched pixels.
 * DrawnBounds narrows that rectangle to what is really drawn, and RleFrame and Shrunk work only
 * inside the result, so code that writes pixels directly must set the rectangle itself. There is
 * no depth: a later shape replaces an earlier one, and callers of the box and roof helpers have to
 * paint from far to near.
 */
#include "tools/lib/synth_math.h"
#include "tools/lib/art_canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/lib/colour_table_writer.h"
#include "tools/lib/pixel_font.h"

namespace {

// The channels are signed ints because Colour multiplies differences that can be negative.
struct Rgb {
  int r, g, b;
};
// Dark, middle and light end of each ramp (8 bits a channel).
const Rgb kRamps[16][3] = {
    {{12, 12, 14}, {120, 120, 124}, {250, 250, 250}},  // grey
    {{40, 24, 10}, {128, 88, 50}, {222, 196, 150}},    // earth
    {{18, 48, 10}, {84, 150, 48}, {200, 236, 150}},    // grass
    {{6, 30, 12}, {34, 96, 40}, {140, 200, 120}},      // forest
    {{90, 70, 30}, {212, 186, 120}, {252, 244, 210}},  // sand
    {{40, 36, 32}, {124, 114, 100}, {226, 220, 206}},  // rock
    {{110, 120, 150}, {210, 220, 240}, {255, 255, 255}},  // snow
    {{6, 20, 70}, {40, 100, 190}, {170, 220, 255}},    // water
    {{60, 14, 10}, {170, 56, 40}, {244, 170, 150}},    // brick
    {{80, 30, 0}, {230, 120, 20}, {255, 220, 160}},    // orange
    {{24, 30, 44}, {90, 104, 130}, {200, 210, 230}},   // slate
    {{44, 26, 12}, {130, 86, 44}, {220, 180, 120}},    // wood
    {{40, 10, 50}, {130, 60, 160}, {230, 190, 250}},   // purple
    {{4, 44, 44}, {30, 140, 130}, {170, 240, 230}},    // teal
    {{80, 60, 0}, {230, 190, 30}, {255, 250, 180}},    // gold
    {{20, 24, 30}, {70, 80, 96}, {180, 190, 206}},     // steel
};

// The high four bits of the index choose the ramp and the low four the shade. Shades 0 to 7 climb
// from the dark end in eighths, 8 to 15 from the middle in sevenths, so 0, 8 and 15 hit the three
// table colours exactly. Index 0x24 is grass at shade 4: red 18 + 66 * 4 / 8 = 51, green 99, blue
// 29. The index must be 0 to 255, or the table is overrun.
Rgb Colour(int index) {
  const int ramp = index >> 4, s = index & 15;
  const Rgb* r = kRamps[ramp];
  Rgb a = s < 8 ? r[0] : r[1], b = s < 8 ? r[1] : r[2];
  const int t = s < 8 ? s : s - 8, n = s < 8 ? 8 : 7;
  return {a.r + (b.r - a.r) * t / n, a.g + (b.g - a.g) * t / n, a.b + (b.b - a.b) * t / n};
}

}  // namespace

// Entry i is the colour of index i, cut to five bits a channel: 250 becomes 31.
std::vector<uint16_t> ArtMasterColours() {
  std::vector<uint16_t> out(256);
  for (int i = 0; i < 256; ++i) {
    Rgb c = Colour(i);
    out[i] = Rgb555(c.r >> 3, c.g >> 3, c.b >> 3);
  }
  return out;
}

void ArtColourRgb(uint8_t index, uint8_t* r, uint8_t* g, uint8_t* b) {
  Rgb c = Colour(index);
  *r = static_cast<uint8_t>(c.r);
  *g = static_cast<uint8_t>(c.g);
  *b = static_cast<uint8_t>(c.b);
}

// Mixes three numbers into repeatable noise without any state. The multiplications wrap on
// purpose, and the shifts fold high bits into the low ones, which callers taking a remainder
// depend on. Changing a constant changes the art built on it.
uint32_t ArtHash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = 0x9E3779B9u ^ a;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  h ^= b * 0xC2B2AE35u;
  h = (h ^ (h >> 13)) * 0x27D4EB2Fu;
  h ^= c * 0x165667B1u;
  h = (h ^ (h >> 15)) * 0x85EBCA6Bu;
  return h ^ (h >> 16);
}

// The touched rectangle's near corner starts beyond the far edges, so the first drawn pixel pulls
// it in.
ArtCanvas::ArtCanvas(int w, int h, int ox, int oy)
    : width(w), height(h), originX(ox), originY(oy), pixels(static_cast<size_t>(w) * h), touchedX0(w), touchedY0(h) {}

void ArtCanvas::Set(int x, int y, ImbPixel p) {
  x += originX;
  y += originY;
  // Pixels off the canvas are dropped, so shapes may hang over an edge.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[static_cast<size_t>(y) * width + x] = p;
  // A skip pixel erases what was there but never shrinks the rectangle, which is therefore only an
  // outer limit.
  if (p.kind != ImbPixel::kSkip) {
    touchedX0 = std::min(touchedX0, x);
    touchedY0 = std::min(touchedY0, y);
    touchedX1 = std::max(touchedX1, x);
    touchedY1 = std::max(touchedY1, y);
  }
}

ImbPixel ArtCanvas::Get(int x, int y) const {
  x += originX;
  y += originY;
  if (x < 0 || y < 0 || x >= width || y >= height) return {};
  return pixels[static_cast<size_t>(y) * width + x];
}

// Fills by the even-odd rule, row by row, testing pixel centres. The outline closes itself from
// the last point to the first, and fewer than three points draw nothing.
void ArtCanvas::FillPolygon(const std::vector<ArtPoint>& pts, ImbPixel p) {
  if (pts.size() < 3) return;
  double y0 = pts[0].y, y1 = pts[0].y;
  for (const ArtPoint& q : pts) {
    y0 = std::min(y0, q.y);
    y1 = std::max(y1, q.y);
  }
  for (int y = static_cast<int>(std::floor(y0)); y <= static_cast<int>(std::ceil(y1)); ++y) {
    const double cy = y + 0.5;
    std::vector<double> xs;
    for (size_t i = 0; i < pts.size(); ++i) {
      const ArtPoint a = pts[i], b = pts[(i + 1) % pts.size()];
      // An edge owns its upper end but not its lower one, so a corner lying on the scan line is
      // not counted twice. Level edges never pass the test, which also keeps the division from
      // meeting zero.
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    // Crossings pair up as entry and exit, and a pixel is filled when its centre lies between
    // them, ends included: 2.0 and 5.0 fill pixels 2, 3 and 4.
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x <= static_cast<int>(std::floor(xs[i + 1] - 0.5)); ++x)
        Set(x, y, p);
  }
}

void ArtCanvas::FillRect(int x, int y, int w, int h, ImbPixel p) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) Set(x + i, y + j, p);
}

void ArtCanvas::Line(double x0, double y0, double x1, double y1, ImbPixel p) {
  // One step more than the longer extent keeps each step under a pixel, so the line has no gaps.
  // It also keeps n at 1 or above, so a line of no length still draws its pixel.
  const int n = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1;
  for (int i = 0; i <= n; ++i) {
    const double t = static_cast<double>(i) / n;
    Set(static_cast<int>(std::floor(x0 + (x1 - x0) * t + 0.5)), static_cast<int>(std::floor(y0 + (y1 - y0) * t + 0.5)), p);
  }
}

void ArtCanvas::Ellipse(double cx, double cy, double rx, double ry, ImbPixel p) {
  for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
    for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
      // Distances are taken from pixel centres, so centre 4 with radius 2 spans pixels 2 to 5.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Set(x, y, p);
    }
}

// Draws from the top left corner and returns the advance, including the gap after the last
// character: two glyphs 5 wide at scale 2 give 24.
int ArtCanvas::Text(int x, int y, const std::string& text, uint8_t index, int scale) {
  int pen = x;
  for (unsigned char ch : text) {
    GlyphMask g = PixelFontCell(ch);
    for (int gy = 0; gy < g.height; ++gy)
      for (int gx = 0; gx < g.width; ++gx)
        if (g.at(gx, gy)) FillRect(pen + gx * scale, y + gy * scale, scale, scale, ImbIndex(index));
    pen += (g.width + 1) * scale;
  }
  return pen - x;
}

// Set replaces pixels rather than blending them, so a shadow must be drawn before the object
// standing on it.
void ArtCanvas::Shadow(const std::vector<ArtPoint>& points) { FillPolygon(points, ImbRemap(0)); }

// Gives inclusive bounds in array coordinates, without the origin. When nothing is drawn, x1 and
// y1 are -1.
void ArtCanvas::DrawnBounds(int* x0, int* y0, int* x1, int* y1) const {
  *x0 = width, *y0 = height, *x1 = -1, *y1 = -1;
  for (int y = touchedY0; y <= touchedY1; ++y) {
    const ImbPixel* row = &pixels[static_cast<size_t>(y) * width];
    int first = touchedX0;
    while (first <= touchedX1 && row[first].kind == ImbPixel::kSkip) ++first;
    // Rows without a drawn pixel must leave here: the backward scan below has no limit of its own
    // and relies on finding one.
    if (first > touchedX1) continue;
    int last = touchedX1;
    while (row[last].kind == ImbPixel::kSkip) --last;
    *x0 = std::min(*x0, first);
    *x1 = std::max(*x1, last);
    // A negative y1 still means that no row was found, so only the first drawn row sets y0.
    if (*y1 < 0) *y0 = y;
    *y1 = y;
  }
}

ImbFrame ArtCanvas::RleFrame(uint32_t level) const {
  int x0, y0, x1, y1;
  DrawnBounds(&x0, &y0, &x1, &y1);
  // An empty canvas becomes a single blank pixel instead of a picture without size. This reads
  // pixel 0, so the canvas must be at least 1 x 1.
  if (x1 < 0) {
    x0 = y0 = x1 = y1 = 0;
  }
  ImbPicture p(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) p.at(x - x0, y - y0) = pixels[static_cast<size_t>(y) * width + x];
  // The cropped corner is stored relative to the origin, so the crop does not move the image:
  // origin (32, 48) and corner (20, 40) give (-12, -8).
  return ImbRleFrame(p, level, x0 - originX, y0 - originY);
}

// Takes one pixel for each block of 2^level, since palette indexes cannot be averaged. Sizes round
// up, so 5 pixels become 3 at level 1 and the edge is kept.
ArtCanvas ArtCanvas::Shrunk(int level) const {
  const int f = 1 << level;
  ArtCanvas out((width + f - 1) / f, (height + f - 1) / f, originX >> level, originY >> level);
  // Sprites fill a small part of their canvas: blocks outside the drawn
  // rectangle hold nothing and stay empty.
  int bx0, by0, bx1, by1;
  DrawnBounds(&bx0, &by0, &bx1, &by1);
  if (bx1 < 0) return out;
  for (int y = by0 / f; y <= by1 / f; ++y)
    for (int x = bx0 / f; x <= bx1 / f; ++x) {
      ImbPixel pick{};
      // The block's middle pixel, else the first drawn one in it.
      const int mx = x * f + f / 2, my = y * f + f / 2;
      if (mx < width && my < height) pick = pixels[static_cast<size_t>(my) * width + mx];
      // Without this search a thin line that misses the block middles would vanish from the
      // smaller picture.
      for (int j = 0; j < f && pick.kind == ImbPixel::kSkip; ++j)
        for (int i = 0; i < f && pick.kind == ImbPixel::kSkip; ++i) {
          const int sx = x * f + i, sy = y * f + j;
          if (sx < width && sy < height) pick = pixels[static_cast<size_t>(sy) * width + sx];
        }
      out.pixels[static_cast<size_t>(y) * out.width + x] = pick;
    }
  // The loop wrote past Set, so the touched rectangle is filled in by hand; DrawnBounds on the
  // result needs it.
  out.touchedX0 = bx0 / f;
  out.touchedY0 = by0 / f;
  out.touchedX1 = bx1 / f;
  out.touchedY1 = by1 / f;
  return out;
}

// Projects ground x to the lower right, ground y to the lower left and height upwards: (64, 0, 0)
// gives (32, 16), (0, 64, 0) gives (-32, 16), and a height of 10 lifts by 5.
ArtPoint ArtIso(double x, double y, double z) { return {(x - y) / 2.0, (x + y) / 4.0 - z / 2.0}; }

void ArtBevel(ArtCanvas* c, int x, int y, int w, int h, int ramp, int shade, bool pressed) {
  c->FillRect(x, y, w, h, ImbIndex(ArtColour(ramp, shade)));
  // Pressing swaps light and dark: from shade 8 the upper left edges go from 12 to 5 and the lower
  // right ones from 4 to 12.
  const uint8_t hi = ArtColour(ramp, shade + (pressed ? -3 : 4)), lo = ArtColour(ramp, shade + (pressed ? 4 : -4));
  for (int i = 0; i < 2; ++i) {
    c->Line(x + i, y + i, x + w - 1 - i, y + i, ImbIndex(hi));
    c->Line(x + i, y + i, x + i, y + h - 1 - i, ImbIndex(hi));
    c->Line(x + i, y + h - 1 - i, x + w - 1 - i, y + h - 1 - i, ImbIndex(lo));
    c->Line(x + w - 1 - i, y + i, x + w - 1 - i, y + h - 1 - i, ImbIndex(lo));
  }
}

// The corner given is the one with the smallest coordinates. Only the three faces turned to the
// viewer are drawn, the top lightest and the south face darkest.
void ArtIsoBox(ArtCanvas* c, double x, double y, double z, double dx, double dy, double dz, int ramp, int shade) {
  const double X = x + dx, Y = y + dy, Z = z + dz;
  // South face (towards +y), seen on the left.
  c->FillPolygon({ArtIso(x, Y, z), ArtIso(X, Y, z), ArtIso(X, Y, Z), ArtIso(x, Y, Z)}, ImbIndex(ArtColour(ramp, shade - 2)));
  // East face (towards +x), seen on the right.
  c->FillPolygon({ArtIso(X, y, z), ArtIso(X, Y, z), ArtIso(X, Y, Z), ArtIso(X, y, Z)}, ImbIndex(ArtColour(ramp, shade + 1)));
  c->FillPolygon({ArtIso(x, y, Z), ArtIso(X, y, Z), ArtIso(X, Y, Z), ArtIso(x, Y, Z)}, ImbIndex(ArtColour(ramp, shade + 3)));
}

void ArtTurnedBox(ArtCanvas* c, double cx, double cy, double z, double length, double width, double height,
                  double angle, int ramp, int shade) {
  // (ux, uy) runs along the length and (vx, vy) across it. The corners below go round the box in
  // order, so each edge joins neighbours.
  const double ux = synth::Cos(angle), uy = synth::Sin(angle), vx = -uy, vy = ux;
  const double hl = length / 2, hw = width / 2;
  const double px[4] = {cx - ux * hl - vx * hw, cx + ux * hl - vx * hw, cx + ux * hl + vx * hw, cx - ux * hl + vx * hw};
  const double py[4] = {cy - uy * hl - vy * hw, cy + uy * hl - vy * hw, cy + uy * hl + vy * hw, cy - uy * hl + vy * hw};
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    // Outward normal of edge i -> j.
    const double ex = px[j] - px[i], ey = py[j] - py[i];
    const double nx = ey, ny = -ex;
    const double mx = (px[i] + px[j]) / 2 - cx, my = (py[i] + py[j]) / 2 - cy;
    // The normal is flipped when it points towards the centre, so the winding of the corners does
    // not matter.
    const double sign = (nx * mx + ny * my) < 0 ? -1 : 1;
    const double ox = nx * sign, oy = ny * sign;
    // The viewer looks from +x and +y, so faces turned away are left out. With no turn only the
    // east and south faces remain.
    if (ox + oy <= 0) continue;
    // The same shade steps as in ArtIsoBox, chosen by whether the face leans more to the east or
    // to the south.
    const int s = shade + (ox > oy ? 1 : -2);
    c->FillPolygon({ArtIso(px[i], py[i], z), ArtIso(px[j], py[j], z), ArtIso(px[j], py[j], z + height),
                    ArtIso(px[i], py[i], z + height)},
                   ImbIndex(ArtColour(ramp, s)));
  }
  std::vector<ArtPoint> top;
  for (int i = 0; i < 4; ++i) top.push_back(ArtIso(px[i], py[i], z + height));
  c->FillPolygon(top, ImbIndex(ArtColour(ramp, shade + 3)));
}

// Here z is the height of the eaves and rise that of the ridge above them. The slopes use the
// given ramp, the gable always wood.
void ArtIsoRoof(ArtCanvas* c, double x, double y, double z, double dx, double dy, double rise, bool alongX, int ramp,
                int shade) {
  const double X = x + dx, Y = y + dy;
  if (alongX) {
    const double my = y + dy / 2;
    // The far (north) slope first, then the east gable and the near slope.
    c->FillPolygon({ArtIso(x, y, z), ArtIso(x, my, z + rise), ArtIso(X, my, z + rise), ArtIso(X, y, z)},
                   ImbIndex(ArtColour(ramp, shade + 3)));
    c->FillPolygon({ArtIso(X, y, z), ArtIso(X, Y, z), ArtIso(X, my, z + rise)}, ImbIndex(ArtColour(kRampWood, 7)));
    c->FillPolygon({ArtIso(x, Y, z), ArtIso(X, Y, z), ArtIso(X, my, z + rise), ArtIso(x, my, z + rise)},
                   ImbIndex(ArtColour(ramp, shade)));
  } else {
    const double mx = x + dx / 2;
    // With the ridge along y the west slope is the far one, so it goes first and the east slope
    // last.
    c->FillPolygon({ArtIso(x, y, z), ArtIso(mx, y, z + rise), ArtIso(mx, Y, z + rise), ArtIso(x, Y, z)},
                   ImbIndex(ArtColour(ramp, shade + 4)));
    c->FillPolygon({ArtIso(x, Y, z), ArtIso(X, Y, z), ArtIso(mx, Y, z + rise)}, ImbIndex(ArtColour(kRampWood, 5)));
    c->FillPolygon({ArtIso(X, y, z), ArtIso(X, Y, z), ArtIso(mx, Y, z + rise), ArtIso(mx, y, z + rise)},
                   ImbIndex(ArtColour(ramp, shade + 2)));
  }
}

ImbImage ArtControlImage(const ArtCanvas& c) { return ImbStillImage(kArtPaletteControls, {c.RleFrame(0)}, {0x3F}); }

// Relies on RleFrame turning an undrawn canvas into one blank pixel.
ImbImage ArtBlankImage() { return ArtControlImage(ArtCanvas(1, 1, 0, 0)); }

// Both smaller frames are taken from the full drawing, so losses do not add up. The three masks
// share out the six bits of 0x3F that ArtControlImage gives to its single frame.
ImbImage ArtSpriteImage(const ArtCanvas& level0, uint32_t palette) {
  return ImbStillImage(palette, {level0.RleFrame(0), level0.Shrunk(1).RleFrame(1), level0.Shrunk(2).RleFrame(2)},
                       {0x01, 0x02, 0x3C});
}

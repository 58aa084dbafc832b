#include "tools/lib/art_panel.h"

#include <string>

#include "render/caches/plain_trig.h"
#include "tools/lib/art_canvas.h"

namespace {

ImbImage Picture(const ArtCanvas& c) { return ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}); }

// A bevelled rectangle outline: dark rim, light upper-left, shaded lower-right.
void Bevel(ArtCanvas* c, int x, int y, int w, int h, int ramp) {
  const ImbPixel rim = ImbIndex(ArtColour(ramp, 2)), light = ImbIndex(ArtColour(ramp, 13)),
                 dark = ImbIndex(ArtColour(ramp, 6)), face = ImbIndex(ArtColour(ramp, 9));
  c->FillRect(x, y, w, 1, rim);
  c->FillRect(x, y + h - 1, w, 1, rim);
  c->FillRect(x, y, 1, h, rim);
  c->FillRect(x + w - 1, y, 1, h, rim);
  c->FillRect(x + 1, y + 1, w - 2, 1, light);
  c->FillRect(x + 1, y + 1, 1, h - 2, light);
  c->FillRect(x + 1, y + h - 2, w - 2, 1, dark);
  c->FillRect(x + w - 2, y + 1, 1, h - 2, dark);
  c->FillRect(x + 2, y + 2, w - 4, 1, face);
  c->FillRect(x + 2, y + 2, 1, h - 4, face);
  c->FillRect(x + 2, y + h - 3, w - 4, 1, face);
  c->FillRect(x + w - 3, y + 2, 1, h - 4, face);
}

// An icon: a rounded badge with a letter.
ImbImage Badge(int w, int ramp, char letter) {
  ArtCanvas c(w, 12, 0, 0);
  c.FillRect(1, 0, w - 2, 12, ImbIndex(ArtColour(ramp, 4)));
  c.FillRect(0, 1, w, 10, ImbIndex(ArtColour(ramp, 4)));
  c.FillRect(1, 1, w - 2, 10, ImbIndex(ArtColour(ramp, 10)));
  c.Text(w / 2 - 3, 2, std::string(1, letter), ArtColour(kRampGrey, 15));
  return Picture(c);
}

std::vector<ImbImage> ListSet() {
  std::vector<ImbImage> images;
  for (int filled = 1; filled >= 0; --filled) {
    ArtCanvas c(4, 4, 0, 0);
    c.FillRect(0, 0, 4, 4, ImbIndex(ArtColour(kRampEarth, 4)));
    if (filled) c.FillRect(0, 0, 3, 3, ImbIndex(ArtColour(kRampGold, 12)));
    images.push_back(Picture(c));
  }
  const char kRunModes[4] = {'A', 'M', 'S', 'X'};
  const int kRamps[4] = {kRampGrass, kRampWater, kRampGold, kRampBrick};
  for (int m = 0; m < 4; ++m) images.push_back(Badge(12, kRamps[m], kRunModes[m]));
  // The gauge segment: a lit top row over three rows of the bar colour.
  ArtCanvas s(3, 4, 0, 0);
  s.FillRect(0, 0, 3, 4, ImbIndex(ArtColour(kRampGold, 11)));
  s.FillRect(0, 0, 3, 1, ImbIndex(ArtColour(kRampGold, 15)));
  images.push_back(Picture(s));
  return images;
}

std::vector<ImbImage> MiscSet() {
  std::vector<ImbImage> images;
  // The cargo box frame: the box spans columns 24-150 and rows 0-76; a
  // divider parts the cargo lines (left) from the two gauges (right).
  ArtCanvas c(151, 77, 0, 0);
  Bevel(&c, 24, 0, 127, 77, kRampSlate);
  c.FillRect(24 + 50, 4, 1, 69, ImbIndex(ArtColour(kRampSlate, 4)));
  c.FillRect(24 + 51, 4, 1, 69, ImbIndex(ArtColour(kRampSlate, 12)));
  // A rivet where the pointer meets the corner.
  c.FillRect(22, 0, 3, 3, ImbIndex(ArtColour(kRampSteel, 12)));
  images.push_back(Picture(c));
  // Status icons 1-7, as wide as their step less one pixel.
  const struct {
    int step, ramp;
    char letter;
  } kIcons[7] = {{13, kRampWater, 'W'}, {31, kRampGrey, 'C'}, {29, kRampSand, 'S'}, {19, kRampOrange, 'B'},
                 {30, kRampBrick, 'X'}, {25, kRampPurple, 'R'}, {27, kRampSlate, 'O'}};
  for (const auto& i : kIcons) images.push_back(Badge(i.step - 1, i.ramp, i.letter));
  return images;
}

// The speed gauge of a train row, frames 0-49 from standstill to full
// speed. A row draws it 43 pixels left of its right edge and 47 above its
// foot; the dial stands in the row's top right corner, right of where the
// caption ends (25 pixels short of the edge) and above the load boxes (29
// above the foot), so that neither runs under it.
// The plain sine and cosine: the C library's differ between hosts, and
// some stop the big-endian build under emulation.
double Sin(double a) { return PlainSin(static_cast<float>(a)); }
double Cos(double a) { return PlainCos(static_cast<float>(a)); }

std::vector<ImbImage> SpeedGaugeSet() {
  constexpr int kLeft = 19, kW = 24, kH = 17;  // the dial's box in the frame
  constexpr double kCx = kLeft + (kW - 1) / 2.0, kCy = kH - 2;
  constexpr double kPi = 3.14159265358979323846;
  std::vector<ImbImage> images;
  for (int f = 0; f < 50; ++f) {
    ArtCanvas c(kLeft + kW, kH, 0, 0);
    // A half dial on a base bar: a dark rim round a pale face.
    for (int y = 0; y < kH - 1; ++y)
      for (int x = kLeft; x < kLeft + kW; ++x) {
        const double dx = (x - kCx) / (kW / 2.0), dy = (y - kCy) / (kH - 2.0);
        const double d = dx * dx + dy * dy;
        if (d > 1.0) continue;
        c.SetIndex(x, y, ArtColour(d > 0.72 ? kRampSlate : kRampSnow, d > 0.72 ? 4 : 15));
      }
    c.FillRect(kLeft, kH - 1, kW, 1, ImbIndex(ArtColour(kRampSlate, 4)));
    // Marks at standstill, half and full speed.
    for (int m = 0; m <= 2; ++m) {
      const double a = kPi - kPi * m / 2.0;
      c.SetIndex(static_cast<int>(kCx + 8.0 * Cos(a) + 0.5), static_cast<int>(kCy - 11.0 * Sin(a) + 0.5),
                 ArtColour(kRampSlate, 2));
    }
    // The needle, swinging from left to right.
    const double a = kPi - kPi * f / 49.0;
    c.Line(kCx, kCy, kCx + 9.0 * Cos(a), kCy - 12.0 * Sin(a), ImbIndex(ArtColour(kRampBrick, 9)));
    c.FillRect(static_cast<int>(kCx) - 1, static_cast<int>(kCy) - 1, 3, 2, ImbIndex(ArtColour(kRampSlate, 2)));
    images.push_back(Picture(c));
  }
  return images;
}

// The info panel's board: a frame in the main frame's wood around a sunken,
// lighter board, screwed at the corners. Every pixel is drawn, so a press
// anywhere on the panel lands on it, and the board stays light enough for
// the reports' dark text.
std::vector<ImbImage> InfoPanelBackground() {
  constexpr int kW = kArtInfoPanelWidth, kH = kArtInfoPanelHeight;
  ArtCanvas c(kW, kH, 0, 0);
  ArtBevel(&c, 0, 0, kW, kH, kRampWood, 7, false);
  // The board sits under the followed view (12, 10) and its caption (to
  // 208), with a margin of the frame around them.
  constexpr int kBx = 7, kBy = 5, kBw = kW - 14, kBh = kH - 10;
  ArtBevel(&c, kBx, kBy, kBw, kBh, kRampWood, 9, true);
  for (int y = kBy + 5; y < kBy + kBh - 4; y += 5 + static_cast<int>(ArtHash(y, kW) % 4)) {
    const int x0 = kBx + 3 + static_cast<int>(ArtHash(y, 1) % 40);
    c.FillRect(x0, y, kBx + kBw - 3 - x0 - static_cast<int>(ArtHash(y, 2) % 40), 1, ImbIndex(ArtColour(kRampWood, 8)));
  }
  // A brass screw in each corner of the frame, a slot across it.
  for (const int sx : {2, kW - 5})
    for (const int sy : {1, kH - 4}) {
      c.FillRect(sx, sy, 3, 3, ImbIndex(ArtColour(kRampGold, 10)));
      c.FillRect(sx, sy + 1, 3, 1, ImbIndex(ArtColour(kRampGold, 5)));
    }
  return {Picture(c)};
}

}  // namespace

std::vector<ImbImage> ArtPanelSprites(int index) {
  if (index == 10) return ListSet();
  if (index == 32) return MiscSet();
  if (index == 48) return InfoPanelBackground();
  if (index == 25) return SpeedGaugeSet();
  return {};
}

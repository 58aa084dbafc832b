/*
 * Paints the pictures of the train screens and hands them out by file name. ArtTrainSet tries
 * whole names first and then a class prefix followed by four letters, and calls the helper that
 * draws that set. The helpers draw on an ArtCanvas, which Still turns into a one-frame image. An
 * image's place in the returned vector is its frame number, so the order of the pushes matters.
 * One class index, 0 to 2, picks the prefix, the throttle area and the cab colour.
 */
#include "tools/lib/art_trains.h"

#include <strings.h>

#include <algorithm>

#include "sim/trains/vehicle_type.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_stations.h"
#include "tools/lib/synth_math.h"

namespace {

ImbImage Still(const ArtCanvas& c) { return ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}); }
// A one-pixel filler for frame numbers that have no picture of their own here; it keeps the later
// frames in place.
ImbImage Empty() {
  ArtCanvas c(1, 1, 0, 0);
  c.SetIndex(0, 0, ArtColour(kRampGrey, 1));
  return Still(c);
}
bool Is(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Indexed by class like kArea and kCabRamp, so the three tables must keep one order, which the Cab
// calls in ArtTrainSet follow too.
constexpr const char* kPrefix[3] = {"tds_", "tdd_", "tde_"};
// The throttle area of each class: x, y, w, h.
constexpr int kArea[3][4] = {{445, 7, 50, 158}, {92, 224, 195, 56}, {85, 210, 194, 69}};
constexpr int kCabRamp[3] = {kRampBrick, kRampForest, kRampTeal};
// The window onto the line ahead: x, y, w, h.
constexpr int kWindow[4] = {300, 176, 150, 60};

// Compares only the first four characters, underscore included. A result of -1 means no class, and
// the caller tests for it before indexing a table.
int ClassOf(const std::string& name) {
  for (int c = 0; c < 3; ++c)
    if (strncasecmp(name.c_str(), kPrefix[c], 4) == 0) return c;
  return -1;
}

// Returns six images: body, window, pipes and the three plates. Each class gets all three plates;
// only the body depends on cls.
std::vector<ImbImage> Cab(int cls) {
  std::vector<ImbImage> s;
  const int ramp = kCabRamp[cls];
  {
    ArtCanvas c(500, 290, 0, 0);
    for (int y = 0; y < 290; ++y)
      for (int x = 0; x < 500; ++x) {
        // Dividing x by 4 and y by 2 gives one hash per 4 x 2 block, so the speckle shows as small
        // dashes. A remainder of 0 lightens the block by a shade, and rows above the dashboard at
        // y 130 gain another, so shades run from 3 to 5.
        const uint32_t n = ArtHash(static_cast<uint32_t>(x / 4), static_cast<uint32_t>(y / 2), 31u + cls) % 7;
        c.SetIndex(x, y, ArtColour(ramp, 3 + (n == 0 ? 1 : 0) + (y < 130 ? 1 : 0)));
      }
    ArtBevel(&c, 0, 0, 500, 290, kRampWood, 6, false);
    // The dashboard and the gauge rims: sand and oil in every cab, water in
    // the steam cab alone (the others show no water gauge to fill a rim).
    c.FillRect(12, 130, 476, 8, ArtInk(kRampWood, 9));
    for (int g = 0; g < (cls == 0 ? 3 : 2); ++g) c.Ellipse(70 + 120 * g, 80, 46, 46, ArtInk(kRampGold, 9));
    // The throttle's slot.
    const int* a = kArea[cls];
    // The dark rectangle is three pixels larger on each side and is drawn first, so it remains as
    // a border. The inner one is exactly the area that Lever's frames cover, since both read
    // kArea.
    c.FillRect(a[0] - 3, a[1] - 3, a[2] + 6, a[3] + 6, ArtInk(kRampGrey, 2));
    c.FillRect(a[0], a[1], a[2], a[3], ArtInk(kRampGrey, 5));
    s.push_back(Still(c));
  }
  // The window, the pipes and the class plates (placed by the layout) keep
  // to the cab's lower right and its left edge: the lever slots of the
  // diesel and electric cabs take the lower middle, the steam cab's the top
  // right, and every class shares these two frames.
  {
    // A window onto the line ahead.
    ArtCanvas c(500, 290, 0, 0);
    c.FillRect(kWindow[0], kWindow[1], kWindow[2], kWindow[3], ArtInk(kRampWater, 11));
    c.FillRect(kWindow[0], kWindow[1] + 40, kWindow[2], kWindow[3] - 40, ArtInk(kRampGrass, 8));
    const int mid = kWindow[0] + kWindow[2] / 2, bottom = kWindow[1] + kWindow[3] - 1;
    c.Line(mid, kWindow[1] + 40, mid - 15, bottom, ArtInk(kRampGrey, 4));
    c.Line(mid, kWindow[1] + 40, mid + 15, bottom, ArtInk(kRampGrey, 4));
    s.push_back(Still(c));
  }
  {
    // Brass pipes: down the left side and along under the dashboard.
    ArtCanvas c(500, 290, 0, 0);
    c.FillRect(12, 140, 4, 60, ArtInk(kRampGold, 11));
    c.FillRect(12, 196, 280, 4, ArtInk(kRampGold, 11));
    s.push_back(Still(c));
  }
  static const char* const kPlates[3] = {"STEAM", "DIESEL", "ELECTRIC"};
  for (int p = 0; p < 3; ++p) {
    ArtCanvas c(120, 24, 0, 0);
    ArtBevel(&c, 0, 0, 120, 24, kRampGold, 10, false);
    c.Text(10, 8, kPlates[p], ArtColour(kRampWood, 2));
    s.push_back(Still(c));
  }
  return s;
}

// Frame f turns the needle through f sevenths of a 270 degree sweep. With y growing downwards,
// 0.75 pi in frame 0 points to the lower left and 2.25 pi in frame 7 to the lower right, passing
// over the top. The ticks use the same formula, so the needle always lies on one.
std::vector<ImbImage> Gauge(int ramp) {
  std::vector<ImbImage> s;
  for (int f = 0; f < 8; ++f) {
    ArtCanvas c(80, 80, 0, 0);
    c.Ellipse(39.5, 39.5, 38, 38, ArtInk(kRampGrey, 2));
    c.Ellipse(39.5, 39.5, 34, 34, ArtInk(kRampSnow, 14));
    for (int t = 0; t <= 7; ++t) {
      const double a = synth::kPi * (0.75 + 1.5 * t / 7.0);
      c.Line(39.5 + synth::Cos(a) * 26, 39.5 + synth::Sin(a) * 26, 39.5 + synth::Cos(a) * 32, 39.5 + synth::Sin(a) * 32,
             ArtInk(kRampGrey, 3));
    }
    const double a = synth::kPi * (0.75 + 1.5 * f / 7.0);
    c.Line(39.5, 39.5, 39.5 + synth::Cos(a) * 28, 39.5 + synth::Sin(a) * 28, ArtInk(ramp, 6));
    c.Line(40.5, 39.5, 40.5 + synth::Cos(a) * 28, 39.5 + synth::Sin(a) * 28, ArtInk(ramp, 6));
    c.Ellipse(39.5, 39.5, 4, 4, ArtInk(kRampGrey, 2));
    s.push_back(Still(c));
  }
  return s;
}

// Eleven settings of the lever drawn at the class's area.
std::vector<ImbImage> Lever(int cls, bool indicator) {
  std::vector<ImbImage> s;
  const int* a = kArea[cls];
  for (int f = 0; f <= 10; ++f) {
    // The negative origin lets the code below draw in cab coordinates: the point (a[0], a[1])
    // falls on the canvas's first pixel.
    ArtCanvas c(a[2], a[3], -a[0], -a[1]);
    if (cls == 0) {
      // Vertical: full at the top.
      const int y = a[1] + (a[3] - 16) * (10 - f) / 10;
      // In the steam cab y runs from 149 at f = 0 to 7 at f = 10, so the 16 high handle stays just
      // inside the 158 rows. The bar starts at the handle's middle and reaches down to the area's
      // edge, so at f = 0 it is still 8 high.
      if (indicator) {
        c.FillRect(a[0] + a[2] - 8, y + 8, 6, a[1] + a[3] - y - 8, ArtInk(kRampOrange, 10));
      } else {
        c.FillRect(a[0] + a[2] / 2 - 3, y + 8, 6, a[1] + a[3] - y - 8, ArtInk(kRampSteel, 6));
        c.FillRect(a[0] + 4, y, a[2] - 12, 16, ArtInk(kRampBrick, 8));
      }
    } else {
      // Multiplying before dividing keeps the steps even in whole numbers: for the diesel cab f =
      // 5 gives 92 + 175 * 5 / 10 = 179. At f = 10 the 20 wide handle ends at the area's right
      // edge.
      const int x = a[0] + (a[2] - 20) * f / 10;
      if (indicator) {
        c.FillRect(a[0], a[1] + a[3] - 8, x - a[0] + 10, 6, ArtInk(kRampOrange, 10));
      } else {
        c.FillRect(a[0], a[1] + a[3] / 2 - 3, x - a[0], 6, ArtInk(kRampSteel, 6));
        c.FillRect(x, a[1] + 4, 20, a[3] - 14, ArtInk(kRampBrick, 8));
      }
    }
    s.push_back(Still(c));
  }
  return s;
}

ImbImage RowButton(bool pressed) {
  ArtCanvas c(60, 25, 0, 0);
  ArtBevel(&c, 0, 0, 60, 25, kRampWood, 8, pressed);
  return Still(c);
}

// The dialogs' radio button, 20 x 20: a sunken ring, a dot when chosen.
ImbImage RadioButton(bool on) {
  ArtCanvas c(20, 20, 0, 0);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) c.Set(x, y, ImbSkip());
  c.Ellipse(10, 10, 8, 8, ArtInk(kRampWood, 5));
  c.Ellipse(10, 10, 6, 6, ArtInk(kRampSnow, 15));
  if (on) c.Ellipse(10, 10, 3, 3, ArtInk(kRampForest, 4));
  return Still(c);
}

ImbImage YearButton(bool later, bool pressed) {
  ArtCanvas c(17, 17, 0, 0);
  ArtBevel(&c, 0, 0, 17, 17, kRampWood, 8, pressed);
  const ImbPixel ink = ArtInk(kRampGold, 13);
  if (later) c.FillPolygon({{5, 4}, {5, 13}, {12, 8.5}}, ink);
  else c.FillPolygon({{12, 4}, {12, 13}, {5, 8.5}}, ink);
  return Still(c);
}

std::vector<ImbImage> ListSet() {
  std::vector<ImbImage> s = {Empty(), Empty()};
  const int ramps[4] = {kRampBrick, kRampForest, kRampGold, kRampWater};
  for (int k = 0; k < 4; ++k) {
    ArtCanvas c(24, 24, 0, 0);
    c.FillRect(2, 8, 20, 10, ArtInk(ramps[k], 9));
    c.Ellipse(7, 19, 3, 3, ArtInk(kRampGrey, 2));
    c.Ellipse(17, 19, 3, 3, ArtInk(kRampGrey, 2));
    s.push_back(Still(c));
  }
  ArtCanvas c(70, 36, 0, 0);
  ArtBevel(&c, 0, 0, 70, 36, kRampWood, 5, true);
  s.push_back(Still(c));
  return s;
}

std::vector<ImbImage> Misc() {
  // Starts from the shared sprites and replaces some of them in place. The padding to 29 must come
  // before the writes below, the highest of which goes to index 28.
  std::vector<ImbImage> s = ArtSharedSprites(3);
  while (s.size() < 29) s.push_back(Empty());
  {
    // The current stop and any other stop.
    for (int k = 0; k < 2; ++k) {
      ArtCanvas c(20, 16, 0, 0);
      c.FillPolygon({{2, 2}, {2, 14}, {16, 8}}, ArtInk(k == 0 ? kRampOrange : kRampGrey, k == 0 ? 11 : 6));
      s[static_cast<size_t>(2 + k)] = Still(c);
    }
  }
  {
    // The row's rule under the cars, and a paper tag under the stop mark
    // and its dark caption: the row lies on dark wood.
    ArtCanvas c(98, 33, 0, 0);
    c.FillRect(0, 0, 90, 4, ArtInk(kRampWood, 7));
    c.FillRect(0, 16, 98, 17, ArtInk(kRampWood, 4));
    c.FillRect(1, 17, 96, 15, ArtInk(kRampSand, 12));
    s[5] = Still(c);
  }
  const int ramps[4] = {kRampGrass, kRampGold, kRampBrick, kRampSlate};
  for (int v = 0; v < 3; ++v) {
    ArtCanvas c(20, 20, 0, 0);
    c.Ellipse(9.5, 9.5, 9, 9, ArtInk(kRampGrey, 2));
    c.Ellipse(9.5, 9.5, 7, 7, ArtInk(ramps[v], 10));
    s[static_cast<size_t>(6 + v)] = Still(c);
  }
  for (int v = 0; v < 4; ++v) {
    ArtCanvas c(34, 19, 0, 0);
    ArtBevel(&c, 0, 0, 34, 19, kRampSlate, 7, false);
    // Picture v shows v + 1 bars, 7 pixels apart; the fourth starts at x 26 and still fits the 34
    // wide plate.
    for (int d = 0; d <= v; ++d) c.FillRect(5 + 7 * d, 6, 4, 7, ArtInk(ramps[v], 11));
    s[static_cast<size_t>(25 + v)] = Still(c);
  }
  return s;
}

std::vector<ImbImage> Sides(double scale, int dy) {
  std::vector<ImbImage> images;
  for (int row = 0; row < kVehicleTypeCount; ++row) images.push_back(ArtSideView(row, scale, 0, dy));
  return images;
}

ImbImage LoadButton(bool up, bool pressed) {
  ArtCanvas c(17, 9, 0, 0);
  ArtBevel(&c, 0, 0, 17, 9, kRampWood, 8, pressed);
  const ImbPixel ink = ArtInk(kRampGold, 13);
  if (up) c.FillPolygon({{5, 7}, {12, 7}, {8.5, 2}}, ink);
  else c.FillPolygon({{5, 2}, {12, 2}, {8.5, 7}}, ink);
  return Still(c);
}

}  // namespace

std::vector<ImbImage> ArtTrainBuyLoadButtons() {
  return {LoadButton(true, false), LoadButton(true, true), LoadButton(false, false), LoadButton(false, true)};
}

// Five fixed names and five for each of the three prefixes, 20 in all. ArtTrainSet also makes
// tdmisc.imb and the three side sets, which are left out here.
std::vector<std::string> ArtTrainSetNames() {
  std::vector<std::string> out = {"td_steam.imb", "td_diese.imb", "td_elect.imb", "trndbut.imb", "trainlst.imb"};
  for (const char* p : kPrefix)
    for (const char* g : {"sand", "oil", "wate", "thro", "thdi"}) out.push_back(std::string(p) + g + ".imb");
  return out;
}

std::vector<ImbImage> ArtTrainSet(const std::string& name) {
  if (Is(name, "td_steam.imb")) return Cab(0);
  if (Is(name, "td_diese.imb")) return Cab(1);
  if (Is(name, "td_elect.imb")) return Cab(2);
  if (Is(name, "trndbut.imb")) {
    // The loops pad up to a fixed size rather than by a fixed number, which puts the radio buttons
    // at 6 and 7 and the row buttons at 10 and 11.
    std::vector<ImbImage> s;
    while (s.size() < 6) s.push_back(Empty());
    s.push_back(RadioButton(false));
    s.push_back(RadioButton(true));
    while (s.size() < 10) s.push_back(Empty());
    s.push_back(RowButton(false));
    s.push_back(RowButton(true));
    s.push_back(YearButton(false, false));
    s.push_back(YearButton(false, true));
    s.push_back(YearButton(true, false));
    s.push_back(YearButton(true, true));
    return s;
  }
  if (Is(name, "trainlst.imb")) return ListSet();
  if (Is(name, "tdmisc.imb")) return Misc();
  if (Is(name, "side15_1.imb")) return Sides(2.5, 48);
  if (Is(name, "side10_7.imb")) return Sides(3.0, 30);
  if (Is(name, "side11_8.imb")) return Sides(3.0, 39);
  const int cls = ClassOf(name);
  // The length test makes sure that substr yields four full characters. The oil gauge has only
  // three letters, so its fourth character is the dot of the extension.
  if (cls >= 0 && name.size() > 8) {
    const std::string g = name.substr(4, 4);
    if (strncasecmp(g.c_str(), "sand", 4) == 0) return Gauge(kRampSand);
    if (strncasecmp(g.c_str(), "oil.", 4) == 0) return Gauge(kRampEarth);
    if (strncasecmp(g.c_str(), "wate", 4) == 0) return Gauge(kRampWater);
    if (strncasecmp(g.c_str(), "thro", 4) == 0) return Lever(cls, false);
    if (strncasecmp(g.c_str(), "thdi", 4) == 0) return Lever(cls, true);
  }
  return {};
}

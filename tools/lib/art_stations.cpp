/*
 * Paints the pictures of the station screen in code and hands them out as image sets looked up by
 * file name. ArtStationSetNames lists the names of the backgrounds, overlays, check boxes, legend
 * and panels, and ArtStationSet turns a name back into its images, so the two must build names the
 * same way. ArtStationSet also answers three vehicle side-view sets that the list leaves out. A
 * picture starts as an ArtCanvas, is painted back to front with later shapes covering earlier
 * ones, and is wrapped into a one-frame image by Still. Backgrounds and overlays share one stage
 * size, and vehicle pictures are drawn from the rows of g_VehicleTypes.
 */
#include "tools/lib/art_stations.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>

#include "screens/stations/station_pictures.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/win_trains.h"

namespace {

// Backgrounds and overlays both use this size and origin, so an overlay's coordinates are stage
// coordinates and need no offset of their own.
constexpr int kStageW = 1024, kStageH = 480;
constexpr int kHorizon = 170;
// These numbers go into the file names and select the scenery in Background. A number added here
// without a case there gets the default grass and forest.
constexpr int kBackgrounds[5] = {1, 3, 5, 6, 9};

ImbImage Still(const ArtCanvas& c) { return ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}); }

// Sky, far hills and the ground of a scenery.
ImbImage Background(int number) {
  int ground = kRampGrass, hills = kRampForest;
  bool snow = false, trees = false, rocks = false;
  switch (number) {
    case 3: ground = kRampSand; hills = kRampOrange; break;
    case 5: ground = kRampEarth; hills = kRampRock; rocks = true; break;
    case 6: ground = kRampSnow; hills = kRampRock; snow = true; break;
    case 9: ground = kRampForest; hills = kRampForest; trees = true; break;
    default: break;
  }
  ArtCanvas c(kStageW, kStageH, 0, 0);
  // The sky runs from shade 15 at the top to 10 in the last row above the horizon: at y = 169, 169
  // * 6 / 170 is 5 in whole numbers.
  for (int y = 0; y < kHorizon; ++y) c.FillRect(0, y, kStageW, 1, ArtInk(kRampWater, 15 - y * 6 / kHorizon));
  for (int x = 0; x < kStageW; ++x) {
    // The hashed part is constant over a block of 64 columns, while the last term rises over one
    // block and falls over the next. Heights stay from 40 to below 77, so hilltops lie between
    // rows 94 and 130.
    const double h = 40 + 25 * ((ArtHash(static_cast<uint32_t>(x / 64), 3) % 100) / 100.0) +
                     12 * ((x % 128) < 64 ? (x % 64) / 64.0 : 1 - (x % 64) / 64.0);
    const int top = kHorizon - static_cast<int>(h);
    // Snow caps the top 8 rows of a hill. Below them the shade grows by one per 12 rows down from
    // the crest, which makes the hills paler towards the horizon.
    for (int y = top; y < kHorizon; ++y) c.Set(x, y, ArtInk(hills, snow && y < top + 8 ? 14 : 6 + (y - top) / 12));
  }
  for (int y = kHorizon; y < kStageH; ++y)
    for (int x = 0; x < kStageW; ++x) {
      // The hash depends on the position alone, so the speckle is the same on each run. About one
      // pixel in 13 is a shade lighter and one in 13 a shade darker.
      const uint32_t n = ArtHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 11u) % 13;
      const int shade = (snow ? 12 : 7) + (y - kHorizon) / 80 + (n == 0 ? 1 : n == 1 ? -1 : 0);
      c.Set(x, y, ArtInk(ground, shade));
    }
  // The 40 trees or rocks have their foot in rows 175 to 214, just in front of the hills.
  // Sceneries with neither flag skip the loop.
  for (int k = 0; k < 40 && (trees || rocks); ++k) {
    const int x = static_cast<int>(ArtHash(static_cast<uint32_t>(k), 5u) % kStageW);
    const int y = kHorizon + 5 + static_cast<int>(ArtHash(static_cast<uint32_t>(k), 6u) % 40);
    if (trees) {
      c.FillPolygon({{x - 9.0, y + 0.0}, {x + 0.0, y - 28.0}, {x + 9.0, y + 0.0}}, ArtInk(kRampForest, 4));
    } else {
      c.Ellipse(x, y, 10, 6, ArtInk(kRampRock, 7));
    }
  }
  return Still(c);
}

// A front-facing building: walls, a pitched roof, windows and a name board.
void House(ArtCanvas* c, int x, int base, int w, int h, int wall, int roof, const char* sign) {
  c->FillRect(x, base - h, w, h, ArtInk(wall, 9));
  c->FillRect(x, base - h, 3, h, ArtInk(wall, 6));
  c->FillRect(x + w - 3, base - h, 3, h, ArtInk(wall, 6));
  c->FillPolygon({{x - 6.0, base - h + 0.0}, {x + w / 2.0, base - h - h / 3.0}, {x + w + 6.0, base - h + 0.0}},
                 ArtInk(roof, 5));
  // Windows are 10 wide, 22 apart, and stop short of the right wall. With x = 432 and w = 160 they
  // start at 442 and end with one at 574, seven in all. They reach 26 below the eaves and the door
  // is 22 high, so a house needs h of at least 48 to keep the two apart.
  for (int wx = x + 10; wx + 10 < x + w - 6; wx += 22) c->FillRect(wx, base - h + 12, 10, 14, ArtInk(kRampWater, 4));
  c->FillRect(x + w / 2 - 7, base - 22, 14, 22, ArtInk(kRampWood, 4));
  if (sign && *sign) {
    const int tw = c->Text(0, -1000, sign, 1);  // measured off the stage
    // The board goes on last because it covers the foot of the roof. It ends 10 rows below the
    // eaves, 2 above the windows.
    c->FillRect(x + (w - tw) / 2 - 3, base - h - 2 + 0, tw + 6, 12, ArtInk(kRampGold, 12));
    c->Text(x + (w - tw) / 2, base - h + 0, sign, ArtColour(kRampGrey, 2));
  }
}

void Tank(ArtCanvas* c, int x, int base, int w, int h, int ramp) {
  c->FillRect(x, base - h, w, h, ArtInk(ramp, 9));
  // The lid is centred on the top edge, so the tank stands 5 pixels taller than h.
  c->Ellipse(x + w / 2.0, base - h, w / 2.0, 5, ArtInk(ramp, 12));
  c->FillRect(x + 2, base - h / 2, w - 4, 3, ArtInk(ramp, 6));
}

// One track fills ten rows, from y - 2 to y + 7. The sleepers come first so that the two rails lie
// across them.
void Rails(ArtCanvas* c, int y) {
  for (int x = 0; x < kStageW; x += 12) c->FillRect(x, y - 2, 8, 10, ArtInk(kRampWood, 4));
  c->FillRect(0, y, kStageW, 2, ArtInk(kRampSteel, 11));
  c->FillRect(0, y + 5, kStageW, 2, ArtInk(kRampSteel, 11));
}

// The poles stand on row y, 120 apart, with an arm of span pixels to the right at the top. The
// wire hangs 8 rows below the arm and runs across the whole stage.
void Masts(ArtCanvas* c, int y, int span) {
  for (int x = 20; x < kStageW; x += 120) {
    c->FillRect(x, y - 60, 3, 60, ArtInk(kRampSteel, 6));
    c->FillRect(x, y - 60, span, 2, ArtInk(kRampSteel, 6));
  }
  c->FillRect(0, y - 52, kStageW, 1, ArtInk(kRampGrey, 3));
}

// One overlay of the station picture.
ImbImage Overlay(int bit, bool styleC) {
  ArtCanvas c(kStageW, kStageH, 0, 0);
  const int wall = styleC ? kRampBrick : kRampWood, roof = styleC ? kRampSlate : kRampBrick;
  switch (bit) {
    // The three station sizes share the base row 330 and the centre column 512 (432 + 160 / 2, 400
    // + 224 / 2, 368 + 288 / 2). A change of width needs a matching change of x to keep them
    // centred.
    case 0: House(&c, 432, 330, 160, 70, wall, roof, "STATION"); break;
    case 1: House(&c, 400, 330, 224, 95, wall, roof, "STATION"); break;
    case 2:
      House(&c, 368, 330, 288, 120, wall, roof, "STATION");
      // The towers are as far from the centre on both sides: 360 and 664 are each 152 away from
      // 512.
      c.FillRect(360, 330 - 150, 20, 150, ArtInk(wall, 7));
      c.FillRect(644, 330 - 150, 20, 150, ArtInk(wall, 7));
      break;
    case 3:
      c.FillRect(672, 270, 4, 60, ArtInk(kRampWood, 4));
      c.FillRect(664, 270, 20, 3, ArtInk(kRampWood, 4));
      c.Text(662, 256, "TEL", ArtColour(kRampGrey, 2));
      break;
    case 4:
      c.FillRect(700, 280, 3, 50, ArtInk(kRampWood, 5));
      c.Line(690, 282, 714, 282, ArtInk(kRampGrey, 3));
      c.Text(690, 266, "TG", ArtColour(kRampGrey, 2));
      break;
    case 5: House(&c, 130, 262, 90, 50, kRampOrange, kRampBrick, "CAFE"); break;
    // This covers the walls of the smaller house of case 5, which stands on the same base row.
    // Cases 15 and 16 are paired the same way.
    case 6: House(&c, 110, 262, 140, 70, kRampOrange, kRampSlate, "RESTAURANT"); break;
    case 7: House(&c, 262, 262, 86, 52, kRampWood, kRampEarth, "SALOON"); break;
    case 8: House(&c, 730, 262, 88, 52, kRampWater, kRampSlate, "POST"); break;
    case 9: House(&c, 836, 262, 96, 52, kRampSand, kRampBrick, "CUSTOMS"); break;
    case 10:
      c.FillRect(40, 270, 30, 60, ArtInk(kRampWood, 6));
      c.FillPolygon({{36.0, 270.0}, {55.0, 250.0}, {74.0, 270.0}}, ArtInk(kRampBrick, 5));
      c.Text(36, 318, "SAND", ArtColour(kRampGrey, 15));
      break;
    case 11:
      Tank(&c, 950, 330, 46, 60, kRampWood);
      c.FillRect(954, 330, 4, 0 + 10, ArtInk(kRampWood, 3));
      break;
    case 12:
      c.Ellipse(830, 450, 64, 18, ArtInk(kRampRock, 6));
      c.Line(770, 450, 890, 450, ArtInk(kRampSteel, 11));
      break;
    // The tracks here take rows 350 to 359 and 370 to 379, and the single track of case 14 takes
    // 360 to 369. The three therefore meet without a gap or overlap, and moving one breaks that.
    case 13: Rails(&c, 352); Rails(&c, 372); break;
    case 14: Rails(&c, 362); break;
    case 15: House(&c, 40, 190, 170, 100, kRampPurple, kRampSlate, "GRAND HOTEL"); break;
    case 16: House(&c, 60, 190, 120, 64, kRampPurple, kRampBrick, "HOTEL"); break;
    case 17: Tank(&c, 566, 190, 50, 56, kRampSteel); c.Text(566, 170, "OIL", ArtColour(kRampGrey, 2)); break;
    case 18: House(&c, 640, 190, 80, 48, kRampSnow, kRampWater, "ICE"); break;
    case 19: Tank(&c, 744, 190, 40, 90, kRampGold); c.Text(744, 130, "GRAIN", ArtColour(kRampGrey, 2)); break;
    case 20: House(&c, 820, 190, 150, 58, kRampEarth, kRampBrick, "WAREHOUSE"); break;
    case 21: House(&c, 580, 470, 170, 60, kRampBrick, kRampSlate, "ROUND HOUSE"); break;
    case 22: House(&c, 780, 470, 130, 56, kRampSteel, kRampSlate, "SHOP"); break;
    case 23: Masts(&c, 364, 14); break;
    case 24: Masts(&c, 374, 30); break;
    case 25:
      c.FillRect(826, 396, 3, 54, ArtInk(kRampSteel, 6));
      c.FillRect(800, 396, 56, 2, ArtInk(kRampSteel, 6));
      break;
    case 26:
      // The strips lie just below the houses with base 262. The gap from 360 to 720 leaves room
      // for the station building, whose widest form spans 360 to 664.
      c.FillRect(0, 264, 360, 10, ArtInk(kRampEarth, 6));
      c.FillRect(720, 264, 304, 10, ArtInk(kRampEarth, 6));
      break;
    case 27:
      // This strip runs under the houses of cases 15 and 16, which have their base at 190.
      c.FillRect(0, 192, 230, 8, ArtInk(kRampEarth, 6));
      break;
    case 28:
      for (int k = 0; k < 12; ++k) {
        // The trees are 86 apart and step through rows 300, 308 and 316, which breaks up the line.
        // The twelfth stands at x = 966, still on the stage.
        const int x = 20 + k * 86, y = 300 + (k % 3) * 8;
        c.FillRect(x - 1, y, 3, 10, ArtInk(kRampWood, 3));
        c.Ellipse(x, y - 8, 9, 12, ArtInk(kRampForest, 5 + k % 3));
      }
      break;
    // A bit with no drawing of its own still yields an image, with a single pixel set in the
    // corner.
    default: c.SetIndex(0, 0, ArtColour(kRampGrey, 1)); break;
  }
  return Still(c);
}

}  // namespace

// A side view of vehicle row n at a scale (1: 28 x 12).
ArtCanvas ArtSideViewCanvas(int row, double s) {
  const int w = static_cast<int>(28 * s), h = static_cast<int>(12 * s);
  ArtCanvas c(w, h, 0, 0);
  const VehicleType& v = g_VehicleTypes[row];
  // At small scales the radius would fall to 0, so it is held at 1 or more.
  const int wheel = std::max(1, static_cast<int>(2 * s));
  if (v.kind == kVehicleCar) {
    const int cargo = v.cargo < 0 ? 0 : v.cargo;
    const int ramps[8] = {kRampBrick, kRampWood, kRampGold, kRampSteel, kRampForest, kRampOrange, kRampPurple, kRampTeal};
    // Cargo picks the colour by its remainder and the shape by its group of eight. Cargo 10 gives
    // gold (10 % 8 = 2) and a tank (10 / 8 = 1). The looks repeat after 24 cargoes, and a negative
    // cargo is drawn as cargo 0.
    const int ramp = ramps[cargo % 8];
    const int style = cargo / 8 % 3;
    // This leaves one free row above the body at any scale: at scale 1 the height is 12 and the
    // wheels take 4, so the body has 7 rows, from 1 to 7.
    const int body = h - 2 * wheel - 1;
    if (style == 1) {
      // A tank on a flat bed.
      c.FillRect(1, h - 2 * wheel - 2, w - 2, 2, ArtInk(kRampGrey, 3));
      c.Ellipse(w / 2.0, h / 2.0 - wheel / 2.0, w / 2.0 - 2, body / 2.0, ArtInk(ramp, 9));
    } else {
      c.FillRect(1, h - 2 * wheel - body, w - 2, body, ArtInk(ramp, 8));
      c.FillRect(1, h - 2 * wheel - body, w - 2, std::max(1, static_cast<int>(s)), ArtInk(ramp, 12));
      if (style == 2)
        c.FillPolygon({{3.0, h - 2.0 * wheel - body}, {w / 2.0, 0.0}, {w - 3.0, h - 2.0 * wheel - body}},
                      ArtInk(ramp, 5));
    }
    c.Ellipse(w * 0.25, h - wheel, wheel, wheel, ArtInk(kRampGrey, 2));
    c.Ellipse(w * 0.75, h - wheel, wheel, wheel, ArtInk(kRampGrey, 2));
  } else {
    // An engine: boiler, cab and chimney.
    c.FillRect(1, h / 3, w * 2 / 3, h / 2, ArtInk(kRampGrey, 4));
    c.FillRect(w * 2 / 3, 1, w / 3 - 1, h - 2 * wheel, ArtInk(kRampBrick, 6));
    c.FillRect(w / 6, 0, std::max(1, w / 12), h / 3, ArtInk(kRampGrey, 3));
    // The wheels are drawn last, over the lower edge of the boiler and cab.
    for (int k = 0; k < 3; ++k) c.Ellipse(w * (0.2 + 0.25 * k), h - wheel, wheel, wheel, ArtInk(kRampGrey, 2));
  }
  return c;
}

namespace {

ImbImage SideView(int row, double s) { return Still(ArtSideViewCanvas(row, s)); }

}  // namespace

// The canvas keeps the size of the vehicle and moves its origin instead, so the offset adds no
// empty border. With no offset the copy is skipped.
ImbImage ArtSideView(int row, double scale, int dx, int dy) {
  if (dx == 0 && dy == 0) return SideView(row, scale);
  const int w = static_cast<int>(28 * scale), h = static_cast<int>(12 * scale);
  const ArtCanvas c = ArtSideViewCanvas(row, scale);
  // The picture sits (dx, dy) from its drawing position.
  ArtCanvas moved(w, h, -dx, -dy);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) moved.Set(x + dx, y + dy, c.Get(x, y));
  return Still(moved);
}

namespace {

// How far below its drawing position a picture of the large and the small set
// stands, as the painters expect: a stop row places its cars 28 above its
// top (they stand clear of the row's top line), a station's cargo column and
// a building's cargo stack set the large car right over its label, and the
// building panels place small cars 30 above their row (so does a side-panel
// train row, which puts them under its caption).
constexpr int kLargeSideDrop = 32, kSmallSideDrop = 30;

// Image n is table row n here, unlike in SmallSideViews, so callers must not swap the two
// numberings.
std::vector<ImbImage> SideViews(double s, int dy = 0) {
  std::vector<ImbImage> images;
  for (int row = 0; row < kVehicleTypeCount; ++row) images.push_back(ArtSideView(row, s, 0, dy));
  return images;
}

// The small set is numbered by list picture (the train rows look it up by it):
// frame p shows the vehicle whose list picture is p; unused numbers are blank.
std::vector<ImbImage> SmallSideViews(double s, int dy) {
  int frames = 0;
  // The highest picture number sets the size: if the rows use pictures 0 and 3, the set has 4
  // images and 1 and 2 stay blank.
  for (int row = 0; row < kVehicleTypeCount; ++row) frames = std::max(frames, g_VehicleTypes[row].listPicture + 1);
  ArtCanvas blank(1, 1, 0, 0);
  blank.SetIndex(0, 0, ArtColour(kRampGrey, 1));
  std::vector<ImbImage> images(static_cast<size_t>(frames), Still(blank));
  for (int row = 0; row < kVehicleTypeCount; ++row) {
    const int p = g_VehicleTypes[row].listPicture;
    // A negative number means the row gets no image. If two rows share a number, the later row
    // wins.
    if (p >= 0) images[static_cast<size_t>(p)] = ArtSideView(row, s, 0, dy);
  }
  return images;
}

ImbImage CheckBox(bool ticked) {
  ArtCanvas c(21, 22, 0, 0);
  c.FillRect(1, 1, 19, 19, ArtInk(kRampWood, 3));
  c.FillRect(3, 3, 15, 15, ArtInk(kRampSand, 14));
  if (ticked) {
    // Both strokes of the tick are drawn twice, one column apart, to make them thicker.
    c.Line(5, 11, 9, 16, ArtInk(kRampForest, 3));
    c.Line(6, 11, 10, 16, ArtInk(kRampForest, 3));
    c.Line(9, 16, 17, 4, ArtInk(kRampForest, 3));
    c.Line(10, 16, 18, 4, ArtInk(kRampForest, 3));
  }
  return Still(c);
}

// Takes k from 0 to 5. Images 0 and 1 hold a single pixel, and 2 to 5 are discs coloured by
// ramps[k - 2], so 2 is brick and 5 is water.
ImbImage Legend(int k) {
  ArtCanvas c(24, 24, 0, 0);
  if (k < 2) {
    c.SetIndex(0, 0, ArtColour(kRampGrey, 1));
    return Still(c);
  }
  const int ramps[4] = {kRampBrick, kRampForest, kRampGold, kRampWater};
  c.Ellipse(11.5, 11.5, 11, 11, ArtInk(kRampGrey, 3));
  c.Ellipse(11.5, 11.5, 9, 9, ArtInk(ramps[k - 2], 10));
  return Still(c);
}

// Dark wood under the panels the cargo painter draws on, w x h.
ImbImage Panel(int w, int h) {
  ArtCanvas c(w, h, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Dividing x by 3 gives three neighbouring pixels the same hash, which draws the grain as
      // short level dashes. The outer two pixels form a lighter rim.
      const uint32_t n = ArtHash(static_cast<uint32_t>(x / 3), static_cast<uint32_t>(y), 19u) % 9;
      const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
      c.SetIndex(x, y, ArtColour(kRampWood, edge ? 6 : n == 0 ? 3 : n == 1 ? 1 : 2));
    }
  return Still(c);
}

// Names match whatever their case, so a caller may ask for "SDMBKG1.IMB".
bool Is(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

std::vector<std::string> ArtStationSetNames() {
  std::vector<std::string> out;
  char name[40];
  for (int n : kBackgrounds) {
    std::snprintf(name, sizeof name, "sdmbkg%d.imb", n);
    out.push_back(name);
  }
  for (int bit = 0; bit < kStationPictureBits; ++bit) {
    if (!kStationPictureNames[bit][0]) continue;
    std::snprintf(name, sizeof name, "SD%s%s.imb", kStationLetters[0], kStationPictureNames[bit]);
    out.push_back(name);
    // Bits 0 to 2 have a second building style and so a second name under the other letter.
    // ArtStationSet applies the same limit when it chooses the style.
    if (bit <= 2) {
      std::snprintf(name, sizeof name, "SD%s%s.imb", kStationLetters[1], kStationPictureNames[bit]);
      out.push_back(name);
    }
  }
  out.push_back("buildbuy.imb");
  out.push_back("statnlst.imb");
  out.push_back("stnpanel.imb");
  return out;
}

// The first matching name decides the set, and a name that matches nothing gives an empty vector,
// which callers can test for.
std::vector<ImbImage> ArtStationSet(const std::string& name) {
  if (Is(name, "side08_2.imb")) return SideViews(2.0, kLargeSideDrop);
  if (Is(name, "side06_5.imb")) return SmallSideViews(1.0, kSmallSideDrop);
  if (Is(name, "side05_0.imb")) {
    std::vector<ImbImage> images = SideViews(18.0 / 28.0);
    const std::vector<ImbImage> drag = ArtSharedSprites(4);
    // These three images are replaced by the shared sprites of the same number. If the shared set
    // is empty or too short, the drawn side views stay.
    for (int k : {7, 11, 33})
      if (k < static_cast<int>(drag.size())) images[static_cast<size_t>(k)] = drag[static_cast<size_t>(k)];
    return images;
  }
  if (Is(name, "buildbuy.imb")) return {CheckBox(false), CheckBox(true)};
  if (Is(name, "stnpanel.imb"))
    return {Panel(1024, 214), Panel(1010, 648), Panel(500, 620), Panel(kWinTrainBuyW, kWinTrainBuyH),
            Panel(kWinTrainStopsW, kWinTrainStopsH)};
  if (Is(name, "statnlst.imb")) return {Legend(0), Legend(1), Legend(2), Legend(3), Legend(4), Legend(5)};
  for (int n : kBackgrounds) {
    char bg[32];
    std::snprintf(bg, sizeof bg, "sdmbkg%d.imb", n);
    if (Is(name, bg)) return {Background(n)};
  }
  char overlay[40];
  for (int bit = 0; bit < kStationPictureBits; ++bit)
    for (int letter = 0; letter < 2; ++letter) {
      if (!kStationPictureNames[bit][0]) continue;
      std::snprintf(overlay, sizeof overlay, "SD%s%s.imb", kStationLetters[letter], kStationPictureNames[bit]);
      if (Is(name, overlay)) return {Overlay(bit, letter == 1 && bit <= 2)};
    }
  return {};
}

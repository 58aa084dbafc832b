#include "tools/lib/synth_math.h"
#include "tools/lib/art_sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "economy/company.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/art_canvas.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"

namespace {

constexpr double kPi = 3.14159265358979;

// Map-space position (relative to the anchor tile's centre) turned by view
// rotation r quarter turns.
void Turn(int r, double* x, double* y) {
  for (int i = 0; i < (r & 3); ++i) {
    const double t = *x;
    *x = -*y;
    *y = t;
  }
}

// An upright box given by two opposite base corners in unturned map space.
void Box(ArtCanvas* c, int r, double x0, double y0, double x1, double y1, double z, double h, int ramp, int shade) {
  double ax = x0, ay = y0, bx = x1, by = y1;
  Turn(r, &ax, &ay);
  Turn(r, &bx, &by);
  ArtIsoBox(c, std::min(ax, bx), std::min(ay, by), z, std::fabs(bx - ax), std::fabs(by - ay), h, ramp, shade);
}

void Roof(ArtCanvas* c, int r, double x0, double y0, double x1, double y1, double z, double rise, int ramp, int shade) {
  double ax = x0, ay = y0, bx = x1, by = y1;
  Turn(r, &ax, &ay);
  Turn(r, &bx, &by);
  const double dx = std::fabs(bx - ax), dy = std::fabs(by - ay);
  ArtIsoRoof(c, std::min(ax, bx), std::min(ay, by), z, dx, dy, rise, dx >= dy, ramp, shade);
}

// A letter painted on the south-east faces: drawn flat at a screen point.
void Mark(ArtCanvas* c, ArtPoint at, char letter, int ramp) {
  const std::string s(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  c->FillRect(static_cast<int>(at.x) - 7, static_cast<int>(at.y) - 7, 14, 15, ImbIndex(ArtColour(ramp, 14)));
  c->Text(static_cast<int>(at.x) - 5, static_cast<int>(at.y) - 5, s, ArtColour(kRampGrey, 1), 2);
}

const int kStyleRamps[6] = {kRampBrick, kRampSand, kRampSlate, kRampWood, kRampWater, kRampEarth};

// A map vector in the drawing axes of view rotation r (ArtIso's x and y, a
// tile 128 units square on the map's full-size pictures).
ArtPoint MapToView(double mx, double my, int r) {
  switch (r & 3) {
    case 1: return {my, -mx};
    case 2: return {-mx, -my};
    case 3: return {-my, mx};
    default: return {mx, my};
  }
}

// A station building's picture, drawn from the centre of the cell the map
// draws it from in rotation r (its solid cell nearest the viewer): a platform
// slab on every footprint cell but the entrance (where its track runs), the
// hall in the style's colour on the house cell, and the style letter.
ArtCanvas StationPicture(const BuildingType& t, int r, int style, bool low) {
  constexpr double kTile = 128;
  const int span = std::max<int>(1, t.width) + std::max<int>(1, t.height) + 1;
  // Platform cells may lie nearer the viewer than the front cell: room on
  // every side.
  ArtCanvas c(static_cast<int>(span * kTile) + 64, static_cast<int>(span * kTile / 2) + 160,
              static_cast<int>(span * kTile / 2) + 32, static_cast<int>(span * kTile / 4) + 100);
  // The front cell, as the map chooses it: the largest depth along the view.
  int fr = -1, fc = -1;
  double best = 0;
  for (int row = 9; row >= 0; --row)
    for (int col = 9; col >= 0; --col) {
      if (!(t.footprint[row][col] & (kCellSolidLand | kCellSolidWater))) continue;
      const ArtPoint v = MapToView(col, row, r);
      const double depth = (v.x + v.y) * 1000 + v.x;
      if (fr < 0 || depth > best) best = depth, fr = row, fc = col;
    }
  if (fr < 0) return c;
  struct Cell {
    double depth;
    ArtPoint centre;
    bool house;
  };
  std::vector<Cell> cells;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 10; ++col) {
      const uint16_t f = t.footprint[row][col];
      if (!(f & (kCellSolidLand | kCellSolidWater | kCellPlatformA | kCellPlatformB)) || (f & kCellAnchor)) continue;
      const ArtPoint v = MapToView((col - fc) * kTile, (row - fr) * kTile, r);
      cells.push_back({v.x + v.y, v, (f & kCellHouse) != 0});
    }
  std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.depth < b.depth; });
  const int ramp = kStyleRamps[style % 6];
  for (const Cell& cell : cells) {
    const double x = cell.centre.x, y = cell.centre.y, h = kTile / 2;
    ArtIsoBox(&c, x - h + 2, y - h + 2, 0, kTile - 4, kTile - 4, 6, kRampRock, 9);
    if (!cell.house) {
      // A lamp post on the platform.
      ArtIsoBox(&c, x - 3, y - 3, 6, 6, 6, low ? 24 : 34, kRampSteel, 6);
      continue;
    }
    ArtIsoBox(&c, x - 44, y - 44, 6, 88, 88, low ? 30 : 40, ramp, 7);
    if (!low) ArtIsoRoof(&c, x - 48, y - 48, 46, 96, 96, 22, (r % 2) == 0, kRampSlate, 5);
    Mark(&c, ArtIso(x + 44, y, 26), "VCMTBK"[style % 6], ramp);
  }
  return c;
}

}  // namespace

ArtSet ArtBuildingSet(const KitBuildingSet& b) {
  const BuildingType& t = g_BuildingTypes[b.type];
  const int w = std::max<int>(1, t.width), h = std::max<int>(1, t.height);
  // Footprint in map units around the anchor (main) cell.
  const int mc = 9 - t.mainCellI, mr = 9 - t.mainCellJ;
  const double x0 = (10 - w - mc) * 64.0 - 32, x1 = (9 - mc) * 64.0 + 32;
  const double y0 = (10 - h - mr) * 64.0 - 32, y1 = (9 - mr) * 64.0 + 32;
  const int span = (w + h + 2) * 64;
  ArtSet set{b.name, {}};
  ArtCanvas c(span + 64, span / 2 + 220, span / 2 + 32, span / 4 + 180);
  const int r = b.rotation;
  const bool low = b.lowDetail;
  const std::string name(t.name);
  const uint32_t h0 = ArtHash(static_cast<uint32_t>(b.type), 77);
  // A soft shadow on the ground first (a station's slabs stand on their own).
  if (t.kind != 0) {
    double sx[2] = {x0, x1}, sy[2] = {y0, y1};
    std::vector<ArtPoint> shadow;
    for (int k = 0; k < 4; ++k) {
      double px = sx[k == 1 || k == 2], py = sy[k >= 2];
      Turn(r, &px, &py);
      shadow.push_back(ArtIso(px + 6, py + 6, 0));
    }
    c.Shadow(shadow);
  }
  if (t.kind == 0) {
    c = StationPicture(t, r, b.style, low);
  } else if (t.kind == 18 || name.rfind("hous", 0) == 0) {
    // A house: walls and a pitched roof, colours varying by type.
    const int walls[4] = {kRampSand, kRampBrick, kRampSnow, kRampWood};
    const int roofs[4] = {kRampBrick, kRampSlate, kRampForest, kRampEarth};
    const double m = 10;
    Box(&c, r, x0 + m, y0 + m, x1 - m, y1 - m, 0, 30 + (h0 % 3) * 8, walls[h0 % 4], 8);
    Roof(&c, r, x0 + m - 3, y0 + m - 3, x1 - m + 3, y1 - m + 3, 30 + (h0 % 3) * 8, 18, roofs[(h0 >> 3) % 4], 6);
  } else {
    // Industry: a hall, a shape of the kind (chimney, tank, tower or
    // gable), colour and the type's initial as a sign.
    const int ramps[8] = {kRampBrick, kRampOrange, kRampTeal, kRampPurple, kRampGold, kRampSlate, kRampForest, kRampEarth};
    const int ramp = ramps[t.kind % 8];
    const double m = 6;
    const double height = low ? 24 : 34;
    Box(&c, r, x0 + m, y0 + m, x1 - m, y1 - m, 0, height, ramp, 7);
    const double cx = x0 + (x1 - x0) * 0.25, cy = y0 + (y1 - y0) * 0.25;
    switch (t.emitterCount ? 4 : t.kind % 4) {
      case 4:
        break;  // the chimneys of its smoke points below
      case 0:
        Box(&c, r, cx - 6, cy - 6, cx + 6, cy + 6, height, 46, kRampBrick, 5);  // chimney
        break;
      case 1: {
        double px = cx, py = cy;
        Turn(r, &px, &py);
        ArtPoint top = ArtIso(px, py, height + 30);
        c.Ellipse(top.x, top.y + 10, 14, 20, ImbIndex(ArtColour(kRampSteel, 11)));  // tank
        c.Ellipse(top.x, top.y, 14, 7, ImbIndex(ArtColour(kRampSteel, 14)));
        break;
      }
      case 2:
        Box(&c, r, cx - 10, cy - 10, cx + 10, cy + 10, height, 30, kRampWood, 6);  // tower
        Roof(&c, r, cx - 12, cy - 12, cx + 12, cy + 12, height + 30, 12, kRampSlate, 5);
        break;
      default:
        Roof(&c, r, x0 + m, y0 + m, x1 - m, y1 - m, height, 20, kRampSlate, 6);
        break;
    }
    double mx = x1 - m, my = (y0 + y1) / 2;
    Turn(r, &mx, &my);
    Mark(&c, ArtIso(mx, my, height / 2), t.name[0] ? t.name[0] : '?', ramp);
  }
  // Chimneys whose tops are the type's smoke points, so that the smoke the
  // map draws there rises out of them.
  for (uint32_t k = 0; k < t.emitterCount && k < 4; ++k) {
    const BuildingSpot spot = DecorationSpot(t.emitters[k]);
    const double half = t.kind == 18 ? 3 : 5;
    Box(&c, r, spot.x - half, spot.y - half, spot.x + half, spot.y + half, 20, spot.z - 20, kRampBrick, 5);
  }
  set.images.push_back(ArtSpriteImage(c, kArtPaletteWorld));
  if (const BuildingPartLayout* layout = BuildingPartLayoutOf(b.type)) {
    // Images 1 and 2: the two halves of the footprint, each anchored at its
    // own centre, for the map's two-piece drawing.
    const int ramps[8] = {kRampBrick, kRampOrange, kRampTeal, kRampPurple, kRampGold, kRampSlate, kRampForest, kRampEarth};
    for (int part = 0; part < 2; ++part) {
      const double hx0 = layout->half[part][0], hy0 = layout->half[part][1];
      const double hx1 = layout->half[part][2], hy1 = layout->half[part][3];
      const double mx = (hx0 + hx1) / 2, my = (hy0 + hy1) / 2;
      ArtCanvas p(span + 64, span / 2 + 220, span / 2 + 32, span / 4 + 180);
      const double height = low ? 24 : 34;
      Box(&p, r, hx0 - mx + 6, hy0 - my + 6, hx1 - mx - 6, hy1 - my - 6, 0, height, ramps[t.kind % 8], 7 + part);
      Roof(&p, r, hx0 - mx + 6, hy0 - my + 6, hx1 - mx - 6, hy1 - my - 6, height, 16, kRampSlate, 6);
      double kx = hx1 - mx - 6, ky = 0;
      Turn(r, &kx, &ky);
      if (part == 1) Mark(&p, ArtIso(kx, ky, height / 2), t.name[0] ? t.name[0] : '?', ramps[t.kind % 8]);
      set.images.push_back(ArtSpriteImage(p, kArtPaletteWorld));
    }
  }
  if (t.kind == 0) {
    // Parts: lamp posts that tell them apart, standing on the platform the
    // main picture already lays at the front cell.
    for (int part = 1; part <= 3; ++part) {
      ArtCanvas p(128, 120, 64, 80);
      for (int k = 0; k < part; ++k) Box(&p, r, -20 + k * 16, -4, -16 + k * 16, 0, 6, 24, kRampSteel, 6);
      set.images.push_back(ArtSpriteImage(p, kArtPaletteWorld));
    }
  }
  return set;
}

ArtSet ArtVehicleSet(const KitVehicleSet& kv) {
  const VehicleType& v = g_VehicleTypes[kv.row];
  // Drawn at twice the map's units, so that a car is about a tile long.
  constexpr double kScale = 2.0;
  const int facings = v.halfFrames ? 4 : 8;
  const double length = std::max(12, static_cast<int>(v.length));
  ArtSet set{kv.name, {}};
  const int cargoRamps[8] = {kRampBrick, kRampWood, kRampGold, kRampTeal, kRampSlate, kRampForest, kRampOrange, kRampPurple};
  for (int i = 0; i < facings; ++i) {
    const double angle = (i * (facings == 8 ? 45.0 : 45.0) + kv.rotation * 90.0) * kPi / 180.0;
    const int size = static_cast<int>(length * kScale) + 64;
    ArtCanvas c(size * 2, size + 40, size, size / 2 + 30);
    const double ux = synth::Cos(angle), uy = synth::Sin(angle);
    // Shadow under the body.
    std::vector<ArtPoint> sh;
    for (int k = 0; k < 4; ++k) {
      const double a = (k == 0 || k == 3) ? -length / 2 : length / 2, b = k < 2 ? -9 : 9;
      sh.push_back(ArtIso(kScale * (a * ux - b * uy + 4), kScale * (a * uy + b * ux + 4), 0));
    }
    c.Shadow(sh);
    ArtTurnedBox(&c, 0, 0, kScale * 2, kScale * length, kScale * 14, kScale * 4, angle, kRampGrey, 3);  // frame and wheels
    if (v.kind == kVehicleBody) {
      const int ramp = v.prefix[0] == 'e' ? kRampTeal : v.prefix[0] == 'd' ? kRampOrange : kRampForest;
      // Boiler or hood at the front, cab at the back, chimney when smoking.
      const double front = length * 0.2, back = -length * 0.3;
      // The part farther from the viewer (smaller x + y) is drawn first.
      auto boiler = [&] {
        ArtTurnedBox(&c, kScale * front * ux, kScale * front * uy, kScale * 6, kScale * length * 0.6, kScale * 10,
                     kScale * 10, angle, ramp, 6);
      };
      auto cab = [&] {
        ArtTurnedBox(&c, kScale * back * ux, kScale * back * uy, kScale * 6, kScale * length * 0.35, kScale * 14,
                     kScale * 16, angle, ramp, 8);
      };
      if ((front - back) * (ux + uy) < 0) {
        boiler();
        cab();
      } else {
        cab();
        boiler();
      }
      // A company stripe, drawn in the tint colour.
      ArtPoint a = ArtIso(kScale * back * ux, kScale * back * uy, kScale * 16), b2 = ArtIso(kScale * front * ux, kScale * front * uy, kScale * 14);
      c.Line(a.x, a.y, b2.x, b2.y, ImbTint(0));
      if (v.smoke) {
        const double ch = length / 2 - std::max<int>(2, v.chimneyOffset);
        ArtTurnedBox(&c, kScale * (ch * ux), kScale * (ch * uy), kScale * 16, kScale * 4, kScale * 4, kScale * 8, angle, kRampGrey, 2);
      }
    } else if (v.kind == kVehicleTender) {
      ArtTurnedBox(&c, 0, 0, kScale * 6, kScale * (length * 0.9), kScale * 13, kScale * 9, angle, kRampForest, 5);
      ArtTurnedBox(&c, 0, 0, kScale * 15, kScale * (length * 0.7), kScale * 9, kScale * 2, angle, kRampGrey, 1);  // coal
    } else {
      const int cargo = v.cargo < 0 ? 0 : v.cargo;
      const int ramp = cargoRamps[cargo % 8];
      switch (cargo % 4) {
        case 0:  // coach or box car
          ArtTurnedBox(&c, 0, 0, kScale * 6, kScale * (length * 0.95), kScale * 13, kScale * 14, angle, ramp, 7);
          break;
        case 1:  // open wagon with its load
          ArtTurnedBox(&c, 0, 0, kScale * 6, kScale * (length * 0.95), kScale * 13, kScale * 8, angle, ramp, 6);
          ArtTurnedBox(&c, 0, 0, kScale * 14, kScale * (length * 0.8), kScale * 10, kScale * 2, angle, cargoRamps[(cargo + 3) % 8], 10);
          break;
        case 2:  // tank
          ArtTurnedBox(&c, 0, 0, kScale * 6, kScale * (length * 0.9), kScale * 11, kScale * 11, angle, kRampSteel, 9);
          ArtTurnedBox(&c, 0, 0, kScale * 17, kScale * 4, kScale * 4, kScale * 3, angle, ramp, 8);
          break;
        default:  // flat car with crates
          ArtTurnedBox(&c, 0, 0, kScale * 6, kScale * (length * 0.95), kScale * 13, kScale * 3, angle, kRampWood, 6);
          ArtTurnedBox(&c, kScale * (-length * 0.2 * ux), kScale * (-length * 0.2 * uy), kScale * 9, kScale * (length * 0.3), kScale * 10, kScale * 8, angle, ramp, 8);
          ArtTurnedBox(&c, kScale * (length * 0.2 * ux), kScale * (length * 0.2 * uy), kScale * 9, kScale * (length * 0.3), kScale * 10, kScale * 8, angle, ramp, 8);
          break;
      }
    }
    set.images.push_back(ArtSpriteImage(c, kArtPaletteWorld));
  }
  return set;
}

ArtSet ArtFeatureSet(const KitFeatureSet& f) {
  ArtSet set{f.name, {}};
  for (int variant = 0; variant < 32; ++variant) {
    ArtCanvas c(96, 120, 48, 100);
    const double scale = 0.6 + 0.5 * (variant % 8) / 7.0;
    const uint32_t h = ArtHash(static_cast<uint32_t>(f.kind), static_cast<uint32_t>(variant), static_cast<uint32_t>(f.rotation));
    const double ox = static_cast<int>(h % 9) - 4.0;
    c.Ellipse(ox + 6, 4, 14 * scale, 5 * scale, ImbRemap(1));  // shadow
    const double th = 14 * scale;
    auto trunk = [&](double height, int ramp) { c.FillRect(static_cast<int>(ox) - 1, static_cast<int>(-height), 3, static_cast<int>(height) + 1, ImbIndex(ArtColour(ramp, 4))); };
    switch (f.kind) {
      case 1:  // oak: round crown
        trunk(th, kRampWood);
        c.Ellipse(ox, -th - 12 * scale, 13 * scale, 12 * scale, ImbIndex(ArtColour(kRampForest, 6)));
        c.Ellipse(ox - 3 * scale, -th - 15 * scale, 7 * scale, 6 * scale, ImbIndex(ArtColour(kRampForest, 9)));
        break;
      case 2:  // pine: stacked cones
        trunk(th * 0.6, kRampWood);
        for (int k = 0; k < 3; ++k) {
          const double base = -th * 0.5 - k * 11 * scale, wdt = (13 - 3 * k) * scale;
          c.FillPolygon({{ox - wdt, base}, {ox + wdt, base}, {ox, base - 16 * scale}}, ImbIndex(ArtColour(kRampForest, 4 + k)));
        }
        break;
      case 3:  // scrub: low bushes
        for (int k = 0; k < 3; ++k)
          c.Ellipse(ox - 8 * scale + k * 8 * scale, -5 * scale, 6 * scale, 5 * scale, ImbIndex(ArtColour(kRampGrass, 5 + k)));
        break;
      case 4:  // palm: tall trunk, fronds
        trunk(th * 2.2, kRampWood);
        for (int k = 0; k < 5; ++k) {
          const double a = kPi * (0.1 + 0.2 * k);
          c.Line(ox, -th * 2.2, ox - synth::Cos(a) * 16 * scale, -th * 2.2 + synth::Sin(a) * 6 * scale - 4, ImbIndex(ArtColour(kRampGrass, 6)));
        }
        break;
      case 5:  // cactus
        c.FillRect(static_cast<int>(ox) - 3, static_cast<int>(-26 * scale), 6, static_cast<int>(26 * scale), ImbIndex(ArtColour(kRampGrass, 5)));
        c.FillRect(static_cast<int>(ox) - 9, static_cast<int>(-18 * scale), 4, static_cast<int>(10 * scale), ImbIndex(ArtColour(kRampGrass, 6)));
        c.FillRect(static_cast<int>(ox) + 5, static_cast<int>(-22 * scale), 4, static_cast<int>(12 * scale), ImbIndex(ArtColour(kRampGrass, 6)));
        break;
      case 6:  // brush: dry tangle
        for (int k = 0; k < 7; ++k) c.Line(ox, 0, ox + (k - 3) * 3 * scale, -12 * scale, ImbIndex(ArtColour(kRampEarth, 8)));
        break;
      case 7:  // mesquite: wide flat crown
        trunk(th * 0.8, kRampWood);
        c.Ellipse(ox, -th * 0.8 - 5 * scale, 16 * scale, 6 * scale, ImbIndex(ArtColour(kRampGrass, 4)));
        break;
      case 8:  // rain forest: tall dense crown
        trunk(th * 1.6, kRampWood);
        c.Ellipse(ox, -th * 1.6 - 12 * scale, 15 * scale, 16 * scale, ImbIndex(ArtColour(kRampForest, 3)));
        c.Ellipse(ox + 4 * scale, -th * 1.6 - 18 * scale, 8 * scale, 7 * scale, ImbIndex(ArtColour(kRampForest, 7)));
        break;
      case 9:  // swamp: drooping crown over water
        c.Ellipse(ox, -2, 14 * scale, 4 * scale, ImbIndex(ArtColour(kRampTeal, 5)));
        trunk(th * 1.2, kRampEarth);
        c.Ellipse(ox, -th * 1.2 - 8 * scale, 12 * scale, 9 * scale, ImbIndex(ArtColour(kRampTeal, 4)));
        break;
      case 10:  // produce: orchard tree with fruit
        trunk(th, kRampWood);
        c.Ellipse(ox, -th - 9 * scale, 11 * scale, 9 * scale, ImbIndex(ArtColour(kRampGrass, 7)));
        for (int k = 0; k < 4; ++k) c.SetIndex(static_cast<int>(ox) - 6 + k * 4, static_cast<int>(-th - 8 * scale) + (k & 1) * 4, ArtColour(kRampBrick, 10));
        break;
      case 11:  // rubber: slim tall tree
        trunk(th * 1.8, kRampGrey);
        c.Ellipse(ox, -th * 1.8 - 8 * scale, 8 * scale, 11 * scale, ImbIndex(ArtColour(kRampForest, 5)));
        break;
      case 12:  // coffee: rows of bushes
        for (int k = 0; k < 3; ++k) c.Ellipse(ox - 10 + k * 10, -6 + k * 3, 5 * scale, 6 * scale, ImbIndex(ArtColour(kRampForest, 6)));
        break;
      default:  // city lot: paving and a small shed
        c.FillPolygon({{-28, 0}, {0, -14}, {28, 0}, {0, 14}}, ImbIndex(ArtColour(kRampRock, 8 + variant % 3)));
        if (variant % 2) ArtIsoBox(&c, -10, -10, 0, 20, 20, 10 + variant % 8, kRampBrick, 7);
        break;
    }
    set.images.push_back(ArtSpriteImage(c, kArtPaletteWorld));
  }
  return set;
}

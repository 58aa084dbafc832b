#include "tools/lib/synth_math.h"
#include "tools/lib/art_sprites.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "economy/company.h"
#include "sim/trains/vehicle_type.h"
#include "tools/lib/art_canvas.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"

namespace {

constexpr double kPi = 3.14159265358979;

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
  ArtPoint v;
  BuildingTurnToView(r, mx, my, &v.x, &v.y);
  return v;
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
  int fr, fc;
  if (!BuildingFrontCell(t, r, &fr, &fc)) return c;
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

// A box of a picture in the view axes of its rotation, corners (x0, y0) and
// (x1, y1); x0, y0 is the corner furthest from the viewer.
struct ViewBox {
  double x0, y0, x1, y1;
  double Dx() const { return x1 - x0; }
  double Dy() const { return y1 - y0; }
  ViewBox Inset(double m) const { return {x0 + m, y0 + m, x1 - m, y1 - m}; }
  ViewBox Union(const ViewBox& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// The view box of a map box given by two opposite corners, seen from the
// map point (fx, fy) in rotation r.
ViewBox TurnBox(int r, double fx, double fy, double x0, double y0, double x1, double y1) {
  const ArtPoint a = MapToView(x0 - fx, y0 - fy, r), b = MapToView(x1 - fx, y1 - fy, r);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void Box(ArtCanvas* c, const ViewBox& v, double z, double h, int ramp, int shade) {
  ArtIsoBox(c, v.x0, v.y0, z, v.Dx(), v.Dy(), h, ramp, shade);
}

void Roof(ArtCanvas* c, const ViewBox& v, double z, double rise, int ramp, int shade) {
  ArtIsoRoof(c, v.x0, v.y0, z, v.Dx(), v.Dy(), rise, v.Dx() >= v.Dy(), ramp, shade);
}

// A soft shadow on the ground, a little towards the viewer.
void GroundShadow(ArtCanvas* c, const ViewBox& v) {
  const double d = 12;
  c->Shadow({ArtIso(v.x0 + d, v.y0 + d, 0), ArtIso(v.x1 + d, v.y0 + d, 0), ArtIso(v.x1 + d, v.y1 + d, 0),
             ArtIso(v.x0 + d, v.y1 + d, 0)});
}

// A canvas with room for the ground of a view box and what stands on it up
// to height top.
ArtCanvas CanvasOver(const ViewBox& v, double top) {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  for (double x : {v.x0, v.x1})
    for (double y : {v.y0, v.y1})
      for (double z : {0.0, top}) {
        const ArtPoint p = ArtIso(x, y, z);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
  const int margin = 32;
  const int ox = static_cast<int>(std::ceil(-x0)) + margin, oy = static_cast<int>(std::ceil(-y0)) + margin;
  return ArtCanvas(ox + static_cast<int>(std::ceil(x1)) + margin, oy + static_cast<int>(std::ceil(y1)) + margin, ox,
                   oy);
}

// The solid cells a building set is drawn over, as (row, column) steps from
// the front cell of rotation r, each with whether it stands on land. The map
// loads a type's set by the type's name, so a set that several types share
// (the farms of one crop, the ports of the four orientations) stands on the
// cells that each of them has there, seen from its own front cell.
std::map<std::pair<int, int>, bool> SharedSolidCells(int type, int r) {
  std::map<std::pair<int, int>, bool> common;
  bool first = true;
  for (int u = 0; u < kBuildingTypeCount; ++u) {
    const BuildingType& t = g_BuildingTypes[u];
    if (std::strncmp(t.name, g_BuildingTypes[type].name, sizeof t.name) != 0) continue;
    int fr, fc;
    if (!BuildingFrontCell(t, r, &fr, &fc)) continue;
    std::map<std::pair<int, int>, bool> own;
    for (int row = 0; row < 10; ++row)
      for (int col = 0; col < 10; ++col)
        if (t.footprint[row][col] & (kCellSolidLand | kCellSolidWater))
          own[{row - fr, col - fc}] = (t.footprint[row][col] & kCellSolidLand) != 0;
    if (first) {
      common = own, first = false;
      continue;
    }
    for (auto i = common.begin(); i != common.end();) {
      const auto o = own.find(i->first);
      if (o == own.end()) {
        i = common.erase(i);
        continue;
      }
      i->second = i->second && o->second;
      ++i;
    }
  }
  return common;
}

const int kKindRamps[8] = {kRampBrick, kRampOrange, kRampTeal, kRampPurple,
                           kRampGold,  kRampSlate,  kRampForest, kRampEarth};

}  // namespace

ArtSet ArtBuildingSet(const KitBuildingSet& b) {
  const BuildingType& t = g_BuildingTypes[b.type];
  const int r = b.rotation;
  const bool low = b.lowDetail;
  ArtSet set{b.name, {}};
  if (t.kind == 0) {
    set.images.push_back(ArtSpriteImage(StationPicture(t, r, b.style, low), kArtPaletteWorld));
    // Parts: lamp posts that tell them apart, standing on the platform the
    // main picture already lays at the front cell.
    for (int part = 1; part <= 3; ++part) {
      ArtCanvas p(128, 120, 64, 80);
      for (int k = 0; k < part; ++k)
        Box(&p, TurnBox(r, 0, 0, -20 + k * 16, -4, -16 + k * 16, 0), 6, 24, kRampSteel, 6);
      set.images.push_back(ArtSpriteImage(p, kArtPaletteWorld));
    }
    return set;
  }
  // Drawn from the centre of the cell the map draws the picture from in this
  // rotation (the solid cell nearest the viewer), over the solid cells of
  // the footprint at the map's scale; fields and a port's water border are
  // the ground's.
  constexpr double kHalf = kBuildingTileUnits / 2;
  int fr = 9, fc = 9;
  BuildingFrontCell(t, r, &fr, &fc);
  int32_t fx = 0, fy = 0;
  BuildingCellCentre(t, fr, fc, &fx, &fy);
  struct Cell {
    ViewBox box;
    bool water;
  };
  std::vector<Cell> cells;
  int r0 = 10, c0 = 10, r1 = -10, c1 = -10;
  for (const auto& drawn : SharedSolidCells(b.type, r)) {
    const int dr = drawn.first.first, dc = drawn.first.second;
    const double mx = dc * kBuildingTileUnits, my = dr * kBuildingTileUnits;
    cells.push_back({TurnBox(r, 0, 0, mx - kHalf, my - kHalf, mx + kHalf, my + kHalf), !drawn.second});
    r0 = std::min(r0, dr), c0 = std::min(c0, dc), r1 = std::max(r1, dr), c1 = std::max(c1, dc);
  }
  if (cells.empty()) cells.push_back({{-kHalf, -kHalf, kHalf, kHalf}, false}), r0 = r1 = c0 = c1 = 0;
  // Back to front, so that nearer cells cover the ones behind them.
  std::sort(cells.begin(), cells.end(),
            [](const Cell& a, const Cell& b) { return a.box.x0 + a.box.y0 < b.box.x0 + b.box.y0; });
  ViewBox all = cells[0].box;
  for (const Cell& cell : cells) all = all.Union(cell.box);
  // One hall when the cells fill a rectangle of land.
  bool whole = static_cast<int>(cells.size()) == (r1 - r0 + 1) * (c1 - c0 + 1);
  for (const Cell& cell : cells) whole = whole && !cell.water;
  ArtCanvas c = CanvasOver(all, 200);
  const std::string name(t.name);
  const uint32_t h0 = ArtHash(static_cast<uint32_t>(b.type), 77);
  const char sign = t.name[0] ? t.name[0] : '?';
  const int ramp = kKindRamps[t.kind % 8];
  const double height = low ? 40 : 56;
  if (t.kind == 18 || name.rfind("hous", 0) == 0) {
    // A house: walls and a pitched roof, colours varying by type.
    const int walls[4] = {kRampSand, kRampBrick, kRampSnow, kRampWood};
    const int roofs[4] = {kRampBrick, kRampSlate, kRampForest, kRampEarth};
    const ViewBox house = all.Inset(22);
    const double wall = 40 + (h0 % 3) * 10;
    GroundShadow(&c, house);
    Box(&c, house, 0, wall, walls[h0 % 4], 8);
    Roof(&c, house.Inset(-6), wall, 32, roofs[(h0 >> 3) % 4], 6);
  } else if (whole) {
    // Industry: a hall over its cells, a shape of the kind (chimney, tank,
    // tower or gable), colour and the type's initial as a sign.
    const ViewBox hall = all.Inset(12);
    GroundShadow(&c, hall);
    Box(&c, hall, 0, height, ramp, 7);
    const double cx = hall.x0 + hall.Dx() * 0.25, cy = hall.y0 + hall.Dy() * 0.25;
    switch (t.emitterCount ? 4 : t.kind % 4) {
      case 4:
        break;  // the chimneys of its smoke points below
      case 0:
        Box(&c, {cx - 12, cy - 12, cx + 12, cy + 12}, height, 92, kRampBrick, 5);  // chimney
        break;
      case 1: {
        const ArtPoint top = ArtIso(cx, cy, height + 60);
        c.Ellipse(top.x, top.y + 20, 28, 40, ImbIndex(ArtColour(kRampSteel, 11)));  // tank
        c.Ellipse(top.x, top.y, 28, 14, ImbIndex(ArtColour(kRampSteel, 14)));
        break;
      }
      case 2:
        Box(&c, {cx - 20, cy - 20, cx + 20, cy + 20}, height, 60, kRampWood, 6);  // tower
        Roof(&c, {cx - 24, cy - 24, cx + 24, cy + 24}, height + 60, 24, kRampSlate, 5);
        break;
      default:
        Roof(&c, hall, height, 40, kRampSlate, 6);
        break;
    }
    Mark(&c, ArtIso(hall.x1, (hall.y0 + hall.y1) / 2, height / 2), sign, ramp);
  } else {
    // Solid cells that are no rectangle of land (a farm's buildings among
    // its fields, a port's quay and piers): a shed on each land cell, a deck
    // on each water cell, the sign on the nearest shed.
    const ViewBox* nearest = nullptr;
    for (const Cell& cell : cells) {
      if (cell.water) {
        Box(&c, cell.box.Inset(8), 0, 10, kRampWood, 6);
        continue;
      }
      const ViewBox shed = cell.box.Inset(18);
      GroundShadow(&c, shed);
      Box(&c, shed, 0, height * 0.8, ramp, 7);
      Roof(&c, shed.Inset(-4), height * 0.8, 28, kRampSlate, 6);
      nearest = &cell.box;
    }
    if (nearest) {
      const ViewBox shed = nearest->Inset(18);
      Mark(&c, ArtIso(shed.x1, (shed.y0 + shed.y1) / 2, height * 0.4), sign, ramp);
    } else {
      // Only piers: a harbour office on the nearest, with the sign.
      const ViewBox office = cells.back().box.Inset(34);
      Box(&c, office, 10, height * 0.6, ramp, 7);
      Roof(&c, office.Inset(-4), 10 + height * 0.6, 22, kRampSlate, 6);
      Mark(&c, ArtIso(office.x1, (office.y0 + office.y1) / 2, 10 + height * 0.3), sign, ramp);
    }
  }
  // Chimneys whose tops are the type's smoke points, so that the smoke the
  // map draws there rises out of them.
  for (uint32_t k = 0; k < t.emitterCount && k < 4; ++k) {
    const BuildingSpot spot = DecorationSpot(t.emitters[k]);
    const ArtPoint at = MapToView(spot.x - fx, spot.y - fy, r);
    const double half = t.kind == 18 ? 6 : 10;
    Box(&c, {at.x - half, at.y - half, at.x + half, at.y + half}, 30, spot.z - 30, kRampBrick, 5);
  }
  set.images.push_back(ArtSpriteImage(c, kArtPaletteWorld));
  if (const BuildingPartLayout* layout = BuildingPartLayoutOf(b.type)) {
    // Images 1 and 2: the two halves of the footprint, each drawn from its
    // own centre, where the map's two-piece drawing places it.
    for (int part = 0; part < 2; ++part) {
      const double hx0 = layout->half[part][0], hy0 = layout->half[part][1];
      const double hx1 = layout->half[part][2], hy1 = layout->half[part][3];
      const ViewBox half = TurnBox(r, (hx0 + hx1) / 2, (hy0 + hy1) / 2, hx0, hy0, hx1, hy1);
      ArtCanvas p = CanvasOver(half, 120);
      const ViewBox hall = half.Inset(12);
      Box(&p, hall, 0, height, ramp, 7 + part);
      Roof(&p, hall, height, 32, kRampSlate, 6);
      if (part == 1) Mark(&p, ArtIso(hall.x1, (hall.y0 + hall.y1) / 2, height / 2), sign, ramp);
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

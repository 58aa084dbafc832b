// The shared sets of the world's table that the map draws: smoke, building
// decorations, masts, bridges, flags and logos, city and station symbols.
#include <cmath>
#include <string>

#include "economy/company.h"
#include "tools/lib/synth_math.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_panel.h"
#include "tools/lib/art_sprites.h"

namespace {

// An animated sprite image: frames drawn by paint(canvas, frame).
template <class Paint>
ImbImage Animated(int frames, int ticksPer, int w, int h, int ox, int oy, Paint paint) {
  ImbImage im;
  im.palette = kArtPaletteWorld;
  for (int level = 0; level < 3; ++level) {
    ImbSequence seq;
    for (int f = 0; f < frames; ++f) {
      ArtCanvas c(w, h, ox, oy);
      paint(&c, f);
      seq.frames.push_back(level == 0 ? c.RleFrame(0) : c.Shrunk(level).RleFrame(level));
      for (int t = 0; t < ticksPer; ++t) seq.order.push_back(static_cast<uint8_t>(f));
    }
    seq.length = frames > 1 ? static_cast<uint32_t>(seq.order.size()) : 1;
    if (frames <= 1) seq.order.clear();
    for (int l = level; l < (level == 2 ? 6 : level + 1); ++l) im.sequenceIndex[l][0] = im.sequenceIndex[l][1] = level;
    im.sequences.push_back(seq);
  }
  return im;
}

// The emblem of a company logo slot: a shield of two colours with a device.
void Emblem(ArtCanvas* c, int slot, int size) {
  const int ramps[10] = {kRampBrick, kRampWater, kRampForest, kRampGold, kRampPurple, kRampOrange, kRampTeal, kRampSlate, kRampEarth, kRampGrey};
  const int a = ramps[slot % 10], b = ramps[(slot / 10 + slot * 3 + 1) % 10];
  const double s = size / 56.0;
  c->FillPolygon({{0, 0}, {56 * s, 0}, {56 * s, 30 * s}, {28 * s, 56 * s}, {0, 30 * s}}, ImbIndex(ArtColour(a, 8)));
  switch (slot % 4) {
    case 0: c->FillRect(0, static_cast<int>(18 * s), static_cast<int>(56 * s), static_cast<int>(10 * s), ImbIndex(ArtColour(b, 12))); break;
    case 1: c->FillRect(static_cast<int>(23 * s), 0, static_cast<int>(10 * s), static_cast<int>(50 * s), ImbIndex(ArtColour(b, 12))); break;
    case 2: c->Ellipse(28 * s, 24 * s, 13 * s, 13 * s, ImbIndex(ArtColour(b, 12))); break;
    default: c->FillPolygon({{28 * s, 6 * s}, {46 * s, 40 * s}, {10 * s, 40 * s}}, ImbIndex(ArtColour(b, 12))); break;
  }
  if (size >= 40) c->Text(static_cast<int>(20 * s), static_cast<int>(20 * s), std::to_string(slot), ArtColour(kRampGrey, 1), 1);
}

ImbImage Still(const ArtCanvas& c) { return ArtSpriteImage(c, kArtPaletteWorld); }

// Route-map symbols are drawn from their top-left corner, one size for all:
// the map takes the symbol size from image 1.
constexpr int kRouteSymbolSize = 15;

// A number centred in a symbol of the route map.
void CentredNumber(ArtCanvas* c, int n, uint8_t index) {
  const std::string text = std::to_string(n);
  ArtCanvas measure(32, 16, 0, 0);
  const int w = measure.Text(0, 0, text, index);
  c->Text((kRouteSymbolSize - w + 1) / 2, (kRouteSymbolSize - 7) / 2, text, index);
}

// A station disc: own blue, another company's brick, reached gold; under the
// pointer brighter with a white ring; numbered by its place on the route.
ImbImage StationDisc(int ramp, bool hover, int number) {
  ArtCanvas c(kRouteSymbolSize, kRouteSymbolSize, 0, 0);
  const double m = (kRouteSymbolSize - 1) / 2.0;
  c.Ellipse(m, m, m + 0.4, m + 0.4, ImbIndex(hover ? ArtColour(kRampSnow, 15) : ArtColour(kRampGrey, 2)));
  c.Ellipse(m, m, m - 1.2, m - 1.2, ImbIndex(ArtColour(ramp, hover ? 12 : 8)));
  if (number > 0) CentredNumber(&c, number, ArtColour(kRampSnow, 15));
  return Still(c);
}

// A waypoint diamond, numbered by its place on the route (0: none).
ImbImage WaypointDiamond(int ramp, int shade, int number) {
  ArtCanvas c(kRouteSymbolSize, kRouteSymbolSize, 0, 0);
  const double m = (kRouteSymbolSize - 1) / 2.0, e = kRouteSymbolSize - 0.5;
  c.FillPolygon({{m, 0}, {e, m}, {m, e}, {0, m}}, ImbIndex(ArtColour(kRampGrey, 2)));
  c.FillPolygon({{m, 1.5}, {e - 1.5, m}, {m, e - 1.5}, {1.5, m}}, ImbIndex(ArtColour(ramp, shade)));
  if (number > 0) CentredNumber(&c, number, ArtColour(kRampSnow, 15));
  return Still(c);
}

// Images 0-21 own stations, 22-43 other companies', 44-65 reached ones
// (each plain, at route places 1-10, then the same under the pointer); 66
// a plain waypoint, 67-76 waypoints at route places 1-10, 77 the waypoint
// candidate under the pointer.
std::vector<ImbImage> RouteStationSymbols() {
  std::vector<ImbImage> images;
  const int ramps[3] = {kRampWater, kRampBrick, kRampGold};
  for (int group = 0; group < 3; ++group)
    for (int i = 0; i < 22; ++i) images.push_back(StationDisc(ramps[group], i >= 11, i % 11));
  for (int n = 0; n <= 10; ++n) images.push_back(WaypointDiamond(kRampTeal, 6, n));
  images.push_back(WaypointDiamond(kRampSnow, 14, 0));
  return images;
}

// Arrows by heading (0 north, then clockwise in eighths), tip at the unit's
// point: 9-16 the selected train (orange, outlined white), 17-24 the other
// trains (steel); 0-8 plain grey arrows.
std::vector<ImbImage> RouteTrainSymbols() {
  std::vector<ImbImage> images;
  static const double kDir[8][2] = {{0, -1}, {0.7, -0.7}, {1, 0}, {0.7, 0.7}, {0, 1}, {-0.7, 0.7}, {-1, 0}, {-0.7, -0.7}};
  for (int i = 0; i < 25; ++i) {
    ArtCanvas c(15, 15, 7, 7);
    const int h = i >= 9 ? (i - 9) % 8 : i % 8;
    const double dx = kDir[h][0], dy = kDir[h][1];
    const bool selected = i >= 9 && i < 17;
    const int ramp = selected ? kRampOrange : i >= 17 ? kRampSteel : kRampGrey;
    auto arrow = [&](double k) {
      return std::vector<ArtPoint>{{dx * 6 * k, dy * 6 * k},
                                   {(-dy * 4 - dx * 4) * k, (dx * 4 - dy * 4) * k},
                                   {(dy * 4 - dx * 4) * k, (-dx * 4 - dy * 4) * k}};
    };
    c.FillPolygon(arrow(1.0), ImbIndex(selected ? ArtColour(kRampSnow, 15) : ArtColour(kRampGrey, 2)));
    c.FillPolygon(arrow(0.7), ImbIndex(ArtColour(ramp, 12)));
    images.push_back(Still(c));
  }
  return images;
}

// What a dragged symbol shows: 11 an own station, 33 another company's, 7 a
// waypoint, each ringed in white; the other frames plain grey discs.
std::vector<ImbImage> RouteDragFrames() {
  std::vector<ImbImage> images;
  for (int i = 0; i < 34; ++i) {
    if (i == 7) images.push_back(WaypointDiamond(kRampSnow, 14, 0));
    else images.push_back(StationDisc(i == 11 ? kRampWater : i == 33 ? kRampBrick : kRampSlate, i == 11 || i == 33, 0));
  }
  return images;
}

// Map steps of the eight directions (north first, clockwise).
const int kStepMapX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int kStepMapY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// A map vector in the drawing axes of view rotation r (ArtIso's x and y).
ArtPoint ArtMapToView(double mx, double my, int r) {
  switch (r & 3) {
    case 1: return {my, -mx};
    case 2: return {-mx, -my};
    case 3: return {-my, mx};
    default: return {mx, my};
  }
}

// The ends of a river bridge's run, drawn from the centre of its river cell
// (128 units a cell): straight bridges reach over the land cell on either
// side; diagonal ones from the river cell's far corner over the land cell
// the orientation names (1 north-east, 5 south-west, 3 north-west, 7
// south-east).
void BridgeRun(int v, int r, ArtPoint* a, ArtPoint* b) {
  int partner;
  if (v % 2 == 0) {
    partner = v % 4 == 0 ? 4 : 2;
    const ArtPoint u = ArtMapToView(kStepMapX[partner], kStepMapY[partner], r);
    *a = {-192 * u.x, -192 * u.y};
    *b = {192 * u.x, 192 * u.y};
    return;
  }
  partner = v == 1 ? 1 : v == 5 ? 5 : v == 3 ? 7 : 3;
  const ArtPoint u = ArtMapToView(kStepMapX[partner], kStepMapY[partner], r);
  *a = {-64 * u.x, -64 * u.y};
  *b = {192 * u.x, 192 * u.y};
}

enum DeckPart { kDeckBody, kDeckNearRailing };

// A deck from a to b at ground height (z 0, where trains run) with sleepers
// and rails on it, its girders in ramp; the body and the far railing, or
// only the near railing.
void BridgeDeck(ArtCanvas* c, ArtPoint a, ArtPoint b, bool twin, int ramp, DeckPart part) {
  const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
  const double ux = dx / length, uy = dy / length;
  // Across the deck, pointing to the viewer's side (larger x + y is nearer).
  double nx = -uy, ny = ux;
  if (nx + ny < 0 || (nx + ny == 0 && nx < 0)) nx = -nx, ny = -ny;
  const double half = twin ? 46 : 26;
  auto at = [&](double along, double across, double z) {
    return ArtIso(a.x + ux * along + nx * across, a.y + uy * along + ny * across, z);
  };
  auto railing = [&](double side, int shade) {
    for (double t = 6; t < length; t += 24) c->Line(at(t, side, 0).x, at(t, side, 0).y, at(t, side, 10).x, at(t, side, 10).y, ArtInk(ramp, shade));
    const ArtPoint p = at(0, side, 10), q = at(length, side, 10);
    c->Line(p.x, p.y, q.x, q.y, ArtInk(ramp, shade + 2));
  };
  if (part == kDeckNearRailing) {
    railing(half, 11);
    return;
  }
  // The girder's near face below the deck, then the deck of planks.
  c->FillPolygon({at(0, half, 0), at(length, half, 0), at(length, half, -12), at(0, half, -12)}, ArtInk(ramp, 5));
  c->FillPolygon({at(0, -half, 0), at(length, -half, 0), at(length, half, 0), at(0, half, 0)}, ArtInk(kRampWood, 9));
  const double centres[2] = {twin ? -20.0 : 0.0, twin ? 20.0 : 0.0};
  for (int k = 0; k < (twin ? 2 : 1); ++k) {
    const double o = centres[k];
    for (double t = 4; t + 6 <= length; t += 16)
      c->FillPolygon({at(t, o - 18, 0), at(t + 6, o - 18, 0), at(t + 6, o + 18, 0), at(t, o + 18, 0)}, ArtInk(kRampWood, 5));
    for (double side : {-10.0, 10.0}) {
      const ArtPoint p = at(0, o + side, 1), q = at(length, o + side, 1);
      c->Line(p.x, p.y, q.x, q.y, ArtInk(kRampSteel, 13));
    }
  }
  railing(-half, 8);
}

}  // namespace

std::vector<ImbImage> ArtLogoSet(int slot) {
  std::vector<ImbImage> images;
  for (int size : {56, 14}) {
    ArtCanvas e(size + 2, size + 2, 0, 0);
    Emblem(&e, slot, size);
    // The info panel draws the big one at its own corner: set in by the
    // frame's width, it stands on the panel's board.
    const int inX = size == 56 ? kArtLogoInsetX : 0, inY = size == 56 ? kArtLogoInsetY : 0;
    ArtCanvas c(size + 2 + inX, size + 2 + inY, 0, 0);
    for (int y = 0; y < e.height; ++y)
      for (int x = 0; x < e.width; ++x)
        if (e.Get(x, y).kind != ImbPixel::kSkip) c.Set(x + inX, y + inY, e.Get(x, y));
    images.push_back(ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}));
  }
  return images;
}

std::vector<ImbImage> ArtSharedSprites(int index) {
  if (index == 10 || index == 25 || index == 32 || index == 48) return ArtPanelSprites(index);
  std::vector<ImbImage> images;
  switch (index) {
    case 1:  // smoke puffs: grow and thin out
      for (int kind = 0; kind < 8; ++kind)
        images.push_back(Animated(8, 2, 48, 48, 24, 40, [&](ArtCanvas* c, int f) {
          const double r = 3 + f * 1.6 + kind * 0.3;
          c->Ellipse(0, -f * 3.0, r, r * 0.8, f < 5 ? ImbIndex(ArtColour(kind < 4 ? kRampGrey : kRampSnow, 9 + f)) : ImbRemap(2));
        }));
      // Image 8, fire: flames whose hot core is a tint run, so the colour
      // the map passes for a fire particle (by its frame) shows in it.
      images.push_back(Animated(8, 2, 48, 48, 24, 40, [&](ArtCanvas* c, int f) {
        const double flicker = synth::Sin(f * 1.7) * 1.5;
        c->FillPolygon({{-7, 0}, {-4 + flicker, -12.0 - f % 3}, {0, -7}, {3 - flicker, -15.0 + f % 2}, {7, 0}},
                       ImbIndex(ArtColour(kRampBrick, 9)));
        c->FillPolygon({{-4, 0}, {-1 + flicker * 0.5, -8.0 - f % 2}, {4, 0}}, ImbTint(0));
      }));
      break;
    case 24:  // decorations: smoke columns, sparks, steam, lights
      for (int kind = 0; kind < 16; ++kind)
        images.push_back(Animated(6, 3, 48, 80, 24, 72, [&](ArtCanvas* c, int f) {
          for (int k = 0; k < 4; ++k) {
            const int g = (f + k * 2) % 6;
            const double r = 3 + g;
            if (kind % 4 == 1) {
              // Sparks: tint runs in the decoration's colour, a gold glow
              // around them.
              c->SetIndex(k * 3 - 5, -g * 8, ArtColour(kRampGold, 15 - g));
              c->Set(k * 3 - 4, -g * 8, ImbTint(0));
            } else {
              c->Ellipse(synth::Sin(g + kind) * 3, -g * 10.0, r, r * 0.7, ImbIndex(ArtColour(kind % 4 == 2 ? kRampSnow : kRampGrey, 6 + g)));
            }
          }
        }));
      break;
    case 28: case 29: case 30: case 31:  // masts, by rotation
      // Images 0-3: one mast per orientation beside single track; 4-11: the
      // front (even) and back (odd) masts of a portal over double track.
      for (int i = 0; i < 12; ++i) {
        ArtCanvas c(96, 96, 48, 80);
        const int o = i < 4 ? i : (i - 4) / 2;
        const double a = ((o + index - 28) % 2 ? 1 : -1);
        if (i < 4) {
          c.FillRect(-1, -48, 3, 48, ImbIndex(ArtColour(kRampSteel, 6)));
          c.Line(0, -44, 14 * a, -44 + 7, ImbIndex(ArtColour(kRampSteel, 9)));
          c.Line(0, -40, 14 * a, -40 + 7, ImbIndex(ArtColour(kRampSteel, 9)));
        } else {
          const bool back = (i & 1) != 0;
          const double sx = back ? -20 * a : 20 * a, sy = back ? -10 : 10;
          c.FillRect(static_cast<int>(sx) - 1, static_cast<int>(sy) - 48, 3, 48, ImbIndex(ArtColour(kRampSteel, back ? 5 : 7)));
          c.Line(sx, sy - 46, 0, -46, ImbIndex(ArtColour(kRampSteel, 9)));
        }
        images.push_back(Still(c));
      }
      break;
    case 39: case 40: case 41: case 42: {  // bridge ends
      // 128 images, numbered as the track's bridge picture: 32 per bridge
      // type, 16 more for double track, 2 per orientation v (0-7); the even
      // image is the whole bridge with its track and far railing, the odd
      // one the near railing, drawn in front of trains.
      const int r = index - 39;
      const int typeRamps[4] = {kRampWood, kRampBrick, kRampSteel, kRampRock};
      for (int i = 0; i < 128; ++i) {
        const int type = i / 32, v = (i / 2) & 7;
        const bool dbl = (i / 16) & 1, front = i & 1;
        ArtCanvas c(448, 288, 224, 144);
        ArtPoint a, b;
        BridgeRun(v, r, &a, &b);
        BridgeDeck(&c, a, b, dbl, typeRamps[type], front ? kDeckNearRailing : kDeckBody);
        images.push_back(Still(c));
      }
      break;
    }
    case 50: case 51: case 52: case 53:    // spans
    case 54: case 55: case 56: case 57: {  // span ends
      // Drawn from the front corner of the cell, at the height of the span's
      // land ends: the deck with its track over the whole cell, a pier under
      // a middle cell, an abutment and a pier under an end. Span images are
      // the run's axis (0-3: north-south, north-east, east-west, north-west;
      // repeated), end images the direction towards land.
      const bool ends = index >= 54;
      const int r = index - (ends ? 54 : 50);
      for (int kind = 0; kind < 8; ++kind) {
        ArtCanvas c(288, 224, 144, 128);
        const ArtPoint centre{-64, -64};
        const int axis = ends ? kind : (kind & 3) == 0 ? 4 : (kind & 3) == 2 ? 2 : (kind & 3) == 1 ? 1 : 3;
        const ArtPoint u = ArtMapToView(kStepMapX[axis], kStepMapY[axis], r);
        const ArtPoint land{centre.x + 64 * u.x, centre.y + 64 * u.y}, water{centre.x - 64 * u.x, centre.y - 64 * u.y};
        if (ends) {
          ArtIsoBox(&c, land.x - 10, land.y - 10, -16, 20, 20, 10, kRampRock, 7);
          ArtIsoBox(&c, water.x - 8, water.y - 8, -56, 16, 16, 46, kRampRock, 6);
        } else {
          ArtIsoBox(&c, centre.x - 8, centre.y - 8, -56, 16, 16, 46, kRampRock, 6);
        }
        BridgeDeck(&c, water, land, false, kRampSteel, kDeckBody);
        BridgeDeck(&c, water, land, false, kRampSteel, kDeckNearRailing);
        images.push_back(Still(c));
      }
      break;
    }
    case 18: case 19: case 20: case 21:  // city symbols
      for (int kind = 0; kind < 8; ++kind) {
        ArtCanvas c(48, 48, 24, 40);
        c.FillPolygon({{-14, -10}, {0, -24}, {14, -10}}, ImbIndex(ArtColour(kRampBrick, 8 + kind % 4)));
        c.FillRect(-11, -10, 22, 12, ImbIndex(ArtColour(kRampSand, 11)));
        c.Text(-3, -8, std::string(1, static_cast<char>('1' + kind)), ArtColour(kRampGrey, 1));
        images.push_back(Still(c));
      }
      break;
    case 26:  // route-map station symbols
      return RouteStationSymbols();
    case 3: case 13:  // route-map train symbols (one item under two slots)
      return RouteTrainSymbols();
    case 4:  // route-map drag frames
      return RouteDragFrames();
    case 23:  // the file of logo slot 0, which the shared table names too
      return ArtLogoSet(0);
    case 11: case 12: case 43:  // logos at 56 and 14 pixels; flags
      for (int slot = 0; slot < kLogoSlots; ++slot) {
        const int size = index == 11 ? 56 : 14;
        ArtCanvas c(size + 24, size + 40, 0, 0);
        if (index == 12) {
          // A flag on a pole. The map draws it 19 pixels left of and 69 plus
          // the building's flag height above the point it flies over, so the
          // pole's foot stands 19 right of and 69 below the drawing position.
          ArtCanvas f(48, 76, 0, 0);
          f.FillRect(18, 24, 2, 46, ImbIndex(ArtColour(kRampSteel, 4)));
          ArtCanvas e(16, 16, 0, 0);
          Emblem(&e, slot, 14);
          for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
              if (e.Get(x, y).kind != ImbPixel::kSkip) f.Set(x + 20, y + 24 + static_cast<int>(synth::Sin(x * 0.5) * 1.5), e.Get(x, y));
          images.push_back(Still(f));
          continue;
        }
        Emblem(&c, slot, size);
        images.push_back(ImbStillImage(kArtPaletteWorld, {c.RleFrame(0)}, {0x3F}));
      }
      break;
    default:
      break;
  }
  return images;
}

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

constexpr double kPi = 3.14159265358979;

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
      // type, 16 more for double track, 2 per direction (0-3, and 4-7 for
      // the diagonals over a bending river); the even image is the ramp, the
      // odd one its near railing, drawn in front of trains.
      const int r = index - 39;
      const int typeRamps[4] = {kRampWood, kRampBrick, kRampSteel, kRampRock};
      for (int i = 0; i < 128; ++i) {
        const int type = i / 32, v = (i / 2) & 7, front = i & 1;
        const bool dbl = (i / 16) & 1;
        ArtCanvas c(160, 160, 80, 120);
        const int dir = ((v & 3) + r) & 3;  // the ramp's direction in the view
        const double width = dbl ? 40 : 24;
        const int ramp = typeRamps[type];
        if (!front) {
          ArtIsoBox(&c, -8, -8, 0, 16, 16, 30, ramp, 6);  // the abutment
          if (dir == 0) ArtIsoBox(&c, -width / 2, -32, 30, width, 64, 6, kRampWood, 7);
          else if (dir == 2) ArtIsoBox(&c, -32, -width / 2, 30, 64, width, 6, kRampWood, 7);
          else ArtTurnedBox(&c, 0, 0, 30, 80, width, 6, dir == 1 ? kPi / 4 : -kPi / 4, kRampWood, 7);
        } else {
          // The near railing: posts and a rail along the deck's front edge.
          for (int k = -2; k <= 2; ++k) {
            const double u = k * 14.0;
            ArtPoint p = dir == 0 ? ArtIso(width / 2, u, 36) : dir == 2 ? ArtIso(u, width / 2, 36)
                                                          : ArtIso(u * 0.7 + width / 3, (dir == 1 ? u : -u) * 0.7 + width / 3, 36);
            c.FillRect(static_cast<int>(p.x), static_cast<int>(p.y) - 8, 2, 8, ImbIndex(ArtColour(ramp, 10)));
          }
          ArtPoint a = dir == 0 ? ArtIso(width / 2, -30, 44) : dir == 2 ? ArtIso(-30, width / 2, 44) : ArtIso(-21 + width / 3, (dir == 1 ? -21 : 21) + width / 3, 44);
          ArtPoint b = dir == 0 ? ArtIso(width / 2, 30, 44) : dir == 2 ? ArtIso(30, width / 2, 44) : ArtIso(21 + width / 3, (dir == 1 ? 21 : -21) + width / 3, 44);
          c.Line(a.x, a.y, b.x, b.y, ImbIndex(ArtColour(ramp, 12)));
        }
        images.push_back(Still(c));
      }
      break;
    }
    case 50: case 51: case 52: case 53:    // spans
    case 54: case 55: case 56: case 57: {  // span ends
      const int family = index < 54 ? 1 : 2;
      const int r = index - (family == 1 ? 50 : 54);
      for (int kind = 0; kind < 8; ++kind) {
        ArtCanvas c(160, 160, 80, 120);
        const bool alongX = (kind + r) % 2 == 0;
        const int ramp = kind / 2 % 2 ? kRampSteel : kRampBrick;
        if (family == 1) {
          // An arch under the deck.
          for (int k = 0; k < 12; ++k) {
            const double t = (k + 0.5) / 12 * kPi;
            const double u = -32 + 64.0 * k / 12;
            ArtPoint p = alongX ? ArtIso(u, 0, 0) : ArtIso(0, u, 0);
            c.FillRect(static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 40, 5, static_cast<int>(40 - 30 * synth::Sin(t)), ImbIndex(ArtColour(ramp, 6)));
          }
        } else {
          // A pier under the span's end.
          ArtIsoBox(&c, -8, -8, 0, 16, 16, 30, ramp, 6);
        }
        if (alongX) ArtIsoBox(&c, -32, -12, 40, 64, 24, 6, kRampWood, 7);
        else ArtIsoBox(&c, -12, -32, 40, 24, 64, 6, kRampWood, 7);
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

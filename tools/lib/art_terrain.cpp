#include "tools/lib/synth_math.h"
#include "tools/lib/art_terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/lib/art_canvas.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

namespace {

constexpr int kTile = 64;
using Texel = std::function<uint8_t(int x, int y)>;

// Level s of a level-0 texture: the texel at the middle of each block.
std::vector<uint8_t> Level(const std::vector<uint8_t>& level0, int size0, int s) {
  const int n = size0 >> s, f = 1 << s;
  std::vector<uint8_t> out(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) out[static_cast<size_t>(y) * n + x] = level0[static_cast<size_t>(y * f + f / 2) * size0 + x * f + f / 2];
  return out;
}

std::vector<uint8_t> Texels(const Texel& t) {
  std::vector<uint8_t> out(static_cast<size_t>(kTile) * kTile);
  for (int y = 0; y < kTile; ++y)
    for (int x = 0; x < kTile; ++x) out[static_cast<size_t>(y) * kTile + x] = t(x, y);
  return out;
}

// A texture with its own frame at every level.
ImbImage Texture(const Texel& t, bool holes) {
  const std::vector<uint8_t> level0 = Texels(t);
  std::vector<ImbFrame> frames;
  std::vector<uint8_t> levels;
  for (int s = 0; s < 6; ++s) {
    frames.push_back(ImbPlainFrame(Level(level0, kTile, s), kTile >> s, kTile >> s, s, 0, 0, holes));
    levels.push_back(static_cast<uint8_t>(1u << s));
  }
  return ImbStillImage(kArtPaletteWorld, frames, levels);
}

// An animated texture: frame f of n at every level, ticksPer ticks each.
ImbImage AnimatedTexture(const std::function<uint8_t(int, int, int)>& t, int n, int ticksPer, bool holes) {
  std::vector<std::vector<uint8_t>> level0;
  for (int f = 0; f < n; ++f) level0.push_back(Texels([&](int x, int y) { return t(x, y, f); }));
  ImbImage im;
  im.palette = kArtPaletteWorld;
  for (int s = 0; s < 6; ++s) {
    ImbSequence seq;
    for (int f = 0; f < n; ++f)
      seq.frames.push_back(ImbPlainFrame(Level(level0[f], kTile, s), kTile >> s, kTile >> s, s, 0, 0, holes));
    for (int f = 0; f < n; ++f)
      for (int k = 0; k < ticksPer; ++k) seq.order.push_back(static_cast<uint8_t>(f));
    seq.length = static_cast<uint32_t>(seq.order.size());
    im.sequenceIndex[s][0] = static_cast<int32_t>(im.sequences.size());
    im.sequenceIndex[s][1] = static_cast<int32_t>(im.sequences.size());
    im.sequences.push_back(std::move(seq));
  }
  return im;
}

// Hue family and pattern of each terrain class.
struct ClassLook {
  int ramp, shade;
  int pattern;  // 0 speckle, 1 furrows, 2 ripples, 3 cracks, 4 blobs, 5 sparkle, 6 tufts
};
const ClassLook kClassLooks[kTerrainClassCount] = {
    {kRampGrass, 8, 6},  {kRampGrass, 6, 0},  {kRampForest, 8, 4}, {kRampEarth, 8, 1},  {kRampSand, 9, 2},
    {kRampRock, 8, 3},   {kRampSnow, 9, 5},   {kRampTeal, 6, 4},   {kRampOrange, 7, 2}, {kRampRock, 6, 3},
    {kRampSlate, 7, 3},  {kRampEarth, 5, 3},  {kRampGold, 7, 6},   {kRampForest, 6, 6}, {kRampPurple, 7, 0},
    {kRampBrick, 7, 1},  {kRampEarth, 10, 0}, {kRampSand, 6, 3},   {kRampWater, 7, 2},
};

uint8_t ClassTexel(int c, int variant, int x, int y) {
  const ClassLook& l = kClassLooks[c % kTerrainClassCount];
  const uint32_t h = ArtHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(c * 97 + variant));
  int s = l.shade + static_cast<int>(h % 3) - 1;
  switch (l.pattern) {
    case 1: s += ((x + y + variant * 3) / 4) % 2 ? 1 : -1; break;
    case 2: s += static_cast<int>(std::lround(1.2 * synth::Sin((x * 0.35 + y * 0.2) + variant))); break;
    case 3: if ((h >> 8) % 23 == 0 || ((x * 7 + y * 3 + variant * 11) % 41 == 0)) s -= 3; break;
    case 4: s += synth::Sin(x * 0.3 + variant) * synth::Cos(y * 0.27) > 0.5 ? -2 : 0; break;
    case 5: if ((h >> 8) % 31 == 0) s += 4; break;
    case 6: if ((h >> 8) % 13 == 0) s += 2; else if ((h >> 12) % 17 == 0) s -= 2; break;
    default: break;
  }
  return ArtColour(l.ramp, s);
}

// The ground set follows the numbering of the terrain type pictures.
ArtSet GroundSet() {
  TerrainTablesInit();
  int count = 0;
  for (int k = 0; k < kTerrainTypeCount; ++k) count = std::max(count, (TerrainTypePicture[k] & 0xFFFF) + 1);
  struct Look {
    int a = 0, b = 0, j = 0;
  };
  std::vector<Look> looks(static_cast<size_t>(count));
  for (int c = 0; c < kTerrainClassCount; ++c) {
    const TerrainClass& t = g_TerrainClasses[c];
    for (int k = t.groupStart[0]; k < t.plainEnd && k < kTerrainTypeCount; ++k) {
      const int p = TerrainTypePicture[k] & 0xFFFF;
      if (p < count) looks[p] = {c, c, k - t.groupStart[0]};
    }
    for (int d = c + 1; d < kTerrainClassCount; ++d) {
      if (t.blendStart[d] == 0) continue;
      for (int j = 0; j < t.blendCount[d]; ++j) {
        const int k = t.blendStart[d] + j;
        if (k >= kTerrainTypeCount) break;
        const int p = TerrainTypePicture[k] & 0xFFFF;
        if (p < count) looks[p] = {c, d, j};
      }
    }
  }
  ArtSet set{kGroundImageName, {}};
  for (const Look& l : looks) {
    set.images.push_back(Texture(
        [&](int x, int y) {
          if (l.a == l.b) return ClassTexel(l.a, l.j, x, y);
          // A blend: the higher class covers a part chosen by j (edge, corner
          // or scattered patches).
          bool high;
          switch (l.j % 4) {
            case 0: high = x + y > kTile; break;
            case 1: high = x > y; break;
            case 2: high = (x - 32) * (x - 32) + (y - 32) * (y - 32) < 24 * 24; break;
            default: high = ArtHash(x / 8, y / 8, l.j) % 2 == 0; break;
          }
          return ClassTexel(high ? l.b : l.a, l.j, x, y);
        },
        false));
  }
  return set;
}

// Exit points of a tile: edge middles and corners, clockwise from north.
const double kExits[8][2] = {{32, 0}, {64, 0}, {64, 32}, {64, 64}, {32, 64}, {0, 64}, {0, 32}, {0, 0}};

struct Along {
  double distance, offset, arc;
};

// Where a texel lies against the path from exit a to exit b through the
// tile centre.
Along PathAt(int a, int b, double px, double py) {
  const double ax = kExits[a][0], ay = kExits[a][1], bx = kExits[b][0], by = kExits[b][1];
  Along best{1e9, 0, 0};
  double arc = 0, lx = ax, ly = ay;
  for (int i = 0; i <= 64; ++i) {
    const double t = i / 64.0;
    const double x = (1 - t) * (1 - t) * ax + 2 * t * (1 - t) * 32 + t * t * bx;
    const double y = (1 - t) * (1 - t) * ay + 2 * t * (1 - t) * 32 + t * t * by;
    arc += synth::Hypot(x - lx, y - ly);
    lx = x;
    ly = y;
    const double tx = 2 * (1 - t) * (32 - ax) + 2 * t * (bx - 32), ty = 2 * (1 - t) * (32 - ay) + 2 * t * (by - 32);
    const double tl = synth::Hypot(tx, ty);
    const double d = synth::Hypot(px - x, py - y);
    if (d < best.distance) best = {d, tl > 0 ? ((px - x) * ty - (py - y) * tx) / tl : 0, arc};
  }
  return best;
}

uint8_t TrackTexel(int a, int b, int x, int y, bool twin) {
  const Along p = PathAt(a, b, x + 0.5, y + 0.5);
  const double o = p.offset;
  const double bed = twin ? 23 : 12;
  if (std::fabs(o) > bed) return 0;
  uint8_t texel = ArtColour(kRampRock, 6 + static_cast<int>(ArtHash(x, y, 5) % 3));  // ballast
  const double centres[2] = {twin ? -10.0 : 0.0, twin ? 10.0 : 0.0};
  for (int k = 0; k < (twin ? 2 : 1); ++k) {
    const double d = o - centres[k];
    if (std::fabs(d) < 9 && std::fmod(p.arc, 8.0) < 3.0) texel = ArtColour(kRampWood, 5);  // sleeper
    if (std::fabs(std::fabs(d) - 5) < 1.0) texel = ArtColour(kRampSteel, 13);              // rail
  }
  return texel;
}

}  // namespace

int ArtTrackPiece(int a, int b) {
  if (a > b) std::swap(a, b);
  int index = 0;
  for (int i = 0; i < 8; ++i)
    for (int j = i + 1; j < 8; ++j) {
      if (i == a && j == b) return index;
      ++index;
    }
  return 0;
}

std::vector<ArtSet> ArtTerrainSets(const std::function<bool(const std::string& name)>& want) {
  auto wanted = [&](const char* name) { return !want || want(name); };
  std::vector<ArtSet> sets;
  if (wanted(kGroundImageName)) sets.push_back(GroundSet());
  for (int twin = 0; twin < 2; ++twin) {
    if (!wanted(twin ? kDoubleTrackImageName : kTrackImageName)) continue;
    ArtSet s{twin ? kDoubleTrackImageName : kTrackImageName, {}};
    for (int a = 0; a < 8; ++a)
      for (int b = a + 1; b < 8; ++b)
        s.images.push_back(Texture([&](int x, int y) { return TrackTexel(a, b, x, y, twin != 0); }, true));
    sets.push_back(std::move(s));
  }
  // Borders: a dashed band along each edge of the mask.
  ArtSet borders{kTerritoryImageName, {}};
  for (int mask = 0; mask < 16 && wanted(kTerritoryImageName); ++mask)
    borders.images.push_back(Texture(
        [&](int x, int y) -> uint8_t {
          const int d[4] = {y, 63 - x, 63 - y, x};
          const int along[4] = {x, y, x, y};
          for (int e = 0; e < 4; ++e)
            if ((mask >> e & 1) && d[e] < 3 && (along[e] / 6) % 2 == 0) return ArtColour(kRampPurple, d[e] == 1 ? 12 : 8);
          return 0;
        },
        true));
  if (wanted(kTerritoryImageName)) sets.push_back(std::move(borders));
  // Rivers: a band from the centre to each edge in the mask.
  auto riverTexel = [](int mask, int x, int y, int frame) -> uint8_t {
    const double cx = x + 0.5 - 32, cy = y + 0.5 - 32;
    bool wet = cx * cx + cy * cy < 11 * 11;
    if ((mask & 1) && cy < 0 && std::fabs(cx) < 10) wet = true;
    if ((mask & 2) && cx > 0 && std::fabs(cy) < 10) wet = true;
    if ((mask & 4) && cy > 0 && std::fabs(cx) < 10) wet = true;
    if ((mask & 8) && cx < 0 && std::fabs(cy) < 10) wet = true;
    if (!wet) return 0;
    const int ripple = ((x + y * 2 + frame * 3) % 12 == 0) ? 3 : 0;
    return ArtColour(kRampWater, 8 + ripple + static_cast<int>(ArtHash(x, y, 9) % 2));
  };
  ArtSet river{kPlainWaterImageNames[0], {}};
  ArtSet riverAnim{kAnimatedWaterImageNames[0], {}};
  for (int mask = 0; mask < 16; ++mask) {
    if (wanted(kPlainWaterImageNames[0]))
      river.images.push_back(Texture([&](int x, int y) { return riverTexel(mask, x, y, 0); }, true));
    if (wanted(kAnimatedWaterImageNames[0]))
      riverAnim.images.push_back(AnimatedTexture([&](int x, int y, int f) { return riverTexel(mask, x, y, f); }, 5, 2, true));
  }
  // Ocean: the water class's plain pictures, deeper blue for later ones.
  const int oceanCount = std::max(1, g_TerrainClasses[kTerrainWater].plainEnd - g_TerrainClasses[kTerrainWater].groupStart[0]);
  auto oceanTexel = [](int j, int x, int y, int frame) {
    const double wave = synth::Sin((x + frame * 4) * 0.39 + y * 0.2) + synth::Sin(y * 0.45 - frame * 0.39);
    return ArtColour(kRampWater, 6 - j % 3 + (wave > 1.2 ? 3 : wave < -1.3 ? -1 : 0));
  };
  ArtSet ocean{kPlainWaterImageNames[1], {}};
  ArtSet oceanAnim{kAnimatedWaterImageNames[1], {}};
  for (int j = 0; j < oceanCount; ++j) {
    if (wanted(kPlainWaterImageNames[1]))
      ocean.images.push_back(Texture([&](int x, int y) { return oceanTexel(j, x, y, 0); }, false));
    if (wanted(kAnimatedWaterImageNames[1]))
      oceanAnim.images.push_back(AnimatedTexture([&](int x, int y, int f) { return oceanTexel(j, x, y, f); }, 16, 1, false));
  }
  // Beach: sand along the land edges and foam lapping in and out.
  ArtSet beach{kAnimatedWaterImageNames[2], {}};
  for (int mask = 0; mask < 16 && wanted(kAnimatedWaterImageNames[2]); ++mask)
    beach.images.push_back(AnimatedTexture(
        [&](int x, int y, int f) -> uint8_t {
          const int d[4] = {y, 63 - x, 63 - y, x};
          int nearest = 99;
          for (int e = 0; e < 4; ++e)
            if (mask >> e & 1) nearest = std::min(nearest, d[e]);
          const double reach = 8 + 3 * synth::Sin(f * 2 * 3.14159265 / 32);
          if (nearest < 6) return ArtColour(kRampSand, 10 + static_cast<int>(ArtHash(x, y, 3) % 2));
          if (nearest < reach) return ArtColour(kRampSnow, 12);
          return 0;
        },
        32, 1, true));
  for (ArtSet* s : {&river, &ocean, &riverAnim, &oceanAnim, &beach})
    if (wanted(s->name.c_str())) sets.push_back(std::move(*s));
  // Strata: bands of rock under the ground, 128 x 128 at level 0.
  const int strataRamps[5][3] = {{kRampRock, kRampSteel, kRampRock},
                                 {kRampEarth, kRampRock, kRampEarth},
                                 {kRampWater, kRampTeal, kRampWater},
                                 {kRampEarth, kRampSand, kRampEarth},
                                 {kRampEarth, kRampGrass, kRampEarth}};
  for (int i = 0; i < 5; ++i) {
    if (!wanted(kStrataImageNames[i])) continue;
    ArtSet s{kStrataImageNames[i], {}};
    for (int v = 0; v < 4; ++v) {
      std::vector<uint8_t> px(128 * 128);
      for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
          const int band = static_cast<int>((y + 6 * synth::Sin(x * 0.05 + v)) / 16);
          const int ramp = strataRamps[i][((band % 3) + 3) % 3];
          px[y * 128 + x] = ArtColour(ramp, 5 + (band & 1) * 2 + static_cast<int>(ArtHash(x, y, i * 4 + v) % 2));
        }
      s.images.push_back(ImbStillImage(kArtPaletteWorld, {ImbPlainFrame(px, 128, 128, 0, 0, 0, false)}, {0x3F}));
    }
    sets.push_back(std::move(s));
  }
  return sets;
}

// The fill textures, also one of the shared sets.
std::vector<ImbImage> ArtFillTextures() {
  std::vector<ImbImage> images;
  for (int i = 0; i < 16; ++i) {
    std::vector<uint8_t> px(128 * 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) px[y * 128 + x] = ClassTexel(i, 0, x, y);
    images.push_back(ImbStillImage(kArtPaletteWorld, {ImbPlainFrame(px, 128, 128, 0, 0, 0, false)}, {0x3F}));
  }
  return images;
}

#include "tools/lib/synth_math.h"
#include "tools/lib/art_terrain.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/lib/art_canvas.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"
#include "world/track/track_drawing.h"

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

// Levels 0 to count - 1 of a texture, each a frame of its own.
void AddLevels(const std::vector<uint8_t>& level0, int count, bool holes, std::vector<ImbFrame>* frames,
               std::vector<uint8_t>* levels) {
  for (int s = 0; s < count; ++s) {
    frames->push_back(ImbPlainFrame(Level(level0, kTile, s), kTile >> s, kTile >> s, s, 0, 0, holes));
    levels->push_back(static_cast<uint8_t>(1u << s));
  }
}

// A texture with its own frame at every level.
ImbImage Texture(const Texel& t, bool holes) {
  std::vector<ImbFrame> frames;
  std::vector<uint8_t> levels;
  AddLevels(Texels(t), 6, holes, &frames, &levels);
  return ImbStillImage(kArtPaletteWorld, frames, levels);
}

// Level s of a level-0 overlay by coverage: a texel is drawn in `ink` when
// at least `keep` eighths of its block are drawn, else it is a hole. Thin
// beds survive where sampling one texel a block would fall beside them.
std::vector<uint8_t> CoverageLevel(const std::vector<uint8_t>& level0, int size0, int s, int keep, uint8_t ink) {
  const int n = size0 >> s, f = 1 << s;
  std::vector<uint8_t> out(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      int drawn = 0;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) drawn += level0[static_cast<size_t>(y * f + j) * size0 + x * f + i] != 0;
      if (drawn * 8 >= keep * f * f) out[static_cast<size_t>(y) * n + x] = ink;
    }
  return out;
}

// A track picture. Down to level 3 as any texture. The farthest zoom draws a
// tile in a few pixels, each sampling one texel a step apart: the 2 x 2
// level would show a bed through the middle as all or nothing, so levels 4
// and 5 share one 4 x 4 frame made by coverage, whose bed is wide enough for
// those samples to land on it, drawn in dark ballast to read as a line
// against any ground.
ImbImage TrackTexture(const Texel& t) {
  const std::vector<uint8_t> level0 = Texels(t);
  std::vector<ImbFrame> frames;
  std::vector<uint8_t> levels;
  AddLevels(level0, 4, true, &frames, &levels);
  const std::vector<uint8_t> far = CoverageLevel(level0, kTile, 4, 3, ArtColour(kRampRock, 3));
  frames.push_back(ImbPlainFrame(far, kTile >> 4, kTile >> 4, 4, 0, 0, true));
  levels.push_back(static_cast<uint8_t>(3u << 4));
  return ImbStillImage(kArtPaletteWorld, frames, levels);
}

// By class, as the class names read; class 6, the ground of a new map, is
// meadow.
const ArtTerrainLook kClassLooks[kTerrainClassCount] = {
    {kRampEarth, 10, 6},  // clear land (the land along the shore)
    {kRampGrass, 9, 6},   // grassland
    {kRampEarth, 8, 1},   // farmland
    {kRampForest, 9, 6},  // woodland
    {kRampForest, 7, 4},  // forest
    {kRampGrass, 6, 4},   // hills
    {kRampGrass, 8, 0},   // meadow
    {kRampRock, 8, 3},    // mountains
    {kRampSand, 9, 2},    // desert
    {kRampGold, 8, 1},    // grain field (a grain farm's)
    {kRampGrey, 12, 1},   // cotton field (a cotton plantation's)
    {kRampGrass, 10, 1},  // cane field (a sugar plantation's)
    {kRampSnow, 9, 5},    // snowfield
    {kRampSlate, 9, 6},   // tundra
    {kRampGold, 6, 6},    // scrubland
    {kRampSand, 11, 2},   // sand dunes
    {kRampBrick, 6, 3},   // badlands
    {kRampSnow, 11, 3},   // glacier
    {kRampWater, 7, 2},   // water
};

uint8_t ClassTexel(int c, int variant, int x, int y) {
  const ArtTerrainLook& l = kClassLooks[c % kTerrainClassCount];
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

// Shore pieces by the world's neighbour-run shapes, drawn for the run that
// starts north-east (the other quarters turn the picture): 0 the north-east
// corner, 1 the east side, 2 east and south, 3 east, south and west, 4 all
// round; 5-7 the alternatives of 0-2. Sand along the land, foam lapping in
// and out over 32 frames, water (0) beyond.
uint8_t BeachTexel(int shape, int x, int y, int frame) {
  const int s = shape >= 5 ? shape - 5 : shape;
  const int d[4] = {y, 63 - x, 63 - y, x};  // to the north, east, south, west side
  int nearest;
  if (s == 0) {
    nearest = static_cast<int>(synth::Hypot(d[0], d[1]));  // a quarter circle round the corner
  } else {
    const int sides[5] = {0, 2, 6, 14, 15};
    nearest = 99;
    for (int e = 0; e < 4; ++e)
      if (sides[s] >> e & 1) nearest = std::min(nearest, d[e]);
  }
  const int wobble = shape >= 5 ? static_cast<int>(3 * synth::Sin((x + y) * 0.2)) : 0;
  const double reach = 22 + wobble + 3 * synth::Sin(frame * 2 * 3.14159265 / 32);
  if (nearest < 16 + wobble) return ArtColour(kRampSand, 10 + static_cast<int>(ArtHash(x, y, 3) % 2));
  if (nearest < reach) return ArtColour(kRampSnow, 12);
  return 0;
}

constexpr int kRiverPieces = 18;

struct GroundLook {
  int a = 0, b = 0, j = 0;  // the class, the blend's higher class (a when plain), the variant
};

// The look of each picture of the ground set: the numbering of the terrain
// type pictures.
std::vector<GroundLook> GroundLooks() {
  TerrainTablesInit();
  int count = 0;
  for (int k = 0; k < kTerrainTypeCount; ++k) count = std::max(count, (TerrainTypePicture[k] & 0xFFFF) + 1);
  std::vector<GroundLook> looks(static_cast<size_t>(count));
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
  return looks;
}

// The ground set follows the numbering of the terrain type pictures.
ArtSet GroundSet() {
  const std::vector<GroundLook> looks = GroundLooks();
  const int count = static_cast<int>(looks.size());
  // Pictures drawn only as overlays: each class's two border pieces (group
  // 2: a corner and a side, whose part of the tile shows the class), and the
  // shore class's beach pieces on water (group 3: sand along the land).
  std::vector<int> overlay(static_cast<size_t>(count), -1);
  for (int c = 0; c < kTerrainWater; ++c) {
    const TerrainClass& t = g_TerrainClasses[c];
    for (int g = 0; g < t.groupCount[2]; ++g) {
      const int p = TerrainTypePicture[t.groupStart[2] + g] & 0xFFFF;
      if (p < count) overlay[static_cast<size_t>(p)] = g;
    }
  }
  const TerrainClass& shore = g_TerrainClasses[0];
  for (int g = 0; g < shore.groupCount[3]; ++g) {
    const int p = TerrainTypePicture[shore.groupStart[3] + g] & 0xFFFF;
    if (p < count) overlay[static_cast<size_t>(p)] = 100 + g;
  }
  ArtSet set{kGroundImageName, {}};
  for (size_t p = 0; p < looks.size(); ++p) {
    const GroundLook& l = looks[p];
    if (overlay[p] >= 100) {
      set.images.push_back(Texture([&](int x, int y) { return BeachTexel(overlay[p] - 100, x, y, 0); }, true));
      continue;
    }
    if (overlay[p] >= 0) {
      set.images.push_back(Texture(
          [&](int x, int y) -> uint8_t {
            // Ragged edges, so borders between classes do not run straight.
            const int rag = static_cast<int>(ArtHash(x / 4, y / 4, 7) % 5);
            const bool in = overlay[p] == 0 ? (x - (63 - y)) > 24 + rag : y < 20 + rag;  // NE corner, north side
            return in ? ClassTexel(l.a, l.j, x, y) : 0;
          },
          true));
      continue;
    }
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

// Ballast, sleepers and rails at an offset o across the track and a length
// arc along it.
uint8_t BedTexel(double o, double arc, int x, int y, bool twin) {
  const double bed = twin ? 23 : 12;
  if (std::fabs(o) > bed) return 0;
  uint8_t texel = ArtColour(kRampRock, 6 + static_cast<int>(ArtHash(x, y, 5) % 3));  // ballast
  const double centres[2] = {twin ? -10.0 : 0.0, twin ? 10.0 : 0.0};
  for (int k = 0; k < (twin ? 2 : 1); ++k) {
    const double d = o - centres[k];
    if (std::fabs(d) < 9 && std::fmod(arc, 8.0) < 3.0) texel = ArtColour(kRampWood, 5);  // sleeper
    if (std::fabs(std::fabs(d) - 5) < 1.0) texel = ArtColour(kRampSteel, 13);              // rail
  }
  return texel;
}

uint8_t TrackTexel(int a, int b, int x, int y, bool twin) {
  const Along p = PathAt(a, b, x + 0.5, y + 0.5);
  return BedTexel(p.offset, p.arc, x, y, twin);
}

// Track along the straight from (ax, ay) to (bx, by), running on past b by
// the bed's half width so that pieces meeting there join.
uint8_t SegmentTexel(double ax, double ay, double bx, double by, int x, int y, bool twin, double* offset) {
  const double px = x + 0.5, py = y + 0.5, dx = bx - ax, dy = by - ay;
  const double length = synth::Hypot(dx, dy);
  const double t = ((px - ax) * dx + (py - ay) * dy) / length;
  if (t < 0 || t > length + (twin ? 23 : 12)) return 0;
  *offset = ((px - ax) * dy - (py - ay) * dx) / length;
  return BedTexel(*offset, t, x, y, twin);
}

// The drawing of one frame of the world's track pictures: the exits of a
// piece (two exits curve through the centre, others run straight to it), or
// the corners a neighbour's diagonal cuts (bit 0 north-east, 1 south-east, 2
// south-west, 3 north-west).
struct TrackDrawing {
  int kind = 0;  // 0 nothing, 1 exits, 2 corners
  int mask = 0;
};

uint8_t TrackFrameTexel(const TrackDrawing& d, int x, int y, bool twin) {
  if (d.kind == 0) return 0;
  int exits[8], n = 0;
  for (int e = 0; e < 8; ++e)
    if (d.mask >> e & 1) exits[n++] = e;
  if (d.kind == 1 && n == 2) return TrackTexel(exits[0], exits[1], x, y, twin);
  static const double kCorners[4][2] = {{64, 0}, {64, 64}, {0, 64}, {0, 0}};
  uint8_t best = 0;
  double bestOffset = 1e9;
  auto consider = [&](double ax, double ay, double bx, double by) {
    double o = 0;
    const uint8_t t = SegmentTexel(ax, ay, bx, by, x, y, twin, &o);
    if (t && std::fabs(o) < bestOffset) best = t, bestOffset = std::fabs(o);
  };
  if (d.kind == 1) {
    for (int i = 0; i < n; ++i) consider(kExits[exits[i]][0], kExits[exits[i]][1], 32, 32);
  } else {
    for (int c = 0; c < 4; ++c) {
      if (!(d.mask >> c & 1)) continue;
      // The diagonal through the corner, across the line to the centre.
      const double qx = kCorners[c][0], qy = kCorners[c][1], ux = -(qy - 32) / 32, uy = (qx - 32) / 32;
      consider(qx - 40 * ux, qy - 40 * uy, qx + 40 * ux, qy + 40 * uy);
    }
  }
  return best;
}

// What each frame of the track sets shows, from the world's frame tables.
std::vector<TrackDrawing> TrackFrames(bool twin) {
  std::vector<TrackDrawing> frames(twin ? kCornerJointFrame + 4 : kCornerJointFrame);
  auto put = [&](int frame, int kind, int mask) {
    if (frame >= 0 && frame < static_cast<int>(frames.size()) && frames[static_cast<size_t>(frame)].kind == 0)
      frames[static_cast<size_t>(frame)] = {kind, mask};
  };
  for (int m = 1; m < 256; ++m) {
    const TrackFrameCell c = TrackShapeFrameCell(static_cast<uint8_t>(m));
    if (c.row < kTrackFrameRows) put(g_TrackFrameTable[c.row][c.col], 1, m);
  }
  for (int m = 1; m < 16; ++m) {
    const TrackFrameCell c = g_TrackCornerFrameCells[m];
    if (c.row < kTrackFrameRows) put(g_TrackFrameTable[c.row][c.col], 2, m);
  }
  if (twin)
    for (int c = 0; c < 4; ++c) put(kCornerJointFrame + c, 2, 1 << c);
  return frames;
}

}  // namespace

int ArtTrackPiece(int a, int b) {
  const TrackFrameCell c = TrackShapeFrameCell(static_cast<uint8_t>((1u << (a & 7)) | (1u << (b & 7))));
  if (a == b || c.row >= kTrackFrameRows || g_TrackFrameTable[c.row][c.col] == kTrackNoFrame) return -1;
  return g_TrackFrameTable[c.row][c.col];
}

std::vector<ArtSet> ArtTerrainSets(const std::vector<std::string>& only) {
  auto want = [&only](const char* name) { return only.empty() || std::find(only.begin(), only.end(), name) != only.end(); };
  std::vector<ArtSet> sets;
  if (want(kGroundImageName)) sets.push_back(GroundSet());
  for (int twin = 0; twin < 2; ++twin) {
    ArtSet s{twin ? kDoubleTrackImageName : kTrackImageName, {}};
    if (!want(s.name.c_str())) continue;
    for (const TrackDrawing& d : TrackFrames(twin != 0))
      s.images.push_back(TrackTexture([&](int x, int y) { return TrackFrameTexel(d, x, y, twin != 0); }));
    sets.push_back(s);
  }
  // Borders by the world's neighbour-run shapes, for the run that starts
  // north-east: 0 the north-east corner, 1 the east side, 2 east and south, 3
  // east, south and west, 4 all round; a dashed band along those sides.
  ArtSet borders{kTerritoryImageName, {}};
  for (int shape = 0; shape < 5 && want(borders.name.c_str()); ++shape)
    borders.images.push_back(Texture(
        [&](int x, int y) -> uint8_t {
          static const int kSides[5] = {3, 2, 6, 14, 15};
          const int d[4] = {y, 63 - x, 63 - y, x};
          const int along[4] = {x, y, x, y};
          for (int e = 0; e < 4; ++e) {
            if (!(kSides[shape] >> e & 1) || d[e] >= 5 || (along[e] / 8) % 2 != 0) continue;
            if (shape == 0 && (x < 52 || y > 11)) continue;  // the corner alone
            return ArtColour(kRampPurple, d[e] == 1 || d[e] == 2 ? 13 : 8);
          }
          return 0;
        },
        true));
  if (want(borders.name.c_str())) sets.push_back(borders);
  // Rivers: a band from the centre to the sides each piece of the world
  // reaches, for quarter 0: straights north-south (0, 9, 12, 15, 16, 17),
  // bends north-east (1, 2, 10, 11, 13, 14), a stream joining from the east
  // (3, 5), a crossing (4), an end to the south (6), a mouth from the south
  // into water (7) and one onto land to the north (8).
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
  static const int kRiverPieceSides[kRiverPieces] = {5, 3, 3, 7, 15, 7, 4, 4, 1, 5, 3, 3, 5, 3, 3, 5, 5, 5};
  ArtSet river{kPlainWaterImageNames[0], {}};
  for (int piece = 0; piece < kRiverPieces && want(river.name.c_str()); ++piece)
    river.images.push_back(Texture([&](int x, int y) { return riverTexel(kRiverPieceSides[piece], x, y, piece); }, true));
  // The animated style lists the pieces frame by frame.
  ArtSet riverAnim{kAnimatedWaterImageNames[0], {}};
  for (int f = 0; f < 5 && want(riverAnim.name.c_str()); ++f)
    for (int piece = 0; piece < kRiverPieces; ++piece)
      riverAnim.images.push_back(
          Texture([&](int x, int y) { return riverTexel(kRiverPieceSides[piece], x, y, piece + f); }, true));
  // Ocean: the water class's plain pictures, deeper blue for later ones. The
  // animated style lists them frame after frame, 16 frames, as the map paint
  // picks them (picture + frame x 4).
  const int oceanCount = std::max(1, g_TerrainClasses[kTerrainWater].plainEnd - g_TerrainClasses[kTerrainWater].groupStart[0]);
  auto oceanTexel = [](int j, int x, int y, int frame) {
    const double wave = synth::Sin((x + frame * 4) * 0.39 + y * 0.2) + synth::Sin(y * 0.45 - frame * 0.39);
    return ArtColour(kRampWater, 6 - j % 3 + (wave > 1.2 ? 3 : wave < -1.3 ? -1 : 0));
  };
  ArtSet ocean{kPlainWaterImageNames[1], {}};
  ArtSet oceanAnim{kAnimatedWaterImageNames[1], {}};
  for (int j = 0; j < oceanCount && want(ocean.name.c_str()); ++j)
    ocean.images.push_back(Texture([&](int x, int y) { return oceanTexel(j, x, y, 0); }, false));
  for (int f = 0; f < kArtOceanFrames && want(oceanAnim.name.c_str()); ++f)
    for (int j = 0; j < kArtOceanPicturesPerFrame; ++j)
      oceanAnim.images.push_back(Texture([&](int x, int y) { return oceanTexel(j, x, y, f); }, false));
  // Beach of the animated style: the eight shore pieces of the ground set,
  // frame by frame.
  ArtSet beach{kAnimatedWaterImageNames[2], {}};
  for (int f = 0; f < 32 && want(beach.name.c_str()); ++f)
    for (int shape = 0; shape < 8; ++shape)
      beach.images.push_back(Texture([&](int x, int y) { return BeachTexel(shape, x, y, f); }, true));
  for (ArtSet* set : {&river, &ocean, &riverAnim, &oceanAnim, &beach})
    if (want(set->name.c_str())) sets.push_back(std::move(*set));
  // Strata: bands of rock under the ground, 128 x 128 at level 0.
  const int strataRamps[5][3] = {{kRampRock, kRampSteel, kRampRock},
                                 {kRampEarth, kRampRock, kRampEarth},
                                 {kRampWater, kRampTeal, kRampWater},
                                 {kRampEarth, kRampSand, kRampEarth},
                                 {kRampEarth, kRampGrass, kRampEarth}};
  for (int i = 0; i < 5; ++i) {
    ArtSet s{kStrataImageNames[i], {}};
    if (!want(s.name.c_str())) continue;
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
    sets.push_back(s);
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

ArtTerrainLook ArtTerrainClassLook(int terrainClass) {
  return kClassLooks[terrainClass >= 0 && terrainClass < kTerrainClassCount ? terrainClass : 0];
}

std::vector<uint8_t> ArtGroundPictureColours() {
  std::vector<uint8_t> colours;
  for (const GroundLook& l : GroundLooks()) colours.push_back(ArtColour(kClassLooks[l.a].ramp, kClassLooks[l.a].shade));
  return colours;
}

#include "world/buildings/building_sprites.h"

#include <cstring>

#include "world/buildings/building_type.h"

namespace {

// Types drawn in two pieces: the power station grounds and the airports.
// The interface colour entry sparks glow in: the first of the interface
// oranges (entries 7-17), the most yellow.
constexpr uint8_t kSparkColour = 7;

constexpr int kLayoutTypes[] = {89, 119, 120, 121};
constexpr int kLayoutCount = sizeof kLayoutTypes / sizeof kLayoutTypes[0];
BuildingPartLayout g_Layouts[kLayoutCount];

constexpr uint16_t kSolid = kCellSolidLand | kCellSolidWater;

// The box of a type's solid cells in map units around its main cell's centre
// (the whole footprint for a type without solid cells).
void SolidBox(const BuildingType& t, int32_t box[4]) {
  int r0 = 10, c0 = 10, r1 = -1, c1 = -1;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c)
      if (t.footprint[r][c] & kSolid) {
        if (r < r0) r0 = r;
        if (c < c0) c0 = c;
        if (r > r1) r1 = r;
        if (c > c1) c1 = c;
      }
  if (r1 < 0) {
    r0 = 10 - (t.height ? t.height : 1), c0 = 10 - (t.width ? t.width : 1);
    r1 = c1 = 9;
  }
  constexpr int32_t half = kBuildingTileUnits / 2;
  int32_t x0, y0, x1, y1;
  BuildingCellCentre(t, r0, c0, &x0, &y0);
  BuildingCellCentre(t, r1, c1, &x1, &y1);
  box[0] = x0 - half, box[1] = y0 - half, box[2] = x1 + half, box[3] = y1 + half;
}

// The offset in base pixels from the centre of the front cell of rotation r
// to the map point (x, y, z) given from the main cell's centre.
void FromFrontCell(const BuildingType& t, int r, int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy) {
  int row = 9, col = 9;  // set when a front cell is found; the start values only quiet the optimiser
  int32_t fx = 0, fy = 0;
  if (BuildingFrontCell(t, r, &row, &col)) BuildingCellCentre(t, row, col, &fx, &fy);
  BuildingSpotToScreen(r, x - fx, y - fy, z, sx, sy);
}

int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void Put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

void BuildingTurnToView(int rotation, double mx, double my, double* vx, double* vy) {
  switch (rotation & 3) {
    case 1: *vx = my, *vy = -mx; break;
    case 2: *vx = -mx, *vy = -my; break;
    case 3: *vx = -my, *vy = mx; break;
    default: *vx = mx, *vy = my; break;
  }
}

void BuildingSpotToScreen(int rotation, int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy) {
  double vx, vy;
  BuildingTurnToView(rotation, x, y, &vx, &vy);
  const int32_t tx = static_cast<int32_t>(vx), ty = static_cast<int32_t>(vy);
  *sx = (tx - ty) / 2;
  *sy = (tx + ty) / 4 - z / 2;
}

bool BuildingFrontCell(const BuildingType& t, int rotation, int* row, int* col) {
  // The placement's score: the cell furthest along the view's depth, the
  // view's x breaking ties; the first best in its scan order wins.
  bool found = false;
  double best = 0;
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c) {
      if (!(t.footprint[r][c] & kSolid)) continue;
      double vx, vy;
      BuildingTurnToView(rotation, c, r, &vx, &vy);
      const double depth = (vx + vy) * 1000 + vx;
      if (!found || depth > best) found = true, best = depth, *row = r, *col = c;
    }
  return found;
}

void BuildingCellCentre(const BuildingType& t, int row, int col, int32_t* x, int32_t* y) {
  *x = (col - (9 - t.mainCellI)) * kBuildingTileUnits;
  *y = (row - (9 - t.mainCellJ)) * kBuildingTileUnits;
}

// Data bytes of an effect point: image, interface colour, then per rotation
// the x and y offsets as little-endian 16-bit words.
uint8_t DecorationImage(const BuildingEffectPoint& e) { return e.data[0]; }
uint8_t DecorationColour(const BuildingEffectPoint& e) { return e.data[1]; }

bool DecorationOffset(const BuildingEffectPoint& e, int rotation, int32_t* dx, int32_t* dy) {
  const uint8_t* p = e.data + 2 + 4 * (rotation & 3);
  *dx = Get16(p);
  *dy = Get16(p + 2);
  return *dx != kNoDecorationOffset;
}

BuildingSpot DecorationSpot(int e) {
  if (e < 0 || e >= kBuildingEffectPointCount) return {0, 0, 0};
  const int type = ClampBuildingType(g_BuildingEffectPoints[e].type);
  const BuildingType& t = g_BuildingTypes[type];
  int k = 0;
  for (int i = 0; i < e; ++i) k += g_BuildingEffectPoints[i].type == g_BuildingEffectPoints[e].type;
  int32_t box[4];
  SolidBox(t, box);
  // Chimneys stand in a row along the north of the hall, rising well above
  // it (a house's above its roof).
  return {box[0] + (box[2] - box[0]) * (20 + 25 * k) / 100, box[1] + (box[3] - box[1]) / 4, t.kind == 18 ? 110 : 140};
}

int32_t BuildingFlagHeight(int type) {
  const BuildingType& t = g_BuildingTypes[ClampBuildingType(type)];
  if (t.kind == 0) return 16;  // over the station hall's roof
  if (t.kind == 18) return 0;  // houses are low
  return 24;                   // over an industry's hall
}

const BuildingPartLayout* BuildingPartLayoutOf(int type) {
  for (int i = 0; i < kLayoutCount; ++i)
    if (kLayoutTypes[i] == type) return &g_Layouts[i];
  return nullptr;
}

void BuildingSpritesInit() {
  for (int e = 0; e < kBuildingEffectPointCount; ++e) {
    BuildingEffectPoint& p = g_BuildingEffectPoints[e];
    const BuildingType& t = g_BuildingTypes[ClampBuildingType(p.type)];
    // Smoke (images 0, 4 and 8...), sparks (1, 5...), steam (2, 6...) or
    // haze by the kind; sparks are tinted, by an interface orange.
    p.data[0] = static_cast<uint8_t>(t.kind % 16);
    p.data[1] = p.data[0] % 4 == 1 ? kSparkColour : 0;
    const BuildingSpot s = DecorationSpot(e);
    for (int r = 0; r < 4; ++r) {
      int32_t sx, sy;
      FromFrontCell(t, r, s.x, s.y, s.z, &sx, &sy);
      Put16(p.data + 2 + 4 * r, sx);
      Put16(p.data + 4 + 4 * r, sy);
    }
  }
  for (int i = 0; i < kLayoutCount; ++i) {
    BuildingPartLayout& l = g_Layouts[i];
    std::memset(&l, 0, sizeof l);
    const BuildingType& t = g_BuildingTypes[kLayoutTypes[i]];
    int32_t box[4];
    SolidBox(t, box);
    // Halves along the longer side.
    const bool alongX = box[2] - box[0] >= box[3] - box[1];
    for (int part = 0; part < 2; ++part) {
      int32_t h[4] = {box[0], box[1], box[2], box[3]};
      if (alongX) {
        const int32_t mid = (box[0] + box[2]) / 2;
        (part ? h[0] : h[2]) = mid;
      } else {
        const int32_t mid = (box[1] + box[3]) / 2;
        (part ? h[1] : h[3]) = mid;
      }
      for (int k = 0; k < 4; ++k) l.half[part][k] = static_cast<int16_t>(h[k]);
    }
    for (int r = 0; r < 4; ++r) {
      int32_t depth[2], sx[2], sy[2];
      for (int part = 0; part < 2; ++part) {
        const int32_t cx = (l.half[part][0] + l.half[part][2]) / 2, cy = (l.half[part][1] + l.half[part][3]) / 2;
        FromFrontCell(t, r, cx, cy, 0, &sx[part], &sy[part]);
        depth[part] = sy[part];
      }
      // The half further back is drawn first; images 1 and 2 hold halves 0
      // and 1 (image 0 stays the whole building for pictures of it).
      const int first = depth[0] <= depth[1] ? 0 : 1;
      for (int n = 0; n < 2; ++n) {
        const int part = n == 0 ? first : 1 - first;
        l.image[r][n] = static_cast<uint8_t>(1 + part);
        l.dx[r][n] = static_cast<int16_t>(sx[part]);
        l.dy[r][n] = static_cast<int16_t>(sy[part]);
      }
    }
  }
}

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

// The unturned footprint of a type in map units around its main cell's centre.
void FootprintBox(const BuildingType& t, int32_t box[4]) {
  const int32_t w = t.width ? t.width : 1, h = t.height ? t.height : 1;
  const int32_t mc = 9 - t.mainCellI, mr = 9 - t.mainCellJ;
  box[0] = (10 - w - mc) * 64 - 32;
  box[1] = (10 - h - mr) * 64 - 32;
  box[2] = (9 - mc) * 64 + 32;
  box[3] = (9 - mr) * 64 + 32;
}

int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void Put16(uint8_t* p, int32_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

}  // namespace

void BuildingSpotToScreen(int rotation, int32_t x, int32_t y, int32_t z, int32_t* sx, int32_t* sy) {
  for (int i = 0; i < (rotation & 3); ++i) {
    const int32_t t = x;
    x = -y;
    y = t;
  }
  *sx = (x - y) / 2;
  *sy = (x + y) / 4 - z / 2;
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
  FootprintBox(t, box);
  // Chimneys stand in a row along the back of the hall, rising well above it.
  return {box[0] + (box[2] - box[0]) * (20 + 25 * k) / 100, box[1] + (box[3] - box[1]) / 4, 80};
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
      BuildingSpotToScreen(r, s.x, s.y, s.z, &sx, &sy);
      Put16(p.data + 2 + 4 * r, sx);
      Put16(p.data + 4 + 4 * r, sy);
    }
  }
  for (int i = 0; i < kLayoutCount; ++i) {
    BuildingPartLayout& l = g_Layouts[i];
    std::memset(&l, 0, sizeof l);
    int32_t box[4];
    FootprintBox(g_BuildingTypes[kLayoutTypes[i]], box);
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
        BuildingSpotToScreen(r, cx, cy, 0, &sx[part], &sy[part]);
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

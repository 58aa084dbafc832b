/*
 * Plants, thins and cuts the ground features, which live in two bit fields of a cell: the kind in
 * b2 and the density, or a variant number for some kinds, in b3. TreeBrush takes the kind to plant
 * from the global PlantedFeatureKind, not from a parameter. PlantRandomTreesRect writes scrub
 * itself but goes through the brush for town lots, so it swaps that global for the call. Both draw
 * from Random as they walk the cells, so the order of loops and tests decides which cell gets
 * which draw.
 */
#include "world/terrain/ground_features.h"

#include <cstdlib>

#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"
#include "world/map/tile_overlay.h"

int32_t PlantedFeatureKind = 1;

namespace {

constexpr int kScrub = 3;
constexpr int kTownLot = 13;

// Percent chance, by the planted kind, that the brush passes a cell over, so
// that a stroke thins out as real woods do.
const int kSkipChance[14] = {0, 60, 60, 60, 70, 75, 80, 92, 60, 60, 0, 0, 0, 0};

int KindOf(const MapCell& c) { return c.b2 & kCellGroundKindMask; }
int DensityOf(const MapCell& c) { return c.b3 & kCellDensityMask; }
// Both setters keep the other bits of the byte, which hold flags, and cut a value too large for
// the field down to its low bits.
void SetKind(MapCell& c, int kind) {
  c.b2 = static_cast<uint8_t>((c.b2 & ~kCellGroundKindMask) | (kind & kCellGroundKindMask));
}
void SetDensity(MapCell& c, int density) {
  c.b3 = static_cast<uint8_t>((c.b3 & ~kCellDensityMask) | (density & kCellDensityMask));
}
bool HasGroundFlag(int32_t x, int32_t y) { return MapCellAt(x, y)->b3 & kCellGroundFlag; }

// A town lot faces a side without ground flag, so its front meets open ground.
void PlantTownLot(int32_t x, int32_t y, MapCell& cell) {
  // Cleared first, so that each early return below leaves the cell without a lot.
  SetKind(cell, 0);
  // Ruling out the map's edge also makes the four neighbour reads below valid.
  if (x <= 0 || y <= 0 || x >= g_MapWidth - 1 || y >= g_MapHeight - 1 || !HasGroundFlag(x, y)) return;
  int v;
  do v = Random(0, 5);
  while (v == 3);
  const int g = (HasGroundFlag(x, y - 1) ? 1 : 0) | (HasGroundFlag(x + 1, y) ? 2 : 0) |
                (HasGroundFlag(x, y + 1) ? 4 : 0) | (HasGroundFlag(x - 1, y) ? 8 : 0);
  // With no flagged side, or no open one, there is no lot; this also guarantees that the search
  // below finds an open side.
  if (g == 0 || g == 15) return;
  const int s = Random(0, 3);
  int j = s;
  for (int k = 0; k < 4; ++k) {
    j = (s + k) % 4;
    if (!(g & (1 << j))) break;
  }
  // The variant and the side opposite the open one share the density field. With only side 1
  // flagged and a start at s = 1, the search stops at j = 2; for v = 2 the field gets 2 * 4 + 0 =
  // 8.
  SetDensity(cell, v * 4 + (j + 2) % 4);
  SetKind(cell, kTownLot);
}

}  // namespace

void TreeBrush(int32_t x, int32_t y, int32_t radius, int32_t amount, int32_t refresh) {
  const int planted = PlantedFeatureKind;
  // The range check also guards the index into kSkipChance.
  if (!g_MapCells || planted < 0 || planted > 13) return;
  for (int32_t cx = x - radius; cx <= x + radius; ++cx) {
    for (int32_t cy = y - radius; cy <= y + radius; ++cy) {
      MapCell* at = MapCellOnMap(cx, cy);
      if (!at) continue;
      MapCell& cell = *at;
      // The cast drops the fraction, so a cell counts as inside while its distance is below radius
      // + 1.
      const int32_t d = static_cast<int32_t>(DistanceF(static_cast<float>(x), static_cast<float>(y),
                                                       static_cast<float>(cx), static_cast<float>(cy)));
      if (d > radius) continue;
      const int cls = TerrainClassOfType(MapCellTerrain(cell));
      if (cls == kTerrainWater || (cls == 0 && planted != 4)) continue;
      // An amount of 0 gets past this test, which is how PlantRandomTreesRect puts town lots on
      // flagged cells.
      if (amount > 0 && (cell.b3 & kCellGroundFlag)) continue;
      // The draw happens only for amounts from -19 to 19, but there even for a kind whose chance
      // is 0. Swapping the two tests would change the sequence of draws.
      if (std::abs(amount) <= 19 && Random(0, 100) < kSkipChance[planted]) continue;
      if (KindOf(cell) == 0) {
        SetKind(cell, planted);
        SetDensity(cell, 0);
      } else if (amount > 0) {
        SetKind(cell, planted);
      }
      const int kind = KindOf(cell);
      // Scrub and lots are cut whole by any negative amount, since their density field is no count
      // that could be thinned.
      if ((kind == kScrub || kind == kTownLot) && amount < 0) {
        SetKind(cell, 0);
      } else if (planted == kScrub) {
        if (amount >= 0)
          SetDensity(cell, Random(0, 31));
        else
          SetKind(cell, 0);
      } else if (planted == kTownLot) {
        if (amount >= 0)
          PlantTownLot(cx, cy, cell);
        else
          SetKind(cell, 0);
      } else if (planted >= 10 && planted <= 12) {
        if (amount >= 0) {
          int v;
          do v = Random(0, 8);
          while (v >= 3 && v <= 6);
          SetDensity(cell, v);
        } else {
          SetKind(cell, 0);
        }
      } else {
        // For the remaining kinds density is a count from 1 to 8: 7 + 3 is held at 8, while 2 - 5
        // empties the cell.
        int32_t n = DensityOf(cell) + amount;
        if (n > 8) n = 8;
        if (n < 1)
          SetKind(cell, 0);
        else
          SetDensity(cell, n);
      }
    }
  }
  if (refresh) TileFlagsRefreshRect(x - radius - 1, y - radius - 1, x + radius + 1, y + radius + 1);
}

void PlantRandomTreesRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!g_MapCells || !ClampRectToMap(&x0, &y0, &x1, &y1)) return;
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      MapCell& cell = *MapCellAt(x, y);
      if (KindOf(cell) == kScrub || KindOf(cell) == kTownLot) {
        SetKind(cell, 0);
        SetDensity(cell, 0);
      }
      if (KindOf(cell) != 0) continue;
      const int cls = TerrainClassOfType(MapCellTerrain(cell));
      if (!(cell.b3 & kCellGroundFlag)) {
        const TreeChance& chance = g_TreeChance[cls];
        if (Random(0, 100) >= chance.percent) continue;
        SetKind(cell, kScrub);
        // The draw is brought to the scale of the weights; a scale of 0 or less is not divided by.
        const int32_t v = chance.scale > 0.0f
                              ? static_cast<int32_t>(static_cast<float>(Random(0, 9999)) / chance.scale)
                              : Random(0, 9999);
        int density = 0, sum = 0;
        // Takes the first index whose running sum reaches v: with weights 10 and 20, v = 25 passes
        // 10, stops at 30 and gives density 1. If the sum stays below v, density remains 0.
        for (int i = 0; i < 32; ++i) {
          sum += chance.weights[i];
          if (v - sum < 1) {
            density = i;
            break;
          }
        }
        SetDensity(cell, density);
      } else if (cls == 17 && Random(0, 100) < 60) {
        const int32_t kept = PlantedFeatureKind;
        // TreeBrush reads the kind from this global, so the user's choice is set aside and put
        // back. Its refresh is off because the whole rectangle is refreshed at the end.
        PlantedFeatureKind = kTownLot;
        TreeBrush(x, y, 0, 0, 0);
        PlantedFeatureKind = kept;
      }
    }
  }
  TileFlagsRefreshRect(x0, y0, x1, y1);
}

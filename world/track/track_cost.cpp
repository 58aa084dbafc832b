/*
 * Prices a single cell of a route in one of three ways: a flat price for a water span, a table
 * price for a bridge span, or ordinary track summed from two half pieces, electrification and
 * features, then scaled by terrain and economy. The company, track and bridge settings come from
 * globals, and so do the two unit prices, which must be set for the company and territory before a
 * cell is priced. A second entry point takes the settings as arguments, sets the unit prices
 * itself and restores the settings.
 */
#include "world/track/track_cost.h"

#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/buildings/industry_tables.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_step.h"

int32_t g_TrackPieceCost = 0;
int32_t g_TrackElectrificationCost = 0;

namespace {

constexpr int kModifierTrack = 9;
constexpr int kModifierElectrification = 11;
constexpr int kModifierBridge = 14;

// Dollars by bridge type 1-4: double track, single track.
constexpr int32_t kBridgePrice[5][2] = {{0, 0}, {90000, 60000}, {300000, 200000}, {225000, 150000}, {150000, 100000}};
constexpr float kEconomyFactor[5] = {0.8f, 0.9f, 1.0f, 1.1f, 1.2f};
constexpr int32_t kWaterSpanPrice = 120000;

// A bridge type outside the table (a command may carry 5-7) costs nothing
// here; the route refuses such bridges as a whole.
inline int32_t BridgePrice(int32_t type, int32_t column) {
  return type >= 1 && type <= 4 ? kBridgePrice[type][column] : 0;
}

inline float Modifier(int kind, int32_t company, int32_t territory) {
  return static_cast<float>(GetRateModifier(kind, company, 0, territory));
}

inline int32_t Trunc(double v) { return SaturateToInt(v); }

// The half piece from the centre to side a: built new, or an existing side
// upgraded from single to double track, which counts as extra too.
void HalfPiece(const TrackPiece* piece, int32_t a, int32_t half, bool single, int32_t& cost, int32_t& extra) {
  // With half at 2000, a new straight side costs 2000 as single and 3000 as double track, while
  // doubling an existing single side costs 2000 and puts 1000 of that in extra as well. Both
  // outputs are added to, so the calls for two sides sum up.
  double upgrade = 0;
  int32_t h;
  if (piece && (piece->exits & (1u << a))) {
    if ((piece->flags & kTrackDouble) || single) {
      h = 0;
    } else {
      h = half;
      upgrade = 0.5;
    }
  } else {
    h = single ? half : Trunc(1.5 * half);
  }
  // Odd sides are the diagonals, whose half piece is longer by about the square root of 2: a new
  // double one at half 2000 comes to 3000 * 1.4 = 4200.
  if (a & 1) {
    cost = Trunc(h * 1.4 + cost);
    extra = Trunc(upgrade * h * 1.4 + extra);
  } else {
    cost += h;
    extra = Trunc(upgrade * h + extra);
  }
}

}  // namespace

void TrackSetCellPrices(int32_t company, int32_t territory) {
  g_TrackPieceCost = Trunc(Modifier(kModifierTrack, company, territory) * 2000.0f);
  g_TrackElectrificationCost =
      Trunc(static_cast<float>(g_TrackElectrificationBase) * Modifier(kModifierElectrification, company, territory));
}

void TrackCellCost(int32_t x, int32_t y, int32_t sideA, int32_t sideB, int32_t bridgeKind, int32_t waterStage,
                   int32_t* costOut, int32_t* extraOut) {
  const MapCell& cell = *MapCellAt(x, y);
  const TrackPiece* piece = GetTrackPiece(cell.track_piece);
  const int32_t company = g_TrackBuildCompany;
  int32_t cost = 0, extra = 0;
  // Any water stage takes precedence over the bridge kind, and neither water cells nor bridge
  // spans get the terrain and economy factors of the last branch.
  if (waterStage != 0) {
    // A span over water is paid once, by the first route over it.
    if (!(cell.b3 & kCellWaterSpan))
      cost = Trunc(Modifier(kModifierBridge, company, cell.territory) * static_cast<float>(kWaterSpanPrice));
  } else if (TrackBridgeKindIsSpan(bridgeKind)) {
    // Bridge type 1 is priced as single track whatever the setting, so it costs 60000 times the
    // modifier, not 90000.
    bool single = g_TrackSingleTrack != 0 || g_TrackBridgeType == 1;
    const float m = Modifier(kModifierBridge, company, cell.territory);
    bool replaced = true;
    if ((cell.b2 & kCellRiverBridge) && piece) {
      if (piece->owner != company) {
        replaced = false;  // crossing another company's bridge costs nothing
      } else if (((piece->flags & kTrackDouble) || single) && piece->bridge_type == g_TrackBridgeType) {
        replaced = false;  // the bridge there already serves
      } else {
        extra = Trunc(static_cast<float>(BridgePrice(piece->bridge_type, piece->flags & kTrackDouble)) * m);
      }
    }
    if (replaced) cost = Trunc(static_cast<float>(BridgePrice(g_TrackBridgeType, single ? 1 : 0)) * m);
  } else {
    bool single = g_TrackSingleTrack != 0;
    // Type 1 again counts as single. This matters even where half is 0, because single also picks
    // the electrification rate below.
    if (bridgeKind != 0 && !single) single = g_TrackBridgeType == 1;
    // Bridge approaches and ends carry no track price.
    const int32_t half = (bridgeKind == 1 || bridgeKind == 3 || bridgeKind == 5 || bridgeKind == 6)
                             ? 0 : g_TrackPieceCost;
    if (bridgeKind == 0 && (cell.b2 & kCellRiverBridge) && piece) single = (piece->flags & kTrackDouble) != 0;
    // The test for -1 has to come before the mask, since -1 & 7 is 7, a real side.
    if (sideA != -1) {
      sideA &= 7;
      HalfPiece(piece, sideA, half, single, cost, extra);
      // Electrification is charged along with side A and not again for side B. With E at 1000 and
      // double track, e is 1500; if the piece already has side A, the cell pays 1950, of which 450
      // is extra.
      if (g_TrackElectrified && !(piece && (piece->flags & kTrackElectrified))) {
        const bool pieceDouble = piece && (piece->flags & kTrackDouble);
        const int32_t e = single && !pieceDouble ? g_TrackElectrificationCost
                                                 : Trunc(1.5 * g_TrackElectrificationCost);
        if (piece && (piece->exits & (1u << sideA))) {
          cost = Trunc(1.3 * e + cost);
          extra = Trunc(0.3 * e + extra);
        } else {
          cost += e;
        }
      }
    }
    if (sideB != -1) HalfPiece(piece, sideB & 7, half, single, cost, extra);
    if (!(cell.b2 & kCellTrack)) cost += TileFeatureCount(&cell) * 1000;
    const float terrain = g_TerrainClasses[TerrainClassOfType(MapCellTerrain(cell))].trackCostFactor;
    cost = Trunc(static_cast<float>(cost) * terrain);
    const uint32_t state = g_GameState.economy_state < 5 ? g_GameState.economy_state : 4;
    cost = Trunc(static_cast<float>(cost) * kEconomyFactor[state]);
  }
  if (costOut) *costOut = cost;
  if (extraOut) *extraOut = extra;
}

void TrackCellCostFor(int32_t x, int32_t y, int32_t sideA, int32_t sideB, int32_t bridgeKind, int32_t waterStage,
                      int32_t* cost, int32_t* extra, int32_t company, int32_t singleTrack, int32_t electrified,
                      int32_t bridgeType) {
  const int32_t saved[4] = {g_TrackBuildCompany, g_TrackSingleTrack, g_TrackElectrified, g_TrackBridgeType};
  g_TrackBuildCompany = company;
  g_TrackSingleTrack = singleTrack;
  g_TrackElectrified = electrified;
  g_TrackBridgeType = bridgeType;
  // The unit prices must be in place before TrackCellCost reads them.
  TrackSetCellPrices(company, MapCellAt(x, y)->territory);
  TrackCellCost(x, y, sideA, sideB, bridgeKind, waterStage, cost, extra);
  g_TrackBuildCompany = saved[0];
  g_TrackSingleTrack = saved[1];
  g_TrackElectrified = saved[2];
  g_TrackBridgeType = saved[3];
}

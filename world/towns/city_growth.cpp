/*
 * Grows and shrinks towns and areas, picks the sites for what they gain, and finds station sites
 * near a city. EconomyUpdateIndustriesCities drives it: it measures the clock time since its last
 * run, sets a placement rate for each building kind, then hands every city to CityUpdateGrowth.
 * That makes one growth pass for non-houses and, for towns outside the alternate economy, a second
 * for houses. A growth pass weighs a target against what stands, then removes or places buildings
 * until the balance, a draw or a failed placement stops it. Delivery figures are read first and
 * decayed afterwards. CityFindStationSite is separate from this flow and reports its result
 * through its out parameters.
 */
#include "world/towns/city_growth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/buildings/production_table.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"

// When switched on, doubles a town's house target in BaseTarget; non-house targets and areas are
// unaffected.
int32_t g_CityGrowthBoost = 0;

namespace {
constexpr int kKinds = 53;
constexpr int kHouseKind = 18;
constexpr int kPortKind = 28;

constexpr int32_t kTownBaseNonHouse[5] = {2, 4, 6, 8, 12};
constexpr int32_t kTownBaseHouse[5] = {4, 7, 12, 17, 28};
constexpr double kTownEconomyFactor[5] = {0.9, 0.95, 1.0, 1.05, 1.1};
constexpr double kAreaEconomyFactor[5] = {0.96, 0.98, 1.0, 1.02, 1.04};
// Indexed by growth_level + 2, so levels run from -2 to 6 and level 0 gives the neutral 1.0.
constexpr double kAreaLevelFactor[9] = {0.5, 0.75, 1.0, 1.5, 2.0, 4.0, 7.0, 10.0, 13.0};


// Under the alternate economy no building counts as a house, so kind 18 is then counted, weighed
// and placed like the other kinds.
bool IsHouse(const Building* b) { return b->kind == kHouseKind && !AlternateEconomy(); }
int SizeClassOf(const City* c) { return c->size_class < 5 ? c->size_class : 4; }
// The economy state comes from saved bytes.
int EconomyState() { return g_GameState.economy_state < 5 ? static_cast<int>(g_GameState.economy_state) : 4; }
int32_t CurrentYear() { return g_GameState.date.year; }
// The list is walked at most as many steps as the pool has slots, so a list
// damaged into a ring cannot hold a pass.
uint32_t ListLimit() { return g_BuildingPool ? g_BuildingPool->capacity : 0; }

// Target number of buildings of one pass before the growth percent.
int32_t BaseTarget(City* c, bool housePass) {
  const double price = g_GameState.price_level;
  if (c->kind == 0) {
    const int32_t base = (housePass ? kTownBaseHouse : kTownBaseNonHouse)[SizeClassOf(c)];
    // Example: houses in size class 2 at price level 1, random factor 100 and economy state 2 give
    // 12 * 1 * 100 / 100 * 1.0 = 12, or 24 with the boost.
    int32_t t = SaturateToInt(base * price * c->random_factor / 100.0 * kTownEconomyFactor[EconomyState()]);
    if (housePass && TypedSwitchOn(g_CityGrowthBoost)) t *= 2;
    return t;
  }
  // The unsigned cast checks both ends at once: level -3 becomes 255 and fails just as level 7
  // becomes 9. A bad level is reset in the record itself, which keeps the table index below within
  // 0..8.
  if (static_cast<uint8_t>(c->growth_level + 2) > 8) c->growth_level = 0;
  // An area's target follows its land, and price counts at half strength: level 2.0 multiplies by
  // 1.5. With 1000 land cells and all other factors neutral the target is 10.
  return SaturateToInt(c->land_cells * 0.01 * c->random_factor / 100.0 * (price * 0.5 + 0.5) *
                       kAreaEconomyFactor[EconomyState()] * kAreaLevelFactor[c->growth_level + 2]);
}

struct Evaluation {
  int32_t h, b, w;  // in the house pass b and w are h
  int32_t n;        // target
  float g;          // growth pressure: above 0 grow, below 0 shrink
};

// Recounting also refreshes the city's production, served production and house count. Copying h
// over b and w lets Evaluate and GrowthPass use the same formulas for both passes.
void Count(City* c, bool housePass, Evaluation* e) {
  CityIndustryProduction(c, &e->h, &e->b, &e->w);
  if (housePass) e->b = e->w = e->h;
}

void Evaluate(City* c, bool housePass, int32_t target, uint32_t elapsed, bool forced, Evaluation* e) {
  Count(c, housePass, e);
  const uint32_t buildings = g_GameState.building_counter;
  // r1 is the city's share of all buildings and r2 its share of deliveries. With no deliveries
  // counted yet r2 falls back to r1, so the ratio stays neutral.
  const float r1 = buildings ? static_cast<float>(e->b + e->h) / static_cast<float>(buildings) : 0.0f;
  float r2 = g_GameState.economy_counter
                 ? static_cast<float>(c->deliveries_in + c->deliveries_out) /
                       static_cast<float>(2.0 * g_GameState.economy_counter)
                 : r1;
  if (c->kind == 1) r2 *= 1.5f;
  float q = r1 > 0 ? r2 / r1 : 1.0f;
  q = std::min(q, 16.0f);
  // A city served in proportion to its size (q = 1) gets 100 percent, q = 2 gets 120, and the cap
  // of 16 would give 400 but is clamped to 300.
  int32_t percent = std::clamp(SaturateToInt(q * 20.0f + 80.0f), 50, 300);
  const int32_t y = CurrentYear() - g_GameState.start_date.year;
  // Early years damp the effect of service. Year 0 gives 1200 / 15 = 80 whatever the ratio; in
  // year 6 a percent of 160 becomes (960 + 600) / 15 = 104. From year 12 the percent is used as it
  // is.
  if (y <= 11) percent = (percent * y + 100 * (12 - y)) / 15;
  c->growth_percent = static_cast<uint32_t>(percent);
  int32_t n = SaturateToInt(static_cast<double>(target) * static_cast<int32_t>(c->growth_percent) / 100.0);
  // A town keeps a target of at least one in each pass, however low its factors are.
  if (c->kind == 0) n = std::max(n, 1);
  if (forced && n > 5) --n;
  e->n = n;
  // The relative shortfall scaled by time, later used as a probability. Target 12 against 8
  // standing with 2116800 elapsed gives 0.5 * 0.25 = 0.125. The floor of 1 avoids dividing by zero
  // in an empty city.
  e->g = static_cast<float>(n - e->w) / static_cast<float>(std::max(e->w, 1)) * static_cast<float>(elapsed) /
         8467200.0f;
}

// One pass (houses or the rest) of a city's growth; forced may be lowered
// for the rest of the city's update.
void GrowthPass(City* c, bool housePass, uint32_t elapsed, int32_t* forced) {
  bool removed = false;
  const int32_t target = BaseTarget(c, housePass);
  Evaluation e{};
  for (;;) {
    // Evaluated again after each removal, because the counts and so the pressure have changed.
    Evaluate(c, housePass, target, elapsed, *forced != 0, &e);
    // A surplus ends forcing, so removals and later placements go back to chance. The caller's
    // flag is cleared too, which carries over to a following house pass.
    if (*forced && e.g < 0) *forced = 0;
    if (!(e.g < 0 && g_GameState.clock >= c->protected_until &&
          Random(0, 1000000) < -e.g * 1000000.0f))
      break;
    const bool gone = CityRemoveBuilding(c, housePass);
    // Set even when no building could be removed, so an attempt alone is enough to rule out
    // placement in this pass.
    removed = true;
    // With nothing left to remove and a pressure below -1 the draw above
    // always passes: the loop would never end.
    if (!gone && e.g < -1.0f) break;
  }
  const int32_t aged = housePass ? e.h : e.b;
  // Slow turnover apart from the pressure: with 806400 elapsed and 10 buildings the chance is 0.01
  // * 10, one in ten. Forced passes, protected cities and counts up to 4 are exempt.
  if (!*forced && g_GameState.clock >= c->protected_until && aged > 4 &&
      Random(0, 1000000) < static_cast<double>(elapsed) / 80640000.0 * 1000000.0 * aged) {
    CityRemoveBuilding(c, housePass);
    removed = true;
  }
  // A pass that shrank the city does not also build, so the two do not undo each other at once.
  if (removed) return;
  float g = e.g;
  while (g > 0) {
    // Forced growth skips the draw and builds until the target is met or placement fails.
    if (!*forced && Random(0, 1000000) >= g * 1000000.0f) break;
    if (!CityPlaceBuilding(c, housePass)) break;
    Count(c, housePass, &e);
    // The target e.n stays fixed while the count is renewed. The smaller divisor makes each
    // further building 3.5 times as likely as the first draw would for the same shortfall.
    g = static_cast<float>(e.n - e.w) / static_cast<float>(std::max(e.w, 1)) * static_cast<float>(elapsed) /
        2419200.0f;
  }
}

// Site classes run from 0 to 2, so a range of 0..2 restricts nothing. CityPlaceBuildingOfKind then
// skips SiteTerrainAllowed entirely, including its allowedTerrain table.
bool KindRestrictsSites(const BuildingKindRow& row) {
  return row.featureClassLow > 0 || row.featureClassHigh <= 1 || row.slopeClassLow > 0 || row.slopeClassHigh <= 1;
}

// The cell must be on the map, as MapCellAt is used here without a check; the caller tests
// MapCellOnMap first.
bool SiteTerrainAllowed(const BuildingKindRow& row, int32_t x, int32_t y) {
  int32_t f = 0, s = 0;
  SiteTerrainClasses(x, y, &f, &s);
  if (f < row.featureClassLow || f > row.featureClassHigh || s < row.slopeClassLow || s > row.slopeClassHigh)
    return false;
  const int cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y)));
  if (!row.allowedTerrain[cls]) return false;
  // Terrain class 8 passes about two times in five, so it is used more sparingly even where the
  // kind allows it.
  return cls != 8 || Random(0, 100) <= 40;
}
}  // namespace

void EconomyUpdateIndustriesCities(int forced) {
  // Returning before BuildToolSuspend keeps the suspend and resume calls paired. The map editor
  // blocks even a forced run, free edit just an unforced one.
  if (g_MapEditorFlag || (g_GameState.free_edit && !forced)) return;
  BuildToolSuspend();
  const uint32_t elapsed = g_GameState.clock - g_GameState.last_economy_pass;
  g_GameState.last_economy_pass = g_GameState.clock;
  // The base rate for all kinds. A forced run keeps it; otherwise the counts below raise rare
  // kinds: none standing gives 500, one 250, two 166, three or more 100.
  for (IndustryTypeSetting& k : g_GameFileHeader.industry_types) k.rate = 100;
  if (!forced && g_BuildingPool) {
    uint32_t counts[kKinds] = {};
    for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) {
      Building* b = GetBuilding(id);
      if (b->kind < kKinds) ++counts[b->kind];
      BuildingEconomyHook(b);
    }
    // Rare kinds get a higher chance in placement.
    for (int k = 0; k < kKinds; ++k)
      g_GameFileHeader.industry_types[k].rate = counts[k] < 3 ? 500 / (counts[k] + 1) : 100;
  }
  if (g_CityPool) {
    const bool noStation = !g_StationPool || StationsCountLive() == 0;
    for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
      City* c = GetCity(id);
      if (noStation) c->name_suffix_bits = 0;
      CityUpdateGrowth(c, elapsed, forced);
      // Decayed after the city's growth has read it, by the same factor as economy_counter, so
      // shares from successive passes stay comparable.
      c->deliveries_in = static_cast<uint16_t>(SaturateToInt(c->deliveries_in * 0.8 + 0.5));
      c->deliveries_out = static_cast<uint16_t>(SaturateToInt(c->deliveries_out * 0.8 + 0.5));
    }
  }
  // Must follow the city loop, since every city's delivery share divides by this counter. Rounding
  // takes 10 to 8 but leaves 2 at 2.
  g_GameState.economy_counter = static_cast<uint32_t>(g_GameState.economy_counter * 0.8 + 0.5);
  g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, -1, -1, -1, -1);
  BuildToolResume();
}

void CityUpdateGrowth(City* c, uint32_t elapsed, int32_t forced) {
  if (c->kind > 1) return;
  // Forced draws ignore the elapsed time, but it must be above zero for a shortfall to give
  // positive pressure. If forcing is dropped, this small value keeps the remaining chances low.
  if (forced) elapsed = 10000;
  // The factor is kept between passes and redrawn when forced or outside 80..120. An unforced area
  // with 90 therefore keeps it, although new area values lie in 95..105.
  if (forced || c->random_factor < 80 || c->random_factor > 120)
    c->random_factor = static_cast<int16_t>(c->kind == 0 ? Random(80, 120) : Random(95, 105));
  GrowthPass(c, false, elapsed, &forced);
  if (!AlternateEconomy() && c->kind == 0) GrowthPass(c, true, elapsed, &forced);
}

// Returns houses in h, other buildings in b and the summed size weights of those others in w. It
// also stores the production totals and house count in the city.
void CityIndustryProduction(City* c, int32_t* h, int32_t* b, int32_t* w) {
  *h = *b = *w = 0;
  float production = 0.0f, served = 0.0f;
  const int32_t year = CurrentYear();
  uint32_t steps = ListLimit();
  for (uint16_t at = c->building_head; at && steps; at = GetBuilding(at)->next_in_city, --steps) {
    const Building* bd = GetBuilding(at);
    if (IsHouse(bd)) {
      ++*h;
    } else {
      ++*b;
      *w += bd->kind < kKinds ? BuildingKindTable[bd->kind].sizeWeight : 0;
    }
    const ProductionRow& row = ProductionRowOf(bd->kind);
    for (const ProductionSlot& s : row.slots) {
      // Just primary outputs within their years count towards production.
      if (s.output == 127 || !s.primary || year < s.firstYear || year > s.lastYear) continue;
      production += s.rate;
      // A building with any link counts its whole rate as served; there is no partial share.
      if (bd->link_count != 0) served += s.rate;
    }
  }
  c->production = production;
  c->served_production = served;
  c->house_count = static_cast<uint8_t>(std::min(*h, 255));
}

void CityCountBuildingsByKind(const City* c, uint8_t counts[53]) {
  std::fill(counts, counts + kKinds, 0);
  uint32_t steps = ListLimit();
  for (uint16_t at = c->building_head; at && steps; at = GetBuilding(at)->next_in_city, --steps) {
    const Building* b = GetBuilding(at);
    if (b->kind < kKinds) ++counts[b->kind];
  }
}

bool CityPlaceBuilding(City* c, int32_t houses) {
  const bool alternate = AlternateEconomy();
  if (houses && !alternate) return CityPlaceBuildingOfKind(c, kHouseKind);
  uint8_t built[kKinds];
  CityCountBuildingsByKind(c, built);
  int32_t count[kKinds], weight[kKinds], candidates[kKinds];
  int n = 0;
  for (int k = 0; k < kKinds; ++k) {
    const BuildingKindRow& row = BuildingKindTable[k];
    const IndustryTypeSetting& setting = g_GameFileHeader.industry_types[k];
    if (k == 0 || (k == kHouseKind && !alternate) || c->kind_weights[k] == 0 || CurrentYear() < row.firstYear ||
        setting.excluded)
      continue;
    // Kinds whose first slot is primary count as zero built, so the tolerance below does not hold
    // them back in a town.
    count[k] = ProductionRowOf(k).slots[0].primary ? 0 : built[k];
    // Example: city weight 200, row percent 50 and rate 250 give 200 * 0.5 * 2.5 = 250, accepted
    // roughly one draw in four at scale 1024.
    weight[k] = SaturateToInt(c->kind_weights[k] * static_cast<double>(row.weightPercent) / 100.0 *
                              static_cast<double>(setting.rate) / 100.0);
    candidates[n++] = k;
  }
  if (n == 0) return false;
  // At most 5000 draws: 3000 at scale 1024, then 500 each at 256, 64, 16 and 4, so low weights
  // gain a chance as time runs out. Tolerance rises from 0 to 2, letting a town repeat a kind it
  // already has.
  int32_t budget = 3000, scale = 1024, tolerance = 0;
  for (;;) {
    const int pick = Random(0, n - 1);
    const int k = candidates[pick];
    if (c->kind == 1 || count[k] <= tolerance) {
      if (Random(0, scale) < weight[k]) {
        if (CityPlaceBuildingOfKind(c, k)) return true;
        // A kind that found no site is dropped from the draw. count and weight are indexed by
        // kind, so they need no shifting.
        std::copy(candidates + pick + 1, candidates + n, candidates + pick);
        if (--n == 0) return false;
      }
    }
    if (--budget == 0 && scale > 8) {
      scale /= 4;
      budget = 500;
    }
    tolerance = (3000 - budget) / 1024;
    if (budget == 0) return false;
  }
}

bool CityPlaceBuildingOfKind(City* c, int32_t kind) {
  // The triplings combine: kinds 39 to 41 get 900 tries in a town and 2700 in an area.
  int32_t tries = kind == kPortKind ? 10500 : 300;
  if (kind >= 39 && kind <= 41) tries *= 3;
  if (c->kind == 1) tries *= 3;
  const int32_t type = BuildingTypeOfKind(kind, 1);
  const BuildingKindRow& row = BuildingKindTable[kind >= 0 && kind < kKinds ? kind : kHouseKind];
  const int32_t radiusLimit = CityRadiusTable[SizeClassOf(c)] + 1;
  int32_t radius = kind == kHouseKind ? 1 : 0;
  // The tries land within radiusLimit of a town's centre, anywhere in an
  // area's rectangle; placing changes no city until the one that succeeds.
  const CityOwners owners = c->kind == 0
                                ? CityOwners(c->x - radiusLimit, c->y - radiusLimit, c->x + radiusLimit, c->y + radiusLimit)
                                : CityOwners(c->min_x, c->min_y, c->max_x, c->max_y);
  for (int32_t t = tries; t >= 1; --t) {
    // The reach grows by one cell every eight tries, so sites near the centre are tried first and
    // the town stays compact.
    if (t % 8 == 7) radius = std::min(radius + 1, radiusLimit);
    int32_t x, y;
    if (c->kind == 0) {
      const int32_t a = Random(0, radius);
      // The root of two draws up to radius cannot exceed radius: draws of 4 and 9 give an offset
      // of 6. The sign is drawn separately.
      const int32_t dx = SaturateToInt(std::sqrt(static_cast<double>(a * Random(0, radius))));
      const int32_t b = Random(0, radius);
      const int32_t dy = SaturateToInt(std::sqrt(static_cast<double>(b * Random(0, radius))));
      x = Random(0, 1) == 1 ? c->x + dx : c->x - dx;
      y = Random(0, 1) == 1 ? c->y + dy : c->y - dy;
    } else {
      x = Random(c->min_x, c->max_x);
      y = Random(c->min_y, c->max_y);
    }
    // A city builds just on cells it owns itself. The map test must come before the terrain test,
    // which reads the cell directly.
    if (owners.At(x, y) != c->id || !MapCellOnMap(x, y)) continue;
    if (KindRestrictsSites(row) && !SiteTerrainAllowed(row, x, y)) continue;
    int32_t made = -1;
    if (kind == kPortKind) {
      // Tries types 84 to 87 in order and takes the first that fits.
      for (int32_t port = 84; port <= 87 && made < 0; ++port)
        if (CanPlaceBuilding(x, y, port, 0, 0, 0, 1, nullptr, nullptr, 0)) made = port;
    } else if (CanPlaceBuilding(x, y, type, 0, 0, 0, 1, nullptr, nullptr, t > 300 ? 1 : 0)) {
      made = type;
    }
    // The first fitting site ends the search, even if CreateBuilding then fails.
    if (made >= 0) return CreateBuilding(x, y, made, 0, -1, c->id, -1) != 0;
  }
  return false;
}

void SiteTerrainClasses(int32_t x, int32_t y, int32_t* featureClass, int32_t* slopeClass) {
  int32_t sumWeights = 0, features = 0;
  auto visit = [&](int32_t cx, int32_t cy, int32_t weight) {
    const MapCell* cell = MapCellOnMap(cx, cy);
    if (!cell) return;
    // Cells off the map add no weight, so a site at the edge is judged by its remaining
    // neighbours.
    sumWeights += weight;
    const int kindOfFeature = cell->b2 & kCellGroundKindMask;
    if ((cell->b6 & 0x04) && (kindOfFeature == 1 || kindOfFeature == 2))
      features += (cell->b3 & kCellDensityMask) * weight;
  };
  visit(x, y, 32);
  for (int32_t r = 1; r <= 2; ++r) {
    const int32_t w = (4 - r) * 8;
    visit(x - r, y, w);
    visit(x, y + r, w);
    visit(x + r, y, w);
    visit(x, y - r, w);
  }
  // A full cross weighs 32 + 4 * 24 + 4 * 16 = 192. Density 1 on the centre alone gives 3200 / 192
  // = 16, which is class 1.
  const int32_t f = sumWeights ? 100 * features / sumWeights : 0;
  *featureClass = f <= 3 ? 0 : f <= 20 ? 1 : 2;
  int32_t slope = 0;
  if (x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight) {
    const int32_t v = MapVertexIndex(x, y);
    // Compares the cell's corner with the diagonally opposite one: a height difference of 2 gives
    // 200, class 1. Cells outside the map keep slope 0.
    slope = 100 * std::abs(g_VertexHeights[v].height - g_VertexHeights[v + g_VertexGridWidth + 1].height);
  }
  *slopeClass = slope <= 180 ? 0 : slope <= 500 ? 1 : 2;
}

bool CityRemoveBuilding(City* c, int32_t houses) {
  if (AlternateEconomy()) return false;
  Building* weakest = nullptr;
  double best = 999999.0;
  uint32_t steps = ListLimit();
  for (uint16_t at = c->building_head; at && steps; at = GetBuilding(at)->next_in_city, --steps) {
    Building* b = GetBuilding(at);
    // Buildings tied to a station or an owner are exempt from removal.
    if (b->station != 0 || b->owner != 0 || IsHouse(b) != (houses != 0)) continue;
    // The random factor lets close ratings change places: 50 scores 4400 to 5600 and 60 scores
    // 5280 to 6720.
    const double score = static_cast<double>(b->rating) * Random(88, 112);
    if (score < best) {
      best = score;
      weakest = b;
    }
  }
  if (!weakest) return false;
  // Destroyed after the walk, which still reads next_in_city from the records.
  DestroyBuilding(weakest, 1);
  return true;
}

bool CityFindStationSite(const City* c, int32_t company, int32_t d, int32_t smallest, int32_t largest, int32_t* outX,
                         int32_t* outY, int32_t* outOrientation, int32_t* outSize) {
  if (largest < smallest) return false;
  d &= 7;
  const int32_t e = (d + 4) % 8;
  // Larger sizes come first, and the first size with any site wins, however good a smaller one
  // might score. The outputs are written on success alone.
  for (int32_t s = largest; s >= smallest; --s) {
    int32_t x0 = c->x - 3, y0 = c->y - 3, x1 = c->x + 3, y1 = c->y + 3;
    if (!ClampRectToMap(&x0, &y0, &x1, &y1)) return false;
    int32_t best = 0, bestX = 0, bestY = 0, bestO = -1;
    for (int32_t y = y0; y <= y1; ++y) {
      for (int32_t x = x0; x <= x1; ++x) {
        const int32_t manhattan = std::abs(x - c->x) + std::abs(y - c->y);
        // Cuts the 7 by 7 square to a diamond and keeps four cells clear of the map edge.
        if (manhattan > 4 || x < 4 || x >= g_MapWidth - 4 || y < 4 || y >= g_MapHeight - 4) continue;
        const MapCell* cell = MapCellAt(x, y);
        if (cell->track_piece || (cell->b1 & kCellRiver) || (cell->b3 & kCellGroundFlag) || (cell->b2 & kCellBuilding))
          continue;
        // Tries the two orientations at right angles to d: for d = 1 these are 3, then 7.
        int32_t o = (d + 2) % 8;
        if (!StationFitsOnTrack(x, y, s, company, o, d)) {
          o = (d + 6) % 8;
          if (!StationFitsOnTrack(x, y, s, company, o, d)) continue;
        }
        int32_t score = 50 - 3 * manhattan + RandomFromSeed(g_GameState.clock, 0, 7);
        int32_t n = 1;
        while (n <= 6 &&
               TrackStepAllowedFor(company, x + n * TrackDx[e], y + n * TrackDy[e], d, e, 0, 0, 0, 0))
          ++n;
        // Fewer than six free steps in direction e cost points: blocked at the first step loses 9,
        // at the sixth 4. Even the worst site scores 50 - 12 - 9 = 29, so any that fits beats the
        // initial 0.
        if (n <= 6) score = score - 10 + n;
        if (score > best) {
          best = score;
          bestX = x;
          bestY = y;
          bestO = o;
        }
      }
    }
    if (bestO >= 0) {
      *outX = bestX;
      *outY = bestY;
      *outOrientation = bestO;
      *outSize = s;
      return true;
    }
  }
  return false;
}

/*
 * Keeps the cities of the map: their creation and removal, the cells they own, the buildings
 * linked to them, and what they offer a company. Ownership follows one rule, CellOwnerChoice,
 * whether a single cell is asked for or a block through CityOwners, and CityRecomputeBounds turns
 * it into the rectangles that later lookups and station tests use. Buildings form a singly linked
 * list by id, starting in the city. Towns are kind 0 and areas kind 1; higher kinds own no cell.
 */
#include "world/towns/city.h"

#include <algorithm>
#include <climits>

#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/map/cell_object.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/state/view_notify.h"

const int32_t CityRadiusTable[5] = {4, 6, 7, 9, 11};

namespace {
constexpr int32_t kDefaultNameText = 29;
constexpr int32_t kBonusOfferText = 226;
constexpr uint32_t kBonusBySize[5] = {100000, 200000, 300000, 400000, 500000};

int32_t RadiusOf(const City* c) { return CityRadiusTable[c->size_class < 5 ? c->size_class : 4]; }

// Redraws the game views over the square of 10 cells around the centre.
void RedrawAround(int32_t x, int32_t y) {
  int32_t x0 = x - 10, y0 = y - 10, x1 = x + 10, y1 = y + 10;
  if (ClampRectToMap(&x0, &y0, &x1, &y1)) g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, x0, y0, x1, y1);
}

bool Inside(const City* c, int32_t x, int32_t y) {
  return x >= c->min_x && x <= c->max_x && y >= c->min_y && y <= c->max_y;
}

// The owner of a cell among the cities offered: the nearest town whose
// radius reaches it, else the nearest area; the first offered wins a tie.
struct CellOwnerChoice {
  uint32_t town = 0, area = 0;
  // Distances are squared. An area must come in under 99999, so at 316 cells (99856) it can still
  // own the cell and at 317 (100489) it cannot.
  int64_t townBest = 99999, areaBest = 99999;
  void Offer(uint32_t id, bool isTown, int64_t d2, int64_t radius) {
    if (isTown) {
      // With radius 4 the limit is 16: an offset of (3, 2) gives 13 and is reached, (4, 1) gives
      // 17 and is not.
      if (d2 <= radius * radius && d2 < townBest) {
        town = id;
        townBest = d2;
      }
    } else if (d2 < areaBest) {
      area = id;
      areaBest = d2;
    }
  }
  uint32_t Owner() const { return town ? town : area; }
};

bool NearCell(const City* c, int32_t x, int32_t y) {
  return Inside(c, x, y) &&
         DistanceF(static_cast<float>(c->x), static_cast<float>(c->y), static_cast<float>(x), static_cast<float>(y)) <
             9.0f;
}
bool NearStation(const City* c, const Station* s) { return NearCell(c, s->x, s->y); }
}  // namespace

uint32_t CityCreateAt(int32_t x, int32_t y) {
  if (CityAtCellObject(x, y) || !g_CityPool) return 0;
  const uint32_t id = PoolAlloc(g_CityPool, nullptr);
  if (id) CityInit(GetCity(id), id, x, y);
  return id;
}

void CityInit(City* city, uint32_t id, int32_t x, int32_t y) {
  *city = City{};
  city->id = static_cast<uint16_t>(id);
  city->x = static_cast<int16_t>(x);
  city->y = static_cast<int16_t>(y);
  city->station_style = 1;
  city->size_class = 2;
  city->growth_percent = 100;
  for (uint16_t& w : city->kind_weights) w = 100;
  city->random_factor = static_cast<int16_t>(Random(80, 120));
  // The whole map until CityRecomputeBounds narrows it to the cells the city owns.
  city->min_x = city->min_y = 0;
  city->max_x = static_cast<int16_t>(g_MapWidth - 1);
  city->max_y = static_cast<int16_t>(g_MapHeight - 1);
  CopyBounded(city->name, GetText(kDefaultNameText), sizeof city->name - 1);
  if (MapCell* cell = MapCellOnMap(x, y)) CellObjectInsert(*cell, kCellObjectCity, id);
  RedrawAround(x, y);
}

uint32_t CityAtCell(int32_t x, int32_t y, int32_t ignoreBounds) {
  if (!g_CityPool) return 0;
  CellOwnerChoice choice;
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
    const City* c = GetCity(id);
    if (c->kind > 1 || !(ignoreBounds || Inside(c, x, y))) continue;  // a map label owns no cell
    const int64_t dx = c->x - x, dy = c->y - y;
    choice.Offer(id, c->kind == 0, dx * dx + dy * dy, c->kind == 0 ? RadiusOf(c) : 0);
  }
  return choice.Owner();
}

// Gathers once the cities that could own a cell of the rectangle, so that At weighs those instead
// of the whole pool. They stay in pool order, which decides ties the same way as in CityAtCell. A
// city created afterwards is not in the list.
CityOwners::CityOwners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ignoreBounds)
    : x0_(x0), y0_(y0), x1_(x1), y1_(y1), ignoreBounds_(ignoreBounds != 0) {
  if (!g_CityPool) return;
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
    const City* c = GetCity(id);
    if (c->kind > 1) continue;  // a map label owns no cell
    const bool town = c->kind == 0;
    const Owner o{id, c->x, c->y, RadiusOf(c), c->min_x, c->min_y, c->max_x, c->max_y, town};
    // A town owns only cells within its radius, and an area any, of its
    // rectangle unless that is ignored.
    const bool bounded = !ignoreBounds_;
    int32_t ox0 = bounded ? o.minX : INT32_MIN, oy0 = bounded ? o.minY : INT32_MIN;
    int32_t ox1 = bounded ? o.maxX : INT32_MAX, oy1 = bounded ? o.maxY : INT32_MAX;
    // A town of radius 7 at column 50 reaches columns 43 to 57: by column it fits a block of 32 to
    // 47 and is dropped for 64 to 79.
    if (town) {
      ox0 = std::max(ox0, o.x - o.radius);
      oy0 = std::max(oy0, o.y - o.radius);
      ox1 = std::min(ox1, o.x + o.radius);
      oy1 = std::min(oy1, o.y + o.radius);
    }
    if (ox0 <= x1 && ox1 >= x0 && oy0 <= y1 && oy1 >= y0) owners_.push_back(o);
  }
}

uint32_t CityOwners::At(int32_t x, int32_t y) const {
  // The gathered list says nothing about cells outside the rectangle, so those get the full
  // search.
  if (x < x0_ || x > x1_ || y < y0_ || y > y1_) return CityAtCell(x, y, ignoreBounds_ ? 1 : 0);
  CellOwnerChoice choice;
  for (const Owner& o : owners_) {
    if (!ignoreBounds_ && (x < o.minX || x > o.maxX || y < o.minY || y > o.maxY)) continue;
    const int64_t dx = o.x - x, dy = o.y - y;
    choice.Offer(o.id, o.town, dx * dx + dy * dy, o.radius);
  }
  return choice.Owner();
}

// Takes the city out of its buildings and its map cell; the pool slot is not released here.
void CityDelete(City* city) {
  CityUnlinkAllBuildings(city);
  if (MapCell* cell = MapCellOnMap(city->x, city->y)) CellObjectRemove(*cell, kCellObjectCity, city->id);
  RedrawAround(city->x, city->y);
}

void CityDeleteAtCell(int32_t x, int32_t y) {
  if (City* c = CityAtCellObject(x, y)) DeleteCity(c->id);
}

City* CityAtCellObject(int32_t x, int32_t y) {
  const MapCell* cell = g_MapCells ? MapCellOnMap(x, y) : nullptr;
  const CellObject* o = cell ? CellObjectFind(*cell, kCellObjectCity) : nullptr;
  return o && CityIsLive(o->ref) ? GetCity(o->ref) : nullptr;
}

// The protection is 1344 days of 1440 clock units, 1935360 in all. The economy counter belongs to
// the whole game, so resetting any one city clears it.
void CityResetForDate(City* city) {
  city->growth_percent = 100;
  city->connection_bonus = 0;
  city->deliveries_in = 0;
  city->deliveries_out = 0;
  g_GameState.economy_counter = 0;
  // Four years of 336 days.
  city->protected_until = g_GameState.clock + 1935360u;
}

void CityRecomputeBounds() {
  if (!g_CityPool || PoolUsedCount(g_CityPool) == 0) return;
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
    City* c = GetCity(id);
    // Starts inside out, so the first owned cell sets all four edges; 9999 left in min_x
    // afterwards marks a city that owns no cell.
    c->min_x = c->min_y = 9999;
    c->max_x = c->max_y = -1;
    c->land_cells = 0;
  }
  // Block by block, each weighing only the cities that could own one of its
  // cells (the counts and extremes do not depend on the order of the cells).
  constexpr int32_t kBlock = 16;
  for (int32_t bx = 0; bx < g_MapWidth; bx += kBlock)
    for (int32_t by = 0; by < g_MapHeight; by += kBlock) {
      const int32_t ex = std::min(bx + kBlock, g_MapWidth), ey = std::min(by + kBlock, g_MapHeight);
      // Bounds are ignored because they are what is being rebuilt: judged by the emptied
      // rectangles, no city would own a cell.
      const CityOwners owners(bx, by, ex - 1, ey - 1, 1);
      for (int32_t x = bx; x < ex; ++x)
        for (int32_t y = by; y < ey; ++y) {
          const uint32_t id = owners.At(x, y);
          if (!id) continue;
          City* c = GetCity(id);
          const int cls = TerrainClassOfType(MapCellTerrain(*MapCellAt(x, y)));
          if (cls != kTerrainWater && cls != 8) ++c->land_cells;
          c->min_x = static_cast<int16_t>(std::min<int32_t>(c->min_x, x));
          c->min_y = static_cast<int16_t>(std::min<int32_t>(c->min_y, y));
          c->max_x = static_cast<int16_t>(std::max<int32_t>(c->max_x, x));
          c->max_y = static_cast<int16_t>(std::max<int32_t>(c->max_y, y));
        }
    }
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
    City* c = GetCity(id);
    // A city without cells, map labels included, gets the whole map instead of an inside-out
    // rectangle.
    if (c->min_x != 9999) continue;
    c->min_x = c->min_y = 0;
    c->max_x = static_cast<int16_t>(g_MapWidth - 1);
    c->max_y = static_cast<int16_t>(g_MapHeight - 1);
  }
}

// The building must not be in another list: its next link is overwritten, and the old list would
// run on into this one. The building's own city field is not set here.
void CityLinkBuilding(City* city, Building* building) {
  building->next_in_city = city->building_head;
  city->building_head = building->id;
}

// Removing 9 from 5, 9, 12 makes 5 point to 12; removing the head 5 makes 9 the new head. A
// building that is not in the list is left as it is, its city field included.
void CityUnlinkBuilding(City* city, Building* building) {
  uint16_t prev = 0;
  // A list damaged into a ring must not hold the walk: no list is longer
  // than the building pool.
  uint32_t steps = g_BuildingPool ? g_BuildingPool->capacity : 0;
  for (uint16_t at = city->building_head; at && steps; at = GetBuilding(at)->next_in_city, --steps) {
    if (at != building->id) {
      prev = at;
      continue;
    }
    if (prev)
      GetBuilding(prev)->next_in_city = building->next_in_city;
    else
      city->building_head = building->next_in_city;
    building->next_in_city = 0;
    building->city = 0;
    return;
  }
}

void CityUnlinkAllBuildings(City* city) {
  uint32_t steps = g_BuildingPool ? g_BuildingPool->capacity : 0;
  uint16_t at = city->building_head;
  while (at && steps--) {
    Building* b = GetBuilding(at);
    // Read before the link is cleared, or the walk would end at the first building.
    at = b->next_in_city;
    b->next_in_city = 0;
    b->city = 0;
  }
  city->building_head = 0;
}

void CitiesRelinkAllBuildings() {
  if (!g_BuildingPool) return;
  for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id))
    BuildingRelinkCity(GetBuilding(id));
}

int32_t CityCountNearStations(const City* city) {
  int32_t n = 0;
  if (!g_StationPool) return 0;
  for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s))
    if (NearStation(city, GetStation(s))) ++n;
  return n;
}

// Walks in the same order and with the same test as CityCountNearStations, so n from 1 up to that
// count finds a station.
uint32_t CityNthNearStation(const City* city, int32_t n) {
  if (!g_StationPool || n < 1) return 0;
  for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s))
    if (NearStation(city, GetStation(s)) && --n == 0) return s;
  return 0;
}

// The own flag is fixed here for one company, so a list holds just for the company it was made
// for; for company 0 or below no station is own.
std::vector<CityStationSpot> CityStationSpots(int32_t company) {
  std::vector<CityStationSpot> spots;
  if (!g_StationPool) return spots;
  spots.reserve(PoolUsedCount(g_StationPool));
  for (uint32_t s = PoolFirst(g_StationPool); s; s = PoolNext(g_StationPool, s)) {
    const Station* station = GetStation(s);
    const bool own = company > 0 && StationIsOfCompany(station, static_cast<uint32_t>(company));
    spots.push_back({station->x, station->y, own});
  }
  // By column, so that a city looks only at those within its rectangle's.
  std::sort(spots.begin(), spots.end(),
            [](const CityStationSpot& a, const CityStationSpot& b) { return a.x < b.x; });
  return spots;
}

int32_t CityOpportunityValue(const City* city, int32_t company) {
  return CityOpportunityValue(city, company, CityStationSpots(company));
}

// For two units of unserved production the base is 120000, and more than 7 houses double it to
// 240000. One nearby station of others divides it by 3 to 80000, and a connection bonus of 250000
// multiplies that by 1.5 to 120000. Company 0 gets the value before territory, stations and bonus
// are weighed.
int32_t CityOpportunityValue(const City* city, int32_t company, const std::vector<CityStationSpot>& spots) {
  if (city->kind != 0) return 0;
  int32_t v = SaturateToInt(static_cast<double>(city->production - city->served_production) * 60000.0);
  if (city->house_count > 7)
    v = SaturateToInt(v * 2.0);
  else if (city->house_count > 3)
    v = SaturateToInt(v * 1.7);
  if (company == 0) return v;
  const MapCell* centre = MapCellOnMap(city->x, city->y);
  if (!centre || centre->territory > 31 || !CompanyIsLive(static_cast<uint32_t>(company))) return 0;
  const uint8_t access = GetCompany(static_cast<uint32_t>(company))->territories[centre->territory].access;
  if ((access & 3) != 3) return 0;
  // The stations near the city, and whether one of them is the company's
  // (which leaves the city nothing to offer it).
  int32_t n = 0;
  bool own = false;
  const int32_t minX = city->min_x, maxX = city->max_x;
  const auto first = std::lower_bound(spots.begin(), spots.end(), minX,
                                      [](const CityStationSpot& spot, int32_t x) { return spot.x < x; });
  for (auto it = first; it != spots.end() && it->x <= maxX; ++it) {
    const CityStationSpot& spot = *it;
    if (!NearCell(city, spot.x, spot.y)) continue;
    ++n;
    own = own || spot.own;
  }
  if (own) return 0;
  if (n > 0) v /= 2 * n + 1;
  return SaturateToInt(v * (static_cast<double>(city->connection_bonus) + 500000.0) / 500000.0);
}

// Picks cities at random until one is a town without a bonus or a nearby station, and gives up
// after 500 tries, so a call may offer nothing.
void CityOfferConnectionBonus() {
  if (!g_CityPool) return;
  const uint32_t count = PoolUsedCount(g_CityPool);
  if (count == 0) return;
  for (int tries = 0; tries < 500; ++tries) {
    City* c = CityNth(static_cast<uint32_t>(Random(0, static_cast<int>(count) - 1)));
    // The station count comes last, as it walks the whole station pool.
    if (c->kind != 0 || static_cast<int32_t>(c->connection_bonus) > 0 || CityCountNearStations(c) != 0) continue;
    // A town of size class 2 is offered 300000, which raises its value in CityOpportunityValue by
    // a factor of 1.6.
    c->connection_bonus = kBonusBySize[c->size_class < 5 ? c->size_class : 4];
    char name[sizeof c->name + 1], money[32], text[256];
    CopyBounded(name, c->name, sizeof c->name);
    FormatMoney(money, sizeof money, 2, 11, c->connection_bonus);
    FormatText(text, sizeof text, GetText(kBonusOfferText), name, money);
    QueueGameMessage(text, 2, c->x, c->y, -1, -1);
    return;
  }
}

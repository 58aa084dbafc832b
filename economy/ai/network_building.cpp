// How a computer company lays out its railway. Candidates are priced with
// dry runs of the route search and only the chosen one is built, so every
// peer, drawing the same numbers, builds the same.
#include "economy/ai/network_building.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/buildings/service_link.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/economy_state.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/towns/city.h"
#include "world/towns/city_growth.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_route.h"

namespace {

constexpr int32_t kRouteEntries = 9999;
constexpr int32_t kFoundingCities = 128;
constexpr int32_t kPricingSlots = 20;
constexpr int32_t kPricedPairs = 3;
constexpr int32_t kExpansionPicks = 10;
constexpr int32_t kConnectTries = 3;
constexpr int32_t kFailedBoxHalf = 5;
constexpr int32_t kMinStationGap = 8;
constexpr int32_t kStationLimit[3] = {15, 20, 24};
constexpr int32_t kBlockedCell = 0x10;  // cell byte 2 bit 4: the route search keeps off
constexpr int32_t kNoNetwork = 99999;

constexpr int32_t kStationBuiltText = 239;
constexpr int32_t kCompanyFoundedText = 166;
constexpr int32_t kNetworkFoundedText = 240;
constexpr int32_t kTickerCompany = 1;
constexpr int32_t kTickerFounding = 3;

const int32_t kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int32_t kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

}  // namespace

bool g_AiPlainWalks = false;

namespace {

int32_t CompanyNow() { return static_cast<int32_t>(g_AiCompanyId); }

int32_t BestEngineFlag() {
  const Company* c = AiCurrentCompany();
  return c ? c->best_engine_flag : 0;
}

// Track quality of real building: better bridges in the last era.
int32_t TrackQuality() { return GetEra() == 3 ? 3 : 1; }

// Cities the computer keeps away from: areas and map labels.
bool CityFlagged(const City* c) { return c->kind != 0; }

int32_t StationTypeOf(int32_t size, int32_t orientation) { return ClampBuildingType(size * 8 + (orientation & 7)); }

void CopyName(char* out, const char* name, size_t n) {
  std::memcpy(out, name, n);
  out[n] = 0;
}

// Sets bit 4 of byte 2 on cells for the length of one pricing or build and
// gives every cell its old bit back however the scope is left.
class CellBlocker {
 public:
  CellBlocker() = default;
  CellBlocker(const CellBlocker&) = delete;
  CellBlocker& operator=(const CellBlocker&) = delete;
  ~CellBlocker() {
    for (size_t i = saved_.size(); i-- > 0;) {
      MapCell* cell = MapCellAt(saved_[i].x, saved_[i].y);
      cell->b2 = static_cast<uint8_t>((cell->b2 & ~kBlockedCell) | saved_[i].bit);
    }
  }
  void Block(int32_t x, int32_t y) {
    if (!MapCellOnMap(x, y)) return;
    MapCell* cell = MapCellAt(x, y);
    saved_.push_back({x, y, static_cast<uint8_t>(cell->b2 & kBlockedCell)});
    cell->b2 = static_cast<uint8_t>(cell->b2 | kBlockedCell);
  }
  // The footprint of a station type with its anchor on (x, y).
  void BlockFootprint(int32_t type, int32_t x, int32_t y) {
    int cx = 0, cy = 0;
    FindFootprintAnchor(type, x, y, &cx, &cy);
    const BuildingType& t = g_BuildingTypes[type];
    for (int r = 0; r < 10; ++r)
      for (int col = 0; col < 10; ++col)
        if (t.footprint[r][col] & (kCellSolidLand | kCellSolidWater | kCellField)) Block(cx - 9 + col, cy - 9 + r);
  }
  // Both orientations of the station, and in a dry run the cell behind it.
  void BlockStation(int32_t size, int32_t orientation, int32_t direction, int32_t x, int32_t y, bool dryRun) {
    BlockFootprint(StationTypeOf(size, orientation), x, y);
    BlockFootprint(StationTypeOf(size, orientation + 4), x, y);
    if (dryRun) {
      const int32_t back = (direction + 4) & 7;
      Block(x + kStepX[back], y + kStepY[back]);
    }
  }

 private:
  struct Saved {
    int32_t x, y;
    uint8_t bit;
  };
  std::vector<Saved> saved_;
};

struct Site {
  int32_t x = 0, y = 0, orientation = 0, size = 0;
  int32_t Type() const { return StationTypeOf(size, orientation); }
};

// A standing building (not a preview) as a station size counts it.
using SizedBuilding = AiStationSizeCounter::Building;
SizedBuilding SizedOf(const Building* b) { return {b->x, b->y, b->kind == 18 ? 2 : 3}; }
bool Counted(const Building* b) { return !b->destroyed && !b->preview; }

// Whether a building at (x, y) is near enough to the city to be counted.
constexpr int32_t kReach = 15;
bool WithinReach(const City* city, int32_t x, int32_t y) {
  return std::abs(x - city->x) + std::abs(y - city->y) < kReach;
}

// Adds a building within reach to the count of each size whose catchment
// around the city holds it.
void CountBuilding(const City* city, const SizedBuilding& b, int32_t counts[3]) {
  const int32_t d = DistanceI(b.x, b.y, city->x, city->y);
  for (int s = 0; s < 3; ++s)
    if (d < CatchmentRadius(s)) counts[s] += b.weight;
}

void SizesFromCounts(const City* city, const int32_t counts[3], int32_t* sizeByCity, int32_t* sizeToBuild) {
  int32_t byCity = 0;
  if (city) byCity = city->size_class == 0 ? 0 : city->size_class <= 3 ? 1 : 2;
  int32_t toBuild = byCity;
  if (toBuild == 0 && counts[1] >= counts[0] + 4) toBuild = 1;
  if (toBuild == 1 && counts[2] >= counts[1] + 7) toBuild = 2;
  if (sizeByCity) *sizeByCity = byCity;
  if (sizeToBuild) *sizeToBuild = toBuild;
}

// A track cell of the company's; favoured: byte 6 bit 2, which brings it
// nearer.
struct TrackCell {
  int32_t x, y;
  bool favoured;
};

// What the company reads of the world while it only prices (pairs of towns,
// or connections), which dry runs leave alone. The station sizes of towns: a
// size counts the buildings near the town, so a town priced several times is
// counted once, and the counted buildings are gathered once, by column, so
// that a town looks only at the columns within its reach. The company's
// track cells, gathered once for every search of the one closest to a town.
// Off (every size counted and every track cell found afresh by the plain
// walks) outside such a stretch.
struct PricingReads {
  bool on = false;
  struct Known {
    uint32_t city;
    int32_t byCity, toBuild;
  };
  std::vector<Known> known;
  // The counted buildings, gathered at the first size asked.
  std::unique_ptr<AiStationSizeCounter> counter;
  // The track cells of trackCompany, gathered at the first search.
  uint32_t trackCompany = 0;
  std::vector<TrackCell> trackCells;
};
PricingReads g_Pricing;

class PricingOnly {
 public:
  PricingOnly() : was_(g_Pricing.on) { g_Pricing.on = !g_AiPlainWalks; }
  ~PricingOnly() {
    g_Pricing.on = was_;
    if (was_) return;
    g_Pricing.known.clear();
    g_Pricing.counter.reset();
    g_Pricing.trackCompany = 0;
    g_Pricing.trackCells.clear();
  }
  PricingOnly(const PricingOnly&) = delete;
  PricingOnly& operator=(const PricingOnly&) = delete;

 private:
  bool was_;
};

void StationSizesOf(uint32_t cityId, int32_t* sizeByCity, int32_t* sizeToBuild) {
  if (!g_Pricing.on) {
    AiCityStationSize(cityId, sizeByCity, sizeToBuild);
    return;
  }
  PricingReads& sizes = g_Pricing;
  for (const PricingReads::Known& k : sizes.known)
    if (k.city == cityId) {
      if (sizeByCity) *sizeByCity = k.byCity;
      if (sizeToBuild) *sizeToBuild = k.toBuild;
      return;
    }
  if (!sizes.counter) sizes.counter = std::make_unique<AiStationSizeCounter>();
  PricingReads::Known k{cityId, 0, 0};
  sizes.counter->Sizes(cityId, &k.byCity, &k.toBuild);
  sizes.known.push_back(k);
  if (sizeByCity) *sizeByCity = k.byCity;
  if (sizeToBuild) *sizeToBuild = k.toBuild;
}

int32_t StationSizeToBuild(uint32_t cityId) {
  int32_t size = 0;
  StationSizesOf(cityId, nullptr, &size);
  return size;
}

// A station building for the current company at a site; its station id or 0.
uint32_t PlaceStation(const Site& site) {
  const int32_t type = site.Type();
  int cx = 0, cy = 0;
  FindFootprintAnchor(type, site.x, site.y, &cx, &cy);
  const uint32_t building =
      CreateBuilding(BuildingOriginX(type, cx), BuildingOriginY(type, cy), type, 0, CompanyNow(), 0, 0);
  if (!LiveBuilding(building)) return 0;
  const uint32_t station = GetBuilding(building)->station;
  if (LiveStation(station)) AiBuyStationImprovements(station);
  return station;
}

// A route search pricing track from a to b for the current company.
bool PriceRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startSide, int32_t goalSide,
                int32_t* cost) {
  int32_t price = 0;
  const int32_t found = TrackBuildRoute(x0, y0, x1, y1, nullptr, kRouteEntries, 1, 0, nullptr, startSide, goalSide,
                                        CompanyNow(), &price, nullptr, 0, nullptr, BestEngineFlag(), 0, nullptr);
  *cost = found ? price : 0;
  return found != 0;
}

bool BuildRoute(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir, int32_t endDir) {
  return BuildTrack(CompanyNow(), x0, y0, x1, y1, startDir, endDir, 0, 0, BestEngineFlag(), TrackQuality()) != 0;
}

void PostStationBuilt(const City* city) {
  const Company* c = AiCurrentCompany();
  if (!c) return;
  char company[sizeof c->name + 1], town[sizeof city->name + 1], text[512];
  CopyName(company, c->name, sizeof c->name);
  CopyName(town, city->name, sizeof city->name);
  FormatText(text, sizeof text, GetText(kStationBuiltText), company, town);
  g_ViewNotify.TickerPost(text, kTickerCompany, static_cast<int32_t>(c->id), 0, 0);
}

// The company's track cells in the order a scan of its track's box row by
// row meets them.
std::vector<TrackCell> ScanTrackCells(const Company* c) {
  std::vector<TrackCell> cells;
  const int32_t x0 = c->track_min_x < 0 ? 0 : c->track_min_x;
  const int32_t y0 = c->track_min_y < 0 ? 0 : c->track_min_y;
  const int32_t x1 = c->track_max_x >= g_MapWidth ? g_MapWidth - 1 : c->track_max_x;
  const int32_t y1 = c->track_max_y >= g_MapHeight ? g_MapHeight - 1 : c->track_max_y;
  const uint8_t owner = static_cast<uint8_t>(c->id);
  for (int32_t cy = y0; cy <= y1; ++cy)
    for (int32_t cx = x0; cx <= x1; ++cx) {
      const MapCell* cell = MapCellAt(cx, cy);
      if (cell->track_piece && GetTrackPiece(cell->track_piece)->owner == owner)
        cells.push_back({cx, cy, (cell->b6 & 0x04) != 0});
    }
  return cells;
}

// The company's track cell closest to (x, y), skipping failed boxes.
bool ClosestTrackCell(const Company* c, int32_t x, int32_t y, const std::vector<CellBounds>& failed, int32_t* outX,
                      int32_t* outY) {
  std::vector<TrackCell> scanned;
  const std::vector<TrackCell>* cells = &scanned;
  if (g_Pricing.on) {
    if (g_Pricing.trackCompany != c->id) {
      g_Pricing.trackCompany = c->id;
      g_Pricing.trackCells = ScanTrackCells(c);
    }
    cells = &g_Pricing.trackCells;
  } else {
    scanned = ScanTrackCells(c);
  }
  int64_t best = -1;
  for (const TrackCell& t : *cells) {
    bool skip = false;
    for (const CellBounds& b : failed)
      if (t.x >= b.x0 && t.x <= b.x1 && t.y >= b.y0 && t.y <= b.y1) skip = true;
    if (skip) continue;
    const int64_t dx = t.x - x, dy = t.y - y;
    int64_t d = dx * dx + dy * dy;
    if (t.favoured) d -= d / 16;
    if (best < 0 || d < best) {
      best = d;
      *outX = t.x;
      *outY = t.y;
    }
  }
  return best >= 0;
}

}  // namespace

void AiCityStationSize(uint32_t cityId, int32_t* sizeByCity, int32_t* sizeToBuild) {
  const City* city = LiveCity(cityId);
  int32_t counts[3] = {0, 0, 0};
  if (city) {
    ForEachInPoolOrder(g_BuildingPool, [&](uint32_t id) {
      const Building* b = GetBuilding(id);
      if (Counted(b) && WithinReach(city, b->x, b->y)) CountBuilding(city, SizedOf(b), counts);
    });
  }
  SizesFromCounts(city, counts, sizeByCity, sizeToBuild);
}

AiStationSizeCounter::AiStationSizeCounter() {
  const int32_t width = g_MapWidth > 0 ? g_MapWidth : 0;
  std::vector<Building> all;
  ForEachInPoolOrder(g_BuildingPool, [&](uint32_t id) {
    const ::Building* b = GetBuilding(id);
    if (Counted(b)) all.push_back(SizedOf(b));
  });
  // Those off the map's columns go after the last.
  auto column = [width](int32_t x) { return static_cast<size_t>(x >= 0 && x < width ? x : width); };
  columnStart_.assign(static_cast<size_t>(width) + 2, 0);
  for (const Building& b : all) ++columnStart_[column(b.x) + 1];
  for (size_t x = 1; x < columnStart_.size(); ++x) columnStart_[x] += columnStart_[x - 1];
  buildings_.resize(all.size());
  std::vector<uint32_t> next(columnStart_.begin(), columnStart_.end() - 1);
  for (const Building& b : all) buildings_[next[column(b.x)]++] = b;
}

void AiStationSizeCounter::Sizes(uint32_t cityId, int32_t* sizeByCity, int32_t* sizeToBuild) const {
  const City* city = LiveCity(cityId);
  int32_t counts[3] = {0, 0, 0};
  auto countRange = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to; ++i)
      if (WithinReach(city, buildings_[i].x, buildings_[i].y)) CountBuilding(city, buildings_[i], counts);
  };
  if (city) {
    // The sums do not depend on the order the buildings are counted in. A
    // building as far along x as the largest catchment counts for no size.
    const int32_t width = static_cast<int32_t>(columnStart_.size()) - 2;
    const int32_t span = std::min(kReach, CatchmentRadius(2)) - 1;
    const int32_t x0 = std::max(city->x - span, 0), x1 = std::min(city->x + span, width - 1);
    if (x0 <= x1) countRange(columnStart_[static_cast<size_t>(x0)], columnStart_[static_cast<size_t>(x1) + 1]);
    countRange(columnStart_[static_cast<size_t>(width)], columnStart_[static_cast<size_t>(width) + 1]);
  }
  SizesFromCounts(city, counts, sizeByCity, sizeToBuild);
}

namespace {
// The cells of the home network's stations, for the distances of many
// cities at once while nothing is built.
struct HomeNetwork {
  bool any = false;
  std::vector<std::pair<int32_t, int32_t>> cells;
};
HomeNetwork HomeNetworkNow() {
  HomeNetwork home;
  const Company* c = AiCurrentCompany();
  if (!c || c->home_network_stations == 0) return home;
  home.any = true;
  ForEachInPoolOrder(g_StationPool, [&](uint32_t id) {
    const Station* s = GetStation(id);
    // Copies: the packed record's fields are not aligned for references.
    const int32_t x = s->x, y = s->y;
    if (!s->deleted && s->network == c->home_network) home.cells.emplace_back(x, y);
  });
  return home;
}
int32_t DistanceTo(const HomeNetwork& home, int32_t x, int32_t y) {
  int32_t best = kNoNetwork;
  if (!home.any) return best;
  for (const auto& cell : home.cells) {
    const int32_t d = DistanceI(x, y, cell.first, cell.second);
    if (d < best) best = d;
  }
  return best;
}
}  // namespace

int32_t AiDistanceToNetwork(int32_t x, int32_t y) { return DistanceTo(HomeNetworkNow(), x, y); }

bool AiLayTrack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dryRun, int32_t* cost) {
  if (dryRun) {
    int32_t price = 0;
    const bool ok = PriceRoute(x0, y0, x1, y1, -1, -1, &price);
    if (LogWanted()) LogPrint("Cost", price);
    if (cost) *cost = price;
    return ok;
  }
  return BuildRoute(x0, y0, x1, y1, -1, -1);
}

bool AiBuildCityStation(uint32_t cityId, int32_t x, int32_t y, int32_t smallest, int32_t largest, int32_t dryRun,
                        int32_t* cost) {
  const City* city = LiveCity(cityId);
  if (!city) return false;
  const int32_t dx = city->x - x, dy = city->y - y;
  const int32_t alongY = city->y < y ? 4 : 0;
  const int32_t alongX = city->x >= x ? 6 : 2;
  const bool yFirst = std::abs(dy) > std::abs(dx);
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int32_t d = (attempt == 0) == yFirst ? alongY : alongX;
    Site site;
    if (!CityFindStationSite(city, CompanyNow(), d, smallest, largest, &site.x, &site.y, &site.orientation,
                             &site.size))
      continue;
    bool ok;
    int32_t price = 0;
    {
      CellBlocker blocked;
      blocked.BlockStation(site.size, site.orientation, d, site.x, site.y, dryRun != 0);
      if (dryRun) {
        ok = PriceRoute(site.x, site.y, x, y, d, -1, &price);
        if (ok) price += static_cast<int32_t>(g_BuildingTypes[site.Type()].cost);
        if (LogWanted()) LogPrint("Cost2", price);
      } else {
        ok = BuildRoute(site.x, site.y, x, y, (d + 4) & 7, -1);
      }
    }
    if (!ok) continue;
    if (dryRun) {
      if (cost) *cost = price;
      return true;
    }
    PlaceStation(site);
    PostStationBuilt(LiveCity(cityId));
    return true;
  }
  return false;
}

bool AiBuildCityPair(uint32_t cityA, uint32_t cityB, int32_t dryRun, int32_t* cost) {
  const City* a = LiveCity(cityA);
  const City* b = LiveCity(cityB);
  if (!a || !b) return false;
  const int32_t dx = a->x - b->x, dy = a->y - b->y;
  int32_t dirA;
  if (std::abs(dx) < std::abs(dy))
    dirA = b->y > a->y ? 4 : 0;
  else
    dirA = a->x < b->x ? 2 : 6;
  const int32_t dirB = (dirA + 4) & 7;
  Site sites[2];
  const City* cities[2] = {a, b};
  const int32_t dirs[2] = {dirA, dirB};
  for (int i = 0; i < 2; ++i) {
    const int32_t size = StationSizeToBuild(cities[i]->id);
    Site& s = sites[i];
    if (!CityFindStationSite(cities[i], CompanyNow(), dirs[i], size, size, &s.x, &s.y, &s.orientation, &s.size))
      return false;
  }
  if (DistanceI(sites[0].x, sites[0].y, sites[1].x, sites[1].y) < kMinStationGap) return false;
  bool ok;
  int32_t price = 0;
  {
    CellBlocker blocked;
    for (int i = 0; i < 2; ++i)
      blocked.BlockStation(sites[i].size, sites[i].orientation, dirs[i], sites[i].x, sites[i].y, dryRun != 0);
    if (dryRun) {
      ok = PriceRoute(sites[0].x, sites[0].y, sites[1].x, sites[1].y, dirA, dirB, &price);
      if (ok)
        price += static_cast<int32_t>(g_BuildingTypes[sites[0].Type()].cost + g_BuildingTypes[sites[1].Type()].cost);
    } else {
      ok = BuildRoute(sites[0].x, sites[0].y, sites[1].x, sites[1].y, (dirA + 4) & 7, dirB);
    }
  }
  if (!ok) return false;
  if (dryRun) {
    if (cost) *cost = price;
    return true;
  }
  PlaceStation(sites[0]);
  PlaceStation(sites[1]);
  return true;
}

int32_t AiFoundNetwork(int32_t planOnly) {
  const int32_t company = CompanyNow();
  if (const Company* c = AiCurrentCompany()) {
    if (NetGetCommonVersion() > 9010 && c->balance[kBalanceCash] < 350000.0 && c->independence < 0.7f) return 0;
  }
  std::vector<uint32_t> ids;
  std::vector<int64_t> value;
  const std::vector<CityStationSpot> spots = CityStationSpots(company);
  // The first cities in pool order, as CityNth counts them.
  uint32_t counted = 0;
  for (uint32_t id = PoolFirst(g_CityPool); id && counted < static_cast<uint32_t>(kFoundingCities);
       id = PoolNext(g_CityPool, id), ++counted) {
    const City* city = GetCity(id);
    ids.push_back(city->id);
    int64_t v = 0;
    if (!CityFlagged(city) && CityCountNearStations(city) == 0)
      v = (static_cast<int64_t>(CityOpportunityValue(city, company, spots)) >> 10) * Random(70, 130) / 100;
    value.push_back(v);
  }
  const size_t n = ids.size();
  std::vector<int64_t> score(n * n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (value[i] <= 0) continue;
    const City* ci = GetCity(ids[i]);
    for (size_t j = i + 1; j < n; ++j) {
      if (value[j] <= 0) continue;
      const City* cj = GetCity(ids[j]);
      if (std::abs(ci->x - cj->x) + std::abs(ci->y - cj->y) >= 100) continue;
      const int64_t d = AiPairDistance(DistanceI(ci->x, ci->y, cj->x, cj->y));
      if (d > 0) score[i * n + j] = value[i] * value[j] / (d * d);
    }
  }

  struct Priced {
    size_t a, b;
    int64_t score;
    int32_t cost;
    bool dropped;
  };
  std::vector<Priced> priced;
  std::vector<char> excluded(n, 0);
  int32_t slots = 0, live = 0;
  int32_t result = 0;
  size_t builtA = 0, builtB = 0;
  for (;;) {
    // The pricing builds nothing: the towns' station sizes hold throughout.
    PricingOnly pricing;
    while (slots < kPricingSlots && live < kPricedPairs) {
      int64_t best = 0;
      size_t bi = 0, bj = 0;
      for (size_t i = 0; i < n; ++i) {
        if (excluded[i]) continue;
        for (size_t j = i + 1; j < n; ++j)
          if (!excluded[j] && score[i * n + j] > best) {
            best = score[i * n + j];
            bi = i;
            bj = j;
          }
      }
      if (best <= 0) break;
      ++slots;
      int32_t cost = 0;
      if (AiBuildCityPair(ids[bi], ids[bj], 1, &cost)) {
        priced.push_back({bi, bj, best, cost, false});
        ++live;
      }
      excluded[Random(1, 10) <= 4 ? bi : bj] = 1;
    }
    int32_t pick = -1;
    float bestRatio = 0.0f;
    for (size_t k = 0; k < priced.size(); ++k) {
      if (priced[k].dropped) continue;
      const float s = static_cast<float>(priced[k].score);
      const float ratio = priced[k].cost > 0 ? s / static_cast<float>(priced[k].cost) : s;
      if (ratio > bestRatio) {
        bestRatio = ratio;
        pick = static_cast<int32_t>(k);
      }
    }
    if (pick < 0) break;
    Priced& p = priced[static_cast<size_t>(pick)];
    if (AiBuildCityPair(ids[p.a], ids[p.b], planOnly, nullptr)) {
      result = 1;
      builtA = p.a;
      builtB = p.b;
      break;
    }
    p.dropped = true;
    --live;
  }

  if (!planOnly) {
    if (Company* c = AiCurrentCompany()) {
      if (!c->named) {
        c->named = 1;
        const Player* chairman = AiChairmanOf(c);
        if (chairman && result) {
          CompanyNameFromCities(c, ids[builtA], ids[builtB]);
          c = AiCurrentCompany();
          char who[sizeof chairman->name + 1], name[sizeof c->name + 1], text[512];
          CopyName(who, chairman->name, sizeof chairman->name);
          CopyName(name, c->name, sizeof c->name);
          FormatText(text, sizeof text, GetText(kCompanyFoundedText), who, name);
          g_ViewNotify.TickerPost(text, kTickerFounding, static_cast<int32_t>(c->id), 0, 0);
        }
      } else if (result) {
        const City* a = GetCity(ids[builtA]);
        const City* b = GetCity(ids[builtB]);
        char name[sizeof c->name + 1], townA[sizeof a->name + 1], townB[sizeof b->name + 1], text[512];
        CopyName(name, c->name, sizeof c->name);
        CopyName(townA, a->name, sizeof a->name);
        CopyName(townB, b->name, sizeof b->name);
        FormatText(text, sizeof text, GetText(kNetworkFoundedText), name, townA, townB);
        g_ViewNotify.TickerPost(text, kTickerCompany, static_cast<int32_t>(c->id), 0, 0);
      }
    }
  }
  return result;
}

int32_t AiPairDistance(int32_t d) {
  if (d <= 12) return 0;
  if (d < 25) d = d / 4 + 15;
  return d < 75 ? d : 0;
}

int32_t AiCanFoundNetwork() {
  const uint32_t outer = g_AiCompanyId;
  g_AiCompanyId = 0;
  const int32_t result = AiFoundNetwork(1);
  g_AiCompanyId = outer;
  return result;
}

bool AiConnectCity(uint32_t cityId, int32_t dryRun, int32_t* cost) {
  const City* city = LiveCity(cityId);
  const Company* c = AiCurrentCompany();
  if (!city || !c) return false;
  int32_t byCity = 0, size = 0;
  StationSizesOf(cityId, &byCity, &size);
  const int32_t x = city->x, y = city->y;
  // The first station near the centre is where the new track leads.
  const Station* near = CityCountNearStations(city) > 0 ? LiveStation(CityNthNearStation(city, 1)) : nullptr;
  const bool target = near && !near->deleted;
  const int32_t tx = target ? near->x : 0, ty = target ? near->y : 0;
  std::vector<CellBounds> failed;
  for (int32_t attempt = 0; attempt < kConnectTries; ++attempt) {
    int32_t cx = 0, cy = 0;
    if (!ClosestTrackCell(AiCurrentCompany(), x, y, failed, &cx, &cy)) return false;
    bool ok;
    if (target)
      ok = AiLayTrack(tx, ty, cx, cy, dryRun, cost);
    else
      ok = AiBuildCityStation(cityId, cx, cy, size, size, dryRun, cost);
    if (ok) return true;
    failed.push_back(CellBounds{cx - kFailedBoxHalf, cy - kFailedBoxHalf, cx + kFailedBoxHalf, cy + kFailedBoxHalf});
  }
  return false;
}

bool AiExpandNetwork() {
  Company* c = AiCurrentCompany();
  if (!c) return false;
  const int32_t companyId = CompanyNow();
  double cash = std::trunc(c->balance[kBalanceCash]);
  const Player* chairman = AiChairmanOf(c);
  if (chairman) cash = std::trunc(cash * (AiTrait(chairman, 4) + 200) / 300.0);
  const int32_t level = AiExpansionLevel();
  if (cash < 400000.0 || c->station_count > static_cast<uint32_t>(kStationLimit[level])) return false;

  struct Candidate {
    uint32_t city;
    int64_t value;
    int32_t cost;
  };
  std::vector<Candidate> counted;
  std::vector<uint32_t> picked;
  // The towns as the picks weigh them: each one's worth to the company and
  // its distance to the home network. The picks only price (dry runs build
  // nothing), so one reading serves them all; a town's station size is
  // counted once and the company's track cells are gathered once.
  struct Town {
    uint32_t city;
    int32_t value, distance;
  };
  std::vector<Town> towns;
  auto readTowns = [&]() {
    towns.clear();
    const HomeNetwork home = HomeNetworkNow();
    const std::vector<CityStationSpot> spots = CityStationSpots(companyId);
    // The cities in pool order, as CityNth counts them.
    for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
      const City* city = GetCity(id);
      if (!CityFlagged(city))
        towns.push_back({city->id, CityOpportunityValue(city, companyId, spots), DistanceTo(home, city->x, city->y)});
    }
  };
  {
    // Only priced until the loop ends: the last connection is built after it.
    PricingOnly pricing;
    for (int32_t pickNo = 0; pickNo < kExpansionPicks && counted.size() < 2; ++pickNo) {
      int64_t bestScore = 0, bestValue = 0;
      uint32_t bestCity = 0;
      if (pickNo == 0 || g_AiPlainWalks) readTowns();
      for (const Town& town : towns) {
        bool seen = false;
        for (uint32_t p : picked) seen = seen || p == town.city;
        if (seen) continue;
        int64_t value = static_cast<int64_t>(town.value) * Random(80, 120) / 100;
        const int32_t d = town.distance;
        if (d > 120) continue;
        if (d > 60) value = d < 91 ? value >> 2 : value >> 4;
        const int64_t score = value * 30 / ((d < 8 ? 8 : d) + 13);
        if (score > bestScore) {
          bestScore = score;
          bestValue = value;
          bestCity = town.city;
        }
      }
      c = AiCurrentCompany();
      double budget = std::trunc(static_cast<double>(bestScore) * ((cash + 2000000.0) / 2500000.0));
      budget = std::trunc(budget * (7.0 / (static_cast<double>(c->station_count) + 7.0)));
      if (chairman) budget = std::trunc(budget * ((AiTrait(chairman, 5) + 900) / 1000.0));
      if (level == 1) budget = std::trunc(budget * 1.12);
      if (level == 2) budget = std::trunc(budget * 1.25);
      if (!bestCity) continue;
      picked.push_back(bestCity);
      if (budget <= 300000.0) continue;
      int32_t cost = 0;
      if (!AiConnectCity(bestCity, 1, &cost)) continue;
      if (cash >= 1.15 * cost + 150000.0 && budget >= cost) counted.push_back({bestCity, bestValue, cost});
    }
  }
  c = AiCurrentCompany();
  if (counted.empty()) {
    c->surplus_flag = 1;
    return false;
  }
  size_t pick = 0;
  float bestRatio = 0.0f;
  bool any = false;
  for (size_t k = 0; k < counted.size(); ++k) {
    const float ratio = counted[k].cost > 0 ? static_cast<float>(counted[k].value) / static_cast<float>(counted[k].cost)
                                            : static_cast<float>(counted[k].value);
    if (ratio > bestRatio) {
      bestRatio = ratio;
      pick = k;
      any = true;
    }
  }
  if (any) AiConnectCity(counted[pick].city, 0, nullptr);
  c = AiCurrentCompany();
  if (cash > 1000000.0) c->surplus_flag = 1;
  return true;
}

/*
 * Divides the stations into numbered networks by following the track from one station to the
 * others, then derives from the numbers what companies and cities need: bonuses for newly
 * connected cities and the size of each company's home network. UpdateStationNetworks runs the
 * steps in order, since the later ones read the numbers and the per-network counts that
 * AssignStationNetworks leaves behind. PlacesLinkedByStations works from the stored numbers alone
 * and searches no track, so its answer is as fresh as the last assignment.
 */
#include "world/buildings/station_networks.h"

#include <cstring>
#include <vector>

#include "economy/company_accounts.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/random.h"  // NetGetCommonVersion
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/track/track_shape.h"

// While above 0, network updates are skipped, and so is the walk over all stations when a
// building's links are removed.
int32_t g_WorldReleaseDepth = 0;
int32_t g_StationNetworksUpdateRequest = 0;

namespace {
constexpr int32_t kBonusPaidText = 253;
constexpr int kBonusIncomeCategory = 4;

// Stations per network id, grown to the highest id handed out.
std::vector<uint16_t> g_NetworkSizes;

// The box of a train-mode route search: the whole map, kept 3 cells off its
// edges when every piece of track lies that far inside.
void TrainSearchBox(int32_t* minX, int32_t* minY, int32_t* maxX, int32_t* maxY) {
  int32_t b[4];
  std::memcpy(b, g_GameState.track_bounds, sizeof b);  // packed record
  // The bounds are read as lowest x, lowest y, highest x, highest y. On a map 100 cells wide,
  // track within x 3 to 96 allows the margin; a single piece outside it, on either axis, widens
  // the box to the whole map.
  const bool margin = b[0] > 2 && b[1] > 2 && b[2] <= g_MapWidth - 4 && b[3] <= g_MapHeight - 4;
  const int32_t e = margin ? 3 : 0;
  *minX = e;
  *minY = e;
  *maxX = g_MapWidth - 1 - e;
  *maxY = g_MapHeight - 1 - e;
}

// The built exit mask of the cell's piece; 0 without one.
uint8_t CellExits(int32_t x, int32_t y) {
  const uint16_t piece = MapCellAt(x, y)->track_piece;
  return piece && g_TrackPiecePool && TrackPieceIsLive(piece) ? GetTrackPiece(piece)->exits : 0;
}

// The cells a train-mode route search from one cell reaches. With no company
// and no goal side, what such a search reaches does not depend on its goal,
// so one exploration answers the route question for every goal at once. The
// state set (cell, entry side) and the successor rules are the search's.
class Reach {
 public:
  void From(int32_t x0, int32_t y0) {
    // Clears just the cells marked by the previous run, so the cost follows the track explored and
    // not the map. This comes before the resize because the stored indices belong to the old
    // array.
    for (int32_t cell : touched_) sides_[cell] = 0;
    touched_.clear();
    const size_t cells = static_cast<size_t>(g_MapWidth) * g_MapHeight;
    if (sides_.size() != cells) sides_.assign(cells, 0);
    if (x0 < 0 || y0 < 0 || x0 >= g_MapWidth || y0 >= g_MapHeight) return;
    TrainSearchBox(&bx0_, &by0_, &bx1_, &by1_);
    const uint8_t startExits = CellExits(x0, y0);
    // Leaving by side d enters the neighbour by the opposite side: out by 1 is in by 5. The start
    // cell itself is not marked unless track leads back to it.
    for (int32_t d = 0; d < 8; ++d)
      if (startExits & (1u << d)) Push(x0 + TrackDx[d], y0 + TrackDy[d], (d + 4) % 8);
    // Push appends to open_ during the loop, so the walk goes by index and copies the entry out
    // first; a reference or iterator could dangle after a reallocation.
    for (size_t next = 0; next < open_.size(); ++next) {
      const int32_t cell = open_[next] >> 3, e = open_[next] & 7;
      const int32_t x = cell % g_MapWidth, y = cell / g_MapWidth;
      const uint8_t exits = CellExits(x, y);
      // A train goes straight on, bends one step to either side, or turns back where it came in.
      // Entered by side 5, a cell can be left by 0, 1, 2 or 5, if the piece has that exit.
      for (int32_t d : {(e + 3) % 8, (e + 4) % 8, (e + 5) % 8, e})
        if (exits & (1u << d)) Push(x + TrackDx[d], y + TrackDy[d], (d + 4) % 8);
    }
    open_.clear();
  }
  // Valid for the latest From, which must have run on the present map size, as it sizes the array
  // indexed here.
  bool Reached(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight &&
           sides_[static_cast<size_t>(y) * g_MapWidth + x] != 0;
  }

 private:
  void Push(int32_t x, int32_t y, int32_t entry) {
    if (x < bx0_ || x > bx1_ || y < by0_ || y > by1_) return;
    const int32_t cell = y * g_MapWidth + x;
    uint8_t& sides = sides_[cell];
    // Each cell is queued at most once per entry side, eight times in all, which makes loops of
    // track come to an end.
    if (sides & (1u << entry)) return;
    // A cell counts as reached even if it holds no piece: an exit pointing at it is enough.
    if (!sides) touched_.push_back(cell);
    sides = static_cast<uint8_t>(sides | (1u << entry));
    // The side takes the low three bits: cell 207 with side 5 is stored as 1661, and 1661 >> 3
    // gives 207 again.
    open_.push_back(cell << 3 | entry);
  }
  std::vector<uint8_t> sides_;
  std::vector<int32_t> touched_, open_;
  int32_t bx0_ = 0, by0_ = 0, bx1_ = -1, by1_ = -1;
};

void Count(uint16_t network) {
  if (network >= g_NetworkSizes.size()) g_NetworkSizes.resize(network + 1u, 0);
  ++g_NetworkSizes[network];
}

// Below version 9008 deleted stations still take part, so the result depends on the version passed
// in, not on the station alone.
bool Considered(const Station* s, int32_t version) { return !s->deleted || version < 9008; }

const City* CityOfStationBuilding(const Station* s) {
  if (!g_BuildingPool || !BuildingIsLive(s->building)) return nullptr;
  const uint16_t city = GetBuilding(s->building)->city;
  return city && CityIsLive(city) ? GetCity(city) : nullptr;
}

void CountServingCompanies(int32_t version) {
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    Station* s = GetStation(id);
    s->sharing_companies = 0;
    if (!Considered(s, version)) continue;
    int32_t n = 0;
    const uint32_t companies = ActiveCompanyCount();
    for (uint32_t i = 0; i < companies; ++i)
      if (const Company* c = ActiveCompanyNth(i); c && StationIsOfCompany(s, c->id)) ++n;
    // A considered station counts at least one company, even when none matches; 0 is left for the
    // skipped ones.
    s->sharing_companies = n > 0 ? n : 1;
  }
}

void PayConnectionBonuses(int32_t version) {
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    const Station* s = GetStation(id);
    // Network 0 means unassigned and its count stays 0, so such stations drop out here too.
    if (StationNetworkStations(s->network) <= 1 || !Considered(s, version)) continue;
    const City* own = CityOfStationBuilding(s);
    if (!own || own->connection_bonus == 0) continue;
    bool linked = false;
    for (uint32_t t = PoolFirst(g_StationPool); t && !linked; t = PoolNext(g_StationPool, t)) {
      const Station* other = GetStation(t);
      if (t == id || other->network != s->network) continue;
      const City* city = CityOfStationBuilding(other);
      // The partner must stand in a different city of kind 0; the kind of the station's own city
      // is not tested.
      linked = city && city != own && city->kind == 0;
    }
    if (!linked) continue;
    City* city = GetCity(own->id);
    if (g_CompanyPool && CompanyIsLive(s->owner)) {
      CompanyPostIncome(GetCompany(s->owner), kBonusIncomeCategory, city->connection_bonus);
      if (static_cast<int32_t>(s->owner) == g_CurrentCompanyId) {
        char name[sizeof city->name + 1], money[32], text[256];
        CopyBounded(name, city->name, sizeof city->name);
        FormatMoney(money, sizeof money, 2, 11, city->connection_bonus);
        FormatText(text, sizeof text, GetText(kBonusPaidText), name, money);
        QueueGameMessage(text, 0, -1, -1, -1, -1);
      }
    }
    // Cleared only after the income and the message have used it. The first qualifying station in
    // pool order thus settles the city's bonus, and it lapses if that station's owner is not live.
    city->connection_bonus = 0;
  }
}

void UpdateHomeNetworks() {
  if (!g_CompanyPool) return;
  for (uint32_t id = PoolFirst(g_CompanyPool); id; id = PoolNext(g_CompanyPool, id)) {
    Company* c = GetCompany(id);
    if (c->home_station == 0 || !StationIsLive(c->home_station)) {
      c->home_network = 0;
      c->home_network_stations = 0;
      continue;
    }
    c->home_network = GetStation(c->home_station)->network;
    c->home_network_stations = static_cast<uint32_t>(StationNetworkStations(c->home_network));
  }
}
}  // namespace

int32_t StationNetworkStations(uint32_t network) {
  return network < g_NetworkSizes.size() ? g_NetworkSizes[network] : 0;
}

void CountStationNetworks() {
  // Slot 0 stands for stations without a network, so the counts rebuilt from the stored numbers
  // start at index 1.
  g_NetworkSizes.assign(1, 0);
  if (!g_StationPool) return;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    if (GetStation(id)->network) Count(GetStation(id)->network);
}

void AssignStationNetworks(int32_t version) {
  g_NetworkSizes.assign(1, 0);
  if (!g_StationPool) return;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) GetStation(id)->network = 0;
  // Static so that its buffers are kept from one update to the next.
  static Reach reach;
  uint32_t next = 1;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    Station* s = GetStation(id);
    if (s->network != 0 || !Considered(s, version)) continue;
    s->network = static_cast<uint16_t>(next);
    Count(s->network);
    bool explored = false;
    // Earlier stations need no look: each was numbered or passed over before this one's turn.
    for (uint32_t t = PoolNext(g_StationPool, id); t; t = PoolNext(g_StationPool, t)) {
      Station* other = GetStation(t);
      // Up to version 9004 a station that already has a number is tested again and takes the new
      // one if reached.
      if (other->network != 0 && version > 9004) continue;
      // Explored only once a station may join: a lone station costs nothing.
      if (!explored) {
        reach.From(s->x, s->y);
        explored = true;
      }
      if (!reach.Reached(other->x, other->y)) continue;
      other->network = s->network;
      Count(s->network);
    }
    ++next;
  }
}

void UpdateStationNetworks() {
  if (g_WorldReleaseDepth > 0 || ShuttingDown || !g_StationPool) return;
  // One version is read for all steps, so they agree on which stations count.
  const int32_t version = NetGetCommonVersion();
  AssignStationNetworks(version);
  CountServingCompanies(version);
  PayConnectionBonuses(version);
  UpdateHomeNetworks();
  // Fired last, so events see the finished networks, bonuses and home figures.
  EventsFire(4);
}

bool PlacesLinkedByStations(int32_t place1, int32_t kind1, int32_t place2, int32_t kind2, int32_t company) {
  if (!g_StationPool) return false;
  auto at = [](const Station* s, int32_t place, int32_t kind) {
    // Kind 0 compares the territory, any other kind the city.
    return kind == 0 ? static_cast<int64_t>(s->territory) == place : static_cast<int64_t>(s->city) == place;
  };
  for (uint32_t a = PoolFirst(g_StationPool); a; a = PoolNext(g_StationPool, a)) {
    const Station* s = GetStation(a);
    if (s->network == 0 || s->network >= 256 || (company != 0 && s->owner != static_cast<uint32_t>(company)) || !at(s, place1, kind1))
      continue;
    // The second walk includes station a itself, so one station that matches both places links
    // them.
    for (uint32_t b = PoolFirst(g_StationPool); b; b = PoolNext(g_StationPool, b)) {
      const Station* t = GetStation(b);
      if (t->network == s->network && (company == 0 || t->owner == static_cast<uint32_t>(company)) &&
          at(t, place2, kind2))
        return true;
    }
  }
  return false;
}

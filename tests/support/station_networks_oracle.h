// The station grouping as first written: one route search for every pair of
// stations not yet grouped. Tests compare the one-exploration-per-station
// grouping with it; the benchmark times both.
#pragma once
#include <cstdint>
#include <vector>

#include "world/state/object_pools.h"
#include "world/track/track_route.h"

// Network ids by station (pool order) and the size of each network id.
struct StationGrouping {
  std::vector<uint16_t> ids;
  std::vector<uint16_t> sizes;
  bool operator==(const StationGrouping& o) const { return ids == o.ids && sizes == o.sizes; }
};

inline StationGrouping PairwiseStationNetworks(int32_t version) {
  StationGrouping g;
  g.sizes.assign(1, 0);
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) GetStation(id)->network = 0;
  uint32_t next = 1;
  auto count = [&](uint16_t n) {
    if (n >= g.sizes.size()) g.sizes.resize(n + 1u, 0);
    ++g.sizes[n];
  };
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    Station* s = GetStation(id);
    if (s->network != 0 || (s->deleted && version >= 9008)) continue;
    s->network = static_cast<uint16_t>(next);
    count(s->network);
    for (uint32_t t = PoolNext(g_StationPool, id); t; t = PoolNext(g_StationPool, t)) {
      Station* o = GetStation(t);
      if ((o->network == 0 || version <= 9004) && TrackRouteExists(s->x, s->y, o->x, o->y)) {
        o->network = s->network;
        count(s->network);
      }
    }
    ++next;
  }
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    g.ids.push_back(+GetStation(id)->network);
  return g;
}

// The same result read back after the grouping under test ran.
inline StationGrouping CurrentStationNetworks(int32_t (*sizeOf)(uint32_t)) {
  StationGrouping g;
  uint16_t highest = 0;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    g.ids.push_back(+GetStation(id)->network);
    if (GetStation(id)->network > highest) highest = GetStation(id)->network;
  }
  for (uint32_t n = 0; n <= highest; ++n) g.sizes.push_back(static_cast<uint16_t>(sizeOf(n)));
  return g;
}

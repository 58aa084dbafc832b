// The station record: place, name, owner, improvements, catchment links,
// per-cargo supply and demand, waiting lots and yearly counters.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

constexpr int kStationCargoKinds = 44;

#pragma pack(push, 1)
struct Station {
  uint32_t id;
  uint32_t building;
  uint8_t size;  // 0 small, 1 medium, 2 large
  uint8_t reserved9;
  int32_t x;
  int32_t y;
  int32_t house_x;
  int32_t house_y;
  char name[31];
  uint32_t owner;
  uint32_t link_head;
  int32_t link_count;
  uint32_t deleted;
  uint32_t improvements;
  uint32_t scenery;
  uint8_t large_town;
  uint8_t town;
  uint32_t city;
  uint16_t network;
  int32_t revenue_out;
  int32_t revenue_in;
  uint16_t waiting[kStationCargoKinds];
  float supply[kStationCargoKinds];
  uint8_t supply_level[kStationCargoKinds];
  uint8_t demand[kStationCargoKinds];
  float demand_amount[kStationCargoKinds];
  float delivered[kStationCargoKinds];
  uint8_t price_level[kStationCargoKinds];
  float planning_supply[kStationCargoKinds];
  float planning_demand[kStationCargoKinds];
  uint32_t territory;
  int32_t sharing_companies;
  uint16_t lots_produced;
  uint16_t lots_shipped;
  uint16_t lots_received;
  uint8_t visited;
  uint8_t flagged;
  uint8_t cargo17_picked;
  uint16_t lot_head;
  uint8_t cargo17_delivered;
  uint8_t reserved1217[6];
};
#pragma pack(pop)
CDV_RECORD_SIZE(Station, 1223);
CDV_FIELD_AT(Station, x, 10);
CDV_FIELD_AT(Station, name, 26);
CDV_FIELD_AT(Station, owner, 57);
CDV_FIELD_AT(Station, deleted, 69);
CDV_FIELD_AT(Station, large_town, 81);
CDV_FIELD_AT(Station, city, 83);
CDV_FIELD_AT(Station, network, 87);
CDV_FIELD_AT(Station, revenue_out, 89);
CDV_FIELD_AT(Station, waiting, 97);
CDV_FIELD_AT(Station, supply, 185);
CDV_FIELD_AT(Station, supply_level, 361);
CDV_FIELD_AT(Station, demand, 405);
CDV_FIELD_AT(Station, demand_amount, 449);
CDV_FIELD_AT(Station, delivered, 625);
CDV_FIELD_AT(Station, price_level, 801);
CDV_FIELD_AT(Station, planning_supply, 845);
CDV_FIELD_AT(Station, planning_demand, 1021);
CDV_FIELD_AT(Station, territory, 1197);
CDV_FIELD_AT(Station, sharing_companies, 1201);
CDV_FIELD_AT(Station, lots_produced, 1205);
CDV_FIELD_AT(Station, visited, 1211);
CDV_FIELD_AT(Station, lot_head, 1214);
CDV_FIELD_AT(Station, cargo17_delivered, 1216);
CDV_FIELD_AT(Station, reserved1217, 1217);

inline void SwapRecord(Station& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, building);
  CDV_SWAP(r, x);
  CDV_SWAP(r, y);
  CDV_SWAP(r, house_x);
  CDV_SWAP(r, house_y);
  CDV_SWAP(r, owner);
  CDV_SWAP(r, link_head);
  CDV_SWAP(r, link_count);
  CDV_SWAP(r, deleted);
  CDV_SWAP(r, improvements);
  CDV_SWAP(r, scenery);
  CDV_SWAP(r, city);
  CDV_SWAP(r, network);
  CDV_SWAP(r, revenue_out);
  CDV_SWAP(r, revenue_in);
  CDV_SWAP(r, waiting);
  CDV_SWAP(r, supply);
  CDV_SWAP(r, demand_amount);
  CDV_SWAP(r, delivered);
  CDV_SWAP(r, planning_supply);
  CDV_SWAP(r, planning_demand);
  CDV_SWAP(r, territory);
  CDV_SWAP(r, sharing_companies);
  CDV_SWAP(r, lots_produced);
  CDV_SWAP(r, lots_shipped);
  CDV_SWAP(r, lots_received);
  // The waiting-lot head is a 16-bit id like every other; it is kept in
  // little-endian order so that files move between hosts.
  CDV_SWAP(r, lot_head);
}

// The generic names of stations that no town is near, taken in turn across
// the game.
constexpr int32_t kStationGenericNameText = 1301;
// Scenario option n (1..4) of the map header; options 1 and 3 change how
// stations offer and take cargo.
bool StationMapOption(int n);

// Fills a freshly allocated record for the station building's set-up: name,
// place, house cell, scenery, improvements of its size, city, territory; the
// owner's home station and station count; the city's protection.
void StationInit(Station* station, uint32_t id, uint32_t building, int size, int32_t x, int32_t y,
                 uint32_t owner);
// The scenery kind 0..12 of the surroundings of the house cell.
uint32_t StationComputeScenery(int32_t x, int32_t y);
// Destroys a station: refunds its owner, drops its links, cell objects and
// route stops; the record stays in its pool flagged deleted. A second call
// does nothing. The flag is not used.
void StationDestroy(Station* station, int flag);

// The station of that id while it serves: live and not destroyed (null
// otherwise). The station screen acts for no other, and neither do the
// station commands.
Station* StationInService(int64_t id);

// The station whose cell object stands in the cell; null when none.
Station* StationAtTile(int32_t x, int32_t y);
// The cell carries a station whose option byte (flagged) is set.
bool OccupiedStationAt(int32_t x, int32_t y);
// The station whose station building stands on the cell; null when none.
Station* StationAtBuildingTile(int32_t x, int32_t y);
// Rebuilds the station's catchment links.
void StationRefreshLinks(Station* station);
// Starts the station's yearly revenue and lot counters over.
void StationClearCounters(Station* station);
// Number of stations in the station's network.
int32_t StationNetworkSize(const Station* station);
// 1 when the company owns the station or its home network is the station's.
int StationIsOfCompany(const Station* station, uint32_t company);
int32_t StationsCountLive();
int32_t StationsCountVisited();

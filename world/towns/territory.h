// A main territory or sub-territory of the map, with its access rights.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct Territory {
  uint32_t id;
  char name[31];
  uint8_t shown;
  uint8_t main;
  uint8_t sub_option;
  uint8_t open[4];  // trains, track, buying buildings, stations
  uint8_t parent;
  uint32_t variables[4];
  uint16_t access_price[4];  // thousands of dollars
  uint8_t restricted;
  uint8_t for_sale[4];
  uint32_t land_cells;
  uint16_t reserved76;
  uint16_t starting_standing;
  uint16_t track_cells;
  uint16_t loads_this_year;
  uint32_t loads_lifetime;
  int16_t modifiers[350];
};
#pragma pack(pop)
CDV_RECORD_SIZE(Territory, 788);
CDV_FIELD_AT(Territory, shown, 35);
CDV_FIELD_AT(Territory, open, 38);
CDV_FIELD_AT(Territory, parent, 42);
CDV_FIELD_AT(Territory, variables, 43);
CDV_FIELD_AT(Territory, access_price, 59);
CDV_FIELD_AT(Territory, restricted, 67);
CDV_FIELD_AT(Territory, for_sale, 68);
CDV_FIELD_AT(Territory, land_cells, 72);
CDV_FIELD_AT(Territory, starting_standing, 78);
CDV_FIELD_AT(Territory, loads_this_year, 82);
CDV_FIELD_AT(Territory, loads_lifetime, 84);
CDV_FIELD_AT(Territory, modifiers, 88);

inline void SwapRecord(Territory& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, variables);
  CDV_SWAP(r, access_price);
  CDV_SWAP(r, land_cells);
  CDV_SWAP(r, reserved76);
  CDV_SWAP(r, starting_standing);
  CDV_SWAP(r, track_cells);
  CDV_SWAP(r, loads_this_year);
  CDV_SWAP(r, loads_lifetime);
  CDV_SWAP(r, modifiers);
}

// Access bits of a company's territory block and of SetTerritoryAccess.
constexpr uint8_t kAccessTrains = 1, kAccessTrack = 2, kAccessBuildings = 4, kAccessStations = 8;
// Company blocks and cell bytes have room for territory ids 0..31 only.
constexpr uint32_t kTerritoryIdLimit = 32;

// A new territory with the defaults; 0 when the pool is full or the id it
// got has no room in the per-territory tables (above 31).
uint32_t AddTerritory();
// Zero-fills the record and writes the defaults.
void InitTerritory(Territory* territory, uint32_t id);

// Main territories with the shown flag, and the n-th (from 1) of them.
int32_t CountShownTerritories();
Territory* ShownTerritoryNth(int32_t n);
// The n-th territory (from 1, in pool order) with the shown flag set, main or
// not; null when there are fewer.
Territory* ShownTerritoryNthAny(int32_t n);
// Sub-territories of territory id t, and the n-th (from 1) of them.
int32_t ChildTerritoryCount(uint32_t t);
// Whether a sub-territory may have this parent: a live territory whose id is
// below the number of territories (a loaded world gives every other parent
// of a sub-territory parent 1, so the editor offers none of them).
bool TerritoryParentInRange(uint32_t parent);
Territory* ChildTerritoryNth(int32_t n, uint32_t t);

// Clears the loads hauled this year.
void TerritoryYearReset(Territory* territory);
// Sets (on 1) or clears an access bit of the territory for one company (0:
// every company in play, and the territory's open flag too); a main
// territory passes it to its sub-territories first. nested is 0 from
// outside.
void SetTerritoryAccess(Territory* territory, int32_t bit, int32_t on, int32_t company, int32_t nested);
// Floods the territory with water from its lowest cell up to depth above it.
void FloodTerritory(Territory* territory, int32_t depth);

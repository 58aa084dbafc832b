// A town, an area or a map label.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct City {
  uint16_t id;
  uint16_t building_head;
  int16_t x;
  int16_t y;
  int16_t min_x;
  int16_t min_y;
  int16_t max_x;
  int16_t max_y;
  uint8_t kind;  // 0 town, 1 area, 2 map label
  uint8_t station_style;
  float production;
  char name[22];
  uint8_t size_class;
  uint8_t name_suffix_bits;
  uint32_t growth_percent;
  uint32_t land_cells;
  uint32_t connection_bonus;
  float served_production;
  uint16_t deliveries_in;
  uint16_t deliveries_out;
  uint32_t protected_until;
  int16_t random_factor;
  uint8_t house_count;
  int8_t growth_level;
  uint16_t kind_weights[53];
};
#pragma pack(pop)
CDV_RECORD_SIZE(City, 180);
CDV_FIELD_AT(City, kind, 16);
CDV_FIELD_AT(City, production, 18);
CDV_FIELD_AT(City, name, 22);
CDV_FIELD_AT(City, size_class, 44);
CDV_FIELD_AT(City, growth_percent, 46);
CDV_FIELD_AT(City, served_production, 58);
CDV_FIELD_AT(City, deliveries_in, 62);
CDV_FIELD_AT(City, protected_until, 66);
CDV_FIELD_AT(City, random_factor, 70);
CDV_FIELD_AT(City, house_count, 72);
CDV_FIELD_AT(City, kind_weights, 74);

inline void SwapRecord(City& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, building_head);
  CDV_SWAP(r, x);
  CDV_SWAP(r, y);
  CDV_SWAP(r, min_x);
  CDV_SWAP(r, min_y);
  CDV_SWAP(r, max_x);
  CDV_SWAP(r, max_y);
  CDV_SWAP(r, production);
  CDV_SWAP(r, growth_percent);
  CDV_SWAP(r, land_cells);
  CDV_SWAP(r, connection_bonus);
  CDV_SWAP(r, served_production);
  CDV_SWAP(r, deliveries_in);
  CDV_SWAP(r, deliveries_out);
  CDV_SWAP(r, protected_until);
  CDV_SWAP(r, random_factor);
  CDV_SWAP(r, kind_weights);
}

// Radius of a town's cells by size class 0..4.
extern const int32_t CityRadiusTable[5];
// The city that owns cell (x, y): the nearest town whose radius (and, unless
// ignoreBounds is set, rectangle) holds it, else the nearest area whose
// rectangle holds it; 0 when none.
uint32_t CityAtCell(int32_t x, int32_t y, int32_t ignoreBounds);

// Takes a city off the map before its record is freed.
void CityDelete(City* city);
// Starts the city's growth and delivery figures over at a new game date.
void CityResetForDate(City* city);
// Recomputes every city's rectangle and land cells.
void CityRecomputeBounds();
// The industry and city pass; forced runs it whatever the calendar says.
void EconomyUpdateIndustriesCities(int forced);

// The nearest town to cell (x, y) (under the alternate economy also map
// labels off the water), by whole distance, ties to the lower id; -1 when
// there is none.
int32_t NearestCity(int32_t x, int32_t y);
// Writes a station name for a station at cell (x, y) into name (31 bytes):
// the first free name slot of the city (slot 0 only near its centre), else
// the city's fallback name.
void CityMakeStationName(City* city, char* name, int32_t x, int32_t y);

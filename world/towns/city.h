// A town, an area or a map label.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/byteorder.h"

struct Building;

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
// CityAtCell(x, y, ignoreBounds) asked for many cells of one rectangle while
// no city changes: the cities that could own one of its cells are gathered
// once, in pool order, and only those are weighed.
class CityOwners {
 public:
  CityOwners(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t ignoreBounds = 0);
  // CityAtCell(x, y, ignoreBounds); a cell outside the rectangle is asked of
  // every city.
  uint32_t At(int32_t x, int32_t y) const;

 private:
  int32_t x0_, y0_, x1_, y1_;
  bool ignoreBounds_;
  struct Owner {
    uint32_t id;
    int32_t x, y, radius, minX, minY, maxX, maxY;
    bool town;
  };
  std::vector<Owner> owners_;
};

// A new town at the cell (CityInit); 0 when a city already stands there or
// the pool is full.
uint32_t CityCreateAt(int32_t x, int32_t y);
// Fills a new record with a town's defaults and puts it on the map.
void CityInit(City* city, uint32_t id, int32_t x, int32_t y);
// Takes a city off the map before its record is freed: its buildings are
// detached, its cell object removed and the views around it redrawn.
void CityDelete(City* city);
// Deletes the city whose centre is the cell, if any.
void CityDeleteAtCell(int32_t x, int32_t y);
// The city whose centre is the cell; null when none.
City* CityAtCellObject(int32_t x, int32_t y);

// The city's list of buildings: link puts the building first (the caller
// sets its city field), unlink takes it out and clears its city fields.
void CityLinkBuilding(City* city, Building* building);
void CityUnlinkBuilding(City* city, Building* building);
void CityUnlinkAllBuildings(City* city);
// Every building, in pool order, leaves its city and joins the one owning
// its cell now.
void CitiesRelinkAllBuildings();

// Stations (live or deleted, in pool order) whose anchor lies inside the
// city's rectangle and less than 9 cells from its centre.
int32_t CityCountNearStations(const City* city);
// The n-th (from 1) of those; 0 when there are fewer.
uint32_t CityNthNearStation(const City* city, int32_t n);
// How much the city is worth serving for the company (0: judged on its own).
int32_t CityOpportunityValue(const City* city, int32_t company);
// Every station (live or deleted) as the value reads it: its anchor and
// whether it is the company's, ordered by column. Gathered once, it serves
// the values of many cities while no station changes.
struct CityStationSpot {
  int32_t x, y;
  bool own;
};
std::vector<CityStationSpot> CityStationSpots(int32_t company);
int32_t CityOpportunityValue(const City* city, int32_t company, const std::vector<CityStationSpot>& spots);
// Offers a connection bonus to one unserved town drawn at random.
void CityOfferConnectionBonus();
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
// Offers a connection bonus to the first company that links a city by rail.
void CityOfferConnectionBonus();

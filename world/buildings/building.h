// A station building, house, town building or industry on the map.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct Building {
  uint16_t id;
  uint16_t city;
  uint16_t next_in_city;
  uint8_t type;
  uint8_t kind;  // 0 station building
  uint16_t station;
  int16_t front_x[4];
  int16_t front_y[4];
  int16_t x;
  int16_t y;
  int16_t corner_x;
  int16_t corner_y;
  int16_t main_x;
  int16_t main_y;
  int16_t min_x;
  int16_t min_y;
  int16_t max_x;
  int16_t max_y;
  uint8_t preview;
  uint32_t link_head;
  int8_t link_count;
  uint16_t deliveries;
  int16_t profit;
  uint32_t reserved56;
  uint16_t year_built;
  int16_t entrance_x;
  int16_t entrance_y;
  uint32_t sound;
  uint8_t highlight;
  float reserved_value;
  uint16_t rating;
  uint16_t lot_head;
  uint8_t destroyed;
  uint16_t saved_tiles;
  uint8_t style;
  uint32_t last_production[4];
  uint8_t delivered[4];
  uint8_t produced[4];
  float stock[8];
  int16_t waiting[4];
  float performance;
  uint16_t owner;
  uint32_t value;
  uint8_t territory;
  uint8_t control;
};
#pragma pack(pop)
CDV_RECORD_SIZE(Building, 159);
CDV_FIELD_AT(Building, type, 6);
CDV_FIELD_AT(Building, station, 8);
CDV_FIELD_AT(Building, front_y, 18);
CDV_FIELD_AT(Building, x, 26);
CDV_FIELD_AT(Building, main_x, 34);
CDV_FIELD_AT(Building, max_y, 44);
CDV_FIELD_AT(Building, preview, 46);
CDV_FIELD_AT(Building, link_head, 47);
CDV_FIELD_AT(Building, link_count, 51);
CDV_FIELD_AT(Building, deliveries, 52);
CDV_FIELD_AT(Building, reserved56, 56);
CDV_FIELD_AT(Building, year_built, 60);
CDV_FIELD_AT(Building, sound, 66);
CDV_FIELD_AT(Building, highlight, 70);
CDV_FIELD_AT(Building, reserved_value, 71);
CDV_FIELD_AT(Building, rating, 75);
CDV_FIELD_AT(Building, lot_head, 77);
CDV_FIELD_AT(Building, destroyed, 79);
CDV_FIELD_AT(Building, saved_tiles, 80);
CDV_FIELD_AT(Building, style, 82);
CDV_FIELD_AT(Building, last_production, 83);
CDV_FIELD_AT(Building, delivered, 99);
CDV_FIELD_AT(Building, produced, 103);
CDV_FIELD_AT(Building, stock, 107);
CDV_FIELD_AT(Building, waiting, 139);
CDV_FIELD_AT(Building, performance, 147);
CDV_FIELD_AT(Building, owner, 151);
CDV_FIELD_AT(Building, value, 153);
CDV_FIELD_AT(Building, territory, 157);
CDV_FIELD_AT(Building, control, 158);

inline void SwapRecord(Building& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, city);
  CDV_SWAP(r, next_in_city);
  CDV_SWAP(r, station);
  CDV_SWAP(r, front_x);
  CDV_SWAP(r, front_y);
  CDV_SWAP(r, x);
  CDV_SWAP(r, y);
  CDV_SWAP(r, corner_x);
  CDV_SWAP(r, corner_y);
  CDV_SWAP(r, main_x);
  CDV_SWAP(r, main_y);
  CDV_SWAP(r, min_x);
  CDV_SWAP(r, min_y);
  CDV_SWAP(r, max_x);
  CDV_SWAP(r, max_y);
  CDV_SWAP(r, link_head);
  CDV_SWAP(r, deliveries);
  CDV_SWAP(r, profit);
  CDV_SWAP(r, reserved56);
  CDV_SWAP(r, year_built);
  CDV_SWAP(r, entrance_x);
  CDV_SWAP(r, entrance_y);
  CDV_SWAP(r, sound);
  CDV_SWAP(r, reserved_value);
  CDV_SWAP(r, rating);
  CDV_SWAP(r, lot_head);
  CDV_SWAP(r, saved_tiles);
  CDV_SWAP(r, last_production);
  CDV_SWAP(r, stock);
  CDV_SWAP(r, waiting);
  CDV_SWAP(r, performance);
  CDV_SWAP(r, owner);
  CDV_SWAP(r, value);
}

// Fills a newly allocated record and puts the building on the map: cell
// nodes, levelled site, fields, images, the station with its entrance track,
// links, timers, price, news of a new kind and its city. A preview (1, 2 or
// 3) gets images, cell nodes, saved tiles, preview track and recorded heights
// only.
void InitBuilding(Building* building, uint32_t id, int32_t x, int32_t y, int32_t type, int32_t preview,
                  int32_t owner, int32_t city, int32_t styleFlag);
// Takes a building off the map, undoing its set-up; the record stays in its
// pool flagged destroyed until it is freed. With stationFlag its station is
// destroyed (kept in its pool), else deleted.
void DestroyBuilding(Building* building, int stationFlag);

// The first building in the cell's object list; null when there is none or
// the cell is off the map.
Building* BuildingAt(int32_t x, int32_t y);

// Bounding rectangle and front cells, and the cell nodes of the footprint.
void BuildingPlaceOnMap(Building* building);
// Takes the building's nodes out of the cells of its bounding rectangle.
void BuildingTakeOffCells(Building* building);
// Moves every corner under the building half-way to one above the site's
// average height.
void LevelBuildingSite(Building* building);
// The heights a preview's levelling changed, put back when it goes. Only one
// preview exists at a time.
void RecordChangedHeight(Building* building, int32_t vertex);
void RestoreChangedHeights(Building* building);
// The terrain of a cell under the building, kept until it goes.
void SaveTileUnderBuilding(Building* building, int32_t dx, int32_t dy);
void RestoreTilesUnderBuilding(Building* building);
// The type's images for the building's style, loaded by their first user.
void AcquireBuildingImages(Building* building);
void ReleaseBuildingImages(Building* building);
// Links the building (or a station building's station) to its catchment.
void BuildingRefreshLinks(Building* building);
// Moves the building into the list of the city that owns its cell.
void BuildingRelinkCity(Building* building);

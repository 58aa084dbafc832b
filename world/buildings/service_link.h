// A link between a station and a building in its catchment; it sits in the
// station's list and in the building's list at once.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct ServiceLink {
  uint16_t building;
  uint16_t station;
  int16_t distance;
  uint32_t next_of_building;
  uint32_t next_of_station;
};
#pragma pack(pop)
CDV_RECORD_SIZE(ServiceLink, 14);
CDV_FIELD_AT(ServiceLink, distance, 4);
CDV_FIELD_AT(ServiceLink, next_of_building, 6);
CDV_FIELD_AT(ServiceLink, next_of_station, 10);

inline void SwapRecord(ServiceLink& r) {
  CDV_SWAP(r, building);
  CDV_SWAP(r, station);
  CDV_SWAP(r, distance);
  CDV_SWAP(r, next_of_building);
  CDV_SWAP(r, next_of_station);
}

struct Building;

// Catchment radius in cells by station size 0..2.
constexpr int32_t kCatchmentRadius[3] = {2, 4, 8};
inline int32_t CatchmentRadius(int32_t size) { return kCatchmentRadius[size < 0 ? 0 : size > 2 ? 2 : size]; }

// Whether building b lies in the catchment of station building s: one of its
// solid or field cells within the radius of the station's anchor (of the
// station tool's preview when s has no station). The distance goes to
// distance when given.
bool ServiceLinkInRange(const Building* b, const Building* s, int32_t* distance);

// Links a building and a station at the head of both their lists; returns
// the new link's id (0 when the pool is full, and nothing is linked).
uint32_t ServiceLinkAdd(uint32_t building, uint32_t station, int32_t distance);
// Unlinks and frees every link of the building, or of the station.
void RemoveBuildingLinks(uint32_t building);
void RemoveStationLinks(uint32_t station);
// Adds links from the station to every building in its catchment, or from
// the building to every station whose catchment holds it. Existing links are
// kept: callers that rebuild remove first.
void RelinkStation(uint32_t station);
void RelinkBuilding(uint32_t building);

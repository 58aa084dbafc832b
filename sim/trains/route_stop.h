// One stop of a train's route: a station or a waypoint cell.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct RouteStop {
  uint16_t station;      // ignored for a waypoint
  uint8_t car_count;     // valid entries of car_list, 0..6
  uint8_t flags;         // 0x08 waypoint, bits 4-5 option B, bits 6-7 option A
  uint8_t car_list[6];   // cargo kinds of the wanted cars
  uint16_t waypoint_x;
  uint16_t waypoint_y;
};
#pragma pack(pop)
CDV_RECORD_SIZE(RouteStop, 14);
CDV_FIELD_AT(RouteStop, car_list, 4);
CDV_FIELD_AT(RouteStop, waypoint_x, 10);
CDV_FIELD_AT(RouteStop, waypoint_y, 12);

inline void SwapRecord(RouteStop& r) {
  CDV_SWAP(r, station);
  CDV_SWAP(r, waypoint_x);
  CDV_SWAP(r, waypoint_y);
}

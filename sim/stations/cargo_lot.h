// One car load of cargo: in its source building's stock, on a car, or
// waiting at a station.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct CargoLot {
  int8_t kind;
  uint16_t source;          // producing Building
  uint16_t pickup_station;  // 0 while never picked up
  uint16_t carrier;         // TrainUnit carrying it
  uint32_t created;
  uint32_t picked;
  uint16_t next_of_source;
  uint16_t waiting_at;
  uint16_t next_waiting;
};
#pragma pack(pop)
CDV_RECORD_SIZE(CargoLot, 21);
CDV_FIELD_AT(CargoLot, source, 1);
CDV_FIELD_AT(CargoLot, pickup_station, 3);
CDV_FIELD_AT(CargoLot, carrier, 5);
CDV_FIELD_AT(CargoLot, created, 7);
CDV_FIELD_AT(CargoLot, picked, 11);
CDV_FIELD_AT(CargoLot, next_of_source, 15);
CDV_FIELD_AT(CargoLot, waiting_at, 17);
CDV_FIELD_AT(CargoLot, next_waiting, 19);

inline void SwapRecord(CargoLot& r) {
  CDV_SWAP(r, source);
  CDV_SWAP(r, pickup_station);
  CDV_SWAP(r, carrier);
  CDV_SWAP(r, created);
  CDV_SWAP(r, picked);
  CDV_SWAP(r, next_of_source);
  CDV_SWAP(r, waiting_at);
  CDV_SWAP(r, next_waiting);
}

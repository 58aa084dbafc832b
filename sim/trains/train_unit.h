// One locomotive, tender or car of a train, placed on the train's path ring.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// A packed 79-byte record whose layout is fixed by the checks below. Units form a doubly linked
// list by id, not by pointer, and a next of 0 ends it. The speed code reads x and y as one 32-bit
// word and the two sides as one 16-bit word, so each pair must stay adjacent.
struct TrainUnit {
  uint16_t prev;  // towards the lead unit
  uint16_t next;  // towards the end
  int16_t train;
  int16_t id;
  uint8_t vehicle_type;
  int16_t x;
  int16_t y;
  int16_t passed_x;
  int16_t passed_y;
  int16_t ring_index;
  int32_t piece_length;  // 16.16 fixed point
  int32_t position;
  int32_t sub_x;
  int32_t sub_y;
  // Sides count 0 to 7 around the cell. The speed code takes (entry - exit + 8) & 7: entry 1, exit
  // 5 gives 4, which is straight; entry 1, exit 4 gives 5, a curve that slows the train.
  uint8_t entry_side;
  uint8_t exit_side;
  uint8_t track_line;
  int32_t heading;
  // While this is 0 the speed walk skips the unit's cell and sides.
  uint8_t placed;
  uint16_t serial;
  uint32_t cargo_lot;
  uint8_t arrived;
  uint16_t anim_a;
  uint32_t anim_a_carry;
  uint8_t anim_b;
  uint32_t anim_b_carry;
  uint32_t last_puff_minute;
  uint32_t puff_distance;
  uint16_t probe_depth;
  uint8_t clearance;
  int16_t clearance_x;
  int16_t clearance_y;
  uint8_t unloading;  // set for every car when the train arrives at a station stop
  uint8_t reserved77[2];
};
#pragma pack(pop)
CDV_RECORD_SIZE(TrainUnit, 79);
CDV_FIELD_AT(TrainUnit, vehicle_type, 8);
CDV_FIELD_AT(TrainUnit, x, 9);
CDV_FIELD_AT(TrainUnit, ring_index, 17);
CDV_FIELD_AT(TrainUnit, piece_length, 19);
CDV_FIELD_AT(TrainUnit, entry_side, 35);
CDV_FIELD_AT(TrainUnit, heading, 38);
CDV_FIELD_AT(TrainUnit, placed, 42);
CDV_FIELD_AT(TrainUnit, serial, 43);
CDV_FIELD_AT(TrainUnit, cargo_lot, 45);
CDV_FIELD_AT(TrainUnit, arrived, 49);
CDV_FIELD_AT(TrainUnit, anim_a, 50);
CDV_FIELD_AT(TrainUnit, anim_b, 56);
CDV_FIELD_AT(TrainUnit, last_puff_minute, 61);
CDV_FIELD_AT(TrainUnit, probe_depth, 69);
CDV_FIELD_AT(TrainUnit, clearance, 71);
CDV_FIELD_AT(TrainUnit, clearance_x, 72);
CDV_FIELD_AT(TrainUnit, unloading, 76);
CDV_FIELD_AT(TrainUnit, reserved77, 77);

// Lists the fields wider than one byte; single bytes have no order to swap. A new wide field needs
// its line here.
inline void SwapRecord(TrainUnit& r) {
  CDV_SWAP(r, prev);
  CDV_SWAP(r, next);
  CDV_SWAP(r, train);
  CDV_SWAP(r, id);
  CDV_SWAP(r, x);
  CDV_SWAP(r, y);
  CDV_SWAP(r, passed_x);
  CDV_SWAP(r, passed_y);
  CDV_SWAP(r, ring_index);
  CDV_SWAP(r, piece_length);
  CDV_SWAP(r, position);
  CDV_SWAP(r, sub_x);
  CDV_SWAP(r, sub_y);
  CDV_SWAP(r, heading);
  CDV_SWAP(r, serial);
  CDV_SWAP(r, cargo_lot);
  CDV_SWAP(r, anim_a);
  CDV_SWAP(r, anim_a_carry);
  CDV_SWAP(r, anim_b_carry);
  CDV_SWAP(r, last_puff_minute);
  CDV_SWAP(r, puff_distance);
  CDV_SWAP(r, probe_depth);
  CDV_SWAP(r, clearance_x);
  CDV_SWAP(r, clearance_y);
}

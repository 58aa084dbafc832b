// The train record. The route array and the path ring arrays live in side
// tables of the running program; their four-byte slots in the record carry
// no meaning in memory or in a file.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

// Bits of Train::flags.
enum TrainFlagBits : uint8_t {
  kTrainHasCar44 = 0x01,
  // In the incident rules this flag cuts the breakdown chance to 75% and the robbery chance to
  // 40%, and raises the chance that the robbers are caught by 30%.
  kTrainHasCar45 = 0x02,
  kTrainNamedAfterCity = 0x04,
  kTrainNoPower = 0x08,
  // Tells whether the voice belongs to the incident loop or to the running sound. TrainUpdateSound
  // sets it, and it must be cleared before the running sound starts again.
  kTrainIncidentSound = 0x10,
  kTrainCarriesCargo17 = 0x20,
};

#pragma pack(push, 1)
// Fields are packed without padding and sit at fixed offsets, many of them unaligned. Inserting or
// widening one moves all that follow, and a new multi-byte field also needs a line in SwapRecord.
struct Train {
  // Unit id, 0 for none. The chain runs from here through TrainUnit::next to last_unit, so whoever
  // relinks units keeps both ends in step.
  uint32_t lead_unit;
  uint32_t last_unit;
  // What the owner's balance carries for the train. TrainReplaceEngine posts its negative before
  // storing the new price.
  int32_t book_value;
  char name[31];
  uint32_t cached_load;
  uint32_t cached_load_minute;
  uint32_t route_length;
  uint8_t route_ref[4];
  uint8_t stop_count;
  // Index into the route's stops, or -1 once TrainRemoveStop has taken the last one; check the
  // sign before indexing.
  int8_t current_stop;
  uint32_t id;
  uint32_t owner;
  uint8_t ring_array_refs[5][4];  // x, y, entry side, exit side, flag word
  uint32_t ring_capacity;
  uint32_t ring_head;
  uint32_t ring_count;
  uint32_t ring_allocated;
  // 65536 stands for 1.0, so 1.5 is stored as 98304.
  int32_t speed;  // 16.16 fixed point
  uint32_t last_tick_minute;
  uint32_t wait_until;
  uint16_t reserved117;
  uint32_t reserved119;
  uint16_t trip_estimate;
  uint16_t trip_cells;
  uint16_t own_track_cells;
  uint8_t foreign_owner_count;
  uint16_t foreign_owners[4];
  uint16_t foreign_cells[4];
  uint8_t no_route;
  uint8_t replan;
  uint8_t being_built;
  int16_t claimed_front;
  int16_t claimed_back;
  uint8_t halted;
  // Counts only while halted is set; TrainIsStopped ignores it otherwise.
  uint8_t halt_state;
  uint8_t halt_detail;
  uint8_t on_map;
  uint8_t route_confirmed;
  uint16_t last_station;
  // Scales the chances in TrainIncidentRollDue, which sets it back to 0 on each roll. A new engine
  // clears it too.
  int16_t incident_cells;
  uint32_t fuel_work;
  uint8_t departed;
  uint8_t run_mode;
  uint8_t priority;
  uint16_t year_built;
  // Handle of the looping sound, 0 when nothing plays.
  uint32_t voice;
  uint32_t total_weight;
  uint32_t car_weight;
  int32_t running_costs;
  uint8_t flags;
  uint8_t out_of_service;
  // Year the present engine was fitted, which the breakdown chance takes its age from; year_built
  // is left alone when the engine is replaced.
  uint16_t engine_year;
  int32_t distance_per_minute;
  uint32_t step_start_minute;
  uint32_t departure_minute;
  int16_t last_cell_x;
  int16_t last_cell_y;
  float sand;
  // Percent, 100 with a new engine. At 50 the breakdown chance is 1.5 times as high, below 1 it is
  // tripled.
  float maintenance;
  float water;
  float speed_setting;
  uint16_t last_stop_year;
  uint32_t cells_this_month;
  uint32_t first_stop_departure;
  float trip_time_factor;
  uint8_t broken_down;
  // Game clock minute, set to the current clock plus the drawn days times 1440.
  uint32_t repair_until;
  uint8_t crashed;
  uint8_t territory;
  uint8_t deleted;
  uint16_t last_transfer_station;  // where a car last left its lot for another train
  uint32_t last_transfer_minute;
  // The halt state a train takes up again after its release; TrainReplaceEngine keeps the former
  // state here while it blocks the train.
  uint8_t pending_halt_state;
  uint8_t reserved252;
  uint32_t revenue_year[4];
  uint32_t revenue_history[12];
  uint32_t revenue_life[4];
};
#pragma pack(pop)
CDV_RECORD_SIZE(Train, 333);
CDV_FIELD_AT(Train, name, 12);
// Packing shows here: name starts at 12 and its 31 bytes end at 43, an odd offset that padding
// would have moved to 44.
CDV_FIELD_AT(Train, cached_load, 43);
CDV_FIELD_AT(Train, route_ref, 55);
CDV_FIELD_AT(Train, stop_count, 59);
CDV_FIELD_AT(Train, current_stop, 60);
CDV_FIELD_AT(Train, id, 61);
CDV_FIELD_AT(Train, ring_array_refs, 69);
CDV_FIELD_AT(Train, ring_capacity, 89);
CDV_FIELD_AT(Train, speed, 105);
CDV_FIELD_AT(Train, reserved117, 117);
CDV_FIELD_AT(Train, reserved119, 119);
CDV_FIELD_AT(Train, trip_estimate, 123);
CDV_FIELD_AT(Train, foreign_owner_count, 129);
CDV_FIELD_AT(Train, foreign_owners, 130);
CDV_FIELD_AT(Train, foreign_cells, 138);
CDV_FIELD_AT(Train, no_route, 146);
CDV_FIELD_AT(Train, claimed_front, 149);
CDV_FIELD_AT(Train, halted, 153);
CDV_FIELD_AT(Train, last_station, 158);
CDV_FIELD_AT(Train, fuel_work, 162);
CDV_FIELD_AT(Train, departed, 166);
CDV_FIELD_AT(Train, year_built, 169);
CDV_FIELD_AT(Train, voice, 171);
CDV_FIELD_AT(Train, running_costs, 183);
CDV_FIELD_AT(Train, flags, 187);
CDV_FIELD_AT(Train, engine_year, 189);
CDV_FIELD_AT(Train, distance_per_minute, 191);
CDV_FIELD_AT(Train, last_cell_x, 203);
CDV_FIELD_AT(Train, sand, 207);
CDV_FIELD_AT(Train, speed_setting, 219);
CDV_FIELD_AT(Train, last_stop_year, 223);
CDV_FIELD_AT(Train, cells_this_month, 225);
CDV_FIELD_AT(Train, trip_time_factor, 233);
CDV_FIELD_AT(Train, broken_down, 237);
CDV_FIELD_AT(Train, repair_until, 238);
CDV_FIELD_AT(Train, crashed, 242);
CDV_FIELD_AT(Train, deleted, 244);
CDV_FIELD_AT(Train, last_transfer_station, 245);
CDV_FIELD_AT(Train, last_transfer_minute, 247);
CDV_FIELD_AT(Train, pending_halt_state, 251);
CDV_FIELD_AT(Train, revenue_year, 253);
CDV_FIELD_AT(Train, revenue_history, 269);
CDV_FIELD_AT(Train, revenue_life, 317);

// Covers the fields wider than one byte. The two reference arrays are left out because their bytes
// carry no meaning, and name because it is plain characters.
inline void SwapRecord(Train& r) {
  CDV_SWAP(r, lead_unit);
  CDV_SWAP(r, last_unit);
  CDV_SWAP(r, book_value);
  CDV_SWAP(r, cached_load);
  CDV_SWAP(r, cached_load_minute);
  CDV_SWAP(r, route_length);
  CDV_SWAP(r, id);
  CDV_SWAP(r, owner);
  CDV_SWAP(r, ring_capacity);
  CDV_SWAP(r, ring_head);
  CDV_SWAP(r, ring_count);
  CDV_SWAP(r, ring_allocated);
  CDV_SWAP(r, speed);
  CDV_SWAP(r, last_tick_minute);
  CDV_SWAP(r, wait_until);
  CDV_SWAP(r, reserved117);
  CDV_SWAP(r, reserved119);
  CDV_SWAP(r, trip_estimate);
  CDV_SWAP(r, trip_cells);
  CDV_SWAP(r, own_track_cells);
  CDV_SWAP(r, foreign_owners);
  CDV_SWAP(r, foreign_cells);
  CDV_SWAP(r, claimed_front);
  CDV_SWAP(r, claimed_back);
  CDV_SWAP(r, last_station);
  CDV_SWAP(r, incident_cells);
  CDV_SWAP(r, fuel_work);
  CDV_SWAP(r, year_built);
  CDV_SWAP(r, voice);
  CDV_SWAP(r, total_weight);
  CDV_SWAP(r, car_weight);
  CDV_SWAP(r, running_costs);
  CDV_SWAP(r, engine_year);
  CDV_SWAP(r, distance_per_minute);
  CDV_SWAP(r, step_start_minute);
  CDV_SWAP(r, departure_minute);
  CDV_SWAP(r, last_cell_x);
  CDV_SWAP(r, last_cell_y);
  CDV_SWAP(r, sand);
  CDV_SWAP(r, maintenance);
  CDV_SWAP(r, water);
  CDV_SWAP(r, speed_setting);
  CDV_SWAP(r, last_stop_year);
  CDV_SWAP(r, cells_this_month);
  CDV_SWAP(r, first_stop_departure);
  CDV_SWAP(r, trip_time_factor);
  CDV_SWAP(r, repair_until);
  CDV_SWAP(r, last_transfer_station);
  CDV_SWAP(r, last_transfer_minute);
  CDV_SWAP(r, revenue_year);
  CDV_SWAP(r, revenue_history);
  CDV_SWAP(r, revenue_life);
}

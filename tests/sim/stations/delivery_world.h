// The station world with what deliveries need: a neutral economy and
// handicap, the production table's derived columns for the date, trains made
// of plain records, and lots on their cars.
#pragma once
#include "net/session_record.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "tests/sim/stations/station_world.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/industry_tables.h"
#include "world/buildings/production_table.h"

class DeliveryWorld : public StationWorld {
 protected:
  void SetUp() override {
    StationWorld::SetUp();
    NoVehicleImages();  // the train code adds units when consists change
    SetDeliveryDate(1850);
    g_GameState.economy_state = 2;
    g_SessionRecord.handicap_a = 5;
    g_SessionRecord.handicap_b = 5;
  }

  // The date (1 March of the year) and the production table of that year.
  static void SetDeliveryDate(int year) {
    SetDate(year, 3, 1);
    for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
  }
  static uint32_t AddDeliveryCompany(bool human, float computerWeight = 0.0f) {
    const uint32_t id = AddCompany(human);
    GetCompany(id)->margin_factor = 1.0f;
    GetCompany(id)->independence = computerWeight;
    GetCompany(id)->active = 1;
    return id;
  }
  static uint32_t AddTrain(uint32_t owner) {
    uint32_t id;
    Train* t = NewRecord<Train>(g_TrainPool, &id);
    t->id = id;
    t->owner = owner;
    t->current_stop = -1;
    t->trip_time_factor = 2.0f;
    return id;
  }
  // Appends a unit of the vehicle type at the end of the train's chain.
  static uint32_t AddUnit(uint32_t train, uint8_t vehicleType) {
    uint32_t id;
    TrainUnit* u = NewRecord<TrainUnit>(g_TrainUnitPool, &id);
    u->id = static_cast<int16_t>(id);
    u->train = static_cast<int16_t>(train);
    u->vehicle_type = vehicleType;
    Train* t = GetTrain(train);
    if (t->last_unit) {
      GetTrainUnit(t->last_unit)->next = static_cast<uint16_t>(id);
      u->prev = static_cast<uint16_t>(t->last_unit);
    } else {
      t->lead_unit = id;
    }
    t->last_unit = id;
    return id;
  }
  // A lot of the kind from the source building, picked up at the station
  // `travelDays` ago after waiting `waitDays`, on the unit (0: on no car).
  static uint32_t AddLot(int kind, uint32_t source, uint32_t pickup, uint32_t unit, uint32_t waitDays,
                         uint32_t travelDays) {
    uint32_t id;
    CargoLot* lot = NewRecord<CargoLot>(g_CargoLotPool, &id);
    lot->kind = static_cast<int8_t>(kind);
    lot->source = static_cast<uint16_t>(source);
    lot->pickup_station = static_cast<uint16_t>(pickup);
    lot->carrier = static_cast<uint16_t>(unit);
    lot->picked = g_GameState.clock - travelDays * 1440;
    lot->created = lot->picked - waitDays * 1440;
    if (source) {
      Building* b = GetBuilding(source);
      lot->next_of_source = b->lot_head;
      b->lot_head = static_cast<uint16_t>(id);
    }
    if (unit) GetTrainUnit(unit)->cargo_lot = id;
    return id;
  }
  // The first building kind other than houses whose stock takes the cargo.
  static uint8_t ConsumerKind(int cargo) {
    for (int k = 1; k < kProductionKinds; ++k) {
      if (k == 18 || k == 39) continue;
      for (uint8_t c : ProductionRowOf(k).stockCargo)
        if (c == cargo) return static_cast<uint8_t>(k);
    }
    ADD_FAILURE() << "no consumer of cargo " << cargo;
    return 0;
  }
  // The first building kind that makes the cargo in a slot.
  static uint8_t ProducerKind(int cargo) {
    for (int k = 1; k < kProductionKinds; ++k)
      for (const ProductionSlot& s : ProductionRowOf(k).slots)
        if (s.output == cargo) return static_cast<uint8_t>(k);
    ADD_FAILURE() << "no producer of cargo " << cargo;
    return 0;
  }
};

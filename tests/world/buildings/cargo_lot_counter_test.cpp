/*
 * Checks that attaching and detaching cargo lots moves the waiting counters of the stations that
 * serve the lot's source building, and that a train's engine model is found through its lead unit.
 * The fixture puts three stations and a building into the pools and links the building to two of
 * the stations. The lot tests then make lots with NewLot and read the counters back with Waiting.
 */
#include "world/buildings/cargo_lot_detach.h"

#include <gtest/gtest.h>

#include "sim/trains/vehicle_type.h"
#include "tests/world/state/static_data_world.h"

namespace {

class CargoLotCounters : public ::testing::Test {
 protected:
  void SetUp() override {
    static Station s;
    for (uint32_t& id : stations_) {
      s = Station{};
      id = PoolAlloc(g_StationPool, &s);
    }
    static Building b;
    b = Building{};
    building_ = PoolAlloc(g_BuildingPool, &b);
    // The building is served by the first two stations, not the third.
    for (int i = 1; i >= 0; --i) {
      ServiceLink link{};
      link.building = static_cast<uint16_t>(building_);
      link.station = static_cast<uint16_t>(stations_[i]);
      // Pushing at the head while i runs from 1 to 0 leaves the links in the order stations_[0],
      // stations_[1].
      link.next_of_building = GetBuilding(building_)->link_head;
      GetBuilding(building_)->link_head = PoolAlloc(g_ServiceLinkPool, &link);
    }
  }
  // Fills in a lot without touching a counter; 0 as source or waitingAt stands for none.
  uint32_t NewLot(int kind, uint32_t source, uint32_t waitingAt) {
    CargoLot lot{};
    lot.kind = static_cast<int8_t>(kind);
    lot.source = static_cast<uint16_t>(source);
    lot.waiting_at = static_cast<uint16_t>(waitingAt);
    return PoolAlloc(g_CargoLotPool, &lot);
  }
  static int Waiting(uint32_t station, int kind) { return GetStation(station)->waiting[kind]; }

  StaticDataWorld world_;
  uint32_t stations_[3] = {};
  uint32_t building_ = 0;
};

TEST_F(CargoLotCounters, AttachCountsAtEveryServingStation) {
  const uint32_t lot = NewLot(7, building_, 0);
  CargoLotAttach(GetCargoLot(lot));
  // A second attach is not refused: the same lot counts twice, and the single detach below takes
  // back one.
  CargoLotAttach(GetCargoLot(lot));
  EXPECT_EQ(Waiting(stations_[0], 7), 2);
  EXPECT_EQ(Waiting(stations_[1], 7), 2);
  EXPECT_EQ(Waiting(stations_[2], 7), 0);
  CargoLotDetach(lot);
  EXPECT_EQ(Waiting(stations_[0], 7), 1);
  EXPECT_EQ(Waiting(stations_[1], 7), 1);
}

TEST_F(CargoLotCounters, LotsWithoutSourceOrCargoRowCountNowhere) {
  CargoLotAttach(GetCargoLot(NewLot(7, 0, 0)));
  CargoLotAttach(GetCargoLot(NewLot(127, building_, 0)));
  CargoLotAttach(GetCargoLot(NewLot(-3, building_, 0)));
  for (uint32_t s : stations_)
    for (int k = 0; k < kStationCargoKinds; ++k) EXPECT_EQ(Waiting(s, k), 0);
}

TEST_F(CargoLotCounters, LastWaitingLotEndsASupplyStateOfTwoOnly) {
  struct Case { uint8_t state, after; } cases[] = {{2, 0}, {1, 1}};
  for (const Case& c : cases) {
    Station* s = GetStation(stations_[0]);
    // The lot below is never attached, so the count it takes away is set by hand.
    s->waiting[12] = 1;
    s->supply_level[12] = c.state;
    CargoLotDetach(NewLot(12, building_, stations_[0]));
    EXPECT_EQ(Waiting(stations_[0], 12), 0);
    EXPECT_EQ(+GetStation(stations_[0])->supply_level[12], c.after) << int(c.state);
  }
}

TEST_F(CargoLotCounters, EngineModelOfATrain) {
  VehicleTablesInit();
  TrainUnit unit{};
  unit.vehicle_type = 6;  // "etgvx", model 3
  const uint32_t lead = PoolAlloc(g_TrainUnitPool, &unit);
  static Train train;
  train = Train{};
  train.lead_unit = lead;
  EXPECT_EQ(TrainGetEngineModel(&train), 3);
  // The train itself is untouched; the new type of its lead unit alone turns the answer to -1.
  GetTrainUnit(lead)->vehicle_type = 93;  // a car
  EXPECT_EQ(TrainGetEngineModel(&train), -1);
}

}  // namespace

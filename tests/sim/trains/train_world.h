// A small track world for the train tests: a 50 x 50 map (the smallest) of plain land, one
// human company, track drawn as text, stations as bare records on their cells,
// and trains made with the train code itself. Every train is deleted at the end
// so that the vehicle rows' image counts start at 0 in the next test.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "platform/core/random.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_units.h"
#include "tests/support/bare_station.h"
#include "tests/support/static_world_tables.h"
#include "tests/world/track/track_world.h"
#include "world/map/cell_object.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/track/track_geometry.h"
#include "world/track/track_shape.h"

class TrainWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticTablesForWorld();
    NoVehicleImages();
    world_ = std::make_unique<TrackWorld>(50);
    TrackGeometryInit();
    SetRandomSeed(12345);
    g_GameState.date.year = 1850;
    g_GameState.clock = 100000;
    g_CurrentCompanyId = -1;
    company_ = TrackWorld::AddCompany(true);
  }
  void TearDown() override {
    while (uint32_t t = PoolFirst(g_TrainPool)) TrainDelete(t);
    world_.reset();
    g_CurrentCompanyId = -1;
    StandInReset();
  }

  // Rows of track from (x0, y0): '-' east-west, '|' north-south, '/' north-east
  // to south-west, '\' north-west to south-east, '=' east-west double track;
  // the pieces belong to owner (0: nobody).
  static void Draw(int32_t x0, int32_t y0, std::initializer_list<const char*> rows, int32_t owner = 0) {
    int32_t y = y0;
    for (const char* row : rows) {
      for (int32_t x = x0; *row; ++row, ++x) {
        const char c = *row;
        const uint8_t exits = c == '-' || c == '=' ? 0x44 : c == '|' ? 0x11 : c == '/' ? 0x22 : c == '\\' ? 0x88 : 0;
        if (!exits) continue;
        CreateTrackPiece(TrackWorld::Cell(x, y), exits, 0, 0, owner, 1);
        if (c == '=') TrackSetDouble(TrackWorld::Cell(x, y), 1);
      }
      ++y;
    }
  }
  static uint32_t AddStation(int32_t x, int32_t y) { return AddBareStation(x, y); }
  // A train of the model with the given station stops, its route confirmed.
  uint32_t NewTrain(int32_t model, std::initializer_list<uint32_t> stops) {
    const int32_t id = TrainCreate(model, 0, static_cast<int32_t>(company_));
    EXPECT_GT(id, 0);
    Train* t = GetTrain(static_cast<uint32_t>(id));
    int32_t i = 0;
    for (uint32_t s : stops) TrainAddStop(t, i++, nullptr, s, 0, 0, 0);
    t->route_confirmed = 1;
    return static_cast<uint32_t>(id);
  }
  // The same, its lead unit placed at the first stop.
  uint32_t NewPlacedTrain(int32_t model, std::initializer_list<uint32_t> stops) {
    const uint32_t id = NewTrain(model, stops);
    TrainUnitStep(Lead(id), -1, -1, 0);
    return id;
  }
  static Train* T(uint32_t id) { return GetTrain(id); }
  static TrainUnit* Lead(uint32_t id) { return GetTrainUnit(GetTrain(id)->lead_unit); }
  static TrainUnit* Unit(uint32_t id) { return GetTrainUnit(id); }
  static const TrackPiece* Piece(int32_t x, int32_t y) { return TrackWorld::Piece(x, y); }
  // Entries of the piece's train list that name the train.
  static int EntriesOf(int32_t x, int32_t y, uint32_t train) {
    int n = 0;
    for (uint32_t e = Piece(x, y)->train_list; e; e = GetTrackTrainEntry(e)->next)
      if (GetTrackTrainEntry(e)->train == train) ++n;
    return n;
  }
  static int UnitsOnCell(int32_t x, int32_t y) {
    int n = 0;
    for (uint32_t o = TrackWorld::Cell(x, y)->object_head; o; o = GetCellObject(o)->next)
      if (GetCellObject(o)->kind == kCellObjectTrainUnit) ++n;
    return n;
  }

  std::unique_ptr<TrackWorld> world_;
  uint32_t company_ = 0;
};

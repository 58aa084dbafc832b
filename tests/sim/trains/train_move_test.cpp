#include "sim/trains/train_move.h"

#include <gtest/gtest.h>

#include "sim/stations/cargo_lot.h"
#include "sim/trains/train_consist.h"
#include "sim/trains/train_memo.h"
#include "sim/trains/train_speed.h"
#include "sim/trains/train_units.h"
#include "sim/trains/vehicle_type.h"
#include "world/track/track_geometry.h"
#include "tests/sim/trains/train_world.h"
#include "tests/support/world_hash.h"
#include "world/buildings/cargo_query.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A straight east-west line from (2, 5) to (14, 5) with stations at (3, 5)
// and (13, 5).
class TrainMoving : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    Draw(2, 5, {"-------------"});
    for (int32_t x = 2; x <= 14; ++x) TrackWorld::Piece(x, 5)->owner = static_cast<uint8_t>(company_);
    a_ = AddStation(3, 5);
    b_ = AddStation(13, 5);
  }
  uint32_t PlacedTrain(int32_t model) { return NewPlacedTrain(model, {a_, b_}); }
  uint32_t a_ = 0, b_ = 0;
};

// ---- Entering cells ----

TEST_F(TrainMoving, EnteringACellCountsTrafficOnceAndMarksThePiece) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  t->total_weight = 150;
  TrainResetCellStats(t);
  const uint32_t life = Piece(6, 5)->traffic_life;
  TrainEnterCell(t, 6, 5);
  TrainEnterCell(t, 6, 5);  // the same cell again: nothing
  EXPECT_EQ(+Piece(6, 5)->traffic_life, life + 150);
  EXPECT_EQ(+Piece(6, 5)->traffic_year, 150u);
  EXPECT_TRUE(Piece(6, 5)->flags & kTrackPassed);
  EXPECT_FALSE(Piece(7, 5)->flags & kTrackPassed);
  EXPECT_EQ(+t->trip_cells, 1);
  EXPECT_EQ(+t->incident_cells, 1);
  EXPECT_EQ(+t->own_track_cells, 1);
  EXPECT_EQ(+t->cells_this_month, 1u);
  EXPECT_EQ(+t->last_cell_x, 6);
  EXPECT_EQ(+t->last_cell_y, 5);
}

TEST_F(TrainMoving, ForeignOwnersUpToFourThenOwnTrack) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  TrainResetCellStats(t);
  // Cells 4..11 on foreign track of owners 20, 20, 21, 22, 23, 24, then own.
  const uint8_t owners[] = {20, 20, 21, 22, 23, 24};
  for (int i = 0; i < 6; ++i) TrackWorld::Piece(4 + i, 5)->owner = owners[i];
  for (int32_t x = 4; x <= 11; ++x) TrainEnterCell(t, x, 5);
  EXPECT_EQ(+t->foreign_owner_count, 4);
  EXPECT_EQ(+t->foreign_owners[0], 20);
  EXPECT_EQ(+t->foreign_cells[0], 2);
  EXPECT_EQ(+t->foreign_owners[3], 23);
  EXPECT_EQ(+t->foreign_cells[3], 1);
  EXPECT_EQ(+t->own_track_cells, 3);  // owner 24 (no room left) and two own cells
  EXPECT_EQ(+t->trip_cells, 8);
  // The second cell of a recorded owner does not count towards the month.
  EXPECT_EQ(+t->cells_this_month, 7u);

  TrainResetCellStats(t);
  EXPECT_EQ(+t->foreign_owner_count, 0);
  EXPECT_EQ(+t->trip_cells, 0);  // off the map: no cell entered again
  EXPECT_EQ(+t->own_track_cells, 0);
  EXPECT_EQ(+t->last_cell_x, -1);
}

TEST_F(TrainMoving, ResetEntersTheLeadUnitsCell) {
  const uint32_t id = PlacedTrain(0);
  Train* t = T(id);
  TrainEnterCell(t, 8, 5);
  TrainEnterCell(t, 9, 5);
  TrainResetCellStats(t);
  EXPECT_EQ(+t->trip_cells, 1);
  EXPECT_EQ(+t->last_cell_x, 3);
}

TEST_F(TrainMoving, PriorityBySettingRunModeAndOwnTrack) {
  const uint32_t id = PlacedTrain(0);
  Train* t = T(id);
  TrackWorld::Piece(9, 5)->owner = 30;
  struct Case {
    float setting;
    uint8_t runMode;
    int32_t cellX;
    uint8_t broken;
    int priority;
  };
  const Case cases[] = {
      {85.0f, 2, 8, 0, 6},   // own track: run mode + 4
      {85.0f, 3, 9, 0, 3},   // foreign track
      {65.0f, 3, 8, 0, 0},   // slow setting
      {66.0f, 1, 8, 0, 5},
      {85.0f, 2, 10, 1, 20},  // broken down
  };
  for (const Case& c : cases) {
    t->speed_setting = c.setting;
    t->run_mode = c.runMode;
    t->broken_down = c.broken;
    t->last_cell_x = -1;
    TrainEnterCell(t, c.cellX, 5);
    EXPECT_EQ(+t->priority, c.priority) << c.setting << " " << +c.runMode << " " << c.cellX;
  }
  t->broken_down = 0;
  t->run_mode = 0;
  TrainUpdateEffectiveMode(t);
  EXPECT_EQ(+t->priority, 0);
}

}  // namespace

namespace {

// ---- The tick states ----

constexpr uint32_t kNow = 200000;

class TrainTicks : public TrainMoving {
 protected:
  // A placed train of model 0 (engine and tender, 60 weight: the whole top
  // speed of 983040), released and running at the speed.
  uint32_t Running(int32_t speed, uint32_t lastTick) {
    const uint32_t id = PlacedTrain(0);
    Train* t = T(id);
    TrainSetHalt(t, 0, 0, 0);
    t->speed = speed;
    t->last_tick_minute = lastTick;
    return id;
  }
  // The train standing at its first stop in the given state, its wait over
  // since the last tick.
  uint32_t AtStop(uint8_t state, int optionA, int cars) {
    const uint32_t id = PlacedTrain(0);
    Train* t = T(id);
    for (int i = 0; i < cars; ++i) TrainAddUnit(t, CarTypeForCargo(i == 0 ? 0 : 2), -1, -1, 0);
    TrainGetStop(t, 0)->flags = static_cast<uint8_t>(optionA << 6);
    TrainSetHalt(t, 1, 0, state);
    t->wait_until = kNow - 20;
    t->last_tick_minute = kNow - 10;
    return id;
  }
  // Gives the n-th car (from 1) a lot.
  static void Load(uint32_t id, int32_t n) {
    CargoLot lot{};
    lot.kind = 2;
    const uint32_t lotId = PoolAlloc(g_CargoLotPool, &lot);
    TrainNthCar(T(id), n)->cargo_lot = lotId;
    GetCargoLot(lotId)->carrier = static_cast<uint16_t>(TrainNthCar(T(id), n)->id);
  }
};

TEST_F(TrainTicks, SpeedApproachesItsTarget) {
  // Accelerating: L = (72000 - 18000) / 1; 1000 minutes give 983040 x 1000 / 54000.
  uint32_t id = Running(0, kNow - 1000);
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->speed, 18204);
  EXPECT_EQ(+T(id)->last_tick_minute, kNow);
  // After more than L minutes the speed is the target.
  TrainTickState(T(id), kNow + 60000);
  EXPECT_EQ(+T(id)->speed, 983040);
  TrainDelete(id);
  // Braking on the straight: L = (36000 - 9000), 100 minutes.
  id = Running(2 * 983040, kNow - 100);
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->speed, 1966080 - 3640);
  TrainDelete(id);
  // Braking on a curve is 16 times faster than accelerating: L = 3375 to the
  // curve's target of 546189.
  id = Running(983040, kNow - 100);
  Lead(id)->exit_side = 3;
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->speed, 970097);
}

TEST_F(TrainTicks, FirstTickAndWaitingOnlyStampTheMinute) {
  uint32_t id = Running(5000, 0);
  TrainTickState(T(id), kNow);  // no last tick: nothing elapsed
  EXPECT_EQ(+T(id)->speed, 5000);
  T(id)->wait_until = kNow + 50;
  TrainTickState(T(id), kNow + 10);
  EXPECT_EQ(+T(id)->speed, 5000);
  EXPECT_EQ(+T(id)->last_tick_minute, kNow + 10);
}

TEST_F(TrainTicks, LargeModifiersKeepTheApproachDivisorAtOne) {
  g_GameState.modifiers[46] = 32000;
  g_GameState.modifiers[47] = 32000;
  const uint32_t id = Running(0, kNow - 5);
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->speed, 983040);
  g_GameState.modifiers[46] = 0;
  g_GameState.modifiers[47] = 0;
}

// The target speed and the approach limit reuse their last result while
// every input is the same: after a change of any holder's entry of any kind
// they read, a tick must give what a tick without remembered results gives.
TEST_F(TrainTicks, RememberedResultsFollowEveryHoldersModifiers) {
  const uint32_t id = Running(0, kNow - 1);
  Train* t = T(id);
  Company* company = GetCompany(company_);
  // Packed records: the tables are written as bytes.
  unsigned char* tables[3] = {reinterpret_cast<unsigned char*>(g_GameState.modifiers),
                              reinterpret_cast<unsigned char*>(company->modifiers),
                              reinterpret_cast<unsigned char*>(GetPlayer(company->chairman)->modifiers)};
  auto put = [&tables](int holder, int kind, int16_t value) { std::memcpy(tables[holder] + 2 * kind, &value, 2); };
  const int kinds[] = {35, 36, 42, 43, 46, 47};  // model 0 is steam: class 0
  const int16_t values[] = {0, 0, -99, -40, 15, 60, 200};
  uint32_t seed = 7;
  int changedSpeeds = 0;
  for (uint32_t step = 0; step < 400; ++step) {
    seed = seed * 1103515245u + 12345u;
    put(static_cast<int>((seed >> 8) % 3), kinds[(seed >> 12) % 6], values[(seed >> 16) % 7]);
    t->speed = static_cast<int32_t>((seed >> 4) % 2000000);
    t->last_tick_minute = kNow + step - 1 - (seed >> 24) % 50;
    const Train before = *t;
    TrainTickState(t, kNow + step);
    const int32_t remembered = t->speed;
    *t = before;
    TrainMemosClear();
    TrainTickState(t, kNow + step);
    EXPECT_EQ(remembered, +t->speed) << step;
    changedSpeeds += t->speed != before.speed;
  }
  EXPECT_GT(changedSpeeds, 300);
  for (int holder = 0; holder < 3; ++holder)
    for (int kind : kinds) put(holder, kind, 0);
}

// A running train at its target keeps that speed to the bit, whatever the
// minutes elapsed and the approach modifiers (the limit is then not looked
// up); a unit off the target it closes in, as a tick without remembered
// results does.
TEST_F(TrainTicks, ATrainAtItsTargetKeepsItExactly) {
  const uint32_t id = Running(0, kNow - 1);
  Train* t = T(id);
  struct Case {
    uint8_t exitSide;  // 3: the lead on a curve
    int16_t approach;  // modifiers 46 and 47
    uint32_t elapsed;
  };
  const Case cases[] = {{2, 0, 1}, {2, 0, 1000000}, {3, 0, 1}, {3, 0, 7}, {2, 32000, 1}, {3, -99, 1000000}, {2, 0, 0}};
  for (const Case& c : cases) {
    Lead(id)->exit_side = c.exitSide;
    g_GameState.modifiers[46] = g_GameState.modifiers[47] = c.approach;
    int slow = 0;
    const int32_t target = TrainTargetSpeed(t, &slow);
    for (int32_t off : {0, -1, 1, -5000}) {
      t->speed = target + off;
      t->last_tick_minute = c.elapsed ? kNow - c.elapsed : 0;
      const Train before = *t;
      TrainTickState(t, kNow);
      // At the target it stays; a unit off, more minutes than the limit take
      // it there (the whole difference, exactly in single precision).
      if (off == 0 || (c.elapsed == 1000000 && (off == 1 || off == -1))) {
        EXPECT_EQ(+t->speed, target) << +c.exitSide << " " << c.elapsed << " " << off;
      }
      const int32_t remembered = t->speed;
      *t = before;
      TrainMemosClear();
      TrainTickState(t, kNow);
      EXPECT_EQ(remembered, +t->speed) << +c.exitSide << " " << c.elapsed << " " << off;
      EXPECT_EQ(+t->last_tick_minute, kNow);
    }
  }
  g_GameState.modifiers[46] = g_GameState.modifiers[47] = 0;
}

// The entries of one kind read holder by holder, each as its holder allows:
// what the memo key's tables must give.
void PutModifierEntriesPlain(int32_t* out, const ModifierHolders& h, int kind) {
  if (kind < 0 || kind >= kModifierKinds) {
    out[0] = out[1] = 0;
    return;
  }
  auto entry = [kind](const unsigned char* table) -> uint32_t {
    return table ? static_cast<uint16_t>(ModifierTableEntry(table, kind)) : 0u;
  };
  out[0] = static_cast<int32_t>(entry(h.game) | entry(h.company) << 16);
  out[1] = static_cast<int32_t>(entry(h.player) | entry(h.territory) << 16);
}

// Memo inputs read through the zero table for missing holders are the inputs
// read holder by holder: random tables, any set of holders, every kind and
// some outside the table.
TEST(MemoModifierTables, EntriesMatchTheHolderByHolderReading) {
  std::vector<unsigned char> bytes(4 * 2 * kModifierKinds);
  uint32_t seed = 53;
  for (unsigned char& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<unsigned char>(seed >> 16);
  }
  for (int present = 0; present < 16; ++present) {
    ModifierHolders h;
    const unsigned char* table = bytes.data();
    if (present & 1) h.game = table;
    if (present & 2) h.company = table + 2 * kModifierKinds;
    if (present & 4) h.player = table + 4 * kModifierKinds;
    if (present & 8) h.territory = table + 6 * kModifierKinds;
    const MemoModifierTables tables = MemoModifierTablesOf(h);
    for (int kind = -3; kind < kModifierKinds + 3; ++kind) {
      int32_t fast[2] = {1, 1}, plain[2] = {2, 2};
      PutModifierEntries(fast, tables, kind);
      PutModifierEntriesPlain(plain, h, kind);
      ASSERT_EQ(fast[0], plain[0]) << present << " " << kind;
      ASSERT_EQ(fast[1], plain[1]) << present << " " << kind;
    }
  }
}

TEST_F(TrainTicks, RepairedTrainRunsAgain) {
  const uint32_t id = Running(0, kNow - 5);
  T(id)->broken_down = 1;
  T(id)->out_of_service = 1;
  T(id)->repair_until = kNow + 1;
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->broken_down, 1);
  EXPECT_EQ(+T(id)->speed, 0);  // aims for 0
  TrainTickState(T(id), kNow + 1);
  EXPECT_EQ(+T(id)->broken_down, 0);
  EXPECT_EQ(+T(id)->out_of_service, 0);
}

TEST_F(TrainTicks, LoadRuleHoldsTheTrainUntilEnoughCarsAreLoaded) {
  struct Case {
    int optionA, cars, loaded;
    bool departs;
  };
  const Case cases[] = {
      {0, 3, 0, true},  {1, 3, 1, false}, {1, 3, 2, true},  {1, 2, 1, true},
      {2, 3, 2, false}, {2, 3, 3, true},  {3, 3, 0, true},
  };
  for (const Case& c : cases) {
    const uint32_t id = AtStop(4, c.optionA, c.cars);
    for (int n = 1; n <= c.loaded; ++n) Load(id, n);
    TrainTickState(T(id), kNow);
    Train* t = T(id);
    EXPECT_EQ(t->halted == 0, c.departs) << c.optionA << " " << c.cars << " " << c.loaded;
    if (c.departs) {
      EXPECT_EQ(+t->wait_until, 0u);
      EXPECT_EQ(+t->departed, 1);
      EXPECT_EQ(+t->departure_minute, g_GameState.clock);
      EXPECT_GT(+t->speed, 0);  // 10 minutes of acceleration since the wait ended
    } else {
      EXPECT_EQ(+t->halt_state, kHaltWaitingForLoad);
      EXPECT_EQ(+t->speed, 0);
    }
    TrainDelete(id);
  }
}

TEST_F(TrainTicks, CarsThatNeverLoadDoNotCount) {
  const uint32_t id = AtStop(4, 2, 1);
  TrainAddUnit(T(id), CarTypeForCargo(44), -1, -1, 0);
  Load(id, 1);
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->halted, 0);
}

TEST_F(TrainTicks, LoadRuleOnlyAtTheStopsStation) {
  const uint32_t id = AtStop(4, 2, 2);
  T(id)->current_stop = 1;  // the train stands at a, its stop is b
  TrainGetStop(T(id), 1)->flags = 2 << 6;
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->halted, 0);
}

TEST_F(TrainTicks, WaitNotYetPastTheLastTickWaitsAnotherTick) {
  const uint32_t id = AtStop(6, 0, 0);
  T(id)->wait_until = T(id)->last_tick_minute;  // a changed consist: loads on the next tick
  TrainTickState(T(id), kNow);
  EXPECT_EQ(+T(id)->halted, 1);
  TrainTickState(T(id), kNow + 1);
  EXPECT_EQ(+T(id)->halted, 0);
}

// A halted train whose stop procedure does not go on (no wait, or one not
// past the last tick) only stands: speed 0 and the minute stamped, the rest
// of the record as it was, in every halt state; one whose wait is over goes
// through its stop procedure, which changes more.
TEST_F(TrainTicks, AHaltedTrainWhoseWaitIsNotOverOnlyStands) {
  const uint8_t states[] = {kHaltBlocked, kHaltNewTrain, kHaltWaitingForLoad, kHaltCannotGoOn, 2, 6, 9};
  for (uint8_t state : states)
    for (int wait = 0; wait < 3; ++wait) {
      const uint32_t id = AtStop(state, 0, 0);
      Train* t = T(id);
      t->speed = 4000;
      // No wait; a wait ending at the last tick; one ended before it.
      t->wait_until = wait == 0 ? 0 : wait == 1 ? t->last_tick_minute : t->last_tick_minute - 1;
      Train expected = *t;
      expected.speed = 0;
      expected.last_tick_minute = kNow;
      TrainTickState(t, kNow);
      if (wait < 2) {
        EXPECT_EQ(std::memcmp(t, &expected, sizeof expected), 0) << +state << " " << wait;
      } else {
        EXPECT_NE(std::memcmp(t, &expected, sizeof expected), 0) << +state << " " << wait;
      }
      TrainDelete(id);
    }
}

TEST_F(TrainTicks, CustomsEndUnloadsThenTheTrainWaitsInState2) {
  const uint32_t id = AtStop(9, 0, 0);
  TrainTickState(T(id), kNow);
  Train* t = T(id);
  EXPECT_EQ(+t->halted, 1);
  EXPECT_EQ(+t->halt_state, 2);
  EXPECT_EQ(+t->wait_until, kNow - 10 + 2880 / 1);  // the unloading time of no lot: 2880 x (0 + 1)
}

// ---- Departure ----

TEST_F(TrainTicks, DepartureRefusals) {
  const uint32_t id = AtStop(4, 0, 0);
  Train* t = T(id);
  t->halt_state = kHaltCannotGoOn;
  t->no_route = 1;
  EXPECT_EQ(TrainTryDepart(t), 0);
  t->no_route = 0;
  t->run_mode = 0;
  EXPECT_EQ(TrainTryDepart(t), 0);
  t->run_mode = 2;
  // On the map without a claimed range: blocked.
  const int16_t front = t->claimed_front, back = t->claimed_back;
  t->claimed_front = t->claimed_back = -1;
  EXPECT_EQ(TrainTryDepart(t), 0);
  EXPECT_EQ(+t->halt_state, kHaltBlocked);
  EXPECT_EQ(+t->halted, 1);
  t->claimed_front = front;
  t->claimed_back = back;
  // A pending stop state comes back with a wait of 1000 minutes.
  t->pending_halt_state = 4;
  t->last_tick_minute = kNow;
  EXPECT_EQ(TrainTryDepart(t), 0);
  EXPECT_EQ(+t->halted, 1);
  EXPECT_EQ(+t->halt_state, 4);
  EXPECT_EQ(+t->wait_until, kNow + 1000);
  EXPECT_EQ(TrainTryDepart(t), 1);
  EXPECT_EQ(+t->halted, 0);
  EXPECT_EQ(+t->halt_state, 0);
}

TEST_F(TrainTicks, DepartureWithoutStopsIsRefused) {
  const uint32_t id = TrainCreate(0, 0, static_cast<int32_t>(company_));
  EXPECT_EQ(TrainTryDepart(T(id)), 0);
}

TEST_F(TrainTicks, DepartureProbeLeavesTheWorldAsItWas) {
  const uint32_t id = AtStop(4, 0, 0);
  TrainSetHalt(T(id), 0, 0, 0);
  const uint64_t before = cdv_test::WorldContentHash();
  EXPECT_EQ(TrainTryDepart(T(id)), 1);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

// ---- The movement step ----

TEST_F(TrainTicks, CrashedTrainIsDeletedWhenItsTimeComes) {
  const uint32_t id = PlacedTrain(0);
  T(id)->crashed = 1;
  T(id)->repair_until = g_GameState.clock + 1;
  TrainMove(T(id), 10, 1);
  ASSERT_TRUE(TrainIsLive(id));
  ++g_GameState.clock;
  TrainMove(T(id), 10, 1);
  EXPECT_FALSE(TrainIsLive(id));
}

TEST_F(TrainTicks, RunMode0HaltsTheTrainInState5) {
  const uint32_t id = Running(0, g_GameState.clock);
  T(id)->run_mode = 0;
  TrainMove(T(id), 10, 1);
  EXPECT_EQ(+T(id)->halted, 1);
  EXPECT_EQ(+T(id)->halt_state, kHaltRunMode0);
}

TEST_F(TrainTicks, TrainWithoutStopsStaysOffTheMap) {
  const uint32_t id = TrainCreate(0, 0, static_cast<int32_t>(company_));
  TrainMove(T(id), 100, 1);
  EXPECT_EQ(+T(id)->on_map, 0);
  EXPECT_EQ(+T(id)->halt_state, kHaltNewTrain);
}

TEST_F(TrainTicks, DistanceOfAStep) {
  const uint32_t id = Running(160000, g_GameState.clock);
  T(id)->wait_until = g_GameState.clock + 100000;  // keeps the speed as set
  const int32_t before = Lead(id)->position;
  TrainMove(T(id), 3, 1);
  // 160000 / 1600 x 3 = 300 length units (16.16).
  EXPECT_EQ(+T(id)->distance_per_minute, 100);
  EXPECT_EQ(Lead(id)->position - before, 300);
  EXPECT_EQ(+T(id)->step_start_minute, 0u);
}

// A steam engine's step is cut at every puff into several moves; the drawing
// position a running train's step leaves is where each unit ended, as
// computed from its piece, line and position.
TEST_F(TrainTicks, DrawingPositionIsWhereTheStepEnded) {
  const uint32_t id = NewTrain(0, {a_, b_});
  int checked = 0;
  for (int step = 0; step < 600; ++step) {
    g_GameState.clock += 240;
    TrainMove(T(id), 240, 1);
    if (T(id)->halted) continue;  // an arrival keeps the lead's drawing position of before
    ForEachTrainUnit(T(id), [&](TrainUnit* u) {
      if (!u->placed) return true;
      const int32_t centre = u->position + g_VehicleTypes[ClampVehicleType(u->vehicle_type)].centreOffset * 65536;
      int32_t x = 0, y = 0, heading = 0;
      GetPositionOnTrackPiece(u->entry_side, u->exit_side, static_cast<int32_t>(std::floor(centre / 65536.0)),
                              u->track_line, &x, &y, &heading);
      EXPECT_EQ(x, +u->sub_x) << step;
      EXPECT_EQ(y, +u->sub_y) << step;
      EXPECT_EQ(heading, +u->heading) << step;
      ++checked;
      return true;
    });
  }
  EXPECT_GT(checked, 500);
}

// The move of no minutes that ends a span across a day end advances every
// unit by nothing: after any real step that leaves the unit exactly as it
// was, and what it writes (piece length, drawing position, animation carry)
// is written again, not skipped.
TEST_F(TrainTicks, AStepOfNoDistanceRewritesOnlyWhatItDerives) {
  const uint32_t id = NewTrain(0, {a_, b_});
  int checked = 0;
  for (int step = 0; step < 300; ++step) {
    g_GameState.clock += 240;
    TrainMove(T(id), 240, 1);
    if (T(id)->halted) continue;  // an arrival keeps the lead's drawing position of before
    ForEachTrainUnit(T(id), [&](TrainUnit* u) {
      if (!u->placed) return true;
      const TrainUnit before = *u;
      u->piece_length = -1;
      u->sub_x = u->sub_y = u->heading = -1;
      EXPECT_EQ(TrainUnitAdvance(u, 0), 0);
      EXPECT_EQ(std::memcmp(&before, u, sizeof before), 0) << step;
      ++checked;
      return true;
    });
  }
  EXPECT_GT(checked, 250);
  // A carry of whole steps (a damaged record) is counted out as a move does.
  TrainUnit* lead = GetTrainUnit(T(id)->lead_unit);
  ASSERT_TRUE(lead->placed);
  lead->anim_a = 7;
  lead->anim_a_carry = 2 * 235929 + 5;
  lead->anim_b = 9;
  lead->anim_b_carry = 196608;
  TrainUnitAdvance(lead, 0);
  EXPECT_EQ(+lead->anim_a, 9);
  EXPECT_EQ(+lead->anim_a_carry, 5u);
  EXPECT_EQ(+lead->anim_b, 10);
  EXPECT_EQ(+lead->anim_b_carry, 0u);
}

// A train whose wait ended departs in the move of no minutes at a day end:
// it goes nowhere yet, but each unit's piece length and drawing position are
// written from where it stands, and the next step sets it going.
TEST_F(TrainTicks, DepartingInAMoveOfNoMinutesDrawsTheUnitsWhereTheyStand) {
  const uint32_t id = AtStop(4, 0, 2);
  g_GameState.clock = kNow;
  std::vector<TrainUnit> before;
  ForEachTrainUnit(T(id), [&](TrainUnit* u) {
    u->sub_x = u->sub_y = u->heading = -1;
    u->piece_length = -1;
    before.push_back(*u);
    return true;
  });
  TrainMove(T(id), 0, 1);
  ASSERT_EQ(+T(id)->halted, 0);
  EXPECT_GT(+T(id)->speed, 0);
  size_t i = 0;
  ForEachTrainUnit(T(id), [&](TrainUnit* u) {
    const TrainUnit& b = before[i++];
    if (!u->placed) return true;
    if (b.placed) {  // a car not on the track yet is placed behind the one ahead
      EXPECT_EQ(+u->position, +b.position);
      EXPECT_EQ(+u->ring_index, +b.ring_index);
    }
    EXPECT_EQ(+u->piece_length, GetTrackPieceLength(u->entry_side, u->exit_side, u->track_line) * 65536);
    const int32_t centre = u->position + g_VehicleTypes[ClampVehicleType(u->vehicle_type)].centreOffset * 65536;
    int32_t x = 0, y = 0, heading = 0;
    GetPositionOnTrackPiece(u->entry_side, u->exit_side, static_cast<int32_t>(std::floor(centre / 65536.0)),
                            u->track_line, &x, &y, &heading);
    EXPECT_EQ(x, +u->sub_x);
    EXPECT_EQ(y, +u->sub_y);
    EXPECT_EQ(heading, +u->heading);
    return true;
  });
  const TrainUnit lead = *GetTrainUnit(T(id)->lead_unit);
  g_GameState.clock += 60;
  TrainMove(T(id), 60, 1);
  const TrainUnit* after = GetTrainUnit(T(id)->lead_unit);
  EXPECT_TRUE(after->ring_index != lead.ring_index || after->position > lead.position);
}

// A new train enters the map at its first stop, runs to the other station,
// unloads, changes its consist, departs and comes back: the stop states in
// the order they come.
TEST_F(TrainTicks, ShuttleRunsBetweenItsStations) {
  const uint32_t id = NewTrain(0, {a_, b_});
  std::vector<int> states;
  std::vector<uint32_t> stationsReached;
  int prev = -1;
  for (int step = 0; step < 4000 && stationsReached.size() < 3; ++step) {
    g_GameState.clock += 240;
    TrainMove(T(id), 240, 1);
    const Train* t = T(id);
    const int state = t->halted ? t->halt_state : 0;
    if (state != prev) states.push_back(state);
    prev = state;
    if (t->halted && t->halt_state == 2 &&
        (stationsReached.empty() || stationsReached.back() != t->last_station))
      stationsReached.push_back(t->last_station);
  }
  ASSERT_EQ(stationsReached.size(), 3u);
  EXPECT_EQ(stationsReached[0], b_);
  EXPECT_EQ(stationsReached[1], a_);
  EXPECT_EQ(stationsReached[2], b_);
  // Placed and released at once (no cars to change or load), running, then
  // standing in state 2 for the unloading time, and off again.
  ASSERT_GE(states.size(), 5u);
  EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 5), (std::vector<int>{0, 2, 0, 2, 0}));
  EXPECT_GT(+T(id)->trip_cells, 0);
}

}  // namespace

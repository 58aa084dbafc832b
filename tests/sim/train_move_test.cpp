/*
 * Checks what a train records as it enters track cells: traffic on the piece, trip and monthly
 * counts, whose track it used, and the priority that results. Trains run between two stations on
 * one straight line owned by their company, and tests change the owner of single pieces to make
 * foreign track. TrainResetCellStats starts each count afresh, and a train already placed on the
 * map enters its lead unit's cell at once.
 */
#include "sim/train_move.h"

#include <gtest/gtest.h>

#include "sim/cargo_lot.h"
#include "sim/train_speed.h"
#include "tests/sim/train_world.h"
#include "world/cargo_query.h"

namespace {

// A straight east-west line from (2, 5) to (14, 5) with stations at (3, 5)
// and (13, 5).
class TrainMoving : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    Draw(2, 5, {"-------------"});
    // The 13 pieces drawn cover x = 2 to 14. They get the company as owner so that cells count as
    // own track unless a test says otherwise.
    for (int32_t x = 2; x <= 14; ++x) TrackWorld::Piece(x, 5)->owner = static_cast<uint8_t>(company_);
    a_ = AddStation(3, 5);
    b_ = AddStation(13, 5);
  }
  // NewTrain alone leaves the train off the map; this step puts its lead unit at the first
  // station, x = 3.
  uint32_t PlacedTrain(int32_t model) {
    const uint32_t id = NewTrain(model, {a_, b_});
    TrainUnitStep(Lead(id), -1, -1, 0);
    return id;
  }
  uint32_t a_ = 0, b_ = 0;
};

// ---- Entering cells ----

TEST_F(TrainMoving, EnteringACellCountsTrafficOnceAndMarksThePiece) {
  const uint32_t id = NewTrain(0, {a_, b_});
  Train* t = T(id);
  t->total_weight = 150;
  TrainResetCellStats(t);
  // Only the increase is compared, so the piece may already carry traffic.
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
  // Five different foreign owners for four slots, so the last one, at x = 9, finds no room.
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
  // The entries at 8 and 9 are forgotten, and the one counted is the lead unit's own cell.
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
    // Without this, entering cell 8 again would be ignored as the same cell, and the old priority
    // would remain.
    t->last_cell_x = -1;
    TrainEnterCell(t, c.cellX, 5);
    EXPECT_EQ(+t->priority, c.priority) << c.setting << " " << +c.runMode << " " << c.cellX;
  }
  t->broken_down = 0;
  t->run_mode = 0;
  TrainUpdateEffectiveMode(t);
  // The last cell, x = 10, is own track, yet run mode 0 gives 0 and not 0 + 4. No cell needs to be
  // entered for the update.
  EXPECT_EQ(+t->priority, 0);
}

}  // namespace

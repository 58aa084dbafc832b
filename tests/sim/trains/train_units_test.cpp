#include "sim/trains/train_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/image_list.h"
#include "platform/core/random.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/effect_particle.h"
#include "sim/stations/station_cargo.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_data_access.h"
#include "tests/sim/trains/train_world.h"
#include "tests/support/world_hash.h"
#include "world/state/shared_images.h"
#include "world/track/track_route.h"

namespace {

constexpr int32_t kOne = 65536;

// Trains on a straight east-west line from (2, 5) to (9, 5) with stations at
// (3, 5) and (8, 5); a smoke set whose images all run long enough for every
// puff of a test to stay.
class TrainUnits : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    for (int i = 0; i < 9; ++i) {
      sequences_[i].length = 100;
      images_[i] = Image{};
      images_[i].sequences = &sequences_[i];
      images_[i].sequenceCount = 1;
    }
    smoke_.imageCount = 9;
    smoke_.images = images_;
    saved_ = g_SharedImages[1].images;
    g_SharedImages[1].images = &smoke_;
    Draw(2, 5, {"--------"});
    a_ = AddStation(3, 5);
    b_ = AddStation(8, 5);
  }
  void TearDown() override {
    TrainWorld::TearDown();
    g_SharedImages[1].images = saved_;
  }
  // A placed train of the model with stops a and b.
  uint32_t PlacedTrain(int32_t model) {
    const uint32_t id = NewTrain(model, {a_, b_});
    TrainUnitStep(Lead(id), -1, -1, 0);
    return id;
  }
  static uint32_t Particles() { return PoolUsedCount(g_EffectParticlePool); }

  ImageSequence sequences_[9] = {};
  Image images_[9];
  ImageList smoke_{};
  ImageList* saved_ = nullptr;
  uint32_t a_ = 0, b_ = 0;
};

TEST_F(TrainUnits, LeadPlacedOnlyOnceTheRouteIsConfirmed) {
  const uint32_t id = NewTrain(0, {a_, b_});
  T(id)->route_confirmed = 0;
  TrainUnitStep(Lead(id), -1, -1, 0);
  EXPECT_EQ(+Lead(id)->placed, 0);
  EXPECT_EQ(+T(id)->on_map, 0);
  T(id)->route_confirmed = 1;
  TrainUnitStep(Lead(id), -1, -1, 0);
  const TrainUnit* lead = Lead(id);
  EXPECT_EQ(+lead->placed, 1);
  EXPECT_EQ(+T(id)->on_map, 1);
  EXPECT_EQ(+lead->x, 3);
  EXPECT_EQ(+lead->y, 5);
  EXPECT_EQ(+lead->position, 32 * kOne);
  EXPECT_EQ(+lead->piece_length, 64 * kOne);
  EXPECT_EQ(+T(id)->last_station, a_);
  EXPECT_EQ(UnitsOnCell(3, 5), 1);
  EXPECT_EQ(+T(id)->claimed_front, 0);
  EXPECT_EQ(+T(id)->claimed_back, 0);
  EXPECT_EQ(EntriesOf(3, 5, id), 1);
  EXPECT_EQ(+Piece(3, 5)->holder[0], 0);  // a new train stands halted: it holds no slot
  EXPECT_EQ(+lead->passed_x, 3);
}

TEST_F(TrainUnits, WithoutAPathTheLeadFacesTheLowestExit) {
  Draw(20, 10, {"|"});
  const uint32_t c = AddStation(20, 10);
  const uint32_t id = NewTrain(0, {c});  // one stop: no path
  TrainUnitStep(Lead(id), -1, -1, 0);
  EXPECT_EQ(+Lead(id)->exit_side, 0);
  EXPECT_EQ(+Lead(id)->entry_side, 4);
  EXPECT_EQ(+T(id)->no_route, 1);
}

TEST_F(TrainUnits, LeadAtAWaypointStandsOnItsCell) {
  const uint32_t id = NewTrain(0, {});
  TrainAddStop(T(id), 0, nullptr, 0, 1, 6, 5);
  TrainAddStop(T(id), 1, nullptr, b_, 0, 0, 0);
  TrainUnitStep(Lead(id), -1, -1, 0);
  EXPECT_EQ(+Lead(id)->x, 6);
  EXPECT_EQ(+Lead(id)->y, 5);
  EXPECT_EQ(+T(id)->last_station, 0);
}

TEST_F(TrainUnits, FollowersAppearOneByOneAsRingCellsLieBehind) {
  const uint32_t id = PlacedTrain(0);
  TrainUnit* tender = Unit(Lead(id)->next);
  TrainUnitAdvance(tender, 0);  // offered a place behind the body
  EXPECT_EQ(+tender->placed, 1);
  EXPECT_EQ(+tender->position, 14 * kOne);  // 32 - (22 / 2 + 14 / 2)
  TrainUnit* car = TrainAddUnit(T(id), 88, -1, -1, 0);
  const uint32_t carId = static_cast<uint16_t>(car->id);
  EXPECT_EQ(+car->clearance, 1);
  EXPECT_EQ(+car->placed, 0);  // the ring holds no cell behind the station cell yet
  EXPECT_EQ(TrainUnitAdvance(Lead(id), 64 * kOne), 64 * kOne);
  EXPECT_EQ(+Lead(id)->x, 4);
  EXPECT_EQ(TrainUnitAdvance(Unit(Lead(id)->next), 64 * kOne), 64 * kOne);
  EXPECT_EQ(TrainUnitAdvance(Unit(carId), 64 * kOne), 64 * kOne);  // unplaced: offered a place
  car = Unit(carId);
  EXPECT_EQ(+car->placed, 1);
  EXPECT_EQ(+car->x, 3);
  EXPECT_EQ(+car->position, 45 * kOne);  // 14 - (7 + 26) + 64
  EXPECT_EQ(+car->clearance, 0);
  EXPECT_EQ(TrainCountPlacedUnits(T(id)), 3);
}

TEST_F(TrainUnits, FollowerNeverOnACellAnotherTrainHolds) {
  const uint32_t id = PlacedTrain(0);
  TrainUnit* car = TrainAddUnit(T(id), 88, -1, -1, 0);
  const uint32_t carId = static_cast<uint16_t>(car->id);
  TrainUnitAdvance(Unit(Lead(id)->next), 0);
  TrainUnitAdvance(Lead(id), 64 * kOne);
  TrainUnitAdvance(Unit(Lead(id)->next), 64 * kOne);
  Train* other = GetTrain(TrackWorld::AddTrain(2));
  TrackTrainEntryAdd(other, 3, 5, 6, 2);
  TrainUnitAdvance(Unit(carId), 64 * kOne);
  EXPECT_EQ(+Unit(carId)->placed, 0);
  TrackTrainEntryRemove(other, 3, 5, 6, 2);
  TrainUnitAdvance(Unit(carId), 64 * kOne);
  EXPECT_EQ(+Unit(carId)->placed, 1);
}

TEST_F(TrainUnits, EnteringACellWearsTheLevelsAndStationsRefillThem) {
  GetStation(b_)->improvements = 0x400 | 0x800 | 0x200000;
  TrackWorld::Cell(4, 5)->territory = 2;
  const uint32_t id = PlacedTrain(0);
  TrainUnitAdvance(Lead(id), 64 * kOne);
  const Train* t = T(id);
  EXPECT_EQ(+t->maintenance, 99.5f);
  EXPECT_EQ(+t->water, 100.0f - 1.2f);
  EXPECT_EQ(+t->sand, 100.0f);  // flat track
  EXPECT_EQ(+t->fuel_work, 60u);
  EXPECT_EQ(+t->territory, 2);
  EXPECT_EQ(+t->halted, 0);
  EXPECT_EQ(+t->last_cell_x, 4);
  for (int i = 0; i < 3; ++i) TrainUnitAdvance(Lead(id), 64 * kOne);
  EXPECT_EQ(+Lead(id)->x, 7);
  EXPECT_LT(+T(id)->water, 97.0f);
  TrainUnitAdvance(Lead(id), 64 * kOne);  // into the station cell
  EXPECT_EQ(+Lead(id)->x, 8);
  EXPECT_EQ(+T(id)->water, 100.0f);
  EXPECT_EQ(+T(id)->sand, 100.0f);
  EXPECT_EQ(+T(id)->maintenance, 100.0f);
}

TEST_F(TrainUnits, ATakenCellHaltsTheLead) {
  const uint32_t id = PlacedTrain(0);
  Train* other = GetTrain(TrackWorld::AddTrain(5));
  TrackTrainEntryAdd(other, 4, 5, 6, 2);
  EXPECT_EQ(TrainUnitAdvance(Lead(id), 64 * kOne), 32 * kOne - 1);
  EXPECT_EQ(+Lead(id)->x, 3);
  EXPECT_EQ(+Lead(id)->position, 64 * kOne - 1);
  EXPECT_EQ(+T(id)->halted, 1);
  EXPECT_EQ(+T(id)->halt_state, kHaltBlocked);
}

TEST_F(TrainUnits, LeadProbeRestoresTheUnitAndLeavesTheCellLists) {
  const uint32_t id = PlacedTrain(0);
  TrainUnit before;
  std::memcpy(&before, Lead(id), sizeof before);
  int32_t index = -1;
  EXPECT_EQ(TrainLeadProbe(Lead(id), 100 * kOne, &index), 100 * kOne);
  EXPECT_EQ(std::memcmp(&before, Lead(id), sizeof before), 0);
  EXPECT_EQ(UnitsOnCell(3, 5), 1);
  EXPECT_EQ(UnitsOnCell(5, 5), 0);
  EXPECT_EQ(index, 2);  // the front reaches the second cell ahead
  EXPECT_EQ(+T(id)->maintenance, 100.0f);
}

TEST_F(TrainUnits, ARefusedCellInTheProbeHaltsInStateSeven) {
  Draw(20, 10, {"--"});
  const uint32_t c = AddStation(20, 10);
  const uint32_t id = NewTrain(0, {c});
  TrainUnitStep(Lead(id), -1, -1, 0);
  int32_t index = -1;
  EXPECT_EQ(TrainLeadProbe(Lead(id), 64 * kOne, &index), 21 * kOne - 1);  // 32 - 11 to the end, less 1
  EXPECT_EQ(+T(id)->halted, 1);
  EXPECT_EQ(+T(id)->halt_state, kHaltCannotGoOn);
}

TEST_F(TrainUnits, OnePuffPerSixUnitsOfRunning) {
  const uint32_t id = PlacedTrain(0);
  T(id)->distance_per_minute = kOne;
  T(id)->step_start_minute = g_GameState.clock - 1000;  // the step began in the past
  TrainUnit* lead = Lead(id);
  lead->puff_distance = 6 * kOne;
  const struct {
    int32_t distance;
    uint32_t puffs;
    uint32_t left;
  } steps[] = {{6 * kOne, 1, 6 * kOne}, {5 * kOne, 0, 1 * kOne}, {13 * kOne, 3, 6 * kOne}};
  for (const auto& s : steps) {
    const uint32_t before = Particles();
    TrainUnitAdvance(Lead(id), s.distance);
    EXPECT_EQ(Particles() - before, s.puffs) << s.distance;
    EXPECT_EQ(+Lead(id)->puff_distance, s.left) << s.distance;
  }
  const EffectParticle* p = GetEffectParticle(PoolFirst(g_EffectParticlePool));
  EXPECT_EQ(+p->kind, 1);
  EXPECT_EQ(+p->image, 0);  // the model's smoke style
  EXPECT_EQ(+p->start_height, 46);
}

// A walk over a train's units given the train (TrainLeadProbeIn,
// TrainUnitAdvanceIn, TrainUnitEmitSmokeIn) leaves what the plain walk
// leaves, whichever train is held: the units' own, another, none, or their
// own while a unit names a train that does not exist (a damaged record).
// Steps of no distance, within a cell and across cells, with puffs running
// and standing.
TEST_F(TrainUnits, AWalkGivenTheTrainLeavesWhatThePlainWalkLeaves) {
  enum Held { kOwn, kOther, kNone, kOwnNamedByNoUnit };
  for (const Held held : {kOwn, kOther, kNone, kOwnNamedByNoUnit}) {
    SCOPED_TRACE(held);
    uint64_t hashes[2] = {};
    for (int given = 0; given < 2; ++given) {
      TearDown();
      SetUp();
      LibcRandomSeed(5);
      Draw(20, 10, {"--------"});
      const uint32_t other = NewTrain(0, {AddStation(21, 10), AddStation(26, 10)});
      TrainUnitStep(Lead(other), -1, -1, 0);
      const uint32_t id = PlacedTrain(0);
      T(id)->distance_per_minute = kOne;
      T(id)->step_start_minute = g_GameState.clock - 1000;
      if (held == kOwnNamedByNoUnit) Unit(Lead(id)->next)->train = 77;
      // The other train's lead names this one's: a probe of it is refused or
      // taken by the wrong train when the shortcut is wrong.
      if (held == kOwnNamedByNoUnit) Lead(other)->train = static_cast<int16_t>(id);
      Train* train = held == kOther ? T(other) : held == kNone ? nullptr : T(id);
      cdv_test::Hasher h;
      for (const int32_t distance : {0, 5 * kOne, 0, 13 * kOne, 40 * kOne, 0, 70 * kOne}) {
        for (const uint32_t t : {id, other}) {
          int32_t index = -1;
          h.U32(static_cast<uint32_t>(given ? TrainLeadProbeIn(T(t), Lead(t), distance, &index)
                                            : TrainLeadProbe(Lead(t), distance, &index)));
          h.U32(static_cast<uint32_t>(index));
        }
        for (TrainUnit* u = Lead(id); u; u = u->next ? Unit(u->next) : nullptr) {
          h.U32(static_cast<uint32_t>(given ? TrainUnitAdvanceIn(train, u, distance) : TrainUnitAdvance(u, distance)));
          u->last_puff_minute = distance ? u->last_puff_minute : 0;
          given ? TrainUnitEmitSmokeIn(train, u) : TrainUnitEmitSmoke(u);
        }
      }
      h.U64(cdv_test::WorldFullHash());
      h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
      ForEachInPoolOrder(g_TrainUnitPool, [&h](uint32_t u) { h.Bytes(Unit(u), sizeof(TrainUnit)); });
      for (const uint32_t t : {id, other}) h.Bytes(T(t), sizeof(Train));
      hashes[given] = h.h;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
  }
}

// The stretches between a running engine's puffs that stay on the unit's
// piece are taken the short way; the plain way steps and moves each. Both
// leave the same units, trains, world and generator over runs to the far
// station and back, on the straight line and on one that bends onto a
// diagonal and back (pieces of three lengths, entered between puffs): the
// station arrived at between puffs, the turn there, puffs that stay and
// puffs that end at once, and puff distances left over from earlier steps
// (one that is 0 among them).
TEST_F(TrainUnits, PuffStepsOnThePieceLeaveWhatThePlainStepsLeave) {
  for (const bool bends : {false, true}) {
    for (const bool frames : {true, false}) {
      SCOPED_TRACE(testing::Message() << "bends " << bends << ", frames " << frames);
      uint64_t hashes[2] = {};
      for (int plain = 0; plain < 2; ++plain) {
        TearDown();
        SetUp();
        if (!frames) g_SharedImages[1].images = nullptr;
        LibcRandomSeed(11);
        g_TrainPlainPuffSteps = plain != 0;
        uint32_t id;
        if (bends) {
          // West-east from (20, 10), bending south-east at (24, 10) down to
          // (28, 14), and east again to (32, 14).
          Draw(20, 10, {"----"});
          CreateTrackPiece(TrackWorld::Cell(24, 10), 0x48, 0, 0, 0, 1);  // west to south-east
          for (int32_t k = 1; k <= 3; ++k) Draw(24 + k, 10 + k, {"\\"});
          CreateTrackPiece(TrackWorld::Cell(28, 14), 0x84, 0, 0, 0, 1);  // north-west to east
          Draw(29, 14, {"----"});
          id = NewPlacedTrain(0, {AddStation(21, 10), AddStation(31, 14)});
        } else {
          id = PlacedTrain(0);
        }
        T(id)->distance_per_minute = kOne;
        T(id)->step_start_minute = g_GameState.clock - 1000;
        Lead(id)->puff_distance = 0;
        cdv_test::Hasher h;
        for (const int32_t distance : {5 * kOne, 40 * kOne + 3, 64 * kOne, 13 * kOne, 150 * kOne, 3 * kOne + 7,
                                       64 * kOne, 200 * kOne, 30 * kOne, 120 * kOne, 64 * kOne, 250 * kOne}) {
          for (TrainUnit* u = Lead(id); u; u = u->next ? Unit(u->next) : nullptr) {
            h.U32(static_cast<uint32_t>(TrainUnitAdvanceIn(T(id), u, distance)));
            h.U32(T(id)->step_start_minute);
            h.U32(static_cast<uint32_t>(u->x) << 16 | static_cast<uint16_t>(u->y));
          }
        }
        g_TrainPlainPuffSteps = false;
        h.U64(cdv_test::WorldFullHash());
        h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
        ForEachInPoolOrder(g_TrainUnitPool, [&h](uint32_t u) { h.Bytes(Unit(u), sizeof(TrainUnit)); });
        h.Bytes(T(id), sizeof(Train));
        hashes[plain] = h.h;
      }
      EXPECT_EQ(hashes[0], hashes[1]);
    }
  }
}

// A step's moves taken together (TrainAdvanceUnits: the lead's move starts
// from the piece its probe found) leave what the probe and the moves taken
// one by one leave, over runs to the far station and back on a line that
// bends onto a diagonal and back: probes that stay on the lead's piece and
// probes that enter cells, steps of no distance (of no minutes), units on
// pieces of different lengths.
TEST_F(TrainUnits, AStepsMovesTakenTogetherLeaveWhatTheMovesOneByOneLeave) {
  uint64_t hashes[2] = {};
  for (int together = 0; together < 2; ++together) {
    TearDown();
    SetUp();
    LibcRandomSeed(11);
    Draw(20, 10, {"----"});
    CreateTrackPiece(TrackWorld::Cell(24, 10), 0x48, 0, 0, 0, 1);  // west to south-east
    for (int32_t k = 1; k <= 3; ++k) Draw(24 + k, 10 + k, {"\\"});
    CreateTrackPiece(TrackWorld::Cell(28, 14), 0x84, 0, 0, 0, 1);  // north-west to east
    Draw(29, 14, {"----"});
    const uint32_t id = NewPlacedTrain(0, {AddStation(21, 10), AddStation(31, 14)});
    cdv_test::Hasher h;
    uint32_t start = g_GameState.clock - 1000;
    for (const int32_t distance : {5 * kOne, 0, 40 * kOne + 3, 64 * kOne, 13 * kOne, 150 * kOne, 3 * kOne + 7, 0,
                                   64 * kOne, 200 * kOne, 30 * kOne, 120 * kOne, 64 * kOne, 250 * kOne, 7 * kOne}) {
      start += 17;
      // As a step of no minutes has it: no distance a minute.
      T(id)->distance_per_minute = distance ? kOne : 0;
      if (together) {
        TrainAdvanceUnits(T(id), distance, start);
      } else {
        const uint32_t leadId = T(id)->lead_unit;
        int32_t d = TrainLeadProbe(Lead(id), distance, nullptr);
        T(id)->step_start_minute = start;
        for (TrainUnit* u = Lead(id); u; u = u->next ? Unit(u->next) : nullptr) {
          const int32_t moved = TrainUnitAdvance(u, d);
          if (static_cast<uint16_t>(u->id) == leadId && moved != d) d = moved;
        }
      }
      h.U32(T(id)->step_start_minute);
      for (TrainUnit* u = Lead(id); u; u = u->next ? Unit(u->next) : nullptr) h.Bytes(u, sizeof(TrainUnit));
    }
    h.U64(cdv_test::WorldFullHash());
    h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
    ForEachInPoolOrder(g_TrainUnitPool, [&h](uint32_t u) { h.Bytes(Unit(u), sizeof(TrainUnit)); });
    h.Bytes(T(id), sizeof(Train));
    hashes[together] = h.h;
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// Model 0 puffs every 382 minutes: after a long pause only 3000 minutes'
// worth, 7 puffs.
TEST_F(TrainUnits, TimeSmokeOfAStandingEngineIsCapped) {
  const uint32_t id = PlacedTrain(0);
  Lead(id)->last_puff_minute = 0;
  TrainUnitEmitSmoke(Lead(id));
  EXPECT_EQ(Particles(), 7u);
  EXPECT_EQ(+Lead(id)->last_puff_minute, 97000u + 7 * 382);
  TrainUnitEmitSmoke(Unit(Lead(id)->next));  // a tender does not smoke
  EXPECT_EQ(Particles(), 7u);
}

// A running engine's puff with no frames to show is made the short way: its
// draws skipped, no record filled. It leaves what the full way leaves, where
// an image set without frames makes every puff a whole record that ends at
// its first update: the same pools, cells and generator, puff for puff, at
// points along straights and curves of each line, past the cell's edges (onto
// neighbours that claim a building they do not list) and by the map's edge,
// made one at a time or seven at once by a standing engine.
TEST_F(TrainUnits, APuffThatEndsAtOnceLeavesWhatAFullPuffLeaves) {
  ImageSequence none[9] = {};
  Image noFrames[9];
  for (int i = 0; i < 9; ++i) {
    noFrames[i] = Image{};
    noFrames[i].sequences = &none[i];
    noFrames[i].sequenceCount = 1;
  }
  ImageList withoutFrames{};
  withoutFrames.imageCount = 9;
  withoutFrames.images = noFrames;
  std::vector<uint64_t> hashes[2];
  for (int shortWay = 0; shortWay < 2; ++shortWay) {
    // Both ways from a fixture made afresh, whatever earlier tests left.
    TearDown();
    SetUp();
    g_SharedImages[1].images = shortWay ? nullptr : &withoutFrames;
    LibcRandomSeed(42);
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{4, 6}, std::pair{2, 5}, std::pair{1, 0}})
      TrackWorld::Cell(x, y)->b2 |= kCellBuilding;
    const uint32_t id = PlacedTrain(0);
    TrainUnit* lead = Lead(id);
    const TrainUnit saved = *lead;
    for (const auto& [x, y] : {std::pair{3, 5}, std::pair{0, 0}}) {
      lead->x = static_cast<uint16_t>(x);
      lead->y = static_cast<uint16_t>(y);
      for (int a = 0; a < 8; ++a)
        for (int turn = 3; turn <= 5; ++turn) {
          for (int line = 0; line < 3; ++line)
            for (int along = -8; along < 100; along += 6) {
              lead->entry_side = static_cast<uint8_t>(a);
              lead->exit_side = static_cast<uint8_t>((a + turn) & 7);
              lead->track_line = static_cast<uint8_t>(line);
              lead->position = along * kOne;
              TrainUnitMakePuff(lead, g_GameState.clock);
              // And the time-based puffs of an engine that stood: seven of
              // them at once from one place.
              lead->last_puff_minute = 0;
              TrainUnitEmitSmoke(lead);
            }
          cdv_test::Hasher h;
          h.U64(cdv_test::WorldFullHash());
          h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
          hashes[shortWay].push_back(h.h);
        }
    }
    *lead = saved;
    EXPECT_EQ(Particles(), 0u);
  }
  EXPECT_EQ(hashes[0], hashes[1]);
}

// The time-based puffs due after a pause are counted alike whether they end
// at once (headless) or are made whole (an image set without frames): the
// same last puff minute, pools and generator, for pauses of whole intervals
// (model 0 puffs every 382 minutes), just past them, and past the cap.
TEST_F(TrainUnits, TimeSmokeCountsThePuffsDueEitherWay) {
  ImageSequence none = {};
  Image noFrames = Image{};
  noFrames.sequences = &none;
  noFrames.sequenceCount = 1;
  ImageList withoutFrames{};
  withoutFrames.imageCount = 1;
  withoutFrames.images = &noFrames;
  for (const uint32_t pause : {1u, 382u, 383u, 764u, 765u, 2674u, 2675u, 3000u, 3001u, 3438u, 5000u}) {
    SCOPED_TRACE(testing::Message() << "pause " << pause);
    uint64_t hashes[2] = {};
    for (int shortWay = 0; shortWay < 2; ++shortWay) {
      TearDown();
      SetUp();
      g_SharedImages[1].images = shortWay ? nullptr : &withoutFrames;
      LibcRandomSeed(3);
      TrainUnit* lead = Lead(PlacedTrain(0));
      lead->last_puff_minute = g_GameState.clock - pause;
      TrainUnitEmitSmoke(lead);
      cdv_test::Hasher h;
      h.U64(cdv_test::WorldFullHash());
      h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
      hashes[shortWay] = h.h;
      g_SharedImages[1].images = nullptr;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
  }
}

// The time-based puffs of an engine that stood, made as a batch, leave what
// the same puffs made one at a time leave: records, cell lists, pools and
// generator, for a running and a broken-down engine (whose puffs start at
// random points), on a cell that already lists other particles.
TEST_F(TrainUnits, APuffBatchLeavesWhatItsPuffsOneAtATimeLeave) {
  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken down" : "running");
    std::vector<uint32_t> minutes;
    uint32_t last = 0;
    uint64_t hashes[2] = {};
    for (int oneAtATime = 0; oneAtATime < 2; ++oneAtATime) {
      TearDown();
      SetUp();
      LibcRandomSeed(7);
      const uint32_t id = PlacedTrain(0);
      TrainUnit* lead = Lead(id);
      GetTrain(id)->broken_down = broken;
      lead->position = 20 * kOne;
      TrainUnitMakePuff(lead, g_GameState.clock - 500);  // one listed already
      TrainUnitMakePuff(lead, g_GameState.clock - 400);
      const uint32_t before = Particles();
      lead->last_puff_minute = 0;
      if (!oneAtATime) {
        TrainUnitEmitSmoke(lead);
        for (uint32_t p = PoolFirst(g_EffectParticlePool); p; p = PoolNext(g_EffectParticlePool, p))
          minutes.push_back(+GetEffectParticle(p)->made_minute);
        minutes.erase(minutes.begin(), minutes.begin() + before);
        last = lead->last_puff_minute;
        ASSERT_GT(minutes.size(), 2u);
      } else {
        for (uint32_t m : minutes) TrainUnitMakePuff(lead, m);
        lead->last_puff_minute = last;
      }
      cdv_test::Hasher h;
      h.U64(cdv_test::WorldFullHash());
      h.Bytes(&g_LibcRandom, sizeof g_LibcRandom);
      hashes[oneAtATime] = h.h;
    }
    EXPECT_EQ(hashes[0], hashes[1]);
  }
}

TEST_F(TrainUnits, RemovingAUnitReturnsItsLotOnlyWhereItWasPickedUp) {
  const uint32_t id = PlacedTrain(0);
  TrainUnit* car = TrainAddUnit(T(id), 88, -1, -1, 0);
  const uint32_t carId = static_cast<uint16_t>(car->id);
  CargoLot lot{};
  lot.carrier = static_cast<uint16_t>(carId);
  lot.pickup_station = static_cast<uint16_t>(b_);
  const uint32_t lotId = PoolAlloc(g_CargoLotPool, &lot);
  Unit(carId)->cargo_lot = lotId;
  TrainRemoveUnit(T(id), carId);
  EXPECT_FALSE(TrainUnitIsLive(carId));
  EXPECT_FALSE(CargoLotIsLive(lotId));  // picked up elsewhere: deleted
  EXPECT_EQ(+T(id)->last_unit, +Lead(id)->next);
  EXPECT_EQ(+Unit(Lead(id)->next)->next, 0);
}

TEST_F(TrainUnits, LiftingKeepsTheRingAndReleasesTheTrack) {
  const uint32_t id = PlacedTrain(0);
  TrainUnitAdvance(Unit(Lead(id)->next), 0);
  const uint32_t ring = T(id)->ring_count;
  TrainLiftFromMap(T(id));
  EXPECT_EQ(+T(id)->on_map, 0);
  EXPECT_EQ(TrainCountPlacedUnits(T(id)), 0);
  EXPECT_EQ(UnitsOnCell(3, 5), 0);
  EXPECT_EQ(PoolUsedCount(g_TrackTrainEntryPool), 0u);
  EXPECT_EQ(+T(id)->ring_count, ring);
  EXPECT_EQ(+T(id)->ring_allocated, 1u);
}

}  // namespace

namespace {

// A move that ends exactly at the end of the unit's piece goes on into the
// next cell, at its start; one a unit shorter stays at the end.
TEST_F(TrainUnits, AMoveToItsPiecesEndEntersTheNextCell) {
  for (const int32_t shortBy : {0, 1}) {
    SCOPED_TRACE(shortBy);
    TearDown();
    SetUp();
    const uint32_t id = PlacedTrain(30);  // a diesel of one unit
    EXPECT_EQ(TrainUnitAdvance(Lead(id), 32 * kOne - shortBy), 32 * kOne - shortBy);
    EXPECT_EQ(+Lead(id)->x, shortBy ? 3 : 4);
    EXPECT_EQ(+Lead(id)->position, shortBy ? 64 * kOne - 1 : 0);
  }
}

TEST_F(TrainUnits, TurnsBackAtTheStationStopAndRunsHome) {
  const uint32_t id = PlacedTrain(30);  // a diesel of one unit
  for (int i = 0; i < 4; ++i) TrainUnitAdvance(Lead(id), 64 * kOne);
  EXPECT_EQ(+Lead(id)->x, 7);
  // Into the station cell: the unit arrives where the route turns, and
  // nothing more moves in that step.
  EXPECT_EQ(TrainUnitAdvance(Lead(id), 64 * kOne), 32 * kOne);
  EXPECT_EQ(+Lead(id)->x, 8);
  EXPECT_EQ(+Lead(id)->arrived, 1);
  // Next step it turns in the middle of the cell and heads west.
  for (int i = 0; i < 3; ++i) TrainUnitAdvance(Lead(id), 64 * kOne);
  EXPECT_EQ(+Lead(id)->arrived, 0);
  EXPECT_EQ(+Lead(id)->exit_side, 6);
  EXPECT_LT(+Lead(id)->x, 8);
  EXPECT_EQ(+T(id)->current_stop, 0);
}

}  // namespace

namespace {

// Folded freight: a car of the group takes whichever kind waits and the route
// wants, and changes its picture to that kind's car; with nothing waiting it
// becomes the group's last kind and takes nothing.
TEST_F(TrainUnits, FoldedGroupCarsLoadTheKindThatWaits) {
  const uint32_t id = PlacedTrain(0);
  TrainSetCurrentStop(T(id), 1, 0);  // standing at b, heading on to a
  GetStation(a_)->demand[39] = 1;    // a pays for kind 39 only
  GetStation(a_)->price_level[39] = 1;
  TrainUnit* car = TrainAddUnit(T(id), CarTypeForCargo(36), -1, -1, 0);
  const uint32_t carId = static_cast<uint16_t>(car->id);
  Station* station = GetStation(b_);
  EXPECT_EQ(TrainUnitLoadCargo(Unit(carId), station), 0);
  EXPECT_EQ(+Unit(carId)->vehicle_type, CarTypeForCargo(42));
  EXPECT_EQ(+Unit(carId)->cargo_lot, 0u);

  for (uint8_t kind : {36, 37, 38, 40, 41}) {  // waiting, but wanted nowhere along the route
    CargoLot unwanted{};
    unwanted.kind = kind;
    StationLinkCargoLot(station, PoolAlloc(g_CargoLotPool, &unwanted));
  }
  CargoLot lot{};
  lot.kind = 39;
  const uint32_t lotId = PoolAlloc(g_CargoLotPool, &lot);
  StationLinkCargoLot(station, lotId);
  // Counted through the building, which this bare station lacks.
  for (int kind = 36; kind <= 41; ++kind) station->waiting[kind] = 1;
  FileHeaderBlock()[kHeaderFixedConsist] = 1;
  EXPECT_EQ(TrainUnitLoadCargo(Unit(carId), station), 0);  // fixed consists never load
  FileHeaderBlock()[kHeaderFixedConsist] = 0;
  EXPECT_EQ(TrainUnitLoadCargo(Unit(carId), station), 1);
  EXPECT_EQ(+Unit(carId)->vehicle_type, CarTypeForCargo(39));
  EXPECT_EQ(+Unit(carId)->cargo_lot, lotId);
  EXPECT_EQ(+GetCargoLot(lotId)->carrier, carId);
  EXPECT_EQ(TrainUnitLoadCargo(Unit(carId), station), 0);  // one lot a car

  TrainUnit* mail = TrainAddUnit(T(id), 88, -1, -1, 0);  // kind 44 never loads
  EXPECT_EQ(TrainUnitLoadCargo(mail, station), 0);
}

}  // namespace

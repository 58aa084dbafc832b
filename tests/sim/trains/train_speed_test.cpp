#include "sim/trains/train_speed.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/file_slot.h"
#include "scenario/files/game_file.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_grade.h"
#include "sim/trains/train_memo.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_units.h"
#include "tests/sim/trains/train_world.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/game_state.h"

namespace {

constexpr int32_t kOne = 65536;

// A vehicle type the unit would weigh otherwise as.
uint8_t OtherWeight(const TrainUnit& unit) {
  const uint16_t w = TrainUnitWeightUnder(&unit, FixedConsistOption());
  TrainUnit other = unit;
  for (int v = 0; v < kVehicleTypeCount; ++v) {
    other.vehicle_type = static_cast<uint8_t>(v);
    if (TrainUnitWeightUnder(&other, FixedConsistOption()) != w) return other.vehicle_type;
  }
  return unit.vehicle_type;
}

TEST(TrainSpeedPhysics, BridgeSeverityRanksTheTypes) {
  const int expected[] = {0, 4, 1, 3, 2, 0, 0};
  for (int type = 0; type < 7; ++type) EXPECT_EQ(BridgeSeverity(type), expected[type]) << type;
}

class TrainSpeed : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    Draw(2, 5, {"--------"});
    a_ = AddStation(3, 5);
    b_ = AddStation(8, 5);
  }
  uint32_t PlacedTrain(int32_t model) { return NewPlacedTrain(model, {a_, b_}); }
  // The computed speed of the train on flat track.
  static int32_t Computed(uint32_t id, int slow) {
    const Train* t = T(id);
    return TrainComputeSpeed(TrainGetEngineModel(t), static_cast<int32_t>(t->total_weight), slow,
                             g_GameState.date.year - t->engine_year, static_cast<int32_t>(t->owner), t->territory,
                             0.0);
  }
  static int32_t Target(uint32_t id, int* slow) { return TrainTargetSpeed(T(id), slow); }
  // The target the plain way: the train's average grade, doubled without sand.
  static int32_t Plain(uint32_t id, int slow) {
    const Train* t = T(id);
    double grade = TrainAverageGrade(t);
    if (t->sand <= 1.0f) grade *= 2.0;
    const int32_t s = TrainComputeSpeed(TrainGetEngineModel(t), static_cast<int32_t>(t->total_weight), slow,
                                        g_GameState.date.year - t->engine_year, static_cast<int32_t>(t->owner),
                                        t->territory, grade);
    return static_cast<int32_t>(static_cast<float>(s) * t->speed_setting / 85.0f);
  }
  // Cell (x, y) rising h from its corner 0 along each axis, so that every
  // way through it has a grade; its neighbours to the east and south slope
  // the other way. The train is made heavy enough for a grade to cost speed
  // and light enough to stay above the floor.
  static void Slope(int x, int y, int h) {
    for (int dx = 0; dx <= 1; ++dx)
      for (int dy = 0; dy <= 1; ++dy) SetVertexHeight(MapVertexIndex(x + dx, y + dy), (dx + dy) * h, 0);
  }
  static void MakeGradeCount(uint32_t id) { T(id)->total_weight = g_EngineModels[0].engineWeight + 10 + 40; }
  uint32_t a_ = 0, b_ = 0;
};

// Model 0: top speed 15, power 4, free load 10, steam. With neutral
// modifiers the power is 4 x 0.92 = 3.68.
TEST_F(TrainSpeed, ComputedSpeedGoldenValues) {
  const int32_t ew = static_cast<int32_t>(g_EngineModels[0].engineWeight);
  // No load that costs speed: the whole top speed.
  EXPECT_EQ(TrainComputeSpeed(0, ew, 0, 0, 0, 0, 0.0), 15 * kOne);
  // Age 50 and more: 25 % slower (and 25 % more load, none here).
  EXPECT_EQ(TrainComputeSpeed(0, ew, 0, 50, 0, 0, 0.0), 737280);
  EXPECT_EQ(TrainComputeSpeed(0, ew, 0, 80, 0, 0, 0.0), 737280);
  // A curve: 0.6 of it.
  EXPECT_EQ(TrainComputeSpeed(0, 50, 1, 0, 0, 0, 0.0), 589824);  // 50 x 1.4 is all free load
  // 100 units of load over the free load and the engine: 983040 x 0.98^(100 / 3.68).
  EXPECT_EQ(TrainComputeSpeed(0, ew + 110, 0, 0, 0, 0, 0.0), 567739);
  // The same at age 50: load 125, then x 0.75.
  EXPECT_EQ(TrainComputeSpeed(0, ew + 110, 0, 50, 0, 0, 0.0), 371197);
  // Never below 1.0 unit, whatever the load or grade.
  EXPECT_EQ(TrainComputeSpeed(0, 100000, 1, 60, 0, 0, 0.5), kOne);
  EXPECT_EQ(TrainComputeSpeed(-1, 100, 0, 0, 0, 0, 0.0), kOne);
}

TEST_F(TrainSpeed, EffectiveLoadByGrade) {
  const int32_t ew = static_cast<int32_t>(g_EngineModels[0].engineWeight);
  const int32_t base = 1000 + ew + 10;
  // Level: the load less free load and engine.
  EXPECT_EQ(TrainEffectiveLoad(base, 0, 0, 0.0), 1000);
  // Downhill counts at most -0.03: load x 0.7.
  const int32_t floor = static_cast<int32_t>(base * 0.7) - ew - 10;
  EXPECT_EQ(TrainEffectiveLoad(base, 0, 0, -0.03), floor);
  EXPECT_EQ(TrainEffectiveLoad(base, 0, 0, -0.2), floor);
  EXPECT_EQ(TrainEffectiveLoad(base, 0, 0, -0.01), static_cast<int32_t>(base * 0.9) - ew - 10);
  // Uphill 0.01: x 1.2^2.3.
  EXPECT_EQ(TrainEffectiveLoad(1000, 0, 0, 0.01), 1520 - ew - 10);
  // A curve makes the load 1.4 times heavier.
  EXPECT_EQ(TrainEffectiveLoad(base, 1, 0, 0.0), static_cast<int32_t>(base * 1.4) - ew - 10);
  // Never below 0.
  EXPECT_EQ(TrainEffectiveLoad(5, 0, 0, -0.03), 0);
}

TEST_F(TrainSpeed, EstimateTopSpeedForLists) {
  // Model 0: load engine + 120 on grade 0.0002, whole units x 1.8 x setting / 85.
  EXPECT_EQ(TrainEstimateTopSpeed(0, 0, 85.0f), 14);
  EXPECT_EQ(TrainEstimateTopSpeed(0, 0, 100.0f), 16);
  // Model 3 (electric, top speed 155).
  EXPECT_EQ(TrainEstimateTopSpeed(3, 0, 85.0f), 244);
  EXPECT_EQ(TrainEstimateTopSpeed(-1, 0, 85.0f), 0);
}

TEST_F(TrainSpeed, EstimateOnGradeScalesTheReferenceTrain) {
  // The same reference train as the lists' figure, x 1.8 x (p / 85).
  struct Case {
    double p;
    uint32_t model;
    int32_t speed;
  };
  for (const Case& c : {Case{85.0, 0, 14}, Case{170.0, 0, 28}, Case{85.0, 3, 244}, Case{0.0, 3, 0},
                        Case{85.0, 0xFFFFFFFFu, 0}, Case{85.0, 9999, 0}})
    EXPECT_EQ(TrainEstimateSpeedOnGrade(c.p, c.model, 0), c.speed) << c.p << " " << c.model;
}

TEST_F(TrainSpeed, TargetFollowsTheSpeedSetting) {
  const uint32_t id = PlacedTrain(0);
  T(id)->total_weight = 197;  // a load that costs speed: no round figure
  int slow = -1;
  EXPECT_EQ(Target(id, &slow), Computed(id, 0));
  EXPECT_EQ(slow, 0);
  T(id)->speed_setting = 100.0f;
  EXPECT_EQ(Target(id, &slow), static_cast<int32_t>(static_cast<float>(Computed(id, 0)) * (100.0f / 85.0f)));
  T(id)->speed_setting = 85.0f;
  g_FastTrains = 1;
  EXPECT_EQ(Target(id, &slow), 2 * Computed(id, 0));
  g_FastTrains = 0;
  // Steam without water: half.
  T(id)->water = 1.0f;
  EXPECT_EQ(Target(id, &slow), Computed(id, 0) / 2);
  T(id)->water = 50.0f;
  for (int which = 0; which < 3; ++which) {
    T(id)->broken_down = which == 0;
    T(id)->crashed = which == 1;
    T(id)->out_of_service = which == 2;
    EXPECT_EQ(Target(id, &slow), 0) << which;
  }
}

// The setting scales the speed as speed x setting / 85 in single precision,
// in that order: every peer must round alike, and the other order differs
// in the last place for some settings.
TEST_F(TrainSpeed, SettingScalesInTheOrderSpeedTimesSettingOver85) {
  const uint32_t id = PlacedTrain(0);
  int slow = 0, differing = 0;
  // Loads and settings for which the two orders part.
  for (uint32_t weight = 150; weight < 400 && differing < 5; ++weight) {
    T(id)->total_weight = weight;
    const int32_t computed = Computed(id, 0);
    for (int setting = 1; setting <= 100; ++setting) {
      const volatile float product = static_cast<float>(computed) * static_cast<float>(setting);
      const int32_t want = static_cast<int32_t>(product / 85.0f);
      const volatile float ratio = static_cast<float>(setting) / 85.0f;
      if (static_cast<int32_t>(static_cast<float>(computed) * ratio) == want) continue;
      ++differing;
      T(id)->speed_setting = static_cast<float>(setting);
      EXPECT_EQ(Target(id, &slow), want) << weight << " " << setting;
    }
  }
  EXPECT_GT(differing, 0);
}

// A train remembers its last computation with every value it read: each
// change of an input between two ticks must still show.
TEST_F(TrainSpeed, TargetFollowsEachInputAfterATick) {
  const uint32_t id = PlacedTrain(0);
  T(id)->total_weight = 197;
  int slow = 0;
  const int32_t first = Target(id, &slow);
  EXPECT_EQ(first, Computed(id, 0));
  EngineModel& m = g_EngineModels[0];
  const EngineModel saved = m;
  int16_t* game = g_GameState.modifiers;
  const int16_t savedGame[4] = {game[35], game[36], game[42], game[43]};
  struct Case {
    const char* what;
    void (*change)(Train*, EngineModel&, int16_t*);
  };
  const Case cases[] = {
      {"load", [](Train* t, EngineModel&, int16_t*) { t->total_weight = 230; }},
      {"power", [](Train*, EngineModel& e, int16_t*) { e.power = 7; }},
      {"top speed", [](Train*, EngineModel& e, int16_t*) { e.topSpeed = 20; }},
      {"free load", [](Train*, EngineModel& e, int16_t*) { e.freeLoad = 0; }},
      {"power modifier", [](Train*, EngineModel&, int16_t* g) { g[42] = 50; }},
      {"class power modifier", [](Train*, EngineModel&, int16_t* g) { g[43] = -30; }},
      {"top speed modifier", [](Train*, EngineModel&, int16_t* g) { g[35] = 20; }},
      {"class top speed modifier", [](Train*, EngineModel&, int16_t* g) { g[36] = -99; }},
      {"engine year", [](Train* t, EngineModel&, int16_t*) { t->engine_year -= 30; }},
  };
  for (const Case& c : cases) {
    const Train before = *T(id);
    c.change(T(id), m, game);
    const int32_t changed = Computed(id, 0);
    EXPECT_NE(changed, first) << c.what;
    EXPECT_EQ(Target(id, &slow), changed) << c.what;
    *T(id) = before;
    m = saved;
    game[35] = savedGame[0];
    game[36] = savedGame[1];
    game[42] = savedGame[2];
    game[43] = savedGame[3];
    EXPECT_EQ(Target(id, &slow), first) << c.what;
  }
}

// The target speed gathers the lead units' average grade on its own walk
// over the units: it must be the grade TrainAverageGrade gives, whichever
// units are placed, wherever a curve stops the walk, on any slope.
TEST_F(TrainSpeed, TargetUsesTheAverageGradeOfTheLeadUnits) {
  const uint32_t id = PlacedTrain(0);
  std::vector<TrainUnit*> units;
  for (uint32_t u = T(id)->lead_unit; u && units.size() < 3; u = Unit(u)->next) units.push_back(Unit(u));
  ASSERT_GE(units.size(), 2u);
  std::vector<TrainUnit> saved;
  for (TrainUnit* u : units) saved.push_back(*u);
  const Train savedTrain = *T(id);
  std::vector<int16_t> heights(g_VertexGridWidth * g_VertexGridHeight);
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = g_VertexHeights[i].height;
  uint32_t seed = 53;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  int sloped = 0;
  for (int trial = 0; trial < 300; ++trial) {
    for (int vy = 2; vy <= 9; ++vy)
      for (int vx = 0; vx <= 12; ++vx)
        g_VertexHeights[MapVertexIndex(vx, vy)].height = static_cast<int16_t>(static_cast<int>(next(161)) - 80);
    ++g_VertexHeightsStamp;  // written in place, as no game code does
    for (TrainUnit* u : units) {
      u->placed = next(5) != 0;
      u->x = static_cast<int16_t>(1 + next(10));
      u->y = static_cast<int16_t>(3 + next(5));
      // Mostly straight, so that the walk often reaches the second unit.
      u->entry_side = static_cast<uint8_t>(next(8));
      u->exit_side = static_cast<uint8_t>(next(3) == 0 ? next(8) : (u->entry_side + 4) & 7);
      u->cargo_lot = static_cast<uint16_t>(next(2));
    }
    T(id)->sand = next(4) == 0 ? 0.5f : 30.0f;
    T(id)->on_map = next(8) != 0;
    int slow = -1;
    const int32_t target = Target(id, &slow);
    double grade = TrainAverageGrade(T(id));
    // The sum gathered for speed is the plain weighted average of each
    // placed lead unit's own grade.
    double sum = 0.0, weight = 0.0;
    for (size_t k = 0; T(id)->on_map && k < 2; ++k)
      if (units[k]->placed) {
        const double w = TrainUnitWeightUnder(units[k], FixedConsistOption());
        sum += TrainUnitGrade(units[k]) * w;
        weight += w;
      }
    EXPECT_EQ(grade, weight > 0.0 ? sum / weight : 0.0) << trial;
    sloped += grade != 0.0;
    if (T(id)->sand <= 1.0f) grade *= 2.0;
    const Train* t = T(id);
    const int32_t computed =
        TrainComputeSpeed(TrainGetEngineModel(t), static_cast<int32_t>(t->total_weight), slow,
                          g_GameState.date.year - t->engine_year, static_cast<int32_t>(t->owner), t->territory, grade);
    EXPECT_EQ(target, static_cast<int32_t>(static_cast<float>(computed) * t->speed_setting / 85.0f)) << trial;
  }
  EXPECT_GT(sloped, 100);
  for (size_t i = 0; i < units.size(); ++i) *units[i] = saved[i];
  *T(id) = savedTrain;
  for (size_t i = 0; i < heights.size(); ++i) g_VertexHeights[i].height = heights[i];
  ++g_VertexHeightsStamp;
}

TEST_F(TrainSpeed, CurveUnderAUnitSetsTheSlowFlag) {
  const uint32_t id = PlacedTrain(0);
  Lead(id)->exit_side = 3;  // enters from the west side (6), leaves south-east
  int slow = 0;
  EXPECT_EQ(Target(id, &slow), Computed(id, 1));
  EXPECT_EQ(slow, 1);
}

TEST_F(TrainSpeed, WorstBridgeUnderTheTrain) {
  const uint32_t id = PlacedTrain(0);
  MapCell* cell = TrackWorld::Cell(3, 5);
  TrackPiece* piece = TrackWorld::Piece(3, 5);
  const int32_t s = Computed(id, 0);
  struct Case {
    uint8_t riverBridge, bridgeType, waterSpan, spanBuilt;
    int32_t speed;
    int slow;
  };
  const Case cases[] = {
      {1, 1, 0, 0, static_cast<int32_t>(s * 0.45), 1},
      {1, 3, 0, 0, static_cast<int32_t>(s * 0.7), 1},
      {1, 2, 0, 0, s, 0},
      {1, 4, 0, 0, s, 0},
      {0, 1, 0, 0, s, 0},                                  // a type without the cell's bridge flag
      {0, 0, 1, 1, static_cast<int32_t>(s * 0.7), 1},      // a built water span counts as type 3
      {0, 0, 1, 0, s, 0},                                  // a span being previewed does not
      {1, 1, 1, 1, static_cast<int32_t>(s * 0.45), 1},     // type 1 is worse than the span
  };
  for (const Case& c : cases) {
    cell->b2 = static_cast<uint8_t>((cell->b2 & 0x7F) | (c.riverBridge ? 0x80 : 0));
    cell->b3 = static_cast<uint8_t>((cell->b3 & ~0x40) | (c.waterSpan ? 0x40 : 0));
    piece->bridge_type = c.bridgeType;
    piece->span = static_cast<uint8_t>((piece->span & ~kTrackSpanBuilt) | (c.spanBuilt ? kTrackSpanBuilt : 0));
    int slow = 0;
    EXPECT_EQ(Target(id, &slow), c.speed) << +c.bridgeType << " " << +c.waterSpan;
    EXPECT_EQ(slow, c.slow) << +c.bridgeType << " " << +c.waterSpan;
  }
  cell->b2 &= 0x7F;
  cell->b3 &= static_cast<uint8_t>(~0x40);
  piece->bridge_type = 0;
  piece->span = 0;
}

// The target speed keeps the lead units' grade across steps while the units
// stand on the same cells: every writer of heights must make the next
// target read the new grade. Checked here without the tests' own check of
// kept results, which would abort at the first difference.
TEST_F(TrainSpeed, KeptGradeFollowsEveryWriterOfHeights) {
  const bool verify = g_TrainVerifyKept;
  g_TrainVerifyKept = false;
  const uint32_t id = PlacedTrain(0);
  MakeGradeCount(id);
  auto plain = [id](int slow) { return Plain(id, slow); };
  const int x = Lead(id)->x, y = Lead(id)->y;
  auto lift = [x, y](int h) { Slope(x, y, h); };
  struct Case {
    const char* what;
    void (*write)(int x, int y);
  };
  const Case cases[] = {
      {"a raised corner", [](int x, int y) { SetVertexHeight(MapVertexIndex(x + 1, y), 7, 0); }},
      {"a lowered corner", [](int x, int y) { SetVertexHeight(MapVertexIndex(x + 1, y + 1), -3, 0); }},
      {"the terrain undone", [](int, int) { HeightJournalUndo(); }},
      {"a world's new content", [](int, int) { MapGridResetContent(); }},  // last: it clears the track
  };
  for (const Case& c : cases) {
    lift(0);
    HeightJournalBegin();
    lift(2);
    int slow = 0;
    const int32_t before = Target(id, &slow);
    ASSERT_EQ(before, plain(slow)) << c.what;
    EXPECT_EQ(Target(id, &slow), before) << c.what;  // kept
    c.write(x, y);
    ASSERT_NE(plain(slow), before) << c.what;
    EXPECT_EQ(Target(id, &slow), plain(slow)) << c.what;
    HeightJournalCommit();
  }
  g_TrainVerifyKept = verify;
}

// The kept grade is also keyed by the lead units' own inputs: a unit that
// turns round, moves or gets another weight on unchanged heights must make
// the next target read the grade anew.
TEST_F(TrainSpeed, KeptGradeFollowsTheLeadUnitsOwnInputs) {
  const bool verify = g_TrainVerifyKept;
  g_TrainVerifyKept = false;
  const uint32_t id = PlacedTrain(0);
  MakeGradeCount(id);
  TrainUnit* lead = Lead(id);
  TrainUnit* second = Unit(lead->next);
  const TrainUnit unplaced = *second;
  // The second unit on the cell behind the lead, as its grade counts.
  second->placed = 1;
  second->x = static_cast<int16_t>(lead->x - 1);
  second->y = lead->y;
  second->entry_side = lead->entry_side;
  second->exit_side = lead->exit_side;
  Slope(lead->x, lead->y, 2);
  Slope(second->x, second->y, 3);
  struct Case {
    const char* what;
    void (*change)(TrainUnit* lead, TrainUnit* second);
  };
  const Case cases[] = {
      {"the lead turned round", [](TrainUnit* l, TrainUnit*) { std::swap(l->entry_side, l->exit_side); }},
      {"the second unit turned round", [](TrainUnit*, TrainUnit* s) { std::swap(s->entry_side, s->exit_side); }},
      {"the lead a cell on", [](TrainUnit* l, TrainUnit*) { ++l->x; }},
      {"the second unit a row down", [](TrainUnit*, TrainUnit* s) { ++s->y; }},
      {"the second unit of another weight", [](TrainUnit*, TrainUnit* s) { s->vehicle_type = OtherWeight(*s); }},
  };
  for (const Case& c : cases) {
    const TrainUnit savedLead = *lead, savedSecond = *second;
    int slow = 0;
    const int32_t before = Target(id, &slow);
    ASSERT_EQ(before, Plain(id, slow)) << c.what;
    c.change(lead, second);
    ASSERT_NE(Plain(id, slow), before) << c.what;
    EXPECT_EQ(Target(id, &slow), Plain(id, slow)) << c.what;
    *lead = savedLead;
    *second = savedSecond;
  }
  *second = unplaced;
  g_TrainVerifyKept = verify;
}

// A loaded world brings its own heights under trains that may stand where
// the world in play had them.
TEST_F(TrainSpeed, KeptGradeFollowsALoadedWorld) {
  const bool verify = g_TrainVerifyKept;
  g_TrainVerifyKept = false;
  constexpr char kName[] = "games/KeptGrade.gm2";
  const uint32_t id = PlacedTrain(0);
  MakeGradeCount(id);
  const int x = Lead(id)->x, y = Lead(id)->y;
  Slope(x, y, 2);
  // The writer takes only players the reader would: the bare world's own
  // are given their ids.
  for (uint32_t p = 1; p < g_PlayerPool->capacity; ++p)
    if (PlayerIsLive(p)) GetPlayer(p)->id = p;
  ASSERT_TRUE(WriteGameFile(kName, 1)) << GameFileLastError();
  Slope(x, y, 5);
  int slow = 0;
  const int32_t before = Target(id, &slow);
  ASSERT_EQ(before, Plain(id, slow));
  ASSERT_TRUE(ReadGameFile(kName, 1)) << GameFileLastError();
  FileSlotReleaseByName(kName);
  ASSERT_NE(Plain(id, slow), before);
  EXPECT_EQ(Target(id, &slow), Plain(id, slow));
  g_TrainVerifyKept = verify;
}

// The tests' check of kept results catches a height written without the
// stamp: the kept grade then differs from the one the heights give.
TEST_F(TrainSpeed, CheckOfKeptResultsCatchesAnUnstampedHeight) {
  const uint32_t id = PlacedTrain(0);
  const int x = Lead(id)->x, y = Lead(id)->y;
  int slow = 0;
  Target(id, &slow);
  EXPECT_DEATH(
      {
        g_TrainVerifyKept = true;
        g_VertexHeights[MapVertexIndex(x + 1, y)].height = 40;
        g_VertexHeights[MapVertexIndex(x + 1, y + 1)].height = 40;
        Target(id, &slow);
      },
      "kept grade differs");
}

}  // namespace

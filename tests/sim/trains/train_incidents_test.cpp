/*
 * Exercises breakdowns, crashes and robberies of trains: the chance of a breakdown, the random
 * roll that starts an incident, its effects and its sounds. Some tests start the incident directly
 * on a train from OldTrain; others go through TrainIncidentRoll, which spends the train's
 * incident_cells. Outcomes hang on random draws, so a Replay works out the expected ones from a
 * known seed before the real call starts from the same seed. It must draw in the order and ranges
 * the train code uses. Announcements are read from the base fixture's call record, where order
 * counts too.
 */
#include "sim/trains/train_incidents.h"

#include <gtest/gtest.h>

#include <cstring>

#include "net/chat.h"
#include "screens/panels/info_panel.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/vehicle_type.h"
#include "tests/sim/trains/train_incident_world.h"
#include "world/towns/city.h"
#include "world/state/game_messages.h"
#include "sim/commands/command_queue.h"

namespace {

// A straight line from (2, 5) to (19, 5) with stations at (3, 5) and (18, 5);
// the company's trains run under its human chairman, and the player's
// current company is the company.
class TrainIncidents : public TrainIncidentWorld {
 protected:
  void SetUp() override {
    TrainIncidentWorld::SetUp();
    GameMessagesFreeAll();  // the tests read the newest message
    Draw(2, 5, {"------------------"});
    a_ = AddStation(3, 5);
    b_ = AddStation(18, 5);
    g_CurrentCompanyId = static_cast<int32_t>(company_);
    // A steam engine without tender, made reliability class 0 (restored
    // with the table).
    for (int32_t m = 0; m < kEngineModelCount && model_ < 0; ++m)
      if (!g_EngineModels[m].hasTender && g_EngineModels[m].engineClass == 0) model_ = m;
    ASSERT_GE(model_, 0);
    g_EngineModels[model_].reliabilityClass = 0;
  }
  void TearDown() override {
    g_WrecksOff = 0;
    g_MapEditorFlag = 0;
    InfoPanelPage = 0;
    g_InfoPanelObjectId = 0;
    GameMessagesFreeAll();
    TrainIncidentWorld::TearDown();
  }
  // A class-0 train of the company, engine 5 years old, weighing nothing
  // that costs speed, off the map.
  uint32_t OldTrain() {
    const uint32_t id = NewTrain(model_, {a_, b_});
    Train* t = T(id);
    // Five years make the age factor (30 + 5) / 30, and a total weight of 0 keeps the weight
    // factor at 150 / 200.
    t->engine_year = static_cast<uint16_t>(g_GameState.date.year - 5);
    t->total_weight = 0;
    t->halted = 0;
    return id;
  }
  static void SetGang(int n, const char* name, uint8_t flags, int16_t year) {
    // Flags 2 is a gang at large and 3 one that was caught; a gang counts only from its first year
    // on.
    RobberGang& g = g_GameState.gangs[n];
    std::strcpy(g.name, name);
    g.flags = flags;
    g.first_year = year;
  }
  // The values the game generator gives from seed on.
  struct Replay {
    // The member takes the old state before the body sets the new one. End must be called before
    // the real call draws, or the generator stays where the replay left it.
    explicit Replay(uint32_t seed) : saved(GetRandomSeed()) { SetRandomSeed(seed); }
    int operator()(int lo, int hi) { return Random(lo, hi); }
    uint32_t End() {
      const uint32_t s = GetRandomSeed();
      SetRandomSeed(saved);
      return s;
    }
    uint32_t saved;
  };
  Company* Owner() { return GetCompany(company_); }

  uint32_t a_ = 0, b_ = 0;
  int32_t model_ = -1;
};

TEST_F(TrainIncidents, ChancePerRollByAgeSettingUpkeepAndEra) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  // 400 cells of class 0 make 1; the empty train weighs 150/200, age 5 35/30,
  // full maintenance 1, and every chance 0.7.
  EXPECT_NEAR(TrainBreakdownChance(t, 400, 1), 0.6125f, 1e-6);
  struct Case {
    const char* what;
    void (*set)(Train*);
    float want;
  };
  // Each case is measured against the base 0.75 x 35 / 30 x 0.7 = 0.6125. A speed setting of 42.5,
  // half of 85, halves it, while an engine one year old changes the age factor to 31 / 30 and adds
  // a factor of 0.6.
  const Case cases[] = {
      {"first year, with the rule", [](Train* x) { x->engine_year = g_GameState.date.year; }, 0.0f},
      {"engine one year old", [](Train* x) { x->engine_year = static_cast<uint16_t>(g_GameState.date.year - 1); },
       0.75f * 31 / 30 * 0.6f * 0.7f},
      {"speed setting 100", [](Train* x) { x->speed_setting = 100.0f; }, 0.6125f * 4},
      {"speed setting 42.5", [](Train* x) { x->speed_setting = 42.5f; }, 0.6125f / 2},
      {"maintenance spent", [](Train* x) { x->maintenance = 0.5f; }, 0.6125f * 3},
      {"maintenance 50", [](Train* x) { x->maintenance = 50.0f; }, 0.6125f * 1.5f},
      {"car of kind 45", [](Train* x) { x->flags |= kTrainHasCar45; }, 0.6125f * 0.75f},
      {"from 1920", [](Train*) { g_GameState.date.year = 1920; }, 0.6125f * 0.85f},
      {"from 1970", [](Train*) { g_GameState.date.year = 1970; }, 0.6125f * 0.7f},
      {"wrecks off", [](Train*) { g_WrecksOff = 1; }, 0.6125f * 0.0001f},
  };
  for (const Case& c : cases) {
    // The copy brings back the train only; the year and the wrecks switch are globals and are
    // reset by hand below.
    const Train saved = *t;
    c.set(t);
    // Moving the year alone would age the 1845 engine to 75 in 1920, so the engine year follows to
    // keep the age at 5.
    if (g_GameState.date.year != 1850) t->engine_year = static_cast<uint16_t>(g_GameState.date.year - 5);
    EXPECT_NEAR(TrainBreakdownChance(t, 400, 1), c.want, 1e-6) << c.what;
    *t = saved;
    g_GameState.date.year = 1850;
    g_WrecksOff = 0;
  }
  // Without the rule a new engine still may fail, at 0.3.
  t->engine_year = g_GameState.date.year;
  EXPECT_NEAR(TrainBreakdownChance(t, 400, 0), 0.75f * 0.3f * 0.7f, 1e-6);
}

TEST_F(TrainIncidents, BreakdownWindowStandingAndTicker) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  // The length of the repair is the first draw from seed 777; a day is 1440 minutes of the clock.
  Replay r(777);
  const int days = r(60, 120);
  r.End();
  SetRandomSeed(777);
  TrainBreakDown(t, 0);
  EXPECT_EQ(+t->broken_down, 1);
  EXPECT_EQ(+t->crashed, 0);
  EXPECT_EQ(+t->repair_until, g_GameState.clock + days * 1440u);
  EXPECT_EQ(+t->priority, 20);
  EXPECT_EQ(+Lead(id)->last_puff_minute, g_GameState.clock - 500);
  // One train: 2000 / (1 + 4); the territory off the map is 1.
  EXPECT_EQ(+Owner()->goodwill, 4600);
  EXPECT_EQ(+Owner()->territories[1].goodwill, 4600);
  EXPECT_EQ(+Owner()->territories[0].goodwill, 5000);
  EXPECT_EQ(Count("TickerPost"), 1);
  EXPECT_EQ(calls()[0], (TracedCall{"TickerPost", 2222, static_cast<int32_t>(id)}));
  EXPECT_EQ(calls()[1], (TracedCall{"SfxPlay", 106, 100}));
  // A second incident waits for the first to end, unless forced.
  const uint32_t until = t->repair_until;
  // An unforced call during an incident must return before any draw, hence the comparison of the
  // seed.
  const uint32_t seed = GetRandomSeed();
  TrainCrash(t, 0);
  TrainRob(t, 0);
  EXPECT_EQ(+t->repair_until, until);
  EXPECT_EQ(GetRandomSeed(), seed);
  TrainCrash(t, 1);
  EXPECT_EQ(+t->crashed, 1);
  EXPECT_EQ(+t->broken_down, 0);
}

TEST_F(TrainIncidents, CrashWindowFloorsSlowDownAndScene) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  // A crash costs 1600 here, four times the breakdown's 400. These start values make both floors
  // show: 1000 stops at 0, and -9000 stops at -10000 instead of reaching -10600.
  Owner()->goodwill = 1000;
  Owner()->territories[1].goodwill = -9000;
  g_GameState.game_speed = 5;
  g_GameState.resume_speed = 0;
  g_GameState.option_flags[12] = 1;
  // Slowing the game goes through the command code, so its pools are created before the crash and
  // destroyed at the end.
  CommandPoolsCreate();
  const int32_t inGame = InGameFlag;
  InGameFlag = 1;  // commands run as in a game
  Replay r(4242);
  const int days = r(30, 45);
  r.End();
  SetRandomSeed(4242);
  TrainCrash(t, 0);
  EXPECT_EQ(+t->repair_until, g_GameState.clock + days * 1440u);
  EXPECT_EQ(+Owner()->goodwill, 0);  // 1000 - 1600, not below 0
  EXPECT_EQ(+Owner()->territories[1].goodwill, -10000);
  EXPECT_EQ(Count("SubmitGameSpeed"), 1);
  // Slowed by the game-speed command, as on every peer: it keeps the speed
  // to resume and shows the new one.
  EXPECT_EQ(+g_GameState.game_speed, 4u);
  EXPECT_EQ(+g_GameState.resume_speed, 5u);
  EXPECT_EQ(Count("UiShowCentreMessage"), 1);
  ASSERT_NE(g_GameMessageHead, nullptr);
  EXPECT_EQ(g_GameMessageHead->kind, 6u);
  EXPECT_EQ(g_GameMessageHead->args[0], static_cast<int32_t>(company_));
  EXPECT_EQ(g_GameMessageHead->args[1], static_cast<int32_t>(id));
  EXPECT_EQ(calls()[0], (TracedCall{"TickerPost", 2223, static_cast<int32_t>(id)}));
  EXPECT_EQ(calls()[1], (TracedCall{"SfxPlay", 108, 100}));
  // Another company's crash is told to nobody here and slows nothing.
  GameMessagesFreeAll();
  calls().clear();
  g_GameState.game_speed = 9;
  // The company made here is a computer one and not the player's current company, so its train
  // crashes without ticker, sound, message or slow-down.
  const int32_t other = TrainCreate(model_, 0, static_cast<int32_t>(TrackWorld::AddCompany(false)));
  TrainCrash(T(static_cast<uint32_t>(other)), 0);
  EXPECT_EQ(+T(static_cast<uint32_t>(other))->crashed, 1);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(+g_GameState.game_speed, 9u);
  EXPECT_EQ(g_GameMessageHead, nullptr);
  InGameFlag = inGame;
  CommandPoolsDestroy();
}

TEST_F(TrainIncidents, RobberyTakesOnlyCargoKinds0And1) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  const uint32_t coal = LoadedCar(t, 2);
  const uint32_t seed = GetRandomSeed();
  TrainRob(t, 0);  // nothing of kinds 0 and 1: nothing happens
  EXPECT_EQ(+t->out_of_service, 0);
  EXPECT_EQ(GetRandomSeed(), seed);
  EXPECT_TRUE(calls().empty());
  const uint32_t mail = LoadedCar(t, 1);
  SetGang(0, "Reds", 2, 1800);
  SetGang(1, "Blues", 3, 1800);    // caught
  SetGang(2, "Greens", 2, 1900);   // not yet
  SetGang(3, "Golds", 2, 1820);
  // In 1850 Reds and Golds are left, as Blues are caught and Greens start in 1900. Names are
  // numbered from 1 over the gangs at large, so Golds is 2 though it sits at index 3.
  ASSERT_EQ(RobberGangCount(), 2);
  EXPECT_STREQ(RobberGangName(2), "Golds");
  EXPECT_EQ(RobberGangName(3), nullptr);
  t->speed = 30 << 16;
  Replay r(99);
  const int days = r(30, 60);
  // The gang is drawn after the days. The test does not check which one came out, but the draw has
  // to be replayed for the end state to match.
  const int gang = r(0, 1) + 1;
  const uint32_t after = r.End();
  SetRandomSeed(99);
  TrainRob(t, 0);
  EXPECT_EQ(GetRandomSeed(), after);
  EXPECT_EQ(+t->out_of_service, 1);
  EXPECT_EQ(+t->speed, 0);
  EXPECT_EQ(+t->repair_until, g_GameState.clock + days * 1440u);
  EXPECT_EQ(+GetTrainUnit(mail)->cargo_lot, 0u);
  EXPECT_NE(+GetTrainUnit(coal)->cargo_lot, 0u);
  EXPECT_EQ(+Owner()->goodwill, 4600);
  EXPECT_EQ(calls()[0], (TracedCall{"TickerPost", 2224, static_cast<int32_t>(id)}));
  EXPECT_EQ(calls()[1], (TracedCall{"SfxPlay", 110, 100}));
  EXPECT_GE(gang, 1);
  // Forced, an empty train is still stopped.
  const uint32_t other = OldTrain();
  TrainRob(T(other), 1);
  EXPECT_EQ(+T(other)->out_of_service, 1);
}

TEST_F(TrainIncidents, CaughtRobbersDivideTheRateByThree) {
  g_GameState.yearly_level = 50;
  RobbersCaught();
  // Whole-number division cuts towards zero: 50 / 3 gives 16, and -50 / 3 further down gives -16.
  EXPECT_EQ(+g_GameState.yearly_level, 16);
  EXPECT_EQ(calls().back(), (TracedCall{"AddNewsStory", 2227, 0}));
  SetGang(0, "Reds", 2, 1800);
  SetGang(1, "Golds", 2, 1820);
  Replay r(5);
  const int n = r(0, 1) + 1;
  r.End();
  SetRandomSeed(5);
  g_GameState.yearly_level = -50;
  RobbersCaught();
  EXPECT_EQ(+g_GameState.yearly_level, -16);
  EXPECT_EQ(calls().back(), (TracedCall{"AddNewsStory", 2226, 0}));
  EXPECT_EQ(+g_GameState.gangs[n - 1].flags, 3);
  EXPECT_EQ(+g_GameState.gangs[2 - n].flags, 2);
  EXPECT_EQ(RobberGangCount(), 1);
}

TEST_F(TrainIncidents, RollNeedsTenCellsAndNoIncident) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  const uint32_t seed = GetRandomSeed();
  // Three rolls that must do nothing: nine cells, the map editor, and a train already broken down.
  // A roll that went ahead would reset the counter and draw.
  t->incident_cells = 9;
  TrainIncidentRoll(t);
  g_MapEditorFlag = 1;
  t->incident_cells = 10;
  TrainIncidentRoll(t);
  g_MapEditorFlag = 0;
  t->broken_down = 1;
  TrainIncidentRoll(t);
  EXPECT_EQ(+t->incident_cells, 10);
  EXPECT_EQ(GetRandomSeed(), seed);
  t->broken_down = 0;
  TrainIncidentRoll(t);  // a draw for the chance; no robbery at rate 0
  // A roll that goes ahead spends the cells, so the next one needs ten new ones.
  EXPECT_EQ(+t->incident_cells, 0);
  Replay r(seed);
  r(0, 1000000);
  EXPECT_EQ(GetRandomSeed(), r.End());
}

TEST_F(TrainIncidents, RollCrashShareAndMapOption3) {
  // Chance above 1: every roll is an incident; a crash when the second draw
  // is below 20 (before 1920).
  int crashes = 0, breakdowns = 0;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const uint32_t id = OldTrain();
    Train* t = T(id);
    // 400 cells gave 0.6125, so 1000 give about 1.53, above the highest draw of 1.
    t->incident_cells = 1000;
    Replay r(seed);
    r(0, 1000000);
    const bool crash = r(0, 100) < 20;
    // The kind of incident decides the range of the third draw, so the crash draw must be replayed
    // before it.
    const int days = crash ? r(30, 45) : r(60, 120);
    r.End();
    SetRandomSeed(seed);
    TrainIncidentRoll(t);
    EXPECT_EQ(+t->crashed, crash ? 1 : 0) << seed;
    EXPECT_EQ(+t->broken_down, crash ? 0 : 1) << seed;
    EXPECT_EQ(+t->repair_until, g_GameState.clock + days * 1440u) << seed;
    (crash ? crashes : breakdowns)++;
    TrainDelete(id);
  }
  // Both kinds must have come up among the twelve seeds, or one of the two branches above was
  // never checked.
  EXPECT_GT(crashes, 0);
  EXPECT_GT(breakdowns, 0);
  // Map option 3: human players' trains break down but never crash; the
  // computer companies' trains have no incidents.
  FileHeaderBlock()[kHeaderMapOption1 + 2] = 1;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    const uint32_t id = OldTrain();
    T(id)->incident_cells = 1000;
    SetRandomSeed(seed);
    TrainIncidentRoll(T(id));
    EXPECT_EQ(+T(id)->crashed, 0);
    EXPECT_EQ(+T(id)->broken_down, 1);
    TrainDelete(id);
  }
  const int32_t ai = TrainCreate(model_, 0, static_cast<int32_t>(TrackWorld::AddCompany(false)));
  Train* t = T(static_cast<uint32_t>(ai));
  // A 50-year-old engine and 30000 cells would put the chance far above 1, so only the map option
  // can hold the incident back.
  t->engine_year = 1800;
  t->incident_cells = 30000;
  TrainIncidentRoll(t);
  EXPECT_EQ(+t->broken_down + t->crashed + t->out_of_service, 0);
}

TEST_F(TrainIncidents, NoRobberyNearATown) {
  const uint32_t id = OldTrain();
  Train* t = T(id);
  LoadedCar(t, 0);
  TrainUnitStep(Lead(id), -1, -1, 0);
  ASSERT_EQ(+Lead(id)->placed, 1);
  t->engine_year = g_GameState.date.year;  // no breakdown this year
  g_GameState.yearly_level = 400;
  City c{};
  // Five cells is the last distance at which the town still keeps robbers away, the 3 + 2 of size
  // class 1.
  c.x = static_cast<int16_t>(Lead(id)->x + 5);
  c.y = Lead(id)->y;
  c.size_class = 1;  // 3 + 2 cells around the centre
  const uint32_t city = PoolAlloc(g_CityPool, &c);
  GetCity(city)->id = static_cast<uint16_t>(city);
  t->incident_cells = 1000;
  const uint32_t seed = GetRandomSeed();
  TrainIncidentRoll(t);
  Replay r(seed);
  r(0, 1000000);
  EXPECT_EQ(GetRandomSeed(), r.End());  // only the chance was drawn
  EXPECT_EQ(+t->out_of_service, 0);
  // One cell farther out the robbers come (or are caught).
  GetCity(city)->x = static_cast<int16_t>(Lead(id)->x + 6);
  t->incident_cells = 1000;
  const uint32_t seed2 = GetRandomSeed();
  Replay r2(seed2);
  r2(0, 1000000);
  const int robDraw = r2(0, 1000000);
  // Both outcomes are valid for this seed: below 20 the robbers are caught, which gives a news
  // story and leaves the train in service.
  const bool caught = r2(0, 100) < 20;
  r2.End();
  // q = 500 x 0.0005 x 4 x 1.1 = 1.1: always below.
  EXPECT_LT(robDraw / 1000000.0, 1.1);
  TrainIncidentRoll(t);
  EXPECT_EQ(+t->out_of_service, caught ? 0 : 1);
  EXPECT_EQ(Count("AddNewsStory"), caught ? 1 : 0);
}

TEST_F(TrainIncidents, EngineSoundRowsByStateAndParity) {
  g_EngineModels[model_].runningSound = 19;
  const uint32_t first = OldTrain();
  const uint32_t second = OldTrain();
  for (uint32_t id : {first, second}) {
    T(id)->on_map = 1;
    calls().clear();
    TrainUpdateSound(T(id), 60, 9000);
    // The row is 19 for an even id and 20 for an odd one, so trains with neighbouring ids sound
    // different.
    EXPECT_EQ(calls(), (std::vector<TracedCall>{{"SfxPlayLoop", static_cast<int32_t>(19 + id % 2), 60}}));
  }
  Train* t = T(first);
  t->broken_down = 1;
  calls().clear();
  // The incident loop plays even with both arguments 0, so its level is its own: 78 here, and 100
  // below for the crash of the train shown in the info panel.
  TrainUpdateSound(t, 0, 0);
  EXPECT_EQ(calls(), (std::vector<TracedCall>{{"SfxPlayLoop", 107, 78}}));
  EXPECT_TRUE(t->flags & kTrainIncidentSound);
  InfoPanelPage = 2;
  g_InfoPanelObjectId = static_cast<int32_t>(first);
  t->broken_down = 0;
  t->crashed = 1;
  calls().clear();
  TrainUpdateSound(t, 0, 0);
  EXPECT_EQ(calls(), (std::vector<TracedCall>{{"SfxPlayLoop", 109, 100}}));
  t->crashed = 0;
  calls().clear();
  TrainUpdateSound(t, 40, 11025);
  // The flag marks that an incident loop is playing, and it must clear when the engine's own loop
  // takes over again.
  EXPECT_FALSE(t->flags & kTrainIncidentSound);
  EXPECT_EQ(calls(), (std::vector<TracedCall>{{"SfxPlayLoop", static_cast<int32_t>(19 + first % 2), 40}}));
  // Off the map nothing plays.
  t->on_map = 0;
  calls().clear();
  TrainUpdateSound(t, 40, 11025);
  EXPECT_TRUE(calls().empty());
}

}  // namespace

// A game played headless from a seed, the way a player would, through game
// commands only: a new flat world with two towns, a company with its starting
// money, a producer and a consumer of one cargo placed by command, a station
// at each by command, track between them by the track command, a train bought
// by command (the purchase gives it the company's first two stations as
// stops) and given cars of that cargo, its route confirmed; then days of game
// time through the clock. Outside the commands the script only paints one
// open territory over the map and founds the company, as no command does
// either in a headless game.
//
// In lock-step mode (UseLockStep before Setup) the same script plays a
// two-machine network game as its host: every command goes through the
// batches, is submitted at a fixed minute of the script's schedule, and the
// clock runs in steps of a chosen size, never past the lock-step horizon.
//
// One game at a time: the world is global. Each step reports what failed in
// `failure` so that a test can say which step and value went wrong.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "sim/commands/construction_rules.h"
#include "world/buildings/building_placement.h"
#include "economy/company_accounts.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/random.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "sim/stations/station.h"
#include "sim/clock/game_clock.h"
#include "sim/clock/game_tick.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_route.h"
#include "tests/support/command_input.h"
#include "tests/support/static_world_tables.h"
#include "tests/support/world_hash.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/towns/city.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/idle_pump.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/buildings/production_table.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"
#include "world/track/track_build.h"
#include "world/state/world_life.h"

namespace cdv_test {

// The freight script: its seed, its length, and the game's own world hash
// after it, the same on the little-endian host and the big-endian build, with
// the presentation's handlers or without them. A change to the simulation
// changes it: re-set it to the hex value the failing test prints, once both
// builds print the same.
constexpr uint32_t kFreightSeed = 20240531;
constexpr uint32_t kFreightDays = 420;  // a year and a quarter
constexpr uint64_t kFreightWorldHash = 0x0762e5c85f364dfdull;

class ScriptedGame {
 public:
  static constexpr int32_t kMapSize = 64;  // the size the scripted lines fit
  static constexpr int32_t kStartingMoney = 500000;

  // Where the script builds: towns in two corners, the industries across the
  // middle of the map.
  static constexpr int16_t kTownA[2] = {8, 8};
  static constexpr int16_t kTownB[2] = {55, 55};
  static constexpr int16_t kProducerAt[2] = {14, 30};
  static constexpr int16_t kConsumerAt[2] = {26, 30};

  explicit ScriptedGame(uint32_t seed, int32_t mapSize = kMapSize) : seed_(seed), mapSize_(mapSize) {}
  ~ScriptedGame() { Release(); }
  ScriptedGame(const ScriptedGame&) = delete;
  ScriptedGame& operator=(const ScriptedGame&) = delete;

  // The world, its open territory, the two towns, the player and the
  // company with its starting money; false (with `failure` set) at the
  // first step that failed.
  bool SetupWorld() {
    if (!SetupMap()) return false;
    const uint32_t player = AddTestPlayer();
    SetCurrentPlayer(static_cast<int32_t>(player));
    company = CompanyCreate(static_cast<int32_t>(player), -1, nullptr, kStartingMoney);
    if (!company) return Fail("the company");
    SetCurrentPlayer(static_cast<int32_t>(player));
    startingCash = Cash();
    std::memcpy(startIncome_, GetCompany(company)->income_lifetime, sizeof startIncome_);
    std::memcpy(startBalance_, GetCompany(company)->balance, sizeof startBalance_);
    Step();
    return true;
  }

  // The map under the game: the world, its open territory and the two
  // towns, no player yet; false (with `failure` set) at the first step that
  // failed.
  bool SetupMap() {
    StaticTablesForWorld();
    StandInSetRotationInUse(0, false);  // no view: new trains load no images
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    g_IdlePumpHoldOff = 1;  // its idle sleeps would move the stubbed real time
    NullBackendSetTicks(100000);
    SetRandomSeed(seed_);
    LibcRandomSeed(seed_);  // smoke particles draw from the machine-local generator
    // The session set-up and the chosen game options are the game's input,
    // not world state: a new world keeps whatever the process held before,
    // so the script sets all of it.
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
    g_SessionRecord.seed = seed_;
    if (!WorldNew(mapSize_, mapSize_)) return Fail("the new world");
    CommandPoolsCreate();
    made_ = true;
    g_GameState.game_speed = 3;
    // The map screen is shown, whether the program has screens or none.
    shownScreen_ = g_ViewNotify.CurrentScreenMode;
    g_ViewNotify.CurrentScreenMode = [] { return 1; };
    InGameFlag = 1;
    BatchSendEnabled = 0;
    startClock = g_GameState.clock;
    if (lockStepMinutes_) StartLockStep();

    // One territory open to everyone over the whole map, as the map editor
    // paints it: a company may build only where a territory lets it.
    const uint32_t territory = AddTerritory();
    if (!territory) return Fail("the territory");
    for (int32_t i = 0; i < mapSize_ * mapSize_; ++i) g_MapCells[i].territory = static_cast<uint8_t>(territory);

    for (const int16_t* t : {kTownA, kTownB})
      if (!CityCreateAt(t[0], t[1])) return Fail("a town at " + Cell(t[0], t[1]));
    Step();
    return true;
  }

  // The producer and consumer of one cargo on the map as its maker puts
  // them there (no company, no command); false (with `failure`) when either
  // is missing.
  bool PlaceIndustryPair() {
    if (!ChooseIndustries()) return false;
    for (const auto& at : {std::make_pair(producerType, kProducerAt), std::make_pair(consumerType, kConsumerAt)})
      if (!CanPlaceBuilding(at.second[0], at.second[1], at.first, 0, 1, 0, 1, nullptr, nullptr, 0) ||
          !CreateBuilding(at.second[0], at.second[1], at.first, 0, 0, 0, 0))
        return Fail("the industry of type " + std::to_string(at.first));
    return true;
  }

  // Every step up to the train on its route; false (with `failure` set) at
  // the first step that did not do what it should.
  bool Setup() {
    if (!SetupWorld()) return false;
    if (!ChooseIndustries()) return false;
    producer = Place(producerType, kProducerAt[0], kProducerAt[1]);
    if (!producer) return Fail("the producer (type " + std::to_string(producerType) + ")");
    Step();
    consumer = Place(consumerType, kConsumerAt[0], kConsumerAt[1]);
    if (!consumer) return Fail("the consumer (type " + std::to_string(consumerType) + ")");
    Step();
    const uint32_t a = PlaceStationBelow(producer);
    const uint32_t b = PlaceStationBelow(consumer);
    if (!a || !GetBuilding(a)->station) return Fail("the station at the producer");
    if (!b || !GetBuilding(b)->station) return Fail("the station at the consumer");
    stationA = GetBuilding(a)->station;
    stationB = GetBuilding(b)->station;
    Step();

    CmdBuildTrack track;
    CommandInit(&track, kCmdBuildTrack);
    track.company = static_cast<int8_t>(company);
    // From the track cell of one station to the other's.
    track.x0 = GetStation(stationA)->x, track.y0 = GetStation(stationA)->y;
    track.x1 = GetStation(stationB)->x, track.y1 = GetStation(stationB)->y;
    track.start_direction = track.end_direction = -1;
    track.flags = BuildTrackCommandFlags(1, 0, 0, 0);
    const uint32_t pieces = PoolUsedCount(g_TrackPiecePool);
    Submit(&track.header);
    if (PoolUsedCount(g_TrackPiecePool) <= pieces) return Fail("the track between the stations");
    Step();

    const uint32_t trains = PoolUsedCount(g_TrainPool);
    CmdCreateTrain buy;
    CommandInit(&buy, kCmdCreateTrain);
    buy.company = static_cast<int8_t>(company);
    buy.engine_model = engineModel;
    Submit(&buy.header);
    if (PoolUsedCount(g_TrainPool) != trains + 1) return Fail("the train (model " + std::to_string(engineModel) + ")");
    train = static_cast<uint32_t>(g_SelectedTrainId);
    if (!TrainIsLive(train) || GetTrain(train)->stop_count != 2) return Fail("the train's two stops");
    Step();

    CmdSetStopConsist cars;
    CommandInit(&cars, kCmdSetStopConsist);
    cars.train = static_cast<uint16_t>(train);
    cars.stop = kEveryStop;
    std::memset(cars.car_kinds, kNoCarKind, sizeof cars.car_kinds);
    cars.car_kinds[0] = cars.car_kinds[1] = cargo;
    Submit(&cars.header);
    Step();

    CmdTrainRouteEdited confirm;
    CommandInit(&confirm, kCmdTrainRouteEdited);
    confirm.train = static_cast<uint16_t>(train);
    Submit(&confirm.header);
    if (!GetTrain(train)->route_confirmed) return Fail("the route's confirmation");
    Step();
    return true;
  }

  // Game days through the clock in the steps of single-player frames (100 ms
  // at the game speed): trains accelerate and move once a step, so day-long
  // steps would leave them crawling.
  static void PlayDays(uint32_t days) {
    const uint32_t step = static_cast<uint32_t>(std::max(GameMinutesFromMs(100), 1));
    for (uint32_t left = days * kMinutesPerDay; left > 0;) {
      const uint32_t m = std::min(step, left);
      AdvanceGameClock(m);
      left -= m;
    }
  }

  // The first engine model on offer in the year, -1 when none is.
  static int EngineOnOffer(int32_t year) {
    for (int m = 0; m < kEngineModelCount; ++m)
      if (g_EngineModels[m].enabled && g_EngineModels[m].firstYear <= year && year <= g_EngineModels[m].lastYear)
        return m;
    return -1;
  }

  static uint64_t Hash() { return WorldFullHash(); }

  // Lock-step mode with clock steps of this many minutes; before Setup.
  void UseLockStep(uint32_t stepMinutes) { lockStepMinutes_ = std::max(stepMinutes, 1u); }
  // Lock-step: plays the clock to the minute in the chosen steps, each cut
  // short at the horizon as the frame tick's is. Whenever the clock stands
  // at the horizon, the host sends its next (empty) batch, as its network
  // pump does once a real second: the stubbed time moves on by that second.
  // Batches thus go out at the same minutes whatever the step size.
  void PlayTo(uint32_t minute) {
    while (g_GameState.clock < minute) {
      const uint32_t clock = g_GameState.clock, horizon = CommandGetTickHorizon();
      if (clock >= horizon) {
        NullBackendSetTicks(BackendGetTicks() + kEmptyBatchInterval);
        CommandSendBatch();
        TakeSentBatches();
        if (CommandGetTickHorizon() <= clock) return;  // no batch moved it: stop rather than spin
        continue;
      }
      AdvanceGameClock(std::min({lockStepMinutes_, minute - clock, horizon - clock}));
      CommandPumpQueue();  // as the next frame's tick does first
    }
  }

  double Cash() const { return GetCompany(company)->balance[kBalanceCash]; }
  // The starting money plus every income posted, plus what the owners put in
  // or took out (dividends), less every asset bought since the company was
  // founded: what the cash must be.
  double PostedCash() const {
    const Company* c = GetCompany(company);
    double income = 0.0;
    for (int i = 0; i < kIncomeCategoryCount; ++i) income += c->income_lifetime[i] - startIncome_[i];
    // Owners' money moves cash against the counter-account with no income.
    const double owners = -(c->balance[kBalanceEquity] - startBalance_[kBalanceEquity]) - income;
    double cash = startingCash + income + owners;
    for (int i = kBalanceCash + 1; i < kBalanceEquity; ++i) cash -= c->balance[i] - startBalance_[i];
    return cash;
  }

  void Release() {
    if (!made_) return;
    made_ = false;
    if (lockStepMinutes_) {
      NetClose();
      CommandResetLockStep();
      CommandClearBatchHistory();
      ImmediateSpeedCommands = 0;
    }
    FreeCommandQueues();
    while (uint32_t t = PoolFirst(g_TrainPool)) TrainDelete(t);
    StandInReset();
    WorldClear();
    CommandPoolsDestroy();
    InGameFlag = 0;
    g_IdlePumpHoldOff = 0;
    g_GameSettings = nullptr;
    if (shownScreen_) g_ViewNotify.CurrentScreenMode = shownScreen_;
    shownScreen_ = nullptr;
  }

  uint32_t company = 0, producer = 0, consumer = 0, stationA = 0, stationB = 0, train = 0;
  uint8_t cargo = kCargoNone, producerType = 0, consumerType = 0, stationType = 0, engineModel = 0;
  double startingCash = 0.0;
  std::string failure;
  // The clock when the world was made; lock-step: the script's commands and
  // the batches sent to the other machine that carried commands.
  uint32_t startClock = 0, commandsSubmitted = 0, batchesWithCommands = 0;
  // Lock-step: a command has surely run by the next minute of the schedule:
  // its batch runs it at the horizon sent last, at most two seconds' worth of
  // game minutes (under five days at the script's speed) after it was sent.
  static constexpr uint32_t kSubmitInterval = 7 * kMinutesPerDay;
  // Called after every step of Setup; a test mixes its own commands in there.
  std::function<void()> afterStep;

 private:
  static std::string Cell(int32_t x, int32_t y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
  void Step() {
    if (afterStep) afterStep();
  }
  bool Fail(const std::string& step) {
    failure = "step failed: " + step;
    return false;
  }

  // The host of the session: it packs every command into a batch, stamps
  // the batch with its execution minute and the new horizon, sends it and
  // takes its own copy back like any peer, so all of the batch path runs
  // here. A client would only send its commands on; the script would then
  // have to make the host's batches itself.
  void StartLockStep() {
    OpenTestSession(kInputHostId);
    CommandResetLockStep();
    CommandClearBatchHistory();
    // What a scenario's start sets for network play.
    CommandSetTickHorizon(g_GameState.clock);
    g_CommandOwnPending = 0;
    BatchSendEnabled = 1;
    ImmediateSpeedCommands = 1;
    nextSubmit_ = g_GameState.clock;
  }
  // Takes what the host sent to the other machine off the fake network.
  void TakeSentBatches() {
    NetLoopbackMessage m;
    while (NetLoopbackTake(&m))
      if (m.type == kNetMessageBatch && m.body.size() > kBatchHeaderSize) ++batchesWithCommands;
  }
  // Alone a command runs at once. In lock-step it is submitted at the next
  // minute of the script's schedule, and the clock then plays to the one
  // after, by when the command has run.
  void Submit(const GameCommand* command) {
    if (!lockStepMinutes_) return CommandSubmit(command);
    PlayTo(nextSubmit_);
    CommandSubmit(command);
    ++commandsSubmitted;
    TakeSentBatches();
    nextSubmit_ += kSubmitInterval;
    PlayTo(nextSubmit_);
  }

  // A building placed for the company: its id, 0 when none came. Stations
  // go by command; no command places an industry outside free-edit, so the
  // script puts those on the map as the map maker would, at the minute its
  // command would have had.
  uint32_t Place(uint8_t type, int16_t x, int16_t y) {
    std::vector<bool> before(g_BuildingPool->capacity);
    for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) before[id] = true;
    if (type >= kFirstFreeEditBuildingType) {
      if (lockStepMinutes_) PlayTo(nextSubmit_);
      if (CanPlaceBuilding(x, y, type, static_cast<int32_t>(company), 1, 0, 1, nullptr, nullptr, 0))
        CreateBuilding(x, y, type, 0, static_cast<int32_t>(company), 0, 0);
      if (lockStepMinutes_) {
        nextSubmit_ += kSubmitInterval;
        PlayTo(nextSubmit_);
      }
    } else {
      CmdPlaceBuilding c;
      CommandInit(&c, kCmdPlaceBuilding);
      c.company = static_cast<int8_t>(company);
      c.x = x, c.y = y, c.building_type = type;
      Submit(&c.header);
    }
    for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id))
      if (id >= before.size() || !before[id]) return id;
    return 0;
  }

  // Houses, theatres, commercial and retail buildings: town buildings.
  static bool TownKind(int kind) { return kind == 18 || kind == 39 || kind == 40 || kind == 41; }
  // A station by command in the row just south of the building's
  // southernmost served cell, its track cell two rows below that cell: within
  // the catchment of the smallest station. The first of a few places east and
  // west of that cell that the building's own cells leave free.
  uint32_t PlaceStationBelow(uint32_t building) {
    const Building* b = GetBuilding(building);
    const BuildingType& type = g_BuildingTypes[b->type];
    for (int row = 9; row >= 0; --row)
      for (int column = 0; column < 10; ++column)
        if (type.footprint[row][column] & 0x043) {  // solid and field cells
          const int32_t x = b->corner_x - (9 - column), y = b->corner_y - (9 - row) + 1;
          for (int32_t dx : {0, 1, -1, 2, -2})
            if (const uint32_t id = Place(stationType, static_cast<int16_t>(x + dx), static_cast<int16_t>(y))) return id;
          return 0;
        }
    return 0;
  }
  static bool SlotLive(const ProductionSlot& s, int32_t year) {
    return s.output != kCargoNone && s.firstYear <= year && year <= s.lastYear;
  }

 public:
  // A type whose kind makes a cargo on its own this year, a type whose kind
  // takes that cargo in, the smallest station, and an engine on offer.
  bool ChooseIndustries() {
    const int32_t year = g_GameState.date.year;
    bool found = false;
    for (int t = 0; t < kBuildingTypeCount && !found; ++t) {
      const int kind = g_BuildingTypes[t].kind;
      if (kind == 0 || TownKind(kind) || kind >= kProductionKinds) continue;
      for (const ProductionSlot& s : ProductionRowOf(kind).slots) {
        if (!s.primary || !SlotLive(s, year) || s.output >= kCargoCounted) continue;
        for (int u = 0; u < kBuildingTypeCount && !found; ++u) {
          const int k = g_BuildingTypes[u].kind;
          if (k == 0 || TownKind(k) || k >= kProductionKinds || k == kind) continue;
          // A consumer that turns the cargo into its own product, not one
          // that only keeps it as a production boost.
          for (const ProductionSlot& d : ProductionRowOf(k).slots)
            if (!d.primary && d.firstYear <= year && year <= d.lastYear && d.inputs[0].cargo == s.output) {
              producerType = static_cast<uint8_t>(t);
              consumerType = static_cast<uint8_t>(u);
              cargo = s.output;
              found = true;
              break;
            }
        }
        if (found) break;
      }
    }
    if (!found) return Fail("no producer and consumer of one cargo in " + std::to_string(year));
    bool station = false;
    for (int t = 0; t < kBuildingTypeCount && !station; ++t)
      if (g_BuildingTypes[t].kind == 0 && g_BuildingTypes[t].stationSize == 0) {
        stationType = static_cast<uint8_t>(t);
        station = true;
      }
    if (!station) return Fail("no station type");
    const int m = EngineOnOffer(year);
    if (m < 0) return Fail("no engine on offer in " + std::to_string(year));
    engineModel = static_cast<uint8_t>(m);
    return true;
  }

 private:
  uint32_t seed_;
  uint32_t lockStepMinutes_ = 0, nextSubmit_ = 0;
  int32_t mapSize_;
  bool made_ = false;
  int (*shownScreen_)() = nullptr;
  GameSettings settings_;
  double startIncome_[kIncomeCategoryCount] = {};
  double startBalance_[kBalanceItemCount] = {};
};

}  // namespace cdv_test

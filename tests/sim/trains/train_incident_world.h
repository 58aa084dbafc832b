// The train world with a small language table and a record of the calls the
// train code announces (ticker posts, sounds, news, message boxes).
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "economy/company.h"
#include "platform/core/language.h"
#include <memory>

#include "tests/support/headless_game.h"
#include "sim/stations/cargo_lot.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/vehicle_type.h"
#include "sim/clock/sim_trace.h"
#include "tests/sim/trains/train_world.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"

struct TracedCall {
  std::string call;
  int32_t a, b;
  bool operator==(const TracedCall& o) const { return call == o.call && a == o.a && b == o.b; }
};
inline std::ostream& operator<<(std::ostream& os, const TracedCall& c) {
  return os << c.call << "(" << c.a << ", " << c.b << ")";
}

class TrainIncidentWorld : public TrainWorld {
 protected:
  void SetUp() override {
    TrainWorld::SetUp();
    std::memcpy(savedModels_, g_EngineModels, sizeof savedModels_);
    static const char kTexts[] =
        "1 \"|\"\n23 \"T23\"\n200 \"Train %1\"\n203 \"%1 mph\"\n205 \"rev %1\"\n235 \"to %1 at %2\"\n"
        "236 \"no stop\"\n237 \"new\"\n238 \"age %1\"\n356 \"delete?\"\n1169 \"H0\"\n1172 \"H3\"\n1174 \"H5\"\n"
        "2222 \"broke %1\"\n2223 \"crash %1\"\n2224 \"robbed %1 by %2\"\n2225 \"robbed %1\"\n2226 \"caught %1\"\n"
        "2227 \"caught\"\n2228 \"story\"\n2229 \"T2229\"\n2230 \"T2230\"\n2231 \"T2231\"\n2232 \"T2232\"\n"
        "2233 \"T2233\"\n2234 \"T2234\"\n2235 \"T2235\"\n2236 \"T2236\"\n2237 \"T2237\"\n2238 \"T2238\"\n"
        "2239 \"T2239\"\n2240 \"T2240\"\n2241 \"T2241\"\n2242 \"T2242\"\n2688 \"at %1\"\n2701 \"w %1\"\n"
        "2702 \"rel %1\"\n3411 \"rel2 %1\"\n";
    g_Language = ParseLanguageText(kTexts, sizeof kTexts - 1);
    calls().clear();
    boxes().clear();
    boxAnswer() = 102;
    // The route checks that follow every change of stops are the route
    // code's own business, not the incident's.
    g_SimTrace = [](const char* call, int32_t a, int32_t b) {
      if (std::strcmp(call, "TrainValidateRoute") != 0) calls().push_back({call, a, b});
    };
    // The boxes are the real ones, answered as a player would.
    ui_.reset(new cdv_test::HeadlessUi(cdv_test::MessageBoxItems()));
    player_.reset(new cdv_test::PlayerScript);
    player_->AnswerEveryBox([](const std::string& text) {
      boxes().push_back(text);
      return static_cast<int32_t>(boxAnswer());
    });
    g_GameState.option_flags[11] = 1;
    g_GameState.game_speed = 3;
    g_GameState.yearly_level = 0;
    for (RobberGang& g : g_GameState.gangs) g = RobberGang{};
    Company* c = GetCompany(company_);
    c->goodwill = 5000;
    for (auto& block : c->territories) block.goodwill = 5000;
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    player_.reset();
    ui_.reset();
    FreeLanguage();
    for (int n = 1; n <= 4; ++n) FileHeaderBlock()[kHeaderMapOption1 + n - 1] = 0;
    std::memcpy(g_EngineModels, savedModels_, sizeof savedModels_);
    TrainWorld::TearDown();
  }
  std::unique_ptr<cdv_test::HeadlessUi> ui_;
  std::unique_ptr<cdv_test::PlayerScript> player_;
  static std::vector<TracedCall>& calls() {
    static std::vector<TracedCall> c;
    return c;
  }
  static std::vector<std::string>& boxes() {
    static std::vector<std::string> b;
    return b;
  }
  static int& boxAnswer() {
    static int a = 102;
    return a;
  }
  static int Count(const char* call) {
    int n = 0;
    for (const TracedCall& c : calls()) n += c.call == call;
    return n;
  }
  // The first car type of the cargo kind.
  static int32_t CarType(int cargo) {
    for (int32_t v = 0; v < kVehicleTypeCount; ++v)
      if (g_VehicleTypes[v].kind == kVehicleCar && g_VehicleTypes[v].cargo == cargo) return v;
    return -1;
  }
  // A car of the kind appended to the train, carrying a lot of it; its id.
  static uint32_t LoadedCar(Train* t, int cargo) {
    TrainUnit* car = TrainAddUnit(t, CarType(cargo), -1, -1, 0);
    CargoLot lot{};
    lot.kind = static_cast<int8_t>(cargo);
    car->cargo_lot = PoolAlloc(g_CargoLotPool, &lot);
    GetCargoLot(car->cargo_lot)->carrier = static_cast<uint16_t>(car->id);
    return static_cast<uint32_t>(car->id);
  }
  // The first engine model of a reliability class with no tender.
  static int32_t ModelOfClass(int32_t reliability) {
    for (int32_t m = 0; m < kEngineModelCount; ++m)
      if (g_EngineModels[m].reliabilityClass == reliability && !g_EngineModels[m].hasTender) return m;
    return -1;
  }
  EngineModel savedModels_[kEngineModelCount];
};

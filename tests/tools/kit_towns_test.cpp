// The towns of the generated maps hold what towns of their map's era hold:
// houses, a town hall, offices and shops first, some works of the time, and
// nothing that came later (aircraft, the military's works, power from the
// ground), and they keep growing so in play.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "screens/campaign/campaign.h"
#include "tests/support/game_dirs.h"
#include "tools/lib/kit_campaign_maps.h"
#include "tools/lib/kit_map.h"
#include "tools/lib/kit_tutorial.h"
#include "world/buildings/building.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/world_life.h"
#include "world/towns/city.h"

namespace {

constexpr int kHouses = 18, kTownHall = 39, kOffices = 40, kShops = 41;

// Kinds the rules let stand from the first year of play, and the year from
// which a town may hold them.
struct LateKind {
  int kind;
  const char* name;
  int32_t from;
};
constexpr LateKind kLateKinds[] = {{38, "geothermal plant", 1960}, {43, "barracks", 1905},     {44, "depot", 1905},
                                   {45, "munitions works", 1905},  {46, "arms factory", 1905}, {47, "airport", 1930},
                                   {48, "airfield", 1920}};

TEST(KitTownWeights, LaterKindsWaitForTheirTimeAndTownBuildingsWeighMost) {
  for (const LateKind& late : kLateKinds) {
    SCOPED_TRACE(late.name);
    EXPECT_EQ(KitTownKindWeights(late.from - 1)[static_cast<size_t>(late.kind)], 0);
    EXPECT_GT(KitTownKindWeights(late.from)[static_cast<size_t>(late.kind)], 0);
  }
  const std::array<uint16_t, 53> w = KitTownKindWeights(1830);
  for (int k = 1; k < 53; ++k) {
    if (k == kHouses || k == kTownHall || k == kOffices || k == kShops) continue;
    EXPECT_LT(w[static_cast<size_t>(k)], w[kTownHall]) << k;
    EXPECT_LE(w[static_cast<size_t>(k)], 200) << k;  // the settings' largest
  }
  EXPECT_GE(w[kOffices], w[kTownHall]);
  EXPECT_GE(w[kShops], w[kTownHall]);
}

struct KitMapCase {
  std::string label;
  int32_t startYear;
  std::function<bool(cdv_test::GameDirs*, std::string*)> load;  // puts the map in play
};

std::vector<KitMapCase> Maps() {
  std::vector<KitMapCase> maps;
  maps.push_back({"the valley", KitScenarioMapDesc().startYear, [](cdv_test::GameDirs* dirs, std::string* error) {
                    std::string bytes;
                    return KitScenarioMapBytes(&bytes, error) && dirs->PutData(KitScenarioMapPath(), bytes) &&
                           ReadGameFile(KitScenarioMapPath().c_str(), 0);
                  }});
  for (int c = 0; c < kKitCampaigns; ++c)
    for (int s = 0; s < kKitCampaignScenarios; ++s)
      maps.push_back({KitCampaignMapPath(c, s), KitCampaignMapDesc(c, s).startYear,
                      [c, s](cdv_test::GameDirs* dirs, std::string* error) {
                        std::string bytes;
                        return KitMapBytes(KitCampaignMapDesc(c, s), &bytes, error) &&
                               dirs->PutData(KitCampaignMapPath(c, s), bytes) &&
                               ReadGameFile(KitCampaignMapPath(c, s).c_str(), 0);
                      }});
  maps.push_back({"the tutorial", KitTutorialMapDesc().startYear, [](cdv_test::GameDirs* dirs, std::string* error) {
                    std::string bytes;
                    return KitTutorialGameBytes(&bytes, error) && dirs->PutData(KitTutorialGamePath(), bytes) &&
                           LoadGame(kTutorialGameName, 0);
                  }});
  return maps;
}

TEST(KitTowns, EveryMapsTownsHoldBuildingsOfTheirEra) {
  cdv_test::GameDirs dirs;
  for (const KitMapCase& m : Maps()) {
    SCOPED_TRACE(m.label);
    std::string error;
    ASSERT_TRUE(m.load(&dirs, &error)) << error << GameFileLastError();
    const std::array<uint16_t, 53> weights = KitTownKindWeights(m.startYear);
    uint32_t towns = 0, withTownBuildings = 0;
    for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) {
      const City* town = GetCity(id);
      SCOPED_TRACE(town->name);
      ++towns;
      // The weights are the map's: saved with it, they lead growth in play.
      for (size_t k = 0; k < weights.size(); ++k)
        EXPECT_EQ(static_cast<uint16_t>(town->kind_weights[k]), weights[k]) << "kind " << k;
      int houses = 0;
      bool townBuilding = false;
      for (uint32_t b = PoolFirst(g_BuildingPool); b; b = PoolNext(g_BuildingPool, b)) {
        const Building* building = LiveBuilding(b);
        if (!building || building->city != id) continue;
        const int kind = building->kind;
        houses += kind == kHouses;
        townBuilding = townBuilding || kind == kTownHall || kind == kOffices || kind == kShops;
        for (const LateKind& late : kLateKinds) EXPECT_FALSE(kind == late.kind && m.startYear < late.from) << late.name;
      }
      EXPECT_GT(houses, 0);
      withTownBuildings += townBuilding;
    }
    EXPECT_GE(towns, 9u);
    EXPECT_GE(withTownBuildings * 2, towns);  // a town hall, offices or shops in most towns
    WorldClear();
  }
}

}  // namespace

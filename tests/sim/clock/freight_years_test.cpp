// The scripted freight chain played for years, the train bringing the
// consumer's product back and leaving it waiting at the producer's station,
// that station enlarged on the way: every lot stays in exactly one place, and
// the counts of the buildings and stations follow the lots.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "sim/stations/cargo_lot.h"
#include "sim/stations/station.h"
#include "sim/stations/station_purchase.h"
#include "sim/trains/train_unit.h"
#include "tests/support/scripted_game.h"
#include "world/buildings/building.h"
#include "world/buildings/cargo_query.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"

using cdv_test::ScriptedGame;

namespace {

// Stock means still at the source: neither picked up, aboard a unit nor waiting at a station. A
// lot with only pickup_station set is in none of the three, which the count of places in Check
// reports as 0.
bool InStock(const CargoLot* lot) { return lot->pickup_station == 0 && lot->carrier == 0 && lot->waiting_at == 0; }

// What is wrong with the lots and counts now; empty when nothing is.
std::string Check() {
  std::ostringstream out;
  // Times each lot id is met while walking the lists of buildings and of stations. Reading an id
  // that was never met gives 0, so a lot that dropped out of its list shows up as surely as one
  // linked twice.
  std::map<uint32_t, int> inBuildingList, inStationList;
  for (uint32_t b = PoolFirst(g_BuildingPool); b; b = PoolNext(g_BuildingPool, b)) {
    const Building* bu = GetBuilding(b);
    int32_t stock[4] = {};
    for (uint16_t at = bu->lot_head; at; at = GetCargoLot(at)->next_of_source) {
      ++inBuildingList[at];
      const CargoLot* lot = GetCargoLot(at);
      if (lot->source != b) out << "lot " << at << " in the list of " << b << " from " << lot->source << "\n";
      // A cargo with no slot in this kind of building gives a negative slot; such a lot is left
      // out of the per-slot counts but still counted as being in the list.
      const int s = IndustryCargoSlot(lot->kind, bu->kind);
      if (InStock(lot) && s >= 0) ++stock[s];
    }
    for (int s = 0; s < 4; ++s)
      if (stock[s] != bu->waiting[s])
        out << "building " << b << " slot " << s << " counts " << bu->waiting[s] << ", holds " << stock[s] << "\n";
  }
  for (uint32_t st = PoolFirst(g_StationPool); st; st = PoolNext(g_StationPool, st)) {
    const Station* s = GetStation(st);
    if (s->deleted) continue;
    for (uint16_t at = s->lot_head; at; at = GetCargoLot(at)->next_waiting) ++inStationList[at];
    int32_t waiting[kStationCargoKinds] = {};
    // A station's waiting counts are rebuilt from its service links, not from its own list: each
    // linked building adds its stock, while a linked building of kind 0 stands for a station and
    // adds the lots waiting at that one.
    for (uint32_t link = s->link_head; link; link = GetServiceLink(link)->next_of_station) {
      const Building* bu = GetBuilding(GetServiceLink(link)->building);
      if (bu->kind == 0) {
        if (StationIsLive(bu->station))
          for (uint16_t at = GetStation(bu->station)->lot_head; at; at = GetCargoLot(at)->next_waiting)
            ++waiting[GetCargoLot(at)->kind];
        continue;
      }
      for (uint16_t at = bu->lot_head; at; at = GetCargoLot(at)->next_of_source)
        if (InStock(GetCargoLot(at))) ++waiting[GetCargoLot(at)->kind];
    }
    for (int c = 0; c < kStationCargoKinds; ++c)
      if (waiting[c] != s->waiting[c])
        out << "station " << st << " cargo " << c << " counts " << s->waiting[c] << ", holds " << waiting[c] << "\n";
  }
  // Lot ids fit in 16 bits; the wider counter lets the loop pass 0xFFFF and end.
  for (uint32_t id = 1; id <= 0xFFFF; ++id) {
    if (!CargoLotIsLive(id)) continue;
    const CargoLot* lot = GetCargoLot(id);
    // A lot may outlive its source building, and then there is no list to look for it in.
    if (BuildingIsLive(lot->source) && inBuildingList[id] != 1)
      out << "lot " << id << " in its building's list " << inBuildingList[id] << " times\n";
    const int places = InStock(lot) + (lot->carrier != 0) + (lot->waiting_at != 0);
    if (places != 1) out << "lot " << id << " in " << places << " places\n";
    // The link has to hold both ways: the unit must be live and name this same lot.
    if (lot->carrier && (!TrainUnitIsLive(lot->carrier) || GetTrainUnit(lot->carrier)->cargo_lot != id))
      out << "lot " << id << " on unit " << lot->carrier << " that does not carry it\n";
    if (lot->waiting_at && inStationList[id] != 1) out << "lot " << id << " waits off its station's list\n";
    if (lot->pickup_station == 0 && lot->carrier == 0 && lot->waiting_at == 0 && !BuildingIsLive(lot->source))
      out << "lot " << id << " in the stock of no building\n";
  }
  return out.str();
}

}  // namespace

TEST(FreightYears, LotsStayInOnePlaceAndTheCountsFollowThem) {
  ScriptedGame game(cdv_test::kFreightSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  // Back from the consumer with its product, which the producer's station
  // does not want.
  const ProductionRow& row = ProductionRowOf(GetBuilding(game.consumer)->kind);
  uint8_t product = kCargoNone;
  // The product is the output of the consumer's non-primary slot that takes the chain's cargo as
  // its first input.
  for (const ProductionSlot& slot : row.slots)
    if (!slot.primary && slot.inputs[0].cargo == game.cargo) product = slot.output;
  ASSERT_NE(product, kCargoNone);
  CmdSetStopConsist cars;
  CommandInit(&cars, kCmdSetStopConsist);
  cars.train = static_cast<uint16_t>(game.train);
  cars.stop = 1;
  // All places start without a car, then the first two get the product's kind.
  std::memset(cars.car_kinds, kNoCarKind, sizeof cars.car_kinds);
  cars.car_kinds[0] = cars.car_kinds[1] = product;
  CommandSubmit(&cars.header);
  // The product is left waiting at the producer's station for another train.
  CmdSetStopOptionB transfer;
  CommandInit(&transfer, kCmdSetStopOptionB);
  transfer.train = static_cast<uint16_t>(game.train);
  transfer.stop = 0;
  transfer.value = 1;
  CommandSubmit(&transfer.header);
  // Six years of 336 days, twelve months of 28. The purchase on day 420 falls 84 days into the
  // second year, leaving more than four years to run on the relinked station.
  for (int day = 0; day < 336 * 6; ++day) {
    // A bigger station relinks its catchment.
    if (day == 420) {
      CmdBuyStationImprovements buy;
      CommandInit(&buy, kCmdBuyStationImprovements);
      buy.station = static_cast<int16_t>(game.stationA);
      buy.improvements = 2;
      ASSERT_EQ(StationPurchaseRefusal(GetStation(game.stationA), 2), 0);
      CommandSubmit(&buy.header);
      ASSERT_EQ(static_cast<int>(GetStation(game.stationA)->size), 1);
    }
    // One day at a time, so a failure names the first day on which lots and counts disagree.
    game.PlayDays(1);
    const std::string wrong = Check();
    ASSERT_TRUE(wrong.empty()) << "day " << day << " " << g_GameState.date.year << "\n" << wrong;
  }
  EXPECT_NE(static_cast<uint32_t>(GetStation(game.stationA)->lot_head), 0u);  // the product did wait there
  EXPECT_NEAR(game.Cash(), game.PostedCash(), 0.5);
}

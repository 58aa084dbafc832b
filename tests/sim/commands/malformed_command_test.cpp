// Malformed commands mixed into the scripted game change nothing: the game
// with them ends in the same world, byte for byte, as the game without them.
// Each malformed command is either refused whole or, where the executor
// defines what a bad field means, does what its well-formed counterpart does
// (the plain game submits that counterpart at the same point).
#include "tests/support/scripted_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "economy/company.h"
#include "net/net_players.h"
#include "platform/core/byteorder.h"
#include "sim/stations/cargo_type.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_byteorder.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_route.h"
#include "world/buildings/building_type.h"
#include "sim/stations/station_improvement.h"
#include "world/state/rate_modifier.h"
#include "economy/finance/finance_limits.h"
#include "tests/sim/commands/command_world.h"
#include "world/buildings/building_placement.h"

using cdv_test::ScriptedGame;

namespace {

constexpr uint32_t kSeed = 20240531;

// One malformed input: a command submitted in memory order (its size word
// may disagree with its bytes' type) or a batch from the host.
struct Malformed {
  std::string what;
  bool batch = false;
  std::vector<uint8_t> bytes;
  // What it does instead of nothing, as a well-formed command (empty: nothing).
  std::vector<uint8_t> sameAs;
};

template <class Cmd>
std::vector<uint8_t> Bytes(const Cmd& c) {
  std::vector<uint8_t> bytes(sizeof c);
  std::memcpy(bytes.data(), &c, sizeof c);
  return bytes;
}

// A command of the type's layout with `size` in its size word; the buffer
// holds that many bytes (zeros beyond the record).
template <class Cmd, class Fill>
std::vector<uint8_t> Sized(uint32_t type, uint32_t size, Fill fill) {
  Cmd c;
  CommandInit(&c, type);
  fill(c);
  std::vector<uint8_t> bytes(std::max<size_t>(size, sizeof c));
  std::memcpy(bytes.data(), &c, sizeof c);
  reinterpret_cast<GameCommand*>(bytes.data())->size = size;
  bytes.resize(size);
  return bytes;
}
template <class Cmd, class Fill>
std::vector<uint8_t> Make(uint32_t type, Fill fill) {
  return Sized<Cmd>(type, sizeof(Cmd), fill);
}

// A batch entry of a command given in memory order: type byte, length,
// payload in wire order.
void AppendEntry(std::vector<uint8_t>& batch, std::vector<uint8_t> command) {
  GameCommand* c = reinterpret_cast<GameCommand*>(command.data());
  SwapGameCommand(c, c);
  const uint32_t length = static_cast<uint32_t>(command.size()) - 9;
  batch.push_back(static_cast<uint8_t>(c->type));
  batch.push_back(static_cast<uint8_t>(length));
  batch.push_back(static_cast<uint8_t>(length >> 8));
  batch.insert(batch.end(), command.begin() + kCommandHeaderSize, command.end());
}
// A batch header that leaves the history and the horizon alone.
std::vector<uint8_t> BatchHeader() { return std::vector<uint8_t>(kBatchHeaderSize, 0); }

// The ids the corpus names, as the game stands at the point of mixing.
struct Ids {
  int8_t company;
  uint16_t train, station, freedTrain;
  uint32_t producer, stationBuilding;
  // What the company's screens would not offer it now: an engine model, a
  // manager, a station improvement.
  uint8_t lateModel = 0;
  int16_t strangerManager = 0;
  uint32_t unofferedImprovement = 0;
  int8_t chairman = 0;
  // A buy-back of a share more than the finance dialog offers now.
  int32_t buyBackPast = 0;
};

// The game's ids, with what its screens would not offer.
Ids GameIds(const ScriptedGame& game, uint16_t freedTrain) {
  const uint16_t station = static_cast<uint16_t>(game.stationA);
  Ids id{static_cast<int8_t>(game.company), static_cast<uint16_t>(game.train), station, freedTrain, game.producer,
         LiveStation(station) ? GetStation(station)->building : 0};
  if (!LiveCompany(game.company)) return id;
  const Company* c = GetCompany(game.company);
  id.chairman = static_cast<int8_t>(c->chairman);
  id.buyBackPast = -(CompanyBuyBackBlock(c) + 1);
  while (id.lateModel < kEngineModelCount && EngineModelAvailable(id.lateModel, static_cast<int32_t>(c->id))) ++id.lateModel;
  while (id.strangerManager == c->candidate_manager[0] || id.strangerManager == c->candidate_manager[1] ||
         ManagerEmployer(id.strangerManager) != 0)
    ++id.strangerManager;
  for (int row = 0; row < kStationImprovementCount && !id.unofferedImprovement; ++row)
    if (g_StationImprovements[row].present && LiveStation(station) &&
        !StationImprovementOffered(GetStation(station), row, false))
      id.unofferedImprovement = 1u << row;
  return id;
}

// The corpus: malformed commands of every type, and malformed batches.
std::vector<Malformed> Corpus(const Ids& id) {
  std::vector<Malformed> list;
  auto add = [&list](std::string what, std::vector<uint8_t> bytes, std::vector<uint8_t> sameAs = {}) {
    list.push_back({std::move(what), false, std::move(bytes), std::move(sameAs)});
  };
  auto addBatch = [&list](std::string what, std::vector<uint8_t> bytes) {
    list.push_back({std::move(what), true, std::move(bytes), {}});
  };
  // Live commands that would change the world if they ran; the sizes and
  // batches below must keep them from running.
  const auto cash = Make<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) {
    c.company = id.company;
    c.amount = 1000;
  });
  const auto remove = Make<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = id.train; });

  // Sizes: too small, too large, not the type's, for every type; unknown types.
  for (uint32_t type = 1; type <= kGameCommandTypeCount; ++type) {
    const uint32_t size = CommandTypeSize(type);
    for (uint32_t wrong : {size - 1, size + 1, kCommandHeaderSize, size + 200}) {
      std::vector<uint8_t> bytes(wrong, 0);
      std::memcpy(bytes.data(), remove.data(), std::min<size_t>(wrong, remove.size()));
      GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
      c->type = type, c->size = wrong;
      if (wrong != size) add("type " + std::to_string(type) + " size " + std::to_string(wrong), bytes);
    }
  }
  for (uint32_t size : {0u, 4u, 11u}) {
    std::vector<uint8_t> bytes = cash;
    reinterpret_cast<GameCommand*>(bytes.data())->size = size;
    add("header cut to " + std::to_string(size), bytes);
  }
  add("cash of size 18", Sized<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, 18, [&](CmdAdjustCompanyCash& c) {
        c.company = id.company;
        c.amount = 1000;
      }));
  add("delete of size 13", Sized<CmdDeleteTrain>(kCmdDeleteTrain, 13, [&](CmdDeleteTrain& c) { c.train = id.train; }));
  for (uint32_t type : {0u, 48u, 255u, 0x100u + kCmdDeleteTrain, 0x80000000u + kCmdDeleteTrain}) {
    std::vector<uint8_t> bytes = remove;
    reinterpret_cast<GameCommand*>(bytes.data())->type = type;
    add("unknown type " + std::to_string(type), bytes);
  }
  // Lobby types have no meaning in a running game.
  add("lobby start", Make<CmdLobbyStart>(kCmdLobbyStart, [](CmdLobbyStart&) {}));
  add("lobby preset", Make<CmdLobbyPreset>(kCmdLobbyPreset, [](CmdLobbyPreset& c) { c.preset = 4; }));
  add("lobby ready", Make<CmdLobbyReady>(kCmdLobbyReady, [](CmdLobbyReady& c) { c.player = 1; }));

  // Ids of no record: companies and players beyond the pools or freed.
  const int8_t strangers[] = {-1, -128, 7, 127};
  for (int8_t s : strangers) {
    const std::string n = std::to_string(s);
    add("player left " + n, Make<CmdPlayerLeft>(kCmdPlayerLeft, [&](CmdPlayerLeft& c) {
          c.player = static_cast<uint32_t>(s) * 0x10001u;
        }));
    add("clear for company " + n, Make<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
          c.company = s, c.x = 14, c.y = 30, c.radius = 3;
        }));
    add("cash of company " + n, Make<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) {
          c.company = s, c.amount = 1000;
        }));
    add("cash of player " + n, Make<CmdAdjustPlayerCash>(kCmdAdjustPlayerCash, [&](CmdAdjustPlayerCash& c) {
          c.player = s, c.amount = 1000;
        }));
    add("shares of player " + n, Make<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) {
          c.player = s, c.company = static_cast<uint8_t>(id.company), c.direction = 1;
        }));
    add("shares of company " + n, Make<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) {
          c.player = 1, c.company = static_cast<uint8_t>(s), c.direction = 1;
        }));
    add("resign " + n, Make<CmdChairmanResign>(kCmdChairmanResign, [&](CmdChairmanResign& c) {
          c.player = s, c.company = id.company;
        }));
    add("manager for " + n, Make<CmdHireManager>(kCmdHireManager, [&](CmdHireManager& c) { c.company = s, c.manager = 0; }));
    add("stock of " + n, Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) { c.company = s, c.count = 1000; }));
    add("dividend of " + n, Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) { c.company = s, c.dividend = 1; }));
    add("bankruptcy of " + n, Make<CmdDeclareBankruptcy>(kCmdDeclareBankruptcy, [&](CmdDeclareBankruptcy& c) { c.company = s; }));
    add("bond of " + n, Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) { c.company = s, c.amount = 100000, c.years = 10; }));
    add("repay of " + n, Make<CmdRepayBond>(kCmdRepayBond, [&](CmdRepayBond& c) { c.company = s; }));
    add("track of " + n, Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
          c.company = s, c.x0 = 5, c.y0 = 40, c.x1 = 20, c.y1 = 40;
          c.start_direction = c.end_direction = -1;
          c.flags = 2;
        }));
    add("building of " + n, Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
          c.company = s, c.x = 40, c.y = 12, c.building_type = 0;
        }));
    add("train of " + n, Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = s; }));
    add("merger from " + n, Make<CmdMergerOffer>(kCmdMergerOffer, [&](CmdMergerOffer& c) {
          c.offering_company = static_cast<uint8_t>(s), c.target_company = static_cast<uint8_t>(id.company), c.price = 10;
        }));
    add("merger vote of " + n, Make<CmdMergerVote>(kCmdMergerVote, [&](CmdMergerVote& c) { c.player = static_cast<uint8_t>(s), c.yes = 1; }));
    add("vote request of " + n, Make<CmdChairmanVoteRequest>(kCmdChairmanVoteRequest, [&](CmdChairmanVoteRequest& c) {
          c.company = static_cast<uint8_t>(id.company), c.player = static_cast<uint8_t>(s);
        }));
    add("vote of " + n, Make<CmdChairmanVote>(kCmdChairmanVote, [&](CmdChairmanVote& c) { c.player = static_cast<uint8_t>(s), c.yes = 1; }));
    add("found by " + n, Make<CmdFoundCompany>(kCmdFoundCompany, [&](CmdFoundCompany& c) {
          c.player = static_cast<uint8_t>(s);
          std::strcpy(c.name, "Rival Lines");
        }));
    add("rename company " + n, Make<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
          c.company = static_cast<uint8_t>(s);
          std::strcpy(c.name, "Renamed");
        }));
    add("territory for " + n, Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
          c.company = static_cast<uint8_t>(s), c.territory = 1, c.access = 1, c.price = 100;
        }));
    add("industry for " + n, Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
          c.company = s, c.building = id.producer, c.buy = 1;
        }));
    add("chairman " + n, Make<CmdNewChairman>(kCmdNewChairman, [&](CmdNewChairman& c) { c.player = s, c.company = id.company; }));
    add("chairman of " + n, Make<CmdNewChairman>(kCmdNewChairman, [&](CmdNewChairman& c) { c.player = 1, c.company = s; }));
  }

  // Trains and stations of no record: none, beyond the pools, freed.
  for (uint16_t t : {uint16_t{0}, uint16_t{999}, uint16_t{0xFFFF}, id.freedTrain}) {
    const std::string n = std::to_string(t);
    add("current stop of " + n, Make<CmdSetTrainCurrentStop>(kCmdSetTrainCurrentStop, [&](CmdSetTrainCurrentStop& c) { c.train = t, c.stop = 1; }));
    add("option A of " + n, Make<CmdSetStopOptionA>(kCmdSetStopOptionA, [&](CmdSetStopOptionA& c) { c.train = t, c.value = 1; }));
    add("option B of " + n, Make<CmdSetStopOptionB>(kCmdSetStopOptionB, [&](CmdSetStopOptionB& c) { c.train = t, c.value = 1; }));
    add("consist of " + n, Make<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
          c.train = t, c.stop = kEveryStop;
          std::memset(c.car_kinds, 0, sizeof c.car_kinds);
        }));
    add("add stop to " + n, Make<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& c) { c.train = t, c.station = id.station; }));
    add("remove stop of " + n, Make<CmdRemoveTrainStop>(kCmdRemoveTrainStop, [&](CmdRemoveTrainStop& c) { c.train = t; }));
    add("delete " + n, Make<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = t; }));
    add("engine of " + n, Make<CmdReplaceEngine>(kCmdReplaceEngine, [&](CmdReplaceEngine& c) { c.train = t; }));
    add("run mode of " + n, Make<CmdSetTrainRunMode>(kCmdSetTrainRunMode, [&](CmdSetTrainRunMode& c) { c.train = t, c.run_mode = 1; }));
    add("speed of " + n, Make<CmdSetTrainSpeed>(kCmdSetTrainSpeed, [&](CmdSetTrainSpeed& c) { c.train = t, c.percent = 50; }));
    add("confirm " + n, Make<CmdTrainRouteEdited>(kCmdTrainRouteEdited, [&](CmdTrainRouteEdited& c) { c.train = t; }));
    add("copy route of " + n, Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = -3, c.source_train = t; }));
  }
  for (uint16_t s : {uint16_t{0}, uint16_t{999}, uint16_t{0xFFFF}}) {
    const std::string n = std::to_string(s);
    add("improve station " + n, Make<CmdBuyStationImprovements>(kCmdBuyStationImprovements, [&](CmdBuyStationImprovements& c) {
          c.station = static_cast<int16_t>(s), c.improvements = 2;
        }));
    add("rename station " + n, Make<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
          c.station = s;
          std::strcpy(c.name, "Nowhere");
        }));
    add("stop at station " + n, Make<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& c) { c.train = id.train, c.station = s; }));
  }
  add("station bought as an industry", Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
        c.company = id.company, c.building = id.stationBuilding, c.buy = 1;
      }));
  add("industry deal 7", Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
        c.company = id.company, c.building = id.producer, c.buy = 7;
      }));
  add("industry 0", Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) { c.company = id.company, c.building = 0, c.buy = 1; }));
  add("industry 2^31", Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
        c.company = id.company, c.building = 0x80000000u, c.buy = 1;
      }));

  // Coordinates off the map or negative, for the game's own company.
  const int16_t off[][2] = {{-1, 10}, {10, -1}, {-32768, -32768}, {ScriptedGame::kMapSize, 10}, {10, 32767}};
  for (const auto& p : off) {
    const std::string n = "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ")";
    add("clear at " + n, Make<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
          c.company = id.company, c.x = p[0], c.y = p[1], c.radius = 0;
        }));
    add("track to " + n, Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
          c.company = id.company, c.x0 = p[0], c.y0 = p[1], c.x1 = p[0], c.y1 = static_cast<int16_t>(p[1] - 5);
          c.start_direction = c.end_direction = -1;
          c.flags = 2;
        }));
    add("building at " + n, Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
          c.company = id.company, c.x = p[0], c.y = p[1], c.building_type = 0;
        }));
    add("waypoint at " + n, Make<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& c) {
          c.train = id.train;
          c.waypoint_x = static_cast<uint16_t>(kStopWaypointFlag | (static_cast<uint16_t>(p[0]) & 0x7FFF));
          c.y = static_cast<uint16_t>(p[1]);
        }));
  }
  add("clear far outside", Make<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
        c.company = id.company, c.x = -200, c.y = -200, c.radius = 100;
      }));

  // Values beyond their tables and enums.
  for (uint8_t type : {static_cast<uint8_t>(kBuildingTypeCount), uint8_t{255}})
    add("building type " + std::to_string(type), Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
          c.company = id.company, c.x = 40, c.y = 12, c.building_type = type;
        }));
  // Buildings that only free-edit places, in a game without it.
  for (uint8_t type : {uint8_t{24}, uint8_t{60}, uint8_t{121}})
    add("free-edit building type " + std::to_string(type), Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
          c.company = id.company, c.x = 40, c.y = 12, c.building_type = type, c.style = -1;
        }));
  // The editor's company 0 outside free-edit.
  add("clear for no company", Make<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
        c.company = 0, c.x = 14, c.y = 30, c.radius = 2;
      }));
  add("track for no company", Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
        c.company = 0, c.x0 = 5, c.y0 = 40, c.x1 = 20, c.y1 = 40;
        c.start_direction = c.end_direction = -1;
        c.flags = 2;
      }));
  for (uint8_t model : {static_cast<uint8_t>(kEngineModelCount), uint8_t{255}}) {
    add("new train of model " + std::to_string(model), Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) {
          c.company = id.company, c.engine_model = model;
        }));
    add("engine model " + std::to_string(model), Make<CmdReplaceEngine>(kCmdReplaceEngine, [&](CmdReplaceEngine& c) {
          c.train = id.train, c.engine_model = model;
        }));
  }
  add("improvements beyond the table", Make<CmdBuyStationImprovements>(kCmdBuyStationImprovements, [&](CmdBuyStationImprovements& c) {
        c.station = static_cast<int16_t>(id.station), c.improvements = 0x80000000u;
      }));
  for (uint8_t stop : {uint8_t{2}, uint8_t{254}}) {
    const std::string n = std::to_string(stop);
    add("option A of stop " + n, Make<CmdSetStopOptionA>(kCmdSetStopOptionA, [&](CmdSetStopOptionA& c) { c.train = id.train, c.stop = stop, c.value = 1; }));
    add("option B of stop " + n, Make<CmdSetStopOptionB>(kCmdSetStopOptionB, [&](CmdSetStopOptionB& c) { c.train = id.train, c.stop = stop, c.value = 1; }));
    add("consist of stop " + n, Make<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
          c.train = id.train, c.stop = stop;
          std::memset(c.car_kinds, 0, sizeof c.car_kinds);
        }));
    add("remove stop " + n, Make<CmdRemoveTrainStop>(kCmdRemoveTrainStop, [&](CmdRemoveTrainStop& c) { c.train = id.train, c.stop = stop; }));
  }
  add("option A value 4", Make<CmdSetStopOptionA>(kCmdSetStopOptionA, [&](CmdSetStopOptionA& c) { c.train = id.train, c.value = 4; }));
  add("option B value 255", Make<CmdSetStopOptionB>(kCmdSetStopOptionB, [&](CmdSetStopOptionB& c) { c.train = id.train, c.value = 255; }));
  add("run mode 4", Make<CmdSetTrainRunMode>(kCmdSetTrainRunMode, [&](CmdSetTrainRunMode& c) { c.train = id.train, c.run_mode = 4; }));
  add("territory 32", Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
        c.company = static_cast<uint8_t>(id.company), c.territory = 32, c.access = 1;
      }));
  add("found with an endless name", Make<CmdFoundCompany>(kCmdFoundCompany, [&](CmdFoundCompany& c) {
        c.player = 1;
        std::memset(c.name, 'x', sizeof c.name);
      }));
  // Amounts no founding dialog offers: nothing put in, outside capital
  // below 0 (the capital short of the investment) or above 4,000,000.
  struct FoundAmounts { const char* name; uint32_t capital, investment; };
  for (const FoundAmounts& a : {FoundAmounts{"found with no investment", 100000, 0},
                                FoundAmounts{"found with outside capital below 0", 100000, 200000},
                                FoundAmounts{"found with outside capital above 4,000,000", 4200001, 200000}})
    add(a.name, Make<CmdFoundCompany>(kCmdFoundCompany, [&](CmdFoundCompany& c) {
          c.player = 1, c.investment[0] = a.capital, c.investment[1] = a.investment;
          std::strcpy(c.name, "Rival Lines");
        }));
  add("rename with an endless name", Make<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
        c.company = static_cast<uint8_t>(id.company);
        std::memset(c.name, 'x', sizeof c.name);
      }));
  add("stock buy-back of the most negative count", Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) {
        c.company = id.company, c.count = std::numeric_limits<int32_t>::min();
      }));
  for (int16_t manager : {int16_t{-1}, int16_t{32767}})
    add("manager " + std::to_string(manager), Make<CmdHireManager>(kCmdHireManager, [&](CmdHireManager& c) {
          c.company = id.company, c.manager = manager;
        }));
  for (int16_t bond : {int16_t{-1}, int16_t{32767}})
    add("repay bond " + std::to_string(bond), Make<CmdRepayBond>(kCmdRepayBond, [&](CmdRepayBond& c) { c.company = id.company, c.bond = bond; }));
  add("bond for -1 years", Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) { c.company = id.company, c.amount = 100000, c.years = -1; }));
  add("bond for 0 years", Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) { c.company = id.company, c.amount = 100000, c.years = 0; }));
  for (uint32_t amount : {0u, 0x80000000u, 0xFFFFFFFFu})
    add("bond of " + std::to_string(static_cast<int32_t>(amount)), Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) {
          c.company = id.company, c.amount = amount, c.years = 10;
        }));
  add("repay bond 20", Make<CmdRepayBond>(kCmdRepayBond, [&](CmdRepayBond& c) { c.company = id.company, c.bond = 20; }));
  add("manager 40", Make<CmdHireManager>(kCmdHireManager, [&](CmdHireManager& c) { c.company = id.company, c.manager = 40; }));
  add("stock issue beyond the share count", Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) {
        c.company = id.company, c.count = std::numeric_limits<int32_t>::max();
      }));
  add("buy-back of more than is out", Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) {
        c.company = id.company, c.count = -std::numeric_limits<int32_t>::max();
      }));
  for (float dividend : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()})
    add("dividend " + std::to_string(dividend), Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) {
          c.company = id.company, c.dividend = dividend;
        }));
  // The chairman may not sell his own company short.
  add("short sale by the chairman", Make<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) {
        c.player = 1, c.company = static_cast<uint8_t>(id.company), c.direction = -1, c.margin = 1;
      }));
  for (int16_t dir : {int16_t{8}, int16_t{-2}, int16_t{32767}})
    add("track direction " + std::to_string(dir), Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
          c.company = id.company, c.x0 = 5, c.y0 = 40, c.x1 = 20, c.y1 = 40;
          c.start_direction = dir, c.end_direction = -1;
          c.flags = 2;
        }));
  add("bridge type 7 at once", Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
        c.company = id.company, c.x0 = 5, c.y0 = 40, c.x1 = 20, c.y1 = 40;
        c.start_direction = c.end_direction = -1;
        c.flags = 2 | 1;  // a dry run never travels
      }));
  add("territory of no record", Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
        c.company = static_cast<uint8_t>(id.company), c.territory = 9, c.access = 0xFF, c.price = 0;
      }));
  for (int32_t count : {std::numeric_limits<int32_t>::max(), -std::numeric_limits<int32_t>::max()})
    add("stock count " + std::to_string(count), Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) { c.company = id.company, c.count = count; }));
  add("merger with itself", Make<CmdMergerOffer>(kCmdMergerOffer, [&](CmdMergerOffer& c) {
        c.offering_company = c.target_company = static_cast<uint8_t>(id.company), c.price = 10;
      }));
  for (uint32_t vote : {0u, 9999u, 0xFFFFFFFFu}) {
    add("merger vote " + std::to_string(vote), Make<CmdMergerVote>(kCmdMergerVote, [&](CmdMergerVote& c) { c.vote = vote, c.player = 1, c.yes = 1; }));
    add("chairman vote " + std::to_string(vote), Make<CmdChairmanVote>(kCmdChairmanVote, [&](CmdChairmanVote& c) { c.vote = vote, c.player = 1, c.yes = 1; }));
  }
  add("merger offer beyond the company's cash", Make<CmdMergerOffer>(kCmdMergerOffer, [&](CmdMergerOffer& c) {
        c.offering_company = static_cast<uint8_t>(id.company), c.target_company = 1, c.price = 0xFFFF;
      }));
  add("territory access of two rights at once", Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
        c.company = static_cast<uint8_t>(id.company), c.territory = 1, c.access = 3, c.price = 0xFFFFFFFFu;
      }));
  for (uint8_t answer : {uint8_t{2}, uint8_t{255}})
    add("chairman vote answer " + std::to_string(answer), Make<CmdChairmanVote>(kCmdChairmanVote, [&](CmdChairmanVote& c) {
          c.vote = 1, c.player = 1, c.yes = answer;
        }));
  add("territory access bits 0xF0", Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
        c.company = static_cast<uint8_t>(id.company), c.territory = 1, c.access = 0xF0, c.price = 0;
      }));
  add("logo 255", Make<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
        c.company = static_cast<uint8_t>(id.company), c.logo = 255;
        std::strcpy(c.name, "Renamed");
      }));
  // A dividend that is no number.
  for (float d : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity()})
    add("dividend " + std::to_string(d), Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) { c.company = id.company, c.dividend = d; }));
  // A speed setting beyond full speed.
  for (uint8_t percent : {uint8_t{101}, uint8_t{255}})
    add("speed setting " + std::to_string(percent), Make<CmdSetTrainSpeed>(kCmdSetTrainSpeed, [&](CmdSetTrainSpeed& c) {
          c.train = id.train, c.percent = percent;
        }));
  // Car kinds that are no cargo.
  for (uint8_t kind : {static_cast<uint8_t>(kCargoTypeCount), uint8_t{200}, uint8_t{254}})
    add("car kind " + std::to_string(kind), Make<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
          c.train = id.train, c.stop = kEveryStop;
          std::memset(c.car_kinds, kNoCarKind, sizeof c.car_kinds);
          c.car_kinds[0] = kind;
        }));
  // Well-formed commands for the game's own company that its screens would
  // not send now: each is refused where it runs, on every peer.
  add("the chair taken by its chairman again", Make<CmdNewChairman>(kCmdNewChairman, [&](CmdNewChairman& c) {
        c.player = id.chairman, c.company = id.company;
      }));
  add("an engine model not yet available", Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) {
        c.company = id.company, c.engine_model = id.lateModel;
      }));
  add("a replacement engine not yet available", Make<CmdReplaceEngine>(kCmdReplaceEngine, [&](CmdReplaceEngine& c) {
        c.train = id.train, c.engine_model = id.lateModel;
      }));
  add("a manager not offered", Make<CmdHireManager>(kCmdHireManager, [&](CmdHireManager& c) {
        c.company = id.company, c.manager = id.strangerManager;
      }));
  add("an improvement not offered", Make<CmdBuyStationImprovements>(kCmdBuyStationImprovements, [&](CmdBuyStationImprovements& c) {
        c.station = static_cast<int16_t>(id.station), c.improvements = id.unofferedImprovement;
      }));
  add("territory rights below their price", Make<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
        c.company = static_cast<uint8_t>(id.company), c.territory = 1, c.access = 15, c.price = 0;
      }));
  add("a stock issue beyond the block", Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) {
        c.company = id.company, c.count = 2000000000;
      }));
  // The same from the company's own chairman past the finance dialogs'
  // and the company screen's limits.
  add("a bond of 2,000,000,000 for a year", Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) {
        c.company = id.company, c.amount = 2000000000u, c.years = 1;
      }));
  add("a bond a dollar past the dialog's", Make<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) {
        c.company = id.company, c.amount = 500001u, c.years = 30;
      }));
  add("a bankruptcy within two years of the founding", Make<CmdDeclareBankruptcy>(kCmdDeclareBankruptcy, [&](CmdDeclareBankruptcy& c) {
        c.company = id.company;
      }));
  add("a buy-back a share past the block", Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) {
        c.company = id.company, c.count = id.buyBackPast;
      }));
  add("a dividend past the dividend box", Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) {
        c.company = id.company, c.dividend = 1000.0f;
      }));
  add("a negative dividend", Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) {
        c.company = id.company, c.dividend = -1.0f;
      }));
  add("a merger offer at a dollar a share", Make<CmdMergerOffer>(kCmdMergerOffer, [&](CmdMergerOffer& c) {
        c.offering_company = static_cast<uint8_t>(id.company), c.target_company = 1, c.price = 1;
      }));
  add("the chairman asking for his own chair", Make<CmdChairmanVoteRequest>(kCmdChairmanVoteRequest, [&](CmdChairmanVoteRequest& c) {
        c.company = static_cast<uint8_t>(id.company), c.player = static_cast<uint8_t>(id.chairman);
      }));
  add("an industry while the game sells none", Make<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
        c.company = id.company, c.building = id.producer, c.buy = 1;
      }));
  add("resigning a chair of no record", Make<CmdChairmanResign>(kCmdChairmanResign, [&](CmdChairmanResign& c) {
        c.player = id.chairman, c.company = static_cast<int8_t>(id.company + 1);
      }));
  // A stop beyond the route: no row of the stop list names it.
  add("current stop 200", Make<CmdSetTrainCurrentStop>(kCmdSetTrainCurrentStop, [&](CmdSetTrainCurrentStop& c) {
        c.train = id.train, c.stop = 200;
      }));

  // Batches: cut headers, entry lengths below the entry header or past the
  // end (ending the batch before the live command behind them), entries of
  // the wrong length for their type, unknown type bytes.
  for (uint32_t length = 0; length < kBatchHeaderSize; length += 5) addBatch("batch of " + std::to_string(length), std::vector<uint8_t>(length, 0));
  for (uint32_t bad : {0u, 1u, 2u, 0xFFFFu}) {
    std::vector<uint8_t> b = BatchHeader();
    b.push_back(kCmdDeleteTrain);
    b.push_back(static_cast<uint8_t>(bad));
    b.push_back(static_cast<uint8_t>(bad >> 8));
    AppendEntry(b, cash);
    addBatch("entry length " + std::to_string(bad), b);
  }
  {
    std::vector<uint8_t> b = BatchHeader();
    AppendEntry(b, cash);
    b.resize(b.size() - 1);
    addBatch("entry cut at its end", b);
    for (uint32_t keep : {1u, 2u}) {
      std::vector<uint8_t> c = BatchHeader();
      AppendEntry(c, cash);
      c.resize(kBatchHeaderSize + keep);
      addBatch("entry header cut to " + std::to_string(keep), c);
    }
  }
  for (uint32_t size : {13u, 18u, 200u}) {
    std::vector<uint8_t> b = BatchHeader();
    std::vector<uint8_t> c = remove;
    c.resize(size, 0);
    reinterpret_cast<GameCommand*>(c.data())->size = size;
    AppendEntry(b, c);
    addBatch("delete entry of size " + std::to_string(size), b);
  }
  for (uint8_t type : {uint8_t{0}, uint8_t{48}, uint8_t{255}}) {
    std::vector<uint8_t> b = BatchHeader();
    std::vector<uint8_t> c = remove;
    AppendEntry(b, c);
    b[kBatchHeaderSize] = type;
    addBatch("entry type " + std::to_string(type), b);
  }
  return list;
}

// Well-formed commands for the game's own company, player and train: from
// another machine, whose player chairs nothing, the host must refuse them.
std::vector<std::vector<uint8_t>> StrangersCommands(const Ids& id, uint8_t engineModel) {
  const uint8_t company = static_cast<uint8_t>(id.company);
  return {
      Make<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) { c.company = id.company, c.amount = 1000; }),
      Make<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) { c.company = id.company, c.x = 14, c.y = 30, c.radius = 2; }),
      Make<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) { c.player = 1, c.company = company, c.direction = -1; }),
      Make<CmdChairmanResign>(kCmdChairmanResign, [&](CmdChairmanResign& c) { c.player = 1, c.company = id.company; }),
      Make<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) { c.company = id.company, c.count = 1000; }),
      Make<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) { c.company = id.company, c.dividend = 2; }),
      Make<CmdDeclareBankruptcy>(kCmdDeclareBankruptcy, [&](CmdDeclareBankruptcy& c) { c.company = id.company; }),
      Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
        c.company = id.company, c.x0 = 5, c.y0 = 40, c.x1 = 20, c.y1 = 40;
        c.start_direction = c.end_direction = -1;
        c.flags = 2;
      }),
      Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = id.company, c.engine_model = engineModel; }),
      Make<CmdSetTrainSpeed>(kCmdSetTrainSpeed, [&](CmdSetTrainSpeed& c) { c.train = id.train, c.percent = 40; }),
      Make<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
        c.train = id.train, c.stop = kEveryStop;
        std::memset(c.car_kinds, 0, sizeof c.car_kinds);
      }),
      Make<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
        c.station = id.station;
        std::strcpy(c.name, "Taken");
      }),
      Make<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = id.train; }),
  };
}

// A command as the other machine sends it to the host (message 7): header
// words and payload little-endian; its size word may disagree with its length.
void FromOtherMachine(std::vector<uint8_t> bytes) {
  GameCommand* c = reinterpret_cast<GameCommand*>(bytes.data());
  SwapGameCommand(c, c);
  const uint32_t type = c->type, size = c->size;
  cdv::WriteLE32(&c->type, type);
  cdv::WriteLE32(&c->size, size);
  ReceiveMessage(kNetMessageCommand, static_cast<int32_t>(cdv_test::kInputClientId), bytes.data(),
                 static_cast<uint32_t>(bytes.size()));
}

// Submits the corpus (or, for the plain game, the well-formed counterparts).
void Mix(const ScriptedGame& game, uint16_t freedTrain, bool malformed) {
  const Ids id = GameIds(game, freedTrain);
  // A well-formed command that changes nothing, in both games: in lock-step
  // it sends a batch, so that both games' horizons, and with them the
  // clock's steps, stay alike.
  CmdSetGameSpeed same;
  CommandInit(&same, kCmdSetGameSpeed);
  same.step = kGameSpeedAbsolute;
  same.speed = static_cast<int8_t>(g_GameState.game_speed);
  CommandSubmit(&same.header);
  if (malformed && NetGetPlayerCount() > 1)
    for (const std::vector<uint8_t>& c : StrangersCommands(id, game.engineModel)) FromOtherMachine(c);
  for (const Malformed& m : Corpus(id)) {
    const std::vector<uint8_t>& bytes = malformed ? m.bytes : m.sameAs;
    if (bytes.empty()) continue;
    // In lock-step the other machine sends the same commands to the host.
    if (malformed && !m.batch && NetGetPlayerCount() > 1 && m.bytes.size() >= kCommandHeaderSize) FromOtherMachine(m.bytes);
    if (malformed && m.batch) {
      CommandUnpackBatch(static_cast<uint32_t>(bytes.size()), bytes.data());
      CommandPumpQueue();
    } else {
      CommandSubmit(reinterpret_cast<const GameCommand*>(bytes.data()));
    }
  }
}

// A train bought and sold again by command: its id names a freed record.
uint16_t FreedTrain(const ScriptedGame& game) {
  CmdCreateTrain buy;
  CommandInit(&buy, kCmdCreateTrain);
  buy.company = static_cast<int8_t>(game.company);
  buy.engine_model = game.engineModel;
  CommandSubmit(&buy.header);
  const uint16_t id = static_cast<uint16_t>(g_SelectedTrainId);
  CmdDeleteTrain sell;
  CommandInit(&sell, kCmdDeleteTrain);
  sell.train = id;
  CommandSubmit(&sell.header);
  return id;
}

// The game with the corpus mixed in after every set-up step and between
// played months, or the plain game; its world hash at the end. With clock
// steps given, the game is the host of a lock-step game: every command, the
// malformed ones too, goes through the batches.
uint64_t PlayedHash(bool malformed, uint32_t lockStepMinutes = 0) {
  ScriptedGame game(kSeed);
  if (lockStepMinutes) game.UseLockStep(lockStepMinutes);
  game.afterStep = [&game, malformed] { Mix(game, 0, malformed); };
  EXPECT_TRUE(game.Setup()) << game.failure;
  // Freeing a train needs its id at once, which only a game alone gives.
  const uint16_t freed = lockStepMinutes ? 0 : FreedTrain(game);
  EXPECT_FALSE(LiveTrain(freed));
  for (int month = 0; month < 3; ++month) {
    Mix(game, freed, malformed);
    if (lockStepMinutes)
      game.PlayTo(g_GameState.clock + 30 * kMinutesPerDay);
    else
      ScriptedGame::PlayDays(30);
  }
  EXPECT_TRUE(LiveTrain(game.train));
  return ScriptedGame::Hash();
}

}  // namespace

TEST(MalformedCommands, ChangeNothingInAScriptedGame) {
  const uint64_t plain = PlayedHash(false);
  const uint64_t mixed = PlayedHash(true);
  EXPECT_EQ(plain, mixed);
}

// The same through the host's batches: sizes that disagree with the type
// travel as batch entries and are refused where they run. The other machine
// sends the corpus too, and well-formed commands for a company, player or
// train that is not its own: the host takes none of them into a batch.
TEST(MalformedCommands, ChangeNothingInALockStepGame) {
  constexpr uint32_t kStep = 60;
  const uint64_t plain = PlayedHash(false, kStep);
  const uint64_t mixed = PlayedHash(true, kStep);
  EXPECT_EQ(plain, mixed);
}

// Each malformed command alone, in the finished set-up: the world stays as
// it was (or becomes what the well-formed counterpart makes it).
TEST(MalformedCommands, EachAloneChangesNothing) {
  ScriptedGame game(kSeed);
  ASSERT_TRUE(game.Setup()) << game.failure;
  const uint16_t freed = FreedTrain(game);
  const Ids id = GameIds(game, freed);
  for (const Malformed& m : Corpus(id)) {
    if (!m.sameAs.empty()) continue;
    const uint64_t before = ScriptedGame::Hash();
    if (m.batch) {
      CommandUnpackBatch(static_cast<uint32_t>(m.bytes.size()), m.bytes.data());
      CommandPumpQueue();
    } else {
      CommandSubmit(reinterpret_cast<const GameCommand*>(m.bytes.data()));
    }
    EXPECT_EQ(before, ScriptedGame::Hash()) << m.what;
  }
}

// A hostile machine against the host (this machine), through the message
// path a peer's commands take: a race with the host's own purchase, a flood,
// the lobby's host-only commands, and creations a full pool cannot complete.
namespace {

class HostilePeer : public cdv_test::CommandWorld {
 protected:
  uint32_t host = 0, client = 0, hostCompany = 0, clientCompany = 0;

  void SetUp() override {
    CommandWorld::SetUp();
    OpenSession(kHostId);
    host = AddPlayer(kHostId);
    client = AddPlayer(kClientId);
    hostCompany = AddCompany(host);
    clientCompany = AddCompany(client);
    // The host's purchases are ones its window offers: model 0, with cash.
    GetCompany(hostCompany)->balance[kBalanceCash] = 1e7;
    GetCompany(hostCompany)->modifiers[127] = 1;
    AddStation(hostCompany);
    AddStation(hostCompany);
    // A first (empty) batch: from then on the batches run a horizon later.
    CommandSendBatch();
    TakeSent();
  }

  // A command as the client sends it (message 7): wire order, header words too.
  template <class Cmd>
  static void FromClient(Cmd c) {
    SwapGameCommand(&c.header, &c.header);
    std::vector<uint8_t> bytes(sizeof c);
    std::memcpy(bytes.data(), &c, sizeof c);
    for (int w = 0; w < 3; ++w) {
      uint32_t v;
      std::memcpy(&v, &bytes[4 * w], 4);
      cdv::WriteLE32(&bytes[4 * w], v);
    }
    ReceiveMessage(kNetMessageCommand, static_cast<int32_t>(kClientId), bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  // Plays the clock to the minute the queued commands run at and runs them.
  static void RunQueued() {
    TakeSent();
    if (const GameCommand* first = CommandQueueFirst())
      if (first->execute_at > g_GameState.clock) g_GameState.clock = first->execute_at;
    CommandPumpQueue();
  }
  template <class Cmd>
  static Cmd Made(uint32_t type, std::function<void(Cmd&)> fill) {
    Cmd c = cdv_test::MakeCommand<Cmd>(type);
    fill(c);
    return c;
  }
};

}  // namespace

// The client deletes its train twice; between the two the host buys a train,
// which takes the freed id. The second delete, allowed when it came, must
// not delete the host's new train when it runs.
TEST_F(HostilePeer, ADeleteOfAnIdTakenMeanwhileChangesNothing) {
  const uint16_t train = static_cast<uint16_t>(AddTrain(clientCompany));
  auto remove = Made<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = train; });
  FromClient(remove);
  auto buy = Made<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = static_cast<int8_t>(hostCompany); });
  CommandSubmit(&buy.header);
  FromClient(remove);
  EXPECT_EQ(QueuedCount(), 3u);
  RunQueued();
  EXPECT_EQ(QueuedCount(), 0u);
  ASSERT_TRUE(LiveTrain(train));
  EXPECT_EQ(uint32_t{GetTrain(train)->owner}, hostCompany);
}

// The origin of each command travels in the batch, so every machine checks
// it again: a client receiving the host's batch refuses the same delete.
TEST_F(HostilePeer, EveryMachineChecksTheSenderWhenACommandRuns) {
  const uint16_t train = static_cast<uint16_t>(AddTrain(clientCompany));
  auto remove = Made<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = train; });
  FromClient(remove);
  auto buy = Made<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = static_cast<int8_t>(hostCompany); });
  CommandSubmit(&buy.header);
  FromClient(remove);
  std::vector<std::vector<uint8_t>> batches;
  for (const NetLoopbackMessage& m : TakeSent())
    if (m.type == kNetMessageBatch) batches.push_back(m.body);
  ASSERT_EQ(batches.size(), 3u);

  // The same batches on a client's machine.
  while (uint32_t id = PoolFirst(g_QueuedCommandPool)) DeleteQueuedCommand(id);
  OpenSession(kClientId);
  CommandRecordBatchId(1);  // the first (empty) batch came already
  for (const std::vector<uint8_t>& b : batches)
    ReceiveMessage(kNetMessageBatch, static_cast<int32_t>(kHostId), b.data(), static_cast<uint32_t>(b.size()));
  EXPECT_EQ(QueuedCount(), 3u);
  RunQueued();
  ASSERT_TRUE(LiveTrain(train));
  EXPECT_EQ(uint32_t{GetTrain(train)->owner}, hostCompany);
}

// A client that floods the host gets its first commands of a minute queued
// and the rest refused, once said in the log with its player id; the host's
// own command after the flood still runs.
TEST_F(HostilePeer, AFloodIsRefusedAndTheHostsOwnCommandsStay) {
  const uint16_t own = static_cast<uint16_t>(AddStation(clientCompany));
  const uint16_t hosts = static_cast<uint16_t>(AddStation(hostCompany));
  auto rename = Made<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
    c.station = own;
    std::strcpy(c.name, "Flood");
  });
  testing::internal::CaptureStdout();
  for (uint32_t i = 0; i < kMaxPeerCommandsPerMinute + 50; ++i) FromClient(rename);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(QueuedCount(), kMaxPeerCommandsPerMinute);
  const std::string said = "Too many commands from player " + std::to_string(kClientId) + "; refused";
  ASSERT_NE(out.find(said), std::string::npos) << out;
  EXPECT_EQ(out.find(said), out.rfind(said)) << "said more than once";

  auto mine = Made<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
    c.station = hosts;
    std::strcpy(c.name, "Kept");
  });
  CommandSubmit(&mine.header);
  EXPECT_EQ(QueuedCount(), kMaxPeerCommandsPerMinute + 1);
  RunQueued();
  EXPECT_STREQ(GetStation(hosts)->name, "Kept");
  EXPECT_STREQ(GetStation(own)->name, "Flood");

  // The next minute has a budget of its own.
  g_GameState.clock += 10;
  NullBackendSetTicks(100000 + kEmptyBatchInterval);
  CommandSendBatch();
  FromClient(rename);
  EXPECT_EQ(QueuedCount(), 1u);
}

// The ready queue grows by doubling: a long queue costs no more per command
// than a short one.
TEST_F(HostilePeer, TheQueueGrowsGeometrically) {
  auto rename = Made<CmdRenameStation>(kCmdRenameStation, [](CmdRenameStation& c) { c.station = 1; });
  uint32_t growths = 0, capacity = g_QueuedCommandPool->capacity;
  for (int i = 0; i < 20000; ++i) {
    auto c = rename;
    QueueInWireOrder(&c.header);
    if (g_QueuedCommandPool->capacity != capacity) ++growths, capacity = g_QueuedCommandPool->capacity;
  }
  EXPECT_EQ(QueuedCount(), 20000u);
  EXPECT_LE(growths, 12u);
}

// Before the game the host alone chooses the map, hands out the set-up and
// starts; the options and a player's own ready flag are anyone's.
TEST_F(HostilePeer, TheLobbysHostCommandsComeFromTheHostOnly) {
  InGameFlag = 0;
  BatchSendEnabled = 0;
  auto sent = [] {
    size_t n = 0;
    for (const NetLoopbackMessage& m : TakeSent()) n += m.type == kNetMessageBatch && m.body.size() > kBatchHeaderSize;
    return n;
  };
  FromClient(cdv_test::MakeCommand<CmdLobbyStart>(kCmdLobbyStart));
  EXPECT_EQ(InGameFlag, 0);
  EXPECT_EQ(sent(), 0u);
  FromClient(cdv_test::MakeCommand<CmdLobbySession>(kCmdLobbySession));
  EXPECT_EQ(sent(), 0u);
  FromClient(cdv_test::MakeCommand<CmdLobbyMapChoice>(kCmdLobbyMapChoice));
  EXPECT_EQ(sent(), 0u);
  FromClient(Made<CmdLobbyPreset>(kCmdLobbyPreset, [](CmdLobbyPreset& c) { c.preset = 2; }));
  EXPECT_EQ(sent(), 1u);
  FromClient(cdv_test::MakeCommand<CmdLobbyOptions>(kCmdLobbyOptions));
  EXPECT_EQ(sent(), 1u);
  FromClient(Made<CmdLobbyReady>(kCmdLobbyReady, [](CmdLobbyReady& c) { c.player = kClientId; }));
  EXPECT_EQ(sent(), 1u);

  // The host's own start starts the game.
  auto start = cdv_test::MakeCommand<CmdLobbyStart>(kCmdLobbyStart);
  CommandSubmit(&start.header);
  EXPECT_EQ(InGameFlag, 1);
}

// With the unit pool full a purchase cannot give the train its engine: no
// train is made and no money moves. With the station pool full a station
// building would have no station: none is built and none charged.
TEST_F(HostilePeer, ACreationAFullPoolCannotCompleteIsRefusedWhole) {
  auto cash = [&]() -> double { return GetCompany(hostCompany)->balance[kBalanceCash]; };
  const double before = cash();
  const uint32_t trains = PoolUsedCount(g_TrainPool);
  PoolGrow(g_TrainUnitPool, kPoolMaxCapacity);
  while (PoolAlloc(g_TrainUnitPool, nullptr)) {
  }
  auto buy = Made<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = static_cast<int8_t>(hostCompany); });
  CommandSubmit(&buy.header);
  EXPECT_EQ(PoolUsedCount(g_TrainPool), trains);
  EXPECT_EQ(cash(), before);

  int station = -1;
  for (int t = 0; t < kBuildingTypeCount && station < 0; ++t)
    if (g_BuildingTypes[t].kind == 0 && g_BuildingTypes[t].stationSize == 0) station = t;
  ASSERT_GE(station, 0);
  PoolGrow(g_StationPool, kPoolMaxCapacity);
  while (PoolAlloc(g_StationPool, nullptr)) {
  }
  const uint32_t buildings = PoolUsedCount(g_BuildingPool);
  EXPECT_EQ(CreateBuilding(25, 25, station, 0, static_cast<int32_t>(hostCompany), 0, 0), 0u);
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), buildings);
  EXPECT_EQ(cash(), before);
}

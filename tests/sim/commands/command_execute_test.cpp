// The executor, seen through the calls it makes (the simulation trace) and
// the records it changes. Player 1 chairs company 1, this machine's; player 2
// chairs company 2. Company 1 has train 1 with three stops at its stations
// 1, 2 and 3, and train 2; building 1 is an industry.
#include <gtest/gtest.h>

#include "world/map/map_cell.h"
#include "world/map/map_grid.h"

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "economy/company_accounts.h"
#include "economy/company_founding.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "economy/votes/votes.h"
#include "net/net_synch.h"
#include "platform/core/random.h"
#include "screens/panels/side_panel.h"
#include "sim/commands/command_execute.h"
#include "sim/trains/train_route.h"
#include "tests/sim/commands/command_world.h"
#include "tests/support/world_records.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/state/object_pools.h"
#include "world/towns/territory.h"
#include "world/track/track.h"
#include "world/track/track_build.h"

using cdv_test::CommandWorld;
using cdv_test::HandlerCalls;
using cdv_test::MakeCommand;
using cdv_test::TraceLog;

namespace {

class Executor : public CommandWorld {
 protected:
  uint32_t p1 = 0, p2 = 0, c1 = 0, c2 = 0, t1 = 0, t2 = 0, b1 = 0;

  void SetUp() override {
    CommandWorld::SetUp();
    p1 = AddPlayer();
    p2 = AddPlayer();
    c1 = AddCompany(p1);
    c2 = AddCompany(p2);
    SetCurrentPlayer(static_cast<int32_t>(p1));
    ASSERT_EQ(g_CurrentCompanyId, static_cast<int32_t>(c1));
    uint32_t s1 = AddStation(c1), s2 = AddStation(c1), s3 = AddStation(c1);
    t1 = AddTrain(c1, {s1, s2, s3});
    t2 = AddTrain(c1);
    b1 = CreateBuilding(20, 20, IndustryType(), 0, -1, 0, 0);
    TraceLog().clear();
  }

  template <class Cmd>
  static void Run(const Cmd& c) {
    CommandExecute(&c.header);
  }
  template <class Cmd>
  static Cmd Make(uint32_t type, const std::function<void(Cmd&)>& fill) {
    Cmd c = MakeCommand<Cmd>(type);
    fill(c);
    return c;
  }
  static int32_t IndustryType() {
    for (int32_t t = 0; t < kBuildingTypeCount; ++t)
      if (g_BuildingTypes[t].kind != 0) return t;
    return -1;
  }
  static int32_t StationType() {
    for (int32_t t = 0; t < kBuildingTypeCount; ++t)
      if (g_BuildingTypes[t].kind == 0) return t;
    return -1;
  }
  Train* Train1() const { return GetTrain(t1); }
};

std::string Line(const char* call, int32_t a = 0, int32_t b = 0) {
  return std::string(call) + " " + std::to_string(a) + " " + std::to_string(b);
}

}  // namespace

// Every type reaches the operation that performs it, with the command's values.
TEST_F(Executor, EveryTypeReachesItsHandler) {
  const int8_t C1 = static_cast<int8_t>(c1), C2 = static_cast<int8_t>(c2);
  const int8_t P1 = static_cast<int8_t>(p1), P2 = static_cast<int8_t>(p2);
  const uint16_t T1 = static_cast<uint16_t>(t1), T2 = static_cast<uint16_t>(t2);
  struct Case {
    uint32_t type;
    std::function<void()> run;
    std::vector<std::string> trace;
  };
  const std::vector<Case> cases = {
      {1, [] { Run(Make<CmdPlayerLeft>(1, [](CmdPlayerLeft& c) { c.player = 5; })); }, {Line("NetRemovePlayer", 5)}},
      {2, [] { Run(MakeCommand<CmdLobbyPreset>(2)); }, {}},
      {3, [] { Run(MakeCommand<CmdLobbyAiCount>(3)); }, {}},
      {4, [] { Run(MakeCommand<CmdLobbyMapChoice>(4)); }, {}},
      {5, [] { Run(MakeCommand<CmdLobbySession>(5)); }, {}},
      {6, [] { Run(MakeCommand<CmdLobbyStart>(6)); }, {}},
      {7, [] { Run(MakeCommand<CmdLobbyOptions>(7)); }, {}},
      {8, [] { Run(MakeCommand<CmdLobbyReady>(8)); }, {}},
      {9, [] { Run(MakeCommand<CmdLobbyPlayerState>(9)); }, {}},
      {10, [&] { Run(Make<CmdClearArea>(10, [&](CmdClearArea& c) { c.company = C1, c.x = 5, c.y = 6, c.radius = 2; })); },
       {Line("ClearArea", 5, 6), Line("SfxPlay", 16, 100)}},
      {11, [] { Run(Make<CmdSetGameSpeed>(11, [](CmdSetGameSpeed& c) { c.step = 1; })); },
       {Line("SfxPlay", 104, 85), Line("UiShowCentreMessage", 100, 4)}},
      {12, [&] { Run(Make<CmdAdjustCompanyCash>(12, [&](CmdAdjustCompanyCash& c) { c.company = C1, c.amount = 1000; })); },
       {Line("CompanyPostBalance", 1000)}},
      {13, [&] {
         g_GameState.free_edit = 1;  // the cash is set only in free edit
         Run(Make<CmdAdjustPlayerCash>(13, [&](CmdAdjustPlayerCash& c) { c.player = P1, c.amount = -500; }));
         g_GameState.free_edit = 0;
       },
       {Line("PlayerAddCash", -500)}},
      {14, [&] {
         // Shares of company 2 on the market, trading anywhere, and the money.
         GetCompany(c2)->shares_outstanding = 100000;
         g_GameState.share_buying = 1;
         GetPlayer(p1)->cash = 1e7;
         Run(Make<CmdTradeShares>(14, [&](CmdTradeShares& c) { c.player = P1, c.company = c2, c.direction = 1; }));
       },
       {Line("PlayerBuyShares", 1, 1000)}},
      {15, [&] { Run(Make<CmdChairmanResign>(15, [&](CmdChairmanResign& c) { c.player = P2, c.company = C2; })); },
       {Line("CompanyChairmanResign", C2, P2)}},
      {16, [&] { Run(Make<CmdHireManager>(16, [&](CmdHireManager& c) { c.company = C1, c.manager = 7; })); },
       {Line("CompanyHireManager", 7)}},
      {17, [&] {
         GetCompany(C1)->shares_outstanding = 100000;  // shares to buy back
         Run(Make<CmdIssueStock>(17, [&](CmdIssueStock& c) { c.company = C1, c.count = -3000; }));
       },
       {Line("CompanyBuyBackStock", -3000)}},
      {18, [&] { Run(Make<CmdSetDividend>(18, [&](CmdSetDividend& c) { c.company = C1, c.dividend = 0.05f; })); },
       {Line("CompanySetDividend")}},
      {19, [&] { Run(Make<CmdDeclareBankruptcy>(19, [&](CmdDeclareBankruptcy& c) { c.company = C2; })); },
       {Line("CompanyDeclareBankruptcy")}},
      {20, [&] { Run(Make<CmdIssueBond>(20, [&](CmdIssueBond& c) { c.company = C1, c.amount = 500000, c.years = 30; })); },
       {Line("CompanyIssueBond", 500000, 30)}},
      {21, [&] {
         Company* one = GetCompany(C1);  // three bonds, the last repaid
         one->bond_count = 3;
         for (int i = 0; i < 3; ++i) one->bonds[i].amount = 1000;
         Run(Make<CmdRepayBond>(21, [&](CmdRepayBond& c) { c.company = C1, c.bond = 2; }));
       },
       {Line("CompanyRepayBond", 2)}},
      {22, [&] { Run(Make<CmdBuildTrack>(22, [&](CmdBuildTrack& c) { c.company = C1, c.flags = 4; })); },
       {Line("BuildTrack", 0, 4)}},
      {23, [&] {
         // Industries are placed in free-edit only.
         g_GameState.free_edit = 1;
         Run(Make<CmdPlaceBuilding>(23, [&](CmdPlaceBuilding& c) {
           c.company = C2, c.x = 10, c.y = 11, c.building_type = static_cast<uint8_t>(IndustryType());
         }));
         g_GameState.free_edit = 0;
       },
       {Line("CreateBuilding", IndustryType(), C2)}},
      {24, [] { Run(Make<CmdBuyStationImprovements>(24, [](CmdBuyStationImprovements& c) { c.station = 2, c.improvements = 0x80; })); },
       {Line("StationBuyImprovements", 2, 0x80)}},
      {25, [&] {
         GetCompany(C2)->balance[0] = 1e7;  // the bankruptcy (type 19) wrote its cash off
         Run(Make<CmdCreateTrain>(25, [&](CmdCreateTrain& c) { c.company = C2, c.engine_model = 3; }));
       },
       {Line("TrainCreate", 3, C2)}},
      {26, [&] { Run(Make<CmdSetTrainCurrentStop>(26, [&](CmdSetTrainCurrentStop& c) { c.train = T1, c.stop = 1; })); },
       {Line("TrainSetCurrentStop", T1, 1)}},
      {27, [&] { Run(Make<CmdSetStopOptionA>(27, [&](CmdSetStopOptionA& c) { c.train = T1, c.stop = 2, c.value = 2; })); },
       {Line("TrainSetStopOptionA", 2, 2)}},
      {28, [&] { Run(Make<CmdSetStopConsist>(28, [&](CmdSetStopConsist& c) { c.train = T1, c.stop = 0; })); }, {}},
      {29, [&] {
         TrackPiece piece{};  // a waypoint needs track
         MapCellAt(5, 6)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
         Run(Make<CmdAddTrainStop>(29, [&](CmdAddTrainStop& c) { c.train = T2, c.waypoint_x = 0x8005, c.y = 6; }));
       },
       {Line("TrainAddWaypoint", 5, 6)}},
      {30, [&] { Run(Make<CmdRemoveTrainStop>(30, [&](CmdRemoveTrainStop& c) { c.train = T2, c.stop = 0; })); },
       {Line("TrainRemoveStop", T2, 0)}},
      {31, [&] { Run(Make<CmdDeleteTrain>(31, [&](CmdDeleteTrain& c) { c.train = T2; })); }, {Line("TrainDeleteById", T2)}},
      {32, [&] { Run(Make<CmdReplaceEngine>(32, [&](CmdReplaceEngine& c) { c.train = T1, c.engine_model = 5; })); },
       {Line("TrainReplaceEngine", T1, 5)}},
      {33, [&] { Run(Make<CmdSetTrainRunMode>(33, [&](CmdSetTrainRunMode& c) { c.train = T1, c.run_mode = 2; })); },
       {Line("TrainSetRunMode", T1, 2)}},
      {34, [&] {
         // At company 2's share price, the least the offer dialog offers.
         const auto base = static_cast<uint16_t>(CompanyStockPrice(GetCompany(c2), 0, 0));
         Run(Make<CmdMergerOffer>(34, [&](CmdMergerOffer& c) { c.offering_company = c1, c.target_company = c2, c.price = base; }));
       },
       {Line("MergerOfferReceived", C1, C2)}},
      {35, [&] {
         // An offer for company 2 whose vote waits for player 2, a holder.
         const int32_t index = CompanyListIndex(GetCompany(c2));
         const int32_t held = GetPlayer(p2)->holdings[index];
         GetPlayer(p2)->holdings[index] = 100;
         const uint32_t vote = MergerVoteCreate(C1, C2, 20);
         Run(Make<CmdMergerVote>(35, [&](CmdMergerVote& c) { c.vote = vote, c.player = p2; }));
         GetPlayer(p2)->holdings[index] = held;
       },
       {Line("MergerVoteCast", P2)}},
      {36, [&] {
         // With a third of company 1 player 2 may ask its shareholders (with
         // more than half he may take the chair, case 46).
         const int32_t index = CompanyListIndex(GetCompany(c1));
         GetPlayer(p2)->holdings[index] = GetCompany(c1)->shares_outstanding / 3;
         Run(Make<CmdChairmanVoteRequest>(36, [&](CmdChairmanVoteRequest& c) { c.company = c1, c.player = p2; }));
         GetPlayer(p2)->holdings[index] = 600;
       },
       {Line("VoteRequestReceived", C1, P2)}},
      {37, [&] {
         // Player 2's bid for company 1, whose vote waits for player 1, a holder.
         const int32_t index = CompanyListIndex(GetCompany(c1));
         const int32_t held = GetPlayer(p1)->holdings[index];
         GetPlayer(p1)->holdings[index] = 100;
         const uint32_t vote = ChairmanVoteCreate(C1, P2);
         Run(Make<CmdChairmanVote>(37, [&](CmdChairmanVote& c) { c.vote = vote, c.player = p1; }));
         GetPlayer(p1)->holdings[index] = held;
       },
       {Line("VoteCast", P1)}},
      {38, [&] {
         // Player 2's part of 200,000 with the least outside capital the
         // founding dialog offers him.
         GetPlayer(p2)->cash = 1e6;
         const FoundingCapitalRange r = FoundingCapitalRangeFor(200000, PlayerSkillFactor(GetPlayer(p2)));
         Run(Make<CmdFoundCompany>(38, [&](CmdFoundCompany& c) {
           c.player = p2, std::strcpy(c.name, "Elm Line");
           c.investment[1] = 200000, c.investment[0] = 200000 + static_cast<uint32_t>(r.minimum);
         }));
       },
       {Line("ExecFoundCompany", P2)}},
      {39, [&] { Run(Make<CmdRenameCompany>(39, [&](CmdRenameCompany& c) { c.company = c1, std::strcpy(c.name, "Ash Line"); })); },
       {Line("ExecRenameCompany", C1)}},
      {40, [] { Run(Make<CmdRenameStation>(40, [](CmdRenameStation& c) { c.station = 1, std::strcpy(c.name, "Elm"); })); }, {}},
      {41, [&] { Run(Make<CmdSetTrainSpeed>(41, [&](CmdSetTrainSpeed& c) { c.train = T1, c.percent = 50; })); },
       {Line("TrainSetSpeedSetting", T1, 50)}},
      {42, [&] {
         // A territory selling its four rights together, bought at a price
         // above any the company could be asked.
         uint32_t t = 0;
         Territory* territory = NewPoolRecord<Territory>(g_TerritoryPool, &t);
         territory->id = t;
         for (int k = 0; k < 4; ++k) territory->access_price[k] = 50, territory->for_sale[k] = 1;
         ASSERT_EQ(t, 1u);
         Run(Make<CmdBuyTerritoryAccess>(42, [&](CmdBuyTerritoryAccess& c) {
           c.company = c1, c.territory = static_cast<uint8_t>(t), c.access = 15, c.price = 500000;
         }));
       },
       {Line("CompanyExecTerritoryAccess", C1, 1)}},
      {43, [] { Run(Make<CmdResynchSeed>(43, [](CmdResynchSeed& c) { c.seed = 4242; })); }, {}},
      {44, [&] { Run(Make<CmdTrainRouteEdited>(44, [&](CmdTrainRouteEdited& c) { c.train = T1; })); }, {}},
      {45, [&] { Run(Make<CmdBuySellIndustry>(45, [&](CmdBuySellIndustry& c) { c.company = C1, c.building = b1, c.buy = 1; })); },
       {Line("CompanyBuySellIndustry", static_cast<int32_t>(b1), 1)}},
      {46, [&] {
         GetCompany(C1)->shares_outstanding = 1000;  // player 2 holds 600
         Run(Make<CmdNewChairman>(46, [&](CmdNewChairman& c) { c.player = P2, c.company = C1; }));
       },
       {Line("CompanyNewChairman", C1, P2)}},
      {47, [&] { Run(Make<CmdSetStopOptionB>(47, [&](CmdSetStopOptionB& c) { c.train = T1, c.stop = 0, c.value = 1; })); },
       {Line("TrainSetStopOptionB", 0, 1)}},
  };
  // What the senders' screens would have offered: engine models 3 and 5,
  // manager 7 as a candidate, the saloon, cash, and the chair of company 1
  // to player 2, who holds most of its shares.
  g_GameState.date.year = 1850;
  for (uint32_t company : {c1, c2}) {
    GetCompany(company)->balance[0] = 1e7;
    GetCompany(company)->modifiers[127 + 3] = GetCompany(company)->modifiers[127 + 5] = 1;
  }
  GetCompany(c1)->candidate_manager[0] = 7;
  g_GameState.bond_rating_minimum = 0.0f;  // the bond dialog's bond, whatever the rating
  g_GameState.option_level = 2;            // industries for sale, with the track right
  GetCompany(c1)->territories[GetBuilding(b1)->territory].access |= kAccessTrack;
  g_GameState.company_year_end = 1;
  GetCompany(c1)->shares_outstanding = 1000;
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i)
    if (g_GameState.company_ids[i] == c1) GetPlayer(p2)->holdings[i] = 600;
  std::set<uint32_t> covered;
  g_SelectedTrainId = 0;
  for (const Case& c : cases) {
    TraceLog().clear();
    c.run();
    EXPECT_EQ(HandlerCalls(), c.trace) << "type " << c.type;
    covered.insert(c.type);
  }
  EXPECT_EQ(covered.size(), kGameCommandTypeCount);
  // The types that change records here rather than through a handler.
  EXPECT_EQ(TrainGetStop(Train1(), 0)->car_count, 6);  // six kinds 0, none 255
  EXPECT_STREQ(GetStation(1)->name, "Elm");
  EXPECT_EQ(GetRandomSeed(), 4242u);
  EXPECT_EQ(Train1()->route_confirmed, 1);
  EXPECT_EQ(uint32_t{Train1()->last_tick_minute}, kClock);
  EXPECT_FALSE(TrainIsLive(t2));
}

// Ids and values from outside are checked before anything uses them: a
// failed check does nothing.
TEST_F(Executor, CommandsThatFailTheirChecksDoNothing) {
  const int8_t C1 = static_cast<int8_t>(c1);
  const uint16_t T1 = static_cast<uint16_t>(t1);
  struct Case {
    const char* name;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {"dead train", [] { Run(Make<CmdSetTrainRunMode>(33, [](CmdSetTrainRunMode& c) { c.train = 99; })); }},
      {"run mode 4", [&] { Run(Make<CmdSetTrainRunMode>(33, [&](CmdSetTrainRunMode& c) { c.train = T1, c.run_mode = 4; })); }},
      {"option A at the stop count", [&] { Run(Make<CmdSetStopOptionA>(27, [&](CmdSetStopOptionA& c) { c.train = T1, c.stop = 3; })); }},
      {"option A value 4", [&] { Run(Make<CmdSetStopOptionA>(27, [&](CmdSetStopOptionA& c) { c.train = T1, c.value = 4; })); }},
      {"option B at the stop count", [&] { Run(Make<CmdSetStopOptionB>(47, [&](CmdSetStopOptionB& c) { c.train = T1, c.stop = 3; })); }},
      {"option B value 4", [&] { Run(Make<CmdSetStopOptionB>(47, [&](CmdSetStopOptionB& c) { c.train = T1, c.value = 4; })); }},
      {"remove at the stop count", [&] { Run(Make<CmdRemoveTrainStop>(30, [&](CmdRemoveTrainStop& c) { c.train = T1, c.stop = 3; })); }},
      {"consist at the stop count", [&] { Run(Make<CmdSetStopConsist>(28, [&](CmdSetStopConsist& c) { c.train = T1, c.stop = 3, c.car_kinds[0] = 1; })); }},
      {"engine model 66", [&] { Run(Make<CmdReplaceEngine>(32, [&](CmdReplaceEngine& c) { c.train = T1, c.engine_model = 66; })); }},
      {"new train of model 66", [&] { Run(Make<CmdCreateTrain>(25, [&](CmdCreateTrain& c) { c.company = C1, c.engine_model = 66; })); }},
      {"new train of no company", [] { Run(Make<CmdCreateTrain>(25, [](CmdCreateTrain& c) { c.company = 0; })); }},
      {"dead station", [] { Run(Make<CmdBuyStationImprovements>(24, [](CmdBuyStationImprovements& c) { c.station = 9, c.improvements = 1; })); }},
      {"improvement bit 30", [] { Run(Make<CmdBuyStationImprovements>(24, [](CmdBuyStationImprovements& c) { c.station = 1, c.improvements = 1u << 30; })); }},
      {"building type 122", [&] { Run(Make<CmdPlaceBuilding>(23, [&](CmdPlaceBuilding& c) { c.company = C1, c.building_type = 122; })); }},
      {"territory 32", [&] { Run(Make<CmdBuyTerritoryAccess>(42, [&](CmdBuyTerritoryAccess& c) { c.company = c1, c.territory = 32; })); }},
      {"dead industry", [&] { Run(Make<CmdBuySellIndustry>(45, [&](CmdBuySellIndustry& c) { c.company = C1, c.building = 0x10001; })); }},
      {"company out of play", [&] {
         GetCompany(c1)->active = 0;
         Run(Make<CmdTradeShares>(14, [&](CmdTradeShares& c) { c.player = 1, c.company = c1, c.direction = 1; }));
         GetCompany(c1)->active = 1;
       }},
      {"short sale of one's own company", [&] {
         g_GameState.share_selling = 1;
         Run(Make<CmdTradeShares>(14, [&](CmdTradeShares& c) { c.player = 1, c.company = c1, c.direction = -1, c.margin = 1; }));
       }},
      {"short sale while short selling is off", [&] {
         g_GameState.share_selling = 0;
         Run(Make<CmdTradeShares>(14, [&](CmdTradeShares& c) { c.player = 1, c.company = c2, c.direction = -1, c.margin = 1; }));
       }},
      {"bond of no money", [&] { Run(Make<CmdIssueBond>(20, [&](CmdIssueBond& c) { c.company = C1, c.amount = 0, c.years = 10; })); }},
      {"bond of a negative amount", [&] { Run(Make<CmdIssueBond>(20, [&](CmdIssueBond& c) { c.company = C1, c.amount = 0x80000000u, c.years = 10; })); }},
      {"bond for no time", [&] { Run(Make<CmdIssueBond>(20, [&](CmdIssueBond& c) { c.company = C1, c.amount = 100000, c.years = 0; })); }},
      {"bond for a negative term", [&] { Run(Make<CmdIssueBond>(20, [&](CmdIssueBond& c) { c.company = C1, c.amount = 100000, c.years = -1; })); }},
      {"stop past the end of the route", [&] { Run(Make<CmdAddTrainStop>(29, [&](CmdAddTrainStop& c) { c.train = T1, c.index = 4, c.station = 1; })); }},
      {"run mode of a train broken down", [&] {
         Train1()->broken_down = 1;
         Run(Make<CmdSetTrainRunMode>(33, [&](CmdSetTrainRunMode& c) { c.train = T1, c.run_mode = 2; }));
         Train1()->broken_down = 0;
       }},
      {"stop at a dead station", [&] { Run(Make<CmdAddTrainStop>(29, [&](CmdAddTrainStop& c) { c.train = T1, c.station = 9; })); }},
      {"waypoint x off the map", [&] { Run(Make<CmdAddTrainStop>(29, [&](CmdAddTrainStop& c) { c.train = T1, c.waypoint_x = 0x8000 | 50; })); }},
      {"waypoint y off the map", [&] { Run(Make<CmdAddTrainStop>(29, [&](CmdAddTrainStop& c) { c.train = T1, c.waypoint_x = 0x8000, c.y = 50; })); }},
      {"company name without its end", [&] { Run(Make<CmdRenameCompany>(39, [&](CmdRenameCompany& c) { c.company = c1, std::memset(c.name, 'a', sizeof c.name); })); }},
      {"founder's name without its end", [] { Run(Make<CmdFoundCompany>(38, [](CmdFoundCompany& c) { c.player = 1, std::memset(c.name, 'a', sizeof c.name); })); }},
      {"dead company", [] { Run(Make<CmdAdjustCompanyCash>(12, [](CmdAdjustCompanyCash& c) { c.company = 9, c.amount = 5; })); }},
      {"negative player", [] { Run(Make<CmdAdjustPlayerCash>(13, [](CmdAdjustPlayerCash& c) { c.player = -1, c.amount = 5; })); }},
      {"clearing for company -1", [] { Run(Make<CmdClearArea>(10, [](CmdClearArea& c) { c.company = -1; })); }},
      {"track for a dead company", [] { Run(Make<CmdBuildTrack>(22, [](CmdBuildTrack& c) { c.company = 9; })); }},
      {"buy back of the most negative count", [&] { Run(Make<CmdIssueStock>(17, [&](CmdIssueStock& c) { c.company = C1, c.count = INT32_MIN; })); }},
      {"chairman a dead player", [&] { Run(Make<CmdNewChairman>(46, [&](CmdNewChairman& c) { c.player = 9, c.company = C1; })); }},
      {"merger with a dead company", [&] { Run(Make<CmdMergerOffer>(34, [&](CmdMergerOffer& c) { c.offering_company = c1, c.target_company = 0; })); }},
      {"a size other than the type's", [&] {
         auto c = Make<CmdTrainRouteEdited>(44, [&](CmdTrainRouteEdited& r) { r.train = T1; });
         c.header.size = 15;
         Run(c);
       }},
      {"type 0", [] { Run(MakeCommand<CmdTrainRouteEdited>(0)); }},
      {"type 48", [] { Run(MakeCommand<CmdTrainRouteEdited>(48)); }},
  };
  const uint32_t buildings = PoolUsedCount(g_BuildingPool), trains = PoolUsedCount(g_TrainPool);
  std::vector<uint8_t> train(sizeof(Train)), stops(3 * sizeof(RouteStop));
  std::memcpy(train.data(), Train1(), sizeof(Train));
  std::memcpy(stops.data(), TrainGetStop(Train1(), 0), stops.size());
  for (const Case& c : cases) {
    TraceLog().clear();
    c.run();
    EXPECT_TRUE(TraceLog().empty()) << c.name << ": " << TraceLog().front();
  }
  EXPECT_EQ(std::memcmp(train.data(), Train1(), sizeof(Train)), 0);
  EXPECT_EQ(std::memcmp(stops.data(), TrainGetStop(Train1(), 0), stops.size()), 0);
  EXPECT_EQ(PoolUsedCount(g_BuildingPool), buildings);
  EXPECT_EQ(PoolUsedCount(g_TrainPool), trains);
  EXPECT_EQ(uint32_t{GetStation(1)->improvements}, 0u);
  EXPECT_EQ(double{GetCompany(c1)->balance[0]}, 0.0);
}

// A peer's command is taken only as far as the sender's screens would offer
// it, judged when it runs; what is no longer offered changes nothing.
class OfferedCommands : public Executor {
 protected:
  void SetUp() override {
    Executor::SetUp();
    one = GetCompany(c1);
    g_GameState.date.year = 1850;
    one->balance[0] = 1e7;
  }
  // Whether the command reached its handler.
  static bool Handled(const std::function<void()>& run) {
    TraceLog().clear();
    run();
    return !HandlerCalls().empty();
  }
  Company* one = nullptr;
};

// A stock issue is at most the finance screen's block: a twentieth of the
// shares out, in whole thousands.
TEST_F(OfferedCommands, StockIssuesOfAtMostTheBlock) {
  const int8_t C1 = static_cast<int8_t>(c1);
  auto issue = [&](int32_t count) {
    return Handled([&] { Run(Make<CmdIssueStock>(17, [&](CmdIssueStock& c) { c.company = C1, c.count = count; })); });
  };
  // Earnings of $2 a share for years give the shares a price above 5; the
  // last issue was long ago.
  one->founding_year = 1840;
  for (int k = 0; k < 10; ++k) one->statistics_history[k][3] = 2.0;
  auto longAgo = [&] { SetDateRecord(&one->last_stock_issue, 1800, 1, 1, 0, 0); };
  longAgo();
  one->shares_outstanding = 100000;
  EXPECT_FALSE(issue(5001));
  EXPECT_FALSE(issue(2000000000));
  EXPECT_EQ(CompanyBalanceItem(one, 0), 1e7);
  EXPECT_TRUE(issue(5000));
  longAgo();
  one->shares_outstanding = 15000;
  EXPECT_TRUE(issue(1000));  // at least 1000
  longAgo();
  EXPECT_FALSE(issue(1001));
}

// The chair goes only where the company screen offers "take the chair": the
// option byte and game rule 18 on, a player who is not the chairman, and
// free-edit play or more than half of the shares out.
TEST_F(OfferedCommands, TheChairOnlyWhereTheLinkIsOffered) {
  const int8_t C1 = static_cast<int8_t>(c1), C2 = static_cast<int8_t>(c2), P2 = static_cast<int8_t>(p2);
  auto chair = [&](int8_t company) {
    return Handled([&] { Run(Make<CmdNewChairman>(46, [&](CmdNewChairman& c) { c.player = P2, c.company = company; })); });
  };
  uint32_t index = 0;
  while (g_GameState.company_ids[index] != c1) ++index;
  one->shares_outstanding = 1000;
  g_GameState.company_year_end = 1;
  GetPlayer(p2)->holdings[index] = 500;
  EXPECT_FALSE(chair(C1)) << "half the shares";
  GetPlayer(p2)->holdings[index] = 501;
  g_GameState.company_year_end = 0;
  EXPECT_FALSE(chair(C1)) << "the option byte off";
  g_GameState.company_year_end = 1;
  g_GameState.option_flags[18] = 0;
  EXPECT_FALSE(chair(C1)) << "rule 18 off";
  g_GameState.option_flags[18] = 1;
  EXPECT_EQ(+one->chairman, p1);
  EXPECT_TRUE(chair(C1)) << "more than half";
  EXPECT_EQ(+one->chairman, p2);
  one->chairman = p1;
  // Taking the first chair made him leave the second: he has it again.
  GetCompany(c2)->chairman = p2;
  GetPlayer(p2)->chaired_company = c2;
  GetPlayer(p2)->holdings[index] = 0;
  g_GameState.free_edit = 1;
  EXPECT_FALSE(chair(C2)) << "the chair he has";
  EXPECT_TRUE(chair(C1)) << "free-edit play";
  g_GameState.free_edit = 0;
}

// Engine models as the purchase window offers them: available now, to a
// company with cash; a replacement the same.
TEST_F(OfferedCommands, EngineModelsOfTheDateWithCash) {
  const int8_t C1 = static_cast<int8_t>(c1);
  const uint16_t T1 = static_cast<uint16_t>(t1);
  auto buy = [&](uint8_t model) {
    return Handled([&] { Run(Make<CmdCreateTrain>(25, [&](CmdCreateTrain& c) { c.company = C1, c.engine_model = model; })); });
  };
  auto replace = [&](uint8_t model) {
    return Handled([&] { Run(Make<CmdReplaceEngine>(32, [&](CmdReplaceEngine& c) { c.train = T1, c.engine_model = model; })); });
  };
  one->modifiers[127 + 3] = 1;   // model 3 offered to company 1
  one->modifiers[127 + 5] = -1;  // model 5 not
  EXPECT_FALSE(buy(5));
  EXPECT_FALSE(replace(5));
  one->balance[0] = 0;
  EXPECT_FALSE(buy(3)) << "no cash";
  EXPECT_FALSE(replace(3)) << "no cash";
  one->balance[0] = 1e7;
  EXPECT_TRUE(buy(3));
  EXPECT_TRUE(replace(3));
  // Free-edit play offers every model, cash or not.
  g_GameState.free_edit = 1;
  one->balance[0] = 0;
  EXPECT_TRUE(buy(5));
  g_GameState.free_edit = 0;
}

// Only one of the two candidates of the hiring box, with the cash to hire him.
TEST_F(OfferedCommands, ManagersFromTheCandidatesWithTheCash) {
  const int8_t C1 = static_cast<int8_t>(c1);
  auto hire = [&](int16_t manager) {
    return Handled([&] { Run(Make<CmdHireManager>(16, [&](CmdHireManager& c) { c.company = C1, c.manager = manager; })); });
  };
  one->candidate_manager[0] = 7;
  one->candidate_manager[1] = 9;
  EXPECT_FALSE(hire(8));
  ASSERT_GT(CompanyManagerHireCost(one, 9), 0);
  one->balance[0] = CompanyManagerHireCost(one, 9) - 1;
  EXPECT_FALSE(hire(9));
  one->balance[0] = CompanyManagerHireCost(one, 9);
  EXPECT_TRUE(hire(9));
  EXPECT_EQ(+one->manager, 9);
}

// Only improvements the window offers the station now, the sizes never both.
TEST_F(OfferedCommands, ImprovementsTheStationIsOffered) {
  auto improve = [](uint32_t bits) {
    return Handled([&] {
      Run(Make<CmdBuyStationImprovements>(24, [&](CmdBuyStationImprovements& c) { c.station = 1, c.improvements = bits; }));
    });
  };
  EXPECT_FALSE(improve(1u << 3)) << "the telephone, from 1905";
  EXPECT_FALSE(improve(6)) << "both larger sizes";
  EXPECT_FALSE(improve((1u << 7) | (1u << 3))) << "one of them not offered";
  EXPECT_TRUE(improve(1u << 7));
  EXPECT_FALSE(improve(1u << 7)) << "one the station has";
  // The window's other limits hold where the command runs, on every peer:
  // the game rule and the owner's cash (lifted by free edit).
  g_GameState.option_flags[15] = 0;
  EXPECT_FALSE(improve(1u << 8)) << "improvements not allowed";
  g_GameState.option_flags[15] = 1;
  one->balance[0] = 1000;
  EXPECT_FALSE(improve(1u << 8)) << "short of cash";
  g_GameState.free_edit = 1;
  EXPECT_TRUE(improve(1u << 8)) << "free edit";
  g_GameState.free_edit = 0;
}

TEST_F(Executor, GameSpeed) {
  struct Case {
    uint32_t speed;
    int8_t step, absolute;
    uint32_t newSpeed, resume;
    std::vector<std::string> trace;
  };
  const Case cases[] = {
      {10, 1, 0, 10, 3, {}},
      {4, kGameSpeedAbsolute, 12, 10, 4, {Line("SfxPlay", 104, 85), Line("UiShowCentreMessage", 100, 10)}},
      {1, -1, 0, 0, 1, {Line("SfxPlay", 104, 85), Line("UiShowCentreMessage", 99, 0)}},
      {0, 1, 0, 1, 3, {Line("SfxPlay", 104, 85), Line("UiShowCentreMessage", 100, 1)}},
      {0, -1, 0, 0, 3, {}},
      {5, kGameSpeedAbsolute, 5, 5, 3, {}},
      {7, kGameSpeedAbsolute, -3, 0, 7, {Line("SfxPlay", 104, 85), Line("UiShowCentreMessage", 99, 0)}},
  };
  for (const Case& c : cases) {
    g_GameState.game_speed = c.speed;
    g_GameState.resume_speed = 3;
    TraceLog().clear();
    Run(Make<CmdSetGameSpeed>(kCmdSetGameSpeed, [&](CmdSetGameSpeed& s) { s.step = c.step, s.speed = c.absolute; }));
    EXPECT_EQ(uint32_t{g_GameState.game_speed}, c.newSpeed) << c.speed << " " << int(c.step);
    EXPECT_EQ(uint32_t{g_GameState.resume_speed}, c.resume) << c.speed << " " << int(c.step);
    EXPECT_EQ(TraceLog(), c.trace) << c.speed << " " << int(c.step);
  }
}

// The flags byte: bit 0 dry run, 1 single track, 2 electrified, 3-5 bridge
// type, 6 line mode (only while the track is built, with the tool put aside).
TEST_F(Executor, TrackBuildingSplitsItsFlags) {
  static int32_t lineMode, suspended;
  lineMode = suspended = -1;
  g_SimTrace = [](const char* call, int32_t a, int32_t b) {
    cdv_test::RecordTrace(call, a, b);
    if (std::strcmp(call, "BuildTrack") == 0) lineMode = g_TrackLineMode, suspended = BuildToolSuspendDepth();
  };
  g_GameState.date.year = 1890;  // the third era's bridges are on offer
  Run(Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
    c.company = static_cast<int8_t>(c1);
    c.flags = 0x40 | (3 << 3) | 2;
  }));
  EXPECT_EQ(TraceLog(), std::vector<std::string>{Line("BuildTrack", 3, 2)});
  EXPECT_EQ(lineMode, 1);
  EXPECT_EQ(suspended, 1);
  EXPECT_EQ(g_TrackLineMode, 0);
  EXPECT_EQ(BuildToolSuspendDepth(), 0);
  // A dry run is never a command: one that arrives as such does nothing.
  TraceLog().clear();
  Run(Make<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
    c.company = static_cast<int8_t>(c1);
    c.flags = 1;
  }));
  EXPECT_TRUE(TraceLog().empty());
  // The map editor builds for no company; a game does not.
  TraceLog().clear();
  Run(Make<CmdBuildTrack>(kCmdBuildTrack, [](CmdBuildTrack& c) { c.company = 0; }));
  EXPECT_TRUE(TraceLog().empty());
  g_MapEditorFlag = 1;
  Run(Make<CmdBuildTrack>(kCmdBuildTrack, [](CmdBuildTrack& c) { c.company = 0; }));
  g_MapEditorFlag = 0;
  EXPECT_EQ(TraceLog(), std::vector<std::string>{Line("BuildTrack", 0, 0)});
}

// A building for another company appears on every machine, but only this
// machine's company hears it; a new train of this machine's company opens
// the train screen on it, one of another company changes nothing here.
TEST_F(Executor, BuildingsAndTrainsTouchOnlyTheirOwnersScreens) {
  const uint8_t industry = static_cast<uint8_t>(IndustryType());
  int16_t x = 10;
  g_GameState.free_edit = 1;  // industries are placed in free-edit only
  for (uint32_t company : {c2, c1}) {
    TraceLog().clear();
    const uint32_t before = PoolUsedCount(g_BuildingPool);
    x = static_cast<int16_t>(x + 15);  // a free site each time
    Run(Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
      c.company = static_cast<int8_t>(company), c.x = x, c.y = 35, c.building_type = industry;
    }));
    EXPECT_EQ(PoolUsedCount(g_BuildingPool), before + 1);
    std::vector<std::string> want = {Line("CreateBuilding", industry, static_cast<int32_t>(company))};
    if (company == c1) want.insert(want.end(), {Line("SfxPlay", 14, 100), Line("UpdateAmbientSounds")});
    EXPECT_EQ(TraceLog(), want) << company;
  }
  g_GameState.free_edit = 0;
  EXPECT_EQ(g_CurrentScreenMode, 1);

  // Model 0 on offer to companies with cash.
  for (uint32_t company : {c1, c2}) {
    GetCompany(company)->balance[0] = 1e6;
    GetCompany(company)->modifiers[127] = 1;
  }
  Run(Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) { c.company = static_cast<int8_t>(c2); }));
  EXPECT_EQ(g_CurrentScreenMode, 1);
  EXPECT_EQ(g_SelectedTrainId, 0);
  EXPECT_EQ(RouteEditedFlag, 0);
  Run(Make<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) {
    c.company = static_cast<int8_t>(c1), c.source_train = static_cast<uint16_t>(t1);
  }));
  const int32_t made = g_SelectedTrainId;
  ASSERT_TRUE(TrainIsLive(static_cast<uint32_t>(made)));
  EXPECT_EQ(uint32_t{GetTrain(made)->owner}, c1);
  EXPECT_EQ(GetTrain(made)->stop_count, 3);  // the source train's route
  EXPECT_EQ(g_CurrentScreenMode, 3);
  EXPECT_EQ(SidePanelTab, 1);
  EXPECT_EQ(RouteEditedFlag, 1);
}

// A new station keeps its size among its improvements, and the look its
// placer chose with that look's images, on every peer alike; only the
// placer's station screen shows that size being bought.
TEST_F(Executor, NewStationsKeepTheirSizeOnEveryPeer) {
  const uint8_t type = static_cast<uint8_t>(StationType());
  // The map's territory, and cash for the stations.
  for (uint32_t company : {c1, c2}) {
    GetCompany(company)->territories[0].access = 0x0F;
    GetCompany(company)->balance[kBalanceCash] = 1e7;
  }
  int16_t site = 0;
  for (uint32_t company : {c2, c1}) {
    SCOPED_TRACE(company);
    std::set<uint32_t> before;
    for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) before.insert(id);
    const Station* made = nullptr;
    uint16_t refs[6];
    std::memcpy(refs, g_BuildingTypes[type].imageRefs, sizeof refs);
    // The first free site along the map.
    for (; !made && site < 36; ++site) {
      Run(Make<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
        c.company = static_cast<int8_t>(company), c.x = static_cast<int16_t>(8 + site % 6 * 6),
        c.y = static_cast<int16_t>(8 + site / 6 * 6), c.building_type = type;
        c.style = 1;
      }));
      for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
        if (!before.count(id)) made = GetStation(id);
    }
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->improvements & (1u << made->size), 0u);
    EXPECT_EQ(GetBuilding(made->building)->style, 1);
    for (int style = 0; style < 6; ++style)
      EXPECT_EQ(static_cast<int>(g_BuildingTypes[type].imageRefs[style]), refs[style] + (style == 1)) << style;
    if (company == c1) {
      EXPECT_EQ(PendingStationBuilding, 1u << made->size);
    }
  }
}

// Every stop, or one: the car count is the number of kinds that are not 255.
// A train standing at its stop whose current stop changed unloads again.
TEST_F(Executor, StopConsist) {
  g_GameState.date.year = 1900;  // every kind below is in use
  auto consist = [&](uint8_t stop, std::vector<uint8_t> kinds) {
    Run(Make<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
      c.train = static_cast<uint16_t>(t1), c.stop = stop;
      std::memcpy(c.car_kinds, kinds.data(), 6);
    }));
  };
  consist(kEveryStop, {3, 7, 255, 255, 255, 255});
  for (uint32_t i = 0; i < 3; ++i) {
    const RouteStop* s = TrainGetStop(Train1(), i);
    EXPECT_EQ(s->car_count, 2) << i;
    EXPECT_EQ(std::vector<uint8_t>(s->car_list, s->car_list + 6), (std::vector<uint8_t>{3, 7, 255, 255, 255, 255}));
  }
  consist(1, {9, 9, 9, 9, 9, 255});
  EXPECT_EQ(TrainGetStop(Train1(), 1)->car_count, 5);
  // The editor sends its cars first: a car after an empty place would be
  // one the stop's count leaves out.
  consist(1, {9, 9, 9, 9, 255, 9});
  EXPECT_EQ(TrainGetStop(Train1(), 1)->car_count, 5);
  EXPECT_EQ(TrainGetStop(Train1(), 1)->car_list[4], 9);
  EXPECT_EQ(TrainGetStop(Train1(), 0)->car_count, 2);
  EXPECT_TRUE(TraceLog().empty());  // the train does not stand at a stop

  Train1()->halted = 1;
  Train1()->halt_state = 3;
  Train1()->wait_until = 777;
  Train1()->current_stop = 1;
  consist(0, {1, 255, 255, 255, 255, 255});
  EXPECT_TRUE(TraceLog().empty());  // its current stop did not change
  EXPECT_EQ(uint32_t{Train1()->wait_until}, 777u);
  GetStation(TrainGetStop(Train1(), 1)->station)->visited = 0;
  consist(1, {1, 255, 255, 255, 255, 255});
  ASSERT_FALSE(TraceLog().empty());
  EXPECT_EQ(TraceLog().front(), Line("TrainUnloadAtStop", static_cast<int32_t>(t1)));
  // The arrival ran again: the station is visited and the wait starts afresh.
  EXPECT_EQ(GetStation(TrainGetStop(Train1(), 1)->station)->visited, 1);
  EXPECT_NE(uint32_t{Train1()->wait_until}, 777u);

  // No current stop: nothing to compare, nothing unloaded.
  TraceLog().clear();
  Train1()->current_stop = -1;
  consist(kEveryStop, {2, 2, 255, 255, 255, 255});
  EXPECT_TRUE(TraceLog().empty());
  EXPECT_EQ(TrainGetStop(Train1(), 2)->car_count, 2);
}

// The waypoint field: bit 15 makes a waypoint at x (bits 0-14); without it a
// station stop keeps the field as its x.
TEST_F(Executor, AddStopForms) {
  struct Case {
    uint16_t field, station, y;
    uint8_t flags;
    uint16_t x;
    std::string trace;
  };
  const Case cases[] = {
      {0x8005, 0, 9, 0x08, 5, Line("TrainAddWaypoint", 5, 9)},
      {0x0105, 2, 9, 0x00, 261, Line("TrainAddStation", 2, 261)},
  };
  TrackPiece piece{};
  MapCellAt(5, 9)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
  for (const Case& c : cases) {
    TraceLog().clear();
    Run(Make<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& s) {
      s.train = static_cast<uint16_t>(t2), s.index = 0, s.station = c.station, s.waypoint_x = c.field, s.y = c.y;
    }));
    EXPECT_EQ(HandlerCalls(), std::vector<std::string>{c.trace});
    const RouteStop* stop = TrainGetStop(GetTrain(t2), 0);
    EXPECT_EQ(stop->flags & 0x08, c.flags) << c.field;
    EXPECT_EQ(uint16_t{stop->waypoint_x}, c.x) << c.field;
    EXPECT_EQ(uint16_t{stop->waypoint_y}, c.y) << c.field;
    EXPECT_EQ(uint16_t{stop->station}, c.station) << c.field;
  }
}

TEST_F(Executor, StationNamesKeepThirtyCharacters) {
  Run(Make<CmdRenameStation>(kCmdRenameStation, [](CmdRenameStation& c) {
    c.station = 2;
    std::memset(c.name, 'x', sizeof c.name);
  }));
  EXPECT_EQ(std::string(GetStation(2)->name), std::string(30, 'x'));
}

TEST_F(Executor, ResynchronisationReseedsAndForgetsTheHistory) {
  g_NetSynchHistoryValid = 1;
  Run(Make<CmdResynchSeed>(kCmdResynchSeed, [](CmdResynchSeed& c) { c.seed = 0xC0FFEE; }));
  EXPECT_EQ(g_NetSynchHistoryValid, 0);
  EXPECT_EQ(GetRandomSeed(), 0xC0FFEEu);
}

// A takeover played through the game's commands on a world the computer
// players built over a year: the human buys control of a computer company,
// merges it into his own, and the world stays whole (owners, counts,
// holdings) with the trains taken over still running.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/share_price.h"
#include "economy/ownership/board_limits.h"
#include "economy/ownership/chairmanship.h"
#include "economy/player.h"
#include "economy/votes/vote_slots.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/train.h"
#include "tests/support/ai_world.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/track/track.h"

namespace {

using cdv_test::AiWorld;

// Every record names a company in play or none; the counts kept with the
// companies are the records they own; holdings only for companies in play
// and never more long shares than the company has out.
void ExpectWholeWorld() {
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id))
    EXPECT_TRUE(CompanyInPlay(LiveCompany(GetTrain(id)->owner))) << "train " << id;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    const Station* s = GetStation(id);
    if (s->owner) {
      EXPECT_TRUE(CompanyInPlay(LiveCompany(s->owner))) << "station " << id;
    }
  }
  for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) {
    const uint32_t owner = GetBuilding(id)->owner;
    if (owner) {
      EXPECT_TRUE(CompanyInPlay(LiveCompany(owner))) << "building " << id;
    }
  }
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) {
    const uint32_t piece = g_MapCells[i].track_piece;
    if (!piece || !TrackPieceIsLive(piece)) continue;
    const uint32_t owner = GetTrackPiece(piece)->owner;
    if (owner) {
      EXPECT_TRUE(CompanyInPlay(LiveCompany(owner))) << "track at cell " << i;
    }
  }
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    uint32_t trains = 0, stations = 0;
    for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) trains += GetTrain(id)->owner == c->id;
    for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
      stations += GetStation(id)->owner == c->id && !GetStation(id)->deleted;
    EXPECT_EQ(+c->train_count, trains) << c->name;
    EXPECT_EQ(+c->station_count, stations) << c->name;
    int64_t held = 0;
    for (uint32_t k = 0; k < PoolUsedCount(g_PlayerPool); ++k) {
      const int32_t h = static_cast<Player*>(PoolGetNthUsed(g_PlayerPool, k))->holdings[n];
      if (h > 0) held += h;
    }
    EXPECT_LE(held, +c->shares_outstanding) << c->name;
  }
  for (uint32_t k = 0; k < PoolUsedCount(g_PlayerPool); ++k)
    for (uint32_t n = ActiveCompanyCount(); n < 36; ++n)
      EXPECT_EQ(+static_cast<Player*>(PoolGetNthUsed(g_PlayerPool, k))->holdings[n], 0) << "slot " << n;
}

void Trade(uint32_t player, uint32_t company) {
  CmdTradeShares c{};
  CommandInit(&c, kCmdTradeShares);
  c.player = static_cast<int8_t>(player);
  c.company = static_cast<uint8_t>(company);
  c.direction = 1;
  c.margin = 0;
  CommandSubmit(&c.header);
}

double TrainRevenue(uint32_t owner) {
  double sum = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id))
    if (GetTrain(id)->owner == owner) {
      uint32_t life[4];
      std::memcpy(life, GetTrain(id)->revenue_life, sizeof life);
      for (uint32_t r : life) sum += r;
    }
  return sum;
}

TEST(Takeover, ControlBoughtAndMergedKeepsTheWorldWholeAndTheTrainsRunning) {
  AiWorld world(7001, 96);
  ASSERT_TRUE(world.Setup(4)) << world.failure;
  AiWorld::PlayDays(336);
  ExpectWholeWorld();
  const uint32_t ours = world.game().company;
  const uint32_t me = GetCompany(ours)->chairman;
  // The computer company with the most trains is the prize.
  uint32_t prize = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n) {
    const Company* c = ActiveCompanyNth(n);
    if (c->id != ours && (!prize || c->train_count > GetCompany(prize)->train_count)) prize = c->id;
  }
  ASSERT_NE(prize, 0u);
  ASSERT_GT(+GetCompany(prize)->train_count, 0u);
  const uint32_t prizeTrains = GetCompany(prize)->train_count, ourTrains = GetCompany(ours)->train_count;
  const uint32_t prizeStations = GetCompany(prize)->station_count, ourStations = GetCompany(ours)->station_count;

  // Control bought lot by lot on the market, as the stock screen's clicks do.
  GetPlayer(me)->cash = 2.0e9;
  // The game's options: trading in any company, the year-end's board actions.
  g_GameState.share_buying = 1;
  g_GameState.company_year_end = 1;
  for (int i = 0; i < 400 && PlayerShareOfCompany(GetCompany(prize), GetPlayer(me)) <= 0.5; ++i) Trade(me, prize);
  ASSERT_GT(PlayerShareOfCompany(GetCompany(prize), GetPlayer(me)), 0.5);
  EXPECT_EQ(CompanyChairLink(GetCompany(prize), GetPlayer(me)), kLinkTakeTheChair);
  ExpectWholeWorld();

  // Our company buys it at the lowest price offered; the holder of the
  // majority chairs the buyer and so votes for it unasked.
  Company* buyer = GetCompany(ours);
  CompanyPostBalance(buyer, kBalanceCash, 1.0e9);
  const int32_t price = static_cast<int32_t>(CompanyStockPrice(GetCompany(prize), 0, 0));
  const int32_t sharesOut = GetCompany(prize)->shares_outstanding;
  const int32_t myShares = GetPlayer(me)->holdings[CompanyListIndex(GetCompany(prize))];
  const double myCash = GetPlayer(me)->cash;
  const double buyerCash = CompanyBalanceItem(buyer, kBalanceCash);
  const double prizeCash = CompanyBalanceItem(GetCompany(prize), kBalanceCash);
  const uint32_t companies = ActiveCompanyCount();
  CmdMergerOffer offer{};
  CommandInit(&offer, kCmdMergerOffer);
  offer.offering_company = static_cast<uint8_t>(ours);
  offer.target_company = static_cast<uint8_t>(prize);
  offer.price = static_cast<uint16_t>(price);
  ASSERT_EQ(MergerOfferRefusal(buyer, GetCompany(prize), price), 0);
  CommandSubmit(&offer.header);

  ASSERT_FALSE(GetCompany(prize)->active);
  EXPECT_EQ(ActiveCompanyCount(), companies - 1);
  EXPECT_DOUBLE_EQ(+GetPlayer(me)->cash, myCash + double{1.0} * myShares * price);
  EXPECT_DOUBLE_EQ(CompanyBalanceItem(GetCompany(ours), kBalanceCash),
                   buyerCash + prizeCash - double{1.0} * sharesOut * price);
  EXPECT_EQ(+GetCompany(ours)->train_count, ourTrains + prizeTrains);
  EXPECT_EQ(+GetCompany(ours)->station_count, ourStations + prizeStations);
  ExpectWholeWorld();

  // The trains taken over keep earning for their new owner.
  const double revenue = TrainRevenue(ours);
  AiWorld::PlayDays(112);
  EXPECT_GT(TrainRevenue(ours), revenue);
  ExpectWholeWorld();
}

// On the same world: with a majority bought the chair is taken, not asked
// for (the request is refused as the screen does not offer it); a
// bankruptcy of a company held leaves the holdings as they were among half
// as many shares again.
TEST(Takeover, AMajorityTakesTheChairAndABankruptcyKeepsTheHoldings) {
  AiWorld world(7001, 96);
  ASSERT_TRUE(world.Setup(4)) << world.failure;
  AiWorld::PlayDays(336);
  const uint32_t ours = world.game().company;
  const uint32_t me = GetCompany(ours)->chairman;
  uint32_t prize = 0;
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n)
    if (ActiveCompanyNth(n)->id != ours) prize = ActiveCompanyNth(n)->id;
  ASSERT_NE(prize, 0u);
  const uint32_t formerChair = GetCompany(prize)->chairman;
  GetPlayer(me)->cash = 2.0e9;
  g_GameState.share_buying = 1;
  g_GameState.company_year_end = 1;
  for (int i = 0; i < 400 && PlayerShareOfCompany(GetCompany(prize), GetPlayer(me)) <= 0.5; ++i) Trade(me, prize);
  ASSERT_GT(PlayerShareOfCompany(GetCompany(prize), GetPlayer(me)), 0.5);

  CmdChairmanVoteRequest ask{};
  CommandInit(&ask, kCmdChairmanVoteRequest);
  ask.company = static_cast<uint8_t>(prize);
  ask.player = static_cast<uint8_t>(me);
  CommandSubmit(&ask.header);
  EXPECT_EQ(+GetCompany(prize)->chairman, formerChair);
  CmdNewChairman take{};
  CommandInit(&take, kCmdNewChairman);
  take.player = static_cast<int8_t>(me);
  take.company = static_cast<int8_t>(prize);
  CommandSubmit(&take.header);
  EXPECT_EQ(+GetCompany(prize)->chairman, me);
  EXPECT_EQ(+GetPlayer(me)->chaired_company, prize);
  // He left the chair of his own company for it, and the former chairman
  // chairs nothing.
  EXPECT_EQ(+GetCompany(ours)->chairman, 0u);
  EXPECT_EQ(+GetPlayer(formerChair)->chaired_company, 0u);
  ExpectWholeWorld();

  const int32_t position = CompanyListIndex(GetCompany(prize));
  const int32_t held = GetPlayer(me)->holdings[position];
  const int32_t before = GetCompany(prize)->shares_outstanding;
  CompanyDeclareBankruptcy(GetCompany(prize));
  EXPECT_EQ(+GetCompany(prize)->shares_outstanding, before * 3 / 2 / 1000 * 1000);
  EXPECT_EQ(+GetPlayer(me)->holdings[position], held);
  EXPECT_TRUE(CompanyInPlay(GetCompany(prize)));
  ExpectWholeWorld();
  AiWorld::PlayDays(56);
  ExpectWholeWorld();
}

}  // namespace

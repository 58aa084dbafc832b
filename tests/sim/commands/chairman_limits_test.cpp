// A company's own chairman is held to every limit of the screen that sends
// his command: a table of his finance and company commands at and just past
// each limit, run on a machine alone and in lock-step (sent by the client's
// chairman to the host, which runs its batch, and the same batch on the
// client). Past a limit the command changes nothing anywhere and is said
// once in the log with its type and sender; at the limit it is taken.
//
// Player 1 (the host's) chairs company 1; player 2 (the client's) chairs
// company 2, which acts in every row. Company 2 has 100,000 shares out, of
// which its chairman holds 40,000; company 1 has 10,000. Both earn $2 a
// share a year and keep their value in stations, so moving cash changes no
// share price.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/company_founding.h"
#include "economy/finance/credit_rating.h"
#include "economy/finance/safe_dividend.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "economy/votes/vote_slots.h"
#include "economy/votes/votes.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "scenario/game_file_header.h"
#include "sim/commands/construction_rules.h"
#include "sim/trains/train.h"
#include "tests/sim/commands/command_world.h"
#include "tests/support/world_hash.h"
#include "tests/support/world_records.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_heights.h"
#include "world/state/calendar.h"
#include "world/state/rosters.h"
#include "world/towns/territory.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_route.h"

using cdv_test::CommandWorld;
using cdv_test::HandlerCalls;
using cdv_test::TraceLog;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int32_t kYear = 1850;
constexpr double kCompanyValue = 1e7;  // cash and stations of each company

// A command of type T made with CommandInit and filled in.
template <class T>
Bytes Cmd(uint32_t type, const std::function<void(T&)>& fill) {
  T c;
  CommandInit(&c, type);
  fill(c);
  Bytes bytes(sizeof c);
  std::memcpy(bytes.data(), &c, sizeof c);
  return bytes;
}

// The records a row arranges and names.
struct Ids {
  uint32_t hostPlayer = 0, player = 0, hostCompany = 0, company = 0;
  uint32_t industry = 0, territory = 0, train = 0, vote = 0;
  int32_t siteX = -1, siteY = -1;  // a free site for a station
  Company* Own() const { return GetCompany(company); }
  Company* Other() const { return GetCompany(hostCompany); }
  Player* Chairman() const { return GetPlayer(player); }
};

struct Limit {
  std::string what;
  std::function<void(Ids&)> arrange;
  std::function<Bytes(const Ids&)> command;
  bool taken;
  // What is measured from the minute the command runs at, set at that minute.
  std::function<void(const Ids&)> atRun = nullptr;
};

// Cash moved into or out of stations: the company's value stays.
void SetCash(Company* c, double cash) {
  c->balance[kBalanceCash] = cash;
  c->balance[kBalanceStations] = kCompanyValue - cash;
}
void Hold(const Ids& id, uint32_t company, int32_t shares, uint32_t player = 0) {
  GetPlayer(player ? player : id.player)->holdings[CompanyListIndex(GetCompany(company))] = shares;
}

// What one run of a row did.
struct Outcome {
  bool handled = false;
  uint64_t before = 0, after = 0;
  size_t said = 0;  // refusals said for the row's type
};

class ChairmansOwnCommands : public CommandWorld {
 protected:
  Ids id;

  // A fresh world arranged for the row; with own set, a session seen from
  // that machine (the host's first, empty batch sent).
  void Fresh(const Limit& row, uint32_t own) {
    TearDown();
    SetUp();
    if (own) OpenSession(own);
    SetRandomSeed(20261215);  // every machine's world starts alike
    id = Ids{};
    id.hostPlayer = AddPlayer(kHostId);
    id.player = AddPlayer(kClientId);
    id.hostCompany = AddCompany(id.hostPlayer);
    id.company = AddCompany(id.player);
    g_GameState.date.year = kYear;
    g_GameState.date.month = 6;
    g_GameState.date.day = 1;
    for (Company* c : {id.Own(), id.Other()}) {
      c->founding_year = kYear - 10;
      c->launch_price = 10.0f;
      SetDateRecord(&c->last_stock_issue, 1800, 1, 1, 0, 0);
      SetCash(c, kCompanyValue / 2);
      // Earnings and revenue of $2 and $10 a share in each of the last ten
      // years give the shares a price.
      for (int k = 0; k < 10; ++k) c->statistics_history[k][3] = 2.0, c->statistics_history[k][2] = 10.0;
    }
    id.Own()->shares_outstanding = 100000;
    id.Other()->shares_outstanding = 10000;
    Hold(id, id.company, 40000);
    id.industry = CreateBuilding(20, 20, KindType(1), 0, -1, 0, 0);
    g_CurrentPlayerId = static_cast<int32_t>(id.hostPlayer);
    g_CurrentCompanyId = static_cast<int32_t>(id.hostCompany);
    row.arrange(id);
    if (own == kHostId) {
      CommandSendBatch();
      TakeSent();
    }
  }
  // The first building type of a kind, -1 for none.
  static int32_t KindType(int kind) {
    for (int32_t t = 0; t < kBuildingTypeCount; ++t)
      if (g_BuildingTypes[t].kind == kind) return t;
    return -1;
  }
  // The hash of the world as the command will find it.
  static uint64_t HashAt(uint32_t minute) {
    g_GameState.clock = minute;
    return cdv_test::WorldFullHash();
  }
  static size_t Said(const std::string& out, uint32_t type, int32_t sender) {
    const std::string line = "Command " + std::to_string(type) + " from player " + std::to_string(sender) + " refused";
    size_t n = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++n;
    return n;
  }
  static uint32_t TypeOf(const Bytes& b) { return reinterpret_cast<const GameCommand*>(b.data())->type; }
  // Whether the executor reached an operation (the clock and the pump that
  // brought the command there aside).
  static bool Handled() {
    for (const std::string& line : HandlerCalls())
      if (line.rfind("AdvanceGameClock ", 0) != 0 && line.rfind("CommandPumpQueue ", 0) != 0) return true;
    return false;
  }

  // The command submitted on a machine alone.
  Outcome Alone(const Limit& row) {
    Fresh(row, 0);
    const Bytes bytes = row.command(id);
    if (row.atRun) row.atRun(id);
    Outcome o;
    o.before = HashAt(g_GameState.clock);
    TraceLog().clear();
    testing::internal::CaptureStdout();
    CommandSubmit(reinterpret_cast<const GameCommand*>(bytes.data()));
    o.said = Said(testing::internal::GetCapturedStdout(), TypeOf(bytes), NetGetHostId());
    o.handled = Handled();
    o.after = cdv_test::WorldFullHash();
    return o;
  }

  // Runs the ready queue at the minute of its first command, sent by that
  // machine.
  Outcome RunQueued(const Limit& row, const Bytes& bytes, uint32_t sender = kClientId) {
    Outcome o;
    const GameCommand* first = CommandQueueFirst();
    g_GameState.clock = first ? first->execute_at : g_GameState.clock;
    if (row.atRun) row.atRun(id);
    o.before = HashAt(g_GameState.clock);
    TraceLog().clear();
    testing::internal::CaptureStdout();
    CommandPumpQueue();
    o.said = Said(testing::internal::GetCapturedStdout(), TypeOf(bytes), static_cast<int32_t>(sender));
    o.handled = Handled();
    o.after = cdv_test::WorldFullHash();
    return o;
  }

  // The client's chairman sends the command to the host, which batches it
  // and runs the batch; the batch is kept for the client.
  Outcome OnHost(const Limit& row, std::vector<Bytes>* batches) {
    Fresh(row, kHostId);
    Bytes bytes = row.command(id);
    Bytes wire = bytes;
    GameCommand* c = reinterpret_cast<GameCommand*>(wire.data());
    SwapGameCommand(c, c);
    for (int w = 0; w < 3; ++w) {
      uint32_t v;
      std::memcpy(&v, &wire[4 * w], 4);
      cdv::WriteLE32(&wire[4 * w], v);
    }
    ReceiveMessage(kNetMessageCommand, static_cast<int32_t>(kClientId), wire.data(),
                   static_cast<uint32_t>(wire.size()));
    for (const NetLoopbackMessage& m : TakeSent())
      if (m.type == kNetMessageBatch) batches->push_back(m.body);
    EXPECT_EQ(QueuedCount(), 1u) << row.what << ": the host did not take the chairman's command";
    return RunQueued(row, bytes);
  }

  // The host's own command, batched and run by the host; the batch is kept
  // for the client.
  Outcome HostsOwn(const Limit& row, std::vector<Bytes>* batches) {
    Fresh(row, kHostId);
    const Bytes bytes = row.command(id);
    CommandSubmit(reinterpret_cast<const GameCommand*>(bytes.data()));
    CommandSendBatch();
    for (const NetLoopbackMessage& m : TakeSent())
      if (m.type == kNetMessageBatch) batches->push_back(m.body);
    EXPECT_EQ(QueuedCount(), 1u) << row.what << ": the host did not batch its own command";
    return RunQueued(row, bytes, kHostId);
  }

  // The host's batch received and run by the client.
  Outcome OnClient(const Limit& row, const std::vector<Bytes>& batches, uint32_t sender = kClientId) {
    Fresh(row, kClientId);
    CommandClearBatchHistory();
    CommandRecordBatchId(1);  // the first (empty) batch came already
    for (const Bytes& b : batches)
      ReceiveMessage(kNetMessageBatch, static_cast<int32_t>(kHostId), b.data(), static_cast<uint32_t>(b.size()));
    EXPECT_EQ(QueuedCount(), 1u) << row.what;
    return RunQueued(row, row.command(id), sender);
  }

  void Check(const Limit& row, const Outcome& o, const char* where) {
    SCOPED_TRACE(row.what + std::string(" (") + where + ")");
    if (row.taken) {
      // A record the executor changes itself (a station's name) leaves no
      // handler call: the world tells.
      EXPECT_TRUE(o.handled || o.before != o.after) << "refused at the limit";
      EXPECT_EQ(o.said, 0u);
    } else {
      EXPECT_FALSE(o.handled) << "taken past the limit";
      EXPECT_EQ(o.before, o.after) << "a refused command changed the world";
      EXPECT_EQ(o.said, 1u) << "the refusal is said once";
    }
  }

  void RunTable(const std::vector<Limit>& rows) {
    for (const Limit& row : rows) {
      Check(row, Alone(row), "alone");
      std::vector<Bytes> batches;
      const Outcome host = OnHost(row, &batches);
      Check(row, host, "host");
      const Outcome client = OnClient(row, batches);
      Check(row, client, "client");
      EXPECT_EQ(host.before, client.before) << row.what;
      EXPECT_EQ(host.after, client.after) << row.what << ": the machines differ";
    }
  }
};

Bytes Bond(const Ids& id, uint32_t amount, int8_t years) {
  return Cmd<CmdIssueBond>(kCmdIssueBond, [&](CmdIssueBond& c) {
    c.company = static_cast<int8_t>(id.company), c.amount = amount, c.years = years;
  });
}
// The minimum credit rating for new bonds set to the company's rating, plus
// the given grades.
void RatingMinimum(const Ids& id, int grades) {
  g_GameState.bond_rating_minimum = std::trunc(CompanyCreditRating(id.Own(), 0)) + static_cast<float>(grades);
}

std::vector<Limit> BondRows() {
  auto none = [](Ids& id) { RatingMinimum(id, 0); };
  return {
      {"the dialog's bond of 500,000 for 30 years", none, [](const Ids& id) { return Bond(id, 500000, 30); }, true},
      {"a bond of 500,001", none, [](const Ids& id) { return Bond(id, 500001, 30); }, false},
      {"a bond of 499,999", none, [](const Ids& id) { return Bond(id, 499999, 30); }, false},
      {"a bond for 31 years", none, [](const Ids& id) { return Bond(id, 500000, 31); }, false},
      {"2,000,000,000 for a year", none, [](const Ids& id) { return Bond(id, 2000000000, 1); }, false},
      {"a bond while game rule 6 is off",
       [](Ids& id) {
         RatingMinimum(id, 0);
         g_GameState.option_flags[6] = 0;
       },
       [](const Ids& id) { return Bond(id, 500000, 30); }, false},
      {"a rating one grade below the minimum", [](Ids& id) { RatingMinimum(id, 1); },
       [](const Ids& id) { return Bond(id, 500000, 30); }, false},
      {"the 20th bond",
       [](Ids& id) {
         RatingMinimum(id, 0);
         id.Own()->bond_count = 19;
       },
       [](const Ids& id) { return Bond(id, 500000, 30); }, true},
      {"a 21st bond",
       [](Ids& id) {
         RatingMinimum(id, 0);
         id.Own()->bond_count = 20;
       },
       [](const Ids& id) { return Bond(id, 500000, 30); }, false},
  };
}


Bytes Bankruptcy(const Ids& id) {
  return Cmd<CmdDeclareBankruptcy>(kCmdDeclareBankruptcy, [&](CmdDeclareBankruptcy& c) {
    c.company = static_cast<int8_t>(id.company);
  });
}
// Founded that many years ago, bankrupt that many years ago, with a net
// result in each of the two years before this one.
std::function<void(const Ids&)> Record(int32_t founded, int32_t bankrupt, double twoYearsAgo, double lastYear) {
  return [=](const Ids& id) {
    Company* c = id.Own();
    c->founding_year = kYear - founded;
    c->bankruptcy_year = kYear - bankrupt;
    c->income_history[CompanyHistoryIndex(kYear - 2)][kIncomeFreight] = twoYearsAgo;
    c->income_history[CompanyHistoryIndex(kYear - 1)][kIncomeFreight] = lastYear;
  };
}

std::vector<Limit> BankruptcyRows() {
  return {
      {"founded two years ago with two loss years", Record(2, 40, -1, -1), Bankruptcy, true},
      {"two years of no profit", Record(2, 40, 0, 0), Bankruptcy, true},
      {"founded last year", Record(1, 40, -1, -1), Bankruptcy, false},
      {"founded this year (the issue's case)", Record(0, 40, 0, 0), Bankruptcy, false},
      {"five years after the last", Record(10, 5, -1, -1), Bankruptcy, true},
      {"four years after the last", Record(10, 4, -1, -1), Bankruptcy, false},
      {"a profit two years ago", Record(10, 40, 1, -1), Bankruptcy, false},
      {"a profit last year", Record(10, 40, -1, 1), Bankruptcy, false},
      {"game rule 3 off",
       [](const Ids& id) {
         Record(10, 40, -1, -1)(id);
         g_GameState.option_flags[3] = 0;
       },
       Bankruptcy, false},
  };
}

// The company's price for a trade of that many shares, as of now.
double PriceAfter(Company* c, int32_t shares) {
  c->value_stamp = 0;
  return CompanyStockPrice(c, shares, 0);
}
Bytes Stock(const Ids& id, int32_t count) {
  return Cmd<CmdIssueStock>(kCmdIssueStock, [&](CmdIssueStock& c) { c.company = static_cast<int8_t>(id.company), c.count = count; });
}
// Earnings per share set so that an issue of the company's block (5000
// shares, sold at the price after 3500 shares' pressure) fetches that many
// whole dollars a share.
void IssuePrice(const Ids& id, int32_t dollars) {
  Company* c = id.Own();
  auto price = [&](double earnings) {
    for (int k = 0; k < 10; ++k) c->statistics_history[k][3] = earnings;
    return std::trunc(PriceAfter(c, -3500));
  };
  double low = 0.0, high = 100.0;
  ASSERT_LT(price(low), dollars);
  ASSERT_GE(price(high), dollars);
  for (int step = 0; step < 60; ++step) {
    const double mid = (low + high) / 2;
    (price(mid) >= dollars ? high : low) = mid;
  }
  ASSERT_EQ(price(high), dollars);
}
// The last issue that many minutes before today.
std::function<void(Ids&)> IssuedBefore(int32_t minutes) {
  return [=](Ids& id) { DateAddMinutes(&id.Own()->last_stock_issue, g_GameState.date, -minutes); };
}
// The cost of buying back that many shares at the price after 70 percent of
// them, with the brokerage fee.
double BuyBackCost(const Ids& id, int32_t shares) {
  return std::trunc(PriceAfter(id.Own(), static_cast<int32_t>(shares * 0.7))) * shares *
         (1.0 + g_GameState.share_fee_rate);
}

std::vector<Limit> BuyBackRows() {
  auto none = [](Ids&) {};
  auto thinFloat = [](Ids& id) { Hold(id, id.company, 97000); };  // 3000 left
  return {
      {"a buy-back of the block", none, [](const Ids& id) { return Stock(id, -5000); }, true},
      {"a share more than the block", none, [](const Ids& id) { return Stock(id, -5001); }, false},
      {"the float under the block", thinFloat, [](const Ids& id) { return Stock(id, -3000); }, true},
      {"a share more than the float", thinFloat, [](const Ids& id) { return Stock(id, -3001); }, false},
      {"32,000 of 33,000 with the chairman holding 20,000",
       [](Ids& id) {
         id.Own()->shares_outstanding = 33000;
         Hold(id, id.company, 20000);
       },
       [](const Ids& id) { return Stock(id, -32000); }, false},
      {"cash for 2000 at 1.2 times the price",
       [](Ids& id) { SetCash(id.Own(), std::trunc(PriceAfter(id.Own(), 3500)) * 1.2 * 2000 + 1); },
       [](const Ids& id) { return Stock(id, -2000); }, true},
      {"a share more than that cash buys",
       [](Ids& id) { SetCash(id.Own(), std::trunc(PriceAfter(id.Own(), 3500)) * 1.2 * 2000 + 1); },
       [](const Ids& id) { return Stock(id, -2001); }, false},
      {"cash for the least block with its fee", [](Ids& id) { SetCash(id.Own(), BuyBackCost(id, 1000)); },
       [](const Ids& id) { return Stock(id, -1000); }, true},
      {"a dollar short of it", [](Ids& id) { SetCash(id.Own(), BuyBackCost(id, 1000) - 1); },
       [](const Ids& id) { return Stock(id, -1000); }, false},
      {"every share out",
       [](Ids& id) {
         id.Own()->shares_outstanding = 1000;
         Hold(id, id.company, 0);
       },
       [](const Ids& id) { return Stock(id, -1000); }, false},
      {"game rule 5 off", [](Ids&) { g_GameState.option_flags[5] = 0; },
       [](const Ids& id) { return Stock(id, -5000); }, false},
  };
}

std::vector<Limit> StockIssueRows() {
  auto none = [](Ids&) {};
  return {
      {"an issue of the block", none, [](const Ids& id) { return Stock(id, 5000); }, true},
      {"a share more than the block", none, [](const Ids& id) { return Stock(id, 5001); }, false},
      {"a year after the last issue", IssuedBefore(static_cast<int32_t>(kMinutesPerYear)),
       [](const Ids& id) { return Stock(id, 5000); }, true},
      {"a minute less", IssuedBefore(static_cast<int32_t>(kMinutesPerYear) - 1),
       [](const Ids& id) { return Stock(id, 5000); }, false},
      {"an issue price of 5", [](Ids& id) { IssuePrice(id, 5); }, [](const Ids& id) { return Stock(id, 5000); }, true},
      {"an issue price of 4", [](Ids& id) { IssuePrice(id, 4); }, [](const Ids& id) { return Stock(id, 5000); }, false},
      {"game rule 4 off", [](Ids&) { g_GameState.option_flags[4] = 0; },
       [](const Ids& id) { return Stock(id, 5000); }, false},
  };
}

// The target's share price in whole dollars, as the offer dialog starts.
int32_t TargetBase(const Ids& id) { return static_cast<int32_t>(std::trunc(PriceAfter(id.Other(), 0))); }
Bytes Offer(const Ids& id, int32_t price) {
  return Cmd<CmdMergerOffer>(kCmdMergerOffer, [&](CmdMergerOffer& c) {
    c.offering_company = static_cast<uint8_t>(id.company), c.target_company = static_cast<uint8_t>(id.hostCompany);
    c.price = static_cast<uint16_t>(price);
  });
}

std::vector<Limit> MergerRows() {
  // The offer link stands under the year-end option.
  auto none = [](Ids& id) {
    g_GameState.company_year_end = 1;
    ASSERT_GT(TargetBase(id), 2);
  };
  return {
      {"an offer at the target's price", none, [](const Ids& id) { return Offer(id, TargetBase(id)); }, true},
      {"a dollar below it", none, [](const Ids& id) { return Offer(id, TargetBase(id) - 1); }, false},
      {"at twice the price", none, [](const Ids& id) { return Offer(id, 2 * TargetBase(id)); }, true},
      {"a dollar above twice the price", none, [](const Ids& id) { return Offer(id, 2 * TargetBase(id) + 1); }, false},
      {"a dollar a share", none, [](const Ids& id) { return Offer(id, 1); }, false},
      {"cash for every share of the target",
       [none](Ids& id) {
         none(id);
         SetCash(id.Own(), static_cast<double>(TargetBase(id)) * id.Other()->shares_outstanding);
       },
       [](const Ids& id) { return Offer(id, TargetBase(id)); }, true},
      {"a dollar short of it",
       [none](Ids& id) {
         none(id);
         SetCash(id.Own(), static_cast<double>(TargetBase(id)) * id.Other()->shares_outstanding - 1);
       },
       [](const Ids& id) { return Offer(id, TargetBase(id)); }, false},
      {"a year after a rejected offer", none, [](const Ids& id) { return Offer(id, TargetBase(id)); }, true,
       [](const Ids& id) { id.Own()->last_merger_attempt = g_GameState.clock - kMinutesPerYear; }},
      {"a minute less", none, [](const Ids& id) { return Offer(id, TargetBase(id)); }, false,
       [](const Ids& id) { id.Own()->last_merger_attempt = g_GameState.clock - (kMinutesPerYear - 1); }},
      {"game rule 11 off",
       [none](Ids& id) {
         none(id);
         g_GameState.option_flags[11] = 0;
       },
       [](const Ids& id) { return Offer(id, TargetBase(id)); }, false},
      {"the year-end option off",
       [none](Ids& id) {
         none(id);
         g_GameState.company_year_end = 0;
       },
       [](const Ids& id) { return Offer(id, TargetBase(id)); }, false},
  };
}

Bytes AskForTheChair(const Ids& id, uint32_t company) {
  return Cmd<CmdChairmanVoteRequest>(kCmdChairmanVoteRequest, [&](CmdChairmanVoteRequest& c) {
    c.company = static_cast<uint8_t>(company), c.player = static_cast<uint8_t>(id.player);
  });
}
// The chairman of company 2 holding that many of company 1's 10,000 shares,
// with the year-end option on.
std::function<void(Ids&)> Holding(int32_t shares) {
  return [=](Ids& id) {
    g_GameState.company_year_end = 1;
    Hold(id, id.hostCompany, shares);
  };
}

std::vector<Limit> ChairmanRequestRows() {
  auto ask = [](const Ids& id) { return AskForTheChair(id, id.hostCompany); };
  return {
      {"a tenth of the shares", Holding(1000), ask, true},
      {"a share less", Holding(999), ask, false},
      {"half of them", Holding(5000), ask, true},
      {"more than half (the chair is his to take)", Holding(5001), ask, false},
      {"his own company", Holding(1000), [](const Ids& id) { return AskForTheChair(id, id.company); }, false},
      {"a year after his last failed bid", Holding(1000), ask, true,
       [](const Ids& id) { id.Chairman()->last_failed_bid = g_GameState.clock - kMinutesPerYear; }},
      {"a minute less", Holding(1000), ask, false,
       [](const Ids& id) { id.Chairman()->last_failed_bid = g_GameState.clock - (kMinutesPerYear - 1); }},
      {"game rule 18 off",
       [](Ids& id) {
         Holding(1000)(id);
         g_GameState.option_flags[18] = 0;
       },
       ask, false},
      {"the year-end option off",
       [](Ids& id) {
         Holding(1000)(id);
         g_GameState.company_year_end = 0;
       },
       ask, false},
  };
}

Bytes Deal(const Ids& id, uint32_t building, uint8_t buy) {
  return Cmd<CmdBuySellIndustry>(kCmdBuySellIndustry, [&](CmdBuySellIndustry& c) {
    c.company = static_cast<int8_t>(id.company), c.building = building, c.buy = buy;
  });
}
// Industries for sale (the game's industry option 2, game rule 16 on) and
// the track right where the industry stands.
void ForSale(Ids& id) {
  g_GameState.option_level = 2;
  g_GameState.option_flags[16] = 1;
  id.Own()->territories[GetBuilding(id.industry)->territory].access |= kAccessTrack;
}
double Value(const Ids& id) { return BuildingValue(id.industry, static_cast<int32_t>(id.company)); }

std::vector<Limit> IndustryRows() {
  auto buy = [](const Ids& id) { return Deal(id, id.industry, 1); };
  auto sell = [](const Ids& id) { return Deal(id, id.industry, 0); };
  std::vector<Limit> rows = {
      {"an industry for sale", ForSale, buy, true},
      {"the game's industry option 1",
       [](Ids& id) {
         ForSale(id);
         g_GameState.option_level = 1;
       },
       buy, false},
      {"game rule 16 off",
       [](Ids& id) {
         ForSale(id);
         g_GameState.option_flags[16] = 0;
       },
       buy, false},
      {"no track right there",
       [](Ids& id) {
         ForSale(id);
         id.Own()->territories[GetBuilding(id.industry)->territory].access = 0;
       },
       buy, false},
      {"cash of its value",
       [](Ids& id) {
         ForSale(id);
         SetCash(id.Own(), Value(id));
       },
       buy, true},
      {"a dollar short of it",
       [](Ids& id) {
         ForSale(id);
         SetCash(id.Own(), Value(id) - 1);
       },
       buy, false},
      {"one another company owns",
       [](Ids& id) {
         ForSale(id);
         GetBuilding(id.industry)->owner = static_cast<uint16_t>(id.hostCompany);
       },
       buy, false},
      {"selling its own",
       [](Ids& id) {
         ForSale(id);
         GetBuilding(id.industry)->owner = static_cast<uint16_t>(id.company);
       },
       sell, true},
      {"selling another's",
       [](Ids& id) {
         ForSale(id);
         GetBuilding(id.industry)->owner = static_cast<uint16_t>(id.hostCompany);
       },
       sell, false},
      {"a deal of 7", ForSale, [](const Ids& id) { return Deal(id, id.industry, 7); }, false},
  };
  // Houses, barracks, depots and the like are never for sale.
  for (int kind : {18, 38, 39, 43, 44, 47, 48})
    rows.push_back({"a building of kind " + std::to_string(kind),
                    [kind](Ids& id) {
                      ForSale(id);
                      Building* b = GetBuilding(id.industry);
                      b->kind = static_cast<uint8_t>(kind);
                    },
                    buy, false});
  return rows;
}

Bytes Trade(const Ids& id, uint32_t company, int8_t direction, uint8_t margin = 0) {
  return Cmd<CmdTradeShares>(kCmdTradeShares, [&](CmdTradeShares& c) {
    c.player = static_cast<int8_t>(id.player), c.company = static_cast<uint8_t>(company), c.direction = direction;
    c.margin = margin;
  });
}
Bytes Resign(const Ids& id, uint32_t company) {
  return Cmd<CmdChairmanResign>(kCmdChairmanResign, [&](CmdChairmanResign& c) {
    c.player = static_cast<int8_t>(id.player), c.company = static_cast<int8_t>(company);
  });
}
Bytes Dividend(const Ids& id, float dividend) {
  return Cmd<CmdSetDividend>(kCmdSetDividend, [&](CmdSetDividend& c) {
    c.company = static_cast<int8_t>(id.company), c.dividend = dividend;
  });
}
// The most the dividend box offers: the company's safe dividend, at least
// five cents, or the dividend now when that is more.
float Ceiling(const Ids& id) {
  const double max = std::max<double>(CompanySafeDividend(id.Own()), 0.05);
  return static_cast<float>(std::max<double>(max, id.Own()->dividend));
}
Bytes Repay(const Ids& id, int16_t bond) {
  return Cmd<CmdRepayBond>(kCmdRepayBond, [&](CmdRepayBond& c) { c.company = static_cast<int8_t>(id.company), c.bond = bond; });
}
// One bond of 100,000 and cash of that many dollars.
std::function<void(Ids&)> OneBond(double cash) {
  return [=](Ids& id) {
    Company* c = id.Own();
    c->bond_count = 1;
    c->bonds[0].amount = 100000;
    c->bonds[0].maturity_year = kYear + 10;
    c->balance[kBalanceBonds] = -100000;
    SetCash(c, cash);
  };
}

std::vector<Limit> SmallGapRows() {
  auto holds = [](Ids& id) { Hold(id, id.hostCompany, 5000); };
  auto sale = [](const Ids& id) { return Trade(id, id.hostCompany, -1); };
  auto dividendAt = [](float d) { return [d](const Ids& id) { return Dividend(id, d); }; };
  return {
      {"a sale of shares held", holds, sale, true},
      {"a sale with game rule 0 off",
       [](Ids& id) {
         Hold(id, id.hostCompany, 5000);
         g_GameState.option_flags[0] = 0;
       },
       sale, false},
      {"a sale of shares not held, not short", [](Ids&) {}, sale, false},
      {"the chairman resigns", [](Ids&) {}, [](const Ids& id) { return Resign(id, id.company); }, true},
      {"resigning with game rule 19 off", [](Ids&) { g_GameState.option_flags[19] = 0; },
       [](const Ids& id) { return Resign(id, id.company); }, false},
      {"resigning a chair he does not hold", [](Ids&) {}, [](const Ids& id) { return Resign(id, id.hostCompany); },
       false},
      {"the dividend box's highest", [](Ids&) {}, [](const Ids& id) { return Dividend(id, Ceiling(id)); }, true},
      {"a hair above it", [](Ids&) {},
       [](const Ids& id) { return Dividend(id, std::nextafter(Ceiling(id), 1e9f)); }, false},
      {"no dividend", [](Ids&) {}, dividendAt(0.0f), true},
      {"a negative dividend", [](Ids&) {}, dividendAt(-0.01f), false},
      {"the dividend now, above the safe one", [](Ids& id) { id.Own()->dividend = 40.0f; }, dividendAt(40.0f), true},
      {"a cent above that", [](Ids& id) { id.Own()->dividend = 40.0f; }, dividendAt(40.01f), false},
      {"a dividend with game rule 8 off", [](Ids&) { g_GameState.option_flags[8] = 0; }, dividendAt(0.0f), false},
      {"repaying with 1.02 times the bond", OneBond(102000), [](const Ids& id) { return Repay(id, 0); }, true},
      {"a dollar short of it", OneBond(101999), [](const Ids& id) { return Repay(id, 0); }, false},
      {"repaying with game rule 7 off",
       [](Ids& id) {
         OneBond(200000)(id);
         g_GameState.option_flags[7] = 0;
       },
       [](const Ids& id) { return Repay(id, 0); }, false},
  };
}

// A territory selling all four rights together at 50,000 listed, and the
// company's price for them now.
void TerritoryForSale(Ids& id) {
  Territory* t = NewPoolRecord<Territory>(g_TerritoryPool, &id.territory);
  t->id = id.territory;
  for (int k = 0; k < 4; ++k) t->access_price[k] = 50, t->for_sale[k] = 1;
  id.Own()->goodwill = 5000;
}
int32_t AccessPrice(const Ids& id) { return TerritoryAccessPrice(id.Own(), static_cast<int32_t>(id.territory), 0); }
Bytes Access(const Ids& id, int64_t price) {
  return Cmd<CmdBuyTerritoryAccess>(kCmdBuyTerritoryAccess, [&](CmdBuyTerritoryAccess& c) {
    c.company = static_cast<uint8_t>(id.company), c.territory = static_cast<uint8_t>(id.territory), c.access = 15;
    c.price = static_cast<uint32_t>(price);
  });
}

std::vector<Limit> TerritoryRows() {
  return {
      {"rights at their price", TerritoryForSale, [](const Ids& id) { return Access(id, AccessPrice(id)); }, true},
      {"a dollar below it", TerritoryForSale, [](const Ids& id) { return Access(id, AccessPrice(id) - 1); }, false},
      {"cash of the command's price",
       [](Ids& id) {
         TerritoryForSale(id);
         SetCash(id.Own(), AccessPrice(id) + 1000);
       },
       [](const Ids& id) { return Access(id, AccessPrice(id) + 1000); }, true},
      {"a dollar short of the command's price",
       [](Ids& id) {
         TerritoryForSale(id);
         SetCash(id.Own(), AccessPrice(id) + 999);
       },
       [](const Ids& id) { return Access(id, AccessPrice(id) + 1000); }, false},
  };
}

// The market's links trade one lot, up or down, plain or on margin, while
// the scenario opens the stock market.
std::vector<Limit> TradeRows() {
  auto holds = [](Ids& id) { Hold(id, id.hostCompany, 5000); };
  auto trade = [](int8_t direction, uint8_t margin) {
    return [=](const Ids& id) { return Trade(id, id.hostCompany, direction, margin); };
  };
  return {
      {"a sale", holds, trade(-1, 0), true},
      {"a sale with the stock market closed",
       [holds](Ids& id) {
         holds(id);
         g_GameState.option_flags[kToolEnableStockMarket] = 0;
       },
       trade(-1, 0), false},
      {"a trade of direction 0", holds, trade(0, 0), false},
      {"a trade of direction -2", holds, trade(-2, 0), false},
      {"a sale of margin 2", holds, trade(-1, 2), false},
  };
}

// A station placed on the first free site, for a company with the rights of
// the map's territory.
int32_t StationType() {
  for (int32_t t = 0; t < kBuildingTypeCount; ++t)
    if (g_BuildingTypes[t].kind == 0) return t;
  return -1;
}
void StationSite(Ids& id) {
  id.Own()->territories[0].access = 0x0F;
  for (int site = 0; site < 36 && id.siteX < 0; ++site) {
    const int32_t x = 8 + site % 6 * 6, y = 8 + site / 6 * 6;
    if (CanPlaceBuilding(x, y, StationType(), static_cast<int32_t>(id.company), 1, 0, 1, nullptr, nullptr, 0))
      id.siteX = x, id.siteY = y;
  }
  ASSERT_GE(id.siteX, 0);
}
Bytes PlaceStation(const Ids& id) {
  return Cmd<CmdPlaceBuilding>(kCmdPlaceBuilding, [&](CmdPlaceBuilding& c) {
    c.company = static_cast<int8_t>(id.company), c.x = static_cast<int16_t>(id.siteX);
    c.y = static_cast<int16_t>(id.siteY), c.building_type = static_cast<uint8_t>(StationType()), c.style = 0;
  });
}
std::function<void(Ids&)> StationCash(double more) {
  return [=](Ids& id) {
    StationSite(id);
    SetCash(id.Own(),
            BuildingPlacementPrice(static_cast<int32_t>(id.company), StationType(), id.siteX, id.siteY) + more);
  };
}

std::vector<Limit> BuildingRows() {
  return {
      {"a station with cash of its price", StationCash(0), PlaceStation, true},
      {"a dollar short of it", StationCash(-1), PlaceStation, false},
      {"no cash in a free-edit game",
       [](Ids& id) {
         StationCash(0)(id);
         SetCash(id.Own(), 0);
         g_GameState.free_edit = 1;
       },
       PlaceStation, true},
  };
}

// A track build over bumpy land, whose price is its track and the earthworks
// of its bed.
constexpr int16_t kTrackFrom[2] = {5, 30}, kTrackTo[2] = {15, 34};
void BumpyTrackSite(Ids& id) {
  id.Own()->track_access_everywhere = 1;
  for (int32_t vy = 25; vy <= 40; ++vy)
    for (int32_t vx = 0; vx <= 20; ++vx) SetVertexHeight(MapVertexIndex(vx, vy), (vx * 7 + vy * 13) % 23 - 11, 0);
}
Bytes LayTrackWith(const Ids& id, int electrified, int bridgeType) {
  return Cmd<CmdBuildTrack>(kCmdBuildTrack, [&](CmdBuildTrack& c) {
    c.company = static_cast<int8_t>(id.company), c.x0 = kTrackFrom[0], c.y0 = kTrackFrom[1];
    c.x1 = kTrackTo[0], c.y1 = kTrackTo[1], c.start_direction = -1, c.end_direction = -1;
    c.flags = BuildTrackCommandFlags(0, electrified, bridgeType, 0);
  });
}
Bytes LayTrack(const Ids& id) { return LayTrackWith(id, 0, 0); }
int32_t TrackPrice(const Ids& id) {
  int32_t price = 0;
  EXPECT_EQ(TrackBuildPrice(static_cast<int32_t>(id.company), kTrackFrom[0], kTrackFrom[1], kTrackTo[0], kTrackTo[1],
                            -1, -1, 0, 0, 0, &price),
            1);
  return price;
}
// The search's price of the route's track alone, without the earthworks.
int32_t TrackAlone(const Ids& id) {
  int32_t cost = 0;
  RouteSearch route;
  EXPECT_EQ(TrackBuildRoute(kTrackFrom[0], kTrackFrom[1], kTrackTo[0], kTrackTo[1], &route, 9999, 1, 0, nullptr, -1, -1,
                            static_cast<int32_t>(id.company), &cost, nullptr, 0, nullptr, 0, 0, nullptr),
            1);
  RouteSearchFree(&route);
  return cost;
}
std::function<void(Ids&)> TrackCash(std::function<double(const Ids&)> cash) {
  return [=](Ids& id) {
    BumpyTrackSite(id);
    SetCash(id.Own(), cash(id));
  };
}

std::vector<Limit> TrackRows() {
  return {
      {"track with cash of its price", TrackCash([](const Ids& id) { return TrackPrice(id); }), LayTrack, true},
      {"a dollar short of it", TrackCash([](const Ids& id) { return TrackPrice(id) - 1; }), LayTrack, false},
      {"cash for the track but not its earthworks", TrackCash([](const Ids& id) {
         EXPECT_LT(TrackAlone(id) + 1000, TrackPrice(id));
         return TrackAlone(id);
       }),
       LayTrack, false},
      {"no cash in a free-edit game",
       [](Ids& id) {
         TrackCash([](const Ids&) { return 0.0; })(id);
         g_GameState.free_edit = 1;
       },
       LayTrack, true},
  };
}

// The track panel offers electrified track once the company may buy an
// electric engine (model 58, from 1895, or earlier by its own modifier), and
// bridges of the era's types: in 1850 types 1 and 2.
constexpr int kElectricModel = 58;
std::vector<Limit> TrackChoiceRows() {
  auto electricOnOffer = [](Ids& id) {
    BumpyTrackSite(id);
    id.Own()->modifiers[127 + kElectricModel] = 1;
  };
  return {
      {"bridges of the era's second type", BumpyTrackSite, [](const Ids& id) { return LayTrackWith(id, 0, 2); }, true},
      {"bridges of a later era's type", BumpyTrackSite, [](const Ids& id) { return LayTrackWith(id, 0, 3); }, false},
      {"electrified track with an electric engine on offer", electricOnOffer,
       [](const Ids& id) { return LayTrackWith(id, 1, 1); }, true},
      {"electrified track before any electric engine", BumpyTrackSite,
       [](const Ids& id) { return LayTrackWith(id, 1, 1); }, false},
  };
}

// A train of the chairman's company with two stops, engine model 3 on offer
// (the purchase window needs two stations in the world), cash for it.
constexpr uint8_t kModel = 3;
void OwnTrain(Ids& id) {
  const uint32_t a = cdv_test::AddTestStation(id.company), b = cdv_test::AddTestStation(id.company);
  id.train = cdv_test::AddTestTrain(id.company, {a, b});
  id.Own()->modifiers[127 + kModel] = 1;
}
std::function<void(Ids&)> TrainThat(std::function<void(Train*)> state) {
  return [=](Ids& id) {
    OwnTrain(id);
    state(GetTrain(id.train));
  };
}
Bytes ScrapTrain(const Ids& id) {
  return Cmd<CmdDeleteTrain>(kCmdDeleteTrain, [&](CmdDeleteTrain& c) { c.train = static_cast<uint16_t>(id.train); });
}
Bytes NewEngine(const Ids& id) {
  return Cmd<CmdReplaceEngine>(kCmdReplaceEngine, [&](CmdReplaceEngine& c) {
    c.train = static_cast<uint16_t>(id.train), c.engine_model = kModel;
  });
}
Bytes BuyTrain(const Ids& id) {
  return Cmd<CmdCreateTrain>(kCmdCreateTrain, [&](CmdCreateTrain& c) {
    c.company = static_cast<int8_t>(id.company), c.engine_model = kModel;
  });
}
// The same, copying the route of the train of the row.
Bytes BuyTrainOnItsRoute(const Ids& id) {
  Bytes b = BuyTrain(id);
  reinterpret_cast<CmdCreateTrain*>(b.data())->source_train = static_cast<uint16_t>(id.train);
  return b;
}
Bytes CurrentStop(const Ids& id, uint8_t stop) {
  return Cmd<CmdSetTrainCurrentStop>(kCmdSetTrainCurrentStop, [&](CmdSetTrainCurrentStop& c) {
    c.train = static_cast<uint16_t>(id.train), c.stop = stop;
  });
}
Bytes Throttle(const Ids& id, uint8_t percent) {
  return Cmd<CmdSetTrainSpeed>(kCmdSetTrainSpeed, [&](CmdSetTrainSpeed& c) {
    c.train = static_cast<uint16_t>(id.train), c.percent = percent;
  });
}
Bytes RunMode(const Ids& id) {
  return Cmd<CmdSetTrainRunMode>(
      kCmdSetTrainRunMode, [&](CmdSetTrainRunMode& c) { c.train = static_cast<uint16_t>(id.train), c.run_mode = 2; });
}
// The route's first station again, at that place of the route.
Bytes StopAt(const Ids& id, uint8_t index) {
  return Cmd<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& c) {
    c.train = static_cast<uint16_t>(id.train), c.index = index;
    c.station = TrainGetStop(GetTrain(id.train), 0)->station;
  });
}
template <class T>
Bytes StopOption(uint32_t type, const Ids& id, uint8_t value) {
  return Cmd<T>(type, [&](T& c) { c.train = static_cast<uint16_t>(id.train), c.stop = 1, c.value = value; });
}

std::vector<Limit> TrainRows() {
  auto fine = [](Train*) {};
  std::vector<Limit> rows;
  const std::pair<const char*, std::function<Bytes(const Ids&)>> actions[] = {{"deleting", ScrapTrain},
                                                                              {"a new engine for", NewEngine}};
  for (const auto& [what, command] : actions) {
    const std::string w = what;
    rows.push_back({w + " a train", TrainThat(fine), command, true});
    rows.push_back({w + " a crashed train", TrainThat([](Train* t) { t->crashed = 1; }), command, false});
    rows.push_back({w + " a train broken down", TrainThat([](Train* t) { t->broken_down = 1; }), command, false});
    rows.push_back({w + " a train out of service", TrainThat([](Train* t) { t->out_of_service = 1; }), command, false});
    rows.push_back({w + " a train with game rule 11 off", TrainThat([](Train*) { g_GameState.option_flags[11] = 0; }),
                    command, false});
  }
  // The run-mode icon of a train row: a crashed, broken-down or out-of-service
  // train keeps its mode.
  rows.push_back({"a run mode for a train", TrainThat(fine), RunMode, true});
  rows.push_back({"a run mode for a crashed train", TrainThat([](Train* t) { t->crashed = 1; }), RunMode, false});
  rows.push_back(
      {"a run mode for a train broken down", TrainThat([](Train* t) { t->broken_down = 1; }), RunMode, false});
  rows.push_back(
      {"a run mode for a train out of service", TrainThat([](Train* t) { t->out_of_service = 1; }), RunMode, false});
  rows.push_back({"a new train", OwnTrain, BuyTrain, true});
  rows.push_back({"a new train where the scenario offers none",
                  [](Ids& id) {
                    OwnTrain(id);
                    g_GameState.option_flags[kToolEnableTrains] = 0;
                  },
                  BuyTrain, false});
  rows.push_back({"a new train on the route of one of its trains", OwnTrain, BuyTrainOnItsRoute, true});
  rows.push_back({"a new train on the route of another company's",
                  [](Ids& id) {
                    OwnTrain(id);
                    GetTrain(id.train)->owner = id.hostCompany;
                  },
                  BuyTrainOnItsRoute, false});
  rows.push_back({"a new train with a second word", OwnTrain,
                  [](const Ids& id) {
                    Bytes b = BuyTrain(id);
                    reinterpret_cast<CmdCreateTrain*>(b.data())->unused = 5;
                    return b;
                  },
                  false});
  rows.push_back(
      {"the second stop as the current one", OwnTrain, [](const Ids& id) { return CurrentStop(id, 1); }, true});
  rows.push_back({"a third stop of two", OwnTrain, [](const Ids& id) { return CurrentStop(id, 2); }, false});
  rows.push_back({"a stop 200 of two", OwnTrain, [](const Ids& id) { return CurrentStop(id, 200); }, false});
  // The stop list places a new stop before any of the two, or after the last.
  for (uint8_t place : {0, 1, 2})
    rows.push_back({"a stop at place " + std::to_string(place) + " of two", OwnTrain,
                    [place](const Ids& id) { return StopAt(id, place); }, true});
  for (uint8_t place : {3, 255})
    rows.push_back({"a stop at place " + std::to_string(place) + " of two", OwnTrain,
                    [place](const Ids& id) { return StopAt(id, place); }, false});
  rows.push_back({"option A 2", OwnTrain,
                  [](const Ids& id) { return StopOption<CmdSetStopOptionA>(kCmdSetStopOptionA, id, 2); }, true});
  rows.push_back({"option A 3", OwnTrain,
                  [](const Ids& id) { return StopOption<CmdSetStopOptionA>(kCmdSetStopOptionA, id, 3); }, false});
  rows.push_back({"option B 3", OwnTrain,
                  [](const Ids& id) { return StopOption<CmdSetStopOptionB>(kCmdSetStopOptionB, id, 3); }, true});
  rows.push_back({"option B 4", OwnTrain,
                  [](const Ids& id) { return StopOption<CmdSetStopOptionB>(kCmdSetStopOptionB, id, 4); }, false});
  // The throttle stands on the train screen only under game rule 9.
  rows.push_back({"full speed on the throttle", OwnTrain, [](const Ids& id) { return Throttle(id, 100); }, true});
  rows.push_back({"the throttle with game rule 9 off", TrainThat([](Train*) { g_GameState.option_flags[9] = 0; }),
                  [](const Ids& id) { return Throttle(id, 40); }, false});
  return rows;
}

// The station screen acts for a station in service: one destroyed keeps its
// record (flagged) but takes no new name and no improvement.
Bytes RenameOwnStationTo(const Ids& id, const char* name) {
  return Cmd<CmdRenameStation>(kCmdRenameStation, [&](CmdRenameStation& c) {
    c.station = static_cast<uint16_t>(TrainGetStop(GetTrain(id.train), 0)->station);
    std::strcpy(c.name, name);
  });
}
Bytes RenameOwnStation(const Ids& id) { return RenameOwnStationTo(id, "Mill Halt"); }
std::vector<Limit> StationRows() {
  auto destroyed = [](Ids& id) {
    OwnTrain(id);
    GetStation(TrainGetStop(GetTrain(id.train), 0)->station)->deleted = 1;
  };
  return {
      {"a new name for a station", OwnTrain, RenameOwnStation, true},
      {"a new name for a destroyed station", destroyed, RenameOwnStation, false},
  };
}

// The stop editor sets a car list for one stop only at a station; the list
// for every stop reaches the waypoints too.
Bytes Consist(const Ids& id, uint8_t stop, const std::vector<uint8_t>& kinds = {0}) {
  return Cmd<CmdSetStopConsist>(kCmdSetStopConsist, [&](CmdSetStopConsist& c) {
    c.train = static_cast<uint16_t>(id.train), c.stop = stop;
    std::memset(c.car_kinds, kNoCarKind, sizeof c.car_kinds);
    std::copy(kinds.begin(), kinds.end(), c.car_kinds);
  });
}
std::vector<Limit> WaypointRows() {
  auto waypoint = [](Ids& id) {
    OwnTrain(id);
    TrainGetStop(GetTrain(id.train), 1)->flags |= kStopWaypoint;
  };
  return {
      {"the cars of a station stop", waypoint, [](const Ids& id) { return Consist(id, 0); }, true},
      {"the cars of every stop", waypoint, [](const Ids& id) { return Consist(id, kEveryStop); }, true},
      {"the cars of a waypoint", waypoint, [](const Ids& id) { return Consist(id, 1); }, false},
  };
}

// The route map offers a waypoint only where track lies.
constexpr int16_t kWaypointX = 40, kWaypointY = 40;
Bytes AddWaypoint(const Ids& id) {
  return Cmd<CmdAddTrainStop>(kCmdAddTrainStop, [&](CmdAddTrainStop& c) {
    c.train = static_cast<uint16_t>(id.train), c.index = 2;
    c.waypoint_x = static_cast<uint16_t>(kStopWaypointFlag | kWaypointX), c.y = kWaypointY;
  });
}
void GroundForTrack(Ids& id) {
  OwnTrain(id);
  MapCellAt(kWaypointX, kWaypointY)->b3 |= kCellGroundFlag;
}
void TrackAtWaypoint() {
  TrackPiece piece{};
  MapCellAt(kWaypointX, kWaypointY)->track_piece = static_cast<uint16_t>(PoolAlloc(g_TrackPiecePool, &piece));
}
std::vector<Limit> WaypointTargetRows() {
  return {
      {"a waypoint on track",
       [](Ids& id) {
         GroundForTrack(id);
         TrackAtWaypoint();
       },
       AddWaypoint, true},
      {"a waypoint on ground without track", GroundForTrack, AddWaypoint, false},
      // Plain land: the ground flag marks the towns' streets, not where track goes.
      {"a waypoint on track off the streets",
       [](Ids& id) {
         OwnTrain(id);
         TrackAtWaypoint();
       },
       AddWaypoint, true},
  };
}

// The editor offers the cargo kinds in use by the year (in the alternate
// economy only those shown as themselves) and keeps the cars of the station
// stop it shows: a car of a kind it does not offer stays, none is added.
constexpr uint8_t kInUse = 0, kNotYet = 6;  // kind 6 is first carried in 1856
std::function<void(Ids&)> StopCars(uint32_t stop, std::vector<uint8_t> cars, bool waypoint = false) {
  return [=](Ids& id) {
    OwnTrain(id);
    RouteStop* s = TrainGetStop(GetTrain(id.train), stop);
    std::memset(s->car_list, kNoCarKind, sizeof s->car_list);
    std::copy(cars.begin(), cars.end(), s->car_list);
    s->car_count = static_cast<uint8_t>(cars.size());
    if (waypoint) s->flags |= kStopWaypoint;
  };
}
std::function<Bytes(const Ids&)> Cars(uint8_t stop, std::vector<uint8_t> kinds) {
  return [=](const Ids& id) { return Consist(id, stop, kinds); };
}
std::vector<Limit> CarKindRows() {
  auto alternate = [](Ids& id) {
    OwnTrain(id);
    g_GameFileHeader.alternate_economy = 1;
    g_GameState.date.year = 1900;
  };
  return {
      {"a car in use this year", OwnTrain, Cars(0, {kInUse}), true},
      {"a car not yet in use", OwnTrain, Cars(0, {kInUse, kNotYet}), false},
      {"the stop's own car not yet in use kept", StopCars(0, {kNotYet}), Cars(0, {kInUse, kNotYet}), true},
      {"a second car like the stop's own not yet in use", StopCars(0, {kNotYet}), Cars(0, {kNotYet, kNotYet}), false},
      {"a car not yet in use that another stop holds", StopCars(1, {kNotYet}), Cars(0, {kNotYet}), false},
      {"every stop keeping a station stop's car", StopCars(1, {kNotYet}), Cars(kEveryStop, {kNotYet, kInUse}), true},
      {"every stop taking a waypoint's car", StopCars(1, {kNotYet}, true), Cars(kEveryStop, {kNotYet}), false},
      {"a car shown as itself in the alternate economy", alternate, Cars(0, {42}), true},
      {"a car shown as another in the alternate economy", alternate, Cars(0, {36}), false},
      {"the cars first, then empty places", OwnTrain, Cars(0, {kInUse, kInUse, kNoCarKind}), true},
      {"a car after an empty place", OwnTrain, Cars(0, {kInUse, kNoCarKind, kInUse}), false},
  };
}

// A holder answers only a vote that waits for his answer, yes or no. The
// host's company offers for the chairman's (whose 40,000 shares he votes);
// the host's player asks for the chair of the host's company, of which the
// chairman holds 2000.
template <class T>
Bytes Answer(uint32_t type, const Ids& id, uint32_t vote, uint8_t yes) {
  return Cmd<T>(type, [&](T& c) { c.vote = vote, c.player = static_cast<uint8_t>(id.player), c.yes = yes; });
}
std::vector<Limit> VoteRows() {
  auto merger = [](Ids& id) {
    id.vote = MergerVoteCreate(static_cast<int32_t>(id.hostCompany), static_cast<int32_t>(id.company), 20);
    ASSERT_TRUE(MergerVoteAwaits(id.vote, static_cast<int32_t>(id.player)));
  };
  auto chair = [](Ids& id) {
    Hold(id, id.hostCompany, 2000);
    id.vote = ChairmanVoteCreate(static_cast<int32_t>(id.hostCompany), static_cast<int32_t>(id.hostPlayer));
    ASSERT_TRUE(ChairmanVoteAwaits(id.vote, static_cast<int32_t>(id.player)));
  };
  auto answered = [](Ids& id) { GetMergerVote(id.vote)->answered[VoteSlotOf(static_cast<int32_t>(id.player))] = 1; };
  auto m = [](uint32_t plus, uint8_t yes) {
    return [=](const Ids& id) { return Answer<CmdMergerVote>(kCmdMergerVote, id, id.vote + plus, yes); };
  };
  auto c = [](uint32_t plus, uint8_t yes) {
    return [=](const Ids& id) { return Answer<CmdChairmanVote>(kCmdChairmanVote, id, id.vote + plus, yes); };
  };
  return {
      {"yes to a merger vote", merger, m(0, 1), true},
      {"no to it", merger, m(0, 0), true},
      {"an answer of 2", merger, m(0, 2), false},
      {"an answer to no vote", merger, m(1, 1), false},
      {"a second answer",
       [merger, answered](Ids& id) {
         merger(id);
         answered(id);
       },
       m(0, 1), false},
      {"yes to a chairmanship vote", chair, c(0, 1), true},
      {"an answer of 7 to it", chair, c(0, 7), false},
      {"an answer to no chairmanship vote", chair, c(1, 1), false},
  };
}

// Taking the chair of the host's company, as the link the company screen
// shows under the year-end option.
Bytes TakeTheChair(const Ids& id) {
  return Cmd<CmdNewChairman>(kCmdNewChairman, [&](CmdNewChairman& c) {
    c.player = static_cast<int8_t>(id.player), c.company = static_cast<int8_t>(id.hostCompany);
  });
}
std::vector<Limit> ChairRows() {
  return {
      {"more than half of the shares", Holding(5001), TakeTheChair, true},
      {"half of them", Holding(5000), TakeTheChair, false},
      {"any holding in a free-edit game",
       [](Ids& id) {
         Holding(1)(id);
         g_GameState.free_edit = 1;
       },
       TakeTheChair, true},
      {"shares of a company with none out",
       [](Ids& id) {
         Holding(10)(id);
         id.Other()->shares_outstanding = 0;
       },
       TakeTheChair, false},
  };
}

// The founding dialog's sliders: the founder's part within what he has, the
// outside capital within the range the part and his skill give.
FoundingCapitalRange CapitalRange(const Ids& id, int32_t investment) {
  return FoundingCapitalRangeFor(investment, PlayerSkillFactor(id.Chairman()));
}
Bytes FoundLine(const Ids& id, int32_t investment, int64_t outside) {
  return Cmd<CmdFoundCompany>(kCmdFoundCompany, [&](CmdFoundCompany& c) {
    c.player = static_cast<uint8_t>(id.player), c.logo = 9;
    std::strcpy(c.name, "Second Line");
    c.investment[1] = static_cast<uint32_t>(investment);
    c.investment[0] = static_cast<uint32_t>(investment + outside);
  });
}
std::vector<Limit> FoundingRows() {
  auto rich = [](Ids& id) { id.Chairman()->cash = 1000000; };
  auto at = [](int64_t (*pick)(const FoundingCapitalRange&)) {
    return [pick](const Ids& id) { return FoundLine(id, 200000, pick(CapitalRange(id, 200000))); };
  };
  return {
      {"the slider's least outside capital", rich, at([](const FoundingCapitalRange& r) { return int64_t{r.minimum}; }),
       true},
      {"a dollar less", rich, at([](const FoundingCapitalRange& r) { return int64_t{r.minimum} - 1; }), false},
      {"no outside capital", rich, at([](const FoundingCapitalRange&) { return int64_t{0}; }), false},
      {"the slider's most", rich, at([](const FoundingCapitalRange& r) { return int64_t{r.maximum}; }), true},
      {"a dollar more", rich, at([](const FoundingCapitalRange& r) { return int64_t{r.maximum} + 1; }), false},
      {"a part of more than the cash", rich, [](const Ids& id) { return FoundLine(id, 1100000, 0); }, false},
      // Without rule 27 the company list offers one founding to each player.
      {"a second company of his own founding, one each",
       [rich](Ids& id) {
         rich(id);
         g_GameState.option_flags[kRuleRepeatedFounding] = 0;
         id.Chairman()->companies_founded = 1;
       },
       at([](const FoundingCapitalRange& r) { return int64_t{r.minimum}; }), false},
  };
}

// Names as the text fields take them: none of the characters that shape drawn
// text.
Bytes RenameOwnCompany(const Ids& id, const char* name) {
  return Cmd<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
    c.company = static_cast<uint8_t>(id.company), c.logo = 3;
    std::strcpy(c.name, name);
  });
}
std::vector<Limit> NameRows() {
  auto rich = [](Ids& id) { id.Chairman()->cash = 1000000; };
  auto founding = [](const char* name) {
    return [name](const Ids& id) {
      Bytes b = FoundLine(id, 200000, CapitalRange(id, 200000).minimum);
      std::strcpy(reinterpret_cast<CmdFoundCompany*>(b.data())->name, name);
      return b;
    };
  };
  return {
      {"a station name of the field's characters", OwnTrain,
       [](const Ids& id) { return RenameOwnStationTo(id, "Mill Halt (East) & Co."); }, true},
      {"a station name with a text code", OwnTrain,
       [](const Ids& id) { return RenameOwnStationTo(id, "Mill [c5]Halt"); }, false},
      {"a company name of the field's characters", [](Ids&) {},
       [](const Ids& id) { return RenameOwnCompany(id, "Iron & Steam Way"); }, true},
      {"a company name with a style brace", [](Ids&) {},
       [](const Ids& id) { return RenameOwnCompany(id, "Iron {Way"); }, false},
      {"a company name with a bar", [](Ids&) {}, [](const Ids& id) { return RenameOwnCompany(id, "Iron|Way"); }, false},
      {"a logo past the picker's last", [](Ids&) {},
       [](const Ids& id) {
         Bytes b = RenameOwnCompany(id, "Iron Way");
         reinterpret_cast<CmdRenameCompany*>(b.data())->logo = kLogoSlots;
         return b;
       },
       false},
      {"a founding under a plain name", rich, founding("Second Line"), true},
      {"a founding under a name with a brace", rich, founding("Second Line}"), false},
  };
}

// A company that left play (merged into another, or failed) keeps its record
// and its chairman's id: each of his commands for it, taken while it plays,
// is refused once it is gone.
struct PairedCommand {
  std::string what;
  std::function<void(Ids&)> arrange;
  std::function<Bytes(const Ids&)> command;
};
std::vector<Limit> OutOfPlayRows() {
  auto none = [](Ids&) {};
  const std::vector<PairedCommand> commands = {
      {"a bond", [](Ids& id) { RatingMinimum(id, 0); }, [](const Ids& id) { return Bond(id, 500000, 30); }},
      {"a buy-back", none, [](const Ids& id) { return Stock(id, -5000); }},
      {"a dividend", none, [](const Ids& id) { return Dividend(id, 0.0f); }},
      {"a repayment", OneBond(200000), [](const Ids& id) { return Repay(id, 0); }},
      {"rights", TerritoryForSale, [](const Ids& id) { return Access(id, AccessPrice(id)); }},
      {"an industry", ForSale, [](const Ids& id) { return Deal(id, id.industry, 1); }},
      {"a resignation", none, [](const Ids& id) { return Resign(id, id.company); }},
      {"a new name", none,
       [](const Ids& id) {
         return Cmd<CmdRenameCompany>(kCmdRenameCompany, [&](CmdRenameCompany& c) {
           c.company = static_cast<uint8_t>(id.company), c.logo = 3;
           std::strcpy(c.name, "Gone West");
         });
       }},
      {"a clearing", none,
       [](const Ids& id) {
         return Cmd<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
           c.company = static_cast<int8_t>(id.company), c.x = 40, c.y = 40, c.radius = 0;
         });
       }},
  };
  std::vector<Limit> rows;
  for (const PairedCommand& p : commands) {
    rows.push_back({p.what + " while the company plays", p.arrange, p.command, true});
    auto arrange = p.arrange;
    rows.push_back({p.what + " for the company merged away",
                    [arrange](Ids& id) {
                      arrange(id);
                      CompanyLiquidate(id.Own(), 0);
                    },
                    p.command, false});
  }
  return rows;
}

}  // namespace

TEST_F(ChairmansOwnCommands, CompanyOutOfPlay) { RunTable(OutOfPlayRows()); }

TEST_F(ChairmansOwnCommands, ShareTrades) { RunTable(TradeRows()); }

TEST_F(ChairmansOwnCommands, BuildingsWithinTheCash) { RunTable(BuildingRows()); }

TEST_F(ChairmansOwnCommands, TrackWithinTheCash) { RunTable(TrackRows()); }

TEST_F(ChairmansOwnCommands, TrackOfTheYear) { RunTable(TrackChoiceRows()); }

TEST_F(ChairmansOwnCommands, TrainActions) { RunTable(TrainRows()); }

TEST_F(ChairmansOwnCommands, TakingTheChair) { RunTable(ChairRows()); }

TEST_F(ChairmansOwnCommands, StationsInService) { RunTable(StationRows()); }

TEST_F(ChairmansOwnCommands, NamesAsTheTextFieldsTakeThem) { RunTable(NameRows()); }

TEST_F(ChairmansOwnCommands, CarListsAtStations) { RunTable(WaypointRows()); }

TEST_F(ChairmansOwnCommands, WaypointsOnTrack) { RunTable(WaypointTargetRows()); }

TEST_F(ChairmansOwnCommands, CarKindsOfTheYear) { RunTable(CarKindRows()); }

TEST_F(ChairmansOwnCommands, VoteAnswers) { RunTable(VoteRows()); }

// A clearing is of one of the bulldozer's brush sizes.
TEST_F(ChairmansOwnCommands, ClearingsOfTheBrushSizes) {
  auto clear = [](int16_t radius) {
    return [radius](const Ids& id) {
      return Cmd<CmdClearArea>(kCmdClearArea, [&](CmdClearArea& c) {
        c.company = static_cast<int8_t>(id.company), c.x = 40, c.y = 40, c.radius = radius;
      });
    };
  };
  std::vector<Limit> rows;
  for (int16_t radius : {0, 2, 5, 11, 20})
    rows.push_back({"radius " + std::to_string(radius), [](Ids&) {}, clear(radius), true});
  for (int16_t radius : {1, 3, 21, -1})
    rows.push_back({"radius " + std::to_string(radius), [](Ids&) {}, clear(radius), false});
  RunTable(rows);
}

TEST_F(ChairmansOwnCommands, FoundingWithinTheSliders) { RunTable(FoundingRows()); }

// The cash edits (the company book's and the player book's in free edit, and
// the typed cash words) are offered only where one machine plays: there the
// command is taken; in a session of two machines even the host's own is
// refused, on both machines.
TEST_F(ChairmansOwnCommands, CashEditsOnlyWhereOneMachinePlays) {
  auto freeEdit = [](Ids&) { g_GameState.free_edit = 1; };
  const std::vector<Limit> rows = {
      {"the company's cash", freeEdit,
       [](const Ids& id) {
         return Cmd<CmdAdjustCompanyCash>(kCmdAdjustCompanyCash, [&](CmdAdjustCompanyCash& c) {
           c.company = static_cast<int8_t>(id.hostCompany), c.amount = 250000;
         });
       },
       true},
      {"the player's cash", freeEdit,
       [](const Ids& id) {
         return Cmd<CmdAdjustPlayerCash>(kCmdAdjustPlayerCash, [&](CmdAdjustPlayerCash& c) {
           c.player = static_cast<int8_t>(id.hostPlayer), c.amount = 250000;
         });
       },
       true},
  };
  for (const Limit& row : rows) {
    Check(row, Alone(row), "alone");
    Limit inSession = row;
    inSession.taken = false;
    std::vector<Bytes> batches;
    const Outcome host = HostsOwn(inSession, &batches);
    Check(inSession, host, "host");
    const Outcome client = OnClient(inSession, batches, kHostId);
    Check(inSession, client, "client");
    EXPECT_EQ(host.after, client.after) << row.what << ": the machines differ";
  }
}

TEST_F(ChairmansOwnCommands, Bonds) { RunTable(BondRows()); }

TEST_F(ChairmansOwnCommands, Bankruptcy) { RunTable(BankruptcyRows()); }

TEST_F(ChairmansOwnCommands, BuyBacks) { RunTable(BuyBackRows()); }
TEST_F(ChairmansOwnCommands, StockIssues) { RunTable(StockIssueRows()); }

TEST_F(ChairmansOwnCommands, MergerOffers) { RunTable(MergerRows()); }

TEST_F(ChairmansOwnCommands, ChairmanshipRequests) { RunTable(ChairmanRequestRows()); }

TEST_F(ChairmansOwnCommands, IndustryDeals) { RunTable(IndustryRows()); }

TEST_F(ChairmansOwnCommands, TradesResignationsDividendsAndRepayments) { RunTable(SmallGapRows()); }

TEST_F(ChairmansOwnCommands, TerritoryRights) { RunTable(TerritoryRows()); }

// Rights bought above this moment's price cost the command's price, the one
// the chairman agreed to, on every machine.
TEST_F(ChairmansOwnCommands, RightsCostTheCommandsPrice) {
  const Limit row = {"above the price", TerritoryForSale, [](const Ids& id) { return Access(id, AccessPrice(id) + 1000); },
                     true};
  Fresh(row, 0);
  const double cash = CompanyBalanceItem(id.Own(), kBalanceCash);
  const double paid = AccessPrice(id) + 1000;
  Check(row, Alone(row), "alone");
  EXPECT_EQ(CompanyBalanceItem(id.Own(), kBalanceCash), cash - paid);
  EXPECT_EQ(CompanyBalanceItem(id.Own(), kBalanceLand), paid);
  std::vector<Bytes> batches;
  Check(row, OnHost(row, &batches), "host");
  EXPECT_EQ(CompanyBalanceItem(id.Own(), kBalanceCash), cash - paid);
  Check(row, OnClient(row, batches), "client");
  EXPECT_EQ(CompanyBalanceItem(id.Own(), kBalanceCash), cash - paid);
}

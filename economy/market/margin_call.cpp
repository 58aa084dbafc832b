/*
 * Compares a player's cash and margin value, and trades shares away when the two together fall
 * below zero. PlayerMarginCall chooses between clearing the deadline, warning and forced sales,
 * and then covers shorts that have outgrown their room. The trades go through PlayerSellShares and
 * PlayerBuyShares one lot at a time, and the condition is read again after each lot, because a
 * trade moves holding, cash and price together. Messages are queued only for the local player.
 */
#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/market/shareholders.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/state/calendar.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

constexpr int32_t kLot = 1000;
constexpr int32_t kTextMarginWarning = 2270;
constexpr int32_t kTextSoldForMargin = 2271;
constexpr int32_t kTextCoveredForMargin = 2272;
constexpr int32_t kTextShortSqueeze = 2273;
constexpr int32_t kTextMonthNames = 1441;
constexpr uint32_t kMarginCallSpeed = 4;
// From 23:59 on day 28 of this month to 23:58 on day 28 of the next.
constexpr uint32_t kMarginGrace = 40319;

uint32_t HeldPositions() {
  const uint32_t n = ActiveCompanyCount();
  return n < kMaxCompaniesInPlay ? n : kMaxCompaniesInPlay;
}

bool IsLocal(const Player* p) { return static_cast<int64_t>(p->id) == g_CurrentPlayerId; }

// Cash of -30000 with 1000 shares at a stored 50 gives -30000 + 25000 = -5000, which is short;
// exactly 0 is not.
bool Short(const Player* p) { return p->cash + PlayerMarginValue(p) < 0.0; }

void Tell(int32_t textId, const char* a, const char* b) {
  char text[512];
  FormatText(text, sizeof text, GetText(textId), a, b);
  QueueGameMessage(text, 0, 0, 0, 0, 0);
}

void Count(char* out, size_t size, int64_t n) { FormatNumber(out, size, 1, static_cast<int>(size) - 1, 1, static_cast<double>(n)); }

// Repeats a trade of one lot while the condition holds; stops as soon as a
// trade changes nothing (a holding below a lot cannot be sold). Returns the
// shares moved.
template <class Holds, class Trade>
int64_t TradeWhile(Player* p, int32_t index, Holds holds, Trade trade) {
  int64_t moved = 0;
  while (holds()) {
    const int32_t before = p->holdings[index];
    trade();
    if (p->holdings[index] == before) break;
    moved += before > p->holdings[index] ? before - p->holdings[index] : p->holdings[index] - before;
  }
  return moved;
}

void ForcedSales(Player* p) {
  // The first pass spares the company the player chairs; the second includes it. Once the
  // shortfall is gone the conditions fail, so the remaining companies are left alone.
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t i = 0; i < HeldPositions(); ++i) {
      Company* c = ActiveCompanyNth(i);
      const int32_t index = static_cast<int32_t>(i);
      if (pass == 0 && c->id == p->chaired_company) continue;
      const int64_t sold = TradeWhile(
          p, index, [&] { return p->holdings[index] > 0 && Short(p); },
          [&] { PlayerSellShares(p, index, kLot, 0); });
      char n[32];
      if (sold && IsLocal(p)) Count(n, sizeof n, sold), Tell(kTextSoldForMargin, n, c->name);
      // The cover is forced, so it does not depend on the buy check.
      const int64_t bought = TradeWhile(
          p, index, [&] { return p->holdings[index] < 0 && Short(p); },
          [&] { PlayerBuyShares(p, index, kLot, 0, 1); });
      if (bought && IsLocal(p)) Count(n, sizeof n, bought), Tell(kTextCoveredForMargin, n, c->name);
    }
  }
}

void WarnHuman(Player* p) {
  if (IsLocal(p) && p->margin_deadline == 0) {
    // The deadline falls next month, so that month's name is wanted. Months count from 1, so month
    // 3 gives offset 3, the fourth name, and month 12 wraps to 0.
    Tell(kTextMarginWarning, GetText(kTextMonthNames + g_GameState.date.month % 12), nullptr);
    // The speed is only ever lowered here: a game already at 4 or slower keeps its pace.
    if (g_GameState.game_speed > kMarginCallSpeed) {
      CmdSetGameSpeed slow;
      CommandInit(&slow, kCmdSetGameSpeed);
      slow.step = kGameSpeedAbsolute;
      slow.speed = static_cast<int8_t>(kMarginCallSpeed);
      CommandSubmit(&slow.header);
    }
  }
  // Set once per call, so that later checks do not push the deadline back. This must follow the
  // warning, which reads the same 0 to know that the player has not been told yet.
  if (p->margin_deadline == 0) {
    const DateRecord& d = g_GameState.date;
    p->margin_deadline = DateToMinutes(d.year, d.month, 28, 23, 59) + kMarginGrace;
  }
}

// Shorts are covered while more is sold short than the room for it.
void ShortSqueeze(Player* p) {
  for (uint32_t i = 0; i < HeldPositions(); ++i) {
    Company* c = ActiveCompanyNth(i);
    const int32_t index = static_cast<int32_t>(i);
    // With 100000 shares and 40000 held long, the room is half of 60000. Shorts of 32000 exceed it
    // by 2000, so two lots are covered before the condition fails.
    const int64_t bought = TradeWhile(
        p, index, [&] { return p->holdings[index] < 0 && CompanyShortableSharesAt(c, index, 0) < 0; },
        [&] { PlayerBuyShares(p, index, kLot, 0, 1); });
    if (bought && IsLocal(p)) {
      char n[32];
      Count(n, sizeof n, bought);
      // This text takes the company name first and the count second, the reverse of the messages
      // in ForcedSales.
      Tell(kTextShortSqueeze, c->name, n);
    }
  }
}

}  // namespace

void PlayerMarginCall(Player* p) {
  if (!Short(p)) {
    p->margin_deadline = 0;
  } else {
    bool holds = false;
    for (uint32_t i = 0; i < HeldPositions(); ++i) holds = holds || p->holdings[i] != 0;
    // With nothing to sell or cover there is no call to make, and a deadline already set stays as
    // it is.
    if (!holds) return;
    // A computer player is due at once. For a human a deadline of 0 means no warning has been
    // given yet, so it must not count as passed.
    const bool due = !p->human || (p->margin_deadline != 0 && p->margin_deadline <= g_GameState.clock);
    if (due) {
      ForcedSales(p);
      p->margin_deadline = 0;
    } else {
      WarnHuman(p);
    }
  }
  ShortSqueeze(p);
}

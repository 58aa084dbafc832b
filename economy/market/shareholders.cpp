/*
 * Works out from the players' holdings how many of a company's shares are held, free or sold
 * short, and ranks its shareholders. The share figures come from one pass over the players in
 * SumHoldingsAt and are not stored, so they follow every trade at once. Sums are kept in 64 bits
 * and narrowed by Clamp32.
 */
#include "economy/market/shareholders.h"

#include "economy/company.h"
#include "economy/player.h"
#include "world/state/rosters.h"

namespace {

// Sums of the holdings of the players in play in one company.
struct HoldingSums {
  int64_t longs = 0;
  int64_t shorts = 0;  // positive
  int64_t humanLongs = 0;
};

HoldingSums SumHoldingsAt(int32_t index) {
  HoldingSums s;
  // A position outside the holdings gives zero sums, so such a company's float is all of its
  // outstanding shares.
  if (index < 0 || index >= static_cast<int32_t>(kMaxCompaniesInPlay)) return s;
  const uint32_t players = ActivePlayerCount() < kMaxPlayersInPlay ? ActivePlayerCount() : kMaxPlayersInPlay;
  for (uint32_t i = 0; i < players; ++i) {
    const Player* p = ActivePlayerNth(i);
    const int32_t h = p->holdings[index];
    if (h > 0) {
      s.longs += h;
      if (p->human) s.humanLongs += h;
    } else {
      s.shorts -= h;
    }
  }
  return s;
}

HoldingSums SumHoldings(const Company* company) { return SumHoldingsAt(CompanyListIndex(company)); }

int32_t Clamp32(int64_t v) {
  return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

}  // namespace

int32_t CompanyPublicFloat(const Company* company) {
  return Clamp32(company->shares_outstanding - SumHoldings(company).longs);
}

int32_t CompanyShortedShares(const Company* company) { return Clamp32(SumHoldings(company).shorts); }

int32_t CompanyHalfFloat(const Company* company) { return CompanyPublicFloat(company) >> 1; }

int32_t CompanyShortableShares(const Company* company, int strict) {
  return CompanyShortableSharesAt(company, CompanyListIndex(company), strict);
}

// Takes the roster position from the caller, which spares a loop over the roster the lookup by
// company.
int32_t CompanyShortableSharesAt(const Company* company, int32_t index, int strict) {
  const HoldingSums s = SumHoldingsAt(index);
  const int32_t free = Clamp32(company->shares_outstanding - s.longs);
  // With 100000 shares, 60000 held long and 15000 short, half the free 40000 leaves room for 5000;
  // the strict quarter gives -5000. The negative result is kept, because ShortSqueeze covers
  // shorts while the room is below 0.
  return Clamp32(static_cast<int64_t>(strict ? free >> 2 : free >> 1) - s.shorts);
}

int32_t CompanyFloatLessShorted(const Company* company) {
  const HoldingSums s = SumHoldings(company);
  // The same figures give 40000 - 15000 = 25000.
  return Clamp32(static_cast<int64_t>(Clamp32(company->shares_outstanding - s.longs)) - s.shorts);
}

int32_t CompanyHumanHeldShares(const Company* company) { return Clamp32(SumHoldings(company).humanLongs); }

int32_t CompanyCountShareholders(const Company* company, int includeShort) {
  if (!company->active) return 0;
  const int32_t index = CompanyListIndex(company);
  if (index < 0) return 0;
  int32_t n = 0;
  for (uint32_t i = 0; i < ActivePlayerCount(); ++i) {
    const int32_t h = ActivePlayerNth(i)->holdings[index];
    if (h > 0 || (includeShort && h != 0)) ++n;
  }
  return n;
}

// Picks the largest holding not yet used, n times over. The result is a position among the players
// in play, not a player id, and -1 when there are fewer than n shareholders.
int32_t CompanyNthShareholder(const Company* company, int32_t n, int includeShort) {
  if (!company->active || n < 1) return -1;
  const int32_t index = CompanyListIndex(company);
  if (index < 0) return -1;
  bool used[kMaxPlayersInPlay] = {};
  const uint32_t players = ActivePlayerCount() < kMaxPlayersInPlay ? ActivePlayerCount() : kMaxPlayersInPlay;
  for (int32_t pass = 1; pass <= n; ++pass) {
    // Starting at 0 lets only long holdings win. The negative start lets shorts rank as well,
    // after the longs and with the smallest short first.
    int32_t best = includeShort ? -2000000 : 0;
    int32_t pick = -1;
    for (uint32_t i = 0; i < players; ++i) {
      if (used[i]) continue;
      const int32_t h = ActivePlayerNth(i)->holdings[index];
      if (h == 0) {
        // Players without shares are marked used, so later passes skip them and the negative start
        // cannot pick them.
        used[i] = true;
      } else if (h > best) {
        // Only a larger holding replaces the best, so among equal ones the earlier player ranks
        // first.
        best = h;
        pick = static_cast<int32_t>(i);
      }
    }
    if (pick < 0 || pass == n) return pick;
    used[pick] = true;
  }
  return -1;
}

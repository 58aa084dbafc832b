// Who holds a company's shares: the float, the short positions and the
// ranking of shareholders. Holdings are indexed by the company's position in
// the companies-in-play roster; only players in play count.
#pragma once
#include <cstdint>

struct Company;

// Shares outstanding less every long holding.
int32_t CompanyPublicFloat(const Company* company);
// Shares sold short by all players, as a positive number.
int32_t CompanyShortedShares(const Company* company);
int32_t CompanyHalfFloat(const Company* company);
// Room for more short sales: half the float (a quarter when strict) less
// what is already short.
int32_t CompanyShortableShares(const Company* company, int strict);
// The same for a company whose roster position the caller knows.
int32_t CompanyShortableSharesAt(const Company* company, int32_t index, int strict);
int32_t CompanyFloatLessShorted(const Company* company);
// Long holdings of human players.
int32_t CompanyHumanHeldShares(const Company* company);
// Players holding a positive amount (any non-zero one with includeShort);
// 0 for a company out of play.
int32_t CompanyCountShareholders(const Company* company, int includeShort);
// Roster position of the holder of the n-th largest block (n from 1); -1 for
// a company out of play, for n below 1 and when fewer than n qualify.
int32_t CompanyNthShareholder(const Company* company, int32_t n, int includeShort);

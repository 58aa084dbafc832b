// A company's own financing: share issues and buy-backs, bonds, dividends.
#pragma once
#include <cstdint>

struct Company;

constexpr uint32_t kMaxBonds = 20;

// Adds count shares and takes their price into cash. At founding the given
// whole-dollar price is used, without fee or date.
void CompanyIssueStock(Company* company, int32_t count, int atFounding, int32_t price);
void CompanyBuyBackStock(Company* company, int32_t count);
void CompanySetDividend(Company* company, float dividend);
// 1 when the bond was sold, 0 when refused (20 bonds out, or a rating below
// the game's minimum outside free-edit play).
int CompanyIssueBond(Company* company, int32_t amount, int32_t years, int chargeFee);
// Nothing for an index outside the live bonds.
void CompanyRepayBond(Company* company, int32_t index, int chargeFee);
// Yearly rate of a new bond of that amount: the company's interest rate and a
// point for each grade of the rating, taken with the bond, below 10. The term
// does not enter it.
float CompanyNewBondRate(const Company* company, int32_t amount, int32_t years);
// Amount-weighted rate of the live bonds; 0 without bonds or out of play.
float CompanyAverageBondRate(const Company* company);
// Amount-weighted years to maturity of the live bonds; 0 without bonds.
float CompanyAverageBondTerm(const Company* company);
// The live bond with the highest rate (the first on ties), -1 without bonds.
int32_t CompanyHighestRateBond(const Company* company);
// Live bonds of a record, never more than the array holds.
uint32_t CompanyLiveBondCount(const Company* company);

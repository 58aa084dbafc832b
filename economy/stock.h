// A company's own financing: share issues and buy-backs, bonds, dividends.
#pragma once
#include <cstdint>

struct Company;

// Adds count shares and takes their price into cash. At founding the given
// whole-dollar price is used, without fee or date.
void CompanyIssueStock(Company* company, int32_t count, int atFounding, int32_t price);
void CompanyBuyBackStock(Company* company, int32_t count);
void CompanySetDividend(Company* company, float dividend);
// 1 when the bond was sold, 0 when refused.
int CompanyIssueBond(Company* company, uint32_t amount, int32_t years, int chargeFee);
// Nothing for an index outside the live bonds.
void CompanyRepayBond(Company* company, int32_t index, int chargeFee);

#include "economy/monthly_finance.h"

// Books nothing until interest, salaries, upkeep and dividends are built.
void CompanyMonthlyFinance(Company* company) { (void)company; }

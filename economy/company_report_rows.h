// The money texts of a company's six report rows for a year, the figures the
// stock market's company page lists beside its chart.
#pragma once
#include <cstdint>

struct Company;

// Row 0-5 of the year: share price, book value, revenue and earnings a
// share and dividend as money with cents, the annual return in percent
// (statistic 5 times 100). Empty for any other row.
void CompanyIncomeRowText(const Company* company, char* out, uint32_t year, uint32_t row);
// The buffer CompanyIncomeRowText writes.
constexpr int kCompanyRowTextSize = 64;

/*
 * Writes one figure of a company's yearly report as text, as money or as a percentage, and leaves
 * the text empty for a missing company or unknown row.
 */
#include "economy/company_report_rows.h"

#include <cstdio>
#include <cstring>

#include "economy/company_accounts.h"
#include "platform/core/textformat.h"

void CompanyIncomeRowText(const Company* company, char* out, uint32_t year, uint32_t row) {
  if (!out) return;
  out[0] = '\0';
  if (!company || row > 5) return;
  const double v = CompanyStatisticByYear(company, static_cast<int32_t>(year), static_cast<int>(row));
  if (row < 5) {
    FormatMoney(out, kCompanyRowTextSize, 3, kCompanyRowTextSize - 1, v);
    return;
  }
  // Given one character less than the money rows to leave room for the percent sign; 0.125 is
  // passed as 12.5.
  FormatNumber(out, kCompanyRowTextSize, 3, kCompanyRowTextSize - 2, 1, v * 100.0);
  const size_t len = std::strlen(out);
  if (len + 1 < static_cast<size_t>(kCompanyRowTextSize)) {
    out[len] = '%';
    out[len + 1] = '\0';
  }
}

#include "screens/company/company_screen.h"

// Nothing shows a finance page until the company detail screen is built, so
// there is nothing to redraw.
void CompanyScreenFinanceChanged(uint32_t companyId, int clearControls) {
  (void)companyId;
  if (clearControls) CompanyScreenClearControls();
}

// Nothing to remove until the company detail screen is built.
void CompanyScreenClearControls() {}

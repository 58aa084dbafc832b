// The company detail screen, as far as the company's own code needs it.
#pragma once
#include <cstdint>

// A company's shares, bonds or dividend changed: the screen redraws its
// finance page (controls 1601 and 1602) when it shows that company there,
// after removing the page's dynamic controls when clearControls is set.
void CompanyScreenFinanceChanged(uint32_t companyId, int clearControls);
// Removes the dynamic controls of the screen's current page.
void CompanyScreenClearControls();

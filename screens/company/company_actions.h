// The actions of the book's page links beyond turning pages and the
// territory views: the finance dialogs, the chairmanship, manager and editor
// actions, renaming.
#pragma once
#include <cstdint>

#include "screens/company/company_chair_actions.h"
#include "screens/company/company_finance_dialogs.h"
#include "screens/company/company_founding_dialog.h"

// Runs link id (2702-2713, 2717, 2718, 2770-2789) for the selected company;
// the handler's result (0 consumed, 1 pass on).
int CompanyScreenLinkAction(int32_t id);

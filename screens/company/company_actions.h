// The actions of the book's page links beyond turning pages and the
// territory views: the finance dialogs, the chairmanship, manager and editor
// actions, renaming.
#pragma once
#include <cstdint>

#include "screens/company/company_founding_dialog.h"

struct Company;

// Runs link id (2702-2713, 2717, 2718, 2770-2789) for the selected company;
// the handler's result (0 consumed, 1 pass on).
int CompanyScreenLinkAction(int32_t id);

// The finance dialogs on the selected company.
void IssueStockDialog();
void BuyBackStockDialog();
void IssueBondDialog();
void RepayBondDialog(int32_t bond);
void DividendDialog();
// The manager box of the selected company.
void ShowManagerBox();

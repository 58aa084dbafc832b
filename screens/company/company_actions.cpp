/*
 * Sends a page link of the selected company to its finance or founding dialog, and hands ids it
 * doesn't match to CompanyChairAction, whose result it returns.
 */
#include "screens/company/company_actions.h"

#include "economy/company.h"
#include "ui/ui_repaint.h"
#include "world/state/selections.h"

int CompanyScreenLinkAction(int32_t id) {
  Company* company = SelectedCompany();
  if (!company) return 1;
  switch (id) {
    case 2703: DividendDialog(); return 1;
    case 2705: IssueStockDialog(); return 1;
    case 2706: BuyBackStockDialog(); return 1;
    case 2707: IssueBondDialog(); return 1;
    case 2712:
      StartCompanyDialog(company);
      UiUpdateScreen(1, 0);
      return 1;
    default:
      break;
  }
  // A bond link stands only for a bond the company has.
  if (id >= 2770 && id <= 2789) {
    // With three bonds, link 2772 gives index 2 and opens the repayment; 2773 gives 3 and does
    // nothing.
    const int32_t bond = id - 2770;
    if (bond < static_cast<int32_t>(company->bond_count) && bond < 20) RepayBondDialog(bond);
    return 1;
  }
  return CompanyChairAction(id);
}

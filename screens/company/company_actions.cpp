#include "screens/company/company_actions.h"

#include "economy/company.h"
#include "ui/ui_repaint.h"
#include "world/state/selections.h"

// The dialogs are not written yet: each opens nothing and sends nothing, so
// a click on its link leaves the game as it was. The company dialogs will
// replace these bodies.
void IssueStockDialog() {}
void BuyBackStockDialog() {}
void IssueBondDialog() {}
void RepayBondDialog(int32_t) {}
void DividendDialog() {}
void ShowManagerBox() {}

int CompanyScreenLinkAction(int32_t id) {
  Company* company = SelectedCompany();
  if (!company) return 1;
  switch (id) {
    case 2702: ShowManagerBox(); return 1;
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
    const int32_t bond = id - 2770;
    if (bond < static_cast<int32_t>(company->bond_count) && bond < 20) RepayBondDialog(bond);
    return 1;
  }
  // The chairmanship, merger, bankruptcy and editor actions (2704, 2708-2711,
  // 2713, 2717, 2718) are not written yet: nothing happens.
  return 1;
}

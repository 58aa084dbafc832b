#include "economy/ownership/chairmanship.h"

#include <cstdint>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/share_price.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"
#include "world/state/game_state.h"
#include "world/state/news_post.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kScreenCompanyDetail = 4;
constexpr int32_t kTextNewChairman = 27;
constexpr int32_t kTextNewChairmanBody = 522;
// Peers this old issue no shares at a bankruptcy.
constexpr int kLastVersionWithoutBankruptcyShares = 9009;

// The company's page is built again when the company screen shows it.
void RefreshCompanyPage(const Company* company) {
  if (g_ViewNotify.CurrentScreenMode() != kScreenCompanyDetail ||
      g_SelectedCompanyId != static_cast<int32_t>(company->id))
    return;
  g_ViewNotify.CompanyFinanceChanged(company->id, 1);
  g_ViewNotify.UiUpdateScreen(1, 0);
}

}  // namespace

int CompanyHasHumanChairman(const Company* company) {
  if (static_cast<int32_t>(company->chairman) < 1 || !PlayerIsLive(company->chairman)) return 0;
  return GetPlayer(company->chairman)->human > 0 ? 1 : 0;
}

void CompanyChairmanResign(Company* company, int32_t player) {
  if (player < 1 || company->chairman != static_cast<uint32_t>(player)) return;
  CompanySetChairman(company, 0);
  RefreshCompanyPage(company);
}

void CompanyNewChairman(Company* company, int32_t player) {
  const Player* chair = LivePlayer(player);
  if (!chair) return;
  char text[256];
  FormatText(text, sizeof text, GetText(kTextNewChairman), chair->name, company->name);
  PostNewsStory(text, GetText(kTextNewChairmanBody), 0);
  {
    RepaintHold hold;
    if (chair->chaired_company != company->id)
      if (Company* other = LiveCompany(chair->chaired_company)) CompanySetChairman(other, 0);
    CompanySetChairman(company, player);
  }
  RefreshCompanyPage(company);
  g_ViewNotify.UiUpdateScreen(1, 0);
}

void CompanyDeclareBankruptcy(Company* company) {
  if (!company->active) return;
  // The bondholders take half: every bond is halved and so is the liability,
  // the cash staying where it is. The sum is wide: twenty bonds near the
  // 32-bit limit pass it.
  int64_t sum = 0;
  for (uint32_t i = 0; i < company->bond_count && i < 20; ++i) {
    sum += company->bonds[i].amount;
    company->bonds[i].amount /= 2;
  }
  CompanyPostBalance(company, kBalanceBonds, static_cast<double>(sum / 2));
  CompanyPostBalance(company, kBalanceCash, static_cast<double>(sum / 2));
  const double cash = CompanyBalanceItem(company, kBalanceCash);
  CompanyPostBalance(company, kBalanceCash, cash > 0.0 ? -cash : -cash * 0.5);
  if (NetGetCommonVersion() > kLastVersionWithoutBankruptcyShares) {
    const double shares = static_cast<double>(company->shares_outstanding) * 1.5 / 1000.0;
    // Beyond the count's range the share step is left out.
    if (shares * 1000.0 <= INT32_MAX) company->shares_outstanding = static_cast<int32_t>(shares) * 1000;
    CompanyStockPrice(company, 0, 0);
  }
  company->bankruptcy_year = g_GameState.date.year;
  RefreshCompanyPage(company);
}

#include "economy/chairmanship.h"

#include "economy/company.h"
#include "world/state/object_pools.h"

int CompanyHasHumanChairman(const Company* company) {
  if (static_cast<int32_t>(company->chairman) < 1 || !PlayerIsLive(company->chairman)) return 0;
  return GetPlayer(company->chairman)->human > 0 ? 1 : 0;
}

// Hands the chair to nobody; the board's choice of a successor comes with
// the chairmanship rules.
void CompanyChairmanResign(Company* company, int32_t player) {
  if (player < 1 || company->chairman != static_cast<uint32_t>(player)) return;
  CompanySetChairman(company, 0);
}

// Hands the chair over directly until the chairmanship rules are built.
void CompanyNewChairman(Company* company, int32_t player) { CompanySetChairman(company, player); }

// Does nothing until bankruptcy is built.
void CompanyDeclareBankruptcy(Company* company) { (void)company; }

#include "economy/territory_rights.h"

#include "economy/company.h"
#include "economy/company_accounts.h"

// Grants the bits in the territory's own block only; its sub-territories
// follow once the territory access model is built.
void CompanyBuyTerritoryAccess(Company* company, int32_t territory, uint32_t bits, double price) {
  if (territory < 0 || territory >= 32) return;
  company->territories[territory].access |= static_cast<uint8_t>(bits & 0x0F);
  CompanyUpdateAllTerritoryFlags(company);
  CompanyPostBalance(company, kBalanceLand, price);
}

// Ignores the command until the territory command's payload is read here.
void CompanyExecTerritoryAccess(const GameCommand* command) { (void)command; }

// Neither buys nor sells until industry values and ownership are built.
void CompanyBuySellIndustry(Company* company, uint32_t building, int buy) {
  (void)company;
  (void)building;
  (void)buy;
}

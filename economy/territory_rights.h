// Territory access rights and industry ownership.
#pragma once
#include <cstdint>

struct Company;
struct GameCommand;

// Grants access bits (1 trains, 2 track, 4 building purchase, 8 stations) in
// a territory and pays the price out of cash into balance item 2.
void CompanyBuyTerritoryAccess(Company* company, int32_t territory, uint32_t bits, double price);
void CompanyExecTerritoryAccess(const GameCommand* command);
// buy 1 buys the industry at its value, buy 0 sells it.
void CompanyBuySellIndustry(Company* company, uint32_t building, int buy);

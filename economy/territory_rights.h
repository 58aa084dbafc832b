// Territory access rights and industry ownership.
#pragma once
#include <cstdint>

struct Company;
struct GameCommand;

// Grants access bits (1 trains, 2 track, 4 building purchase, 8 stations) in
// a territory and pays the price out of cash into balance item 2.
void CompanyBuyTerritoryAccess(Company* company, int32_t territory, uint32_t bits, double price);
// Buys the rights command 42 names when the territory offers them to the
// company now, at the price of this moment; nothing when the command's price
// is below it or a human chairman's company lacks the cash.
void CompanyExecTerritoryAccess(const GameCommand* command);
// The company's standing as a territory sees it, 0..10000.
int32_t CompanyTerritoryStanding(const Company* company, int32_t territory);
// The price of access right 0..3 of the territory for the company, in whole
// thousands of dollars.
int32_t TerritoryAccessPrice(const Company* company, int32_t territory, int32_t right);
// buy 1 buys the industry at its value, buy 0 sells it.
void CompanyBuySellIndustry(Company* company, uint32_t building, int buy);

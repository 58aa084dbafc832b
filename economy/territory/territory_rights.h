// Territory access rights and industry ownership.
#pragma once
#include <cstdint>

struct Company;
struct GameCommand;
struct RefusalValues;

// Grants access bits (1 trains, 2 track, 4 building purchase, 8 stations) in
// a territory and its sub-territories and pays the price out of cash into
// balance item 2.
void CompanyBuyTerritoryAccess(Company* company, int32_t territory, uint32_t bits, double price);
// Buys the rights command 42 names, at the command's price, when the
// territory offers them to the company now; false (nothing bought) when it
// does not, when the command's price is below this moment's, or when a
// company with a human chairman lacks that price in cash.
// The refusal's text (2287 for the cash short of the price; else
// kActionNotOffered) goes to `refusal` when asked.
bool CompanyExecTerritoryAccess(const GameCommand* command, int32_t* refusal = nullptr);
// The company's standing as a territory sees it (0: overall), 0..10000.
int32_t CompanyTerritoryStanding(const Company* company, int32_t territory);
// The price of access right 0..3 of the territory for the company, in whole
// thousands of dollars.
int32_t TerritoryAccessPrice(const Company* company, int32_t territory, int32_t right);
int32_t TerritoryAccessPrice(int32_t companyId, int32_t territory, int32_t right);
// Whether the territory box offers the company right 0..3 of the territory
// now: with rights sold separately (a restricted territory) the trains (0)
// or track (1) right it lacks; else right 0, every right at once, while it
// holds none. The box and the executor of command 42 ask the same.
bool TerritoryRightOffered(const Company& company, int32_t territory, int32_t right);
// Whether the company may pay that price for a right: one with a human
// chairman must have it in cash.
bool TerritoryAccessAffordable(const Company& company, double price);
// The same as a refusal: 0 when affordable, else text 2287, whose values
// are the price and the company's cash.
int32_t TerritoryAccessCashRefusal(const Company& company, double price);
void TerritoryAccessRefusalValues(const Company& company, double price, int32_t text, RefusalValues* values);
// How many rights the territory box offers the company there (0..2).
int32_t TerritoryAccessPurchasable(int32_t companyId, int32_t territory);
// Asks for a right (command 42); false when a human chairman's company is
// short of the price (the local company is told).
bool CompanyRequestTerritoryAccess(Company* company, int32_t territory, int32_t right);
// Whether the building pop-up offers a building for trade at all: under the
// game's industry option 2 and game rule 16, a kind the kind table marks
// ownable. The pop-up and the executor of command 45 ask the same.
bool BuildingTradeOffered(uint32_t building);
// A company's buy (1) or sell (0) of a building: 0 when it may, text 2288
// without the track right in the building's territory, 2289 short of its
// value in cash; kActionNotOffered (economy/finance/finance_limits.h) for a
// building owned by another (to buy: by anyone) or any other deal.
int32_t IndustryDealRefusal(const Company* company, uint32_t building, int buy);
// Asks to buy an industry (command 45) when it is offered and the deal
// allowed; else false (the local company is told why).
bool CompanyBuyIndustryRequest(Company* company, uint32_t building);
bool CompanySellIndustryRequest(Company* company, uint32_t building);
// buy 1 buys the industry at its value, buy 0 sells it back for half of
// what was paid; nothing for a deal IndustryDealRefusal refuses.
void CompanyBuySellIndustry(Company* company, uint32_t building, int buy);
// The territory under a point of the territory map picture, -1 for none.
int32_t TerritoryAtMapPoint(int32_t x, int32_t y);
// Nothing to do at the year end or after loading.
void CompanyNoOp(Company* company);
// The same over a picture placed at (left, top) with that size.
int32_t TerritoryAtPicturePoint(int32_t x, int32_t y, int32_t left, int32_t top, int32_t width, int32_t height);
// The screen rectangle of the company screen's territory map picture; the
// screen installs it while the picture is shown (null: no picture).
extern bool (*g_TerritoryMapPictureRect)(int32_t* left, int32_t* top, int32_t* width, int32_t* height);

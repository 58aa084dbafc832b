// The computer players: companies without a human chairman and investors.
// Everything here runs inside the month-end pass on every peer and draws only
// from the game generator (and a player's own seed), in a fixed order.
#pragma once
#include <cstdint>

struct Company;
struct Player;

// The computer company being planned (its monthly turn sets it around its
// decisions, train planning among them); 0 when none. The record is reached
// by id, so no pointer outlives a pool's growth.
extern uint32_t g_AiCompanyId;

// Raised while computer companies act (their monthly turn), restored after.
extern int32_t g_AiActingCounter;

// Longest the month pass took, and the last one, in milliseconds: statistics
// only, no decision reads them.
extern uint32_t g_AiLastPassMs;
extern uint32_t g_AiLongestPassMs;

// The month-end turn of every computer investor and computer-run company.
// Nothing in free-edit play or when the game file turns computer players off.
void AiMonthlyTick();
// One company's monthly decisions; the founding result when it had no
// network and still has none, else 0.
int32_t AiCompanyThink(uint32_t companyId);
// Reconsiders the current company's manager.
void AiChooseManager();
// What a manager row's bonuses are worth to the current company, dollars a
// year; 0 for a company founded this year or a row outside the table.
int32_t AiManagerValue(int32_t row);
// One bonus's estimate, whole dollars a year, from last year's accounts of
// the current company (kind: the bonus's modifier kind).
int64_t AiManagerBonusEstimate(int kind, int percent);
// What an estimate adds to a manager's value: three quarters of a gain (by
// halves and quarters rounded down), a loss and a quarter.
int64_t AiManagerBonusWorth(int64_t estimate);
// The industry the current company would buy now (the best earner above its
// threshold), 0 when none; the choice only, no purchase.
uint32_t AiChooseIndustry();
// Buys the chosen industry through the purchase request.
void AiBuyIndustry();
// The usual improvements of a station the computer has just built.
void AiBuyStationImprovements(uint32_t station);

// The company's current computer company record, or null.
Company* AiCurrentCompany();
// A company's chairman when that names a live player; null otherwise.
Player* AiChairmanOf(const Company* company);
// Trait k (0..6) of the player's character; rows outside the table count as
// row 0.
int32_t AiTrait(const Player* player, int k);
// Rule switch n of the game state (0..31).
bool AiRule(int n);
// The expansion and finance levels of the game file (0..2; others act as 0).
int32_t AiExpansionLevel();
int32_t AiFinanceLevel();

// Investors.
void AiInvestorMonthly(uint32_t playerId);
void AiInvestorTrade(uint32_t playerId);
// The capital of a company an investor with this cash founds: his equity in
// thousands (half of what lies above 3,000,000) with a top-up of up to nine
// times it, to 1,500,000 in all.
int64_t AiFoundingCapital(double cash);
// Most trades one investor makes in a month; reaching it is logged.
constexpr int32_t kAiTradesPerMonth = 200;
// Whether the player holds every outstanding share of the company.
bool PlayerControlsCompany(const Player* player, uint32_t companyId);
// Sets when a computer investor next considers founding a company: 60 to 450
// days after the game's start date. Returns the days drawn.
int32_t PlayerScheduleDecision(Player* player);

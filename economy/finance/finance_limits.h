// What the company finance dialogs let a chairman ask for: one check per
// limit, called by the dialog before it sends its command and by the command
// executor when the command runs, on every peer, so the two never disagree.
//
// Each check returns 0 when the action is offered, else the language text
// the dialog refuses it with, or kActionNotOffered for a request no dialog
// makes (a count, amount or value its controls cannot give).
#pragma once
#include <cstdint>

struct Company;
struct RefusalValues;

constexpr int32_t kActionNotOffered = -1;
// The text of every action whose game rule is off.
constexpr int32_t kTextRuleOff = 23;

// Whether a purchase's cash limit is lifted: the map editor or the free-edit
// game option. The company's own finance limits below are lifted by the
// free-edit option alone.
bool FinanceLimitsLifted();

// Share issue: a twentieth of the shares out, in whole thousands, at least
// 1000. Offered under game rule 4 (text 23) at a price after the issue's
// pressure of at least 5 (text 276) once a year (text 278); at most the block.
int32_t CompanyStockIssueBlock(const Company* company);
// The whole-dollar price a share issue of the block would sell at.
double CompanyStockIssuePrice(const Company* company);
// Whether the market refuses the block for its price, below 5; and whether
// the company sold shares less than a year ago. Only the free-edit option
// lifts either: the map editor alone keeps them, in the dialog as in the
// command.
bool CompanyIssuePriceBarsStock(const Company* company);
bool CompanyLastIssueBarsStock(const Company* company);
int32_t CompanyStockIssueRefusal(const Company* company, int32_t count);

// Buy-back: the block cut to what the cash buys at 1.2 times the price, at
// least 1000, at most the public float. Offered under game rule 5 (text 23)
// when the block is not 0 (text 284), less than the shares out (text 2705)
// and its cost with the brokerage fee within the cash (text 360); at most
// the block.
int32_t CompanyBuyBackBlock(const Company* company);
// The whole-dollar price the block is bought back at, and its cost with the
// brokerage fee.
double CompanyBuyBackPrice(const Company* company);
double CompanyBuyBackCost(const Company* company);
// Whether the cash falls short of that cost; only the free-edit option lifts
// it, not the map editor alone.
bool CompanyCashBarsBuyBack(const Company* company);
int32_t CompanyBuyBackRefusal(const Company* company, int32_t count);

// Whether lenders refuse the company a new bond for its credit rating: below
// the game's minimum, unless the free-edit option lifts it. The map editor
// alone does not: the bond's own executor holds the same line.
bool CompanyRatingBarsBonds(const Company* company);
// Bonds: the dialog sells 500,000 for 30 years, under game rule 6 (text 23),
// with fewer than 20 bonds out (text 289) and a credit rating of at least the
// game's minimum (text 290).
constexpr int32_t kBondOfferAmount = 500000;
constexpr int32_t kBondOfferYears = 30;
int32_t CompanyBondIssueRefusal(const Company* company, int32_t amount, int32_t years);
// Repayment of a live bond under game rule 7 (text 23) with cash of at least
// 1.02 times its amount (text 361).
int32_t CompanyBondRepayRefusal(const Company* company, int32_t index);

// The highest dividend per share the company may declare now: its safe
// dividend, but never less than one step of the dividend box (5 cents).
double CompanyMaxDividend(const Company* company);
// The most the dividend box offers: the larger of that and the dividend now.
float CompanyDividendCeiling(const Company* company);
// A dividend from 0 to the ceiling, under game rule 8 (text 23).
int32_t CompanyDividendRefusal(const Company* company, float dividend);

// The values a finance refusal's text is filled with: the price a share
// issue would sell at (text 276), the shares out (2705), the most bonds a
// company may owe (289), the company's rating and the least one lenders take
// (290); none for the other texts.
void CompanyFinanceRefusalValues(const Company* company, int32_t text, RefusalValues* values);

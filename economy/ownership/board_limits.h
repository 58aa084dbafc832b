// What the company screen lets a player ask for about who owns and runs a
// company: one check per limit, called by the screen before it sends its
// command and by the command executor when it runs, on every peer. Results
// as in economy/finance/finance_limits.h: 0 offered, else the refusal text
// or kActionNotOffered.
#pragma once
#include <cstdint>

#include "economy/finance/finance_limits.h"

struct Company;
struct Player;

// Bankruptcy under game rule 3 (text 23), five years after the last one
// (text 297), for a company founded two years ago or more with a net loss in
// each of the two years before this one (text 3412).
int32_t CompanyBankruptcyRefusal(const Company* company);
// The values its text 297 is filled with: the year of the last bankruptcy
// and the first year the next may come; none for the other texts.
void CompanyBankruptcyRefusalValues(const Company* company, int32_t text, RefusalValues* values);

// Hiring one of the company's two manager candidates (a row of -1 is no
// candidate) with cash of at least the hiring cost (text 293).
int32_t CompanyHireManagerRefusal(const Company* company, int32_t row);

// Resigning: offered to the chairman alone, under game rule 19.
int32_t CompanyResignRefusal(const Company* company, int32_t player);

// The game's year-end option: the company screen offers a chairman merger
// offers, and other players the chair, only while it is on.
bool CompanyYearEndOn();

// The chair link the company screen shows a player who is not the chairman,
// under the year-end option and game rule 18: "take the chair" (2710) in a
// free-edit game or with more than half of the shares out, else "ask the
// shareholders" (2717) with a tenth of them or more; 0 for none (and for no
// player).
constexpr int32_t kLinkTakeTheChair = 2710;
constexpr int32_t kLinkAskShareholders = 2717;
int32_t CompanyChairLink(const Company* company, const Player* player);
// Asking the shareholders: where the link is shown, and not within a year of
// the player's last failed bid (text 364).
int32_t ChairmanRequestRefusal(const Company* company, const Player* player);
// Why a chair link shown before no longer stands for the player: the rule
// (text 23), the chair already his (4352), a majority now (4355), less than
// half (4353) or less than a tenth (4354) of the shares, whose values are
// the part he holds.
int32_t ChairLinkGoneRefusal(const Company* company, const Player* player);
void ChairLinkRefusalValues(const Company* company, const Player* player, int32_t text, RefusalValues* values);

// A merger offer under game rule 11 (text 23) with another company in play
// (text 387), not within a year of the offering company's last rejected
// offer (text 388); with a target chosen, a price from the target's
// whole-dollar share price to twice that, which the offering company's cash
// covers for every share out (text 386). A null target checks the offering
// company alone, as the screen does before the offer dialog opens.
int32_t MergerOfferRefusal(const Company* offering, const Company* target, int32_t price);

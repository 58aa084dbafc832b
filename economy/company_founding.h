// Founding and renaming companies, run from their game commands on every peer.
//
// The founding dialog and the executor share one check per limit, so a
// command a peer's dialog would not have sent changes nothing anywhere.
// Each check returns 0 when allowed, else the text the dialog refuses with,
// or kActionNotOffered (economy/finance/finance_limits.h) for a value its
// controls cannot give.
#pragma once
#include <cstdint>

struct CmdFoundCompany;
struct CmdRenameCompany;
struct Company;
struct Player;
struct RefusalValues;

constexpr int32_t kTextFoundSecondChair = 2863;
constexpr int32_t kTextFoundRosterFull = 144;
constexpr int32_t kTextFoundTooSoon = 2708;
constexpr int32_t kTextFoundNoMoney = 145;
constexpr int32_t kTextFoundNoMoneyMargin = 2317;
constexpr int32_t kFoundingMinimumMoney = 100000;
constexpr uint32_t kFoundingIntervalMinutes = 967680;  // two game years
constexpr int64_t kFoundingOutsideCapitalMax = 4000000;
constexpr int kRuleSecondChair = 19;
// Game rules 21 (players may found companies) and 27 (a player may found more
// than one), read alike by the company list and the computer investors.
constexpr int kRulePlayersFound = 21;
constexpr int kRuleRepeatedFounding = 27;

// The money a player may put into a new company: cash, less a negative
// margin value of his holdings, in whole dollars, at most 100,000,000.
int32_t FoundingAvailableMoney(const Player* player);
// The investment slider: its step and its largest and smallest amounts.
struct FoundingInvestmentRange {
  int32_t step, minimum, maximum, positions;
};
FoundingInvestmentRange FoundingInvestmentRangeFor(int32_t money);

// The company list offers a founding only while the game lets players found
// companies (rule 21), and, where it allows one founding each (rule 27 off),
// to a player who has not founded one.
int32_t FoundingOfferRefusal(const Player* player);
// A player who chairs a company founds another only under game rule 19.
int32_t FoundingChairRefusal(const Player* player);
// No more than 36 companies in play (the text is filled with 36).
int32_t FoundingRosterRefusal();
// Two game years since the player last founded a company, outside the editor.
int32_t FoundingIntervalRefusal(const Player* player);
// At least 100,000 of available money; the text names the margin when the
// game checks margins.
int32_t FoundingMoneyRefusal(const Player* player);
// An investment above 0 and within the slider's largest amount.
int32_t FoundingInvestmentRefusal(const Player* player, int64_t investment);
// The outside-capital slider for an investment and the player's skill
// factor: its step, smallest and largest amounts and positions (at least 3).
struct FoundingCapitalRange {
  int32_t step, minimum, maximum, positions;
};
FoundingCapitalRange FoundingCapitalRangeFor(int32_t investment, float skillFactor);
// Outside capital within the slider's range for the investment and the
// player's skill factor, and at most 4,000,000.
int32_t FoundingOutsideCapitalRefusal(const Player* player, int64_t investment, int64_t outside);
// Every limit above, in the dialog's order (the offer first); an investment below 0 leaves out
// the investment and the outside capital (the dialog asks before the sliders
// exist).
int32_t FoundCompanyRefusal(const Player* player, int64_t investment, int64_t outside);

// A name typed for a company being founded (renamed null) or renamed: not
// blank (text 4310), and not the name of another company in play, spaces at
// either end and letter case aside (text 4311, filled with that name), which
// the player could not tell apart on any list.
constexpr int32_t kTextCompanyNameBlank = 4310;
constexpr int32_t kTextCompanyNameTaken = 4311;
int32_t CompanyNameRefusal(const char* name, const Company* renamed);
// The other company in play whose name the typed one repeats; null when none.
const Company* CompanyNamedLike(const char* name, const Company* renamed);

// The value a founding or naming refusal's text is filled with (%1): the
// most companies in play, the least money a founder needs, or the name of
// the company already so called; none for a text that takes none.
void FoundingRefusalValues(int32_t text, const char* name, const Company* renamed, RefusalValues* values);

// Whether an active company other than `except` shows the logo slot.
bool LogoSlotTaken(int32_t slot, const Company* except);

void ExecFoundCompany(const CmdFoundCompany* command);
void ExecRenameCompany(const CmdRenameCompany* command);

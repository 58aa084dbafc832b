// Mergers: a chairman offers to buy another company; its shareholders vote.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/market/share_price.h"
#include "economy/market/shareholders.h"
#include "economy/ownership/board_limits.h"
#include "economy/ownership/merger.h"
#include "economy/player.h"
#include "economy/votes/vote_slots.h"
#include "economy/votes/votes.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/textformat.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

// The dialog's current choice, shared by its handlers: MergerStartOffer resets it,
// MergerSelectTarget and MergerSetPricePosition fill it, MergerRebaseOffer adjusts it and
// MergerConfirmOffer checks it. Once the offer is posted it plays no part: the executor and the
// tally read only the command and the vote record.
MergerOfferDialog g_MergerOffer;

namespace {

constexpr int kMergerPriceModifier = 34;
// Above this common version MergerEvaluate stops when either company is out of play; up to it, the
// tally runs as long as both records are live.
constexpr int kLastVersionTallyingGoneCompanies = 9004;
constexpr int32_t kTextQuestion = 164, kTextAccepted = 24, kTextRejected = 25;
constexpr int32_t kTextPrice = 159, kTextShares = 160, kTextTotal = 161, kTextHint = 2864;
// kAnswerYes is the result of the yes/no box and also of the offer dialog's OK.
constexpr int kBoxOk = 1, kBoxCustom = 2, kBoxYesNo = 3, kAnswerYes = 102;
constexpr int kDialogHeight = 410;

const char* Money(char* buf, size_t size, double v) { return FormatMoney(buf, size, 2, 11, v); }
const char* Count(char* buf, size_t size, double n) { return FormatNumber(buf, size, 1, static_cast<int>(size) - 1, 1, n); }

// What an offer costs: the price for every share out, in 64 bits.
int64_t OfferTotal(const Company* target, int32_t price) { return int64_t{price} * target->shares_outstanding; }

// Asks only the player of this machine and sends his answer as a command; the vote record itself
// changes in MergerVoteCast.
void AskLocalHolder(uint32_t voteId, const Company* offering, const Company* target, int32_t price) {
  const Player* local = LivePlayer(g_CurrentPlayerId);
  if (!local || offering->chairman == local->id) return;
  const int32_t holding = VoteHolding(local, target);
  // The vote may already be tallied and deleted by MergerVoteCreate when no human holder had to be
  // asked; then MergerVoteAwaits is false and no question appears.
  if (holding <= 0 || !MergerVoteAwaits(voteId, static_cast<int32_t>(local->id))) return;
  char money[40], held[40], share[40], text[1024];
  Money(money, sizeof money, price);
  Count(held, sizeof held, holding);
  // Divided as floats, since integers would give 0 for any part of the whole: 250 of 1000 shares
  // is 0.25.
  FormatNumber(share, sizeof share, 4, sizeof share - 1, 1,
               static_cast<float>(holding) / static_cast<float>(target->shares_outstanding));
  FormatText(text, sizeof text, GetText(kTextQuestion), offering->name, target->name, money, held, target->name,
             share);
  const int answer = g_ViewNotify.ShowMessageBox(text, kBoxYesNo, 0, 0);
  CmdMergerVote c;
  CommandInit(&c, kCmdMergerVote);
  c.vote = voteId;
  c.player = static_cast<uint8_t>(local->id);
  c.yes = answer == kAnswerYes ? 1 : 0;
  CommandSubmit(&c.header);
}

}  // namespace

// Refusals are asked for twice: with no target and price 0 before the dialog opens, and with the
// final choice after it closes. True means that the offer was submitted, not that it was accepted.
bool MergerStartOffer(int32_t companyId) {
  Company* company = LiveCompany(companyId);
  if (!company) return false;
  if (const int32_t refusal = MergerOfferRefusal(company, nullptr, 0)) {
    g_ViewNotify.ShowMessageBox(GetText(refusal), kBoxOk, 0, 0);
    return false;
  }
  // Cleared before a target is chosen: MergerSelectTarget ignores a company that is already the
  // target, so one left from an earlier dialog would keep its old base and price.
  g_MergerOffer = MergerOfferDialog{};
  g_MergerOffer.offering = companyId;
  // The list shows every other company in play; the first is chosen.
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    const Company* c = ActiveCompanyNth(i);
    if (c && static_cast<int32_t>(c->id) != companyId) {
      MergerSelectTarget(static_cast<int32_t>(c->id));
      break;
    }
  }
  // The screens build the dialog's body, whose OK runs MergerConfirmOffer
  // and keeps the box open when it refuses. The offer goes out only when it
  // still stands: the executor checks it again on every peer.
  if (g_ViewNotify.ShowContentBox("", kBoxCustom, kDialogHeight, kBoxContentMergerOffer) != kAnswerYes) return false;
  // Looked up again after the box, because the game can run on under it and a company may be gone
  // by now.
  const Company* target = LiveCompany(g_MergerOffer.target);
  if (!target || MergerOfferRefusal(LiveCompany(companyId), target, g_MergerOffer.price) != 0) return false;
  MergerPostOffer(g_MergerOffer.offering, g_MergerOffer.target, g_MergerOffer.price);
  return true;
}

void MergerSelectTarget(int32_t companyId) {
  Company* c = LiveCompany(companyId);
  // Choosing the same company again keeps the price already set on the scroll bar.
  if (!c || companyId == g_MergerOffer.target) return;
  g_MergerOffer.target = companyId;
  // The cast drops the cents: a share price of 37.80 gives base 37 and offers from 37 to 74.
  g_MergerOffer.base = static_cast<int32_t>(CompanyStockPrice(c, 0, 0));
  // Must follow the two assignments above, as it works out price and total from the new target and
  // base.
  MergerSetPricePosition(0);
  g_ViewNotify.UiUpdateScreen(1, 0);
}

void MergerSetPricePosition(int32_t position) {
  const Company* target = LiveCompany(g_MergerOffer.target);
  if (!target) return;
  // Held to 0..base, which holds the price to base..2 x base: with base 40, position 55 becomes 40
  // and the price 80.
  position = position < 0 ? 0 : position > g_MergerOffer.base ? g_MergerOffer.base : position;
  g_MergerOffer.price = g_MergerOffer.base + position;
  g_MergerOffer.total = OfferTotal(target, g_MergerOffer.price);
}

void MergerSummaryText(char* out, size_t outSize) {
  if (!outSize) return;
  out[0] = '\0';
  const Company* target = LiveCompany(g_MergerOffer.target);
  if (!target) return;
  char price[40], shares[40], total[40], hint[256];
  // Each figure has a buffer of its own, because all the arguments are formed before snprintf
  // reads any of them.
  std::snprintf(out, outSize, "{[HJL]%s}{[HJR]%s}\n{[HJL]%s}{[U1][HJR]%s}\n{[HJL]%s}{[HJR]%s}", GetText(kTextPrice),
                Money(price, sizeof price, g_MergerOffer.price), GetText(kTextShares),
                Count(shares, sizeof shares, target->shares_outstanding), GetText(kTextTotal),
                Money(total, sizeof total, static_cast<double>(g_MergerOffer.total)));
  FormatText(hint, sizeof hint, "\n\n[hjc]%1", GetText(kTextHint));
  // Measured on what was really written, so after a cut-off text at least one byte is still left
  // for the terminator.
  const size_t used = std::strlen(out);
  std::snprintf(out + used, outSize - used, "%s", hint);
}

bool MergerRebaseOffer() {
  const Company* target = LiveCompany(g_MergerOffer.target);
  if (!target) return false;
  // The executor's own measure of the range, so that what stands here stands there.
  const int64_t base = static_cast<int64_t>(std::trunc(CompanyStockPriceQuote(target, 0)));
  const int64_t price = g_MergerOffer.price;
  // The ceiling of INT32_MAX / 2 lets twice the base fit 32 bits. With 60 offered, a base now at
  // 40 leaves the offer alone, one at 70 moves it to 70 and one at 25 moves it to 50.
  if (base < 0 || base > INT32_MAX / 2 || (price >= base && price <= 2 * base)) return false;
  // Stored first, since MergerSetPricePosition limits the position by the base and adds the two.
  g_MergerOffer.base = static_cast<int32_t>(base);
  // Risen: the new price; fallen: twice it.
  MergerSetPricePosition(static_cast<int32_t>(price - base < 0 ? 0 : price - base > base ? base : price - base));
  return true;
}

bool MergerConfirmOffer() {
  const Company* offering = LiveCompany(g_MergerOffer.offering);
  const Company* target = LiveCompany(g_MergerOffer.target);
  if (!offering || !target) return false;
  if (const int32_t refusal = MergerOfferRefusal(offering, target, g_MergerOffer.price)) {
    // Only a positive refusal is a text to show; a negative one keeps the dialog open without a
    // message.
    if (refusal > 0) g_ViewNotify.ShowMessageBox(GetText(refusal), kBoxOk, 0, 0);
    return false;
  }
  char warning[1024];
  // With no territory text to show, the dialog closes at once; otherwise only a yes to the warning
  // closes it.
  if (!CompanyMergerTerritoryText(offering, static_cast<uint32_t>(g_MergerOffer.target), warning, sizeof warning))
    return true;
  return g_ViewNotify.ShowMessageBox(warning, kBoxYesNo, 0, 0) == kAnswerYes;
}

void MergerPostOffer(int32_t offering, int32_t target, int32_t price) {
  CmdMergerOffer c;
  CommandInit(&c, kCmdMergerOffer);
  c.offering_company = static_cast<uint8_t>(offering);
  c.target_company = static_cast<uint8_t>(target);
  // The command carries 16 bits, so the price is limited and not wrapped: 70000 goes out as 65535,
  // where a bare cast would give 4464.
  c.price = static_cast<uint16_t>(price < 0 ? 0 : price > 0xFFFF ? 0xFFFF : price);
  CommandSubmit(&c.header);
}

void MergerOfferReceived(const GameCommand* command) {
  const auto& c = *reinterpret_cast<const CmdMergerOffer*>(command);
  Company* offering = LiveCompany(c.offering_company);
  Company* target = LiveCompany(c.target_company);
  // What the company screen and its offer dialog refuse is refused here
  // too, on every peer.
  if (!CompanyInPlay(offering) || !CompanyInPlay(target) || MergerOfferRefusal(offering, target, c.price) != 0) return;
  const uint32_t vote = MergerVoteCreate(c.offering_company, c.target_company, c.price);
  // MergerVoteCreate can tally the vote and carry out the merger before it returns, so the
  // pointers from before it are not used again.
  offering = LiveCompany(c.offering_company);
  target = LiveCompany(c.target_company);
  if (vote && offering && target) AskLocalHolder(vote, offering, target, c.price);
}

bool MergerVoteAwaits(uint32_t voteId, int32_t playerId) {
  const MergerVote* vote = LiveMergerVote(voteId);
  const int32_t slot = VoteSlotOf(playerId);
  return vote && slot >= 0 && !vote->answered[slot];
}

void MergerVoteCast(const GameCommand* command) {
  const auto& c = *reinterpret_cast<const CmdMergerVote*>(command);
  MergerVote* vote = LiveMergerVote(c.vote);
  const int32_t slot = VoteSlotOf(c.player);
  // A second answer, or one to a vote already settled and deleted, is dropped: the first answer
  // stands.
  if (!vote || slot < 0 || vote->answered[slot]) return;
  vote->answered[slot] = 1;
  // Kept to 0 or 1, the two values the tally and the report compare with.
  vote->yes[slot] = c.yes == 1 ? 1 : 0;
  // Has no effect until the last awaited answer is in, so it can be called after each one.
  MergerEvaluate(c.vote);
}

// The id is returned even when the vote was settled at once and its record is already gone, so
// callers must look it up again.
uint32_t MergerVoteCreate(int32_t offering, int32_t target, int32_t price) {
  if (!g_MergerVotePool) return 0;
  const uint32_t id = PoolAlloc(g_MergerVotePool, nullptr);
  if (!id) return 0;
  MergerVote* vote = GetMergerVote(id);
  std::memset(vote, 0, sizeof *vote);
  vote->id = id;
  vote->offering = static_cast<uint16_t>(offering);
  vote->target = static_cast<uint16_t>(target);
  vote->price = static_cast<uint16_t>(price);
  // Every slot starts as answered and the loop reopens only those of human holders. Slots without
  // shares, or not in use yet, therefore can't hold up the tally.
  std::memset(vote->answered, 1, sizeof vote->answered);
  const Company* buyer = LiveCompany(offering);
  const Company* bought = LiveCompany(target);
  for (uint32_t slot = 0; bought && slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    if (VoteHolding(p, bought) <= 0) continue;
    // Tested before the human check, so that a human chairman of the buyer is entered as a yes and
    // not asked about his own offer.
    if (buyer && buyer->chairman == p->id)
      vote->yes[slot] = 1;
    else if (!(p->human > 0))
      vote->yes[slot] = 0;
    else
      vote->answered[slot] = 0;
  }
  MergerEvaluate(id);
  return id;
}

// A market price of 40 and a fundamental value of 60 make v 50. An offer of 75 with a modifier of
// 1 then gives 0.5 x 0.7 + 0.1 = 0.45; an annual return of 0.25 adds 0.05, and the draw moves the
// result by up to 0.1 either way.
float MergerAcceptanceFactor(Company* offering, Company* target, int32_t price) {
  float v = static_cast<float>(CompanyStockPrice(target, 0, 0) + CompanyFundamentalValue(target)) * 0.5f;
  // Keeps the division below sound when the value is tiny, zero or negative.
  if (v < 1.0f) v = 1.0f;
  const float m = static_cast<float>(GetRateModifier(kMergerPriceModifier, static_cast<int32_t>(offering->id), 0, 0));
  float a = (static_cast<float>(price) / m / v - 1.0f) * 0.7f + 0.1f;
  a = a + (CompanyAnnualReturn(offering) - 0.1f) / 3.0f;
  return a + static_cast<float>(Random(-10, 10)) / 100.0f;
}

// A factor of 0.6 leaves 0.5, about an even chance before the first draw shifts it by up to 0.2;
// for the target's own chairman only 0.05 is left.
bool MergerComputerAccepts(float factor, bool chairsTarget) {
  float x = factor - 0.1f;
  if (chairsTarget) x -= 0.45f;
  x = x + static_cast<float>(Random(-20, 20)) / 100.0f;
  const int r = Random(0, 100);
  return static_cast<float>(r) < x * 100.0f;
}

// Settles a vote once nobody is awaited. It is called after creation, after each answer and after
// a departure, and returns early while a human holder still has to answer.
void MergerEvaluate(uint32_t voteId) {
  MergerVote* vote = LiveMergerVote(voteId);
  if (!vote || VoteAwaitsAnswer(vote->answered)) return;
  Company* offering = LiveCompany(vote->offering);
  Company* target = LiveCompany(vote->target);
  const bool inPlay = CompanyInPlay(offering) && CompanyInPlay(target);
  if (NetGetCommonVersion() > kLastVersionTallyingGoneCompanies && !inPlay) return;
  if (!offering || !target) {
    DeleteMergerVote(voteId);
    return;
  }
  const int32_t price = vote->price;
  const int32_t publicFloat = CompanyPublicFloat(target);
  // Drawn once, then used for the computer holders as it is and for the public after limiting it
  // to 0..1.
  float a = MergerAcceptanceFactor(offering, target, price);
  int64_t yesShares = 0;
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    const int32_t holding = VoteHolding(p, target);
    if (!(p->human > 0) && holding > 0) vote->yes[slot] = MergerComputerAccepts(a, target->chairman == p->id) ? 1 : 0;
    if (vote->yes[slot] == 1 && holding > 0) yesShares += holding;
  }
  a = a < 0.0f ? 0.0f : a > 1.0f ? 1.0f : a;
  // The public's yes is rounded down to whole thousands: a float of 12500 at 0.45 is 5625 and
  // counts as 5000.
  const int32_t floatYes = static_cast<int32_t>(static_cast<float>(publicFloat) * a) / 1000 * 1000;
  yesShares += floatYes;
  // Strictly more than half of all shares out: with 100000 shares, 50000 is a rejection and 50001
  // carries the offer.
  const bool accepted = yesShares > target->shares_outstanding / 2;
  char text[4096];
  // Formed while the vote record still exists, as it lists the holders from vote->yes.
  VoteReportText(text, sizeof text, accepted ? kTextAccepted : kTextRejected, target, vote->yes, publicFloat, floatYes,
                 yesShares);
  // Ids are kept for the steps after the message box, where the buyer is looked up again and not
  // reached through the old pointer.
  const uint32_t offeringId = offering->id, targetId = target->id;
  if (!accepted) offering->last_merger_attempt = g_GameState.clock;
  // Deleted before the box and the merger, so that nothing reached from either can tally this vote
  // a second time.
  DeleteMergerVote(voteId);
  g_ViewNotify.ShowMessageBox(text, kBoxOk, 0, 0);
  if (accepted)
    if (Company* buyer = LiveCompany(offeringId)) CompanyMergeInto(buyer, targetId, price);
}

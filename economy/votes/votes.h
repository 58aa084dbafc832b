// Shareholder votes on a chairmanship bid or a merger offer. The commands
// run on every peer; each human holder is asked on his own machine.
#pragma once
#include <cstddef>
#include <cstdint>

struct Company;
struct GameCommand;
struct Control;

// Chairmanship votes.
// Submits the request (command 36) to make the player the company's chairman.
void VoteRequestPost(int32_t companyId, int32_t playerId);
void VoteRequestReceived(const GameCommand* command);
// Whether the vote is live and waits for the player's answer: the question
// box asks only then, and the executor takes only such an answer (yes 0 or
// 1).
bool ChairmanVoteAwaits(uint32_t voteId, int32_t playerId);
void VoteCast(const GameCommand* command);
// Makes the vote record (and tallies it when nobody is asked); its id, 0
// when the pool is full.
uint32_t ChairmanVoteCreate(int32_t companyId, int32_t playerId);
void ChairmanVoteTally(uint32_t voteId);

// A network player left the game (its machine's id): every vote waiting
// for an answer of a player that machine controlled counts him as not
// voting and is tallied. Run where the departure runs, on every machine.
void VotesPlayerLeft(uint32_t sessionPlayer);

// Mergers.
// The company screen's merger action: the refusals, then the offer dialog;
// true when an offer was sent.
bool MergerStartOffer(int32_t companyId);
// Submits the offer (command 34).
void MergerPostOffer(int32_t offering, int32_t target, int32_t price);
void MergerOfferReceived(const GameCommand* command);
// The same for a merger vote.
bool MergerVoteAwaits(uint32_t voteId, int32_t playerId);
void MergerVoteCast(const GameCommand* command);
uint32_t MergerVoteCreate(int32_t offering, int32_t target, int32_t price);
void MergerEvaluate(uint32_t voteId);
// How readily an offer is taken: 0.1 at the target's fair value, more with
// the premium over it and the offering company's return to its holders,
// plus a random term (one draw). Holders and the public vote by it.
float MergerAcceptanceFactor(Company* offering, Company* target, int32_t price);
// A computer holder's vote at that factor (two draws); the target's own
// chairman needs 0.45 more than the others.
bool MergerComputerAccepts(float factor, bool chairsTarget);

// The offer dialog's state while it is open, and its handlers.
struct MergerOfferDialog {
  int32_t offering = 0;
  int32_t target = 0;  // 0 until a company is chosen
  int32_t base = 0;    // the target's price in whole dollars
  int32_t price = 0;   // offered, base..2 x base
  int64_t total = 0;   // price x the target's shares outstanding
};
extern MergerOfferDialog g_MergerOffer;
// A company chosen in the list: the price runs from its whole-dollar share
// price to twice that, starting at the base.
void MergerSelectTarget(int32_t companyId);
// The scroll bar at position p: offered price base + p.
void MergerSetPricePosition(int32_t position);
// The summary text the dialog shows for the current choice.
void MergerSummaryText(char* out, size_t outSize);
// The target's share price as it stands now may have left the offered
// range while the dialog was open (the game can run on under it): then the
// range starts from the new price, the offer is brought within it, and the
// result is true; false when the offer still stands.
bool MergerRebaseOffer();
// The box closing with OK: false keeps the dialog open (short of cash, or
// the territory warning declined).
bool MergerConfirmOffer();

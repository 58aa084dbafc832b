// Chairmanship votes: a player asks the shareholders for a company's chair.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/market/shareholders.h"
#include "economy/ownership/chairmanship.h"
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
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int32_t kTextQuestion = 165, kTextNoChairman = 531, kTextPassed = 26, kTextFailed = 28;
// Peers this old tally votes on companies that left play.
constexpr int kLastVersionTallyingGoneCompanies = 9004;
constexpr int kBoxYesNo = 3, kBoxOk = 1, kAnswerYes = 102;

const char* Count(char* buf, size_t size, double n) { return FormatNumber(buf, size, 1, static_cast<int>(size) - 1, 1, n); }

// Asks the player at this machine and sends his answer as a command, leaving the vote record
// untouched until VoteCast handles it. The candidate is not asked, as his consent is entered when
// the vote is created.
void AskLocalHolder(uint32_t voteId, const Company* company, const Player* candidate) {
  const Player* local = LivePlayer(g_CurrentPlayerId);
  if (!local || local == candidate) return;
  const int32_t holding = VoteHolding(local, company);
  // Only a vote still waiting for this player's answer asks him.
  if (holding <= 0 || !ChairmanVoteAwaits(voteId, static_cast<int32_t>(local->id))) return;
  const Player* chair = LivePlayer(company->chairman);
  char held[40], share[40], text[1024];
  Count(held, sizeof held, holding);
  FormatNumber(share, sizeof share, 4, sizeof share - 1, 1,
               static_cast<float>(holding) / static_cast<float>(company->shares_outstanding));
  FormatText(text, sizeof text, GetText(kTextQuestion), candidate->name, company->name,
             chair ? chair->name : GetText(kTextNoChairman), held, company->name, share, candidate->name);
  const int answer = g_ViewNotify.ShowMessageBox(text, kBoxYesNo, 0, 0);
  CmdChairmanVote c;
  CommandInit(&c, kCmdChairmanVote);
  c.vote = voteId;
  c.player = static_cast<uint8_t>(local->id);
  // Whatever result the box gives other than yes counts as a no, so the slot still gets its answer
  // and the tally is not held up.
  c.yes = answer == kAnswerYes ? 1 : 0;
  CommandSubmit(&c.header);
}

}  // namespace

// Only posts the bid; whether company and candidate are fit for a vote is tested in
// VoteRequestReceived.
void VoteRequestPost(int32_t companyId, int32_t playerId) {
  CmdChairmanVoteRequest c;
  CommandInit(&c, kCmdChairmanVoteRequest);
  c.company = static_cast<uint8_t>(companyId);
  c.player = static_cast<uint8_t>(playerId);
  CommandSubmit(&c.header);
}

void VoteRequestReceived(const GameCommand* command) {
  const auto& c = *reinterpret_cast<const CmdChairmanVoteRequest*>(command);
  Company* company = LiveCompany(c.company);
  const Player* candidate = LivePlayer(c.player);
  if (!CompanyInPlay(company) || !candidate || !candidate->active) return;
  const uint32_t vote = ChairmanVoteCreate(c.company, c.player);
  // The vote may already be over: with no human holder to wait for, it is tallied and deleted
  // during creation. AskLocalHolder then finds no vote waiting and asks nothing.
  if (vote) AskLocalHolder(vote, company, candidate);
}

bool ChairmanVoteAwaits(uint32_t voteId, int32_t playerId) {
  const ChairmanVote* vote = LiveChairmanVote(voteId);
  const int32_t slot = VoteSlotOf(playerId);
  return vote && slot >= 0 && !vote->answered[slot];
}

void VoteCast(const GameCommand* command) {
  const auto& c = *reinterpret_cast<const CmdChairmanVote*>(command);
  ChairmanVote* vote = LiveChairmanVote(c.vote);
  const int32_t slot = VoteSlotOf(c.player);
  // A dead vote, a player without a slot or a slot not waiting: a second
  // answer never turns a vote.
  if (!vote || slot < 0 || vote->answered[slot]) return;
  vote->answered[slot] = 1;
  vote->yes[slot] = c.yes == 1 ? 1 : 0;
  // Called after each answer; it returns at once while another slot is still waiting, so the last
  // answer settles the vote.
  ChairmanVoteTally(c.vote);
}

uint32_t ChairmanVoteCreate(int32_t companyId, int32_t playerId) {
  if (!g_ChairmanVotePool) return 0;
  const uint32_t id = PoolAlloc(g_ChairmanVotePool, nullptr);
  if (!id) return 0;
  ChairmanVote* vote = GetChairmanVote(id);
  std::memset(vote, 0, sizeof *vote);
  vote->id = id;
  vote->company = static_cast<uint16_t>(companyId);
  vote->candidate = static_cast<uint16_t>(playerId);
  // Every slot starts as answered, and the loop below reopens those of human shareholders. A slot
  // without shares thus never holds up the vote.
  std::memset(vote->answered, 1, sizeof vote->answered);
  const Company* company = LiveCompany(companyId);
  if (NetGetCommonVersion() > kLastVersionTallyingGoneCompanies && !CompanyInPlay(company)) return id;
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    if (!company || VoteHolding(p, company) <= 0) continue;
    // A human candidate's shares count as yes without a question. Computer holders get a
    // provisional no, which the tally replaces with their real choice.
    if (static_cast<int32_t>(p->id) == playerId)
      vote->yes[slot] = 1;
    else if (!(p->human > 0))
      vote->yes[slot] = 0;
    else
      vote->answered[slot] = 0;
  }
  // Settles the vote at once when nobody has to be asked.
  ChairmanVoteTally(id);
  return id;
}

// Decides the vote once no answer is awaited: the public float splits by the two ratings and
// chance, computer holders choose, and the yes shares are measured against all shares outstanding.
void ChairmanVoteTally(uint32_t voteId) {
  ChairmanVote* vote = LiveChairmanVote(voteId);
  if (!vote || VoteAwaitsAnswer(vote->answered)) return;
  Company* company = LiveCompany(vote->company);
  if (NetGetCommonVersion() > kLastVersionTallyingGoneCompanies && !CompanyInPlay(company)) return;
  Player* candidate = LivePlayer(vote->candidate);
  if (!company || !candidate) {
    DeleteChairmanVote(voteId);
    return;
  }
  const int32_t publicFloat = CompanyPublicFloat(company);
  // The share of the public float that says yes. A chairman rating of 6 and a candidate rating of
  // 8 give 0.2 - 0.1 + 0.1 = 0.2, before a random shift of up to a tenth and the clamp to 0 to 1.
  float s = static_cast<float>(0.2 - company->chairman_rating / 60.0);
  s = static_cast<float>(s + candidate->rating / 80.0);
  s = static_cast<float>(s + Random(-10, 10) / 100.0);
  s = s < 0.0f ? 0.0f : s > 1.0f ? 1.0f : s;
  // Cut down to whole thousands: a float of 45500 at 0.2 gives 9100, counted as 9000.
  const int32_t floatYes = static_cast<int32_t>(static_cast<float>(publicFloat) * s) / 1000 * 1000;
  int64_t yesShares = floatYes;
  // The random draws follow slot order and are made only for computer holders other than the
  // sitting chairman, so a change to the order or the conditions changes the outcome from the same
  // random state.
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    const int32_t holding = VoteHolding(p, company);
    if (!(p->human > 0) && holding > 0) {
      // A computer player in the chair votes against his own replacement without a draw.
      if (company->chairman == p->id) {
        vote->yes[slot] = 0;
      } else {
        // Each computer holder shifts the public mood by up to a fifth. With s at 0.2 and a shift
        // of 0.05, a roll below 25 is a yes; at or below zero the answer is sure to be no.
        const float x = s + static_cast<float>(Random(-20, 20)) / 100.0f;
        const int r = Random(0, 100);
        vote->yes[slot] = static_cast<float>(r) < x * 100.0f ? 1 : 0;
      }
    }
    if (vote->yes[slot] == 1 && holding > 0) yesShares += holding;
  }
  // Needs more than half of all shares outstanding, not of the votes cast: with 100000 shares,
  // 50000 fail and 50001 pass.
  const bool passed = yesShares > company->shares_outstanding / 2;
  if (!passed) candidate->last_failed_bid = g_GameState.clock;
  char text[4096];
  VoteReportText(text, sizeof text, passed ? kTextPassed : kTextFailed, company, vote->yes, publicFloat, floatYes,
                 yesShares);
  // The records are found again after the box: a box that keeps the game
  // running may let the pools move.
  const uint32_t companyId = company->id;
  const int32_t candidateId = static_cast<int32_t>(candidate->id);
  // Deleted after the report has read its yes votes and before the box opens, so an answer
  // arriving meanwhile finds no vote to tally twice.
  DeleteChairmanVote(voteId);
  g_ViewNotify.ShowMessageBox(text, kBoxOk, 0, 0);
  if (passed)
    if (Company* c = LiveCompany(companyId)) CompanyNewChairman(c, candidateId);
}

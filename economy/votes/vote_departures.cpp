// A player who leaves a network game answers no vote: the votes still
// waiting for him are counted with him as not voting. The departure is a
// game command, so every machine settles the same votes at the same point.
#include <cstdint>
#include <vector>

#include "economy/player.h"
#include "economy/votes/chairman_vote.h"
#include "economy/votes/merger_vote.h"
#include "economy/votes/vote_slots.h"
#include "economy/votes/votes.h"
#include "world/state/object_pools.h"

namespace {

// Marks the departed slots answered with a no; true when any was waiting.
bool CountAsNotVoting(uint8_t answered[kVoteSlots], uint8_t yes[kVoteSlots], const std::vector<uint32_t>& slots) {
  bool changed = false;
  for (uint32_t slot : slots)
    if (!answered[slot]) {
      answered[slot] = 1;
      yes[slot] = 0;
      changed = true;
    }
  return changed;
}

// In id order, the same on every machine.
std::vector<uint32_t> LiveIds(const RecordPool* pool) {
  std::vector<uint32_t> ids;
  for (uint32_t id = 1; pool && id < pool->capacity; ++id)
    if (PoolIdIsLive(pool, id)) ids.push_back(id);
  return ids;
}

}  // namespace

void VotesPlayerLeft(uint32_t sessionPlayer) {
  std::vector<uint32_t> slots;
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    if (p && p->human > 0 && static_cast<uint32_t>(p->session_player) == sessionPlayer) slots.push_back(slot);
  }
  if (slots.empty()) return;
  // The ids first: a tally deletes its vote, and may start no other.
  for (uint32_t id : LiveIds(g_ChairmanVotePool))
    if (ChairmanVote* vote = LiveChairmanVote(id))
      if (CountAsNotVoting(vote->answered, vote->yes, slots)) ChairmanVoteTally(id);
  for (uint32_t id : LiveIds(g_MergerVotePool))
    if (MergerVote* vote = LiveMergerVote(id))
      if (CountAsNotVoting(vote->answered, vote->yes, slots)) MergerEvaluate(id);
}

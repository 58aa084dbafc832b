/*
 * Maps the players to vote slots, reads the shares behind a slot and writes the report of a
 * finished vote. No slot is stored: each call works it out from the player pool, so a slot number
 * holds only while the pool's order does. VoteReportText builds the report from two calls of
 * Section, which add their lines through Append, and a report too long for its buffer is cut
 * short.
 */
#include "economy/votes/vote_slots.h"

#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "world/state/object_pools.h"

namespace {

constexpr int32_t kTextFor = 63, kTextShares = 1, kTextAgainst = 2, kTextAgainstHead = 64, kTextPublic = 19;

void Append(char* out, size_t outSize, const char* text) {
  const size_t used = std::strlen(out);
  // Adds only when there is room for a character besides the terminator, so outSize - used can't
  // wrap below zero.
  if (used + 1 < outSize) std::snprintf(out + used, outSize - used, "%s", text);
}

const char* Count(char* buf, size_t size, double n) { return FormatNumber(buf, size, 1, static_cast<int>(size) - 1, 1, n); }

void Section(char* out, size_t outSize, const Company* company, const uint8_t yes[kVoteSlots], uint8_t side,
             int32_t publicPart, int64_t total) {
  char line[160], number[40];
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot) {
    const Player* p = VoteSlotPlayer(slot);
    const int32_t h = p ? VoteHolding(p, company) : 0;
    // Players without shares are left out; with yes flags of 0 or 1, each remaining holder appears
    // on exactly one side.
    if (h <= 0 || yes[slot] != side) continue;
    std::snprintf(line, sizeof line, "\n{[HJL]%s}{[HJR]%s}", p->name, Count(number, sizeof number, h));
    Append(out, outSize, line);
  }
  std::snprintf(line, sizeof line, "\n{[HJL]%s}{[HJR][u1]%s}", GetText(kTextPublic),
                Count(number, sizeof number, publicPart));
  Append(out, outSize, line);
  std::snprintf(line, sizeof line, "\n{[HJR]%s}\n\n", Count(number, sizeof number, static_cast<double>(total)));
  Append(out, outSize, line);
}

}  // namespace

uint32_t VoteSlotCount() {
  const uint32_t n = g_PlayerPool ? PoolUsedCount(g_PlayerPool) : 0;
  return n < kVoteSlots ? n : kVoteSlots;
}

Player* VoteSlotPlayer(uint32_t slot) { return slot < VoteSlotCount() ? PlayerNth(slot) : nullptr; }

// No null check is needed in the loop, since every slot below VoteSlotCount has a player.
int32_t VoteSlotOf(int32_t playerId) {
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot)
    if (static_cast<int32_t>(VoteSlotPlayer(slot)->id) == playerId) return static_cast<int32_t>(slot);
  return -1;
}

int32_t VoteHolding(const Player* player, const Company* company) {
  const int32_t position = CompanyListIndex(company);
  // A position outside 0..35 reads as no shares, which keeps the index within bounds.
  return position >= 0 && position < 36 ? player->holdings[position] : 0;
}

bool CompanyInPlay(const Company* company) { return company && company->active && CompanyListIndex(company) >= 0; }

bool VoteAwaitsAnswer(const uint8_t answered[kVoteSlots]) {
  for (uint32_t slot = 0; slot < VoteSlotCount(); ++slot)
    if (answered[slot] == 0) return true;
  return false;
}

void VoteReportText(char* out, size_t outSize, int32_t titleText, const Company* company, const uint8_t yes[kVoteSlots],
                    int32_t publicFloat, int32_t floatYes, int64_t yesShares) {
  if (!outSize) return;
  std::snprintf(out, outSize, "%s", GetText(titleText));
  Append(out, outSize, GetText(kTextFor));
  Append(out, outSize, GetText(kTextShares));
  Section(out, outSize, company, yes, 1, floatYes, yesShares);
  Append(out, outSize, GetText(kTextAgainst));
  Append(out, outSize, GetText(kTextAgainstHead));
  Append(out, outSize, GetText(kTextShares));
  // The total against is whatever was not for: 60000 yes of 100000 shares out leaves 40000.
  Section(out, outSize, company, yes, 0, publicFloat - floatYes,
          static_cast<int64_t>(company->shares_outstanding) - yesShares);
}

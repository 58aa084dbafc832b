// What chairmanship votes and merger votes share: the player slots (the
// players' positions in the player pool's order, the first 32 only), the
// holdings they vote and the report of the result.
#pragma once
#include <cstddef>
#include <cstdint>

struct Company;
struct Player;

constexpr uint32_t kVoteSlots = 32;

// Slots in use: min(player records, 32).
uint32_t VoteSlotCount();
// The player in a slot, null beyond the slots in use.
Player* VoteSlotPlayer(uint32_t slot);
// A player's slot, -1 when he has none.
int32_t VoteSlotOf(int32_t playerId);
// A player's holding in a company (0 for a company out of play).
int32_t VoteHolding(const Player* player, const Company* company);
bool CompanyInPlay(const Company* company);
// Whether any slot in use awaits an answer.
bool VoteAwaitsAnswer(const uint8_t answered[kVoteSlots]);

// The vote report: the title, the section for (yes = 1) and the section
// against, each listing the holders with shares, the public's part and a
// total.
void VoteReportText(char* out, size_t outSize, int32_t titleText, const Company* company, const uint8_t yes[kVoteSlots],
                    int32_t publicFloat, int32_t floatYes, int64_t yesShares);

// Carrying out an accepted merger.
#pragma once
#include <cstddef>
#include <cstdint>

struct Company;

// The buyer takes over the target's track, trains, stations, industries,
// bonds (up to its 20) and balance, pays every holder of the target the
// price per share (whole dollars), and the target leaves play.
void CompanyMergeInto(Company* buyer, uint32_t targetId, int32_t pricePerShare);
// 1 when the target holds territory access the buyer lacks; the warning
// naming those territories is written into out (outSize bytes).
int CompanyMergerTerritoryText(const Company* buyer, uint32_t targetId, char* out, size_t outSize);

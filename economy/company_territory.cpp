// A company's standing and access rights in each territory.
#include <cstring>

#include "economy/company.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

constexpr int kTerritoryBlocks = 32;
constexpr int32_t kStartingGoodwill = 5000;

// The blocks of the territories that exist; ids without a record have no
// cells, so their empty blocks restrict nothing.
template <class Visit>
void ForEachTerritoryBlock(Company* company, Visit visit) {
  if (!g_TerritoryPool) return;
  for (uint32_t n = 0; n < PoolUsedCount(g_TerritoryPool); ++n) {
    Territory* t = static_cast<Territory*>(PoolGetNthUsed(g_TerritoryPool, n));
    if (t && t->id < kTerritoryBlocks) visit(*t, company->territories[t->id]);
  }
}

}  // namespace

void CompanyInitTerritoryAccess(Company* company) {
  bool unrestrictedPlay = g_GameState.free_edit != 0;
  ForEachTerritoryBlock(company, [unrestrictedPlay](const Territory& t, CompanyTerritoryBlock& block) {
    std::memset(&block, 0, sizeof block);
    // A large starting standing would leave the block's range.
    int32_t goodwill = t.starting_standing ? t.starting_standing * 2 - 5000 : kStartingGoodwill;
    block.goodwill = static_cast<int16_t>(goodwill > 10000 ? 10000 : goodwill);
    uint8_t bits = 0;
    if (unrestrictedPlay) {
      bits = 15;
    } else if (t.restricted) {
      for (int k = 0; k < 4; ++k) bits |= t.open[k] ? static_cast<uint8_t>(1 << k) : 0;
    } else {
      bits = t.open[0] ? 15 : 0;
    }
    block.access = bits;
  });
  company->goodwill = kStartingGoodwill;
  CompanyUpdateAllTerritoryFlags(company);
}

void CompanyUpdateAllTerritoryFlags(Company* company) {
  uint8_t track = 1;
  uint8_t trains = 1;
  ForEachTerritoryBlock(company, [&](const Territory&, CompanyTerritoryBlock& block) {
    if (!(block.access & 2)) track = 0;
    if (!(block.access & 1)) trains = 0;
  });
  company->track_access_everywhere = track;
  company->train_access_everywhere = trains;
}

void CompaniesUpdateAllTerritoryFlags() {
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) CompanyUpdateAllTerritoryFlags(ActiveCompanyNth(i));
}

/*
 * Keeps the companies and players in play as two lists of 16-bit ids inside g_GameState, and works
 * out holdings, file header summaries and the margin pass from them. Adding appends and removing
 * closes the gap, so a company's position, which indexes its shares in a player's holdings, can
 * change while it is in play. Both lists go through the same two helpers, which take a count, a
 * byte pointer and a capacity. The network functions at the end fall back to the local player when
 * there are no network players.
 */
#include "world/state/rosters.h"

#include <cstddef>
#include <cstring>

#include "economy/market/holdings.h"
#include "scenario/settings.h"
#include "world/state/game_state.h"
#include "world/state/net_queries.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace {
// The id lists sit at odd offsets of the packed block, so their entries are
// copied in and out rather than addressed as 16-bit values.
uint16_t IdAt(const uint8_t* ids, uint32_t i) {
  uint16_t v;
  std::memcpy(&v, ids + 2 * i, 2);
  return v;
}
void SetIdAt(uint8_t* ids, uint32_t i, uint16_t v) { std::memcpy(ids + 2 * i, &v, 2); }

uint8_t* CompanyIds() { return reinterpret_cast<uint8_t*>(&g_GameState) + offsetof(GameState, company_ids); }
uint8_t* PlayerIds() { return reinterpret_cast<uint8_t*>(&g_GameState) + offsetof(GameState, player_ids); }

// Does not look for duplicates: an id added twice is listed twice, and RosterRemove takes out just
// the first. The id is cut to 16 bits when stored.
bool RosterAdd(uint32_t& count, uint8_t* ids, uint32_t capacity, uint32_t id) {
  if (count >= capacity) return false;
  SetIdAt(ids, count, static_cast<uint16_t>(id));
  ++count;
  return true;
}

// Shifts the later ids down one place and clears the freed last entry: 4, 7, 9 without 7 becomes
// 4, 9, 0 with a count of 2. No holdings move here, though PlayerShareOfCompany reads them by the
// same positions. An id that is not listed changes nothing.
void RosterRemove(uint32_t& count, uint8_t* ids, uint32_t capacity, uint32_t id) {
  // A count above the capacity is cut down so that the loops stay inside the list.
  uint32_t n = count < capacity ? count : capacity;
  for (uint32_t i = 0; i < n; ++i) {
    if (IdAt(ids, i) != id) continue;
    for (uint32_t j = i; j + 1 < n; ++j) SetIdAt(ids, j, IdAt(ids, j + 1));
    SetIdAt(ids, n - 1, 0);
    count = n - 1;
    return;
  }
}

int g_RunBusy = 0;
int g_RunRequested = 0;
}  // namespace

uint32_t ActiveCompanyCount() { return g_GameState.company_count; }
Company* ActiveCompanyNth(uint32_t n) { return GetCompany(g_GameState.company_ids[n]); }
bool ActiveCompanyAdd(uint32_t id) {
  uint32_t count = g_GameState.company_count;
  bool added = RosterAdd(count, CompanyIds(), kMaxCompaniesInPlay, id);
  g_GameState.company_count = count;
  return added;
}
void ActiveCompanyRemove(uint32_t id) {
  uint32_t count = g_GameState.company_count;
  RosterRemove(count, CompanyIds(), kMaxCompaniesInPlay, id);
  g_GameState.company_count = count;
}

uint32_t ActivePlayerCount() { return g_GameState.player_count; }
Player* ActivePlayerNth(uint32_t n) { return GetPlayer(g_GameState.player_ids[n]); }
bool ActivePlayerAdd(uint32_t id) {
  uint32_t count = g_GameState.player_count;
  bool added = RosterAdd(count, PlayerIds(), kMaxPlayersInPlay, id);
  g_GameState.player_count = count;
  return added;
}
void ActivePlayerRemove(uint32_t id) {
  uint32_t count = g_GameState.player_count;
  RosterRemove(count, PlayerIds(), kMaxPlayersInPlay, id);
  g_GameState.player_count = count;
}

// Unsigned subtraction, so it relies on every listed player also being in use in the pool.
uint32_t IdlePlayerCount() { return PoolUsedCount(g_PlayerPool) - ActivePlayerCount(); }

// Counts n down over the players whose active flag is clear; null when there are n or fewer of
// them. It goes by the flag while IdlePlayerCount goes by the roster, so the two must be changed
// together.
Player* IdlePlayerNth(uint32_t n) {
  uint32_t used = PoolUsedCount(g_PlayerPool);
  for (uint32_t i = 0; i < used; ++i) {
    Player* p = PlayerNth(i);
    if (p->active) continue;
    if (n == 0) return p;
    --n;
  }
  return nullptr;
}

double PlayerShareOfCompany(const Company* company, const Player* player) {
  uint32_t count = ActiveCompanyCount();
  for (uint32_t i = 0; i < count && i < kMaxCompaniesInPlay; ++i) {
    if (g_GameState.company_ids[i] != company->id) continue;
    float held = static_cast<float>(player->holdings[i]);
    float shares = static_cast<float>(company->shares_outstanding);
    // Divided in single precision and widened afterwards: 25000 of 100000 shares gives 0.25. A
    // company not in play gives 0.0 below.
    return static_cast<double>(held / shares);
  }
  return 0.0;
}

void HeaderPlayerSummary(uint8_t* header) {
  uint32_t optionalOff = 0, humanMin = 0, humanMax = 0, computerMin = 0, computerMax = 0;
  uint32_t count = ActivePlayerCount();
  // Room for 32 entries of 5 bytes, at 360 to 519; clearing it first leaves the entries past the
  // last player zero.
  std::memset(header + 360, 0, 32 * 5);
  for (uint32_t i = 0; i < count && i < kMaxPlayersInPlay; ++i) {
    const Player* p = ActivePlayerNth(i);
    const uint8_t* s = p->slot_switches;
    // The tests overlap, so one player can raise several counts: switches 0, 0, 1 raise
    // optionalOff, humanMin and humanMax but neither computer count.
    if (!s[0]) ++optionalOff;
    if (!s[0] && !s[1]) ++humanMin;
    if (s[2]) ++humanMax;
    if (!s[0] && !s[2]) ++computerMin;
    if (s[1]) ++computerMax;
    uint8_t* entry = header + 360 + 5 * i;
    entry[0] = static_cast<uint8_t>(p->character_row);
    std::memcpy(entry + 1, s, 4);
  }
  // The block is held in host order until the file code converts it.
  const uint32_t words[6] = {optionalOff, count, humanMin, humanMax, computerMin, computerMax};
  std::memcpy(header + 336, words, sizeof words);
}

void RunPlayerActions() {
  // Set before the busy test, so that a call from inside a pass leaves its request behind for the
  // outer loop to find.
  g_RunRequested = 1;
  if (g_RunBusy || !g_GameState.margin_checks) return;
  g_RunBusy = 1;
  ++RepaintHoldCount;
  while (g_RunRequested) {
    // Cleared before the pass, not after it, or a request made during the pass would be lost.
    g_RunRequested = 0;
    for (uint32_t i = 0; i < ActivePlayerCount(); ++i) PlayerMarginCall(ActivePlayerNth(i));
  }
  --RepaintHoldCount;
  g_RunBusy = 0;
}

int32_t NetPlayerCount() {
  int32_t n = NetGetPlayerCount();
  return n < 1 ? 1 : n;
}

const uint8_t* NetPlayerName(int32_t n) {
  constexpr size_t kSettingsNameBlock = 128;
  constexpr size_t kNetPlayerNameBlock = 43;
  if (NetGetPlayerCount() < 1) {
    return g_GameSettings ? reinterpret_cast<const uint8_t*>(g_GameSettings) + kSettingsNameBlock : nullptr;
  }
  const uint8_t* record = NetGetPlayer(n);
  return record ? record + kNetPlayerNameBlock : nullptr;
}

int32_t NetLocalPlayerIndex() {
  int32_t n = NetGetPlayerCount();
  if (n < 1) return 0;
  uint32_t own = NetGetOwnPlayerId();
  for (int32_t i = 0; i < n; ++i) {
    // NetGetPlayer counts from 1 and the result from 0: a match in record 3 gives 2. The first
    // four bytes of a record hold the player's id.
    const uint8_t* record = NetGetPlayer(i + 1);
    uint32_t first;
    if (record && (std::memcpy(&first, record, 4), first == own)) return i;
  }
  return -1;
}

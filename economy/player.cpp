/*
 * Sets players up, takes them out of play, finds character rows for them and rates them.
 * PlayerCreate makes sure of a roster place, takes a pool record and has PlayerInit fill it and
 * join the roster; PlayerRetire undoes the roster part and leaves the record. A character row can
 * be taken in two unrelated ways: by the in_use flag in the shared table, which nothing here
 * clears, or by an active player's character_row, which is free again once he retires.
 */
#include "economy/player.h"

#include <cstring>

#include "economy/ai/ai_players.h"
#include "economy/character_table.h"
#include "economy/company.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

constexpr int kDefaultPlayerNameText = 20;
constexpr int kCharacterProbes = 99;


}  // namespace

uint32_t PlayerCreate(uint8_t portrait, const char* name, const char* biography, int8_t characterRow) {
  // A player that cannot join the roster could never be reached or play.
  if (ActivePlayerCount() >= kMaxPlayersInPlay) return 0;
  // Taken after the roster test, so a refusal there leaves no unused record in the pool.
  uint32_t id = PoolAlloc(g_PlayerPool, nullptr);
  if (id == 0) return 0;
  PlayerInit(GetPlayer(id), id, portrait, name, biography, characterRow);
  return id;
}

void PlayerInit(Player* player, uint32_t id, uint8_t portrait, const char* name, const char* biography,
                int8_t characterRow) {
  std::memset(player, 0, sizeof *player);
  // Read before ActivePlayerAdd below: the first player of an empty roster gets 0, later ones 1.
  // Moved after it, the count would no longer be zero for him.
  uint8_t optional = ActivePlayerCount() == 0 ? 0 : 1;
  player->slot_switches[0] = optional;
  player->slot_switches[1] = optional;
  player->slot_switches[2] = 1;
  player->slot_switches[3] = 1;

  player->active = 1;
  player->character_row = characterRow;
  player->id = id;
  ActivePlayerAdd(id);

  player->cash = kPlayerStartingCash;
  player->human = id == 1 ? 1 : 0;

  // This flags a row in the shared table and draws from Random; character_row keeps the caller's
  // value.
  PlayerReserveCharacterRow();
  player->portrait = portrait;

  if (!name || !*name) {
    char number[16];
    FormatNumber(number, sizeof number, 1, 15, 1, id);
    FormatText(player->name, sizeof player->name, "%1 %2", GetText(kDefaultPlayerNameText), number);
  } else {
    CopyBounded(player->name, name, sizeof player->name - 1);
  }
  player->name[sizeof player->name - 1] = '\0';
  CopyBounded(player->biography, biography ? biography : "", sizeof player->biography - 1);

  player->chaired_company = 0;
  player->last_founding_minute = 0;
  PlayerScheduleDecision(player);
}

void PlayerRetire(Player* player) {
  if (!player->active) return;
  // The chair is given up while the player is still active and on the roster.
  if (player->chaired_company && g_CompanyPool && CompanyIsLive(player->chaired_company))
    CompanySetChairman(GetCompany(player->chaired_company), 0);
  // No cash moves: long shares fall back to the public float and short positions simply end.
  std::memset(player->holdings, 0, sizeof player->holdings);
  player->active = 0;
  ActivePlayerRemove(player->id);
}

int32_t PlayerListIndex(const Player* player) {
  for (uint32_t i = 0; i < ActivePlayerCount() && i < kMaxPlayersInPlay; ++i) {
    if (g_GameState.player_ids[i] == player->id) return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t PlayerReserveCharacterRow() {
  int32_t row = Random(0, kCharacterCount - 1);
  // Every row is flagged once 41 players were made in one world: one full
  // turn finds that out.
  for (int k = 0; k < kCharacterCount; ++k, row = (row + 1) % kCharacterCount) {
    if (!g_CharacterTable[row].in_use) {
      g_CharacterTable[row].in_use = 1;
      return row;
    }
  }
  return -1;
}

int32_t PlayerFindFreeCharacter(int32_t start, int32_t step, int allowRowZero) {
  bool used[kCharacterCount] = {};
  if (g_PlayerPool) {
    for (uint32_t id = PoolFirst(g_PlayerPool); id; id = PoolNext(g_PlayerPool, id)) {
      const Player* p = GetPlayer(id);
      // The range test guards the index, as a row may be negative.
      if (p->active && p->character_row >= 0 && p->character_row < kCharacterCount) used[p->character_row] = true;
    }
  }
  // Set after the scan, so the argument alone decides whether row 0 may be returned.
  used[0] = allowRowZero == 0;
  // Drawn even when start is given, so that both cases use up the same random numbers.
  int32_t drawn = Random(0, kCharacterCount - 1);
  auto next = [step](int32_t row) {
    // The remainder keeps the sign of its dividend: row 0 with step -1 gives -1, which wraps to
    // the last row.
    int64_t r = (static_cast<int64_t>(row) + step) % kCharacterCount;
    return static_cast<int32_t>(r < 0 ? r + kCharacterCount : r);
  };
  int32_t candidate = start >= 0 ? next(start) : drawn;
  // The limit ends the search even when the step never reaches a free row, as with a step of 0.
  for (int k = 0; k < kCharacterProbes; ++k, candidate = next(candidate)) {
    if (!used[candidate]) return candidate;
  }
  return 0;
}

void (*g_PlayerPortraitRelease)() = nullptr;

// The player screen holds the large portrait and installs its release.
void PlayerFreePortrait() {
  if (g_PlayerPortraitRelease) g_PlayerPortraitRelease();
}

int32_t PlayerTenureAdjustment(const Player* player) {
  uint32_t chaired = player->chaired_company;
  if (chaired == 0 || !g_CompanyPool || !CompanyIsLive(chaired)) return 0;
  int32_t years = g_GameState.date.year - GetCompany(chaired)->chairman_since;
  if (years < 0) years = 0;
  if (years > 10) years = 10;
  // Three years in the chair give -49; ten or more give 0.
  return (10 - years) * -7;
}

float PlayerSkillFactor(const Player* player) {
  if (!player->human) return 10.0f;
  // A human with rating 0 and three years in the chair gets (0 - 49 + 100) / 10 = 5.1. The result
  // is then held between 0.5 and 15.
  float f = static_cast<float>((static_cast<double>(player->rating) + PlayerTenureAdjustment(player) + 100.0) / 100.0 * 10.0);
  if (f < 0.5f) f = 0.5f;
  if (f > 15.0f) f = 15.0f;
  return f;
}

// A player: a person at a keyboard or a computer-run investor.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct PlayerYear {
  double cash;
  double holdings_value;
};

struct Player {
  uint32_t id;
  uint32_t active;
  char name[31];
  char biography[251];
  uint32_t human;
  int32_t session_player;
  double cash;
  uint8_t portrait;
  PlayerYear history[10];
  int32_t holdings[36];
  uint32_t chaired_company;
  uint32_t next_decision_minute;
  int16_t modifiers[350];
  uint32_t last_failed_bid;
  int32_t rating;
  int8_t character_row;
  uint8_t slot_switches[4];
  int32_t variables[4];
  uint32_t margin_deadline;
  uint32_t seed;
  uint8_t trading_without_company;
  uint32_t user_id;
  uint32_t last_founding_minute;
  uint32_t companies_founded;
  uint8_t reserved1369[29];
};
#pragma pack(pop)
CDV_RECORD_SIZE(PlayerYear, 16);
CDV_RECORD_SIZE(Player, 1398);
CDV_FIELD_AT(Player, name, 8);
CDV_FIELD_AT(Player, biography, 39);
CDV_FIELD_AT(Player, human, 290);
CDV_FIELD_AT(Player, cash, 298);
CDV_FIELD_AT(Player, portrait, 306);
CDV_FIELD_AT(Player, history, 307);
CDV_FIELD_AT(Player, holdings, 467);
CDV_FIELD_AT(Player, chaired_company, 611);
CDV_FIELD_AT(Player, next_decision_minute, 615);
CDV_FIELD_AT(Player, modifiers, 619);
CDV_FIELD_AT(Player, last_failed_bid, 1319);
CDV_FIELD_AT(Player, character_row, 1327);
CDV_FIELD_AT(Player, slot_switches, 1328);
CDV_FIELD_AT(Player, variables, 1332);
CDV_FIELD_AT(Player, margin_deadline, 1348);
CDV_FIELD_AT(Player, trading_without_company, 1356);
CDV_FIELD_AT(Player, user_id, 1357);
CDV_FIELD_AT(Player, companies_founded, 1365);
CDV_FIELD_AT(Player, reserved1369, 1369);

inline void SwapRecord(PlayerYear& r) {
  CDV_SWAP(r, cash);
  CDV_SWAP(r, holdings_value);
}

inline void SwapRecord(Player& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, active);
  CDV_SWAP(r, human);
  CDV_SWAP(r, session_player);
  CDV_SWAP(r, cash);
  CDV_SWAP(r, history);
  CDV_SWAP(r, holdings);
  CDV_SWAP(r, chaired_company);
  CDV_SWAP(r, next_decision_minute);
  CDV_SWAP(r, modifiers);
  CDV_SWAP(r, last_failed_bid);
  CDV_SWAP(r, rating);
  CDV_SWAP(r, variables);
  CDV_SWAP(r, margin_deadline);
  CDV_SWAP(r, seed);
  CDV_SWAP(r, user_id);
  CDV_SWAP(r, last_founding_minute);
  CDV_SWAP(r, companies_founded);
}

constexpr double kPlayerStartingCash = 100000.0;

// A new player record set up by PlayerInit; returns its id, 0 when the pool
// or the players-in-play roster is full. name and biography may be null.
uint32_t PlayerCreate(uint8_t portrait, const char* name, const char* biography, int8_t characterRow);
void PlayerInit(Player* player, uint32_t id, uint8_t portrait, const char* name, const char* biography,
                int8_t characterRow);
// Takes a player out of play (resigning any chair, clearing every holding);
// the record stays in its pool. Nothing for a retired player.
void PlayerRetire(Player* player);
// Position in the players-in-play roster, -1 when not in play.
int32_t PlayerListIndex(const Player* player);
// Flags a random free character row as in use and returns it; -1 when every
// row is taken.
int32_t PlayerReserveCharacterRow();
// A character row no active player uses, stepping from start (or from a
// random row when start is negative); 0 when none is free.
int32_t PlayerFindFreeCharacter(int32_t start, int32_t step, int allowRowZero);
// Lets go of the large portrait the player screen keeps loaded, through the
// release the screen installs (null: nothing is held).
void PlayerFreePortrait();
extern void (*g_PlayerPortraitRelease)();

// Rating change for leaving the chair now: -7 for each year short of ten in
// office, 0 for a player who chairs nothing.
int32_t PlayerTenureAdjustment(const Player* player);
// The founding dialog's measure of a player: 10 for a computer player.
float PlayerSkillFactor(const Player* player);

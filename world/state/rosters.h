// The companies and players in play, in the order they joined. A company's
// position in its roster is the index of every player's holding in it.
#pragma once
#include <cstdint>

struct Company;
struct Player;

constexpr uint32_t kMaxCompaniesInPlay = 36;
constexpr uint32_t kMaxPlayersInPlay = 32;

uint32_t ActiveCompanyCount();
Company* ActiveCompanyNth(uint32_t n);
// False, and nothing written, when the roster is full.
bool ActiveCompanyAdd(uint32_t id);
void ActiveCompanyRemove(uint32_t id);

uint32_t ActivePlayerCount();
Player* ActivePlayerNth(uint32_t n);
bool ActivePlayerAdd(uint32_t id);
void ActivePlayerRemove(uint32_t id);

// Players in the pool that are not in play.
uint32_t IdlePlayerCount();
Player* IdlePlayerNth(uint32_t n);

double PlayerShareOfCompany(const Company* company, const Player* player);

// Fills the player summary of a file header block held in host order
// (players counted by their slot switches, then character row and switches
// per player in play).
void HeaderPlayerSummary(uint8_t* header);

// Runs the margin check of every player in play until a full pass asks for
// no further pass; a call from inside a pass asks for one more pass.
void RunPlayerActions();

// Network players: 1 outside network play.
int32_t NetPlayerCount();
// The name block of network player n (from 1): the name at 0, a portrait
// byte at 32 and a second text at 33. Outside network play the local
// player's block of the game settings, whatever n is.
const uint8_t* NetPlayerName(int32_t n);
// This machine's 0-based position among the network players, 0 outside
// network play, -1 when it is not found.
int32_t NetLocalPlayerIndex();

// The name the finance code uses for the same pass.
inline void RunMarginCalls() { RunPlayerActions(); }

// The edits of player and company records that the screens offer outside
// the rules of play: the cash in free edit, and the identity. Each limit is
// one predicate, asked by the screen before it offers the edit and by the
// command executor when the edit runs.
#pragma once
#include <cstdint>

struct Player;

// Setting a player's cash: only in the map editor or a free-edit game, and
// only where no other machine takes part (fewer than two network players).
bool PlayerCashEditAllowed();
// The company book's direct edits of a company (cash, track allowance,
// liquidation): offered with the free-edit flag where no other peer takes
// part, in the map editor or with fewer than two network players.
bool CompanyEditorEditsOffered();
// The amount that brings the cash to the typed value, saturated to 32 bits;
// false (nothing to do) for text that is not a whole number.
bool PlayerCashEditAmount(const char* typed, double cash, int32_t* amount);
// Editing a player's name, biography and portrait: the local player, with
// fewer than two network players.
bool PlayerIdentityEditAllowed(const Player* player, int32_t localPlayerId);
// A name typed for a player, or for the default identity new players take:
// refused blank (text 4312), which would leave him nameless on every list.
constexpr int32_t kTextPlayerNameBlank = 4312;
int32_t PlayerNameRefusal(const char* name);
// A portrait index as stored (1-40); anything else reads as the blank
// portrait 0.
int32_t PlayerPortraitShown(uint32_t stored);

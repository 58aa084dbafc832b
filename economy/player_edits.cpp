/*
 * Says which hand edits are open in the present game and checks what was typed for them. A cash
 * edit comes out as the change to apply, not as the new total.
 */
#include "economy/player_edits.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "economy/player.h"
#include "world/state/game_data_access.h"
#include "world/state/net_queries.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

bool CompanyEditorEditsOffered() { return GameFreeEditFlag() && (g_MapEditorFlag != 0 || NetPlayerCount() < 2); }

// Either flag is enough here, but the player limit always holds. For the company edits above, free
// edit is required and the map editor lifts the limit.
bool PlayerCashEditAllowed() { return (g_MapEditorFlag != 0 || GameFreeEditFlag()) && NetGetPlayerCount() < 2; }

bool PlayerCashEditAmount(const char* typed, double cash, int32_t* amount) {
  if (!typed) return false;
  while (std::isspace(static_cast<unsigned char>(*typed))) ++typed;
  const char* digits = typed + (*typed == '-' || *typed == '+' ? 1 : 0);
  // Refuses an empty text, a lone sign and words such as "inf", which strtod would accept.
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(typed, &end);
  while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
  // A whole number and nothing after it; a fraction or other text is refused.
  for (const char* p = digits; p < end; ++p)
    if (!std::isdigit(static_cast<unsigned char>(*p)) && !std::isspace(static_cast<unsigned char>(*p))) return false;
  // A run of digits too long for a double becomes infinite and is refused here.
  if (!end || *end != '\0' || !std::isfinite(value) || !std::isfinite(cash)) return false;
  // Typing 1500 over 1000.75 gives 499.25, cut to 499. Changes beyond 32 bits stop at the limits,
  // since casting them would be undefined.
  const double change = std::trunc(value - cash);
  *amount = change >= 2147483647.0 ? INT32_MAX : change <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(change);
  return true;
}

bool PlayerIdentityEditAllowed(const Player* player, int32_t localPlayerId) {
  return player && player->active && static_cast<int32_t>(player->id) == localPlayerId && NetGetPlayerCount() < 2;
}

int32_t PlayerNameRefusal(const char* name) {
  // An empty name counts as blank as well.
  for (const char* c = name; *c; ++c)
    if (*c != ' ' && *c != '\t' && *c != '\n') return 0;
  return kTextPlayerNameBlank;
}

int32_t PlayerPortraitShown(uint32_t stored) { return stored >= 1 && stored <= 40 ? static_cast<int32_t>(stored) : 0; }

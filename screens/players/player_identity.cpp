#include "screens/players/player_identity.h"

#include <cstring>

#include "platform/core/language.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"

int EditPlayerIdentityDialog(uint32_t player) {
  if (player != 0 || !g_GameSettings) return 0;
  char* stored = reinterpret_cast<char*>(g_GameSettings) + kSettingsPlayerName;
  char name[32] = {};
  std::memcpy(name, stored, 31);
  if (!ShowInputBox(GetText(2218), 2, name, 31) || std::strcmp(name, stored) == 0) return 0;
  std::memset(stored, 0, 31);
  std::memcpy(stored, name, std::strlen(name));
  SaveSettings();
  return 1;
}

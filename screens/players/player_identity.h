// The player identity dialog: a message box with a name field, a biography
// field and a portrait chooser.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Window;

// Edits the identity of a player, or with 0 the default identity kept in
// the settings (saved with them); 1 when OK changed it, else 0 (Cancel
// changes nothing). A player is edited only under PlayerIdentityEditAllowed.
int EditPlayerIdentityDialog(uint32_t player);

// The dialog's parts, for the message box.
void PlayerIdentityBoxBuild(Window* window, int x, int y, int w, int h);
int PlayerIdentityBoxFilter(Window* window, UiMessage* msg);

// Control ids of the dialog's content.
enum PlayerIdentityControl : uint32_t {
  kIdentityName = 5008,
  kIdentityBiography = 5009,
  kIdentityPortrait = 5010,
  kIdentityPortraitBack = 5011,
  kIdentityPortraitForward = 5012,
};
constexpr int kIdentityNameMax = 30;
constexpr int kIdentityBiographyMax = 250;

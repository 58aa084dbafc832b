// The player identity dialog.
#pragma once
#include <cstdint>

// Edits the identity of a player, or with 0 the default identity of the
// settings; 1 when OK changed it. Now a least form for 0 only: the name in
// an input box (31 characters), saved with the settings; the dialog with
// biography and portrait replaces it.
int EditPlayerIdentityDialog(uint32_t player);

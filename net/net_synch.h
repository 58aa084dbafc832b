// The synchronisation check of a network game.
#pragma once
#include <cstdint>

// Set while the host's history of world digests is in use; cleared when the
// session closes and by a resynchronisation (game command 43), so that the
// next check starts a fresh history.
extern int32_t g_NetSynchHistoryValid;

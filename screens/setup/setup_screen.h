// The set-up screen (screen mode 11): the start menu of the program and, in
// network play, the lobby. One window, "setupo.win"; a page 1..18 decides
// which control groups are enabled and which page buttons stay down (the
// page table of setup_pages.h). Every change of the set-up goes out as a
// lobby message, in single player too.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct ListBox;
struct ScrollBar;

// The page shown (1..18).
extern int32_t g_SetupPage;
// No scenario map was found when the screen was built.
extern int32_t g_LobbyNoMaps;
// 1 choose a map, 0 choose a saved game.
extern int32_t g_LobbyMapMode;
// A start-up option asked for an automatic network start on the first idle.
extern int32_t g_LobbyAutoNetworkRequest;

// The screen table's steps: built on every show, its handler, and the
// step run when the screen is left.
void SetupScreenBuild();
int SetupScreenProc(UiMessage* msg);
void SetupScreenLeave();

// Plays a saved game alone, as the single-player menu loads one: the busy
// cursor, the editor left, the game loaded, the screen repainted, the game
// started and its music; false when it could not be loaded.
bool SetupPlaySavedGame(const char* name);

void InitLobbyWindow();
void LobbySetPage(int32_t n);
void LobbyHostOrJoin(int host);
void LobbyHostNamedSession();
void LobbyJoinSession(int32_t id);
void LobbyShowSessions(int refresh);
void LobbyRefreshPlayerList();
// The player table changed (joined: a player was added, else one was
// removed): the slots, the player list and the host's own controls (for the
// machine that took the session over from a host that left) follow it.
// Nothing while the set-up window is not built.
void LobbyPlayersChanged(int joined);
// Lobby messages changed the set-up: shows it now, wherever they ran (the
// screen's idle, or a field's loop while the player types).
void LobbyShowChanges();
void LobbyToggleReady(int32_t row);
void LobbySetOptions(int32_t a, int32_t b, int32_t handicapA, int32_t handicapB);
void LobbyShowHandicaps();
bool LobbyConfirmDisconnect();
void LobbyDrawSlots(int listId, int index, const char* text, int item, int x, int y, int w, int h, int selected);
void LobbyOnSlotMouse(int listId, int x, int y);
int LobbyRemoveSlotHotspots(int listId);
void LobbyOnHandicapChange(ScrollBar* bar, int position);
// Reads the 44-byte map choice (title, saved-game flag, the header's u16,
// checksum and the six player limits) of a map or saved game; false when
// the file has no readable header.
bool ReadMapFileInfo(uint8_t* choice, const char* title, int game);
void LobbyApplyMapChoice(const uint8_t* choice, int takeHeader, int game);
void LobbyShowMapText();
void LobbyShowPlayerName();
void LobbyShowPresetButtons();
void FreeLobbyMapBuffer();

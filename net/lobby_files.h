// What the lobby asks of the game files. Network play lies below the saved
// games: it declares these questions here and the saved-game code answers
// them (scenario/files/game_file_find.cpp).
#pragma once
#include <cstdint>
#include <string>

struct LobbyStartTable;

// The name (no extension) of a game (game 1: ".gm2", ".gam" in "games/") or
// map (".mp2", ".map" in "maps/") file whose own checksum (its header's hash
// field) is checksum, searched along the read path; "" when none.
std::string FindGameFileByChecksum(uint32_t checksum, int game);
// The 44 bytes of lobby message 4 (offsets 2..45 of the session record) for
// the file of that title: the title, the saved-game flag, the start year, the
// file's own checksum and its player limits; false when its header cannot
// be read.
bool LobbyReadMapChoice(uint8_t* choice, const char* title, int game);
// The start table of that file; false (the table left unknown) when it cannot
// be read.
bool LobbyReadStartTable(const char* name, int game, LobbyStartTable* table);
// Starts the map, or loads the saved game, of that name (the barrier runs
// inside). False when the reader refused it: why then says what is wrong.
bool LobbyStartMapFile(const char* name, std::string* why);
bool LobbyLoadGameFile(const char* name, std::string* why);
// Whether the bytes are a whole game or map file of this program that the
// reader would open (version and size, and its own hash over its bytes); its
// title (the header's name) in title.
bool LobbyFileImageValid(const uint8_t* bytes, uint32_t size, std::string* title);
// The main screen leaves its editor mode before a saved game is loaded.
void LobbyLeaveEditor();

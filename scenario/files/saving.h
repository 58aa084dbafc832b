// Saving and loading games and maps under their names: games as
// "games/<name>.gm2", maps and scenarios as "maps/<name>.mp2"; loading also
// takes the older ".gam" and ".map".
#pragma once
#include <cstdint>

constexpr uint32_t kSaveNameMaxChars = 30;

// A name that may be used as one file-name component: 1 to 30 characters,
// no "/", no leading ".", no control characters (DEL among them, as for every
// file name). A backslash is refused too: names travel to peers and saved
// games to other machines, and where it parts folders a name holding one
// would be a path. Names may come from peers.
bool SaveNameIsValid(const char* name);

// Set by LoadGame, cleared by StartScenario.
extern int32_t g_LoadedGame;
// Set once a loaded game may start sending commands.
extern int32_t g_GameStarted;

// Each returns whether it did its work; a refused name or file changes
// nothing of the world in play.
bool SaveGame(const char* name, int toMemory);
bool LoadGame(const char* name, int fromMemory);
bool SaveMap(const char* name);
bool LoadMap(const char* name);
bool StartScenario(const char* name);
bool NewBlankMap(int32_t width, int32_t height, int applyHeightmap);


// Twelve remembered places of the main map view (slot n mod 12), in memory
// only; a new world makes the next store clear them.
void SavedViewStore(int32_t n);
void SavedViewRecall(int32_t n);
inline void ViewBookmarkStore(int32_t n) { SavedViewStore(n); }
inline void ViewBookmarkRecall(int32_t n) { SavedViewRecall(n); }
// A new world was made: the table is cleared at the next store.
void SavedViewsForget();

// The file questions of the set-up screen: the header of a game or map
// file, the map a new game starts on, the file of a title, and a least
// form of the file requester for the set-up screen's modes (4 and 8 saved
// games, 5 and 7 maps): it takes the default map, or the first listed file,
// without showing a list. The file requester with its list replaces it.
#pragma once
#include <cstdint>
#include <string>

struct GameFileHeader;

// Set-up screen modes of the requester.
constexpr int kRequesterSetupGames = 4;
constexpr int kRequesterSetupMaps = 5;
constexpr int kRequesterSetupScenarios = 7;
constexpr int kRequesterSetupNetGames = 8;

// Reads the header of "maps/<name>" or "games/<name>" (the folder by the
// name's extension) along the search path, in host order. False when the
// file is missing, short or of another version.
bool ReadFileHeader(const char* fileName, GameFileHeader* header);
// Whether a file may be listed in the mode: listed, within the session's
// player count (outside mode 5), campaign files only where the mode allows.
bool FileEntryAcceptable(const GameFileHeader& header, int mode);
// The name (no extension) of the map a new game starts on: text 98's map
// when acceptable, else the first acceptable "*.mp2", then "*.map"; "" none.
std::string FindDefaultScenarioMap();
// The name of the first file of the mode's folder whose title equals title
// ignoring case; "" when none.
std::string FindFileByTitle(const char* title, int game);
// The least form described above: 1 with the file's name (no extension) and
// its title when a file was taken, else 0.
int FileRequesterRun(int mode, std::string* name, std::string* title);

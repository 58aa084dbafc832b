// Finding game and map files: by name along the read path, by title and by
// their own checksum, and reading their header. Model side, so that network
// play and the file requester share them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct GameFileHeader;
struct GameOptions;

// File names of "games" or "maps" matching the extension, over the search
// directories in order, each directory's names sorted so the order is the
// same on every machine.
std::vector<std::string> GameFilesListed(const char* folder, const char* extension);
// The name without its extension.
std::string GameFileStem(const std::string& name);
// Reads the header (and, when given, the game options block) of a bare file
// name with extension, in its folder by the folder rule, along the search
// path, in host order; old layouts are brought to the current one. False,
// with why when asked, for a name that is not safe or a file missing, short,
// damaged or newer.
bool ReadFileHeader(const char* fileName, GameFileHeader* header, GameOptions* options = nullptr,
                    std::string* why = nullptr);
// The name of the first file of the kind's folder whose title equals title
// ignoring case; "" when none.
std::string FindFileByTitle(const char* title, int game);

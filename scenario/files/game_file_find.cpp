/*
 * Finds game and map files by listing folders and reading only their headers, and answers the
 * lobby's questions about them. A search goes through the extensions in order, lists the names,
 * reads each header through ReadFileHeader and returns the stem of the first match. The lobby
 * functions also start maps, load games and check a file image held in memory.
 */
#include "scenario/files/game_file_find.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>

#include "net/lobby.h"
#include "net/lobby_files.h"
#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/files/game_file_header_read.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"

namespace {

// The order is a preference: every ".gm2" in all directories is tried before the first ".gam".
std::vector<const char*> Extensions(int game) {
  return game ? std::vector<const char*>{".gm2", ".gam"} : std::vector<const char*>{".mp2", ".map"};
}

}  // namespace

std::vector<std::string> GameFilesListed(const char* folder, const char* extension) {
  std::vector<std::string> out;
  const char* dirs[3] = {jorv_prefs_dir(), jorv_data_dir(), jorv_has_cd_dir() ? jorv_cd_dir() : nullptr};
  const size_t extLen = std::strlen(extension);
  for (const char* d : dirs) {
    // An empty directory name would turn the path into one at the file system's root, such as
    // "/games".
    if (!d || !*d) continue;
    const std::string path = std::string(d) + "/" + folder;
    DIR* dir = opendir(path.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.empty() || n[0] == '.' || n.size() <= extLen) continue;
      if (strcasecmp(n.c_str() + n.size() - extLen, extension) == 0) names.push_back(n);
    }
    closedir(dir);
    // readdir promises no order. Sorting per directory keeps the directories' own order, and a
    // name present in two of them is listed twice.
    std::sort(names.begin(), names.end());
    out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

// Cuts at the last dot only: "a.b.gm2" gives "a.b".
std::string GameFileStem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool ReadFileHeader(const char* fileName, GameFileHeader* header, GameOptions* options, std::string* why) {
  // The folder is put in front below, so a name that brings its own path is refused.
  if (!fileName || !header || std::strchr(fileName, '/') || !FileNameIsSafe(fileName)) {
    if (why) *why = "not a usable file name";
    return false;
  }
  const std::string path = std::string(GameFileFolder(fileName)) + "/" + fileName;
  const std::string problem = GameFileReadHeader(path.c_str(), header, options);
  if (why) *why = problem;
  return problem.empty();
}

std::string FindFileByTitle(const char* title, int game) {
  if (!title) return "";
  // Static and overwritten by each candidate, so the search is not reentrant.
  static GameFileHeader header;
  for (const char* ext : Extensions(game))
    for (const std::string& n : GameFilesListed(game ? "games" : "maps", ext))
      if (ReadFileHeader(n.c_str(), &header) && strcasecmp(header.name, title) == 0) return GameFileStem(n);
  return "";
}

// What network play asks of the files (net/lobby_files.h).

std::string FindGameFileByChecksum(uint32_t checksum, int game) {
  static GameFileHeader header;
  for (const char* ext : Extensions(game))
    for (const std::string& n : GameFilesListed(game ? "games" : "maps", ext))
      if (ReadFileHeader(n.c_str(), &header) && header.file_hash == checksum) return GameFileStem(n);
  return "";
}

bool LobbyReadStartTable(const char* name, int game, LobbyStartTable* table) {
  static GameFileHeader header;
  bool found = false;
  for (const char* ext : Extensions(game))
    if (!found && ReadFileHeader((std::string(name) + ext).c_str(), &header)) found = true;
  // The caller's table is untouched when no file is found.
  if (!found) return false;
  *table = LobbyStartTable();
  // At most 32, the rows of the table: a limit of 4 enables positions 0 to 3.
  const uint32_t positions = std::min<uint32_t>(header.player_limits[1], 32);
  for (uint32_t i = 0; i < 32; ++i) {
    const uint8_t* e = header.player_summary[i];
    // Rows 0 to 40 match the 41 entries of the allowed list; anything higher becomes 0.
    table->character[i] = e[0] <= 40 ? e[0] : 0;
    table->enabled[i] = i < positions ? 1 : 0;
    table->forComputer[i] = e[2] ? 1 : 0;
    table->forHuman[i] = e[3] ? 1 : 0;
  }
  for (int r = 0; r < 41; ++r) table->allowed[r] = header.characters_allowed[r] ? 1 : 0;
  table->known = true;
  return true;
}

bool LobbyStartMapFile(const char* name, std::string* why) {
  if (StartScenario(name)) return true;
  if (why) *why = GameFileLastError();
  return false;
}

bool LobbyLoadGameFile(const char* name, std::string* why) {
  if (LoadGame(name, 0)) return true;
  if (why) *why = GameFileLastError();
  return false;
}

bool LobbyFileImageValid(const uint8_t* bytes, uint32_t size, std::string* title) {
  // The size test comes first, since the version and name are read straight from the bytes. Older
  // versions are refused here, not converted.
  if (size < sizeof(GameFileHeader) || cdv::ReadLE32(bytes) != kGameFileVersion) return false;
  if (GameFileStreamHash(bytes, size) != cdv::ReadLE32(bytes + kGameFileHashOffset)) return false;
  char name[31];
  std::memcpy(name, bytes + offsetof(GameFileHeader, name), sizeof name);
  // The stored name may fill its field, so the end is forced before it is used as a string.
  name[30] = 0;
  if (!SaveNameIsValid(name)) return false;
  *title = name;
  return true;
}

void LobbyLeaveEditor() {
  if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(0);
}

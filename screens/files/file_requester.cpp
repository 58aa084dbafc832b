#include "screens/files/file_requester.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/net_players.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/port/jorv_paths.h"
#include "scenario/game_file_header.h"

namespace {

bool IsMapName(const std::string& name) {
  // The folder rule: 'p' last or one before it is a map (".mp2", ".map").
  const size_t n = name.size();
  auto p = [&](size_t i) { return i < n && (name[i] == 'p' || name[i] == 'P'); };
  return n >= 1 && (p(n - 1) || (n >= 2 && p(n - 2)));
}

std::string Folder(const std::string& name) { return IsMapName(name) ? "maps/" : "games/"; }

// File names of a folder matching the extension, over the search directories
// in order, each directory's names sorted so the order is the same on every
// machine.
std::vector<std::string> Listed(const char* folder, const char* extension) {
  std::vector<std::string> out;
  const char* dirs[3] = {jorv_prefs_dir(), jorv_data_dir(), jorv_has_cd_dir() ? jorv_cd_dir() : nullptr};
  const size_t extLen = std::strlen(extension);
  for (const char* d : dirs) {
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
    std::sort(names.begin(), names.end());
    out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Acceptable(const std::string& fileName, int mode) {
  static GameFileHeader header;
  return ReadFileHeader(fileName.c_str(), &header) && FileEntryAcceptable(header, mode);
}

}  // namespace

bool ReadFileHeader(const char* fileName, GameFileHeader* header) {
  if (!fileName || !FileNameIsSafe(fileName)) return false;
  const std::string path = Folder(fileName) + fileName;
  if (!GameFileExists(path.c_str())) return false;
  const int slot = FileSlotOpen(path.c_str(), kFileSlotWholeFile, 0, 0);
  if (slot < 0) return false;
  uint8_t* buffer = nullptr;
  uint32_t length = 0;
  FileSlotGetBuffer(slot, &buffer, &length);
  bool ok = buffer && length >= sizeof(GameFileHeader);
  if (ok) {
    std::memcpy(header, buffer, sizeof(GameFileHeader));
    SwapRecord(*header);
    ok = header->version == kGameFileVersion;
    header->name[sizeof header->name - 1] = 0;
    header->description[sizeof header->description - 1] = 0;
  }
  FileSlotClose(slot, 0);
  return ok;
}

bool FileEntryAcceptable(const GameFileHeader& h, int mode) {
  if (!h.valid) return false;
  if (mode != kRequesterSetupMaps) {
    const uint32_t players = static_cast<uint32_t>(std::max<int32_t>(1, NetGetPlayerCount()));
    if (players < h.player_limits[2] || players > h.player_limits[3]) return false;
    if (h.campaign_game) return false;
  }
  return true;
}

std::string FindDefaultScenarioMap() {
  const std::string base = GetText(98);
  if (!base.empty()) {
    std::string name = base + ".mp2";
    if (!GameFileExists(("maps/" + name).c_str())) name = base + ".map";
    if (Acceptable(name, kRequesterSetupScenarios)) return base;
  }
  for (const char* ext : {".mp2", ".map"})
    for (const std::string& n : Listed("maps", ext))
      if (Acceptable(n, kRequesterSetupScenarios)) return Stem(n);
  return "";
}

std::string FindFileByTitle(const char* title, int game) {
  if (!title) return "";
  static GameFileHeader header;
  for (const char* ext : game ? std::vector<const char*>{".gm2", ".gam"} : std::vector<const char*>{".mp2", ".map"})
    for (const std::string& n : Listed(game ? "games" : "maps", ext))
      if (ReadFileHeader(n.c_str(), &header) && strcasecmp(header.name, title) == 0) return Stem(n);
  return "";
}

int FileRequesterRun(int mode, std::string* name, std::string* title) {
  const bool maps = mode == kRequesterSetupMaps || mode == kRequesterSetupScenarios;
  std::string chosen, file;
  if (mode == kRequesterSetupScenarios) {
    chosen = FindDefaultScenarioMap();
    if (!chosen.empty()) file = GameFileExists(("maps/" + chosen + ".mp2").c_str()) ? chosen + ".mp2" : chosen + ".map";
  }
  if (chosen.empty())
    for (const char* ext : maps ? std::vector<const char*>{".mp2", ".map"} : std::vector<const char*>{".gm2", ".gam"}) {
      for (const std::string& n : Listed(maps ? "maps" : "games", ext))
        if (Acceptable(n, mode)) {
          chosen = Stem(n);
          file = n;
          break;
        }
      if (!chosen.empty()) break;
    }
  if (chosen.empty()) return 0;
  static GameFileHeader header;
  if (name) *name = chosen;
  if (title) *title = ReadFileHeader(file.c_str(), &header) ? header.name : chosen;
  return 1;
}

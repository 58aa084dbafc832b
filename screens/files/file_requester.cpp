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
#include "scenario/files/game_file_find.h"
#include "scenario/game_file_header.h"

namespace {

bool Acceptable(const std::string& fileName, int mode) {
  static GameFileHeader header;
  return ReadFileHeader(fileName.c_str(), &header) && FileEntryAcceptable(header, mode);
}

}  // namespace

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
    for (const std::string& n : GameFilesListed("maps", ext))
      if (Acceptable(n, kRequesterSetupScenarios)) return GameFileStem(n);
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
      for (const std::string& n : GameFilesListed(maps ? "maps" : "games", ext))
        if (Acceptable(n, mode)) {
          chosen = GameFileStem(n);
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

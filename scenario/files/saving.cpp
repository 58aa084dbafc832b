#include "scenario/files/saving.h"
#include "world/state/view_notify.h"

#include <cstring>
#include <string>
#include <vector>

#include "economy/player.h"
#include "net/net_players.h"
#include "net/session_record.h"
#include "platform/core/file_slot.h"
#include "platform/port/jorv_config.h"
#include "scenario/events/event_firing.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file.h"
#include "scenario/game_file_header.h"
#include "scenario/scenario_start.h"
#include "scenario/undo/undo.h"
#include "world/towns/city.h"
#include "world/state/game_date.h"
#include "world/state/game_state.h"
#include "world/terrain/ground_features.h"
#include "world/terrain/heightmap_import.h"
#include "world/state/idle_pump.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/territory.h"
#include "world/towns/territory_tiles.h"
#include "world/state/world_life.h"

int32_t g_LoadedGame = 0;
int32_t g_GameStarted = 0;

namespace {
constexpr int32_t kSaveFailedText = 2936;
constexpr int32_t kLoadFailedText = 2939;
constexpr int kEngineModels = 66;

std::string FileName(const char* folder, const char* name, const char* extension) {
  return std::string(folder) + name + extension;
}

void CopyName(char* out, size_t size, const char* name) {
  std::strncpy(out, name, size - 1);
  out[size - 1] = 0;
}

bool RefuseName(const char* name, int32_t textId) {
  FileNoticeMessage(textId, name ? name : "", "not a usable file name");
  return false;
}

// The first existing of the new and the old extension (the new one when
// neither exists, so that the message names it).
std::string PathWithFallback(const char* folder, const char* name, const char* extension, const char* older) {
  const std::string path = FileName(folder, name, extension);
  if (GameFileExists(path.c_str())) return path;
  const std::string old = FileName(folder, name, older);
  return GameFileExists(old.c_str()) ? old : path;
}

// Gives the loaded human players to the session's players: by user id (the
// installation id of the machine that played it, so that everyone takes up
// his own players again whatever ids the new session drew), then in order; a
// human player left over is run by the computer.
void MatchSessionPlayers() {
  const int32_t sessionPlayers = NetGetPlayerCount();
  if (sessionPlayers <= 0) return;
  std::vector<bool> taken(static_cast<size_t>(sessionPlayers) + 1, false);
  const uint32_t inPlay = ActivePlayerCount();
  std::vector<bool> matched(inPlay, false);
  auto sessionId = [](int32_t n) {
    const NetPlayer* record = NetPlayerRecord(n);
    return record ? uint32_t{record->id} : 0u;
  };
  auto userId = [](int32_t n) {
    const NetPlayer* record = NetPlayerRecord(n);
    return record ? uint32_t{record->installation} : 0u;
  };
  auto give = [&](uint32_t i, int32_t n) {
    ActivePlayerNth(i)->session_player = static_cast<int32_t>(sessionId(n));
    matched[i] = true;
    taken[n] = true;
  };
  for (uint32_t i = 0; i < inPlay; ++i) {
    const Player* p = ActivePlayerNth(i);
    if (!p || !p->human) continue;
    for (int32_t n = 1; n <= sessionPlayers; ++n)
      if (!taken[n] && userId(n) == p->user_id) {
        give(i, n);
        break;
      }
  }
  for (uint32_t i = 0; i < inPlay; ++i) {
    const Player* p = ActivePlayerNth(i);
    if (!p || !p->human || matched[i]) continue;
    for (int32_t n = 1; n <= sessionPlayers; ++n)
      if (!taken[n]) {
        give(i, n);
        break;
      }
  }
  int32_t own = 0;
  for (uint32_t i = 0; i < inPlay; ++i) {
    Player* p = ActivePlayerNth(i);
    if (!p || !p->human) continue;
    if (!matched[i])
      p->human = 0;
    else if (static_cast<uint32_t>(p->session_player) == NetGetOwnPlayerId())
      own = static_cast<int32_t>(p->id);
  }
  if (own) SetCurrentPlayer(own);
}
}  // namespace

bool SaveNameIsValid(const char* name) {
  if (!name || !name[0] || name[0] == '.') return false;
  const size_t length = strnlen(name, kSaveNameMaxChars + 1);
  if (length > kSaveNameMaxChars) return false;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}

bool SaveGame(const char* name, int toMemory) {
  if (!SaveNameIsValid(name)) return RefuseName(name, kSaveFailedText);
  // The file carries the new name, but the running game takes it only once
  // the file is written: a failed save leaves the game as it was.
  char kept[sizeof g_GameFileHeader.name];
  std::memcpy(kept, g_GameFileHeader.name, sizeof kept);
  CopyName(g_GameFileHeader.name, sizeof g_GameFileHeader.name, name);
  HeaderPlayerSummary(reinterpret_cast<uint8_t*>(&g_GameFileHeader));
  const bool written = WriteGameFile(FileName("games/", name, ".gm2").c_str(), toMemory);
  if (!written) std::memcpy(g_GameFileHeader.name, kept, sizeof kept);
  return written;
}

bool LoadGame(const char* name, int fromMemory) {
  if (!SaveNameIsValid(name)) return RefuseName(name, kLoadFailedText);
  const std::string path =
      fromMemory ? FileName("games/", name, ".gm2") : PathWithFallback("games/", name, ".gm2", ".gam");
  // A memory snapshot is the editor's own map (undo); a file chosen to play
  // must be a game.
  if (!ReadGameFile(path.c_str(), fromMemory, fromMemory == 0)) return false;
  // Reading cleared the lock-step: without it the host of a network game
  // sends no batch and every clock stands still.
  StartLockStepAtClock();
  g_LoadedGame = 1;
  ShowPausedNotice();
  MatchSessionPlayers();
  if (g_FileNotices.waitForAllPeers) g_FileNotices.waitForAllPeers();
  g_GameStarted = 1;
  return true;
}

bool LoadMap(const char* name) {
  if (!SaveNameIsValid(name)) return RefuseName(name, kLoadFailedText);
  const std::string path = PathWithFallback("maps/", name, ".mp2", ".map");
  const SessionRecord session = g_SessionRecord;
  if (!ReadGameFile(path.c_str(), 0)) return false;
  // The editor's snapshots are of the world this map replaced: an undo must
  // not bring that back under this map's name.
  UndoForget();
  g_SessionRecord = session;
  g_GameState.free_edit = (g_SessionRecord.options & kSessionUnrestrictedPlay) ? 1 : 0;
  GameStartOnWorld();
  return true;
}

bool SaveMap(const char* name) {
  if (!SaveNameIsValid(name)) return RefuseName(name, kSaveFailedText);
  if (!g_MapCells) return false;
  PlantRandomTreesRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  HeaderPlayerSummary(reinterpret_cast<uint8_t*>(&g_GameFileHeader));
  // As for a game: the map takes the new names only once its file is written.
  char keptName[sizeof g_GameFileHeader.name], keptMap[sizeof g_GameFileHeader.map_name];
  std::memcpy(keptName, g_GameFileHeader.name, sizeof keptName);
  std::memcpy(keptMap, g_GameFileHeader.map_name, sizeof keptMap);
  CopyName(g_GameFileHeader.name, sizeof g_GameFileHeader.name, name);
  const DateRecord start = g_GameState.start_date;
  SetGameDate(start);
  CityRecomputeBounds();
  CountTerritoryTiles();
  std::memcpy(g_GameFileHeader.map_name, g_GameFileHeader.name, sizeof g_GameFileHeader.map_name);
  const bool written = WriteGameFile(FileName("maps/", name, ".mp2").c_str(), 0);
  if (!written) {
    std::memcpy(g_GameFileHeader.name, keptName, sizeof keptName);
    std::memcpy(g_GameFileHeader.map_name, keptMap, sizeof keptMap);
  }
  return written;
}

bool StartScenario(const char* name) {
  if (!SaveNameIsValid(name)) return RefuseName(name, kLoadFailedText);
  g_ScenarioStartLoading = 1;
  // Game messages of the starting events show at once.
  g_ScenarioStarting = 1;
  // Busy, repaints held, music and sounds quiet while the map loads; the
  // start events come after, with the screen repainted.
  g_ViewNotify.CursorPushBusy();
  ++RepaintHoldCount;
  g_ViewNotify.MusicPauseRaise();
  g_ViewNotify.SoundQuietRaise();
  bool musicPaused = true;
  auto endQuiet = [&musicPaused](bool repaint) {
    if (musicPaused) g_ViewNotify.MusicPauseLower();
    --RepaintHoldCount;
    if (repaint) g_ViewNotify.UiUpdateScreen(1, 0);
    g_ViewNotify.CursorPopBusy();
    g_ViewNotify.SoundQuietLower();
  };
  if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(0);
  IdlePump();
  const GameOptions options = g_GameOptions;
  const bool loaded = LoadMap(name);
  if (!loaded) {
    endQuiet(false);
    g_ScenarioStartLoading = 0;
    g_ScenarioStarting = 0;
    return false;
  }
  g_LoadedGame = 0;
  g_GameOptions = options;
  // The map's load set the game's free-edit flag from the session: the
  // main screen's tools follow it (the terrain painters, no stock market).
  if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(0);
  // The year was chosen on the set-up screen, in a network game on another
  // machine: every machine holds it to the map's limits as the screen does.
  if (g_SessionRecord.start_year != 0)
    g_SessionRecord.start_year = static_cast<int16_t>(StartYearWithinMap(g_GameFileHeader, g_SessionRecord.start_year));
  ApplyScenarioOptions();
  // The player's profile may ask a game alone to start paused ("start
  // paused"), so that nothing has moved before the first look at it.
  if (NetPlayerCount() <= 1 && jorv_get_config_bool("start paused")) {
    g_GameState.game_speed = 0;
    ShowPausedNotice();
  }
  g_ViewNotify.MusicPauseLower();
  musicPaused = false;
  IdlePump();
  if (g_FileNotices.waitForAllPeers) g_FileNotices.waitForAllPeers();
  endQuiet(true);
  CopyName(g_GameFileHeader.start_map, sizeof g_GameFileHeader.start_map, name);
  g_GameState.multiplayer = NetPlayerCount() > 1 ? 1 : 0;
  for (int32_t type : {6, 0, 2}) EventsFire(type);
  g_ScenarioStarting = 0;
  g_ScenarioStartLoading = 0;
  for (int m = 0; m < kEngineModels; ++m) g_GameState.engine_available[m] = EngineModelAvailable(m, 0) ? 1 : 0;
  return true;
}

bool NewBlankMap(int32_t width, int32_t height, int applyHeightmap) {
  if (width < kMapMinSize || width > kMapMaxSize || height < kMapMinSize || height > kMapMaxSize) return false;
  if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(1);
  if (!WorldNew(width, height)) return false;
  UndoForget();
  GameStartOnWorld();
  AddTerritory();
  if (applyHeightmap) ApplyHeightmap();
  // The view left by the world before would show the blank beyond a corner.
  if (int32_t* view = g_ViewNotify.FindGameViewData()) g_ViewNotify.CentreMainViewOnCell(view, width / 2, height / 2);
  return true;
}

#include "screens/files/file_requester.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/sound/sfx.h"
#include "net/net_players.h"
#include "platform/core/file_slot.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/textformat.h"
#include "platform/port/jorv_paths.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/game_file_header_read.h"
#include "scenario/files/saving.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

constexpr const char* kLayout = "filerq.win";
constexpr int kLayoutW = 562, kLayoutH = 572;
constexpr int32_t kTextDefaultSaveName = 29, kTextDefaultMap = 98, kTextMapSize = 2343, kTextLargeMap = 2344,
                  kTextNamePrompt = 2345, kTextYearTooLate = 2347, kTextYearTooEarly = 2348,
                  kTextSaveRefused = 2936;
// Maps of this many cells or more are called large (text 2344 with 24).
constexpr int32_t kLargeMapCells = 128000, kLargeMapFigure = 24;
constexpr int32_t kYearStep = 5;

// The requester's state: one requester runs at a time; the searches of
// other screens build lists of their own and never touch it.
struct State {
  int mode = 0;
  std::vector<RequesterEntry> entries;
  std::string typed;
  bool typedFlag = false;
  Window* window = nullptr;
  bool built = false;
  int32_t buildDepth = 0;
  int (*passOn)(UiMessage*) = nullptr;
} g_State;
int32_t g_StartYear = 0;
// The file the start year was chosen for: another file listed first starts
// from its own year.
std::string g_StartYearFile;

bool EditorMode(int mode) { return mode == kRequesterEditorMap || mode == kRequesterSaveMap; }
bool MapMode(int mode) { return EditorMode(mode) || mode == kRequesterSetupMaps || mode == kRequesterSetupScenarios; }
bool SaveMode(int mode) {
  return mode == kRequesterSaveGame || mode == kRequesterCampaignSave || mode == kRequesterSaveMap;
}
bool SetupMode(int mode) { return mode >= kRequesterSetupGames && mode <= kRequesterSetupNetGames; }

int Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  if (g_State.window) return WindowSendMessage(g_State.window, code, id, b, c);
  if (Window* w = ScreenWindow(11)) return WindowSendMessage(w, code, id, b, c);
  return 1;
}
Control* Find(uint32_t id) {
  if (g_State.window) return WindowFindControl(g_State.window, id);
  Window* w = ScreenWindow(11);
  return w ? WindowFindControl(w, id) : nullptr;
}
void SetText(uint32_t id, const std::string& text) { Send(124, id, reinterpret_cast<uintptr_t>(text.c_str())); }
void SetActive(uint32_t id, bool on) { Send(on ? 101 : 145, id, kStateActive); }

int32_t SelectedRow() {
  Control* c = Find(kFileList);
  if (!c) return -1;
  UiMessage q{};
  q.code = 143;
  q.a = kFileList;
  if (c->HandleMessage(&q) != 0) return -1;
  const int32_t row = static_cast<int32_t>(q.b);
  return row >= 0 && row < static_cast<int32_t>(g_State.entries.size()) ? row : -1;
}

std::string EditText() {
  const char* typed = EditTextOf(Find(kFileName));
  return typed ? typed : "";
}

// The search directories in order.
std::vector<std::string> SearchDirs() {
  std::vector<std::string> dirs;
  for (const char* d : {jorv_prefs_dir(), jorv_data_dir(), jorv_has_cd_dir() ? jorv_cd_dir() : nullptr})
    if (d && *d) dirs.push_back(d);
  return dirs;
}

// The names (no extension) of the files of a folder with one of the
// extensions, over the search directories in order, each directory's names
// sorted so that every machine lists them alike; each name once, as the
// loader would find it.
std::vector<std::string> FolderStems(const char* folder, const std::vector<const char*>& extensions) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& d : SearchDirs()) {
    const std::string path = d + "/" + folder;
    DIR* dir = opendir(path.c_str());
    if (!dir) continue;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
      const std::string n = e->d_name;
      if (n.empty() || n[0] == '.') continue;
      for (const char* ext : extensions) {
        const size_t len = std::strlen(ext);
        if (n.size() > len && n.compare(n.size() - len, len, ext) == 0) {
          const std::string stem = n.substr(0, n.size() - len);
          if (SaveNameIsValid(stem.c_str())) names.push_back(stem);
          break;
        }
      }
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& s : names)
      if (seen.insert(s).second) out.push_back(s);
  }
  return out;
}

// The file the loader opens for a name: the newer extension when it is
// there, else the older.
std::string FileOf(const std::string& stem, bool maps) {
  const std::string newer = stem + (maps ? ".mp2" : ".gm2");
  return GameFileExists(newer.c_str(), 1, 0) ? newer : stem + (maps ? ".map" : ".gam");
}

bool ReadEntry(const std::string& stem, bool maps, int mode, RequesterEntry* e) {
  if (!ReadFileHeader(FileOf(stem, maps).c_str(), &e->header) || !FileEntryAcceptable(e->header, mode)) return false;
  std::snprintf(e->file_name, sizeof e->file_name, "%s", stem.c_str());
  return true;
}

std::string Number(int style, double value) {
  char text[32];
  FormatNumber(text, sizeof text, style, 20, 1, value);
  return text;
}

std::string Filled(int32_t textId, const std::string& a1, const std::string& a2 = std::string()) {
  char text[512];
  FormatText(text, sizeof text, GetText(textId), a1.c_str(), a2.empty() ? nullptr : a2.c_str());
  return text;
}

void UpdateRequesterButtons() {
  const bool on = SelectedRow() >= 0 || g_State.typedFlag;
  SetActive(kFileAccept, on);
  SetActive(kFileAcceptOther, on);
}

void DropTyped() {
  g_State.typed.clear();
  g_State.typedFlag = false;
}

void BuildRequesterWindow() {
  State& s = g_State;
  ++s.buildDepth;
  s.built = true;
  DropTyped();
  s.entries = BuildFileList(s.mode);
  Send(128, kFilePreview, reinterpret_cast<uintptr_t>(&FilePreviewDraw));
  Send(149, kFileList);
  // The row of the game or map in play: the last with its title, but its
  // own file (named as the title) before copies kept under other names,
  // which a save would otherwise overwrite.
  int32_t initial = -1;
  bool ownFile = false;
  for (size_t i = 0; i < s.entries.size(); ++i) {
    const RequesterEntry& e = s.entries[i];
    Send(163, kFileList, reinterpret_cast<uintptr_t>(e.header.name), static_cast<uint32_t>(i));
    if (!g_GameFileHeader.name[0] ||
        strncasecmp(e.header.name, g_GameFileHeader.name, sizeof g_GameFileHeader.name) != 0)
      continue;
    const bool own = strncasecmp(e.file_name, g_GameFileHeader.name, sizeof g_GameFileHeader.name) == 0 &&
                     strlen(e.file_name) == strnlen(g_GameFileHeader.name, sizeof g_GameFileHeader.name);
    if (own || !ownFile) initial = static_cast<int32_t>(i);
    ownFile |= own;
  }
  Send(164, kFileList);
  if (initial < 0 && !s.entries.empty() && !SaveMode(s.mode)) initial = 0;
  Send(127, kFileList, reinterpret_cast<uintptr_t>(&FileListSelect));
  // The set-up's lists share one description: a list that shows none (the
  // saved games) must not show the one of a map chosen before.
  if (SetupMode(s.mode)) SetText(kFileDescription, "");
  if (!SetupMode(s.mode)) {
    Send(108, kFileName, SaveMode(s.mode) ? 1 : 0);
    if (SaveMode(s.mode)) Send(112, kFileName, reinterpret_cast<uintptr_t>(GetText(kTextNamePrompt)));
    // OK pressed while the name is typed saves at once.
    if (Control* field = Find(kFileName); IsTextEdit(field))
      static_cast<TextEdit*>(field)->pressAwayEnds = SaveMode(s.mode) ? 1 : 0;
  }
  ++SfxQuietCount;
  Send(102, kFileList, static_cast<uintptr_t>(static_cast<uint32_t>(initial)));
  --SfxQuietCount;
  if (initial < 0) {
    SetActive(kFileAccept, false);
    SetActive(kFileAcceptOther, false);
    if (SaveMode(s.mode)) {
      s.typed = GetText(kTextDefaultSaveName);
      s.typedFlag = true;
      SetText(kFileName, s.typed);
      UpdateRequesterButtons();
    }
  }
  --s.buildDepth;
}

// A typed save name the saver would refuse is answered here, and the
// requester stays open. So is a name of spaces only: its row in every list
// would be blank, a file no one could pick out.
bool TypedNameRefused(const std::string& name) {
  const bool blank = name.find_first_not_of(' ') == std::string::npos;
  if (!blank && SaveNameIsValid(name.c_str())) return false;
  ShowMessageBox(
      FileNoticeText(kTextSaveRefused, name.c_str(), blank ? "a name needs more than spaces" : "not a usable file name")
          .c_str(),
      1);
  return true;
}

// In the save modes the name field is the answer: a row's title chooses the
// row's file, any other text is the name typed.
bool TakeEditedName() {
  const std::string text = EditText();
  const int32_t row = SelectedRow();
  if (row >= 0 && strcasecmp(text.c_str(), g_State.entries[static_cast<size_t>(row)].header.name) == 0) return true;
  if (TypedNameRefused(text)) return false;
  Send(102, kFileList, static_cast<uintptr_t>(static_cast<uint32_t>(-1)));
  g_State.typed = text;
  g_State.typedFlag = true;
  return true;
}

// Whether a map may start in the year: within its own limits and the
// calendar's.
bool YearSuits(const GameFileHeader& h, int32_t year) { return StartYearWithinMap(h, year) == year; }

void StepYear(uint32_t button) {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  const GameFileHeader& h = g_State.entries[static_cast<size_t>(row)].header;
  const int32_t year = StartYearWithinMap(h, g_StartYear + (button == kFileYearUp ? kYearStep : -kYearStep));
  if (year == g_StartYear) {
    ShowMessageBox(Filled(button == kFileYearUp ? kTextYearTooLate : kTextYearTooEarly, Number(7, year)).c_str(), 1);
    return;
  }
  g_StartYear = year;
  SetText(kFileStartYear, Number(7, year));
}

// The first message builds the window (or the set-up screen's list), then
// the screen is painted once.
int32_t g_HeldBefore = 0;
void EnsureBuilt() {
  if (g_State.built) return;
  BuildRequesterWindow();
  RepaintHoldCount = g_HeldBefore;
  UiUpdateScreen(1, 0);
}

}  // namespace

bool FileEntryAcceptable(const GameFileHeader& h, int mode) {
  if (!h.valid) return false;
  if (!EditorMode(mode) && mode != kRequesterSetupMaps) {
    const uint32_t players = static_cast<uint32_t>(std::max<int32_t>(1, NetGetPlayerCount()));
    if (players < h.player_limits[2] || players > h.player_limits[3]) return false;
    const bool campaignMode = mode == kRequesterCampaignSave || mode == kRequesterCampaignLoad;
    if ((h.campaign_game != 0) != campaignMode) return false;
  }
  return true;
}

std::vector<RequesterEntry> BuildFileList(int mode) {
  const bool maps = MapMode(mode);
  std::vector<RequesterEntry> entries;
  RequesterEntry e{};
  for (const std::string& stem : FolderStems(maps ? "maps" : "games", maps ? std::vector<const char*>{".mp2", ".map"}
                                                                             : std::vector<const char*>{".gm2", ".gam"}))
    if (ReadEntry(stem, maps, mode, &e)) entries.push_back(e);
  std::stable_sort(entries.begin(), entries.end(), [](const RequesterEntry& a, const RequesterEntry& b) {
    return strcasecmp(a.header.name, b.header.name) < 0;
  });
  return entries;
}

std::string FindDefaultScenarioMap() {
  static RequesterEntry e;
  const std::string base = GetText(kTextDefaultMap);
  if (SaveNameIsValid(base.c_str()) && ReadEntry(base, true, kRequesterSetupScenarios, &e)) return base;
  for (const char* ext : {".mp2", ".map"})
    for (const std::string& stem : FolderStems("maps", {ext})) {
      GameFileHeader& h = e.header;
      if (ReadFileHeader((stem + ext).c_str(), &h) && FileEntryAcceptable(h, kRequesterSetupScenarios)) return stem;
    }
  return "";
}

int32_t FileRequesterStartYear() { return g_StartYear; }
void FileRequesterForgetStartYear() {
  g_StartYear = 0;
  g_StartYearFile.clear();
}

void FileListSelect(int row, int) {
  State& s = g_State;
  const bool have = row >= 0 && row < static_cast<int>(s.entries.size());
  if (have) {
    const GameFileHeader& h = s.entries[static_cast<size_t>(row)].header;
    DropTyped();
    SetText(kFileName, h.name);
    if (s.mode == kRequesterSetupMaps || s.mode == kRequesterSetupScenarios || s.mode == kRequesterSetupNetGames) {
      if (NetGetPlayerCount() < 2) SetText(kFileTitle, h.name);
      SetText(kFileDescription, h.description);
      Send(150, kFilePreview);
      // A year chosen before is kept when the list opens on the map it was
      // chosen for, within that map's limits.
      const std::string file = s.entries[static_cast<size_t>(row)].file_name;
      if (s.buildDepth == 0 || file != g_StartYearFile || !YearSuits(h, g_StartYear)) g_StartYear = h.start_year;
      g_StartYearFile = file;
      SetText(kFileStartYear, Number(7, g_StartYear));
    }
    std::string size = Filled(kTextMapSize, Number(1, h.map_width), Number(1, h.map_height));
    // In 64 bits: a header may state any size, and the product of two u16 passes 32.
    if (static_cast<int64_t>(h.map_width) * h.map_height >= kLargeMapCells)
      size += Filled(kTextLargeMap, Number(1, kLargeMapFigure));
    SetText(kFileSize, size);
    if (!SetupMode(s.mode)) SetText(kFileDescription, h.description);
  } else {
    SetText(kFileName, s.typedFlag ? s.typed : std::string());
    SetText(kFileSize, "");
    if (!SetupMode(s.mode)) SetText(kFileDescription, "");
  }
  Send(150, kFilePreview);
  UpdateRequesterButtons();
}

void FilePreviewDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const int32_t row = SelectedRow();
  const GameFileHeader* header = row >= 0 ? &g_State.entries[static_cast<size_t>(row)].header : nullptr;
  if (!header || header->picture_kind) {
    ClearRect(&ScreenBitmap, x, y, x + w - 1, y + h - 1);
    return;
  }
  for (int j = 0; j < kFileThumbnailSide; ++j)
    for (int i = 0; i < kFileThumbnailSide; ++i)
      FillBox(&ScreenBitmap, x + i, y + j, 1, 1, Rgb555ToPixel(header->picture[j * kFileThumbnailSide + i]), 0, 0, 0, 0, 0);
}

int FileRequesterProc(Window*, UiMessage* m) {
  State& s = g_State;
  EnsureBuilt();
  GameTick();
  auto end = [m](uint32_t result) {
    m->code = 201;
    m->a = result;
    return 1;
  };
  if (m->code == 202 && m->a == kFileList) {
    if (SelectedRow() < 0) return 0;
    return end(kFileAccept);
  }
  // The field's prompt asks for a name and Enter: Return saves as the OK
  // button does. An edit left with Escape, or by a press elsewhere (which
  // then reaches its own control), saves nothing; the field keeps its text
  // for OK to take.
  if (m->code == 202 && m->a == kFileName && SaveMode(s.mode)) {
    const Control* field = Find(kFileName);
    if (!IsTextEdit(field) || !static_cast<const TextEdit*>(field)->confirmed) return 0;
    if (!TakeEditedName()) return 0;
    return end(kFileAccept);
  }
  if (m->code == 203) {
    switch (m->a) {
      case kFileAccept:
      case kFileAcceptOther:
        if (SelectedRow() < 0 && !s.typedFlag && !SaveMode(s.mode)) return 0;
        if (SaveMode(s.mode) && !TakeEditedName()) return 0;
        return end(m->a);
      case kFileClose:
      case kFileCloseOther: return end(m->a);
      case kFileYearUp:
      case kFileYearDown: StepYear(m->a); return 0;
      default: break;
    }
  }
  if (SetupMode(s.mode) && s.passOn) return s.passOn(m);
  return 1;
}

int FileRequesterRun(int mode, std::string* name, std::string* title, int (*passOn)(UiMessage*)) {
  State& s = g_State;
  if (s.built || s.window) return 0;  // one requester at a time
  g_HeldBefore = RepaintHoldCount;
  RepaintHoldCount = 99;
  s.built = false;
  if (g_CurrentScreenMode == 1) SetBuildTool(0, 0, 0, 0, 0, 0);
  s.mode = mode;
  s.passOn = passOn;
  uint32_t result = 0;
  if (!SetupMode(mode)) {
    Window* w = new Window;
    WindowInit(w);
    const int x = (static_cast<int>(ScreenBitmap.width) - kLayoutW) / 2 - 16;
    const int y = (static_cast<int>(ScreenBitmap.height) - kLayoutH) / 2 - 20;
    if (!WindowLoad(w, x, y, kLayout)) {
      WindowDestroy(w, 1);
      RepaintHoldCount = g_HeldBefore;
      return 0;
    }
    s.window = w;
    EnsureBuilt();
    result = UiDoModal(w, FileRequesterProc, 1, 0, 1, 0);
  } else {
    EnsureBuilt();
    result = UiDoModal(nullptr, FileRequesterProc, 1, 0, 1, 0);
  }
  int chosen = 0;
  if (result == kFileAccept || result == kFileAcceptOther) {
    const int32_t row = SelectedRow();
    if (row >= 0) {
      const RequesterEntry& e = s.entries[static_cast<size_t>(row)];
      if (name) *name = e.file_name;
      if (title && mode >= kRequesterEditorMap && mode <= kRequesterSetupNetGames) *title = e.header.name;
      chosen = 1;
    } else if (s.typedFlag) {
      if (name) *name = s.typed;
      chosen = 1;
    }
  }
  DropTyped();
  s.entries.clear();
  s.entries.shrink_to_fit();
  s.built = false;
  if (s.window) {
    RepaintHold hold;
    UiRemoveWindow(s.window);
    WindowDestroy(s.window, 1);
    s.window = nullptr;
  }
  RepaintHoldCount = g_HeldBefore;
  UiUpdateScreen(1, 0);
  return chosen;
}

// What saving and loading tell the screens, and what they ask of them. The
// screens install the functions; any left null does nothing (a message then
// goes to standard error), so the files work headless.
#pragma once
#include <cstdint>
#include <string>

#include "net/lobby.h"

// The main map view's position, as the saved views keep it.
struct MainViewPlace {
  uint32_t originX, originY, rotation, zoom;
};

struct FileNotices {
  // A message box of style 1 with the whole text (FileNoticeText) of the
  // language text textId.
  void (*message)(int32_t textId, const char* text) = nullptr;
  // The construction tool goes back to none (and its drag state is reset).
  void (*resetTool)() = nullptr;
  // A world was read: rebuild the main frame for the editor flag, the
  // paused notice, the side panel's company list, the status bar's date.
  void (*worldLoaded)() = nullptr;
  // Whether the map editor is open, and entering or leaving it.
  int (*editorActive)() = nullptr;
  void (*setEditorMode)(int editor) = nullptr;
  // The main map view: false when there is none.
  bool (*getMainView)(MainViewPlace* place) = nullptr;
  void (*setMainView)(const MainViewPlace& place) = nullptr;
  // The undo button (control 210): state 0 neither snapshot, 1 undo, 2 redo
  // only.
  void (*undoButton)(int state) = nullptr;
  // Waits until every network peer is here; returns at once outside a
  // network game.
  void (*waitForAllPeers)() = WaitForAllPeers;
};

extern FileNotices g_FileNotices;

// The language text with the file named where it says %1 (else on a line
// of its own after it), then ": " and the reason when one is given: the
// reason never reads as part of the name.
std::string FileNoticeText(int32_t textId, const char* file, const char* reason = nullptr);
// Shows FileNoticeText through the installed function, or on standard error.
void FileNoticeMessage(int32_t textId, const char* file, const char* reason = nullptr);
inline bool MapEditorOpen() { return g_FileNotices.editorActive && g_FileNotices.editorActive() != 0; }

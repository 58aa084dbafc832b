/*
 * Keeps one undo and one redo snapshot, each a whole saved map, with a flag for each that says
 * whether it may be loaded. A new snapshot drops the redo; undo saves the current state as redo
 * and loads the undo snapshot; redo loads that state back and drops it. The toolbar button is
 * refreshed after the flags change.
 */
#include "scenario/undo/undo.h"

#include <cstring>

#include "platform/core/file_slot.h"
#include "scenario/files/file_notices.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"

int32_t g_UndoAvailable = 0;
int32_t g_RedoAvailable = 0;

namespace {
constexpr char kUndoName[] = "Undo";
constexpr char kRedoName[] = "Redo";
constexpr char kUndoFile[] = "games/Undo.gm2";
constexpr char kRedoFile[] = "games/Redo.gm2";
constexpr int32_t kNoRedoText = 368;
constexpr int32_t kNoUndoText = 369;

// The map's name, which neither a snapshot nor its reading may change.
struct KeptName {
  char name[sizeof g_GameFileHeader.name];
  KeptName() { std::memcpy(name, g_GameFileHeader.name, sizeof name); }
  ~KeptName() { std::memcpy(g_GameFileHeader.name, name, sizeof name); }
};

bool UndoSettingOn() { return GameSettingsWord(kUndoSettingWord) != 0; }
}  // namespace

void UndoUpdateControls() {
  if (!MapEditorOpen() || !g_FileNotices.undoButton) return;
  // Undo takes precedence when both snapshots are available.
  g_FileNotices.undoButton(g_UndoAvailable ? 1 : g_RedoAvailable ? 2 : 0);
}

void UndoSnapshot() {
  if (!MapEditorOpen()) return;
  if (UndoSettingOn()) {
    // The redo state belongs to the map before this new step, so it cannot be kept.
    if (g_RedoAvailable) {
      FileSlotReleaseByName(kRedoFile);
      g_RedoAvailable = 0;
    }
    KeptName kept;
    if (SaveGame(kUndoName, 1)) g_UndoAvailable = 1;
  }
  UndoUpdateControls();
}

void UndoAction() {
  if (!MapEditorOpen()) return;
  {
    KeptName kept;
    const int32_t hadRedo = g_RedoAvailable;
    // Saved before the load, which replaces the very state that redo has to bring back.
    if (SaveGame(kRedoName, 1)) g_RedoAvailable = 1;
    if (!g_UndoAvailable) {
      FileNoticeMessage(kNoUndoText, nullptr);
    } else if (LoadGame(kUndoName, 1)) {
      g_UndoAvailable = 0;
    } else {
      // The world in play stayed: nothing was undone.
      g_RedoAvailable = hadRedo;
    }
  }
  UndoUpdateControls();
}

void RedoAction() {
  if (!MapEditorOpen()) return;
  if (!g_RedoAvailable) {
    FileNoticeMessage(kNoRedoText, nullptr);
  } else {
    KeptName kept;
    if (LoadGame(kRedoName, 1)) {
      // Dropped only after a successful load, so a failed redo can be tried again.
      FileSlotReleaseByName(kRedoFile);
      g_RedoAvailable = 0;
    }
  }
  UndoUpdateControls();
}

void UndoForget() {
  // An undone snapshot's file stays after its flag is cleared: both go.
  FileSlotReleaseByName(kUndoFile);
  FileSlotReleaseByName(kRedoFile);
  g_UndoAvailable = g_RedoAvailable = 0;
  UndoUpdateControls();
}

void UndoSetEnabled() {
  if (!MapEditorOpen()) return;
  const int32_t on = UndoSettingOn() ? 1 : 0;
  // With the setting on and a snapshot present there is nothing to do, and the existing snapshot
  // is not overwritten.
  if (on == g_UndoAvailable) return;
  if (!on) {
    if (g_UndoAvailable) FileSlotReleaseByName(kUndoFile);
    if (g_RedoAvailable) FileSlotReleaseByName(kRedoFile);
    g_UndoAvailable = g_RedoAvailable = 0;
  } else {
    UndoSnapshot();
    return;  // the snapshot brought the button up to date
  }
  UndoUpdateControls();
}

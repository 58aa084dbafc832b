// One level of undo in the map editor: before each editing step the whole
// map is written as a game file into memory; undo reads it back, and redo
// reads back the state undo replaced. Works only in the map editor and while
// the undo setting (game settings word 27) is on.
#pragma once
#include <cstdint>

constexpr int kUndoSettingWord = 27;

extern int32_t g_UndoAvailable;
extern int32_t g_RedoAvailable;

// Before an editing step (a tool other than none is chosen) and when the
// setting is switched on.
void UndoSnapshot();
// The two halves of the toolbar button: undo when an undo snapshot exists,
// else redo.
void UndoAction();
void RedoAction();
// Applies a change of the undo setting.
void UndoSetEnabled();
// Drops both snapshots: another world (a map loaded or made) has taken the
// place of the one they were taken of.
void UndoForget();
// Brings the button up to date: 0 neither snapshot (inactive), 1 undo, 2
// redo only.
void UndoUpdateControls();

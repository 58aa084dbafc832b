// The mouse cursor: one of 24 shapes shown by the display (hardware) or as a
// sprite drawn over the screen only while a rectangle is presented (software),
// so that the screen bitmap never holds cursor pixels. Drag images ride on
// the software cursor; a busy level shows cursor 18, a hide level removes it.
#pragma once
#include <cstdint>

#include "engine/draw/bitmap.h"

struct ImageList;

struct Cursor {
  uint32_t ready = 0;
  int32_t current = -1;
  uint32_t w = 0, h = 0;
  int32_t hotX = 0, hotY = 0;
  uint32_t saveW = 0, saveH = 0;
  int32_t x = 0, y = 0;  // last pointer position on the screen
  uint32_t drawnTick = 0;
  int32_t drawnId = -1;
  int32_t x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // where the sprite was last drawn (inclusive)
  int32_t drawX = 0, drawY = 0;
  uint32_t busyLevel = 0;
  uint32_t savedBeforeBusy = 0;
  int32_t hideLevel = 0;
  uint32_t locked = 0;
  uint32_t dragActive = 0;
  uint32_t dragControlId = 0;
  int32_t dragArg = 0;
  ImageList* sprites = nullptr;
  Bitmap saveUnder{};
};
// The UI's one cursor; null while the UI is stopped.
extern Cursor* g_UiCursor;
// Set while the cursor carries a dragged image.
extern int32_t g_CursorDragFlag;
// The UI option's choice plus one for every drag cursor up.
extern int32_t SoftwareCursor;
extern int32_t LastStickyCursor;
extern int32_t PointerInside;

// Loads what the cursor draws with: the sprite set when the software cursor is on.
void CursorLoad(Cursor* cursor);
// Releases the sprite set and the save-under.
void CursorDestroy(Cursor* cursor);
// 32767 is the last sticky cursor.
void CursorSet(Cursor* cursor, int shape);
void CursorHide(Cursor* cursor, int keepSystemCursor);
void CursorShow(Cursor* cursor, int keepSystemCursor);
void CursorSetSoftware(Cursor* cursor, int on);
void CursorSetDragCursor(Cursor* cursor, int on, uint32_t controlId, int arg, int w, int h, int hotX, int hotY);
// Follows the pointer in and out of the screen: the system cursor outside.
void CursorTrackPointer();

// Moves the software sprite (force: even when it has not moved).
void CursorDraw(Cursor* cursor, int force);
// Re-creates the software cursor's save-under buffer for the display.
void CursorRefreshSaveUnder(Cursor* cursor);
// Whether the cursor is drawn by the program rather than the display.
bool CursorIsSoftware(const Cursor* cursor);
// The mouse position in screen coordinates (0, 0 without a cursor).
void GetMousePosition(Cursor* cursor, int* x, int* y);

// Busy levels: the busy shape shows while at least one is open.
void CursorPushBusy(Cursor* cursor);
void CursorPopBusy(Cursor* cursor);
int CursorBusyLevel(const Cursor* cursor);
// Presents a rectangle of the screen bitmap (clipped to the screen); with the
// software cursor the sprite is shown over it and the bitmap keeps none of it.
void UiBlitToScreen(int x, int y, int w, int h);

// The hardware cursor of a 32 x 32 picture of colour indices: 0 transparent,
// 1 white (mask bit only), anything else black (data and mask bits); rows of
// four bytes, the leftmost pixel in the top bit.
void CursorHardwareBits(const uint8_t* pixels, uint8_t data[128], uint8_t mask[128]);

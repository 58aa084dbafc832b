/*
 * Shows the mouse pointer either as a cursor of the display or as a sprite painted into the screen
 * bitmap. The sprite stays in the bitmap only during an update: SaveRect keeps the pixels below
 * it, DrawSprite paints, UpdateScreenRect sends the result out and SaveRect puts the pixels back.
 * CursorSet picks the shape, CursorDraw follows the position, and UiBlitToScreen paints the sprite
 * in again when other drawing is shown where it stands. Hiding and the busy state are counted, so
 * each CursorHide needs a CursorShow and each CursorPushBusy a CursorPopBusy.
 */
#include "ui/cursor.h"

#include <cstring>

#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/video.h"
#include "platform/backend/backend_cursor.h"
#include "platform/core/pack.h"
#include "platform/core/engine_settings.h"
#include "platform/core/image_list.h"
#include "platform/core/option_blocks.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/resource_cache.h"
#include "ui/controls/control_base.h"
#include "ui/cursor_table.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"

Cursor* g_UiCursor = nullptr;
int32_t g_CursorDragFlag = 0;
// A count, not a flag: the chosen mode gives 0 or 1 and a running drag adds 1, so the end of the
// drag falls back to the choice. Above 0 the sprite is used.
int32_t SoftwareCursor = 0;
int32_t LastStickyCursor = 0;
int32_t PointerInside = 0;

namespace {
constexpr int kBusyCursor = 18;
// Not a real cursor: passing it to CursorSet asks for LastStickyCursor.
constexpr int kLastSticky = 32767;
constexpr uint32_t kSaveUnderSize = 100;
// Set while CursorSetSoftware applies the current cursor anew; it lets CursorSet past its lock and
// same-id tests and CursorDraw past its nesting test.
int g_Switching = 0;
int g_DrawNesting = 0;
int g_SetNesting = 0;
int g_HardwareCursors[kCursorCount] = {};

// The display's cursor of an id, built from "mousbw<id + 1>.imb" on first use.
int HardwareCursor(int id) {
  if (id < 0 || id >= kCursorCount) return 0;
  if (g_HardwareCursors[id]) return g_HardwareCursors[id];
  char name[32];
  HardwareCursorImageName(name, sizeof name, id);
  uint8_t pixels[kHardwareCursorSize * kHardwareCursorSize] = {};
  PackPushPosition();
  ImageList* set = ControlLoadImageSet(name);
  PackPopPosition();
  if (!set) return 0;
  Image* image = ImageListGet(set, 0);
  const ImageFrame* f = image ? ImageGetFrame(image, 0, 0, 0) : nullptr;
  if (f && f->encoding == kEncodingPlain && BitmapIs8Bit(f) && f->pixels) {
    const uint8_t* src = static_cast<const uint8_t*>(f->pixels);
    for (uint32_t y = 0; y < f->height; ++y)
      for (uint32_t x = 0; x < f->width; ++x) {
        const int32_t dx = f->x + static_cast<int32_t>(x), dy = f->y + static_cast<int32_t>(y);
        if (dx >= 0 && dy >= 0 && dx < kHardwareCursorSize && dy < kHardwareCursorSize)
          pixels[dy * kHardwareCursorSize + dx] = src[y * f->width + x];
      }
  }
  ResRelease(set);
  uint8_t data[128], mask[128];
  CursorHardwareBits(pixels, data, mask);
  g_HardwareCursors[id] = BackendCreateCursor(data, mask, kHardwareCursorSize, kHardwareCursorSize,
                                              kHardwareCursorHot[id][0], kHardwareCursorHot[id][1]);
  return g_HardwareCursors[id];
}

int ScreenW() { return static_cast<int>(ScreenBitmap.width); }
int ScreenH() { return static_cast<int>(ScreenBitmap.height); }

void TableSize(Cursor* c) {
  const int id = c->current >= 0 && c->current < kCursorCount ? c->current : 0;
  c->w = kCursorRows[id].width;
  c->h = kCursorRows[id].height;
  c->hotX = kCursorRows[id].hotX;
  c->hotY = kCursorRows[id].hotY;
}

void ResizeSaveUnder(Cursor* c, uint32_t w, uint32_t h) {
  const bool eight = BitmapIs8Bit(&ScreenBitmap);
  // Reallocating loses the saved pixels, so a buffer that already fits in size and depth is kept.
  if (c->saveUnder.pixels && c->saveW == w && c->saveH == h && BitmapIs8Bit(&c->saveUnder) == eight) return;
  BitmapFreePixels(&c->saveUnder);
  c->saveW = w;
  c->saveH = h;
  if (w && h) BitmapCreate(&c->saveUnder, kEncodingPlain, w, h, eight ? 1 : 0);
}

void DrawSprite(Cursor* c) {
  if (c->hideLevel > 0) return;
  const DrawRect bounds = DrawBounds;
  const uint32_t clip = ClipMode;
  // The sprite may hang over the screen's edge. A clip already in force is respected; otherwise
  // the whole screen becomes the clip until the old values go back at the end.
  if (!ClipMode) {
    DrawBounds = DrawRect{0, 0, ScreenW() - 1, ScreenH() - 1};
    ClipMode = 1;
  }
  if (c->dragActive) {
    if (Control* owner = UiFindControl(static_cast<int32_t>(c->dragControlId)))
      owner->DrawContent(c->dragArg, c->drawX, c->drawY);
  } else if (c->sprites && c->w && c->h) {
    if (Image* image = ImageListGet(c->sprites, static_cast<uint32_t>(c->current)))
      DrawImageFrame(image, &ScreenBitmap, c->drawX, c->drawY, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    // The busy cursor has three layers, drawn in order: its own image, a tinted image 20, then
    // image 19 over both.
    if (c->current == kBusyCursor) {
      if (Image* sand = ImageListGet(c->sprites, 20))
        DrawImageFrame(sand, &ScreenBitmap, c->drawX, c->drawY, 0, 0, 0, 0, 0, 16, 0, 3, Rgb555ToPixel(0xFFFD));
      if (Image* top = ImageListGet(c->sprites, 19))
        DrawImageFrame(top, &ScreenBitmap, c->drawX, c->drawY, 0, 0, 0, 0, 0, 16, 0, 3, kNoTint);
    }
  }
  if (!MeasureMode) c->drawnTick = DrawAnimationTick;
  DrawBounds = bounds;
  ClipMode = clip;
}

bool Overlap(int ax0, int ay0, int ax1, int ay1, int bx0, int by0, int bx1, int by1) {
  return ax0 <= bx1 && bx0 <= ax1 && ay0 <= by1 && by0 <= ay1;
}

// Copies exactly the sprite's rectangle (cut to the screen) to the save-under
// or back: nothing outside either bitmap is touched.
void SaveRect(Cursor* c, int x0, int y0, int x1, int y1, bool back) {
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (w <= 0 || h <= 0) return;
  // The size only grows here: a 32 by 32 sprite leaves a buffer of 100 by 100 alone. Copying back
  // asks for the same size as the save did, so the buffer is not replaced between the two and the
  // pixels survive.
  ResizeSaveUnder(c, c->saveW > static_cast<uint32_t>(w) ? c->saveW : static_cast<uint32_t>(w),
                  c->saveH > static_cast<uint32_t>(h) ? c->saveH : static_cast<uint32_t>(h));
  if (!c->saveUnder.pixels) return;
  if (back)
    BlitRect(&c->saveUnder, &ScreenBitmap, 0, 0, x0, y0, w, h);
  else
    BlitRect(&ScreenBitmap, &c->saveUnder, x0, y0, 0, 0, w, h);
}
}  // namespace

void CursorLoad(Cursor* c) {
  if (!c) return;
  c->locked = 0;
  ResizeSaveUnder(c, kSaveUnderSize, kSaveUnderSize);
  c->drawnTick = 0;
  c->x0 = c->y0 = 0;
  // An x1 below x0 marks the rectangle as empty: no sprite is on the display.
  c->x1 = c->y1 = -1;
  c->drawX = c->drawY = 0;
  c->current = c->drawnId = -1;
  if (SoftwareCursor > 0) {
    BackendShowCursor(0);
    if (!c->sprites) c->sprites = ControlLoadImageSet(kCursorSpriteSetName);
  }
  c->ready = 1;
}

void CursorDestroy(Cursor* c) {
  if (!c) return;
  if (c->sprites) ResRelease(c->sprites);
  c->sprites = nullptr;
  BitmapFreePixels(&c->saveUnder);
  c->saveW = c->saveH = 0;
  for (int& handle : g_HardwareCursors) {
    if (handle) BackendFreeCursor(handle);
    handle = 0;
  }
}

void CursorSet(Cursor* c, int id) {
  if (!c || id < 0) return;
  if (c->locked && !g_Switching) return;
  if (id == c->current && !g_Switching) return;
  // While busy the wish is only noted; CursorPopBusy applies it when the last level ends.
  if (c->busyLevel > 0) {
    c->savedBeforeBusy = static_cast<uint32_t>(id);
    return;
  }
  if (g_SetNesting) return;
  ++g_SetNesting;
  // Must come before the range test, which would turn 32767 into 0.
  if (id == kLastSticky) id = LastStickyCursor;
  if (id >= kCursorCount) id = 0;
  PendingCursor = -1;
  c->current = id;
  if (kCursorRows[id].sticky) LastStickyCursor = id;
  // A drag has its own size and hot spot, so only current is noted; the table's values return when
  // the drag ends.
  if (!c->dragActive) {
    TableSize(c);
    CursorDraw(c, 1);
  }
  if (!CursorIsSoftware(c) && c->ready)
    if (const int handle = HardwareCursor(id)) BackendSetCursor(handle);
  --g_SetNesting;
}

void CursorPushBusy(Cursor* c) {
  if (!c) return;
  if (c->busyLevel == 0) {
    const int before = c->current < 0 ? 0 : c->current;
    // The level goes up only after CursorSet, which with a level above 0 would just note the busy
    // cursor instead of showing it. CursorPopBusy lowers the level before its own call for the
    // same reason.
    CursorSet(c, kBusyCursor);
    c->savedBeforeBusy = static_cast<uint32_t>(before);
    ++c->busyLevel;
    UiUpdateScreen(1, 0);
    return;
  }
  ++c->busyLevel;
}

void CursorPopBusy(Cursor* c) {
  if (!c || c->busyLevel == 0) return;
  if (--c->busyLevel > 0) return;
  CursorSet(c, static_cast<int>(c->savedBeforeBusy));
  UiUpdateScreen(1, 0);
}

int CursorBusyLevel(const Cursor* c) { return c ? static_cast<int>(c->busyLevel) : 0; }

void CursorHide(Cursor* c, int keepSystemCursor) {
  if (!c) return;
  // Only the step from 0 to 1 changes the picture; CursorDraw then takes the sprite off because
  // hideLevel is above 0.
  if (++c->hideLevel == 1 && CursorIsSoftware(c)) CursorDraw(c, 1);
  if (!CursorIsSoftware(c) && !keepSystemCursor) BackendShowCursor(0);
}

void CursorShow(Cursor* c, int keepSystemCursor) {
  if (!c || c->hideLevel <= 0) return;
  if (--c->hideLevel == 0 && CursorIsSoftware(c)) CursorDraw(c, 1);
  if (!CursorIsSoftware(c) && !keepSystemCursor) BackendShowCursor(1);
}

bool CursorIsSoftware(const Cursor* c) { return c && SoftwareCursor > 0; }

void CursorSetSoftware(Cursor* c, int on) {
  if (!c || g_Switching) return;
  const int want = on ? 1 : 0;
  // Leaves out the drag's share of the count: with SoftwareCursor at 2 during a drag the choice is
  // 1.
  const int choice = SoftwareCursor - (c->dragActive ? 1 : 0);
  if ((choice > 0 ? 1 : 0) == want) return;
  if (want && !c->sprites) c->sprites = ControlLoadImageSet(kCursorSpriteSetName);
  // The sprite is taken off while the old mode still holds, since CursorDraw does nothing once
  // SoftwareCursor is 0.
  CursorHide(c, 1);
  g_Switching = 1;
  SoftwareCursor = want + (c->dragActive ? 1 : 0);
  BackendShowCursor(want ? 0 : 1);
  CursorSet(c, c->current >= 0 ? c->current : 0);
  g_Switching = 0;
  CursorShow(c, 1);
  if (!want && c->sprites) {
    ResRelease(c->sprites);
    c->sprites = nullptr;
  }
}

void CursorSetDragCursor(Cursor* c, int on, uint32_t controlId, int arg, int w, int h, int hotX, int hotY) {
  if (!c) return;
  if (on) {
    // Further calls during a drag change its picture without raising the count again, which the
    // end lowers only once.
    if (!c->dragActive) ++SoftwareCursor;
    c->dragActive = 1;
    c->dragControlId = controlId;
    c->dragArg = arg;
    c->w = static_cast<uint32_t>(w > 0 ? w : 0);
    c->h = static_cast<uint32_t>(h > 0 ? h : 0);
    c->hotX = hotX;
    c->hotY = hotY;
    ResizeSaveUnder(c, c->w, c->h);
  } else {
    if (!c->dragActive) return;
    --SoftwareCursor;
    c->dragActive = 0;
    ResizeSaveUnder(c, kSaveUnderSize, kSaveUnderSize);
    TableSize(c);
    if (SoftwareCursor <= 0) {
      // Nothing draws the sprite any more: the display shows the screen as it is.
      const int x0 = c->x0, y0 = c->y0, x1 = c->x1, y1 = c->y1;
      c->x1 = c->y1 = -1;
      if (x1 >= x0 && y1 >= y0 && ScreenBitmap.pixels) UpdateScreenRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
      return;
    }
  }
  CursorDraw(c, 1);
}

void CursorTrackPointer() {
  Cursor* c = g_UiCursor;
  if (!c) return;
  // A full-screen display keeps the pointer on it: once inside, nothing to follow.
  if (PointerInside && g_EngineSettings && g_EngineSettings->word[kEngineSettingDisplayMode] != 0) return;
  GetMousePosition(c, &c->x, &c->y);
  const int inside = c->x >= 0 && c->x < ScreenW() && c->y >= 0 && c->y < ScreenH() ? 1 : 0;
  // Only a crossing of the edge acts: outside, the choice goes back to the display's own cursor;
  // back inside, the option and the last sticky cursor return.
  if (inside == PointerInside) return;
  PointerInside = inside;
  if (!inside) {
    CursorSetSoftware(c, 0);
  } else {
    CursorSetSoftware(c, g_UiOptions && g_UiOptions->word[kUiOptionSoftwareCursor] ? 1 : 0);
    CursorSet(c, kLastSticky);
  }
}

void GetMousePosition(Cursor* c, int* x, int* y) {
  if (!c) {
    *x = *y = 0;
    return;
  }
  // A display smaller than the screen maps its pointer onto the screen.
  int px = g_VideoMouseX, py = g_VideoMouseY;
  // A pointer that cannot be mapped leaves the cursor at its last known place.
  if (DisplayPointToScreen(&px, &py)) {
    *x = px;
    *y = py;
    return;
  }
  *x = c->x;
  *y = c->y;
}

void CursorDraw(Cursor* c, int force) {
  if (!c || (g_DrawNesting && !g_Switching) || !ScreenBitmap.pixels) return;
  if (!CursorIsSoftware(c)) return;
  const int oldX0 = c->x0, oldY0 = c->y0, oldX1 = c->x1, oldY1 = c->y1;
  if (c->hideLevel > 0) {
    if (force && oldX1 >= oldX0 && oldY1 >= oldY0) {
      // Takes the sprite off the display: the bitmap under it holds no sprite.
      UpdateScreenRect(oldX0, oldY0, oldX1 - oldX0 + 1, oldY1 - oldY0 + 1);
      c->x1 = c->y1 = -1;
    }
    return;
  }
  const int drawX = c->x - c->hotX, drawY = c->y - c->hotY;
  if (!force && drawX == c->drawX && drawY == c->drawY && c->drawnId == c->current) return;
  ++g_DrawNesting;
  ++g_UiDrawingState[0];
  const uint32_t tick = c->drawnTick;
  const int32_t id = c->drawnId, px = c->drawX, py = c->drawY;
  c->drawX = drawX;
  c->drawY = drawY;
  // The drawn rectangle is cut to the screen: a sprite 32 wide at drawX -5 covers 0 to 26.
  c->x0 = drawX > 0 ? drawX : 0;
  c->y0 = drawY > 0 ? drawY : 0;
  c->x1 = drawX + static_cast<int>(c->w) - 1 < ScreenW() - 1 ? drawX + static_cast<int>(c->w) - 1 : ScreenW() - 1;
  c->y1 = drawY + static_cast<int>(c->h) - 1 < ScreenH() - 1 ? drawY + static_cast<int>(c->h) - 1 : ScreenH() - 1;
  // Measuring runs the drawing but puts the position fields back, so the next real drawing still
  // knows which rectangle to clear.
  if (MeasureMode) {
    DrawSprite(c);
    c->drawnTick = tick;
    c->drawnId = id;
    c->x0 = oldX0;
    c->y0 = oldY0;
    c->x1 = oldX1;
    c->y1 = oldY1;
    c->drawX = px;
    c->drawY = py;
  } else {
    SaveRect(c, c->x0, c->y0, c->x1, c->y1, false);
    DrawSprite(c);
    // Old and new places go out in one update. The bitmap holds no sprite at the old one, so this
    // also erases it: a move from 10..41 to 14..45 sends 10..45.
    int ux0 = c->x0, uy0 = c->y0, ux1 = c->x1, uy1 = c->y1;
    if (oldX1 >= oldX0 && oldY1 >= oldY0) {
      if (oldX0 < ux0) ux0 = oldX0;
      if (oldY0 < uy0) uy0 = oldY0;
      if (oldX1 > ux1) ux1 = oldX1;
      if (oldY1 > uy1) uy1 = oldY1;
    }
    if (ux1 >= ux0 && uy1 >= uy0) UpdateScreenRect(ux0, uy0, ux1 - ux0 + 1, uy1 - uy0 + 1);
    // Restored only after the update, so the display gets the sprite and the bitmap does not keep
    // it.
    SaveRect(c, c->x0, c->y0, c->x1, c->y1, true);
    c->drawnId = c->current;
  }
  --g_UiDrawingState[0];
  --g_DrawNesting;
}

void CursorRefreshSaveUnder(Cursor* c) {
  if (!c) return;
  // The sizes are read before they are zeroed; the new buffer takes its depth from the screen
  // bitmap as it is now.
  const uint32_t w = c->saveW ? c->saveW : kSaveUnderSize, h = c->saveH ? c->saveH : kSaveUnderSize;
  BitmapFreePixels(&c->saveUnder);
  c->saveW = c->saveH = 0;
  ResizeSaveUnder(c, w, h);
}

void UiBlitToScreen(int x, int y, int w, int h) {
  int x1 = x + w, y1 = y + h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x1 > ScreenW()) x1 = ScreenW();
  if (y1 > ScreenH()) y1 = ScreenH();
  if (x1 <= x || y1 <= y) return;
  Cursor* c = g_UiCursor;
  // Sending the bare bitmap from under the sprite would wipe it off the display, so it is painted
  // in for the update and taken out afterwards.
  if (CursorIsSoftware(c) && c->hideLevel == 0 && c->x1 >= c->x0 && c->y1 >= c->y0 && c->drawnId != -1 &&
      Overlap(x, y, x1 - 1, y1 - 1, c->x0, c->y0, c->x1, c->y1)) {
    SaveRect(c, c->x0, c->y0, c->x1, c->y1, false);
    DrawSprite(c);
    UpdateScreenRect(x, y, x1 - x, y1 - y);
    SaveRect(c, c->x0, c->y0, c->x1, c->y1, true);
    return;
  }
  UpdateScreenRect(x, y, x1 - x, y1 - y);
}

void CursorHardwareBits(const uint8_t* pixels, uint8_t data[128], uint8_t mask[128]) {
  std::memset(data, 0, 128);
  std::memset(mask, 0, 128);
  for (int y = 0; y < kHardwareCursorSize; ++y)
    for (int x = 0; x < kHardwareCursorSize; ++x) {
      const uint8_t v = pixels[y * kHardwareCursorSize + x];
      if (v == 0) continue;
      // Each row takes 4 bytes, the leftmost pixel in the top bit: x 10, y 2 goes to byte 9, bit
      // 0x20. Value 0 leaves both bits clear, 1 sets only the mask, and other values set both.
      const int byte = y * 4 + x / 8;
      const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
      mask[byte] |= bit;
      if (v != 1) data[byte] |= bit;
    }
}

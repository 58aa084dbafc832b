/*
 * Draws one rectangular area in the way its mode picks: an image frame or game callback by
 * default, a tiled fill, a shade or a dither. A picture attached with a zero width or height takes
 * its box from the frame, and a change of frame by message 110 fits it again. A press either goes
 * to pressCallback or starts a drag and drop, which the release in message 3 ends.
 */
#include "ui/controls/picture.h"

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "platform/core/byteorder.h"
#include "platform/core/image_list.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/shade_table.h"
#include "ui/controls/control_draw.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"

Control* PictureLoad(const uint8_t* r, uint32_t size, const char*) {
  if (size < kPictureRecordBytes) return nullptr;
  Picture* p = new Picture();
  ControlLoadCommon(p, r);
  p->frame = static_cast<int16_t>(cdv::ReadLE16(r + 53));
  p->mode = cdv::ReadLE32(r + 55);
  p->layers = cdv::ReadLE32(r + 59);
  return p;
}

Picture* PictureCreate(Picture* p, const PictureDesc* d) {
  if (!p) p = new Picture();
  ControlConstruct(p, d);
  p->type = kControlPicture;
  p->frame = d->frame;
  p->mode = d->mode;
  p->layers = d->layers;
  return p;
}

Picture* AddPicture(Window* window, uint16_t id, int x, int y, int w, int h, const char* imageSet, int frame,
                    int layer, uint32_t style, const char* statusText) {
  if (!window) return nullptr;
  PictureDesc d{};
  ControlDescPlace(&d, id, kControlPicture, layer, x, y, w, h);
  d.style = style;
  d.imageName = const_cast<char*>(imageSet);
  d.frame = static_cast<int16_t>(frame);
  if (statusText && statusText[0]) d.statusText = const_cast<char*>(statusText);
  Picture* p = PictureCreate(nullptr, &d);
  if (!p) return nullptr;
  WindowAddControl(window, p);
  // FitToImage does nothing until OnAttach has set fitted, so it comes after the control is added.
  // Running it twice gives the same box, as it starts from baseX and baseY.
  if (w == 0 || h == 0) p->FitToImage();
  return p;
}

Picture* AddPaintedPicture(Window* window, uint16_t id, int x, int y, int w, int h, PictureDrawCallback paint,
                           int layer) {
  Picture* p = AddPicture(window, id, x, y, w, h, nullptr, 0, layer);
  // The callback travels as message 128, which the picture accepts only under its own id.
  if (p) WindowSendMessage(window, 128, id, reinterpret_cast<uintptr_t>(paint), 0);
  return p;
}

void Picture::OnAttach(Window*) {
  if (w == 0 || h == 0) {
    if (imageSet) {
      fitted = 1;
      baseX = x;
      baseY = y;
      FitToImage();
    }
  }
  startTick = DrawAnimationTick;
}

// Moves the box to the frame's bounds while the image's anchor stays where it was placed. With
// base (100, 50) and bounds (-4, -6, 20, 30) the box is 20 x 30 at (96, 44), and offsets (4, 6)
// draw the image from (100, 50) again.
void Picture::FitToImage() {
  if (!fitted || !imageSet) return;
  Image* image = ImageListGet(imageSet, static_cast<uint32_t>(frame));
  if (!image) return;
  int32_t b[4] = {0, 0, 0, 0};
  ImageFrameBounds(b, image, 0);
  x = static_cast<int16_t>(baseX + b[0]);
  y = static_cast<int16_t>(baseY + b[1]);
  w = static_cast<int16_t>(b[2]);
  h = static_cast<int16_t>(b[3]);
  offsetX = -b[0];
  offsetY = -b[1];
}

int Picture::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  switch (m->code) {
    case 110:
      // The message carries the frame unsigned, so frame -1 compares as 65535. The box may move
      // with the new frame, hence one Invalidate for the old area and another for the new.
      if (byId && m->b != static_cast<uintptr_t>(static_cast<uint16_t>(frame))) {
        Invalidate();
        frame = static_cast<int16_t>(m->b);
        FitToImage();
        Invalidate();
      }
      break;
    case 128:
      if (byId) pictureDrawCallback = reinterpret_cast<PictureDrawCallback>(m->b);
      break;
    case 2:
      if (AcceptsClick(m) && (enterCallback || pressCallback) && ControlIsVisible(this) && HitTest(m->x, m->y, 1)) {
        const int rx = m->x - ControlScreenX(this), ry = m->y - ControlScreenY(this);
        if (pressCallback)
          pressCallback(id, rx, ry);
        else {
          CursorSetDragCursor(g_UiCursor, 1, id, -1, w, h, rx, ry);
          ControlEnterCursor(this, -1);
        }
        return 0;
      }
      break;
    case 3:
      // Only a drag begun by this picture is ended here; any other release goes on to the base
      // handler.
      if (AcceptsClick(m) && g_UiCursor && g_UiCursor->dragActive && g_UiCursor->dragControlId == id) {
        CursorSetDragCursor(g_UiCursor, 0, 0, 0, 0, 0, 0, 0);
        ControlLeaveCursor(this);
        return 0;
      }
      break;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void Picture::Draw() {
  // While measuring, the fills, shades and dithers are skipped, but the frame and image calls are
  // still made.
  if (!ControlIsVisible(this) || (!MeasureMode && !ClipMode)) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  const int x1 = sx + w - 1, y1 = sy + h - 1;
  switch (mode) {
    case 1:
      if (imageSet && !MeasureMode)
        if (Image* image = ImageListGet(imageSet, static_cast<uint32_t>(frame)))
          FillRectTiled(&ScreenBitmap, image, 0, 0, sx, sy, x1, y1);
      break;
    case 4:
      if (GlobalShadeTables[1] && !MeasureMode) RemapRect(&ScreenBitmap, GlobalShadeTables[1], sx, sy, x1, y1);
      break;
    case 5:
      if (GlobalShadeTables[1] && !MeasureMode) RemapRect(&ScreenBitmap, GlobalShadeTables[1], sx + 1, sy + 1, x1 - 1, y1 - 1);
      DrawFrame(&ScreenBitmap, sx, sy, w, h, 2, Rgb5ToPixel(14, 21, 14), 0, 0, 0, 0, 0);
      break;
    case 2:
      if (!MeasureMode) Dither2Rect(sx, sy, x1, y1);
      break;
    case 3:
      if (!MeasureMode) Dither4Rect(sx, sy, x1, y1);
      break;
    default: {
      if (pictureDrawCallback) {
        pictureDrawCallback(id, -1, 0, -1, sx, sy, w, h, 0);
        break;
      }
      if (!imageSet) break;
      Image* image = ImageListGet(imageSet, static_cast<uint32_t>(frame));
      if (!image) break;
      int table = 16;
      const bool lit = (style & kStyleHighlighted) ||
                       ((style & kStyleHoverRedraw) && (state & kStateHovered) && !(state & kStatePressed));
      if (lit && image->colourTable && ShadeTableGet(image->colourTable, 20)) table = 20;
      const uint32_t savedTick = DrawAnimationTick;
      // The image is drawn at a private time by swapping the shared tick, which must be restored
      // before leaving. Attached at tick 100 with a sequence of 8, tick 105 shows step 5 and tick
      // 130 is held at 7.
      if (layers & kPictureOneShot) {
        uint32_t t = DrawAnimationTick - startTick;
        ImageSequence* seq = ImageGetSequence(image, 0, 0);
        if (seq && seq->length > 0 && t > seq->length - 1) t = seq->length - 1;
        DrawAnimationTick = t;
      }
      DrawImageFrame(image, &ScreenBitmap, sx + offsetX, sy + offsetY, 0, 0, 0, 0, 0, table, 0,
                     static_cast<int>(layers | 3), ControlImageTint(this));
      DrawAnimationTick = savedTick;
      break;
    }
  }
  ControlDebugFrame(this, sx, sy, w, h);
}

// Draws the frame at a position given by the caller, bounded by the whole screen bitmap and not by
// the control's box; a drawCallback replaces it entirely.
void Picture::DrawContent(int arg, int px, int py) {
  if (drawCallback) {
    drawCallback(id, arg, px, py);
    return;
  }
  if (!imageSet) return;
  if (Image* image = ImageListGet(imageSet, static_cast<uint32_t>(frame)))
    DrawImageFrame(image, &ScreenBitmap, px + offsetX, py + offsetY, 1, 0, 0, static_cast<int>(ScreenBitmap.width) - 1,
                   static_cast<int>(ScreenBitmap.height) - 1, 16, 0, 3, ControlImageTint(this));
}

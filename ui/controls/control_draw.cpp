/*
 * Helpers through which the control classes draw images and captions, play sounds and find their
 * screen position. Positions passed to the drawing calls are screen ones, which ControlScreenX and
 * ControlScreenY derive from the window and the control's own offset.
 */
#include "ui/controls/control_draw.h"

#include <cstdlib>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "engine/text/text_style.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/image_list.h"
#include "platform/core/option_blocks.h"
#include "platform/core/pixel_convert.h"
#include "ui/controls/control_base.h"
#include "ui/windows/window.h"

void ControlDrawImage(ImageList* set, int frame, int x, int y, int colourTable, uint32_t tint) {
  // The sign is tested before the cast, since -1 would turn into a huge unsigned frame number.
  if (!set || frame < 0) return;
  Image* image = ImageListGet(set, static_cast<uint32_t>(frame));
  if (!image) return;
  DrawImageFrame(image, &ScreenBitmap, x, y, 0, 0, 0, 0, 0, colourTable, 0, 3, tint);
}

uint32_t ControlImageTint(const Control* c) {
  return c->imageColour == kImageColourNone ? kNoTint : Rgb555ToPixel(c->imageColour);
}

// Record value 1 passes through as DrawText's top; 2 or more becomes 4, bottom.
int ControlTextValign(int recordValign) { return recordValign == 0 ? 0 : recordValign == 1 ? 1 : 4; }

void ControlDrawCaption(Control* c, const char* text, int x, int y, int w, int h, int colour, int justify,
                        int valign, int lastFlag) {
  if (!c->font || !text || !*text || w <= 0 || h <= 0) return;
  // Only x may move here; w stays, so a shifted text box also ends one column further right.
  DrawText(c->font, &ScreenBitmap, text, ControlTextX(c, x, justify, lastFlag), y, w, h, colour, justify, valign, 0, 0,
           0, 0, 0, lastFlag);
}

int ControlTextX(const Control* c, int x, int justify, int outline) {
  // With the control at screen column 100, an outlined left-justified text at 100 starts at 101,
  // while one at 104 stays.
  return outline && justify == kJustifyLeft && x <= ControlScreenX(c) ? x + 1 : x;
}

void ControlDebugFrame(const Control* c, int x, int y, int w, int h) {
  // The option word is a mask of class bits: 9 outlines buttons (1) and list boxes (8). A
  // measuring pass draws no outline.
  if (!g_UiOptions || !(g_UiOptions->word[kUiOptionDebugOutlines] & c->type) || MeasureMode) return;
  DrawFrame(&ScreenBitmap, x, y, w, h, 1, Rgb5ToPixel(31, 31, 0), 0, 0, 0, 0, 0);
}

uint32_t g_ControlSoundsPlayed = 0;
int g_ControlLastSound = 0;

void ControlPlaySound(int row, int volume) {
  // The upper bound keeps the row inside the sound table; a rejected row leaves the count and last
  // row untouched.
  if (row <= 0 || row >= kSoundDescCount || SfxQuietCount > 0) return;
  ++g_ControlSoundsPlayed;
  g_ControlLastSound = row;
  SfxPlay(&g_SoundDescs[row], 0, volume, -1, 0);
}

// Without a window the control's own x and y count as screen coordinates.
int ControlScreenX(const Control* c) { return (c->window ? c->window->x : 0) + c->x; }
int ControlScreenY(const Control* c) { return (c->window ? c->window->y : 0) + c->y; }

// The copy comes from strdup, so its owner must release it with free.
char* ControlCopyText(const char* text) { return text ? strdup(text) : nullptr; }

uint16_t HotKeyFromLayoutCode(uint16_t code) {
  switch (code) {
    case 8: case 9: case 13: case 19: case 27: case 32: return code;
    case 33: return 280;
    case 34: return 281;
    case 35: return 279;
    case 36: return 278;
    case 37: return 276;
    case 38: return 273;
    case 39: return 275;
    case 40: return 274;
    case 44: return 316;
    case 45: return 277;
    case 46: return 127;
    case 98: return 258;
    case 100: return 260;
    case 102: return 262;
    case 104: return 264;
    case 107: return 270;
    case 109: return 269;
    case 187: return 61;
    case 189: return 45;
    default: break;
  }
  if (code >= 48 && code <= 57) return code;
  // Letters go to lower case, as SDL names them: 65 (A) gives 97 (a).
  if (code >= 65 && code <= 90) return static_cast<uint16_t>(code + 32);
  // F1 to F12 are consecutive in both sets: 112 gives 282 and 123 gives 293.
  if (code >= 112 && code <= 123) return static_cast<uint16_t>(code - 112 + 282);
  return 0;
}

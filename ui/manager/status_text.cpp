// The status text with its priority and expiry, and the bottom and centre
// overlay messages.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/backend/backend.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "ui/controls/control_base.h"
#include "ui/manager/overlay_state.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
int32_t g_StatusActive = 0;
char* g_StatusText = nullptr;
char* g_StatusLine = nullptr;  // the text as the one-line bar shows it
int32_t g_StatusPriority = 0;
int32_t g_StatusOwner = 0;
uint32_t g_StatusExpiry = 0;
int32_t g_StatusSuppressed = 0;

char* g_BottomText = nullptr;
Font* g_BottomFont = nullptr;
int32_t g_InBottom = 0;

char* g_CentreText = nullptr;
Font* g_CentreFont = nullptr;
uint32_t g_CentreExpiry = 0;
int32_t g_InCentre = 0;

// Before font 2 is loaded, its 12-pixel glyphs with no gap between lines.
constexpr int kBottomGlyphHeight = 12;
constexpr int kBottomLineGap = 0;
// The centre message's box (inclusive corners) and the colour of both texts.
constexpr int32_t kCentreX0 = 100, kCentreY0 = 214, kCentreX1 = 923, kCentreY1 = 343;
constexpr int kMessageColour = 1;

// The bar holds one line: the lines of a text (a station's owner under its
// name, the track tool's hint under its price) follow each other on it, where
// a second line would be cut off below the bar.
std::string OneLine(const char* text) {
  std::string line;
  for (const char* p = text; *p; ++p) {
    if (*p != '\n') {
      line += *p;
    } else if (!line.empty() && p[1]) {
      line += "   ";
    }
  }
  return line;
}

bool Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

void Release(Font** font) {
  if (*font) ResRelease(*font);
  *font = nullptr;
}

// The bottom message's box: twenty lines of font 2 above the screen's foot.
int32_t BottomTop() {
  const int32_t glyph = g_BottomFont ? g_BottomFont->height : kBottomGlyphHeight;
  const int32_t gap = g_BottomFont ? g_BottomFont->lineGap : kBottomLineGap;
  return static_cast<int32_t>(ScreenBitmap.height) - (glyph + 4) - 19 * (glyph + gap);
}

// Draws a text in its box once for each piece of the dirty list over the
// area (inclusive corners), clipped to the piece.
void DrawOverDirty(Font* font, const char* text, int x, int y, int w, int h, int justification, int vertical,
                   int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!font || !text || std::strlen(text) < 2) return;
  const DrawRect saved = DrawBounds;
  int32_t cx0, cy0, cx1, cy1;
  for (int n = 1; UiClipNext(x0, y0, x1, y1, &cx0, &cy0, &cx1, &cy1, n, nullptr); ++n) {
    DrawBounds = DrawRect{cx0, cy0, cx1, cy1};
    DrawText(font, &ScreenBitmap, text, x, y, w, h, kMessageColour, justification, vertical, 1, cx0, cy0, cx1, cy1, 0);
  }
  DrawBounds = saved;
}
}  // namespace

int UiSetStatusText(const char* text, int32_t priority, int noRepaint, int sticky, int32_t owner) {
  if (ShuttingDown || g_StatusSuppressed != 0) return 0;
  if (!text) text = "";
  const uint32_t now = BackendGetTicks();
  if (g_StatusActive) {
    if (priority < g_StatusPriority && Later(g_StatusExpiry, now)) return 0;
    if (g_StatusText && std::strcmp(text, g_StatusText) == 0) {
      g_StatusPriority = priority;
      // A blank text holds the line no longer than a new one would.
      g_StatusExpiry = IsBlank(text) ? now + 1 : now + 2000;
      return 0;
    }
  }
  SetString(&g_StatusText, text);
  g_StatusActive = 1;
  g_StatusPriority = priority;
  g_StatusOwner = owner;
  g_StatusExpiry = sticky ? now + 99999999u : now + 2000;
  if (IsBlank(text)) g_StatusExpiry = now + 1;
  Window* bar = WindowListTop;
  while (bar && bar->statusBarId < 1) bar = bar->prev;
  if (!bar) return 0;
  // Only the status bar's own window hears it: a control of a window above
  // that shares the bar's id (a dialog's button) must not take the text as
  // its caption.
  SetString(&g_StatusLine, OneLine(g_StatusText).c_str());
  WindowSendMessage(bar, 113, bar->statusBarId, reinterpret_cast<uintptr_t>(g_StatusLine), 0);
  if (noRepaint) return 1;
  UiUpdateScreen(1, 0);
  return 0;
}

void UiExpireStatusText(int32_t owner) {
  if (g_StatusActive && g_StatusOwner == owner) g_StatusExpiry = BackendGetTicks() - 1;
}

void UiStatusTextDisable() {
  if (g_StatusSuppressed == 0) UiSetStatusText("", 9999, 1, 0, -1);
  ++g_StatusSuppressed;
}

void UiStatusTextEnable() {
  if (g_StatusSuppressed > 0) --g_StatusSuppressed;
}

const char* UiStatusText() { return g_StatusActive && g_StatusText ? g_StatusText : ""; }

void UiShowBottomMessage(const char* text, int repaint) {
  if (!UiStarted || g_InBottom) return;
  g_InBottom = 1;
  SetString(&g_BottomText, text && std::strlen(text) >= 2 ? text : nullptr);
  UiAddDirtyRect(4, BottomTop(), static_cast<int32_t>(ScreenBitmap.width) - 1,
                 static_cast<int32_t>(ScreenBitmap.height) - 1, 0);
  if (repaint) UiUpdateScreen(1, 0);
  g_InBottom = 0;
}

void UiShowCentreMessage(const char* text, int repaintNow, int32_t milliseconds) {
  if (!UiStarted || g_InCentre) return;
  g_InCentre = 1;
  SetString(&g_CentreText, nullptr);
  if (!text || std::strlen(text) < 2) {
    Release(&g_CentreFont);
  } else {
    SetString(&g_CentreText, text);
    if (!g_CentreFont) g_CentreFont = ControlLoadFont(10);
  }
  UiAddDirtyRect(kCentreX0, kCentreY0, kCentreX1, kCentreY1, 0);
  if (repaintNow) UiUpdateScreen(1, 0);
  g_CentreExpiry = milliseconds > 0 ? BackendGetTicks() + static_cast<uint32_t>(milliseconds) : 0;
  g_InCentre = 0;
}

const char* UiBottomMessage() { return g_BottomText; }
const char* UiCentreMessage() { return g_CentreText; }
uint32_t UiCentreMessageExpiry() { return g_CentreExpiry; }

// Over the windows just repainted: the bottom message in font 2, left and
// from the foot of its box up; the centre message in font 10, centred.
void UiDrawMessages() {
  const int32_t sw = static_cast<int32_t>(ScreenBitmap.width), sh = static_cast<int32_t>(ScreenBitmap.height);
  const int32_t top = BottomTop();
  DrawOverDirty(g_BottomFont, g_BottomText, 4, top, sw - 8, sh - 5 - top, 2, 4, 4, top, sw - 1, sh - 1);
  DrawOverDirty(g_CentreFont, g_CentreText, kCentreX0, kCentreY0, kCentreX1 - kCentreX0 + 1, kCentreY1 - kCentreY0 + 1,
                0, 0, kCentreX0, kCentreY0, kCentreX1, kCentreY1);
}

void UiOverlaysInit() { g_BottomFont = ControlLoadFont(2); }

void UiOverlaysFree() {
  SetString(&g_StatusText, nullptr);
  SetString(&g_StatusLine, nullptr);
  g_StatusActive = 0;
  g_StatusSuppressed = 0;
  SetString(&g_BottomText, nullptr);
  SetString(&g_CentreText, nullptr);
  g_CentreExpiry = 0;
  Release(&g_BottomFont);
  Release(&g_CentreFont);
}

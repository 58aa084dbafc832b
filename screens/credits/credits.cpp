/*
 * Scrolls a text up the screen page by page inside a modal window. ShowCredits loads and cuts the
 * text, keeps the state on its own stack and publishes it through g_Credits, which the window
 * procedure and the draw callback read. CreditsProc moves the scroll by elapsed ticks and turns
 * the pages; CreditsDraw places the current page from that scroll. The pointer must be set before
 * the modal loop starts.
 */
#include "screens/credits/credits.h"

#include <strings.h>

#include <cstring>
#include <vector>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/loose_files.h"
#include "platform/core/resource_cache.h"
#include "engine/text/text_layout.h"
#include "platform/backend/backend.h"
#include "platform/core/file_slot.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

constexpr char kMarker[] = "[pagebreak]";
constexpr size_t kMarkerLength = sizeof kMarker - 1;
// The credits are a few pages of text: anything larger is not ours.
constexpr uint32_t kCreditsMaxBytes = 1u << 20;
constexpr int kWrapWidth = 500;
constexpr int kScreenHeight = 768;

struct CreditsState {
  // The pages point into this buffer, so it must not grow or be reassigned once it is cut.
  std::vector<char> text;
  char* pages[kCreditsMaxPages] = {};
  int count = 0;
  int page = 0;
  float scroll = 0.0f;
  uint32_t base = 0;
  int height = 0, widest = 0;
  Font* font = nullptr;
  Window* window = nullptr;
};
CreditsState* g_Credits = nullptr;

// Must run again after each change of page, as the draw and the end-of-page test use these sizes.
// Without a font the height is 0.
void MeasurePage(CreditsState* s) {
  s->widest = 0;
  s->height = s->font ? TextHeight(s->font, s->pages[s->page], kWrapWidth, &s->widest) : 0;
}

bool LoadText(std::vector<char>* out) {
  const int slot = FileSlotOpen(kCreditsFileName, 5, kCreditsMaxBytes, 0);
  if (slot < 0) return false;
  uint8_t* bytes = nullptr;
  uint32_t length = 0;
  const bool ok = FileSlotGetBuffer(slot, &bytes, &length) && bytes;
  if (ok) {
    out->assign(bytes, bytes + length);
    out->push_back('\0');
  }
  FileSlotClose(slot, 0);
  return ok;
}

void InvalidateText() {
  if (Control* c = UiFindControl(kCreditsTextControl)) c->Invalidate();
}

}  // namespace

int CreditsSplitPages(char* text, size_t length, char* pages[kCreditsMaxPages]) {
  int count = 0;
  pages[count++] = text;
  size_t at = 0;
  while (at + kMarkerLength <= length) {
    if (strncasecmp(text + at, kMarker, kMarkerLength) != 0) {
      ++at;
      continue;
    }
    // The cut comes before the test below, so the page ends here even when no other follows. With
    // length 100, a marker at 85 ends the text and one at 84 opens a page.
    text[at] = '\0';
    // A marker at the very end, or one page too many, ends the text.
    if (at + 15 >= length || count == kCreditsMaxPages) break;
    size_t next = at + kMarkerLength;
    if (next < length && text[next] == '\r') ++next;
    if (next < length && text[next] == '\n') ++next;
    pages[count++] = text + next;
    at = next;
  }
  return count;
}

int CreditsPage() { return g_Credits ? g_Credits->page : -1; }
int CreditsPageCount() { return g_Credits ? g_Credits->count : 0; }
float CreditsScroll() { return g_Credits ? g_Credits->scroll : 0.0f; }
int CreditsPageHeight() { return g_Credits ? g_Credits->height : 0; }

void CreditsDraw(int, int, int, int, int x, int y, int w, int h, int) {
  CreditsState* s = g_Credits;
  if (!s || AnimationPass || MeasureMode) return;
  FillBox(&ScreenBitmap, x, y, w, h, 0, 0, 0, 0, 0, 0);
  // Scroll 0 puts the page's top 768 pixels below the box's top, scroll 768 level with it.
  const int top = y + kScreenHeight - static_cast<int>(s->scroll);
  DrawText(s->font, &ScreenBitmap, s->pages[s->page], x + (w - s->widest) / 2, top, s->widest, s->height, 5, 0, 1, 1,
           x, y, x + w - 1, y + h - 1, 0);
}

int CreditsProc(Window*, UiMessage* msg) {
  GameTick();
  CreditsState* s = g_Credits;
  auto end = [msg] {
    msg->code = 201;
    msg->a = static_cast<uint32_t>(kCreditsTextControl);
    return 1;
  };
  if (msg->code == 7 && msg->b == 27) return end();
  if (msg->code == 7 || msg->code == 202) {
    // No page is turned here: the next message 0 or 6 tests the new position, and any overshoot is
    // dropped with the page.
    s->scroll += 600.0f;
    return 0;
  }
  if (msg->code == 0 || msg->code == 6) {
    InvalidateText();
    const uint32_t now = BackendGetTicks();
    // One pixel per 24 ticks, so 48 ticks give 2. The unsigned difference stays right when the
    // tick counter wraps.
    s->scroll += static_cast<float>(now - s->base) / 24.0f;
    s->base = now;
    // A page 1000 high is done past 1768, once it has wholly left the top.
    if (s->scroll > static_cast<float>(s->height + kScreenHeight)) {
      if (s->page + 1 >= s->count) return end();
      ++s->page;
      s->scroll = 0.0f;
      s->base = now;
      MeasurePage(s);
      UiInvalidateScreen();
    }
  }
  return 1;
}

void ShowCredits() {
  if (g_Credits) return;
  CreditsState state;
  if (!LoadText(&state.text) || !PackHasItemNamed(kCreditsLayout)) {
    LogPrint(kCreditsFileName);
    return;
  }
  state.scroll = 100.0f;
  state.count = CreditsSplitPages(state.text.data(), state.text.size() - 1, state.pages);
  g_Credits = &state;
  state.font = ControlLoadFont(4);
  MeasurePage(&state);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 0, 0, kCreditsLayout);
  state.window = w;
  WindowSendMessage(w, 128, static_cast<uint32_t>(kCreditsTextControl), reinterpret_cast<uintptr_t>(&CreditsDraw), 0);
  // Taken just before the loop so that loading time does not scroll the text.
  state.base = BackendGetTicks();
  UiDoModal(w, CreditsProc, 1, 0, 0, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  // Released only after the window is gone, since drawing uses it.
  if (state.font) ResRelease(state.font);
  g_Credits = nullptr;
}

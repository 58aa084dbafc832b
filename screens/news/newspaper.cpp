/*
 * Shows news stories as newspaper pages in a modal window. OpenNewspaper loads the fonts and image
 * sets, shows the first story and runs the loop, in which NewspaperProc turns pages through
 * NewspaperShowStory. The painter works out the page afresh at each draw from the shown story's
 * id, taking its variety from the story's key so that a page looks the same each time. The image
 * sets live only while the paper is open, and the drawing code depends on them.
 */
#include "screens/news/newspaper.h"

#include <cstdio>
#include <cstring>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/random.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/end/scenario_end.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/popups/popup_draw.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/news_story.h"
#include "world/state/object_pools.h"

namespace {

constexpr uint32_t kMasthead = 4201, kOlder = 4202, kNewer = 4203, kClose = 4204, kPage = 4206, kName = 4207,
                   kDate = 4208;
constexpr const char* kSets[4] = {"papern.imb", "paperth.imb", "papertb.imb", "paperp.imb"};

// Kept as an id rather than a pointer, since the pool may trim the story while the paper is open;
// the painter and the page buttons pass it through LiveOrOldest first.
uint32_t g_Shown = 0;
Window* g_Paper = nullptr;
int g_OpenCount = 0;
// In the order of kSets: mastheads, filler for a flagged first column, filler for the other
// columns, story pictures.
ImageList* g_Images[4] = {};

const SoundDesc* Sound(const char* name) {
  // Empty names are skipped, and the comparison stops at the size of the name field. A sound that
  // is not found gives null, and Play then stays silent.
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && std::strncmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}
void Play(const char* name, bool stopFirst) {
  const SoundDesc* d = Sound(name);
  if (!d) return;
  if (stopFirst) SfxStopByName(d);
  SfxPlay(d, 0, 100, -1, 0);
}

const NewsStory* Story(uint32_t id) { return g_NewsStoryPool ? LiveNewsStory(id) : nullptr; }

// A story the pool trimmed while the paper was open gives way to the oldest.
uint32_t LiveOrOldest(uint32_t id) { return Story(id) ? id : FindOldestStory(0); }

// Each limit year belongs to the later name: 1919 gives 1239, 1920 gives 1240, 1970 gives 1241 and
// 1990 gives 1242.
int PaperNameText(int year) { return year < 1920 ? 1239 : year < 1970 ? 1240 : year < 1990 ? 1241 : 1242; }

void Send(uint32_t code, uint32_t id, uintptr_t b) {
  if (g_Paper) WindowSendMessage(g_Paper, code, id, b, 0);
}

void SetHover(uint32_t id, int text) {
  const char* t = GetText(text);
  Send(112, id, reinterpret_cast<uintptr_t>(t));
}

}  // namespace

void AddNewsStory(const char*, const char*, int32_t) {}

uint32_t NewspaperShownStory() { return g_Shown; }
Window* NewspaperWindow() { return g_Paper; }

// The page is a grid of five columns, each 110 wide with gaps of 23, shared between the side
// element and the body. A picture 200 wide takes 200 / 126 + 1 = 2 columns, which leaves the body
// 642 - 266 = 376, or three columns. An unknown story gives zero columns and a body width of 0.
NewspaperLayout NewspaperLayoutOf(uint32_t story, int x, int w) {
  NewspaperLayout l{0, x + 15, x + 15, 0};
  const NewsStory* s = Story(story);
  if (!s) return l;
  bool sideRight = true;
  if (s->type & 0x8000) {
    l.columns = 2;
    // A quotation sits on the right for an odd key and on the left for an even one, with the body
    // on the other side; a picture stays on the right.
    sideRight = (s->key & 1) != 0;
    l.sideX = sideRight ? x + w - 283 : x + 15;
  } else {
    const int pw = PopupFrameWidth(g_Images[3], s->type);
    l.columns = pw / 126 + 1;
    l.sideX = x + w - (pw + 1) - 39;
  }
  l.bodyW = 642 - 133 * l.columns;
  l.bodyX = sideRight ? x + 15 : x + w - (l.bodyW + 1) - 39;
  return l;
}

void NewspaperFillColumns(int x, int y, int width, int height, int flag, int seed, int clipX, int clipY, int clipW,
                          int clipH) {
  // Widths here are 133 per column less the last gap, so 376 gives 416 / 133 = 3 columns and 243
  // gives 283 / 133 = 2.
  const int n = (width + 40) / 133;
  // One seeded number sets the starting frame and each column takes the next, wrapping round: with
  // r = 7 and five frames the columns use 2, 3, 4. Neighbours therefore differ whenever the set
  // has more than one frame.
  const int r = RandomFromSeed(static_cast<uint32_t>(seed), 0, 10000);
  for (int i = 0; i < n; ++i) {
    ImageList* set = i == 0 && flag ? g_Images[1] : g_Images[2];
    const int count = PopupFrameCount(set);
    // An empty or unloaded set must be skipped, as the count is the divisor of the remainder
    // below.
    if (count <= 0) continue;
    // The column's own box, within the page.
    const int cx = x - 11 + 133 * i;
    const int x0 = cx > clipX ? cx : clipX, y0 = y > clipY ? y : clipY;
    const int x1 = clipX + clipW < cx + 133 ? clipX + clipW : cx + 133;
    const int y1 = clipY + clipH < y + height ? clipY + clipH : y + height;
    PopupDrawFrame(set, (r + i) % count, cx, y, x0, y0, x1 - x0, y1 - y0);
  }
}

void NewspaperPageDraw(int, int, int, int, int x, int y, int w, int h, int) {
  const uint32_t id = LiveOrOldest(g_Shown);
  const NewsStory* s = Story(id);
  if (!s) return;
  const int bottom = y + h;
  int cy = y + 5;
  // A headline of one character or none is not drawn, and the story then starts at the top of the
  // page.
  if (std::strlen(s->headline) > 1) {
    const int th = PopupDrawText(9, s->headline, x + 5, cy, w - 40, bottom - cy, 3, 0);
    cy = y + 20 + th;
  }
  if (cy >= bottom) return;
  const NewspaperLayout l = NewspaperLayoutOf(id, x, w);
  // Two columns give 243, the width the quotation text is set in.
  const int sideW = l.columns * 110 + (l.columns - 1) * 23;
  int sideBottom = cy;
  if (s->type & 0x8000) {
    // The key seeds the choice, so a story keeps its quotation through repaints; the fillers use
    // key + 1 and key + 7 to draw separately from it.
    const int q = 1364 + RandomFromSeed(s->key, 0, 20);
    const int th = PopupDrawText(3, GetText(q), l.sideX, cy, 243, bottom - cy, 3, 0);
    const uint32_t ink = Rgb5ToPixel(3, 3, 3);  // the page's ink
    const int left = l.sideX - 5, right = l.sideX + 247;
    DrawLine(&ScreenBitmap, left, cy - 5, left, bottom - 3, ink, 1, x, y, w, h, 0);
    DrawLine(&ScreenBitmap, right, cy - 5, right, bottom - 3, ink, 1, x, y, w, h, 0);
    DrawLine(&ScreenBitmap, left, cy - 5, right, cy - 5, ink, 1, x, y, w, h, 0);
    sideBottom = cy + th + 10;
    NewspaperFillColumns(l.sideX, sideBottom, sideW, bottom - sideBottom, 1,
                         RandomFromSeed(s->key + 1u, 0, 20000), x, y, w, h);
  } else {
    // For a story without the 0x8000 bit, the type is itself the picture's frame number.
    const int ph = PopupFrameHeight(g_Images[3], s->type);
    PopupDrawFrame(g_Images[3], s->type, l.sideX + 5, cy, x, y, w, h);
    sideBottom = cy + ph + 20;
    // The columns under the picture keep to the page's right margin.
    NewspaperFillColumns(x + w - 40 - sideW, sideBottom, sideW, bottom - sideBottom, 0,
                         RandomFromSeed(s->key + 1u, 0, 20000), x, y, w, h);
  }
  // The body starts level with the side element, because cy has not moved since the headline; only
  // now does it advance, to fill what is left under the text.
  const int bh = PopupDrawText(8, s->body, l.bodyX, cy, l.bodyW, bottom - cy, 3, 0);
  cy += bh + 3;
  if (cy < bottom)
    NewspaperFillColumns(l.bodyX, cy, l.bodyW, bottom - cy, 1, RandomFromSeed(s->key + 7u, 0, 10000), x, y, w, h);
}

void NewspaperShowStory(uint32_t story) {
  g_Shown = story;
  // Done before the checks below, so the story is marked read even when no paper is open to show
  // it.
  NewsStoryMarkRead(story);
  const NewsStory* s = Story(story);
  if (!s || !g_Paper) return;
  const int frames = PopupFrameCount(g_Images[0]);
  // The remainder ties the masthead to the story, key 17 of five frames giving frame 2, and the
  // test avoids dividing by zero when the set has none.
  Send(110, kMasthead, static_cast<uintptr_t>(frames > 0 ? s->key % frames : 0));
  Send(150, kPage, 0);
  char date[64];
  if (TimeOfDayMapOption())
    FormatGameDate(date, sizeof date, g_GameState.start_date.year, g_GameState.start_date.month,
                   g_GameState.start_date.day, g_GameState.date, 3, 0);
  else
    FormatDate(date, sizeof date, s->date, 2);
  Send(113, kDate, reinterpret_cast<uintptr_t>(date));
  Send(113, kName, reinterpret_cast<uintptr_t>(GetText(PaperNameText(s->date.year))));
  // Direction 1 asks for the older neighbour and 0 for the newer; the hover text depends on
  // whether there is one.
  SetHover(kOlder, NewspaperNeighbour(story, 1) ? 525 : 526);
  SetHover(kNewer, NewspaperNeighbour(story, 0) ? 527 : 528);
  UiUpdateScreen(1, 0);
}

int NewspaperProc(Window*, UiMessage* msg) {
  GameTick();
  if (msg->code != 203) return 1;
  // Stepping starts from the story the painter is really showing, which may be the oldest one if
  // the original was trimmed.
  const uint32_t shown = LiveOrOldest(g_Shown);
  uint32_t next = 0;
  if (msg->a == kOlder) {
    next = NewspaperNeighbour(shown, 1);
    if (!next) ShowMessageBox(GetText(384), 1);
  } else if (msg->a == kNewer) {
    next = NewspaperNeighbour(shown, 0);
    if (!next) ShowMessageBox(GetText(385), 1);
  } else if (msg->a == kClose) {
    msg->code = 201;
    msg->a = 0;
    return 1;
  }
  // A zero id means there was no neighbour or another control was clicked, and the page stays.
  if (next) {
    Play("papfl61m.raw", true);
    NewspaperShowStory(next);
  }
  return 1;
}

void OpenNewspaper(uint32_t story) {
  // A story outside the pool opens nothing.
  if (g_OpenCount || !Story(story)) return;
  // Read once shown: the frame loop's walk of unread stories ends even where
  // no window can open.
  if (!UiStarted || !PackHasItemNamed("paper.win")) {
    NewsStoryMarkRead(story);
    return;
  }
  Play("papnw61m.raw", false);
  g_OpenCount = 1;
  ++RepaintHoldCount;
  // These are the fonts the painter uses for headline, body and quotation; they are held while the
  // paper is open and released after the window is destroyed.
  Font* fonts[3] = {ControlLoadFont(9), ControlLoadFont(8), ControlLoadFont(3)};
  for (int i = 0; i < 4; ++i) g_Images[i] = ControlLoadImageSet(kSets[i]);
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 112, 8, "paper.win");
  // Must be set before NewspaperShowStory, which sends nothing to the controls while this is null.
  g_Paper = w;
  NewspaperShowStory(story);
  WindowSendMessage(w, 128, kPage, reinterpret_cast<uintptr_t>(&NewspaperPageDraw), 0);
  // The hold covers only the building of the window and has to be released before the modal loop,
  // which needs repaints.
  --RepaintHoldCount;
  const uint32_t timeout = AutoCloseApplies() ? 6000 : 0;
  UiDoModal(w, NewspaperProc, 1, 0, 0, timeout);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_Paper = nullptr;
  // The sets go only after the window that draws with them, and the pointers are nulled so that
  // none outlives its release.
  for (ImageList*& set : g_Images) {
    if (set) ResRelease(set);
    set = nullptr;
  }
  for (Font* f : fonts)
    if (f) ResRelease(f);
  g_OpenCount = 0;
  g_Shown = 0;
}

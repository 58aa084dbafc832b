// The message box: a window from one of two templates, grown in strips to
// fit its text and content, split into two pages when the text is too long,
// run modally while the game ticks on.
#include "screens/dialogs/message_box.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "scenario/settings.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/rosters.h"

namespace {

// Size of one page with its terminator, so a text longer than 2003 bytes is cut by the snprintf
// that fills page 1.
constexpr int kPageBytes = 2004;
constexpr int kMaxStrips = 8;
constexpr int kTextFont = 2;
// The settings' auto-close switch (u32 at this offset).
constexpr size_t kSettingsAutoClose = 451;

// The measures of one template, in pixels. The box stretches by repeating a strip of stripH from
// firstStripY down; needBase is the height of text and content that it holds with no strip at all,
// and correction is taken off y when the window is placed.
struct Template {
  const char* layout;
  const char* images;
  int width, stripH, textW, textX, textY, firstStripY, baseH, correction, needBase, contentBase, contentSub;
};
constexpr Template kBox = {"eagled.win", "eagled.imb", 489, 46, 379, 79, 120, 137, 381, 0, 59, 268, 226};
constexpr Template kHelp = {"helpd.win", "helpd.imb", 355, 58, 246, 85, 101, 195, 293, 35, 123, 156, 65};

Window* MessageBoxWindow = nullptr;
// Counts up with each box and is not wound back, while g_BoxSerial below returns to the outer
// box's number: with box 4 open, a nested box is 5, then 4 is current again.
uint32_t g_BoxesOpened = 0;
uint32_t g_BoxSerial = 0;
UiMessageProc MessageBoxFilter = nullptr;
// One pair of pages serves all boxes, so ShowMessageBox copies them aside before it writes its own
// text and puts them back at the end.
char MessageBoxPages[2][kPageBytes];

constexpr uint32_t kText = 101, kYes = 102, kNo = 103, kOk = 104, kEdit = 106, kBelow = 108, kOrnamentA = 109, kOrnamentB = 110,
  kPlateYes = 117, kPlateNo = 118, kPlateOk = 119, kPrevPage = 133, kNextPage = 134;

void Send(Window* w, uint32_t code, uint32_t id, uintptr_t b, uint32_t c = 0) { WindowSendMessage(w, code, id, b, c); }
void Hide(Window* w, uint32_t id) { Send(w, 145, id, kStateVisible); }
void Show(Window* w, uint32_t id) { Send(w, 101, id, kStateVisible); }
void Caption(Window* w, uint32_t id, int text) { Send(w, 113, id, reinterpret_cast<uintptr_t>(GetText(text))); }
void HotKey(Window* w, uint32_t id, int key) { Send(w, 152, id, static_cast<uintptr_t>(key)); }

int TextHeightOf(Font* font, const char* text, int width) {
  if (!font || !text || !*text) return 0;
  int widest = 0;
  return TextHeight(font, text, width, &widest);
}

// Splits page 1 at the newline nearest its middle; false when there is none
// past the first character.
bool SplitPages() {
  char* text = MessageBoxPages[0];
  const int len = static_cast<int>(std::strlen(text));
  const int middle = len / 2;
  int best = -1;
  // The strict comparison keeps the earlier newline on a tie: in a text of 100 characters with
  // newlines at 40 and 60, both are 10 from the middle and the split falls at 40.
  for (int i = 0; i < len; ++i)
    if (text[i] == '\n' && (best < 0 || std::abs(i - middle) < std::abs(best - middle))) best = i;
  if (best <= 0) return false;
  // Blank lines and spaces after the split are skipped, so page 2 starts with a visible character.
  int next = best;
  while (next < len && static_cast<unsigned char>(text[next]) >= 1 && static_cast<unsigned char>(text[next]) <= 32)
    ++next;
  std::snprintf(MessageBoxPages[1], kPageBytes, "%s", text + next);
  text[best] = '\0';
  return true;
}

void AddEdit(Window* w, int y, char* buf, int maxLen) {
  AddPicture(w, 0, 100, y, 0, 0, "eagled.imb", 9, 1);
  TextEditDesc d{};
  ControlDescPlace(&d, kEdit, kControlTextEdit, 2, 104, y + 3, 329, 25);
  d.justify = 2;
  d.fontNumber = kTextFont;
  d.textColour = 1;
  d.editable = 1;
  d.keepText = 1;
  d.maxLength = static_cast<uint32_t>(maxLen);
  d.text = buf ? buf : "";
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

}  // namespace

bool AutoCloseApplies() {
  if (NetPlayerCount() > 1) return true;
  if (!g_GameSettings) return false;
  uint32_t on = 0;
  // The offset 451 is not a multiple of four, so the value is copied out by memcpy rather than
  // read through a uint32_t pointer.
  std::memcpy(&on, reinterpret_cast<const uint8_t*>(g_GameSettings) + kSettingsAutoClose, sizeof on);
  return on != 0;
}

namespace {

// Without the UI or the template there is no box to show: the answer is the
// one a user who closes it at once would give.
int NoBox(const char* layout, int style) {
  // One flag for each template, so a missing layout is logged once. A call made before the UI has
  // started does not use the flag up.
  static bool logged[2] = {false, false};
  bool& once = logged[style == 4 ? 1 : 0];
  if (UiStarted && !once) {
    once = true;
    LogPrint(layout);
  }
  return static_cast<int>((style == 1 || style == 6) ? kOk : style == 4 ? 0 : kNo);
}

// Rebuilds the text control for page n.
void ShowPage(Window* w, int n) {
  RepaintHold hold;
  Send(w, 113, kText, reinterpret_cast<uintptr_t>(MessageBoxPages[n]));
  if (n == 0) {
    Show(w, kNextPage);
    Hide(w, kPrevPage);
  } else {
    Hide(w, kNextPage);
    Show(w, kPrevPage);
  }
}

}  // namespace

Window* CurrentMessageBox() { return MessageBoxWindow; }
const char* MessageBoxEditText() { return EditFieldText(MessageBoxWindow, kEdit); }
uint32_t MessageBoxSerial() { return MessageBoxWindow ? g_BoxSerial : 0; }

// Tries the four corners around the point (below right, above right, above left, below left) in
// four rounds. With a 489 x 381 box at (50, 300) on an 800 x 600 screen the first two rounds fail,
// the point moves up by 190 to y 110, and round three takes (55, 115). If nothing fits, the last
// candidate stays.
void MessageBoxPlaceNear(int* x, int* y, int w, int h) {
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  int px = *x, py = *y, cx = px, cy = py;
  for (int i = 0; i < 16; ++i) {
    switch (i % 4) {
      case 0: cx = px + 5; cy = py + 5; break;
      case 1: cx = px + 5; cy = py - h - 5; break;
      case 2: cx = px - w - 5; cy = py - h - 5; break;
      default: cx = px - w - 5; cy = py + 5; break;
    }
    // The first round asks for about 100 pixels of free screen on each side; later rounds are
    // content if the box is on the screen at all.
    const bool ok = i < 4 ? (cx >= 100 && cy >= 100 && cx + w + 100 < sw - 1 && cy + h + 100 < sh - 1)
                          : (cx >= 0 && cy >= 0 && cx + w <= sw && cy + h <= sh);
    if (ok) break;
    // After the second and third rounds the point itself is raised by half the box's height, but
    // not above y 10, which helps a tall box beside a low point.
    if (i == 7 || i == 11) {
      py -= h / 2;
      if (py <= 9) py = 10;
    }
  }
  *x = cx;
  *y = cy;
}

// Measures the text, turns the height it lacks into strips, builds the window, runs it modally and
// then undoes each change to the shared state. Since the filter, the build procedure or a tick may
// open another box meanwhile, whatever is set globally here must be restored before the return.
int ShowMessageBox(const char* text, int style, int x, int y, char* editBuf, int editMaxLen, int contentHeight,
                   MessageBoxBuildProc buildProc, UiMessageProc msgFilter, int nearPoint, int autoCloseMs) {
  const Template& t = style == 4 ? kHelp : kBox;
  if (!UiStarted || !PackHasItemNamed(t.layout)) return NoBox(t.layout, style);

  // 1. The outer box's state, kept for its return.
  Window* const savedWindow = MessageBoxWindow;
  const UiMessageProc savedFilter = MessageBoxFilter;
  static_assert(sizeof MessageBoxPages == 2 * kPageBytes, "two pages");
  char savedPages[2][kPageBytes];
  std::memcpy(savedPages, MessageBoxPages, sizeof savedPages);
  std::snprintf(MessageBoxPages[0], kPageBytes, "%s", text ? text : "");
  MessageBoxPages[1][0] = '\0';
  // Held until just before the modal loop, where the count is lowered again; a return added
  // between the two must lower it as well.
  ++RepaintHoldCount;
  MessageBoxFilter = msgFilter;
  const int shownCursor = g_UiCursor ? g_UiCursor->current : 0;
  // Cursors 1 to 8 are not brought back when the box closes: cursor 0 is set in their place.
  const int savedCursor = shownCursor >= 1 && shownCursor <= 8 ? 0 : shownCursor;
  if (g_UiCursor) CursorSet(g_UiCursor, 0);

  // 3. The height the text and content need beyond the template's.
  Font* font = ControlLoadFont(kTextFont);
  const bool edit = editMaxLen != 0;
  int textH = TextHeightOf(font, MessageBoxPages[0], t.textW);
  // Later taken off the text control's height. An edit field claims 39 pixels from the text, while
  // the help template gives its text 62 more.
  int adjust = (style == 4 ? -62 : 0) + (edit ? 39 : 0);
  // Height missing from the template: a text of 150 in the ordinary box gives 150 - 59 = 91. Zero
  // or less means that it fits without strips.
  int need = std::max(contentHeight, 0) + textH - t.needBase + adjust;
  bool smallHelp = false;
  // A help box with more than 73 pixels to spare uses the small form, 220 high instead of 293. The
  // need stays negative after adding 73, so a small box has no strips.
  if (style == 4 && need < -73) {
    need += 73;
    adjust += 73;
    smallHelp = true;
  }
  // 4-5. Strips, and two pages for a text too long for eight.
  int strips = need > 0 ? need / t.stripH + 1 : 0;
  bool paged = false;
  if (strips > kMaxStrips) {
    strips = kMaxStrips;
    // A box with more than 9 pixels of caller's content is not paged, and neither is a text
    // without a usable newline; such a box stays at eight strips.
    if (contentHeight <= 9 && SplitPages()) {
      paged = true;
      const int h1 = TextHeightOf(font, MessageBoxPages[0], t.textW);
      const int h2 = TextHeightOf(font, MessageBoxPages[1], t.textW);
      const int taller = std::max(h1, h2);
      // Room is kept for the taller page. For a text of 600 the need is 541, or 12 strips; split
      // into pages of 310 and 290 it falls to 541 - 290 = 251, or 6 strips.
      if (textH > taller) strips = std::min((need - (textH - taller)) / t.stripH + 1, kMaxStrips);
      // From here on the content rectangle is worked out from the taller page, not from the whole
      // text.
      textH = taller;
    }
  }
  if (font) ResRelease(font);
  const int stripTotal = strips * t.stripH;
  const int baseH = smallHelp ? 220 : t.baseH;
  const int boxH = baseH + stripTotal;

  // 7. Placement.
  if (nearPoint) {
    MessageBoxPlaceNear(&x, &y, t.width, boxH);
    x -= 24;
    y -= t.correction;
  }
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  // A coordinate of -1 asks for centring. On a screen 800 wide the ordinary box gets (800 - 489) /
  // 2 - 24 = 131; the 24 matches the x at which the strips lie inside the window.
  if (x == -1) x = (sw - t.width) / 2 - 24;
  if (y == -1) y = (sh - boxH) / 2 - t.correction;
  if (y > 50) y -= 40;
  // The shifts above come after the search for a place on the screen: a box
  // beside a point near the top would start above the screen's edge.
  if (nearPoint) y = std::max(0, std::min(y, sh - boxH));

  // 8-10. The window, its strips and its text.
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, x, y, t.layout);
  MessageBoxWindow = w;
  const uint32_t outerSerial = g_BoxSerial;
  g_BoxSerial = ++g_BoxesOpened;
  Hide(w, smallHelp ? kOrnamentB : kOrnamentA);  // 110 for a small help box, else 109
  WindowSetRect(w, -1, -1, -1, w->h + stripTotal, 0);
  Send(w, 158, kBelow, static_cast<uint16_t>(0), static_cast<uint32_t>(stripTotal));
  Control* textControl = WindowFindControl(w, kText);
  if (textControl) textControl->h = static_cast<int16_t>(textControl->h + stripTotal);
  for (int k = 0; k < strips; ++k) AddPicture(w, 0, 24, t.firstStripY + k * t.stripH, 0, 0, t.images, 1, -1);
  if (textControl) {
    // The control was grown by all the strips above; now it gives up the edit field's 39 pixels,
    // gains 62 in a help box, or loses 11 (73 - 62) in a small one.
    textControl->h = static_cast<int16_t>(textControl->h - adjust);
    Send(w, 113, kText, reinterpret_cast<uintptr_t>(MessageBoxPages[0]));
    if (contentHeight != -1) textControl->valign = 1;
  }
  Hide(w, kPrevPage);
  if (paged) {
    Show(w, kNextPage);
    if (textControl) {
      textControl->valign = 1;
      Send(w, 159, kText, static_cast<uint16_t>(0), 8);
    }
  } else {
    Hide(w, kNextPage);
  }

  // 11. Buttons by style.
  switch (style) {
    case 1:
    case 6:
      for (uint32_t id : {kYes, kNo, kPlateYes, kPlateNo}) Hide(w, id);
      Caption(w, kOk, style == 1 ? 451 : 454);
      HotKey(w, kOk, 13);
      HotKey(w, kOk, 27);
      break;
    case 2:
    case 7:
    case 3:
      for (uint32_t id : {kOk, kPlateOk}) Hide(w, id);
      Caption(w, kYes, style == 2 ? 451 : style == 7 ? 3414 : 452);
      Caption(w, kNo, style == 3 ? 453 : 454);
      HotKey(w, kYes, 13);
      HotKey(w, kYes, style == 3 ? 'y' : 'o');
      HotKey(w, kNo, 27);
      HotKey(w, kNo, style == 3 ? 'n' : 'c');
      break;
    case 4:
    case 5:
      for (uint32_t id : {kYes, kNo, kOk, kPlateYes, kPlateNo, kPlateOk}) Hide(w, id);
      break;
    default:
      break;
  }

  // 12. The edit field below the text and strips.
  if (edit) AddEdit(w, t.firstStripY + stripTotal + 12, editBuf, editMaxLen);

  // 13. The caller's content.
  // Below the text as measured, down to the end of the strips.
  if (buildProc) {
    // Starts right under the measured text. In the ordinary box the height comes to 59 +
    // stripTotal - textH: with 90 pixels asked for and a text of 60 there are two strips, and the
    // caller gets 59 + 92 - 60 = 91.
    const int cy = t.textY + textH;
    const int ch = t.firstStripY + stripTotal + (style == 4 ? (smallHelp ? 83 : 156) : t.contentBase) - textH -
                   t.textY - t.contentSub;
    buildProc(w, t.textX, cy, t.textW, ch);
  }

  // 14. The modal loop.
  --RepaintHoldCount;
  // Zero stands for no time limit, so a caller's autoCloseMs has no effect in a single-player game
  // whose settings do not ask for closing.
  const uint32_t timeout = autoCloseMs > 0 && AutoCloseApplies() ? static_cast<uint32_t>(autoCloseMs) : 0;
  int result = static_cast<int>(
      UiDoModal(w, style == 4 ? HelpBoxProc : MessageBoxProc, 1, style == 5 && edit ? kEdit : 0u, 0, timeout));
  // A box that ends with its edit: Escape there is the player's cancel.
  if (style == 5 && edit && result == 0) {
    const Control* field = WindowFindControl(w, kEdit);
    if (IsTextEdit(field) && static_cast<const TextEdit*>(field)->escaped) result = static_cast<int>(kNo);
  }

  // 15. The edited text back to the caller.
  if (edit && result != static_cast<int>(kNo) && editBuf)
    EditFieldCopy(w, kEdit, editBuf, static_cast<size_t>(editMaxLen) + 1);

  // 16. Away with the window; the outer box's state back.
  if (g_UiCursor) CursorSet(g_UiCursor, savedCursor);
  // The field's text has been copied out by now, because its control goes with the window. The
  // shared pages are put back only after the window that was given them is gone.
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  MessageBoxWindow = savedWindow;
  g_BoxSerial = outerSerial;
  MessageBoxFilter = savedFilter;
  std::memcpy(MessageBoxPages, savedPages, sizeof savedPages);
  return result;
}

// Runs for each message of the modal loop and keeps the game ticking. The filter comes first and a
// 0 from it swallows the message, so it can even keep a button from closing the box.
int MessageBoxProc(Window* window, UiMessage* msg) {
  GameTick();
  if (MessageBoxFilter && MessageBoxFilter(window, msg) == 0) return 0;
  if (msg->code == 201) return 1;
  if (msg->code != 203) return 0;
  // The page buttons are handled here and leave the box open.
  if (msg->a == kPrevPage || msg->a == kNextPage) {
    if (window) ShowPage(window, msg->a == kPrevPage ? 0 : 1);
    UiUpdateScreen(1, 0);
    return 0;
  }
  // A click becomes the closing message 201 with the button's id still in msg->a, which is how
  // 102, 103 or 104 reaches the caller.
  if (msg->a == kYes || msg->a == kNo || msg->a == kOk) {
    msg->code = 201;
    return 1;
  }
  return 0;
}

// Closing is tested before the filter, so unlike in MessageBoxProc a filter cannot prevent it.
// Setting a to 0 makes the box's result 0.
int HelpBoxProc(Window* window, UiMessage* msg) {
  GameTick();
  if (msg->code == 5) {
    msg->code = 201;
    msg->a = 0;
    return 1;
  }
  if (MessageBoxFilter) return MessageBoxFilter(window, msg);
  return 0;
}

// Anything but 103 counts as accepted, a time-out with result 0 included; buf is then written as
// well.
bool ShowInputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs) {
  return ShowMessageBox(prompt, style, -1, -1, buf, maxLen, -1, nullptr, nullptr, 0, autoCloseMs) != static_cast<int>(kNo);
}

int ShowCustomMessageBox(int, int contentHeight, MessageBoxBuildProc buildProc, UiMessageProc msgFilter) {
  return ShowMessageBox("", 1, -1, -1, nullptr, 0, contentHeight, buildProc, msgFilter, 0, 0);
}

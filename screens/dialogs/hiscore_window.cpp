/*
 * Shows two score tables in a modal window and returns when it closes. HiscoreWindowShow fills
 * g_Shown with the caller's tables, the entry to frame and three fonts, then hands the window
 * HiscoreDrawTable as draw callback. That callback has no argument for the data, so it reads
 * g_Shown and draws each table through DrawOneTable. g_Shown must stay filled until the window is
 * destroyed, and is then put back as it was.
 */
#include "screens/dialogs/hiscore_window.h"

#include <cstdio>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pack.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/hiscore/hiscore.h"
#include "screens/dialogs/model_window_proc.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "world/state/view_notify.h"
#include "ui/windows/window.h"

namespace {

constexpr const char* kLayout = "hiscore.win";
constexpr int kJustCentre = 0, kJustLeft = 2, kJustRight = 3;
constexpr uint32_t kHighlightColour = 32752;  // RGB555 31, 31, 16

// What the open window draws: the tables, the framed entry and the fonts.
struct Shown {
  // Borrowed from the caller, who must keep it alive while the window is open; null makes the draw
  // callback do nothing.
  const HiscoreFile* tables = nullptr;
  int highlight = 0, table = 0, entry = -1;
  Font* rows = nullptr;     // font 5
  Font* header = nullptr;   // font 3
  Font* title = nullptr;    // font 4
};
Shown g_Shown;

int HiscoreProc(Window* window, UiMessage* msg) { return RunModelWindowProc(HiscoreWindowProc, window, msg); }

void Text(Font* font, const std::string& text, int x, int y, int w, int h, int justify) {
  DrawText(font, &ScreenBitmap, text.c_str(), x, y, w, h, 1, justify, 0, 0, 0, 0, 0, 0, 1);
}

// Returns a string of its own, so several calls can feed one FormatText; each temporary lives
// until that statement ends.
std::string Number(double n) {
  char buf[40];
  FormatNumber(buf, sizeof buf, 1, sizeof buf - 1, 1, n);
  return buf;
}

void DrawOneTable(int t, int left, int top, int width) {
  const HiscoreFile& f = *g_Shown.tables;
  // Title, headings and rows hang from this line: the campaign title is at top + 40, its headings
  // at top + 80 and its first row at top + 110. The other table starts 370 pixels lower.
  const int titleY = top + (t == kHiscoreCampaignTable ? 40 : 410);
  Text(g_Shown.title, GetText(t == kHiscoreCampaignTable ? 2711 : 2749), left, titleY, width, 30, kJustCentre);
  const int headerY = titleY + 40;
  static const int kHeadX[5] = {10, 310, 610, 765, 900}, kHeadW[5] = {280, 290, 150, 130, 130};
  const int headText[5] = {2750, 2751, 2752, t == kHiscoreCampaignTable ? 2753 : 2754, 2755};
  for (int k = 0; k < 5; ++k)
    Text(g_Shown.header, GetText(headText[k]), left + kHeadX[k], headerY, kHeadW[k], 20, kJustCentre);
  // A count above the table's size is cut to it, which keeps the loop inside the entry array.
  const uint32_t count = f.count[t] > kHiscoreEntries ? kHiscoreEntries : f.count[t];
  for (uint32_t i = 0; i < count; ++i) {
    const HiscoreEntry& e = f.entry[t][i];
    const int y = headerY + 30 * static_cast<int>(i + 1);
    char buf[256];
    // A name may fill its whole field with no ending zero, so the length is bounded by the field.
    const std::string name(e.name, strnlen(e.name, kHiscoreNameSize));
    const std::string detail(e.detail, strnlen(e.detail, kHiscoreNameSize));
    FormatText(buf, sizeof buf, "%1) %2", Number(i + 1).c_str(), name.c_str());
    Text(g_Shown.rows, buf, left + 20, y, 280, 20, kJustLeft);
    Text(g_Shown.rows, detail, left + 310, y, 290, 20, kJustLeft);
    std::string difficulty, grade;
    if (t == kHiscoreCampaignTable) {
      difficulty = GetText(e.difficulty == 0 ? 2756 : e.difficulty == 1 ? 2757 : 2758);
      FormatText(buf, sizeof buf, GetText(2764), Number(e.grade3Count).c_str(), Number(e.grade2Count).c_str(),
                 Number(e.grade1Count).c_str());
      grade = std::string("[n1]") + buf;
    } else {
      // The percent sign goes in as a value, which keeps a bare % out of the pattern; 75 is shown
      // as 75 followed by %.
      FormatText(buf, sizeof buf, "%1%2", Number(e.difficulty).c_str(), "%");
      difficulty = buf;
      // The text numbers run against the grade: 0 takes 2761, 1 takes 2760 and anything else 2759.
      grade = GetText(e.grade == 0 ? 2761 : e.grade == 1 ? 2760 : 2759);
    }
    Text(g_Shown.rows, difficulty, left + 610, y, 100, 20, kJustRight);
    if (t == kHiscoreCampaignTable)
      Text(g_Shown.rows, grade, left + 740, y, 160, 20, kJustRight);
    else
      Text(g_Shown.rows, grade, left + 760, y, 100, 20, kJustRight);
    Text(g_Shown.rows, Number(e.score), left + 900, y, 80, 20, kJustRight);
    // The entry counts from 0 while the rows are numbered from 1, so entry 2 frames the row marked
    // 3. The frame is 26 high in a 30-pixel row and does not touch its neighbours.
    if (g_Shown.highlight && g_Shown.table == t && g_Shown.entry == static_cast<int>(i))
      DrawFrame(&ScreenBitmap, left + 10, y - 3, 1004, 26, 1, Rgb555ToPixel(kHighlightColour), 0, 0, 0, 0, 0);
  }
}

}  // namespace

void HiscoreDrawTable(int, int, int, int, int x, int y, int w, int, int) {
  if (!g_Shown.tables) return;
  DrawOneTable(kHiscoreCampaignTable, x, y, w);
  DrawOneTable(kHiscoreScenarioTable, x, y, w);
}

bool HiscoreWindowShow(const HiscoreFile* tables, int holdRepaint, int highlight, int table, int entry) {
  if (!UiStarted || !tables || !PackHasItemNamed(kLayout)) {
    static bool logged = false;
    // A missing layout is logged once per run; a call before the UI has started leaves no log line
    // and does not use up that one.
    if (UiStarted && !logged) {
      logged = true;
      LogPrint(kLayout);
    }
    return false;
  }
  // Drops input from before the window opened, which could otherwise close it at once.
  InputQueueClear();
  // Kept so that a call made while another such window is open gives the outer one its tables and
  // fonts back.
  const Shown outer = g_Shown;
  g_Shown = Shown{tables, highlight, table, entry, ResLoadFont(5), ResLoadFont(3), ResLoadFont(4)};
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 0, 0, kLayout);
  WindowSendMessage(w, 128, kHiscoreTableControl, reinterpret_cast<uintptr_t>(&HiscoreDrawTable), 0);
  UiDoModal(w, HiscoreProc, 1, 0, 0, 0);
  // The screen under the window stays until the caller draws the next.
  if (holdRepaint) ++RepaintHoldCount;
  // The window goes before the fonts, since its draw callback uses them.
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  for (Font* f : {g_Shown.rows, g_Shown.header, g_Shown.title})
    if (f) ResRelease(f);
  g_Shown = outer;
  return true;
}

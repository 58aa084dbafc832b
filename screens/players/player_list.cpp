// The player list (mode 9): every player in play with portrait, money and
// largest holdings.
#include <cstdio>
#include <string>

#include "economy/company.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "engine/draw/bitmap.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/manager/figures_day.h"
#include "screens/manager/screen_manager.h"
#include "screens/players/player_screen.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

// kLegend is the first of four consecutive ids, 1583 to 1586, which the header click addresses by
// adding 0 to 3.
constexpr uint32_t kList = 1501, kLegend = 1583;
constexpr int kLargePortraits = 13;
// The figures day the rows were last filled for; FiguresDayChanged compares against it through a
// pointer.
uint32_t g_RowsDrawnDay = 0;

std::string Money(double v) {
  char b[64];
  FormatMoney(b, sizeof b, 1, sizeof b - 1, v);
  return b;
}

// The clip edges are inclusive, hence the - 1. An empty rectangle is dropped before it can produce
// an inverted clip.
void Text(const std::string& t, int x, int y, int w, int h, int colour, int hj, int vj) {
  if (w <= 0 || h <= 0) return;
  DrawText(CompanyPageFont(), &ScreenBitmap, t.c_str(), x, y, w, h, colour, hj, vj, 1, x, y, x + w - 1, y + h - 1, 0);
}

}  // namespace

// On screen mode 5 the item is ignored and the selected player is drawn instead, so the same
// routine serves there.
void PlayerListRowDraw(int, int, const char*, int item, int x, int y, int w, int h, int) {
  const int32_t id = g_CurrentScreenMode == 5 ? g_SelectedPlayerId : item;
  const Player* p = LivePlayer(id);
  if (!p || !ScreenBitmap.pixels) return;
  CompanyPageImageCentred(&ScreenBitmap, g_SharedImages[kLargePortraits].images, PlayerPortraitShown(p->portrait), x, y,
                          100, h);
  Text(std::string(p->name, strnlen(p->name, sizeof p->name)), x + 60, y + 5, w - 70, 12, 1, 0, 0);
  const double cash = p->cash, held = PlayerHoldingsValue(p, 0);
  std::string t = std::string(GetText(38)) + GetText(2);
  t += std::string("{[HJL]") + GetText(31) + ":}{[HJR]" + (cash < 0 ? "[C6]" : "[C0]") + Money(cash) + "}\n";
  t += std::string("{[HJL]") + GetText(41) + ":}{[HJR]" + (held < 0 ? "[C6]" : "[C0]") + Money(held) + "}\n";
  // The margin line adds cash to the margin value and appears only in games that use margin
  // checks.
  if (g_GameState.margin_checks)
    t += std::string("\n{[HJL]") + GetText(2261) + ":}{[HJR]" + Money(PlayerMarginValue(p) + cash) + "}\n";
  Text(t, x + 155, y + 35, 268, h - 35, 0, 0, 1);
  Text(std::string(GetText(40)) + GetText(2), x + 540, y + 35, 260, 14, 0, 0, 1);
  const int32_t count = PlayerCountHoldings(p, 1);
  // Lists at most four holdings: a count of 3 shows 3, while 4 and 9 both show 4.
  const int32_t shown = count < 5 ? count : 4;
  for (int32_t j = 0; j < shown; ++j) {
    const int32_t slot = PlayerNthLargestHolding(p, j + 1, 1);
    // The slot indexes both the active company roster and the player's 36 holdings, so it is
    // range-checked before either is read.
    const Company* c = slot >= 0 && slot < 36 ? ActiveCompanyNth(static_cast<uint32_t>(slot)) : nullptr;
    if (!c) continue;
    char share[32];
    // The share is passed as a fraction of the shares outstanding, with 0 when there are none to
    // divide by.
    FormatNumber(share, sizeof share, 4, sizeof share - 1, 1,
                 c->shares_outstanding > 0 ? static_cast<double>(p->holdings[slot]) / c->shares_outstanding : 0.0);
    const int ly = y + 61 + 13 * j;
    // Name and share are two draws on the same line. The name gets 210 of the 260 pixels, leaving
    // the last 50 to the right-aligned share.
    Text(std::string("{[HJL]") + std::string(c->name, strnlen(c->name, sizeof c->name)) + "}", x + 540, ly, 210, 13, 0,
         2, 1);
    Text(std::string("{[HJR]") + share + "}", x + 540, ly, 260, 13, 0, 3, 1);
  }
}

// A negative item means no row, stored as 0, which the fill below treats as no selection.
void PlayerListSelect(int, int item) { g_SelectedPlayerId = item >= 0 ? item : 0; }

void PlayerListHeaderClick(int n, int) {
  Window* w = ScreenWindow(9);
  if (!w) return;
  // Rotates the values 2 to 5 over the four legend controls. For n = 2 they receive 4, 5, 2, 3.
  // The second + 4 and % 4 keep a negative n in range: n = -1 starts at 5.
  for (int k = 0; k < 4; ++k)
    WindowSendMessage(w, 110, kLegend + static_cast<uint32_t>(k), static_cast<uintptr_t>(((n + k) % 4 + 4) % 4 + 2), 0);
}

void PlayerListScreenFill() {
  Window* w = ScreenWindow(9);
  if (!w) return;
  ++RepaintHoldCount;
  g_RowsDrawnDay = FiguresDay();
  // Kept aside because filling the list can call PlayerListSelect, which overwrites the global; it
  // is put back before the row is selected.
  const int32_t selected = g_SelectedPlayerId;
  WindowSendMessage(w, 128, kList, reinterpret_cast<uintptr_t>(&PlayerListRowDraw), 0);
  WindowSendMessage(w, 127, kList, reinterpret_cast<uintptr_t>(&PlayerListSelect), 0);
  WindowSendMessage(w, 140, kList, reinterpret_cast<uintptr_t>(&PlayerListHeaderClick), 0);
  WindowSendMessage(w, 149, kList, 0, 0);
  const uint32_t n = ActivePlayerCount();
  // Each row carries the player's id as its item, which is what the draw and select callbacks
  // receive. Its text is empty because the draw callback ignores it.
  for (uint32_t i = 0; i < n; ++i)
    if (Player* p = ActivePlayerNth(i)) WindowSendMessage(w, 146, kList, reinterpret_cast<uintptr_t>(""), p->id);
  // Raised only around the selection made by the program, and lowered again below whether or not a
  // row was selected.
  ++SfxQuietCount;
  g_SelectedPlayerId = selected;
  if (n > 0 && selected > 0) {
    WindowSendMessage(w, 120, kList, static_cast<uintptr_t>(selected), 0);
    WindowSendMessage(w, 153, kList, 0, 0);
  }
  --SfxQuietCount;
  --RepaintHoldCount;
}

int PlayerListScreenProc(UiMessage* m) {
  if (m->code == 0 && FiguresDayChanged(&g_RowsDrawnDay)) {
    if (Window* w = ScreenWindow(9)) WindowSendMessage(w, 150, kList, 0, 0);
    UiUpdateScreen(1, 0);
  }
  // A 202 from the list opens the player book for the player that PlayerListSelect stored.
  if (m->code == 202 && m->a == kList) {
    SetScreen(5, 1);
    return 0;
  }
  if (m->code == 202 || m->code == 203) {
    switch (m->a) {
      case 1572: SetScreen(6, 1); return 0;
      case 1573: SetScreen(7, 1); return 0;
      case 1574: SetScreen(8, 1); return 0;
      default: break;
    }
  }
  if (m->code == 203) {
    if (m->a == 1578) SetScreen(1, 0);
    else if (m->a == 1582) SetScreen(5, 1);
    else return 1;
    return 0;
  }
  return 1;
}

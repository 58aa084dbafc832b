/*
 * Keeps the state of the stock market screen and turns clicks into page changes, chart toggles and
 * trade commands. StockScreenProc passes a control's id to StockButton or StockLink, which change
 * g_StockScreen, delete controls that no longer fit and invalidate the page control; the next draw
 * creates the controls again. Trades are not carried out here: StockBuy and StockSell check them
 * and submit a command, and StockScreenTradeDone refreshes the screen. Page numbers and row ids
 * depend on StockRowsPerPage, which the drawing code shares.
 */
#include "screens/market/stock_screen.h"

#include <strings.h>

#include <initializer_list>

#include "economy/company.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "screens/company/page_links.h"
#include "screens/dialogs/small_dialogs.h"
#include "sim/clock/sim_trace.h"
#include "economy/market/holdings.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "ui/control.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

// Mode 1 is the market and mode 2 a company; page is a screenful in the first and a roster index
// in the second. The state outlives the window, which lets StockScreenBuild return to the last
// page.
StockScreenState g_StockScreen;

namespace {
constexpr int kStockScreenMode = 10;
constexpr int32_t kPageControl = 1900;
constexpr int32_t kTextNoCompany = 351;
constexpr int32_t kTextMarginWarning = 2262;
constexpr int32_t kTextShortWarning = 2263;
constexpr int kYes = 102;
// Series units: price and book value, revenue and earnings, dividend, return.
constexpr int32_t kSeriesUnit[6] = {0, 0, 1, 1, 2, 3};

// Null while another screen is current, so the functions that change controls do nothing then.
Window* StockWindow() { return g_CurrentScreenMode == kStockScreenMode ? ScreenWindow(kStockScreenMode) : nullptr; }

void Redraw() {
  if (Control* page = UiFindControl(kPageControl)) ControlInvalidate(page);
}

// Ignores case, skips entries without a name and returns null when nothing matches; PlaySound then
// stays silent.
const SoundDesc* Sound(const char* name) {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) return &d;
  return nullptr;
}

void PlaySound(const char* name, int volume) {
  SimTrace("StockSound", volume);
  if (const SoundDesc* d = Sound(name)) SfxPlay(d, 0, volume, -1, 0);
}

void PageSound() { PlaySound("page261m.raw", 100); }

// The company screen keeps a live selection, else takes the roster's first.
void ToCompanyScreen() {
  Company* selected = LiveCompany(g_SelectedCompanyId);
  if (!selected || !selected->active) {
    Company* first = ActiveCompanyNth(0);
    // Id 0 stands for no company, in which case the message appears and the screen does not
    // change.
    g_SelectedCompanyId = first ? static_cast<int32_t>(first->id) : 0;
  }
  if (g_SelectedCompanyId == 0) {
    ShowMessageBox(GetText(336), 1);
    return;
  }
  SetScreen(4, 1);
}

// Asks a warning the first time in the run; false when the player says No.
bool WarnedOnce(int32_t* shown, int32_t text) {
  // The flag is set before the question, so a No also uses up the warning: the next attempt goes
  // ahead without asking.
  if (*shown) return true;
  *shown = 1;
  return ShowMessageBox(GetText(text), 3) == kYes;
}

// Direction is 1 to buy and -1 to sell; for a sale the margin field carries the short sale flag.
// The command names the company by id, because roster positions shift when a company leaves.
void SubmitTrade(int32_t index, int8_t direction, uint8_t margin) {
  const Player* player = CurrentPlayer();
  Company* company = index >= 0 && static_cast<uint32_t>(index) < ActiveCompanyCount()
                         ? ActiveCompanyNth(static_cast<uint32_t>(index))
                         : nullptr;
  if (!player || !company) return;
  CmdTradeShares trade;
  CommandInit(&trade, kCmdTradeShares);
  trade.player = static_cast<int8_t>(player->id);
  trade.company = static_cast<uint8_t>(company->id);
  trade.direction = direction;
  trade.margin = margin;
  CommandSubmit(&trade.header);
}

}  // namespace

// The trade sounds cut each other off.
void StockTradeSound(bool buy) {
  SimTrace("StockTradeSound", buy ? 1 : 0);
  // Both are stopped, not just the other one, so two purchases in a row restart the sound instead
  // of overlapping.
  for (const char* name : {"STOCS61m.raw", "stock61m.raw"})
    if (const SoundDesc* d = Sound(name)) SfxStopByName(d);
  PlaySound(buy ? "STOCS61m.raw" : "stock61m.raw", buy ? 82 : 100);
}

void StockScreenTradeDone() {
  if (g_CurrentScreenMode != kStockScreenMode) return;
  ClearStockWindowControls();
  Redraw();
  UiUpdateScreen(0, 0);
}

// The range covers links, portraits, their frame and the chart toggles, but not the company hot
// spots from 3020 on.
void ClearStockWindowControls() {
  if (Window* w = StockWindow()) WindowDeleteControls(w, 2900, 2999, nullptr);
}

// Must match the list's starting height in DrawMarketPage. StockLink multiplies by it too, so a
// different value there would trade the wrong company.
int32_t StockRowsPerPage() {
  const uint32_t players = ActivePlayerCount();
  if (players > 24) return 4;
  if (players > 16) return 5;
  return g_GameState.margin_checks ? 5 : 6;
}

int32_t StockPageCount() {
  const int32_t companies = static_cast<int32_t>(ActiveCompanyCount());
  // Rounds up: 13 companies at 6 rows give 12 / 6 + 1 = 3 pages. An empty market still has one
  // page.
  if (g_StockScreen.mode == 1) return companies > 0 ? (companies - 1) / StockRowsPerPage() + 1 : 1;
  if (g_StockScreen.mode == 2) return companies;
  return 1;
}

bool StockHasNextPage() { return g_StockScreen.page + 1 < StockPageCount(); }
bool StockHasPrevPage() { return g_StockScreen.page > 0; }

// Force repeats the whole set-up when the mode is unchanged, as opening the screen needs. The page
// always returns to 0, so a caller that wants another sets it afterwards.
void SetStockWindowPage(int32_t mode, int32_t force) {
  if (mode == g_StockScreen.mode && !force) return;
  if (mode == 2 && ActiveCompanyCount() == 0) {
    ShowMessageBox(GetText(kTextNoCompany), 1);
    return;
  }
  PageSound();
  g_StockScreen.page = 0;
  g_StockScreen.mode = mode;
  ClearStockWindowControls();
  // Held until the controls and the page agree with the new mode; the update after the release
  // then shows them together.
  ++RepaintHoldCount;
  if (Window* w = StockWindow()) {
    WindowDeleteControls(w, 3020, 3055, nullptr);
    WindowSendMessage(w, 110, 1901, static_cast<uintptr_t>(mode + 2), 0);
    WindowSendMessage(w, 115, 1902, 431, mode == 1 ? 538u : 539u);
    WindowSendMessage(w, 115, 1903, 522, mode == 1 ? 539u : 538u);
    WindowSendMessage(w, mode == 1 ? 101 : 145, 1908, kStateVisible, 0);
  }
  Redraw();
  --RepaintHoldCount;
  UiUpdateScreen(0, 0);
}

// Does not check the range itself; callers pass a page they have tested against StockPageCount or
// the previous and next tests.
void SetStockPage(int32_t page) {
  if (page == g_StockScreen.page) return;
  PageSound();
  g_StockScreen.page = page;
  Redraw();
  ClearStockWindowControls();
  // The hot spots over the companies are made once per page with their
  // company: another page's would name the companies that were there.
  if (Window* w = StockWindow()) WindowDeleteControls(w, 3020, 3055, nullptr);
  UiUpdateScreen(0, 0);
}

void StockBuy(int32_t index) {
  Player* player = CurrentPlayer();
  if (!player) return;
  uint8_t margin = 0;
  // The purchase without margin is tried first, so the warning comes up only when margin is the
  // sole way to buy.
  if (PlayerCanBuyShares(player, index, 0, 0)) {
    margin = 0;
  } else if (PlayerCanBuyShares(player, index, 1, 0)) {
    if (!WarnedOnce(&g_StockScreen.marginWarningShown, kTextMarginWarning)) return;
    margin = 1;
  } else {
    return;
  }
  SubmitTrade(index, 1, margin);
}

void StockSell(int32_t index) {
  Player* player = CurrentPlayer();
  if (!player) return;
  uint8_t shortSale = 0;
  if (PlayerCanSellShares(player, index, 0, 0, 0)) {
    shortSale = 0;
  } else if (PlayerCanSellShares(player, index, 1, 0, 0)) {
    if (!WarnedOnce(&g_StockScreen.shortWarningShown, kTextShortWarning)) return;
    shortSale = 1;
  } else {
    return;
  }
  SubmitTrade(index, -1, shortSale);
}

// Counts both end years, so 1995 to 2000 gives 6. At least 2, as a line needs two points, and at
// most 10, the width of the values array. The 64-bit difference cannot overflow.
int32_t StockChartYears(int32_t currentYear, int32_t foundingYear) {
  const int64_t years = static_cast<int64_t>(currentYear) - foundingYear + 1;
  return years < 2 ? 2 : years > 10 ? 10 : static_cast<int32_t>(years);
}

// The first unit met takes the left axis, the second the right, and further units get their own
// scale. With series 0, 2, 4 and 5 on, the units are 0, 1, 2 and 3 and the axes 0, 1, 2 and 2.
StockChartLayout StockChartAxes(const int32_t toggles[6]) {
  StockChartLayout layout{};
  int32_t unitOf[2] = {-1, -1};
  for (int k = 0; k < 6; ++k) {
    layout.axis[k] = -1;
    if (!toggles[k]) continue;
    const int32_t unit = kSeriesUnit[k];
    if (unitOf[0] < 0 || unitOf[0] == unit) {
      unitOf[0] = unit, layout.axis[k] = 0;
    } else if (unitOf[1] < 0 || unitOf[1] == unit) {
      unitOf[1] = unit, layout.axis[k] = 1;
    } else {
      layout.axis[k] = 2;
    }
  }
  for (int a = 0; a < 2; ++a) layout.format[a] = unitOf[a] < 0 ? -1 : unitOf[a] == 3 ? 1 : 0;
  // Units rise with the series number, so units 0 and 1 always land left and right when both are
  // on. The right axis then reads a tenth of the left: 200 stands level with 20.
  layout.ratio = unitOf[0] == 0 && unitOf[1] == 1 ? 0.1 : 0.0;
  return layout;
}

void StockScreenBuild() {
  Window* w = StockWindow();
  if (!w) return;
  Player* local = CurrentPlayer();
  g_StockScreen.viewedPlayer = local ? static_cast<int32_t>(local->id) : -1;
  HoveredPageLink = -1;
  PageLinkOwnerSet(4, {[] { return ScreenWindow(kStockScreenMode); }, StockLinkHover});
  ++RepaintHoldCount;
  WindowSendMessage(w, 128, kPageControl, reinterpret_cast<uintptr_t>(&StockWindowDraw), 0);
  // Saved because SetStockWindowPage resets it to 0; it is restored below if it still exists in
  // the mode chosen.
  const int32_t page = g_StockScreen.page;
  ++SfxQuietCount;
  // The company page again, while a company is in play to show: refusing it
  // is the answer to the tab, not to opening the screen.
  SetStockWindowPage(g_StockScreen.mode == 2 && ActiveCompanyCount() > 0 ? 2 : 1, 1);
  // A company page with nothing to show stays the market.
  if (g_StockScreen.mode != 1 && g_StockScreen.mode != 2) g_StockScreen.mode = 1;
  SetStockPage(page >= 0 && page < StockPageCount() ? page : 0);
  --SfxQuietCount;
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

void StockLinkHover(int id, int, int entering, int, int, int, int) {
  if (PageLinkTrackHover(id, entering)) Redraw();
}

// Expects the roster to be already without the company, as the counts are compared with its old
// index.
void StockScreenCompanyLeft(int32_t rosterIndex) {
  Window* w = StockWindow();
  if (!w) return;
  ClearStockWindowControls();
  // The rows move up the roster: their hot spots are made again with the
  // companies now in them.
  WindowDeleteControls(w, 3020, 3055, nullptr);
  if (g_StockScreen.mode == 2) {
    if (g_StockScreen.page == rosterIndex || ActiveCompanyCount() == 0) {
      SetStockWindowPage(1, 1);
      return;
    }
    // Companies behind the one that left move up a place: when index 2 goes, the company shown at
    // 5 is now at 4.
    if (g_StockScreen.page > rosterIndex) --g_StockScreen.page;
  } else if (!StockHasPrevPage() && g_StockScreen.page > 0) {
    g_StockScreen.page = StockPageCount() - 1;
  } else if (g_StockScreen.page >= StockPageCount()) {
    // The last screenful may have emptied: going from 13 to 12 companies at 6 rows turns page 2
    // into page 1.
    g_StockScreen.page = StockPageCount() - 1;
  }
  Redraw();
}

namespace {

// The buttons: tabs and the other screens. The toolkit reports a button
// when it is released over it.
bool StockButton(uint32_t id) {
  if (id == 1904) {
    SetStockWindowPage(1, 0);
  } else if (id == 1905) {
    SetStockWindowPage(2, 0);
  } else if (id == 1906) {
    ToCompanyScreen();
  } else if (id == 1907) {
    SetScreen(5, 1);
  } else {
    return false;
  }
  return true;
}

// True means the id belongs here, even if the click had no effect; false leaves it unhandled.
bool StockLink(uint32_t id) {
  const int32_t R = StockRowsPerPage();
  // The company page gives ids from 2950 to its shareholder spots as well, hence the mode test.
  if (id >= 2950 && id < 2950 + 32) {
    // Only the market page's portraits choose the player shown.
    if (g_StockScreen.mode != 1) return true;
    Player* p = ActivePlayerNth(id - 2950);
    if (!p) return true;
    g_StockScreen.viewedPlayer = static_cast<int32_t>(p->id);
    ClearStockWindowControls();
    Redraw();
  } else if (id >= 2910 && id < 2918) {
    // Row plus the rows of earlier pages: id 2913 on page 2 with 6 rows is company 3 + 12 = 15.
    StockBuy(static_cast<int32_t>(id - 2910) + g_StockScreen.page * R);
  } else if (id >= 2920 && id < 2928) {
    StockSell(static_cast<int32_t>(id - 2920) + g_StockScreen.page * R);
  } else if (id >= 2930 && id < 2938) {
    const int32_t index = static_cast<int32_t>(id - 2930) + g_StockScreen.page * R;
    // The row is checked against the companies in play now.
    if (index >= static_cast<int32_t>(ActiveCompanyCount())) return true;
    ++RepaintHoldCount;
    SetStockWindowPage(2, 0);
    // The mode is tested because the switch can be refused. The hold spans both steps, so company
    // 0 is not drawn in between.
    if (g_StockScreen.mode == 2) g_StockScreen.page = index;
    --RepaintHoldCount;
    UiUpdateScreen(0, 0);
  } else if (id >= 2940 && id < 2946) {
    int32_t& on = g_StockScreen.chartToggles[id - 2940];
    on = !on;
    if (Control* c = UiFindControl(static_cast<int32_t>(id))) ControlInvalidate(c);
    Redraw();
  } else if (id == 2900 || id == 2901) {
    if (id == 2900 ? StockHasPrevPage() : StockHasNextPage()) SetStockPage(g_StockScreen.page + (id == 2900 ? -1 : 1));
  } else if (id == 1976) {
    UiInvalidateScreen();
    UiUpdateScreen(1, 0);
  } else if (id == 1978) {
    SetScreen(1, 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Returns 0 for a handled message and 1 otherwise. Code 203 tries the buttons first and then the
// links; code 202 reaches the buttons alone.
int StockScreenProc(UiMessage* m) {
  switch (m->code) {
    case 0:
      ShowTutorialHint(11);
      return 1;
    case 202:
      return StockButton(m->a) ? 0 : 1;
    case 203:
      return StockButton(m->a) || StockLink(m->a) ? 0 : 1;
    default:
      return 1;
  }
}

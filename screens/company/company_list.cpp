/*
 * Fills a list box with one row per company in play and paints those rows itself. The build hands
 * the list its draw and click callbacks first, then adds each company with its id as the row's
 * value. That id comes back to CompanyListRowDraw, which looks the company up afresh, so a row
 * whose company is gone paints nothing. The chosen id travels in g_SelectedCompanyId from the row
 * click to the screen opened next. Message 0 repaints the rows when the figures day has changed,
 * and button messages switch screens.
 */
#include "screens/company/company_list.h"

#include <cmath>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "engine/draw/bitmap.h"
#include "engine/images/image_blit.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/company/company_screen.h"
#include "screens/dialogs/message_box.h"
#include "screens/manager/figures_day.h"
#include "screens/manager/screen_manager.h"
#include "ui/controls/list_box.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

constexpr int kMode = 8;
constexpr uint32_t kList = 1401, kHeader = 1483;
constexpr int kLogos = 11;
uint32_t g_RowsDrawnDay = 0;

std::string Money(double v) {
  char out[64];
  FormatMoney(out, sizeof out, 1, sizeof out - 1, v);
  return out;
}
std::string Year(int32_t y) {
  char out[32];
  FormatNumber(out, sizeof out, 7, sizeof out - 1, 1, y);
  return out;
}
// Zero counts as a gain: 0 gives [C0], -1 gives [C6].
const char* Sign(double v) { return v >= 0 ? "[C0]" : "[C6]"; }

// The clip rectangle is the text box itself with its last pixel included, hence the -1: x 200 and
// w 100 clip to 200..299.
void Column(Font* font, const std::string& text, int x, int y, int w, int h) {
  DrawText(font, &ScreenBitmap, text.c_str(), x, y, w, h, 0, 2, 1, 1, x, y, x + w - 1, y + h - 1, 0);
}

}  // namespace

void CompanyListScreenBuild() {
  Window* w = ScreenWindow(kMode);
  if (!w) return;
  // This count must come down again on every way out, so an early return added further down has to
  // lower it first.
  ++RepaintHoldCount;
  g_RowsDrawnDay = FiguresDay();
  UiInvalidateScreen();
  // The choice is held across the refill and put back after it, because CompanyListRowClick writes
  // the same global.
  const int32_t selected = g_SelectedCompanyId;
  WindowSendMessage(w, 128, kList, reinterpret_cast<uintptr_t>(&CompanyListRowDraw), 0);
  WindowSendMessage(w, 127, kList, reinterpret_cast<uintptr_t>(&CompanyListRowClick), 0);
  WindowSendMessage(w, 149, kList, 0, 0);
  for (uint32_t n = 0; n < ActiveCompanyCount(); ++n)
    if (Company* c = ActiveCompanyNth(n)) {
      // One byte longer than the field and zeroed, so a name that fills the whole field still ends
      // in a null.
      char name[sizeof c->name + 1] = {};
      std::memcpy(name, c->name, sizeof c->name);
      WindowSendMessage(w, 146, kList, reinterpret_cast<uintptr_t>(name), c->id);
    }
  g_SelectedCompanyId = selected;
  // Showing the selection makes no sound.
  ++SfxQuietCount;
  if (ActiveCompanyCount() > 0 && selected > 0) {
    WindowSendMessage(w, 120, kList, static_cast<uintptr_t>(selected), 0);
    WindowSendMessage(w, 153, kList, 0, 0);
  }
  --SfxQuietCount;
  --RepaintHoldCount;
}

// A negative value means no row; it is stored as 0, which the rest of this screen treats as
// nothing selected.
void CompanyListRowClick(int, int value) { g_SelectedCompanyId = value < 0 ? 0 : value; }

void CompanyListHeaderClick(int n) {
  Window* w = ScreenWindow(kMode);
  if (!w || n < 0) return;
  // For n = 1 the four controls get pictures 3, 4, 5 and 2: the remainder wraps the last one
  // round. No row is moved here.
  for (int k = 0; k < 4; ++k) WindowSendMessage(w, 110, kHeader + k, static_cast<uintptr_t>((n + k) % 4 + 2), 0);
  UiUpdateScreen(1, 0);
}

void CompanyListRowDraw(int, int, const char*, int id, int x, int y, int w, int h, int) {
  Company* c = LiveCompany(id);
  Font* font = g_GameDataFonts[1];
  if (!c || !font || !ScreenBitmap.pixels) return;
  if (Image* logo = g_SharedImages[kLogos].images ? ImageListGet(g_SharedImages[kLogos].images, c->logo_slot) : nullptr) {
    int32_t b[4] = {0, 0, 0, 0};
    ImageFrameBounds(b, logo, 0);
    // The logo is centred in the first 115 pixels of the row, less the frame's own offset: a 56
    // wide frame with offset 0 starts at x + 29.
    DrawImageFrame(logo, &ScreenBitmap, x + (115 - b[2]) / 2 - b[0], y + (h - b[3]) / 2 - b[1], 1, x, y, x + w - 1,
                   y + h - 1, 16, 0, 3, kNoTint);
  }
  const std::string name(c->name, strnlen(c->name, sizeof c->name));
  Column(font, name, x + 60, y + 5, w - 70, 12);
  const int32_t year = g_GameState.date.year;
  const int top = y + 30, rows = h - 30;
  // The years begin with an empty line so that each year stands level with its figures, which have
  // a caption above them.
  std::string years = "\n", revenue = std::string(GetText(33)) + "\n", net = std::string(GetText(37)) + "\n";
  for (int k = 0; k < 5; ++k) {
    years += Year(year - k) + "\n";
    // Cutting the fraction before the sign is tested keeps a loss under one unit out of the loss
    // colour: -0.4 becomes zero and gets [C0].
    const double r = std::trunc(CompanyIncomeByYear(c, year - k, kIncomeRevenueTotal));
    const double p = std::trunc(CompanyIncomeByYear(c, year - k, kIncomeNet));
    revenue += std::string("{[HJR]") + Sign(r) + Money(r) + "}\n";
    net += std::string("{[HJR]") + Sign(p) + Money(p) + "}\n";
  }
  DrawText(font, &ScreenBitmap, years.c_str(), x + 110, top, 70, rows, 0, 3, 1, 1, x + 110, top, x + 179, top + rows - 1,
           0);
  Column(font, revenue, x + 200, top, 100, rows);
  Column(font, net, x + 320, top, 100, rows);
  // Item 5 reads "Industries" (text 190) here, as elsewhere in the list.
  const int32_t kAssetLabels[6] = {kBalanceItemTexts[0], kBalanceItemTexts[1], kBalanceItemTexts[2],
                                   kBalanceItemTexts[3], kBalanceItemTexts[4], 190};
  std::string assets = std::string(GetText(38)) + "\n";
  for (int k = 0; k < 6; ++k) {
    const double v = CompanyBalanceByYear(c, year, k);
    assets += std::string("{[HJL]") + GetText(kAssetLabels[k]) + ":}{[HJR]" + Sign(v) + Money(v) + "}\n";
  }
  Column(font, assets, x + 520, top, 180, rows);
  std::string debts = std::string(GetText(39)) + "\n";
  const int32_t kDebtLabels[2] = {776, 2891};
  for (int k = 0; k < 2; ++k) {
    // Items 6 and 7 are negated, so a balance of -500 prints as 500 in [C0].
    const double v = -CompanyBalanceByYear(c, year, 6 + k);
    debts += std::string("{[HJL]") + GetText(kDebtLabels[k]) + ":}{[HJR]" + Sign(v) + Money(v) + "}\n";
  }
  Column(font, debts, x + 730, top, 180, rows);
}

int CompanyListScreenProc(UiMessage* m) {
  switch (m->code) {
    case 0:
      if (FiguresDayChanged(&g_RowsDrawnDay)) {
        if (Window* w = ScreenWindow(kMode)) WindowSendMessage(w, 150, kList, 0, 0);
        UiUpdateScreen(1, 0);
      }
      return 1;
    case 202:
      // A second click on a row opens the company.
      if (m->a == kList) SetScreen(4, 1);
      return 1;
    case 203:
      // Buttons act on a finished click: the toolkit keeps a button's press
      // to itself until it is released over the button.
      switch (m->a) {
        case 1472: SetScreen(6, 1); return 1;
        case 1473: SetScreen(7, 1); return 1;
        case 1475: SetScreen(9, 1); return 1;
        default: break;
      }
      if (m->a >= kHeader && m->a < kHeader + 4) {
        CompanyListHeaderClick(static_cast<int>(m->a - kHeader));
        return 1;
      }
      if (m->a == 1478) {
        SetScreen(1, 1);
        return 0;
      }
      if (m->a == 1482) {
        // A selection that is no longer live or active falls back to the first active company.
        // With none in play the id becomes 0 and a message box appears instead of the company
        // screen.
        const Company* c = LiveCompany(g_SelectedCompanyId);
        if (!c || !c->active) {
          Company* first = ActiveCompanyNth(0);
          g_SelectedCompanyId = first ? static_cast<int32_t>(first->id) : 0;
        }
        if (g_SelectedCompanyId <= 0)
          ShowMessageBox(GetText(336), 1);
        else
          SetScreen(4, 1);
      }
      return 1;
    default:
      return 1;
  }
}

// The merger offer's controls, laid out below the box's (empty) text from
// the top down; their handlers only call the model's offer dialog.
#include "screens/dialogs/merger_offer_box.h"

#include <cstdint>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/votes/votes.h"
#include "platform/core/language.h"
#include "engine/sound/sfx.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"

namespace {

constexpr int kTextCash = 163, kTextChoose = 529, kTextPrice = 530, kTextPriceMoved = 4330;
constexpr int kTextWidth = 379;
constexpr uint16_t kChooseLine = 35502, kPriceLine = 35503, kListFrame = 35506;

Window* g_Box = nullptr;

// The box's texts read from the top, in colour 1.
void AddText(Window* w, uint16_t id, int x, int y, int width, int height, const char* text, uint8_t justify) {
  AddTextLabel(w, id, x, y, width, height, text, justify, 1, 1);
}

// The offering company's cash as it stands.
void CashLine(char* out, size_t outSize) {
  char money[40];
  const Company* offering = LiveCompany(g_MergerOffer.offering);
  FormatMoney(money, sizeof money, 2, 11, offering ? CompanyBalanceItem(offering, kBalanceCash) : 0.0);
  FormatText(out, outSize, GetText(kTextCash), money);
}

void ShowSummary() {
  if (!g_Box) return;
  char summary[1024];
  MergerSummaryText(summary, sizeof summary);
  WindowSendMessage(g_Box, 113, kMergerSummary, reinterpret_cast<uintptr_t>(summary), 0);
}

void PriceMoved(ScrollBar*, int position) {
  MergerSetPricePosition(position);
  ShowSummary();
}

// The price runs from the target's base to twice it: base + 1 positions;
// set to 1 and back to 0 so that the price handler runs with 0.
void PriceFromTheStart() {
  if (!g_Box) return;
  RepaintHold hold;
  WindowSendMessage(g_Box, 119, kMergerPriceBar, static_cast<uintptr_t>(g_MergerOffer.base + 1), 0);
  WindowSendMessage(g_Box, 102, kMergerPriceBar, 1, 0);
  WindowSendMessage(g_Box, 102, kMergerPriceBar, 0, 0);
  PriceMoved(nullptr, 0);
}

void TargetChosen(int, int item) {
  if (item <= 0 || item == g_MergerOffer.target) return;
  MergerSelectTarget(item);
  PriceFromTheStart();
  UiUpdateScreen(1, 0);
}

}  // namespace

void MergerOfferBuild(Window* w, int x, int y, int, int) {
  g_Box = w;
  char line[256];
  CashLine(line, sizeof line);
  AddText(w, kMergerCashLine, x, y + 2, kTextWidth, 20, line, 0);
  AddText(w, kChooseLine, x, y + 23, kTextWidth, 20, GetText(kTextChoose), 0);
  AddPicture(w, kListFrame, x + 30, y + 37, 0, 0, "trainbuy.imb", 13);
  ListBoxDesc list{};
  ControlDescPlace(&list, kMergerCompanyList, kControlListBox, 4, x + 36, y + 43, 329, 192);
  list.fontNumber = 2;
  list.textColour = 1;
  list.imageName = const_cast<char*>("tbbuillb.imb");
  // The dialogs' list: 7 rows of 293 x 25, the bar right of them, text
  // left, keyboard on, the selection shaded, the bar only when needed.
  list.settings = {7, 4, 4, 293, 25, 2, 0, 2, 0, 305, 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  ListBox* companies = ListBoxCreate(nullptr, &list);
  if (companies) {
    WindowAddControl(w, companies);
    for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
      const Company* c = ActiveCompanyNth(i);
      if (c && static_cast<int32_t>(c->id) != g_MergerOffer.offering)
        ListBoxAppend(companies, c->name, static_cast<int32_t>(c->id));
    }
    ListBoxUpdateScrollBar(companies);
  }
  AddText(w, kPriceLine, x, y + 250, kTextWidth, 20, GetText(kTextPrice), 0);
  ScrollBarDesc bar{};
  bar.id = kMergerPriceBar;
  bar.type = kControlScrollBar;
  bar.layer = 4;
  bar.x = static_cast<int16_t>(x + 68);
  bar.y = static_cast<int16_t>(y + 264);
  bar.imageColour = kImageColourNone;
  bar.imageName = const_cast<char*>("horsb_2.imb");
  bar.range = 1;
  bar.step = 10;
  bar.horizontal = 1;
  bar.arrowKeys = 1;
  if (ScrollBar* b = ScrollBarCreate(nullptr, &bar)) WindowAddControl(w, b);
  AddText(w, kMergerSummary, x, y + 300, kTextWidth, 140, "", 2);
  WindowSendMessage(w, 141, kMergerPriceBar, reinterpret_cast<uintptr_t>(&PriceMoved), 0);
  WindowSendMessage(w, 127, kMergerCompanyList, reinterpret_cast<uintptr_t>(&TargetChosen), 0);
  // The first company is the target the dialog starts with.
  if (companies && ListBoxCount(companies) > 0) {
    const int32_t first = companies->ids[0];
    if (first != g_MergerOffer.target) MergerSelectTarget(first);
    ++SfxQuietCount;
    WindowSendMessage(w, 102, kMergerCompanyList, 0, 0);
    --SfxQuietCount;
  }
  PriceFromTheStart();
}

int MergerOfferFilter(Window*, UiMessage* msg) {
  if (msg->code != 203 || msg->a != 102) return 1;
  // The figures as they stand now, before any check of them: the game may
  // have moved the cash, the share count or the price under the box.
  const bool moved = MergerRebaseOffer();
  if (g_Box) {
    RepaintHold hold;
    char line[256];
    CashLine(line, sizeof line);
    WindowSendMessage(g_Box, 113, kMergerCashLine, reinterpret_cast<uintptr_t>(line), 0);
    WindowSendMessage(g_Box, 119, kMergerPriceBar, static_cast<uintptr_t>(g_MergerOffer.base + 1), 0);
    WindowSendMessage(g_Box, 102, kMergerPriceBar, static_cast<uintptr_t>(g_MergerOffer.price - g_MergerOffer.base), 0);
    MergerSetPricePosition(g_MergerOffer.price - g_MergerOffer.base);
    ShowSummary();
  }
  UiUpdateScreen(1, 0);
  if (moved) {
    // The player is told why before anything is sent.
    const Company* target = LiveCompany(g_MergerOffer.target);
    char money[40], text[512];
    FormatMoney(money, sizeof money, 2, 11, g_MergerOffer.price);
    FormatText(text, sizeof text, GetText(kTextPriceMoved), target ? target->name : "", money);
    ShowMessageBox(text, 1);
    return 0;
  }
  return MergerConfirmOffer() ? 1 : 0;
}

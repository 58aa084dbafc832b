/*
 * Runs a modal purchase window for one station and leaves the chosen improvements as a bit mask.
 * The dialog lists what the station is offered, and the list's callbacks draw each row, make and
 * delete its check box and record the highlighted item. The window procedure turns ticks into
 * shared check states, and on Buy tests the ticked set, or the highlighted item if nothing is
 * ticked, against the purchase limits. Nothing is bought here: the mask stays in a global for the
 * caller. The game keeps ticking under the window, so the station is looked up by id at each use.
 */
#include "screens/stations/station_buy.h"

#include <cstdio>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/finance/finance_limits.h"
#include "engine/draw/bitmap.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "sim/clock/game_tick.h"
#include "sim/stations/station.h"
#include "sim/stations/station_improvement.h"
#include "sim/stations/station_purchase.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

uint32_t StationBuyChosenBits = 0;
// Indexed by improvement bit number, which is also the item number of a list row, not by the row's
// position in the list.
uint32_t StationBuyChecks[30] = {};
int32_t StationBuyHighlighted = -1;

namespace {

constexpr const char* kLayout = "buildbuy.win";
constexpr const char* kCheckSet = "buildbuy.imb";
// An item number is added to the two bases, so item 3 has its name in text 1046 and its
// description in 1079; both text runs must stay in bit order.
constexpr int32_t kTextCheckStatus = 2260, kTextNameBase = 1043, kTextDescriptionBase = 1076;
constexpr int32_t kTextPriceTicked = 2704, kTextPrice = 137;
constexpr int kListFont = 2;

Station* g_BuyStation = nullptr;
uint32_t g_BuyStationId = 0;
// Set only while the dialog has its window; the highlight callback is handed no window and finds
// it here.
Window* g_BuyWindow = nullptr;

// The station the window is for, looked up again: the world runs under it.
// Gone, or no longer this company's, the window buys nothing.
Station* BuyStation() {
  if (!g_BuyStationId || !StationIsLive(g_BuyStationId)) return nullptr;
  Station* s = GetStation(g_BuyStationId);
  // The company number is signed and the owner unsigned, so zero and negative numbers are ruled
  // out before the cast.
  if (s->deleted || g_CurrentCompanyId <= 0 || s->owner != static_cast<uint32_t>(g_CurrentCompanyId)) return nullptr;
  return s;
}

// Bit n stands for item n: ticks on items 0 and 3 give 1 + 8 = 9.
uint32_t TickedBits() {
  uint32_t bits = 0;
  for (int n = 0; n < kStationImprovementCount; ++n)
    if (StationBuyChecks[n]) bits |= 1u << n;
  return bits;
}

// Rounds to the nearest thousand: 1,499 gives 1,000 and 1,500 gives 2,000. The sum is done in 64
// bits so that adding 500 cannot overflow.
int32_t Thousands(int32_t v) { return static_cast<int32_t>((static_cast<int64_t>(v) + 500) / 1000 * 1000); }

void Money(char* out, size_t size, double v) { FormatMoney(out, size, 2, 20, v); }

void Redraw(uint32_t id) {
  if (g_BuyWindow) WindowSendMessage(g_BuyWindow, 150, id, 0, 0);
}

// The pairs of which one tick clears the other.
int Partner(int n) {
  // The table must stay symmetric, so that whichever of a pair is ticked last wins.
  switch (n) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 4;
    case 4: return 3;
    case 5: return 6;
    case 6: return 5;
    case 15: return 16;
    case 16: return 15;
    default: return -1;
  }
}

// Sends every state rather than the one clicked, because a tick may also have cleared its partner;
// the screen is updated once after the loop.
void SetChecks() {
  ++RepaintHoldCount;
  for (int n = 0; n < kStationImprovementCount; ++n)
    WindowSendMessage(g_BuyWindow, 121, kStationBuyCheckBase + n, StationBuyChecks[n], 0);
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

// Selects row 1, then row 0, then the former row, so the highlight callback sets the highlighted
// item again. With row 3 selected the order is 1, 0, 3; with none it ends on row 0. The former row
// is read first because these messages move the selection.
void Reselect() {
  ListBox* list = static_cast<ListBox*>(WindowFindControl(g_BuyWindow, kStationBuyList));
  const int former = list ? list->selected : 0;
  ++SfxQuietCount;
  for (int row : {1, 0, former < 0 ? 0 : former}) WindowSendMessage(g_BuyWindow, 102, kStationBuyList, static_cast<uintptr_t>(row), 0);
  --SfxQuietCount;
  Redraw(kStationBuyInfo);
}

// Buy: the chosen bits, or the window stays open with the reason.
bool Buy() {
  // Cleared first, so that every early return of true closes the window with nothing chosen.
  StationBuyChosenBits = 0;
  Station* s = BuyStation();
  if (!s || g_CurrentCompanyId <= 0) return true;
  uint32_t bits = TickedBits();
  // Ticks take precedence over the highlight, which counts only when nothing is ticked: item 4
  // highlighted alone gives 16. Dropping the highlight here is why a refusal has to reselect.
  if (bits) StationBuyHighlighted = -1;
  if (!bits && StationBuyHighlighted >= 0) bits = 1u << StationBuyHighlighted;
  if (!bits) return true;
  const int32_t refusal = StationPurchaseRefusal(s, bits);
  if (refusal == kTextStationCashShort) {
    Reselect();
    ShowMessageBox(GetText(kTextStationCashShort), 1);
    return false;
  }
  if (refusal == kTextStationNoRoom) {
    // As for a short purse: the highlight comes back with its words and price.
    Reselect();
    ShowMessageBox(GetText(kTextStationNoRoom), 1);
    return false;
  }
  if (refusal != 0) return true;  // nothing the command would take
  // Recorded only after the whole set has passed the limits together.
  StationBuyChosenBits = bits;
  return true;
}

}  // namespace

int32_t StationImprovementDialog(Station* station) {
  g_BuyStation = station;
  g_BuyStationId = station ? station->id : 0;
  StationBuyChosenBits = 0;
  // Must come before the rows are added, since a new check box takes its state from here.
  std::memset(StationBuyChecks, 0, sizeof StationBuyChecks);
  const uint32_t offered = station ? StationImprovementsOffered(station) : 0;
  if (!offered) {
    ShowMessageBox(GetText(kTextStationNothingToBuy), 1);
    return 0;
  }
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 130, 98, kLayout);
  g_BuyWindow = w;
  StationBuyHighlighted = -1;
  // The callbacks are installed before any row is added, so the first rows already get their
  // drawing and check boxes.
  WindowSendMessage(w, 128, kStationBuyList, reinterpret_cast<uintptr_t>(&StationBuyRowDraw), 0);
  WindowSendMessage(w, 127, kStationBuyList, reinterpret_cast<uintptr_t>(&StationBuyHighlight), 0);
  WindowSendMessage(w, 134, kStationBuyList, reinterpret_cast<uintptr_t>(&StationBuyRowCreate), 0);
  WindowSendMessage(w, 135, kStationBuyList, reinterpret_cast<uintptr_t>(&StationBuyRowDelete), 0);
  // The bit number travels with the row as its item: an offer of 10 (bits 1 and 3) makes two rows
  // with items 1 and 3.
  for (int n = 0; n < kStationImprovementCount; ++n)
    if (offered & (1u << n)) WindowSendMessage(w, 146, kStationBuyList, reinterpret_cast<uintptr_t>(""), static_cast<uint32_t>(n));
  ++SfxQuietCount;
  WindowSendMessage(w, 102, kStationBuyList, 0, 0);
  --SfxQuietCount;
  WindowSendMessage(w, 128, kStationBuyInfo, reinterpret_cast<uintptr_t>(&StationBuyInfoDraw), 0);
  UiDoModal(w, StationBuyProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_BuyWindow = nullptr;
  g_BuyStation = nullptr;
  StationBuyHighlighted = -1;
  return StationBuyChosenBits != 0 ? 1 : 0;
}

int StationBuyProc(Window*, UiMessage* m) {
  GameTick();
  // Control ids map straight to items, so id 3345 is item 5; the range test keeps the array index
  // within bounds.
  if (m->code == 202 && m->a >= kStationBuyCheckBase && m->a < kStationBuyCheckBase + kStationImprovementCount) {
    const int n = static_cast<int>(m->a - kStationBuyCheckBase);
    StationBuyChecks[n] = m->b ? 1 : 0;
    const int other = Partner(n);
    if (StationBuyChecks[n] && other >= 0) StationBuyChecks[other] = 0;
    SetChecks();
    Redraw(kStationBuyInfo);
    return 0;
  }
  // A 202 from the list itself buys just as the Buy button does.
  const bool buy = (m->code == 203 && m->a == kStationBuyButtonBuy) || (m->code == 202 && m->a == kStationBuyList);
  if (m->code == 203 && m->a == kStationBuyButtonCancel) {
    StationBuyChosenBits = 0;
    // Both closing paths rewrite the message to code 201, with a telling whether anything was
    // chosen.
    m->code = 201;
    m->a = 0;
    return 1;
  }
  if (buy) {
    if (Buy()) {
      m->code = 201;
      m->a = StationBuyChosenBits != 0;
      return 1;
    }
    return 0;
  }
  return 1;
}

void StationBuyRowDraw(int, int, const char*, int item, int x, int y, int w, int, int) {
  if (item < 0 || item >= kStationImprovementCount) return;
  Font* font = ControlLoadFont(kListFont);
  if (!font) return;
  // The 22 pixels on the left leave room for the check box, which is 21 wide.
  DrawText(font, &ScreenBitmap, GetText(kTextNameBase + item), x + 22, y + 5, w - 32, 12, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  ResRelease(font);
}

void StationBuyRowCreate(ListBox* list, int, int item, int x, int y, int, int) {
  if (!list || !list->window || item < 0 || item >= kStationImprovementCount) return;
  ToggleDesc d{};
  ControlDescPlace(&d, kStationBuyCheckBase + item, kControlToggleButton, list->layer + 1, x, y, 21, 22);
  d.imageName = const_cast<char*>(kCheckSet);
  d.statusText = const_cast<char*>(GetText(kTextCheckStatus));
  d.uncheckedFrame = 0;
  d.checkedFrame = 1;
  // Taken from the shared states, so a row that is deleted and created again keeps its tick.
  d.checked = StationBuyChecks[item];
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(list->window, t);
}

void StationBuyRowDelete(ListBox* list, int, int item) {
  if (!list || !list->window || item < 0 || item >= kStationImprovementCount) return;
  const uint32_t id = kStationBuyCheckBase + static_cast<uint32_t>(item);
  WindowDeleteControls(list->window, id, id, nullptr);
}

void StationBuyHighlight(int, int item) {
  if (item < 0 || item >= kStationImprovementCount || !g_BuyWindow) return;
  // Stored before the redraws, because the info panel reads the highlighted item from here.
  StationBuyHighlighted = item;
  char name[32];
  StationImprovementImageName(name, sizeof name, item);
  WindowSendMessage(g_BuyWindow, 114, kStationBuyPicture, reinterpret_cast<uintptr_t>(name), 0);
  Redraw(kStationBuyPicture);
  Redraw(kStationBuyInfo);
}

void StationBuyInfoDraw(int, int, int, int, int x, int y, int w, int, int) {
  const int n = StationBuyHighlighted;
  Station* s = BuyStation();
  if (n < 0 || n >= kStationImprovementCount || !s) return;
  Font* font = ControlLoadFont(kListFont);
  if (!font) return;
  char text[1024];
  std::snprintf(text, sizeof text, "%s\n\n%s", GetText(kTextNameBase + n), GetText(kTextDescriptionBase + n));
  DrawText(font, &ScreenBitmap, text, x + 26, y + 220, w - 52, 173, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  if (!g_MapEditorFlag) {
    char price[32], total[32], cash[32] = "";
    Money(price, sizeof price, Thousands(StationImprovementsCost(s, 1u << n)));
    Money(total, sizeof total, Thousands(StationImprovementsCost(s, TickedBits())));
    if (g_CurrentCompanyId > 0 && CompanyIsLive(static_cast<uint32_t>(g_CurrentCompanyId))) {
      const double c = CompanyBalanceItem(GetCompany(static_cast<uint32_t>(g_CurrentCompanyId)), kBalanceCash);
      // Cash is cut down to whole thousands, not rounded like the prices: 12,999 shows as 12,000.
      Money(cash, sizeof cash, static_cast<double>(static_cast<int64_t>(c / 1000)) * 1000);
    }
    // The total of all ticks appears only when the highlighted item is itself ticked; otherwise
    // the text takes just its price and the cash.
    if (StationBuyChecks[n])
      FormatText(text, sizeof text, GetText(kTextPriceTicked), price, total, cash);
    else
      FormatText(text, sizeof text, GetText(kTextPrice), price, cash);
    DrawText(font, &ScreenBitmap, text, x + 26, y + 360, w - 52, 173, 0, 0, 1, 0, 0, 0, 0, 0, 0);
  }
  ResRelease(font);
}

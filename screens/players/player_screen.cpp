/*
 * Shows one player as a book, two pages to a spread, and answers its links and buttons.
 * PlayerScreenBuild settles which player is selected, loads the big portrait and registers the two
 * page callbacks, which both end in PageDraw. PageDraw paints each page into its own bitmap and
 * creates the page's text links while doing so; PlayerScreenProc later receives their ids. The
 * selected player, the spread number and the big portrait are shared by all of this. A change to
 * the player or spread must therefore remove the old links and invalidate the pages, so that the
 * next paint creates the right ones.
 */
#include "screens/players/player_screen.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "economy/company_assets.h"
#include "economy/market/holdings.h"
#include "economy/market/share_price.h"
#include "economy/player.h"
#include "economy/player_edits.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/manager/figures_day.h"
#include "screens/manager/screen_manager.h"
#include "screens/players/player_identity.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/commands/construction_rules.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

// Survives leaving the screen; PlayerScreenBuild puts it back to 0 when the selected player has
// too few pages for it.
int32_t PlayerScreenSpread = 0;

namespace {

constexpr int kMode = 5;
constexpr uint32_t kLeftPage = 1001, kRightPage = 1002, kPortraitArea = 1005;
// Twelve rows of 19 pixels starting at 123 end at 351. The page count and the row range in
// PageDraw both rest on this number.
constexpr int kHoldingsPerPage = 12;

// The big portrait of the selected player while screen 5 holds it.
ImageList* g_BigPortrait = nullptr;

Window* Win() { return ScreenWindow(kMode); }
// An inactive player counts as no selection, so callers need only test for null.
Player* Selected() {
  Player* p = LivePlayer(g_SelectedPlayerId);
  return p && p->active ? p : nullptr;
}
void Invalidate(uint32_t id) {
  if (Window* w = Win())
    if (Control* c = WindowFindControl(w, id)) c->Invalidate();
}
uint32_t g_PagesDrawnDay = 0;

void InvalidatePages() {
  Invalidate(kLeftPage);
  Invalidate(kRightPage);
}
// The links are controls of the window, so they would outlive the page that made them. The
// identity link's id 1081 lies outside the 2800 range and needs its own call.
void ClearLinks() {
  if (Window* w = Win()) {
    WindowDeleteControls(w, 2800, 2899, nullptr);
    WindowDeleteControls(w, 1081, 1081, nullptr);
  }
}

// Clears the pointer after the release, so a second call does nothing. PlayerScreenBuild also
// installs this function as g_PlayerPortraitRelease.
void ReleasePortrait() {
  if (g_BigPortrait) ResRelease(g_BigPortrait);
  g_BigPortrait = nullptr;
}

std::string Money(int style, double v) {
  char b[64];
  FormatMoney(b, sizeof b, style, sizeof b - 1, v);
  return b;
}
// Stops at the field's size, since a completely filled field may have no terminator.
std::string Name(const char* s, size_t n) { return std::string(s, strnlen(s, n)); }

void Text(Font* f, Bitmap* page, const std::string& t, int x, int y, int w, int h, int colour, int hj, int vj) {
  DrawText(f, page, t.c_str(), x, y, w, h, colour, hj, vj, 1, x, y, x + w - 1, y + h - 1, 0);
}

void FirstPage(Font* f, Bitmap* page, const Player* p, int ox, int oy, int w, int h) {
  if (g_BigPortrait) CompanyPageImageCentred(page, g_BigPortrait, 0, 9, 45, w - 18, 260);
  // The name starts at 53, so a narrow page leaves it w - 53 pixels; on wider pages it stops at
  // 203.
  Text(f, page, Name(p->name, sizeof p->name), 53, 313, 203 < w - 53 ? 203 : w - 53, 26, 3, 0, 0);
  // Both links are placed up from the page's bottom edge, with the cash link 23 pixels above the
  // identity link. Where an edit is not allowed, its link is simply not created.
  if (PlayerIdentityEditAllowed(p, g_CurrentPlayerId))
    AddPageTextLink(f, page, GetText(2911), ox, oy, 0, h - 25, w, 19, 0, 0, GetText(2912), 1081);
  if (PlayerCashEditAllowed())
    AddPageTextLink(f, page, GetText(298), ox, oy, 0, h - 48, w, 19, 0, 0, GetText(299), 2802);
}

void SecondPage(Font* f, Bitmap* page, const Player* p, int ox, int oy, int w, int h) {
  const double cash = p->cash, held = PlayerHoldingsValue(p, 0);
  const char* cc = cash < 0 ? "[C5]" : "[C3]";
  std::string t = std::string("{[HJC]") + GetText(105) + "}\n";
  // A chaired company that is gone or no longer active reads the same as chairing none.
  const Company* chaired = LiveCompany(p->chaired_company);
  if (chaired && chaired->active) {
    char line[256];
    FormatText(line, sizeof line, GetText(212), Name(chaired->name, sizeof chaired->name).c_str());
    t += line;
  } else {
    t += GetText(106);
  }
  t += "\n\n\n";
  t += std::string(GetText(107)) + ":\n";
  t += std::string("{[HJL]") + GetText(31) + ":}{[HJR]" + cc + Money(1, cash) + " }\n";
  t += std::string("{[HJL]") + GetText(42) + ":}{[U1][HJR]" + (held < 0 ? "[C5]" : "[C3]") + "   " + Money(1, held) + " }\n";
  // Each figure takes its colour from its own sign: cash of -50 with holdings of 120 prints the
  // cash in C5 and the total of 70 in C3.
  t += std::string("{[HJL]") + GetText(139) + ":}{[HJR]" + (cash + held < 0 ? "[C5]" : "[C3]") + Money(1, cash + held) +
       " }\n";
  if (g_GameState.margin_checks)
    t += std::string("\n{[HJL]") + GetText(2261) + ":}{[HJR]" + Money(1, PlayerMarginValue(p) + cash) + " }\n";
  t += "\n";
  t += std::string(GetText(108)) + ":\n";
  t += "{[HJC]" + Name(p->biography, sizeof p->biography) + "}\n";
  Text(f, page, t, 15, 15, w - 30, h - 30, 3, 0, 0);
  // More than two pages means there is at least one holding, so the link to the next spread has
  // somewhere to go.
  if (PlayerScreenPageCount(p) > 2)
    AddPageTextLink(f, page, GetText(301), ox, oy, 0, h - 25, w, 19, 0, 0, GetText(302), 2801);
}

// Draws the holdings ranked first up to but not including last, counted from 0. Rows are placed
// relative to first, so every page starts at the same height.
void HoldingsPage(Font* f, Bitmap* page, const Player* p, int first, int last, int w) {
  Text(f, page, std::string("{[HJC]") + GetText(40) + "}\n", 15, 45, w - 30, 30, 3, 0, 1);
  Text(f, page, std::string("[U2]") + GetText(227), 15, 83, 105, 38, 3, 2, 4);
  // This heading ends 65 pixels short of the right one, matching the [MR65] tag that places the
  // values in the rows below.
  Text(f, page, std::string("[U2]") + GetText(228), w - 15 - 65 - 60, 83, 60, 38, 3, 3, 4);
  Text(f, page, std::string("[U2]") + GetText(229), 15, 83, w - 30, 38, 3, 3, 4);
  for (int j = first; j < last; ++j) {
    // Ranks start at 1 here, hence j + 1.
    const int32_t slot = PlayerNthLargestHolding(p, j + 1, 1);
    Company* c = slot >= 0 ? ActiveCompanyNth(static_cast<uint32_t>(slot)) : nullptr;
    // A rank without a usable company leaves its line blank, because the row position comes from
    // j. The slot test must precede the read of holdings.
    if (!c || slot >= 36) continue;
    const int32_t holding = p->holdings[slot];
    const char* col = holding < 0 ? "[C5]" : "[C3]";
    // The price is widened to double before multiplying, so a large position is not limited by
    // integer range. A negative holding gives a negative value.
    const double value = static_cast<double>(CompanyStockPrice(c, 0, 0)) * holding;
    char pct[32];
    FormatNumber(pct, sizeof pct, 3, sizeof pct - 1, 1,
                 c->shares_outstanding > 0 ? 100.0 * holding / c->shares_outstanding : 0.0);
    // On the second holdings page, first is 12, so j = 14 lands at 123 + 38 = 161.
    const int y = 123 + 19 * (j - first);
    Text(f, page, Name(c->name, sizeof c->name), 15, y, 105, 19, 3, 2, 1);
    const std::string row =
        std::string("{[HJR][MR65]") + col + Money(1, value) + "}{[HJR][MR0]" + col + pct + "%}";
    Text(f, page, row, 15, y, w - 30, 19, 3, 2, 1);
  }
}

void PageDraw(bool right, int x, int y, int w, int h) {
  // Measuring and animation passes are skipped, because drawing here also creates link controls.
  if (MeasureMode || AnimationPass || w <= 0 || h <= 0 || !ScreenBitmap.pixels) return;
  // Marks the links created below as belonging to this page: 2 for left, 3 for right, the owners
  // PlayerScreenBuild registers. It goes back to -1 at the end.
  PageLinkOwner = right ? 3 : 2;
  const uint32_t clip = ClipMode;
  // The page bitmap has its own coordinates, in which the screen's clip would cut the wrong area.
  ClipMode = 0;
  Bitmap page;
  PageBitmapCreate(&page, w, h);
  Font* f = CompanyPageFont();
  // Spreads are even, so the left page has number n and the right n + 1; with spread 2 they are
  // pages 2 and 3.
  const int32_t n = PlayerScreenSpread + (right ? 1 : 0);
  if (const Player* p = Selected()) {
    if (n == 0) {
      FirstPage(f, &page, p, x, y, w, h);
    } else if (n == 1) {
      SecondPage(f, &page, p, x, y, w, h);
    } else {
      const int32_t total = PlayerCountHoldings(p, 1);
      // With 20 holdings, page 3 covers 12 to 20 and page 4 would start at 24, past the end, so it
      // draws no rows.
      const int first = (n - 2) * kHoldingsPerPage;
      const int last = (n - 1) * kHoldingsPerPage < total ? (n - 1) * kHoldingsPerPage : total;
      if (first < last) HoldingsPage(f, &page, p, first, last, w);
      if (n == 2) AddPageTextLink(f, &page, GetText(303), x, y, 0, h - 25, w, 19, 0, 0, GetText(304), 2800);
      // Offered on the right page only, and only when another page follows: page 3 of a five-page
      // book has it, page 3 of a four-page book does not.
      if (right && n + 1 < PlayerScreenPageCount(p))
        AddPageTextLink(f, &page, GetText(301), x, y, 0, h - 25, w, 19, 0, 0, GetText(302), 2801);
    }
  }
  // Drawn after the contents so that it lies over them, and released at once.
  if (ImageList* edge = ResLoadImage("playrdtl.imb")) {
    CompanyPageImageAt(&page, edge, 0, 0, 0);
    ResRelease(edge);
  }
  // Back on the screen the paint's clip holds again.
  ClipMode = clip;
  BlitTransparent(&page, &ScreenBitmap, 0, 0, x, y, w, h);
  // Frees what PageBitmapCreate made. A return added between the two would leak the pixels and
  // leave ClipMode and PageLinkOwner changed.
  BitmapFreePixels(&page);
  PageLinkOwner = -1;
}

// Finds the sound by name, ignoring case, and plays the first match; an unknown name stays silent.
void PlaySound(const char* name) {
  SimTrace("PlayerPageSound", 100);
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, name, sizeof d.name) == 0) {
      SfxPlay(&d, 0, 100, -1, 0);
      return;
    }
}

// The next or previous active player in pool order, at most 1000 steps.
int32_t StepPlayer(bool forward) {
  if (!g_PlayerPool) return g_SelectedPlayerId;
  uint32_t id = g_SelectedPlayerId > 0 ? static_cast<uint32_t>(g_SelectedPlayerId) : PoolFirst(g_PlayerPool);
  if (!id) return g_SelectedPlayerId;
  // The walk wraps round the pool, so without a limit it would never end if no player were active.
  // If the selected player is the only active one, the walk comes back to it.
  for (int step = 0; step < 1000; ++step) {
    id = forward ? PoolNextWrap(g_PlayerPool, id) : PoolPrevWrap(g_PlayerPool, id);
    if (!id) break;
    Player* p = LivePlayer(id);
    if (p && p->active) return static_cast<int32_t>(id);
  }
  return g_SelectedPlayerId;
}

// Gives the selected station if the current company owns it, otherwise that company's first one.
// No company or no selection gives 0, which the caller answers with a message.
int32_t OwnStation() {
  Company* local = CurrentCompany();
  if (!local) return 0;
  if (g_SelectedStationId == 0) return 0;
  if (Station* s = LiveStation(g_SelectedStationId))
    if (s->owner == local->id && !s->deleted) return g_SelectedStationId;
  return static_cast<int32_t>(CompanyStationNext(local, 0));
}
int32_t OwnTrain() {
  Company* local = CurrentCompany();
  if (!local) return 0;
  if (g_SelectedTrainId == 0) return 0;
  if (Train* t = LiveTrain(g_SelectedTrainId))
    if (t->owner == local->id) return g_SelectedTrainId;
  return static_cast<int32_t>(CompanyTrainNext(local, 0));
}

// Replaces a dead or inactive selected company with the first active one, and shows a message when
// there is none.
void ToCompanyScreen() {
  Company* c = LiveCompany(g_SelectedCompanyId);
  if (!c || !c->active) {
    Company* first = ActiveCompanyNth(0);
    g_SelectedCompanyId = first ? static_cast<int32_t>(first->id) : 0;
  }
  if (g_SelectedCompanyId == 0) return void(ShowMessageBox(GetText(336), 1));
  SetScreen(4, 1);
}

}  // namespace

void PlayerBigPortraitName(char* out, int size, uint32_t stored) {
  const int32_t n = PlayerPortraitShown(stored);
  // Numbers below ten are padded to two digits: 7 gives "bigp07.imb" and 23 gives "bigp23.imb".
  std::snprintf(out, static_cast<size_t>(size), "bigp%s%d.imb", n < 10 ? "0" : "", n);
}

int32_t PlayerScreenPageCount(const Player* p) {
  if (!p) return 2;
  const int32_t h = PlayerCountHoldings(p, 1);
  // Rounds up to whole pages: no holdings give 2 pages, 12 give 3 and 13 give 4.
  return 2 + (h + kHoldingsPerPage - 1) / kHoldingsPerPage;
}

void PlayerScreenLoadPortrait(int redraw) {
  if (redraw) InvalidatePages();
  ReleasePortrait();
  const Player* p = Selected();
  char name[32];
  PlayerBigPortraitName(name, sizeof name, p ? p->portrait : 0);
  // Looks in the pack before loading. If the picture is missing the pointer stays null and the
  // first page is drawn without it.
  if (name[0] && PackHasItemNamed(name)) g_BigPortrait = ResLoadImage(name);
}

void PlayerScreenBuild() {
  Window* w = Win();
  if (!w) return;
  // Holds repainting until the matching decrement at the end; the early return above comes before
  // it on purpose.
  ++RepaintHoldCount;
  UiInvalidateScreen();
  g_PagesDrawnDay = FiguresDay();
  HoveredPageLink = -1;
  g_PlayerPortraitRelease = ReleasePortrait;
  for (int owner : {2, 3}) PageLinkOwnerSet(owner, {[] { return ScreenWindow(kMode); }, PlayerPageLinkHover});
  if (!Selected()) {
    // Falls back to the current player, then to the first active one, then to 0.
    Player* p = CurrentPlayer();
    if (!p || !p->active) p = ActivePlayerNth(0);
    g_SelectedPlayerId = p ? static_cast<int32_t>(p->id) : 0;
  }
  if (Selected()) {
    PlayerScreenLoadPortrait(0);
    WindowSendMessage(w, 128, kLeftPage, reinterpret_cast<uintptr_t>(&PlayerPageList1Draw), 0);
    WindowSendMessage(w, 128, kRightPage, reinterpret_cast<uintptr_t>(&PlayerPageList2Draw), 0);
  }
  // Must follow the choice of player, since the page count depends on that player's holdings. With
  // nobody selected the count is 2.
  if (PlayerScreenSpread >= PlayerScreenPageCount(Selected())) PlayerScreenSpread = 0;
  // The portrait area belongs to the first spread; the other message takes its visible state away
  // on later ones.
  WindowSendMessage(w, PlayerScreenSpread == 0 ? 101 : 145, kPortraitArea, kStateVisible, 0);
  --RepaintHoldCount;
}

void PlayerScreenLeave() {
  PlayerFreePortrait();
  HoveredPageLink = -1;
}

void PlayerScreenSelect(int32_t player) {
  if (player == g_SelectedPlayerId) return;
  g_SelectedPlayerId = player;
  if (g_CurrentScreenMode == kMode) {
    ++RepaintHoldCount;
    ClearLinks();
    // The new player may have fewer holdings pages than the spread now open, so the book returns
    // to its start before the portrait is loaded.
    if (PlayerScreenSpread >= PlayerScreenPageCount(Selected())) PlayerScreenTurn(0);
    PlayerScreenLoadPortrait(1);
    --RepaintHoldCount;
  }
  UiUpdateScreen(1, 0);
}

// Rejects a negative or unchanged spread but not one past the end; callers check that against
// PlayerScreenPageCount.
void PlayerScreenTurn(int32_t n) {
  if (n == PlayerScreenSpread || n < 0) return;
  if (Window* w = Win()) WindowSendMessage(w, n == 0 ? 101 : 145, kPortraitArea, kStateVisible, 0);
  PlaySound("paget61m.raw");
  PlayerScreenSpread = n;
  InvalidatePages();
  ClearLinks();
  UiUpdateScreen(1, 0);
}

void PlayerScreenSetCash() {
  Player* p = Selected();
  if (!p || !PlayerCashEditAllowed()) return;
  // The id is kept instead of the pointer because the player is looked up again after the input
  // box closes.
  const uint32_t id = p->id;
  char buffer[64];
  FormatNumber(buffer, sizeof buffer, 7, 30, 0, p->cash);
  if (!ShowInputBox(GetText(230), 5, buffer, 30)) return;
  p = LivePlayer(id);
  int32_t amount = 0;
  // Permission is checked again as well. Text that yields no amount, or an amount of 0, sends no
  // command.
  if (!p || !PlayerCashEditAllowed() || !PlayerCashEditAmount(buffer, p->cash, &amount) || amount == 0) return;
  // The cash is not changed here: the change goes through the command queue.
  CmdAdjustPlayerCash c{};
  CommandInit(&c, kCmdAdjustPlayerCash);
  c.player = static_cast<int8_t>(id);
  c.amount = amount;
  CommandSubmit(&c.header);
  ClearLinks();
}

void PlayerPageList1Draw(int, int, int, int, int x, int y, int w, int h, int) { PageDraw(false, x, y, w, h); }
void PlayerPageList2Draw(int, int, int, int, int x, int y, int w, int h, int) { PageDraw(true, x, y, w, h); }

void PlayerPageLinkHover(int id, int, int entering, int, int, int, int) {
  if (PageLinkTrackHover(id, entering)) InvalidatePages();
}

int PlayerScreenProc(UiMessage* m) {
  const uint32_t id = m->a;
  switch (m->code) {
    case 0:
      if (FiguresDayChanged(&g_PagesDrawnDay)) {
        InvalidatePages();
        UiUpdateScreen(1, 0);
      }
      ShowTutorialHint(13);
      return 1;
    case 202:
    case 203:
      // Buttons are reported when released over them.
      if (id == 1072) {
        g_SelectedStationId = OwnStation();
        if (g_SelectedStationId > 0) SetScreen(2, 1);
        else ShowMessageBox(GetText(348), 1);
      } else if (id == 1073) {
        g_SelectedTrainId = OwnTrain();
        if (g_SelectedTrainId > 0) SetScreen(3, 1);
        else ShowMessageBox(GetText(349), 1);
      } else if (id == 1003 || id == 1074) {
        ToCompanyScreen();
      } else if (id == 1004) {
        if (ToolEnabled(kToolEnableStockMarket)) SetScreen(10, 1);
        else ShowMessageBox(GetText(23), 1);
      } else if (m->code == 202) {
        // From here down only 203 counts. The tests above accept both codes, so their place in the
        // chain matters.
        return 1;
      } else if (id == 1079) {
        SetScreen(9, 1);
      } else if (id == 1078) {
        SetScreen(1, 0);
      } else if (id == 1076 || id == 1077) {
        PlayerScreenSelect(StepPlayer(id == 1077));
      } else if (id == 2800 || id == 2801) {
        // One spread is two pages. From spread 2 the links lead to 0 or 4, and 4 is accepted only
        // if the book has at least five pages.
        const int32_t to = PlayerScreenSpread + (id == 2800 ? -2 : 2);
        if (to >= 0 && to < PlayerScreenPageCount(Selected())) PlayerScreenTurn(to);
      } else if (id == 1081) {
        if (Player* p = Selected()) EditPlayerIdentityDialog(p->id);
        // Done whatever the dialog returned: the links are dropped, and the portrait reload also
        // repaints the name and biography.
        ClearLinks();
        PlayerScreenLoadPortrait(1);
        UiUpdateScreen(1, 0);
      } else if (id == 2802) {
        PlayerScreenSetCash();
      } else {
        return 1;
      }
      return 0;
    default:
      return 1;
  }
}

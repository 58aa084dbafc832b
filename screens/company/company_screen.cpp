// The book's frame: state, tabs and pages, the drawing pipeline and the
// screen's message handler. What each page shows is in company_pages.cpp
// (tabs 0, 1, 2, 4) and territory_tab.cpp (tab 3).
#include "screens/company/company_screen.h"

#include <cstring>
#include <initializer_list>

#include "economy/company.h"
#include "economy/company_assets.h"
#include "economy/territory/territory_rights.h"
#include "engine/display/pixel_format.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "screens/company/company_actions.h"
#include "screens/company/company_pages.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/company/territory_tab.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/manager/screen_manager.h"
#include "sim/commands/construction_rules.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

int32_t CompanyScreenTab = 0;
int32_t CompanyScreenPage = 0;
int32_t CompanyScreenManagerBoxOpen = 0;

namespace {

constexpr int kMode = 4;
constexpr uint32_t kLeftPage = 1601, kRightPage = 1602, kBook = 1603, kTabButton = 1604, kTabLabel = 1609;
constexpr uint32_t kMapSpot = 1621, kFirstLink = 2700, kLastLink = 2799;
// The information pop-up kind of a territory.
constexpr uint16_t kTerritoryPopupKind = 8;
constexpr int kCdMisc = 17, kLogos = 43;
constexpr int kTabs = 5;

// Where tab j's label sits while tab k is open.
constexpr int16_t kTabPlaces[kTabs][kTabs][2] = {
    {{830, 115}, {831, 207}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 116}, {831, 207}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 117}, {168, 209}, {832, 299}, {833, 391}, {834, 483}},
    {{167, 118}, {168, 210}, {169, 301}, {833, 391}, {834, 483}},
    {{167, 119}, {168, 211}, {169, 302}, {170, 394}, {834, 483}},
};
constexpr int32_t kTabCaptions[kTabs] = {433, 434, 435, 2369, 437};

// How far each screen column of a page is pushed up: runs of {value, last
// entry}.
constexpr int kCurlEntries = 828;
// Each run begins where the one before it ended: {9, 4} gives 9 to columns 0 to 4, then {8, 16}
// gives 8 to columns 5 to 16. The last entries must therefore rise from run to run, and the final
// one reaches column 827, the table's end.
constexpr uint16_t kCurlRuns[][2] = {
    {9, 4},    {8, 16},  {7, 22},  {6, 36},  {5, 46},  {4, 55},  {3, 71},  {2, 93},  {1, 113}, {0, 160},
    {1, 186},  {2, 204}, {3, 212}, {0, 348}, {1, 365}, {2, 380}, {3, 397}, {4, 415}, {5, 429}, {6, 447},
    {7, 485},  {6, 491}, {5, 501}, {4, 508}, {3, 511}, {2, 515}, {1, 519}, {0, 526}, {1, 528}, {2, 530},
    {3, 533},  {4, 537}, {5, 542}, {6, 545}, {7, 552}, {8, 556}, {9, 568}, {10, 595}, {9, 612}, {8, 625},
    {7, 636},  {6, 647}, {5, 655}, {4, 667}, {3, 676}, {2, 687}, {1, 700}, {0, 827},
};
// Unrolls the runs at compile time. x carries over from one run to the next, and the second bound
// keeps a run that reaches too far from writing past the table.
struct CurlTable {
  uint8_t shift[kCurlEntries] = {};
  constexpr CurlTable() {
    int x = 0;
    for (const auto& run : kCurlRuns)
      while (x <= run[1] && x < kCurlEntries) shift[x++] = static_cast<uint8_t>(run[0]);
  }
};
constexpr CurlTable kCurl;
// Column 569 is the first of the tens, right after {9, 568}, so an edit that moves that boundary
// later breaks the build.
static_assert(kCurl.shift[827] == 0 && kCurl.shift[569] == 10 && kCurl.shift[0] == 9, "the curl runs");

// The territory map's pop-up as the pointer last left it.
Window* BookWindow() { return ScreenWindow(kMode); }
// Null both when the book has no window and when the window lacks the control. The map's hot spot
// and the links come and go, so the result must be tested.
Control* Find(uint32_t id) {
  Window* w = BookWindow();
  return w ? WindowFindControl(w, id) : nullptr;
}
void Invalidate(uint32_t id) {
  if (Control* c = Find(id)) c->Invalidate();
}
void InvalidatePages() {
  Invalidate(kLeftPage);
  Invalidate(kRightPage);
}

int32_t CurrentYear() { return g_GameState.date.year; }

// The curl entry of a screen column; columns past the table are flat.
uint8_t CurlAt(int column) { return column >= 0 && column < kCurlEntries ? kCurl.shift[column] : 0; }

// The screen rectangle of the territory map picture while its hot spot is
// there; the model's hit test maps points through it.
bool MapPictureRect(int32_t* left, int32_t* top, int32_t* width, int32_t* height) {
  // Without the hot spot the four outputs are left unwritten, so a caller may read them only after
  // true.
  Control* c = Find(kMapSpot);
  if (!c || !c->window) return false;
  *left = c->window->x + c->x;
  *top = c->window->y + c->y;
  *width = c->w;
  *height = c->h;
  return true;
}

// Which procedure draws page index p of the open tab, and its argument.
CompanyPageProc PageProcOf(int32_t p, bool right, int* arg) {
  // The year pages count back from the current game year. The ranges here must agree with
  // CompanyScreenPageCount, which decides how many pages can be reached.
  const int32_t y = CurrentYear();
  const Company* c = SelectedCompany();
  const bool local = c && static_cast<int32_t>(c->id) == g_CurrentCompanyId;
  switch (CompanyScreenTab) {
    // Goals are shown for the local company only, and that moves the year pages along: in its own
    // book the current year is page 4 and last year page 5, in another company's book they are
    // pages 2 and 3.
    case 0:
      if (p < 2) {
        *arg = p;
        return DrawOverviewPage;
      }
      if (local && p < 4) {
        *arg = p - 2;
        return DrawGoalsPage;
      }
      *arg = y - (p - (local ? 4 : 2));
      return DrawYearStatsPage;
    // Page 0 holds the lifetime figures. After it both formulas come to y + 1 - p: page 1 is the
    // current year, page 2 the year before, page 3 the one before that.
    case 1:
      *arg = right ? y - (p - 1) : (p == 0 ? kLifetimeYear : y + 1 - p);
      return DrawIncomeStatementPage;
    case 2:
      *arg = y - p;
      return DrawBalanceSheetPage;
    case 3:
      *arg = p;
      return DrawTerritoryPage;
    case 4:
      *arg = p;
      return DrawFinancePage;
    default:
      return nullptr;
  }
}

void PageDraw(bool right, int x, int y, int w, int h) {
  if (MeasureMode || AnimationPass || w <= 0 || h <= 0 || !ScreenBitmap.pixels) return;
  // AddPageTextLink finds the window for its hot spots through this owner, so it must be set
  // before a page procedure runs. Both values lead to the company window; the -1 at the end makes
  // links drawn outside a page paint get no hot spot.
  PageLinkOwner = right ? 1 : 0;
  const uint32_t clip = ClipMode;
  ClipMode = 0;
  Bitmap page;
  PageBitmapCreate(&page, w, h);

  const Company* company = SelectedCompany();
  // Both images have fixed places on the screen; subtracting the page's origin turns them into
  // places on the page bitmap.
  CompanyPageImageAt(&page, g_SharedImages[kCdMisc].images, 0, (right ? 567 : 230) - x, 117 - y);
  if (company)
    CompanyPageImageCentred(&page, g_SharedImages[kLogos].images, company->logo_slot, (right ? 662 : 325) - x, 111 - y,
                            40, 40);

  // An odd page count leaves the last right page without contents: a balance sheet with one page
  // in all draws page 0 only. The territory tab is drawn whatever the count says.
  const int32_t index = CompanyScreenPage + (right ? 1 : 0);
  if (company && (index < CompanyScreenPageCount() || CompanyScreenTab == 3)) {
    int arg = 0;
    if (CompanyPageProc proc = PageProcOf(index, right, &arg)) {
      // The two statement tabs start 10 pixels lower on the right page. The height gives up the
      // same amount, so the text area still ends at the page's foot.
      const int top = right && (CompanyScreenTab == 1 || CompanyScreenTab == 2) ? 50 : 40;
      proc(&page, x, y, arg, 0, top, w, h - top);
    }
  }
  Font* font = CompanyPageFont();
  if (!right && CompanyScreenCanPageBack())
    AddPageTextLink(font, &page, GetText(303), x, y, 0, h - 25, w, 19, 0, 0, GetText(304), 2700);
  if (right && CompanyScreenCanPageForward())
    AddPageTextLink(font, &page, GetText(301), x, y, 0, h - 25, w, 19, 0, 0, GetText(302), 2701);

  // The curl: the left page reads the table 26 columns further on.
  uint8_t amounts[1024];
  const int columns = w < 1024 ? w : 1024;
  // The table is read by screen column, not by page column, so moving a page changes the part of
  // the curve it takes. With x at 200, the first column of a left page reads entry 226, that of a
  // right page entry 200.
  for (int i = 0; i < columns; ++i) amounts[i] = CurlAt(x + i + (right ? 0 : 26));
  ShiftColumns(&page, 0, 0, columns - 1, h - 1, amounts);

  // Back on the screen the paint's clip holds again: boxes above the book
  // keep their pixels.
  ClipMode = clip;
  BlitTransparent(&page, &ScreenBitmap, 0, 0, x, y, w, h);
  BitmapFreePixels(&page);
  PageLinkOwner = -1;
}

void TabLabelDraw(int k, int x, int y, int w, int h) {
  if (MeasureMode || AnimationPass) return;
  Font* font = g_GameDataFonts[0];
  if (!font) return;
  // The open tab's label and those after it stand at the right edge and take 1; the earlier ones,
  // which kTabPlaces puts at the left edge, take 3. With tab 2 open, labels 0 and 1 get 3.
  DrawTextRotated(font, &ScreenBitmap, GetText(kTabCaptions[k]), x, y, w, h, 0, 0, 0, 1, x, y, x + w - 1, y + h - 1, 0,
                  CompanyScreenTab <= k ? 1 : 3);
}

// The local company's first own station or train when the selection is not
// one of its own; 0 when it has none.
int32_t OwnSelection(int32_t selected, bool stations) {
  Company* local = CurrentCompany();
  if (!local) return 0;
  if (stations) {
    if (Station* s = LiveStation(selected))
      if (s->owner == local->id) return selected;
    return static_cast<int32_t>(CompanyStationNext(local, 0));
  }
  if (Train* t = LiveTrain(selected))
    if (t->owner == local->id) return selected;
  return static_cast<int32_t>(CompanyTrainNext(local, 0));
}

// The next active company from the selection in pool order, wrapping; the
// selection stays when none is met within 1001 steps.
int32_t StepCompany(bool forward) {
  if (!g_CompanyPool) return g_SelectedCompanyId;
  uint32_t id = g_SelectedCompanyId > 0 ? static_cast<uint32_t>(g_SelectedCompanyId) : 0;
  // A missing or dead selection is replaced by the pool's first entry as the starting point. The
  // loop steps before it tests, so that entry itself comes up only after a wrap.
  if (id == 0 || !CompanyIsLive(id)) id = PoolFirst(g_CompanyPool);
  if (id == 0) return g_SelectedCompanyId;
  // The cap ends the search in a pool without an active company, where the wrapping step could go
  // round for ever.
  for (int step = 0; step < 1001; ++step) {
    id = forward ? PoolNextWrap(g_CompanyPool, id) : PoolPrevWrap(g_CompanyPool, id);
    if (id == 0) break;
    if (CompanyIsLive(id) && GetCompany(id)->active) return static_cast<int32_t>(id);
  }
  return g_SelectedCompanyId;
}

void ChooseView(int32_t view) {
  if (view == TerritoryView()) return;
  // The hold spans the change of view and the removal of the old view's links, and is released
  // before the one update that shows the result.
  ++RepaintHoldCount;
  SetTerritoryView(view);
  InvalidatePages();
  CompanyScreenClearControls();
  --RepaintHoldCount;
  CompanyPageSound();
  UiUpdateScreen(1, 0);
}

void MapHover(int x, int y) {
  const int32_t t = TerritoryAtMapPoint(x, y);
  const char* text = "";
  // The hot spot itself carries the pop-up: a right press on it opens the
  // pop-up of the kind and id it holds.
  Control* spot = Find(kMapSpot);
  // Cleared first, so that a pointer moving off a territory does not leave the last one's pop-up
  // behind.
  if (spot) spot->infoKind = spot->infoId = 0;
  if (t >= 0) {
    if (spot) {
      spot->infoKind = kTerritoryPopupKind;
      spot->infoId = static_cast<uint16_t>(t);
    }
    if (Territory* territory = LiveTerritory(t)) text = territory->name;
  }
  // One byte longer than the field, so a name that fills it without a terminator is still copied
  // whole and ended.
  char name[sizeof(Territory::name) + 1];
  std::strncpy(name, text, sizeof name - 1);
  name[sizeof name - 1] = 0;
  if (UiSetStatusText(name, 1, 1, 0, -1)) RepaintRequested = 1;
}

// The buttons of the book: tabs, page turns and the other screens; false
// for any other control.
bool PressedButton(uint32_t id) {
  if (id >= kTabButton && id < kTabButton + kTabs) {
    CompanyScreenSetTab(static_cast<int32_t>(id - kTabButton), 1);
  } else if (id == 1614) {
    // Pages turn by a spread of two, which keeps the left index even.
    if (CompanyScreenCanPageBack()) CompanyScreenSetPage(CompanyScreenPage - 2, 0);
  } else if (id == 1615) {
    if (CompanyScreenCanPageForward()) CompanyScreenSetPage(CompanyScreenPage + 2, 0);
  } else if (id == 1617 || id == 1675) {
    SetScreen(5, 1);
  } else if (id == 1618) {
    if (ToolEnabled(kToolEnableStockMarket))
      SetScreen(10, 1);
    else
      ShowMessageBox(GetText(23), 1);
  } else if (id == 1672) {
    // The corrected selection is stored before the screen opens, so that it opens on a station of
    // the local company. With no station it becomes 0 and the message is shown instead; trains
    // below work the same way.
    g_SelectedStationId = OwnSelection(g_SelectedStationId, true);
    if (g_SelectedStationId > 0)
      SetScreen(2, 1);
    else
      ShowMessageBox(GetText(348), 1);
  } else if (id == 1673) {
    g_SelectedTrainId = OwnSelection(g_SelectedTrainId, false);
    if (g_SelectedTrainId > 0)
      SetScreen(3, 1);
    else
      ShowMessageBox(GetText(349), 1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void CompanyScreenBuild() {
  Window* w = BookWindow();
  if (!w) return;
  // Each way out from here has to lower the hold again, the early return without an active company
  // included.
  ++RepaintHoldCount;
  UiInvalidateScreen();
  HoveredPageLink = -1;
  g_TerritoryMapPictureRect = MapPictureRect;
  const int32_t tab = CompanyScreenTab >= 0 && CompanyScreenTab < kTabs ? CompanyScreenTab : 0;
  // CompanyScreenSetTab resets the page to 0, so the page to come back to is kept here and put
  // back at the end.
  const int32_t page = CompanyScreenPage;
  // -1 equals no tab, which gets the call past the test for an unchanged tab; without it the tabs
  // would not be laid out when the screen opens.
  CompanyScreenTab = -1;
  CompanyScreenSetTab(tab, 0);
  for (uint32_t k = 0; k < kTabs; ++k) {
    static const PictureDrawCallback kLabels[kTabs] = {CompanyScreenTab1Draw, CompanyScreenTab2Draw, CompanyScreenTab3Draw,
                                                CompanyScreenTab4Draw, CompanyScreenTab5Draw};
    WindowSendMessage(w, 128, kTabLabel + k, reinterpret_cast<uintptr_t>(kLabels[k]), 0);
  }
  WindowSendMessage(w, 128, kLeftPage, reinterpret_cast<uintptr_t>(&CompanyScreenLeftPageDraw), 0);
  WindowSendMessage(w, 128, kRightPage, reinterpret_cast<uintptr_t>(&CompanyScreenRightPageDraw), 0);
  // The company has to be settled before the page is restored, because the page count depends on
  // it.
  if (g_SelectedCompanyId <= 0) {
    Company* first = ActiveCompanyNth(0);
    if (!first) {
      --RepaintHoldCount;
      return;
    }
    g_SelectedCompanyId = static_cast<int32_t>(first->id);
  }
  // Coming back to the book turns to its page without a sound.
  ++SfxQuietCount;
  // The old page is kept only if it still exists and is a left one: with 5 pages, 4 is kept, while
  // 3 or 6 opens page 0. The force flag makes page 0 rebuild as well, although it is already set.
  CompanyScreenSetPage(page >= 0 && page < CompanyScreenPageCount() && page % 2 == 0 ? page : 0, 1);
  --SfxQuietCount;
  --RepaintHoldCount;
}

void CompanyScreenLeave() {
  // Takes away only this screen's own function; one that has since been put in its place stays.
  if (g_TerritoryMapPictureRect == MapPictureRect) g_TerritoryMapPictureRect = nullptr;
  HoveredPageLink = -1;
}

void CompanyScreenSetTab(int32_t k, int withSound) {
  if (k == CompanyScreenTab || k < 0 || k >= kTabs) return;
  if (withSound) CompanyPageSound();
  // The state is set before the window test, so a tab chosen without a window holds for the next
  // CompanyScreenBuild.
  CompanyScreenPage = 0;
  CompanyScreenTab = k;
  CompanyScreenClearControls();
  Window* w = BookWindow();
  if (!w) return;
  WindowInvalidate(w);
  WindowSendMessage(w, 110, kBook, static_cast<uintptr_t>(k + 3), 0);
  for (int j = 0; j < kTabs; ++j) {
    // Labels from the open tab on sit one pixel below their table place, earlier ones one above.
    // With tab 1 open, label 0 goes to (167, 115) and its button to (164, 111), label 1 to (831,
    // 208) and its button to (828, 202).
    const int X = kTabPlaces[k][j][0], Y = kTabPlaces[k][j][1];
    WindowSendMessage(w, 115, kTabButton + j, static_cast<uintptr_t>(X - 3), static_cast<uint32_t>(Y - 5));
    WindowSendMessage(w, 115, kTabLabel + j, static_cast<uintptr_t>(X), static_cast<uint32_t>(j >= k ? Y + 1 : Y - 1));
  }
  for (uint32_t id : {1619u, 1620u}) WindowSendMessage(w, k == 0 ? 101 : 145, id, kStateVisible, 0);
  InvalidatePages();
  UiUpdateScreen(1, 0);
}

// Without force the same page is left alone; with it the page is rebuilt silently, as the sound
// needs a changed number. n is not checked here: the page buttons ask CanPageBack or
// CanPageForward first, and links 2700 and 2701 are drawn only when these allow it.
void CompanyScreenSetPage(int32_t n, int force) {
  if (n == CompanyScreenPage && !force) return;
  if (n != CompanyScreenPage) CompanyPageSound();
  CompanyScreenPage = n;
  InvalidatePages();
  CompanyScreenClearControls();
  UiUpdateScreen(1, 0);
}

// Has to run whenever page contents change: AddPageTextLink returns an existing control of the
// same id as it is, so a link left over would keep its old place and tip. The next page draw
// creates the links anew.
void CompanyScreenClearControls() {
  Window* w = BookWindow();
  if (!w) return;
  WindowDeleteControls(w, kMapSpot, 65520, nullptr);
  WindowDeleteControls(w, kFirstLink, kLastLink, nullptr);
}

void CompanyScreenRefreshPages(int repaint) {
  InvalidatePages();
  if (repaint) UiUpdateScreen(1, 0);
}

void CompanyScreenSelect(int32_t id) {
  if (id == g_SelectedCompanyId) return;
  ++RepaintHoldCount;
  // The selection changes whichever screen is open, but the pages are touched only in the book's
  // own mode. The refresh gets 0 because the update follows once the hold is down.
  g_SelectedCompanyId = id;
  if (g_CurrentScreenMode == kMode) {
    CompanyScreenClearControls();
    CompanyScreenRefreshPages(0);
  }
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

int32_t CompanyScreenPageCount() {
  const Company* c = SelectedCompany();
  // Past years beside the current one, held between 0 and 10; a founding year ahead of the game
  // date counts as 0.
  int32_t years = c ? CurrentYear() - c->founding_year : 0;
  if (years < 0) years = 0;
  if (years > 10) years = 10;
  switch (CompanyScreenTab) {
    // Two overview pages and the current year make 3; the local company's two goal pages make it
    // 5. Founded three years ago, it has 8 pages, another company 6.
    case 0: return years + (c && static_cast<int32_t>(c->id) == g_CurrentCompanyId ? 5 : 3);
    // The lifetime page and the current year come on top of the past years; the balance sheet
    // below has no lifetime page, hence one less.
    case 1: return years + 2;
    case 2: return years + 1;
    case 3: {
      if (TerritoryView() != 0) return 2;
      const int32_t n = CountShownTerritories();
      // A spread lists ten territories: 10 give 2 pages, 11 give 4, 23 give 6. With none, -1 / 10
      // truncates to 0 and one spread remains.
      const int32_t pages = 2 * ((n - 1) / 10 + 1);
      return pages < 2 ? 2 : pages;
    }
    case 4: {
      const uint32_t bonds = c ? (c->bond_count < 20 ? c->bond_count : 20) : 0;
      // Up to 5 bonds need no page beyond the first two, and each further page takes 12 steps of
      // the count: 6 to 17 bonds give 3 pages, 18 to 20 give 4.
      return bonds > 5 ? static_cast<int32_t>(bonds - 6) / 12 + 3 : 2;
    }
    default: return 5;
  }
}

// Tests the left page of the next spread: with 5 pages, page 2 can go on to 4, but 4 cannot go on
// to 6.
bool CompanyScreenCanPageForward() { return CompanyScreenPage + 2 < CompanyScreenPageCount(); }
bool CompanyScreenCanPageBack() { return CompanyScreenPage >= 1 && (CompanyScreenTab != 3 || TerritoryView() == 0); }

void CompanyScreenFinanceChanged(uint32_t companyId, int clearControls) {
  if (g_CurrentScreenMode != kMode || !BookWindow() || CompanyScreenManagerBoxOpen) return;
  if (g_SelectedCompanyId != static_cast<int32_t>(companyId)) return;
  if (clearControls) CompanyScreenClearControls();
  // The page number stays the same, so force is needed for a rebuild and no page sound is played.
  CompanyScreenSetPage(CompanyScreenPage, 1);
}

// Reads what MapHover last stored in the hot spot. The id is fetched only for a non-zero kind,
// which also keeps a missing spot from being dereferenced.
void CompanyScreenMapPopup(int32_t* kind, int32_t* id) {
  const Control* spot = Find(kMapSpot);
  *kind = spot ? spot->infoKind : 0;
  *id = *kind ? spot->infoId : 0;
}

void CompanyScreenLeftPageDraw(int, int, int, int, int x, int y, int w, int h, int) { PageDraw(false, x, y, w, h); }
void CompanyScreenRightPageDraw(int, int, int, int, int x, int y, int w, int h, int) { PageDraw(true, x, y, w, h); }
// One function per label, each fixing its tab number; the id passed in is not used.
void CompanyScreenTab1Draw(int, int, int, int, int x, int y, int w, int h, int) { TabLabelDraw(0, x, y, w, h); }
void CompanyScreenTab2Draw(int, int, int, int, int x, int y, int w, int h, int) { TabLabelDraw(1, x, y, w, h); }
void CompanyScreenTab3Draw(int, int, int, int, int x, int y, int w, int h, int) { TabLabelDraw(2, x, y, w, h); }
void CompanyScreenTab4Draw(int, int, int, int, int x, int y, int w, int h, int) { TabLabelDraw(3, x, y, w, h); }
void CompanyScreenTab5Draw(int, int, int, int, int x, int y, int w, int h, int) { TabLabelDraw(4, x, y, w, h); }

// Returns 1 except after SetScreen(1, 1), where it is 0, and for the page links, where
// CompanyScreenLinkAction decides. The link ranges overlap, so their order matters: 2714 to 2716
// and 2738 to 2769 must be tested before the wide range 2702 to 2789 that contains them.
int CompanyScreenProc(UiMessage* m) {
  const uint32_t id = m->a;
  switch (m->code) {
    case 0:
      ShowTutorialHint(12);
      return 1;
    case 6:
      if (id == kMapSpot) MapHover(m->x, m->y);
      return 1;
    case 203:
      // The book's buttons act on a finished click: the toolkit keeps a
      // button's press to itself until it is released over the button.
      if (PressedButton(id)) return 1;
      if (id == 1676 || id == 1677) {
        CompanyScreenSelect(StepCompany(id == 1677));
      } else if (id == 1678) {
        SetScreen(1, 1);
        return 0;
      } else if (id == 1679) {
        SetScreen(8, 1);
      } else if (id == 2700) {
        CompanyScreenSetPage(CompanyScreenPage - 2, 0);
      } else if (id == 2701) {
        CompanyScreenSetPage(CompanyScreenPage + 2, 0);
      } else if (id >= 2714 && id <= 2716) {
        ChooseView(static_cast<int32_t>(id - 2714));
      } else if (id >= 2738 && id <= 2769) {
        // Only a row the list shows now.
        const int32_t row = static_cast<int32_t>(id - 2738);
        if (CompanyScreenTab == 3 && TerritoryView() == 0 && row < CountShownTerritories()) ShowTerritoryBuyBox(row);
      } else if (id >= 2702 && id <= 2789) {
        return CompanyScreenLinkAction(static_cast<int32_t>(id));
      }
      return 1;
    default:
      return 1;
  }
}

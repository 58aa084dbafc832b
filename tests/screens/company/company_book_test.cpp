// The company book and the company list, played by script through the real
// message loop: tabs and pages, the page links, the territory tab and its
// rights box, the list; then the commands sent, the world and a picture.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "economy/territory/territory_rights.h"
#include "engine/display_colours.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "screens/company/company_actions.h"
#include "screens/company/company_list.h"
#include "screens/company/company_pages.h"
#include "screens/company/company_screen.h"
#include "screens/company/page_art.h"
#include "screens/company/page_links.h"
#include "screens/company/territory_tab.h"
#include "screens/manager/screen_manager.h"
#include "screens/panels/info_hooks.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_record.h"
#include "sim/trains/engine_model.h"
#include "tests/support/headless_game.h"
#include "tests/support/list_bar.h"
#include "tests/support/world_records.h"
#include "tools/lib/art_ui.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/status_line.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/game_data_init.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::PlayerScript;

// Holds one entry for each page sound the book asks for, so a test counts sounds by its size.
// Record fills it, SetUp empties it, and a test may clear it midway to count afresh.
std::vector<std::string> g_Trace;
// Installed as g_SimTrace, it sees trace calls of more than one kind and keeps just those named
// CompanyPageSound whose first argument is 0; the second argument plays no part.
void Record(const char* call, int32_t a, int32_t) {
  if (std::strcmp(call, "CompanyPageSound") == 0 && a == 0) g_Trace.push_back(call);
}

// Opens the real screens over a small made-up world. Each test makes its companies, sets
// g_SelectedCompanyId itself, opens screen 4 (the book) or 8 (the list), and then looks at the
// controls, the globals and the commands sent.
class CompanyBook : public cdv_test::HeadlessGame {
 protected:
  // Adds the windows, pictures and palettes of the two screens to what message boxes need. A
  // screen that comes to use another resource needs its name here as well.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"compndtl.win", "compnlst.win", "cdmisc.imb", "complhdr.imb", "clogom14.imb",
                          "clogo_56.imb", "port_56.imb", "portmang.imb", "kitscrl.imb", "kitlist.imb", "defaul6.pal",
                          "rgbto86.dat", "defaul5.pal", "rgbto85.dat"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    const int numbers[3] = {1, 2, 7};
    // Fonts 1, 2 and 7 go into slots 0, 1 and 2: the slot is not the font's number. TearDown gives
    // back what is loaded here.
    for (int i = 0; i < 3; ++i) g_GameDataFonts[i] = ResLoadFont(numbers[i]);
    BuildGreenRedRamp();  // the world's colour set-up makes it
    SetGameDateAndClock(1900, 3, 1);
    // The calendar's announcements are behind it; the clock stands still.
    g_GameState.calendar_walk_date = g_GameState.date;
    g_GameState.calendar_walk_clock = g_GameState.clock;
    // So are the new locomotives': the models of 1900 count as announced.
    for (int m = 0; m < kEngineModelCount; ++m) g_GameState.engine_available[m] = EngineModelAvailable(m, 0) ? 1 : 0;
    // With the speed at 0 the date and the figures hold still while a script runs, so pictures and
    // pixel comparisons don't depend on how long it takes.
    g_GameState.game_speed = 0;
    g_Trace.clear();
    g_SimTrace = Record;
    // Tab, page and view are globals that outlive a window, and the book opens at whatever they
    // hold. Without this reset a test would start on the pages the one before it left open.
    CompanyScreenTab = 0;
    CompanyScreenPage = 0;
    g_GameState.company_screen_setting = 0;
  }
  void TearDown() override {
    // The hook is taken out first, so nothing the rest of the teardown does is recorded.
    g_SimTrace = nullptr;
    // The fonts go back while their cache lives: once the UI has gone, a
    // new object may sit at a released one's address.
    for (Font*& f : g_GameDataFonts) {
      // A slot may still be null when SetUp stopped early, hence the check; setting it to null
      // afterwards keeps a released font from being used or released again.
      if (f) ResRelease(f);
      f = nullptr;
    }
    HeadlessGame::TearDown();
  }

  // A company founded this year; the local one is chaired by the local
  // player.
  uint32_t NewCompany(bool local, const char* name) {
    // A company that isn't local is founded with player 0, so no player is made for it and the
    // current player and company stay as they are.
    uint32_t player = 0;
    if (local) {
      player = PlayerCreate(3, "Ada Lark", nullptr, -1);
      GetPlayer(player)->human = 1;
    }
    const uint32_t id = CompanyCreate(static_cast<int32_t>(player), 2, name, -1);
    if (local) {
      // Making a second local company would move the current player and company to it. The tests
      // make at most one, and set the selected company apart from this.
      g_CurrentPlayerId = static_cast<int32_t>(player);
      g_CurrentCompanyId = static_cast<int32_t>(id);
      GetCompany(id)->chairman = player;
    }
    return id;
  }
  // Null until screen 4 has a window, which is why scripts wait on it after SetScreen before they
  // click anything.
  static Window* Book() { return ScreenWindow(4); }
  // Gives false for a closed book too, so a check that a control is absent means something only
  // while the book is known to be open.
  static bool Has(uint32_t id) { return Book() && WindowFindControl(Book(), id); }
};

TEST_F(CompanyBook, ShowsTheGeneralPagesOfTheLocalCompany) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  // The calls on the script only line up steps; they run one after another inside Run, between
  // turns of the message loop. Variables the steps capture must live until then, and results are
  // read after Run.
  PlayerScript p;
  // No box belongs in this run: one that comes up is reported as a failure with its text, and the
  // answer 104 closes it so that the script can go on.
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; }).Picture("company_general");
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(CompanyScreenTab, 0);
  EXPECT_EQ(CompanyScreenPageCount(), 5);
  // 2701 turns forward and 2700 back. The book stands at its first pages here, so there is a way
  // forward and none back.
  EXPECT_TRUE(Has(2701));
  EXPECT_FALSE(Has(2700));
  EXPECT_TRUE(Has(2702));
  EXPECT_TRUE(commands().empty());
}

}  // namespace

namespace {

// Walks the whole chain of controls, where a search by id would stop at one match. A link made
// twice by a redraw shows up here as 2; a closed book gives 0.
size_t Count(uint32_t id) {
  size_t n = 0;
  if (Window* w = ScreenWindow(4))
    for (Control* c = w->lastControl; c; c = c->prev) n += c->id == id ? 1 : 0;
  return n;
}

// A shown main territory with its name.
uint32_t NewTerritory(const char* name, bool restricted) {
  // Callers use the returned id as the cell's territory and as the index into a company's
  // territory rights.
  const uint32_t id = AddTerritory();
  Territory* t = GetTerritory(id);
  // Without a record there is nothing to fill in; the failure is noted and the id handed back so
  // that the caller doesn't write through a null pointer.
  if (!t) {
    ADD_FAILURE() << "no territory record for " << name;
    return id;
  }
  std::snprintf(t->name, sizeof t->name, "%s", name);
  t->shown = 1;
  t->main = 1;
  t->restricted = restricted ? 1 : 0;
  // Both kinds of right are put on sale at the same price. Whether the rights box offers one or
  // two then hangs on the restricted mark, as the rights box test shows.
  t->for_sale[0] = t->for_sale[1] = 1;
  t->access_price[0] = t->access_price[1] = 40;
  // Closed: a company must buy its rights.
  for (uint8_t& open : t->open) open = 0;
  return id;
}

// One row of the page count table. A negative yearsAgo is a founding after 1900, and view is the
// value of company_screen_setting, which matters for the territory tab alone.
struct CountCase {
  int tab;
  bool local;
  int yearsAgo;
  int territories;
  int bonds;
  int view;
  int expected;
};

// The table shows the sums. General pages are 3, or 5 for the local company, plus one for each
// past year up to ten: 10 years give 3 + 10 = 13, and 14 years give 13 too. Tab 1 starts from 2
// and tab 2 from 1. The territory list grows from 2 pages to 4 at the eleventh territory, in view
// 0 only. On the finance tab 5 bonds fit in 2 pages and the sixth adds one.
TEST_F(CompanyBook, PageCountsOfEveryTab) {
  const uint32_t local = NewCompany(true, "Local Line");
  const uint32_t other = NewCompany(false, "Other Line");
  const CountCase cases[] = {
      {0, false, 0, 0, 0, 0, 3},  {0, true, 0, 0, 0, 0, 5},   {1, false, 0, 0, 0, 0, 2},  {2, false, 0, 0, 0, 0, 1},
      {0, false, 10, 0, 0, 0, 13}, {0, false, 14, 0, 0, 0, 13}, {1, true, 14, 0, 0, 0, 12}, {2, false, 11, 0, 0, 0, 11},
      // A founding year after today (from a file) counts as this year.
      {0, false, -3, 0, 0, 0, 3},
      {3, false, 0, 0, 0, 0, 2},  {3, false, 0, 10, 0, 0, 2}, {3, false, 0, 11, 0, 0, 4}, {3, false, 0, 11, 0, 1, 2},
      {3, false, 0, 11, 0, 2, 2}, {4, false, 0, 0, 5, 0, 2},  {4, false, 0, 0, 6, 0, 3},  {4, false, 0, 0, 18, 0, 4},
      {4, false, 0, 0, 20, 0, 4},
  };
  // Territories add up over the cases and none is taken away, so a territory case that wants few
  // of them must stand before those that want more. The later bond cases run with eleven in place,
  // which doesn't alter their counts.
  int made = 0;
  for (const CountCase& k : cases) {
    while (made < k.territories) NewTerritory(("T" + std::to_string(++made)).c_str(), false);
    Company* c = GetCompany(k.local ? local : other);
    // Year, bonds, tab and view are written anew for each case, so nothing but the territories
    // carries over from the one before. With yearsAgo at -3 the year becomes 1903.
    c->founding_year = 1900 - k.yearsAgo;
    c->bond_count = static_cast<uint32_t>(k.bonds);
    g_SelectedCompanyId = static_cast<int32_t>(c->id);
    CompanyScreenTab = k.tab;
    g_GameState.company_screen_setting = static_cast<uint8_t>(k.view);
    EXPECT_EQ(CompanyScreenPageCount(), k.expected)
        << "tab " << k.tab << " local " << k.local << " years " << k.yearsAgo << " territories " << k.territories
        << " bonds " << k.bonds << " view " << k.view;
  }
}

// Follows one walk through the book: tab 1, back to tab 0, two page turns (0 to 2 to 4), the next
// company, the list, and back into the book. Tab and page must survive both the change of company
// and the trip to the list.
TEST_F(CompanyBook, TabsAndPagesTurnAsPlayed) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  const uint32_t second = NewCompany(false, "Ashmoor Line");
  GetCompany(id)->founding_year = 1895;  // 10 general pages
  // Five past years give this company 3 + 5 = 8 general pages, so page 4, reached in the first
  // company's book, exists in this one as well and can be kept.
  GetCompany(second)->founding_year = 1895;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  size_t soundsAtTab = 0, soundsAtPage = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Do([] { EXPECT_TRUE(g_Trace.empty()) << "the book opens without a page sound"; })
      .Click(1605)
      .Do([&] {
        // Taken inside the script, as later clicks add more sounds: 1 here for the first tab, 3
        // once the book has gone back to tab 0 and turned a page.
        soundsAtTab = g_Trace.size();
        EXPECT_EQ(CompanyScreenTab, 1);
        EXPECT_EQ(CompanyScreenPage, 0);
      })
      .Click(1604)
      .Click(2701)
      .Do([&] {
        // Read before the forced redraw below, so the count covers the clicks alone.
        soundsAtPage = g_Trace.size();
        EXPECT_EQ(CompanyScreenPage, 2);
        // Redrawing the pages makes no second hot spot.
        UiInvalidateScreen();
        // Links are made while the pages are drawn, so a full repaint goes through their making
        // again and must find the ones already there.
        UiUpdateScreen(1, 0);
        EXPECT_EQ(Count(2700), 1u);
        EXPECT_EQ(Count(2701), 1u);
      })
      .Click(2701)
      .Click(1677)  // another company keeps tab and page
      .Do([&] {
        EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(second));
        EXPECT_EQ(CompanyScreenTab, 0);
        EXPECT_EQ(CompanyScreenPage, 4);
      })
      .Click(1679)
      .Until([] { return g_CurrentScreenMode == 8; })
      .Do([] { g_Trace.clear(); SetScreen(4, 1); })
      .Do([] {
        // Back in the book: the page comes back without a sound.
        EXPECT_EQ(CompanyScreenPage, 4);
        // The same step that asked for the book emptied the trace, so whatever were in it now
        // would come from the reopening.
        EXPECT_TRUE(g_Trace.empty());
      });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(soundsAtTab, 1u);
  EXPECT_EQ(soundsAtPage, 3u);  // the tab back and the page turn
  EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(second));
  EXPECT_TRUE(commands().empty());
}

// A tab turns to its section wherever it is clicked, on its caption's ink
// as well as beside it.
TEST_F(CompanyBook, ATabTurnsToItsSectionWhenItsCaptionIsClicked) {
  g_SelectedCompanyId = static_cast<int32_t>(NewCompany(true, "Cindervale Railway"));
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) {
    ADD_FAILURE() << "box: " << t;
    return 104;
  });
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; });
  for (int k = 1; k < 5; ++k) {
    // The label's place is known only once the window stands, so the search runs as a step of its
    // own. It takes the first pixel the control counts as hit and clicks exactly there; k is
    // captured by value because the loop is long over by then.
    p.Do([k] {
       Control* label = WindowFindControl(Book(), static_cast<uint32_t>(1609 + k));
       ASSERT_NE(label, nullptr);
       // A control's position is relative to its window, while the hit test and the click take
       // screen positions.
       const int left = Book()->x + label->x, top = Book()->y + label->y;
       for (int y = top; y < top + label->h; ++y)
         for (int x = left; x < left + label->w; ++x)
           if (ControlPixelHit(label, x, y)) return PlayerScript::ClickAt(x, y, 1);
       // Reached only when no pixel of the label counts as hit; the return in the loop ends the
       // step after the click.
       ADD_FAILURE() << "tab " << k << " shows no caption";
     })
        .Do([k] { EXPECT_EQ(CompanyScreenTab, k); })
        .Click(1604)
        .Do([] { EXPECT_EQ(CompanyScreenTab, 0); });
  }
  EXPECT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

// A manager hired from the box shows on the whole page when the box closes,
// not only where the box lay: the screen is what a full repaint draws.
TEST_F(CompanyBook, HiringAManagerRedrawsTheWholePage) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  Company* c = GetCompany(id);
  c->balance[kBalanceCash] = 5000000;
  // The company gets a manager first, so that the change made through the box can be told from the
  // one before.
  CompanyHireManager(c, CompanyPickManager(c, -1), 0);
  const int32_t hired = c->manager;
  for (int k = 0; k < 2; ++k) {
    c->candidate_manager[k] = CompanyPickManager(c, -1);
    ASSERT_NE(int32_t{c->candidate_manager[k]}, hired);  // a copy: the record is packed
  }
  // Button 1681 stands for the first candidate, so this is the manager expected after the box
  // closes.
  const int32_t candidate = c->candidate_manager[0];
  g_SelectedCompanyId = static_cast<int32_t>(id);
  std::vector<uint16_t> shown;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(2702)
      .UntilBox()
      .Click(1681)
      .Until([] { return MessageBoxSerial() == 0; })
      .Do([&] {
        const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
        // A copy of the screen as the closing box left it, taken before anything asks for a full
        // repaint. Reading the bitmap later would show the repainted screen and hide a leftover.
        shown.assign(pixels, pixels + ScreenBitmap.width * ScreenBitmap.height);
      });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(int32_t{GetCompany(id)->manager}, candidate);
  // Had the script stopped before the copy, the loop below would compare nothing and find no stale
  // pixel.
  ASSERT_FALSE(shown.empty());
  // The whole page is drawn again from the current records and held against the copy pixel by
  // pixel; one differing pixel is enough to fail.
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
  const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
  size_t stale = 0;
  for (size_t i = 0; i < shown.size(); ++i) stale += shown[i] != pixels[i];
  EXPECT_EQ(stale, 0u) << "pixels the box's closing left as they were";
}

TEST_F(CompanyBook, HoveringALinkRedrawsItInColourEight) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  uint32_t before = 0, hovered = 0;
  // Reads a 16-bit screen 1024 pixels wide; at another depth or width the address would be wrong.
  auto pixelAt = [](int x, int y) { return static_cast<const uint16_t*>(ScreenBitmap.pixels)[y * 1024 + x]; };
  int lx = 0, ly = 0;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Do([&] {
        // The link's centre is asked for here because the control exists only after the book has
        // drawn its pages.
        ASSERT_TRUE(cdv_test::ControlCentre(2702, &lx, &ly));
        UiUpdateScreen(1, 0);
        // The underline's row under the link's middle.
        before = 0;
        // Sums a column of 17 pixels through the link's middle, which is sure to cross the
        // underline even where it falls between two letters.
        for (int y = ly - 8; y <= ly + 8; ++y) before += pixelAt(lx, y);
        InputEvent e{};
        e.type = 6;
        e.x = lx;
        e.y = ly;
        // The pointer event is only queued here; the loop delivers it after this step ends, so the
        // effect is looked at in the next one.
        InputQueuePush(e);
      })
      .Do([&] {
        EXPECT_EQ(HoveredPageLink, 2702);
        UiUpdateScreen(1, 0);
        for (int y = ly - 8; y <= ly + 8; ++y) hovered += pixelAt(lx, y);
        InputEvent e{};
        e.type = 6;
        // The point (5, 5) lies off the link, so moving there must take the mark away again.
        e.x = 5;
        e.y = 5;
        InputQueuePush(e);
      })
      .Do([] { EXPECT_EQ(HoveredPageLink, -1); });
  EXPECT_TRUE(p.Run());
  EXPECT_NE(before, hovered);
  // Hovering redraws the link, and that redraw must reuse its control.
  EXPECT_EQ(Count(2702), 1u);
}

TEST_F(CompanyBook, RefusedButtonsSayWhy) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  g_GameState.option_flags[2] = 0;
  PlayerScript p;
  // Each refusal is closed with 104. The script keeps the texts in the order the boxes came, which
  // is how they are matched to the buttons below.
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1618)
      .Until([] { return g_CurrentScreenMode == 4 && MessageBoxSerial() == 0; })
      .Click(1672)
      .Until([] { return MessageBoxSerial() == 0; })
      .Click(1673)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  // An assertion, since the lines below index the list; a button that gave no box would otherwise
  // lead to a read past its end.
  ASSERT_EQ(p.boxes().size(), 3u);
  EXPECT_NE(p.boxes()[0].find(GetText(23)), std::string::npos);
  EXPECT_NE(p.boxes()[1].find(GetText(348)), std::string::npos);
  EXPECT_NE(p.boxes()[2].find(GetText(349)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 4);
}

// The roster is A, B (inactive), C. From A, next skips B to C, next again wraps round to A, and
// 1676 goes the other way, wrapping from A to C. Once A and C are inactive too, next has nowhere
// to go and C stays selected.
TEST_F(CompanyBook, NextCompanySkipsInactiveRecordsAndStaysWhenNoneIsActive) {
  const uint32_t a = NewCompany(true, "A Line");
  const uint32_t b = NewCompany(false, "B Line");
  const uint32_t c = NewCompany(false, "C Line");
  GetCompany(b)->active = 0;
  g_SelectedCompanyId = static_cast<int32_t>(a);
  std::vector<int32_t> seen;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); })
      .Click(1676)
      .Do([&] {
        seen.push_back(g_SelectedCompanyId);
        // Both go inactive in the same step, so the following click finds no active company at
        // all, the one on show included.
        for (uint32_t id : {a, c}) GetCompany(id)->active = 0;
      })
      .Click(1677)
      .Do([&] { seen.push_back(g_SelectedCompanyId); });
  EXPECT_TRUE(p.Run());
  const std::vector<int32_t> expected = {static_cast<int32_t>(c), static_cast<int32_t>(a), static_cast<int32_t>(c),
                                         static_cast<int32_t>(c)};
  EXPECT_EQ(seen, expected);
}

// One holding of the local player in the other company and the link it should bring up; with 0
// neither link may show.
struct ChairCase {
  int held;  // of 1000 shares
  bool freeEdit;
  int32_t link;  // 0 none
};

TEST_F(CompanyBook, TheWayToTheChairNeedsMoreThanHalfTheVoteATenth) {
  NewCompany(true, "Local Line");
  const uint32_t other = NewCompany(false, "Other Line");
  Company* c = GetCompany(other);
  c->shares_outstanding = 1000;
  g_GameState.company_year_end = 1;
  g_GameState.option_flags[18] = 1;
  g_SelectedCompanyId = static_cast<int32_t>(other);
  // The edges of the two limits. 501 of 1000 is more than half and gives 2710, while exactly 500
  // is not and gives 2717. 100 is still a tenth, 99 falls short. Free editing gives 2710 without a
  // single share.
  const ChairCase cases[] = {{501, false, 2710}, {500, false, 2717}, {100, false, 2717}, {99, false, 0},
                             {0, true, 2710}};
  SetScreen(4, 1);
  ASSERT_NE(Book(), nullptr);
  for (const ChairCase& k : cases) {
    // Holdings are indexed by the company's place in the roster, not by its id.
    CurrentPlayer()->holdings[CompanyListIndex(c)] = k.held;
    g_GameState.free_edit = k.freeEdit ? 1 : 0;
    // Setting the page again, though it is already 0, rebuilds the pages, so the links answer to
    // the holding just written.
    CompanyScreenSetPage(0, 1);
    EXPECT_EQ(Count(2710), k.link == 2710 ? 1u : 0u) << k.held;
    EXPECT_EQ(Count(2717), k.link == 2717 ? 1u : 0u) << k.held;
  }
  // The last case leaves free editing on; it is turned off before the test ends.
  g_GameState.free_edit = 0;
}

TEST_F(CompanyBook, AModelChangeRebuildsThePagesUnlessTheManagerBoxIsOpen) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  SetScreen(4, 1);
  ASSERT_TRUE(Has(2702));
  // A mark on the link shows whether the pages were rebuilt (the link made
  // again) or left alone.
  auto mark = [] { WindowFindControl(Book(), 2702)->savedId = 1; };
  // Asks whether the marked control is still the one in the window. It is false for a link made
  // anew and for one that is gone, so the last check also needs Has to tell the two apart.
  auto kept = [] { return Has(2702) && WindowFindControl(Book(), 2702)->savedId == 1; };
  mark();
  CompanyScreenManagerBoxOpen = 1;
  // No message loop runs in this test: the book hears of the new manager during the call itself,
  // and the mark can be checked straight after it.
  CompanyHireManager(GetCompany(id), CompanyPickManager(GetCompany(id), -1), 0);
  EXPECT_TRUE(kept()) << "the manager box is open";
  CompanyScreenManagerBoxOpen = 0;
  // Another company's change leaves the pages alone.
  const uint32_t other = NewCompany(false, "Other");
  CompanyHireManager(GetCompany(other), CompanyPickManager(GetCompany(other), -1), 0);
  EXPECT_TRUE(kept()) << "another company";
  // Hiring a manager for the company shown rebuilds its pages.
  CompanyHireManager(GetCompany(id), CompanyPickManager(GetCompany(id), -1), 0);
  EXPECT_TRUE(Has(2702));
  EXPECT_FALSE(kept());
}

}  // namespace

namespace {

// Builds an event in a local record, puts it in the pool and gives back its id. The local record
// ends here, so callers reach the event through that id alone.
uint32_t AddTextEvent(const char* message) {
  EventRecord scratch;
  // The record must be set up before its texts are reached, and torn down by EventDestroy once it
  // has been added.
  EventInit(&scratch);
  scratch.trigger_type = kTriggerText;
  EventTextsOfRecord(&scratch)->texts[0] = message;
  // The condition holds at any time, so a goal that could fire from being drawn would fire at the
  // first drawing.
  EventPrepareCondition(&scratch, "True", nullptr);
  const uint32_t id = EventAddToPool(&scratch);
  EventDestroy(&scratch, 0);
  return id;
}

// The local company has two pages of goals that others lack. Opening them must leave has_fired at
// 0: a mark set by one player's reading would make that game differ from the others'.
TEST_F(CompanyBook, GoalsPagesOnlyForTheLocalCompanyAndTheyFireNothingIntoTheGame) {
  const uint32_t local = NewCompany(true, "Cindervale Railway");
  const uint32_t other = NewCompany(false, "Ashmoor Line");
  const uint32_t goal = AddTextEvent("Carry 500 loads of coal by 1905.");
  g_SelectedCompanyId = static_cast<int32_t>(local);
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; }).Click(2701).Do([&] {
    EXPECT_EQ(CompanyScreenPage, 2);
    // Drawing the goals leaves the saved event as a peer has it.
    EXPECT_EQ(static_cast<int>(GetEvent(goal)->has_fired), 0);
  });
  EXPECT_TRUE(p.Run());
  // The other company's pages 2 and 3 are its yearly statistics: two pages
  // fewer.
  g_SelectedCompanyId = static_cast<int32_t>(other);
  EXPECT_EQ(CompanyScreenPageCount(), 3);
  g_SelectedCompanyId = static_cast<int32_t>(local);
  EXPECT_EQ(CompanyScreenPageCount(), 5);
}

TEST_F(CompanyBook, FinancePagesListTheBondsWithTheirLinks) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  Company* c = GetCompany(id);
  c->bond_count = 7;
  // Gives each bond values of its own: the first has 100000, 1910 and 0.05, the seventh 400000,
  // 1916 and 0.08.
  for (uint32_t i = 0; i < 7; ++i) c->bonds[i] = {100000 + 50000 * static_cast<int32_t>(i), 1910 + i, 0.05f + 0.005f * i};
  c->shares_outstanding = 20000;
  c->dividend = 0.5f;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  PlayerScript p;
  // The bond's link asks whether to repay it: cancelled.
  p.AnswerEveryBox([](const std::string&) { return 103; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1608)
      .Picture("company_finance")
      .Do([] {
        // Seven bonds make 2 + 1 pages. The pages shown first carry five of them and the turn
        // brings the other two.
        EXPECT_EQ(CompanyScreenPageCount(), 3);
        for (uint32_t link : {2703u, 2705u, 2706u, 2707u, 2708u}) EXPECT_TRUE(Has(link)) << link;
        // A bond's link is 2770 plus its index, so the seven bonds use 2770 to 2776.
        for (uint32_t i = 0; i < 5; ++i) EXPECT_TRUE(Has(2770 + i)) << i;
        EXPECT_FALSE(Has(2775));
      })
      .Click(2701)
      .Do([] {
        EXPECT_TRUE(Has(2775));
        EXPECT_TRUE(Has(2776));
        EXPECT_FALSE(Has(2777));
      })
      .Click(2776)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find("Repay this bond"), std::string::npos) << p.boxes()[0];
  // Cancelling the question must send nothing; repaying is a command like the other dealings of
  // the company.
  EXPECT_TRUE(commands().empty());
}

}  // namespace

namespace {

// Three territories on the 64 x 64 map: West (x < 32), East, and the
// restricted South (y >= 48), with a lake across the middle.
class TerritoryTab : public CompanyBook {
 protected:
  // The base runs first because it sets the tab to 0, which is changed here. The cells are filled
  // after the territories exist, as each holds a territory's id.
  void SetUp() override {
    CompanyBook::SetUp();
    west = NewTerritory("West", false);
    east = NewTerritory("East", false);
    south = NewTerritory("South", true);
    int water = -1;
    // Takes the first terrain type whose class is water, so the lake doesn't rest on a type number
    // fixed in the test.
    for (int type = 0; type < kTerrainTypeCount && water < 0; ++type)
      if (TerrainClassOfType(type) == kTerrainWater) water = type;
    // A failure here ends SetUp before -1 could be written to the cells as a terrain type.
    ASSERT_GE(water, 0);
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x) {
        MapCell& cell = *MapCellAt(x, y);
        // South is tested first and takes the bottom 16 rows across the full width: cell (8, 56)
        // is South, (8, 4) West and (48, 4) East.
        cell.territory = static_cast<uint8_t>(y >= 48 ? south : x < 32 ? west : east);
        // The lake covers x 8 to 39 and y 20 to 23, so it lies partly in West and partly in East
        // and leaves South dry. Its cells keep their territory id.
        if (y >= 20 && y < 24 && x >= 8 && x < 40) MapCellSetTerrain(cell, static_cast<uint16_t>(water));
      }
    company = NewCompany(true, "Cindervale Railway");
    // With the east already open, the tests buy rights in the west and the south.
    GetCompany(company)->territories[east].access = 3;  // full access in the east
    g_SelectedCompanyId = static_cast<int32_t>(company);
    CompanyScreenTab = 3;
  }
  uint32_t west = 0, east = 0, south = 0, company = 0;
};

// Draws the map and the list into bitmaps of their own, then takes one painted pixel of each
// territory from both and compares the colours.
TEST_F(TerritoryTab, ListRowsWearTheMapsColoursAndPatterns) {
  const int w = 262, h = 540;
  cdv_test::OwnedBitmap map(w, h, false, 0xFFFF), list(w, h, false, 0xFFFF);
  DrawTerritoryMap(map.get(), 0, 0, 0, 50, w, h - 142);
  DrawTerritoryPage(list.get(), 0, 0, 1, 0, 40, w, h - 40);
  // Row i's swatch at (0, 120 + 32 i): its painted pixels have the colour
  // the map gives territory i, where the same pattern paints.
  const uint32_t ids[3] = {west, east, south};
  for (int i = 0; i < 3; ++i) {
    // Swatches start at rows 120, 152 and 184. The search stays a pixel inside the square and
    // stops at the first pixel the pattern paints; 0 stands for not found yet.
    const int top = 120 + 32 * i;
    uint32_t swatch = 0;
    for (int v = top + 1; v < top + 19 && !swatch; ++v)
      for (int u = 1; u < 19 && !swatch; ++u)
        if (TerritoryPatternAdmits(i % 8, u, v)) swatch = list.At(u, v);
    // A land cell of the territory on the map: the fit maps the 64 cells
    // onto the page's width.
    const double f = (w - 1) / 63.0;
    // The cells taken are (8, 4) for West, (48, 4) for East and (8, 56) for South, all clear of
    // the lake, which would show water in place of the territory's colour.
    const int cx = ids[i] == east ? 48 : 8, cy = ids[i] == south ? 56 : 4;
    uint32_t painted = 0;
    for (int dv = 0; dv < 8 && !painted; ++dv)
      for (int du = 0; du < 8 && !painted; ++du) {
        const int u = static_cast<int>(cx * f) + du, v = static_cast<int>(cy * f) + dv;
        // The map is centred in its area. Here f is 261 / 63, about 4.14, so the map is 267 pixels
        // high; (398 - 267) / 2 is 65, and it begins at row 50 + 65 = 115.
        const int top0 = 50 + (h - 142 - static_cast<int>(64 * f + 2)) / 2;
        if (TerritoryPatternAdmits(i % 8, u, v)) painted = map.At(u, top0 + v);
      }
    // Needed beside the comparison: if both searches found nothing, 0 would equal 0.
    EXPECT_NE(swatch, 0u) << i;
    EXPECT_EQ(swatch, painted) << i;
  }
}

// A pattern number, a point, and whether the pattern paints that point.
struct PatternCase {
  int pattern, u, v;
  bool admits;
};

// Each pattern from 0 to 7 has at least one point it paints and one it leaves out, so a pattern
// painting everything or nothing is caught. Pattern 9 lies past the eight that the rows cycle
// through and must still give a definite answer.
TEST_F(TerritoryTab, HatchPatterns) {
  const PatternCase cases[] = {
      {0, 2, 4, true},  {0, 1, 4, false}, {1, 3, 1, true},  {1, 2, 1, false}, {2, 5, 1, true},  {2, 1, 5, true},
      {2, 2, 1, false}, {3, 7, 8, true},  {3, 7, 9, false}, {4, 8, 3, true},  {4, 9, 3, false}, {5, 6, 1, true},
      {5, 1, 12, true}, {5, 1, 5, false}, {6, 3, 5, true},  {6, 11, 3, true}, {6, 1, 2, false}, {7, 4, 4, true},
      {7, 4, 5, true},  {7, 0, 0, true},  {7, 2, 2, false}, {9, 8, 8, true},  {9, 6, 6, false},
  };
  for (const PatternCase& k : cases)
    EXPECT_EQ(TerritoryPatternAdmits(k.pattern, k.u, k.v), k.admits) << k.pattern << " " << k.u << "," << k.v;
}

TEST_F(TerritoryTab, ThreeViewsAsPlayed) {
  // Indexed by the view shown, then by the link. All three links are measured in each view, so a
  // link's marked width can be held against its width in the two views where it is unmarked.
  int widths[3][3] = {};
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; });
  for (int view = 0; view < 3; ++view) {
    // View 0 is what SetUp left, so it needs no click; links 2715 and 2716 then bring views 1 and
    // 2.
    if (view > 0) p.Click(2714 + view);
    p.Do([&widths, view] {
      EXPECT_EQ(g_GameState.company_screen_setting, view);
      for (int k = 0; k < 3; ++k) widths[view][k] = WindowFindControl(Book(), 2714 + k)->w;
    });
    p.Picture(std::string("company_territory_") + "0" + std::to_string(view));
  }
  EXPECT_TRUE(p.Run());
  // The link of the view shown is marked "< %1 >": wider than its own text.
  for (int view = 0; view < 3; ++view)
    for (int k = 0; k < 3; ++k)
      if (k != view) {
        EXPECT_GT(widths[k][k], widths[view][k]) << view << " " << k;
      }
  // Rows link only in the list view; the back link too.
  EXPECT_FALSE(Has(2738));
  EXPECT_TRUE(commands().empty());
}

// Cell (50, 8) is dry land in the east and (20, 21) lies in the lake. The status line and the
// pop-up's target are read one step after each move, when the hover has been handled.
TEST_F(TerritoryTab, MapHoverNamesTheTerritoryAndWaterNothing) {
  std::string overLand, overWater;
  // The starting values match neither expected result, so a step that never ran can't pass for a
  // right answer.
  int32_t landKind = -1, landId = -1, waterKind = -1, waterId = -1;
  // Turns a cell into a point on the map's control by its share of the 64 cells; multiplying
  // before dividing keeps the whole-number result from collapsing to 0.
  auto pointAtCell = [](int cx, int cy, int* x, int* y) {
    Control* spot = WindowFindControl(Book(), 1621);
    *x = spot->x + cx * (spot->w - 2) / 64 + 2;
    *y = spot->y + cy * (spot->h - 2) / 64 + 2;
  };
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr && WindowFindControl(Book(), 1621); })
      .Do([&] {
        int x, y;
        pointAtCell(50, 8, &x, &y);
        PlayerScript::MoveTo(x, y);
      })
      .Do([&] {
        overLand = UiStatusText();
        CompanyScreenMapPopup(&landKind, &landId);
        int x, y;
        pointAtCell(20, 21, &x, &y);
        PlayerScript::MoveTo(x, y);
      })
      .Do([&] {
        overWater = UiStatusText();
        CompanyScreenMapPopup(&waterKind, &waterId);
      });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(overLand, "East");
  EXPECT_EQ(landKind, 8);
  EXPECT_EQ(landId, static_cast<int32_t>(east));
  EXPECT_EQ(overWater, "");
  EXPECT_EQ(waterKind, 0);
}

// The pop-up of a territory on the book's map quotes its rights at the
// price the rights box quotes and the purchase carries.
TEST_F(TerritoryTab, TheMapsPopupQuotesThePriceTheRightsCost) {
  // View 0 is the list, the view whose rows carry the links to the rights box.
  g_GameState.company_screen_setting = 0;
  const int32_t price = TerritoryAccessPrice(GetCompany(company), static_cast<int32_t>(west), 0);
  // A price of 0 would let a quote that ignores the real price go unnoticed.
  ASSERT_GT(price, 0);
  char money[64], line[256];
  FormatMoney(money, sizeof money, 2, 11, price);
  // The sentence the game should show is built from the same text and money format, so the
  // comparison holds in whatever wording text 2349 has.
  const std::string quoted = FormatText(line, sizeof line, GetText(2349), money);
  std::string popup, box;
  int x = 0, y = 0;
  // The game's right-press hook: a control's information pop-up.
  g_UiGameHooks.rightClickFirst = OpenInfoPopupForControl;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr && WindowFindControl(Book(), 1621); })
      .Do([&] {
        // A cell of the west, above the lake; the button held down keeps
        // the pop-up open.
        const Control* spot = WindowFindControl(Book(), 1621);
        x = spot->x + 8 * (spot->w - 2) / 64 + 2;
        y = spot->y + 4 * (spot->h - 2) / 64 + 2;
        PlayerScript::MoveTo(x, y);
      })
      .Do([&] { cdv_test::PushPointer(4, x, y, 0x800); })
      .UntilBox()
      .Do([&] {
        // Read while the button is still down; the release queued next closes the pop-up.
        popup = cdv_test::ControlText(101);
        cdv_test::PushPointer(5, x, y, 0);
      })
      .Until([] { return MessageBoxSerial() == 0; })
      .Click(2738)
      .UntilBox()
      .Do([&] { box = cdv_test::ControlText(4605); })
      .Click(4601)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  // The hook is a global, so it is taken out before the test ends. The script's result above is
  // checked with EXPECT, which lets the test come this far even when the script failed.
  g_UiGameHooks.rightClickFirst = nullptr;
  EXPECT_NE(popup.find("West"), std::string::npos) << popup;
  EXPECT_NE(popup.find(quoted), std::string::npos) << popup << " / " << quoted;
  EXPECT_EQ(box, quoted);
  ASSERT_EQ(commands().size(), 1u);
  CmdBuyTerritoryAccess sent;
  // The command is kept as plain bytes; copying them into a record avoids reading through a
  // pointer of the wrong type or alignment.
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(static_cast<int32_t>(sent.price), price);
}

// The game runs under the rights box: when the company's standing moves
// the price before the click, the right is not bought at a price the player
// never saw; the box comes again with the price now, and only its button
// buys, at that price.
TEST_F(TerritoryTab, ARightsPriceMovedUnderTheBoxIsShownAgainBeforeTheBuy) {
  g_GameState.company_screen_setting = 0;
  Company* c = GetCompany(company);
  // Enough cash for either price, so the purchase can't be refused for want of money and just the
  // changed price can stop it.
  c->balance[kBalanceCash] = 1.0e8;
  const int32_t shown = TerritoryAccessPrice(c, static_cast<int32_t>(west), 0);
  int32_t moved = 0;
  uint32_t first = 0;
  std::string before, after;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(2738)
      .UntilBox()
      .Do([&] {
        // The serial tells the first box from the one that replaces it; waiting merely for a box
        // would be satisfied by the first while it is still up.
        first = MessageBoxSerial();
        before = cdv_test::ControlText(4605);
        // The goodwill is changed behind the open box, which goes on showing the old price until
        // its button is pressed.
        c->goodwill += 4000;
        moved = TerritoryAccessPrice(c, static_cast<int32_t>(west), 0);
      })
      .Click(4601)
      .Until([&] { return MessageBoxSerial() != 0 && MessageBoxSerial() != first; })
      .Do([&] {
        // The first click must have bought nothing: it leads to the new box alone.
        EXPECT_TRUE(commands().empty());
        after = cdv_test::ControlText(4605);
      })
      .Click(4601)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  // If the goodwill had not moved the price, everything below would hold without showing anything.
  ASSERT_NE(moved, shown);
  char money[64], line[256];
  FormatMoney(money, sizeof money, 2, 11, shown);
  EXPECT_EQ(before, FormatText(line, sizeof line, GetText(2349), money));
  FormatMoney(money, sizeof money, 2, 11, moved);
  EXPECT_EQ(after, FormatText(line, sizeof line, GetText(2349), money));
  ASSERT_EQ(commands().size(), 1u);
  CmdBuyTerritoryAccess sent;
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(static_cast<int32_t>(sent.price), moved);
}

TEST_F(TerritoryTab, TheRightsBoxBuysThroughCommand42) {
  g_GameState.company_screen_setting = 0;
  Company* c = GetCompany(company);
  const int32_t westPrice = TerritoryAccessPrice(c, static_cast<int32_t>(west), 0);
  // Each flag starts at the opposite of what is expected, so a step that was skipped shows up as a
  // failure.
  bool westOne = false, westTwo = true, southOne = false, southTwo = false;
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(2738)
      .UntilBox()
      .Do([&] {
        // 4601 and 4602 are the buttons for the two rights. The unrestricted west offers just the
        // first, the restricted south both.
        westOne = UiFindControl(4601) != nullptr;
        westTwo = UiFindControl(4602) != nullptr;
      })
      .Click(4601)
      .Until([] { return MessageBoxSerial() == 0; })
      // The restricted south sells two rights; short of cash the box stays.
      .Do([c] { c->balance[kBalanceCash] = 100; })
      .Click(2740)
      .UntilBox()
      .Do([&] {
        southOne = UiFindControl(4601) != nullptr;
        southTwo = UiFindControl(4602) != nullptr;
      })
      .Click(4602)
      .UntilBox(1)
      .Click(104)
      .Until([] { return ModalDepth == 1 && MessageBoxSerial() != 0; })
      .Do([] { EXPECT_NE(UiFindControl(4602), nullptr) << "the rights box is still open"; })
      .Click(104)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  EXPECT_TRUE(westOne);
  EXPECT_FALSE(westTwo);
  EXPECT_TRUE(southOne);
  EXPECT_TRUE(southTwo);
  // The boxes came in the order West's rights, South's rights, the refusal, so the refusal is at
  // index 2.
  ASSERT_GE(p.boxes().size(), 3u);
  EXPECT_NE(p.boxes()[2].find("but the company has only"), std::string::npos) << p.boxes()[2];
  // The one command is West's purchase; the refused one for South sent nothing.
  ASSERT_EQ(commands().size(), 1u);
  CmdBuyTerritoryAccess sent;
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(sent.header.type, 42u);
  EXPECT_EQ(sent.company, company);
  EXPECT_EQ(sent.territory, west);
  EXPECT_EQ(sent.access, 15);
  // The price was read before the script ran, so this ties what is sent to what the company would
  // have been quoted then.
  EXPECT_EQ(static_cast<int32_t>(sent.price), westPrice);
}

}  // namespace

namespace {

using CompanyList = CompanyBook;

// Null while screen 8 has no window, so scripts wait on it before they read rows or click.
ListBox* List() {
  Window* w = ScreenWindow(8);
  return w ? static_cast<ListBox*>(WindowFindControl(w, 1401)) : nullptr;
}

// The names are chosen so that sorting by name would put Ashmoor first, and the incomes differ as
// well; the rows must still follow the order of founding.
TEST_F(CompanyList, RowsInRosterOrderWithTheSelectionShown) {
  const uint32_t a = NewCompany(true, "Cindervale Railway");
  const uint32_t b = NewCompany(false, "Ashmoor Line");
  const uint32_t c = NewCompany(false, "Emberfield Rail");
  CompanyPostIncome(GetCompany(a), 1, 250000);
  CompanyPostIncome(GetCompany(a), 8, -90000);
  CompanyPostIncome(GetCompany(b), 5, -120000);
  // The third company is selected, which should mark row 2, as rows count from 0.
  g_SelectedCompanyId = static_cast<int32_t>(c);
  std::vector<int32_t> rows;
  int selectedRow = -1;
  int frames[4] = {};
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(8, 1); })
      .Until([] { return List() != nullptr; })
      .Do([&] {
        ListBox* l = List();
        rows = l->ids;
        selectedRow = l->selected;
      })
      .Picture("company_list")
      .Click(1485)
      .Do([&] {
        // Reads the frames of pictures 1483 to 1486 after the click on 1485, which should leave
        // them at 4, 5, 2 and 3.
        for (int k = 0; k < 4; ++k) frames[k] = static_cast<Picture*>(WindowFindControl(ScreenWindow(8), 1483 + k))->frame;
      })
      .Click(1482)
      .Until([] { return g_CurrentScreenMode == 4; });
  EXPECT_TRUE(p.Run());
  const std::vector<int32_t> roster = {static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c)};
  EXPECT_EQ(rows, roster);
  EXPECT_EQ(selectedRow, 2);
  const int expected[4] = {4, 5, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(frames[k], expected[k]) << k;
  // Going from the list to the book keeps the company that was selected.
  EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(c));
}

// With no company made, button 1482 has nothing to open: text 336 comes up in a box and the game
// stays on screen 8.
TEST_F(CompanyList, OpeningWithNoCompanyInPlaySaysSo) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(8, 1); })
      .Until([] { return List() != nullptr; })
      .Click(1482)
      .Until([] { return MessageBoxSerial() == 0; });
  EXPECT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(336)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 8);
}

// A box closing over some rows repaints only those: the rows are drawn anew
// once a game day, so none lags behind the rest.
TEST_F(CompanyList, RowsAreDrawnAnewEachDay) {
  const uint32_t a = NewCompany(true, "Cindervale Railway");
  NewCompany(false, "Ashmoor Line");
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(8, 1); })
      .Until([] { return List() != nullptr; })
      .Do([a] {
        // Paints everything first, so a row still showing the old figures afterwards can only come
        // from the change that follows.
        UiUpdateScreen(1, 0);
        // The income changes what the first row should show. As the game speed is 0 the day would
        // not pass by itself, so the clock is moved on by hand, and the empty step after it gives
        // the loop a turn to draw.
        CompanyPostIncome(GetCompany(a), 1, 250000);
        g_GameState.clock += kMinutesPerDay;
      })
      .Do([] {});
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole());
}

// The company list's scroll bar runs the list's height.
TEST_F(CompanyList, TheListsBarIsAsHighAsTheList) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(8, 1); }).Until([] { return List() != nullptr; }).Do([] { cdv_test::ExpectBarFitsList(1401); });
  EXPECT_TRUE(p.Run());
}

}  // namespace

namespace {

TEST_F(CompanyBook, GeneralPagesInEightBitColour) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  g_SelectedCompanyId = static_cast<int32_t>(id);
  // The screen changes depth before the book opens, so its window and pages are drawn for 8 bits
  // from the start.
  cdv_test::UseEightBitScreen();
  PlayerScript p;
  p.Do([] { SetScreen(4, 1); }).Until([] { return Book() != nullptr; }).Picture("company_general_8bit");
  EXPECT_TRUE(p.Run());
  EXPECT_TRUE(Has(2702));
}

}  // namespace

namespace {

// Values a damaged or hostile file may hold: every table they index is
// bounded, and what lies past a table draws nothing.
TEST_F(CompanyBook, RecordsFromAFileDrawNothingPastTheirTables) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  Company* c = GetCompany(id);
  // These values lie beyond what the game would give. The company, the chairman, the view setting
  // and a map cell each get one, and opening the book on its general, finance and territory tabs
  // then draws from them all.
  c->logo_slot = 250;
  c->manager = 77;
  c->bond_count = 300;
  GetPlayer(c->chairman)->portrait = 255;
  g_GameState.company_screen_setting = 9;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  MapCellAt(3, 3)->territory = 200;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(4, 1); })
      .Until([] { return Book() != nullptr; })
      .Click(1608)
      .Do([] {
        // 300 bonds are read as 20, and 20 make 4 pages, as in the page count table.
        EXPECT_EQ(CompanyScreenPageCount(), 4) << "at most 20 bonds";
        // Twenty bond links at most over the pages.
        for (uint32_t link = 2770; link < 2790; ++link) EXPECT_LE(Count(link), 1u);
      })
      .Click(1607)
      .Do([] {
        EXPECT_EQ(TerritoryView(), 0) << "an unknown view reads as the list";
        // The territory map's control is there, so the tab was built in spite of the cell that
        // names territory 200.
        EXPECT_TRUE(Has(1621));
      });
  EXPECT_TRUE(p.Run());
  // A bond link past the company's bonds does nothing.
  c->bond_count = 2;
  // Link 2785 would be the sixteenth bond, and the company now has two. The link is still taken as
  // handled, but no command goes out.
  EXPECT_EQ(CompanyScreenLinkAction(2785), 1);
  EXPECT_TRUE(commands().empty());
}

}  // namespace

namespace {

// Units below 1 count as 1: 900 over 0, 0.5 or -4 stays 900, and 900 over 3 is 300. An empty line
// of the accounts therefore gives no infinite or negative figure.
TEST(CompanyPages, PerUnitFiguresNeverDivideByLessThanOneUnit) {
  const double cases[][3] = {{900, 0, 900}, {900, 0.5, 900}, {900, -4, 900}, {900, 1, 900}, {900, 3, 300}};
  for (const auto& k : cases) EXPECT_DOUBLE_EQ(CompanyPerUnit(k[0], k[1]), k[2]) << k[1];
}

TEST_F(CompanyList, RowsInEightBitColour) {
  const uint32_t a = NewCompany(true, "Cindervale Railway");
  NewCompany(false, "Ashmoor Line");
  CompanyPostIncome(GetCompany(a), 1, 250000);
  g_SelectedCompanyId = static_cast<int32_t>(a);
  cdv_test::UseEightBitScreen();
  PlayerScript p;
  p.Do([] { SetScreen(8, 1); }).Until([] { return List() != nullptr; }).Picture("company_list_8bit");
  EXPECT_TRUE(p.Run());
}

}  // namespace

namespace {

// The chairman's line under his portrait: his hold of every share, or the
// board's view of him.
TEST_F(CompanyBook, AChairmanHoldingEveryShareIsSaidSo) {
  const uint32_t id = NewCompany(true, "Cindervale Railway");
  Company* c = GetCompany(id);
  c->shares_outstanding = 1000;
  g_SelectedCompanyId = static_cast<int32_t>(id);
  CompanyScreenTab = 0;
  CompanyScreenPage = 0;
  const int w = 262, h = 540;
  // Draws the page with the chairman holding the given number of the 1000 shares, each time on a
  // fresh white bitmap, so that two drawings can differ only by what the holding changes.
  auto draw = [&](int held) {
    CurrentPlayer()->holdings[CompanyListIndex(c)] = held;
    auto page = std::make_unique<cdv_test::OwnedBitmap>(w, h, false, 0xFFFF);
    DrawOverviewPage(page->get(), 0, 0, 0, 0, 40, w, h - 40);
    return page;
  };
  const auto all = draw(1000), most = draw(999), half = draw(500);
  // Rows 151-205 hold the line; the rest of the page is the same.
  auto same = [&](const cdv_test::OwnedBitmap& a, const cdv_test::OwnedBitmap& b, int y0, int y1) {
    // The row y1 itself is left out, so 151 to 206 compares rows 151 to 205.
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x)
        if (a.At(x, y) != b.At(x, y)) return false;
    return true;
  };
  // 1000 shares against 999 must change the line. 999 against 500 must not: short of every share,
  // the size of the holding doesn't alter what is said.
  EXPECT_FALSE(same(*all, *most, 151, 206));
  EXPECT_TRUE(same(*most, *half, 151, 206));
  EXPECT_TRUE(same(*all, *most, 0, 151));
  EXPECT_TRUE(same(*all, *most, 206, h));
}

}  // namespace

namespace {

// The point (500, 270) falls in the second row, Ashmoor's, and both clicks land there. Should the
// rows move, the point has to move with them.
TEST_F(CompanyList, AClickSelectsARowAndASecondOpensTheCompany) {
  NewCompany(true, "Cindervale Railway");
  const uint32_t b = NewCompany(false, "Ashmoor Line");
  int32_t afterOne = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string& t) { ADD_FAILURE() << "box: " << t; return 104; });
  p.Do([] { SetScreen(8, 1); })
      .Until([] { return List() != nullptr; })
      .ClickPoint(500, 270)
      .Do([&] {
        // Noted between the clicks to show that the first one selects and stays on the list.
        afterOne = g_SelectedCompanyId;
        EXPECT_EQ(g_CurrentScreenMode, 8);
      })
      .ClickPoint(500, 270)
      .Until([] { return g_CurrentScreenMode == 4; });
  EXPECT_TRUE(p.Run());
  EXPECT_EQ(afterOne, static_cast<int32_t>(b));
  EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(b));
}

}  // namespace

namespace {

// The link code asks for the window through a function, so changing this pointer is enough to make
// the screen appear closed in the last part of the test.
Window* g_ReportWindow = nullptr;
Window* ReportWindow() { return g_ReportWindow; }

// Another page screen names its window; its links land there, once, with
// their tool tips, and hovering them marks the link.
TEST_F(CompanyBook, PageLinksServeOtherPageScreens) {
  Window w;
  WindowInit(&w);
  w.x = 40;
  w.y = 30;
  w.w = 600;
  w.h = 400;
  g_ReportWindow = &w;
  // Registers a page screen in slot 5. The registration outlives the test, so it is cleared again
  // below.
  PageLinkOwnerSet(5, {ReportWindow, nullptr});
  cdv_test::OwnedBitmap page(300, 200, false, 0xFFFF);
  // The owner is a global that says whose window new links go to. It is set just around the
  // drawing and put back to -1.
  PageLinkOwner = 5;
  Control* first = AddPageTextLink(g_GameDataFonts[2], page.get(), "Next year", 140, 80, 10, 20, 200, 16, 2, 1,
                                   "Turn to the next year", 2950);
  // The same link drawn a second time, as a repaint does, must hand back the control made the
  // first time.
  Control* again = AddPageTextLink(g_GameDataFonts[2], page.get(), "Next year", 140, 80, 10, 20, 200, 16, 2, 1,
                                   "Turn to the next year", 2950);
  PageLinkOwner = -1;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, again);
  EXPECT_EQ(WindowFindControl(&w, 2950), first);
  // The hot spot covers the text with 4 pixels around it, in the window's
  // coordinates.
  EXPECT_EQ(first->x, 140 + 10 - 4 - 40);
  // The page lies at (140, 80) on the screen, the text at (10, 20) on the page and the window at
  // (40, 30), so the hot spot starts at (106, 66) in the window.
  EXPECT_EQ(first->y, 80 + 20 - 4 - 30);
  EXPECT_STREQ(first->statusText, "Turn to the next year");
  ASSERT_NE(first->hoverCallback, nullptr);
  // The second and third arguments are 0, 1 when the pointer comes onto the link and 1, 0 when it
  // leaves.
  first->hoverCallback(2950, 0, 1, 0, 0, -1, -1);
  EXPECT_EQ(HoveredPageLink, 2950);
  first->hoverCallback(2951, 1, 0, 0, 0, -1, -1);  // another link's leave
  // A leave clears the mark only when it comes from the marked link; otherwise a leave arriving
  // after the next link was entered would wipe out the new mark.
  EXPECT_EQ(HoveredPageLink, 2950);
  first->hoverCallback(2950, 1, 0, 0, 0, -1, -1);
  EXPECT_EQ(HoveredPageLink, -1);
  // Without a window nothing is made, and the text is still drawn.
  g_ReportWindow = nullptr;
  PageLinkOwner = 5;
  EXPECT_EQ(AddPageTextLink(g_GameDataFonts[2], page.get(), "Back", 0, 0, 10, 60, 200, 16, 2, 1, "", 2951), nullptr);
  PageLinkOwner = -1;
  // The slot would otherwise keep pointing at this test's window function after the test is over.
  PageLinkOwnerSet(5, {nullptr, nullptr});
  // The window is a local variable, so the links made in it are deleted before it goes; first and
  // again are not used after this.
  WindowDeleteControls(&w, 0, 65535, nullptr);
}

}  // namespace

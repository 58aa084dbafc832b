// The main screen in a headless game: the kit's "mainwin.win" with its art,
// the map view hooks as start-up installs them, a flat world with two towns
// and a current company with cash, the tip of the day already shown.
#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "economy/company.h"
#include "economy/player.h"
#include "render/map_view.h"
#include "render/tile_screen.h"
#include "scenario/settings.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/main/main_screen.h"
#include "screens/main/status_bar.h"
#include "screens/main/view_handlers.h"
#include "screens/manager/screen_manager.h"
#include "screens/tools/build_tools.h"
#include "screens/tools/track_laying.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tools/lib/art_ui.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/state/calendar.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"

namespace cdv_test {

// The builder panels' layouts and art.
inline std::vector<std::string> BuilderPanelItems() {
  return {"bpaddstn.win", "bpaddbui.win", "bpaddtre.win", "bpterrit.win", "bpraisea.win", "bppaintt.win",
          "bpaddtra.win", "bpbulldz.win", "bpfillte.win", "bpovervw.win", "bpanel.imb",   "bpscrl.imb",   "bpaddtra.imb",
          "bppaintt.imb", "bpovervw.imb", "bpterrn.imb",  "bpstatn.imb",  "bpbuildi.imb", "side06_5.imb",
          "buttu61m.raw", "buttd61m.raw", "scrol61m.raw", "scro261m.raw"};
}

inline std::vector<std::string> MainWindowItems() {
  std::vector<std::string> items = MessageBoxItems();
  for (const char* n : {"mainwin.win", "mwtools.imb", "mwcomp.imb", "mwlock.imb", "mwgauge.imb", "mwfrmm.imb",
                        "mwfrms.imb", "mwfrme.imb", "kitbutt.imb", "kitscrl.imb", "kitlist.imb", "brbase.imb", "chat.win",
                        "defaul1.pal", "rgbto81.dat", "flatc81.dat"})  // and its 8-bit palette
    items.push_back(n);
  for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
  for (const std::string& n : BuilderPanelItems()) items.push_back(n);
  return items;
}

// The main window's items and the place dialog's, for the screens that open
// the dialog from the map.
inline std::vector<std::string> PlaceDialogItems() {
  std::vector<std::string> items = MainWindowItems();
  for (const char* n : {"cityset.win", "cityset.imb", "trainbuy.imb", "trainbdl.imb", "tbbuillb.imb", "horsb_1.imb"})
    items.push_back(n);
  return items;
}

class MainScreenGame : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override { return MainWindowItems(); }

  void SetUp() override {
    // The map view hooks first: a new world shows the main window.
    savedHooks_ = g_UiGameHooks;
    InstallMapViewHooks();
    savedViewId_ = CurrentViewId;
    CurrentViewId = 253;
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    HeadlessGame::SetUp();
    g_UiGameHooks.displayKeys = MainScreenInputFirst;  // as start-up installs it
    TipOrHintShown = 1;
    // The first frames run the clock by the milliseconds they took (minutes
    // on a slow machine): a test replaying the world starts where this did.
    fillClock_ = g_GameState.clock;
    fillDate_ = g_GameState.date;
    FillWorld();
    SetScreen(1, 1);
  }
  void TearDown() override {
    SetBuildTool(0, 1, -1, -1, -1, -1);
    g_MapEditorFlag = 0;
    FreeEditFlag = 0;
    HeadlessGame::TearDown();
    // The views went with their windows, through the hooks that made them.
    g_UiGameHooks = savedHooks_;
    CurrentViewId = savedViewId_;
    g_GameSettings = nullptr;
  }

  // What the new world holds: one territory open to everyone over the map
  // (a company builds only where a territory lets it), a player and his
  // company with cash, current, and two towns.
  void FillWorld() {
    const uint32_t territory = AddTerritory();
    for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) g_MapCells[i].territory = static_cast<uint8_t>(territory);
    player_ = AddTestPlayer();
    SetCurrentPlayer(static_cast<int32_t>(player_));
    company_ = CompanyCreate(static_cast<int32_t>(player_), -1, nullptr, 5000000);
    SetCurrentPlayer(static_cast<int32_t>(player_));
    g_CurrentCompanyId = static_cast<int32_t>(company_);
    townA_ = CityCreateAt(12, 20);
    townB_ = CityCreateAt(40, 20);
  }

  // What the reviewed pictures show: the map's detail settings as a player
  // has them, the game paused on 1 May 1850.
  void UsePictureSettings() {
    for (int w : {2, 3, 5, 6, 7, 8, 9, 11}) settings_.words[w] = 3;
    settings_.words[13] = 4;
    g_GameState.game_speed = 0;
    SetDateRecord(&g_GameState.date, 1850, 5, 1, 0, 0);
  }

  // The screen point of the middle of cell (x, y) on the main view.
  static bool CellPoint(int32_t x, int32_t y, int* sx, int* sy) {
    Control* c = FindGameView();
    int32_t* data = FindGameViewData();
    if (!c || !c->window || !data) return false;
    MapView* v = MapViewOfData(data);
    int fx = 0, fy = 0;
    TileToScreen(v, x, y, 32, 32, &fx, &fy);
    const int shift = 7 - v->zoom;
    *sx = (fx >> shift) - v->origin_x + c->window->x + c->x;
    *sy = (fy >> shift) - v->origin_y + c->window->y + c->y;
    return true;
  }
  // Pointer events over the middle of cell (x, y), {type, flags} each,
  // queued together as one step: the screen meets them all at once, as it
  // does a player quicker than itself.
  static PlayerScript& QueuedAt(PlayerScript& script, int32_t x, int32_t y,
                                std::vector<std::pair<uint32_t, uint32_t>> events) {
    return script.Do([=] {
      int sx = 0, sy = 0;
      ASSERT_TRUE(CellPoint(x, y, &sx, &sy));
      for (const auto& [type, flags] : events) PushPointer(type, sx, sy, flags);
    });
  }
  // Centres the main view on cell (x, y).
  static void CentreOn(int32_t x, int32_t y) {
    int32_t* data = FindGameViewData();
    MapView* v = MapViewOfData(data);
    int fx = 0, fy = 0;
    TileToScreen(v, x, y, 32, 32, &fx, &fy);
    const int shift = 7 - v->zoom;
    ScrollViewTo(v, (fx >> shift) - v->width / 2, (fy >> shift) - v->height / 2);
  }

  GameSettings settings_;
  uint32_t fillClock_ = 0;
  DateRecord fillDate_{};
  uint32_t player_ = 0, company_ = 0, townA_ = 0, townB_ = 0;

 private:
  UiGameHooks savedHooks_{};
  int savedViewId_ = 0;
};

}  // namespace cdv_test

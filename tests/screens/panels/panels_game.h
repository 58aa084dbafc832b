// The main screen with its panels in a headless game: the side panel's and
// info panel's art, the right-press hooks as start-up installs them, a
// station and two trains of the current company.
#pragma once
#include <string>
#include <vector>

#include "platform/backend/backend_null.h"
#include "screens/panels/info_hooks.h"
#include "screens/panels/info_panel.h"
#include "screens/panels/side_panel.h"
#include "screens/panels/ticker.h"
#include "sim/clock/sim_trace.h"
#include "tests/screens/main/main_screen_game.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/list_box.h"

namespace cdv_test {

class PanelsGame : public MainScreenGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MainWindowItems();
    for (const char* n : {"mwlist.imb", "mwmisc.imb", "speed.imb", "clogo_14.imb", "port_14.imb", "side06_5.imb",
                          "brlogo00.imb", "brlogo05.imb"})
      items.push_back(n);
    return items;
  }
  void SetUp() override {
    NullBackendSetTicks(1000);
    MainScreenGame::SetUp();
    hooks_ = g_UiGameHooks;
    g_UiGameHooks.rightClickFirst = OpenInfoPopupForControl;
    g_UiGameHooks.rightClickSecond = ShowControlHelpBox;
    g_SimTrace = [](const char* call, int32_t a, int32_t) { Traces().push_back(std::string(call) + " " + std::to_string(a)); };
    Traces().clear();
  }
  void TearDown() override {
    g_SimTrace = nullptr;
    TickerClear();
    InfoPanelReleasePicture();
    g_GameState.InfoPanelLock = 0;
    g_UiGameHooks = hooks_;
    MainScreenGame::TearDown();
  }
  static std::vector<std::string>& Traces() {
    static std::vector<std::string> t;
    return t;
  }
  static ListBox* List(int32_t id) {
    Control* c = UiFindControl(id);
    return c && c->type == kControlListBox ? static_cast<ListBox*>(c) : nullptr;
  }
  static std::vector<int32_t> Rows(int32_t id) {
    ListBox* l = List(id);
    return l ? l->ids : std::vector<int32_t>{};
  }
  // The screen point of row n of a shown list.
  static void RowPoint(int32_t id, int row, int* x, int* y) {
    ListBox* l = List(id);
    *x = ControlScreenX(l) + static_cast<int>(l->s.rowsLeft) + 40;
    *y = ControlScreenY(l) + static_cast<int>(l->s.rowsTop) + row * static_cast<int>(l->s.rowH + l->s.rowGap) + 10;
  }
  // A press of row n of a shown list with the button (1 left, 2 right), as
  // a step of the script.
  static void PressRow(int32_t id, int row, int button, PlayerScript* script) {
    script->Do([id, row, button] {
      int x = 0, y = 0;
      RowPoint(id, row, &x, &y);
      PlayerScript::ClickAt(x, y, button);
    });
  }
  UiGameHooks hooks_{};
};

}  // namespace cdv_test

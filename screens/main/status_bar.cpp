/*
 * Drives the fixed parts of the main screen, mostly by posting messages to numbered controls. The
 * editor flag, the free-edit option and the view-size setting decide which texts, positions and
 * frame images are sent. SetMainScreenEditorMode is the full rebuild: it updates the gauge as
 * well, and the refresh after a load ends in it. The two functions that rearrange many controls
 * raise RepaintHoldCount first, lower it when done, and only then invalidate and update the
 * screen.
 */
#include "screens/main/status_bar.h"

#include <cstdio>
#include <initializer_list>
#include <cstring>

#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/player.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "platform/backend/backend.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "render/map_view.h"
#include "render/views/map_view_list.h"
#include "scenario/end/scenario_end.h"
#include "scenario/game_file_header.h"
#include "scenario/settings.h"
#include "screens/main/main_screen.h"
#include "screens/panels/side_panel.h"
#include "screens/tools/build_tools.h"
#include "sim/clock/game_tick.h"
#include "sim/commands/command_batch.h"
#include "ui/status_line.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

int32_t FreeEditFlag = 0;

const ViewRect kMainViewRects[5] = {
    {0, 0, 1023, 507}, {73, 20, 950, 447}, {113, 40, 910, 437}, {153, 60, 870, 427}, {193, 80, 830, 417},
};

namespace {

constexpr int32_t kDateText = 266, kMoneyText = 267, kGauge = 352, kNeedle = 353, kMainView = 253;
constexpr int32_t kStartYearText = 2892;
constexpr int kEngineSettingNetClock = 11;

// A setting above 4 falls back to 0, so the result is a valid index into the five entries of
// kMainViewRects.
int32_t ViewSize() {
  const uint32_t s = GameSettingsWord(kSettingsWordViewSize);
  return s > 4 ? 0 : static_cast<int32_t>(s);
}
bool WideScreen() { return ScreenBitmap.width == 1024; }

void Text(int32_t id, const char* text) { UiPostTextMessage(113, id, text); }

}  // namespace

int32_t SpeedGaugeBase() { return g_MapEditorFlag ? 80 : g_GameState.free_edit ? 222 : 370; }

// With the time-of-day option the text is the day and the time on two lines and the hover text
// stays empty. Otherwise it is the date alone, with the start year as hover text. The hover text
// is posted in both cases, so one from the other form does not linger.
void DrawStatusDate() {
  char text[256], hover[256] = "";
  if (TimeOfDayMapOption()) {
    char day[96], time[96];
    const DateRecord& s = g_GameState.start_date;
    FormatGameDate(day, sizeof day, s.year, s.month, s.day, g_GameState.date, 3, 0);
    FormatGameDate(time, sizeof time, s.year, s.month, s.day, g_GameState.date, 4, 0);
    std::snprintf(text, sizeof text, "%s\n[n1]%s", day, time);
  } else {
    FormatDate(text, sizeof text, g_GameState.date, 1);
    char year[32];
    FormatNumber(year, sizeof year, 7, 31, 0, g_GameState.start_date.year);
    FormatText(hover, sizeof hover, GetText(kStartYearText), year);
  }
  UiPostTextMessage(112, kDateText, hover);
  Text(kDateText, text);
}

void DrawStatusMoney() {
  // Stays empty in free-edit, with money hidden, or without a current player or company. It is
  // posted all the same, which blanks the field.
  char text[256] = "";
  if (!g_GameState.free_edit && !HideMoneyMapOption()) {
    char money[96];
    if (g_GameState.money_toggle) {
      if (const Player* p = CurrentPlayer()) {
        FormatMoney(money, sizeof money, 1, 95, p->cash);
        std::snprintf(text, sizeof text, "[C4]%s", money);
      }
    } else if (const Company* c = CurrentCompany()) {
      FormatMoney(text, sizeof text, 1, 95, CompanyBalanceItem(c, kBalanceCash));
    }
  }
  // The network clock display: the game clock and the command horizon.
  if (g_EngineSettings && g_EngineSettings->word[kEngineSettingNetClock] && NetPlayerCount() > 1)
    std::snprintf(text, sizeof text, "[n1]%u%s%u", (g_GameState.clock / 10) % 10000, GetText(kTextLineBreak),
                  (CommandGetTickHorizon() / 10) % 10000);
  // When the network clock is on it has replaced the money text by now. Both of its values drop
  // their last digit and keep the next four: 123456 shows as 2345.
  Text(kMoneyText, text);
}

void UpdateSpeedGauge() {
  const int32_t base = SpeedGaugeBase();
  const uint32_t speed = g_GameState.game_speed > 10 ? 10 : g_GameState.game_speed;
  UiPostMessage(150, kNeedle, 0, 0);
  // Speed 10 puts the needle at base + 2 and each step down lowers it by about 2.6 pixels. With
  // base 370, speed 5 gives 370 + 2 + 13 = 385 and speed 0 gives 398.
  UiPostMessage(105, kNeedle, base + 2 + static_cast<int32_t>((10 - speed) * 2.601), 0);
  UiPostMessage(150, kNeedle, 0, 0);
  UiPostMessage(105, kGauge, base, 0);
}

void SetCompassControls(int32_t rotation) {
  // The mask brings any rotation into 0-3, so 4 becomes 0 and -1 becomes 3. Each rotation has five
  // frames in a row: rotation 2 gives controls 280-284 the frames 10-14.
  const int32_t r = rotation & 3;
  for (int32_t k = 0; k < 5; ++k) UiPostMessage(110, 280 + k, 5 * r + k, 0);
}

void ApplyMainViewLayout() {
  if (!WideScreen()) return;
  ++RepaintHoldCount;
  const ViewRect& r = kMainViewRects[ViewSize()];
  // The corners are inclusive, hence the + 1: size 1 is 950 - 73 + 1 = 878 wide and 447 - 20 + 1 =
  // 428 high.
  const int32_t w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
  if (int32_t* data = FindGameViewData()) {
    // Half of the size change goes to each side: shrinking from 1024 to 878 wide moves the origin
    // right by 73.
    MapView* view = MapViewOfData(data);
    // The same map point stays in the middle of the view.
    SetViewRect(view, view->origin_x - (w - view->width) / 2, view->origin_y - (h - view->height) / 2, w, h);
  }
  UiPostMessage(104, kMainView, r.x0, 0);
  UiPostMessage(105, kMainView, r.y0, 0);
  UiPostMessage(106, kMainView, w, 0);
  UiPostMessage(107, kMainView, h, 0);
  --RepaintHoldCount;
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
}

void DrawScreenBorders(int, int, int, int, int x, int y, int w, int h, int) {
  // At size 0 the view spans the full width and has no strips.
  if (ViewSize() == 0 || !WideScreen() || MeasureMode || AnimationPass) return;
  const ViewRect& r = kMainViewRects[ViewSize()];
  // The strips overlap the view's outermost pixel ring.
  ClearRect(&ScreenBitmap, x, y, x + w - 1, y + r.y0);
  ClearRect(&ScreenBitmap, x, y + r.y1, x + w - 1, y + h - 1);
  // The side strips start one row below the top strip, whose last row is y + r.y0, and run down to
  // the row where the bottom strip begins.
  ClearRect(&ScreenBitmap, x, y + r.y0 + 1, x + r.x0, y + r.y1);
  ClearRect(&ScreenBitmap, x + r.x1, y + r.y0 + 1, x + w - 1, y + r.y1);
}

void SetMainScreenEditorMode(int32_t editor) {
  g_MapEditorFlag = editor;
  // Both flags are set before the window test, so they hold even when there is no main window to
  // rebuild yet.
  FreeEditFlag = editor || g_GameState.free_edit ? 1 : 0;
  if (!MainWindowExists()) return;
  ++RepaintHoldCount;
  UpdateSpeedGauge();
  const bool fe = FreeEditFlag != 0, freeGame = g_GameState.free_edit && !editor;
  UiPostMessage(fe ? 111 : 144, 295, 3, 0);
  UiPostMessage(fe ? 144 : 111, 332, 3, 0);
  // The stock market stays out of a free-edit game. The editor's own
  // buttons (territory painter, undo, map settings) show only in the editor:
  // a game without free-edit would otherwise get them over its toolbar.
  UiPostMessage(freeGame ? 145 : 101, 213, 3, 0);
  // Message 101 shows a control and 145 hides it.
  for (int32_t id : {211, 205, 210}) UiPostMessage(editor ? 101 : 145, id, 3, 0);
  // 221 is the reverse of the editor's buttons: in a free-edit game it takes the place at (16,
  // 220) that 205 has in the editor.
  UiPostMessage(editor ? 145 : 101, 221, 3, 0);
  // The painters that change the world directly are never offered to peers.
  if (NetPlayerCount() > 1)
    for (int32_t id : {201, 202, 203, 204, 205, 209}) UiPostMessage(145, id, 3, 0);
  SetBuildTool(0, 1, -1, -1, -1, -1);
  // The editor is tested first, so a map with the free-edit option still gets the editor's frame
  // while it is being edited.
  const char* frame = editor ? "mwfrme.imb" : g_GameState.free_edit ? "mwfrms.imb" : "mwfrmm.imb";
  for (int32_t id : {333, 334, 335, 336}) UiPostTextMessage(114, id, frame);
  auto at = [](int32_t id, int32_t x, int32_t y) { UiPostMessage(115, id, x, y); };
  // With free-edit the buttons stand in two columns, at x 16 and x 964, with the painters at the
  // top left. Without it the eight buttons placed here share the left column.
  if (fe) {
    at(201, 16, 40), at(202, 16, 85), at(203, 16, 130), at(204, 16, 175);
    if (!freeGame)
      at(205, 16, 220);
    else
      at(221, 16, 220);
    at(206, 16, 272), at(207, 16, 317), at(208, 16, 362), at(209, 16, 407);
    if (editor) {
      at(210, 964, 131), at(211, 964, 176), at(212, 964, 221), at(213, 964, 273), at(214, 964, 318),
          at(215, 964, 363);
    } else {
      at(210, 964, 221), at(212, 964, 273), at(214, 964, 318), at(215, 964, 363);
    }
  } else {
    at(206, 16, 85), at(208, 16, 130), at(207, 16, 175), at(221, 16, 220), at(212, 16, 272), at(213, 16, 317),
        at(214, 16, 362), at(215, 16, 407);
  }
  SidePanelFillPlayers();
  // The option flags are fixed in the editor; a game took them from the
  // session's first option byte when it started.
  if (editor) {
    GameState& g = g_GameState;
    g.option_level = 2;
    g.cargo_delivery = 1;
    g.production_option = 0;
    g.margin_checks = g.share_selling = g.share_buying = g.company_year_end = 1;
  }
  // The hold has to be released before the update below, which paints the finished layout in one
  // go.
  --RepaintHoldCount;
  UiInvalidateScreen();
  UiUpdateScreen(1, 0);
}

void RefreshMainFrameAfterLoad() {
  UiPostMessage(g_GameState.free_edit ? 144 : 111, 354, 1, 0);
  SetSidePanelTab(SidePanelTab, 1);
  // Passing the current flag back keeps the mode and rebuilds the frame from the loaded game's
  // options. It comes last because it repaints the whole screen.
  SetMainScreenEditorMode(g_MapEditorFlag);
}

void RedrawBenchmark(int32_t kind) {
  static const char* const kNames[3] = {"Blit 1024 x 768 To Screen - No Redrawing", "Redraw Screen - No Blit",
                                        "Change X/Y and Blit"};
  if (kind < 0 || kind > 2) return;
  // Ticks stay suppressed while the rounds are timed. The range check above returns before this,
  // so the count is lowered again on every path.
  ++g_TickSuppressCount;
  const uint32_t start = BackendGetTicks();
  MapView* view = FindGameViewData() ? MapViewOfData(FindGameViewData()) : nullptr;
  for (int k = 0; k < 20; ++k) {
    if (kind == 0) UiAddDirtyRect(0, 0, 1023, 767, 0);
    if (kind == 1) UiRedrawAllWindows();
    // Odd and even rounds scroll in opposite directions, so the moves cancel in pairs.
    if (kind == 2 && view) ScrollViewBy(view, k % 2 ? 1 : -1, k % 2 ? 1 : -1);
    UiUpdateScreen(1, 0);
  }
  // The mean of the 20 rounds, kept as a fraction: 250 ticks in total give 12.5.
  const double each = (BackendGetTicks() - start) / 20.0;
  char number[32], line[160];
  FormatNumber(number, sizeof number, 3, 31, 0, each);
  std::snprintf(line, sizeof line, "%s - %s ", kNames[kind], number);
  UiShowBottomMessage(line, 1);
  --g_TickSuppressCount;
}

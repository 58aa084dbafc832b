/*
 * Runs the map settings dialog from opening to teardown over one shared record, g_MapSettings.
 * Opening copies the header to a heap block, loads the window, fills the page list from a table
 * and then blocks in the modal loop. While it runs, list clicks rebuild the page area and control
 * messages go through a chain of page handlers, which write straight into the live header or the
 * world records. Cancel copies the heap block back over the header.
 */
#include "screens/editor/map_settings_dialog.h"

#include <cstdlib>
#include <cstring>

#include "engine/sound/sfx.h"
#include "platform/core/language.h"
#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_pages.h"
#include "sim/clock/game_tick.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/industry_tables.h"

namespace {

constexpr const char* kLayout = "mapset.win";

struct PageRow {
  int page;
  int32_t title;
  void (*build)(int x, int y, int w, int h);
};
// The list's rows in page order; there is no page 1.
const PageRow kPages[] = {
    {0, 1308, MapSettingsGeneralPage},   {2, 1310, MapSettingsEventsPage},
    {3, 1311, MapSettingsPlayersPage},   {4, 1319, MapSettingsCharactersPage},
    {5, 1312, MapSettingsManagersPage},  {6, 1313, MapSettingsLevelPage},
    {7, 1314, MapSettingsEnginesPage},   {8, 1315, MapSettingsBuildingKindsPage},
    {9, 1316, MapSettingsRulesPage},     {10, 1320, MapSettingsOptionsPage},
    {11, 1317, MapSettingsProductionPage}, {12, 1318, MapSettingsOutlawsPage},
    {13, 2843, MapSettingsChoicesPage},  {14, 3393, MapSettingsExtraChoicesPage},
};

void EmptyDraw(int, int, int, int, int, int, int, int, int) {}

}  // namespace

void MapSettingsShowPage(int, int item) {
  Window* w = g_MapSettings.window;
  if (!w) return;
  ++SfxQuietCount;
  ++RepaintHoldCount;
  WindowDeleteControls(w, kMapSettingsFirstPageId, kMapSettingsLastPageId, nullptr);
  for (const PageRow& row : kPages)
    if (row.page == item && row.build)
      row.build(kMapSettingsPageX, kMapSettingsPageY, kMapSettingsPageW, kMapSettingsPageH);
  // This has to follow the row's build call, because the refresh works on the controls of page 11.
  if (item == 11) MapSettingsRefreshProduction();
  WindowInvalidate(w);
  // The repaint count drops before the screen update, while the sound count stays raised until
  // after it.
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
  --SfxQuietCount;
}

int MapSettingsProc(Window*, UiMessage* m) {
  GameTick();
  if (!g_MapSettings.header) return 0;
  if (m->code == 203 && (m->a == kMapSettingsOk || m->a == kMapSettingsCancel)) {
    // The old bytes go back before UpdateCargoInUse, so that call runs after the header has its
    // final contents.
    if (m->a == kMapSettingsCancel) std::memcpy(g_MapSettings.header, g_MapSettings.undo, sizeof(GameFileHeader));
    UpdateCargoInUse();
    ++RepaintHoldCount;  // nothing is shown until the window is gone
    m->code = 201;
    return 1;
  }
  // The first handler to return true stops the chain. Its result is dropped, and the dialog stays
  // open with 0.
  if (m->code == 202 || m->code == 203) MapSettingsHeaderPagesHandle(m) || MapSettingsEventsPlayersHandle(m) || MapSettingsSwitchListsHandle(m) ||
        MapSettingsCataloguePagesHandle(m);
  return 0;
}

bool OpenMapSettingsDialog(GameFileHeader* header) {
  // A set header marks the dialog as open, so a second call is refused until the reset at the end.
  if (!header || g_MapSettings.header) return false;
  g_MapSettings = MapSettingsDialog{};
  g_MapSettings.undo = static_cast<uint8_t*>(std::malloc(sizeof(GameFileHeader)));
  if (!g_MapSettings.undo) return false;
  g_MapSettings.header = header;
  std::memcpy(g_MapSettings.undo, header, sizeof(GameFileHeader));
  Window* w = new Window;
  WindowInit(w);
  WindowLoad(w, 130, 98, kLayout);
  g_MapSettings.window = w;
  for (const PageRow& row : kPages)
    WindowSendMessage(w, 146, kMapSettingsPageList, reinterpret_cast<uintptr_t>(GetText(row.title)),
                      static_cast<uint32_t>(row.page));
  WindowSendMessage(w, 127, kMapSettingsPageList, reinterpret_cast<uintptr_t>(&MapSettingsShowPage), 0);
  ++SfxQuietCount;
  WindowSendMessage(w, 102, kMapSettingsPageList, 0, 0);
  --SfxQuietCount;
  WindowSendMessage(w, 128, kMapSettingsTitle, reinterpret_cast<uintptr_t>(&EmptyDraw), 0);
  const uint32_t result = UiDoModal(w, MapSettingsProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  // Pairs with the raise MapSettingsProc makes on OK or Cancel.
  --RepaintHoldCount;
  std::free(g_MapSettings.undo);
  g_MapSettings = MapSettingsDialog{};
  IndustryTablesInit();
  return result != kMapSettingsCancel;
}

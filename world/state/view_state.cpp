#include "world/state/view_state.h"

#include "world/state/game_state.h"
#include "world/state/idle_pump.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// A saved id becomes current only while its record is live.
int32_t LiveOrNone(uint32_t id, bool (*isLive)(uint32_t)) {
  return static_cast<int32_t>(id) > 0 && isLive(id) ? static_cast<int32_t>(id) : -1;
}

}  // namespace

void ViewStateCapture(ViewState& state) {
  const int32_t* view = g_ViewNotify.FindGameViewData();
  for (int w = 0; w < 7; ++w) state.words[w] = view ? static_cast<uint32_t>(view[w]) : 0;
  state.words[kViewWordMapWidth] = static_cast<uint32_t>(g_MapWidth);
  state.words[kViewWordMapHeight] = static_cast<uint32_t>(g_MapHeight);
  state.words[kViewWordPlayer] = static_cast<uint32_t>(g_CurrentPlayerId);
  state.words[kViewWordCompany] = static_cast<uint32_t>(g_CurrentCompanyId);
}

void ViewStateRestore(const ViewState& state, int keepPlayer) {
  {
    RepaintHold hold;
    g_GameState.InfoPanelLock = 0;
    g_ViewNotify.InfoPanelShow(0, -1, 0, 0);
    if (int32_t* view = g_ViewNotify.FindGameViewData()) {
      const int32_t rotation = Clamp(static_cast<int32_t>(state.words[kViewWordRotation]), 0, 3);
      g_ViewNotify.RotateViewBy(view, rotation - view[kViewWordRotation]);
      g_ViewNotify.ZoomViewTo(view, Clamp(static_cast<int32_t>(state.words[kViewWordZoom]), 2, 7));
      if (state.words[kViewWordZoom] == 0) {
        // Written with no main view (a map made without the editor's
        // screen): its origin words mean nothing, so the map's middle is
        // shown rather than the blank beyond its top corner.
        g_ViewNotify.CentreMainViewOnCell(view, g_MapWidth / 2, g_MapHeight / 2);
      } else {
        g_ViewNotify.ScrollMainViewTo(view, static_cast<int32_t>(state.words[kViewWordCentreX]),
                                      static_cast<int32_t>(state.words[kViewWordCentreY]));
      }
      view[0] = static_cast<int32_t>(state.words[0]);
    }
    if (!keepPlayer) {
      const int32_t player = LiveOrNone(state.words[kViewWordPlayer], PlayerIsLive);
      const int32_t company = LiveOrNone(state.words[kViewWordCompany], CompanyIsLive);
      SetCurrentPlayer(player);
      SetCurrentCompany(company);
      // None reads -1 here, as in a new world.
      if (player < 0) g_CurrentPlayerId = -1;
      if (company < 0) g_CurrentCompanyId = -1;
    }
    BroadcastWorldChanged();
    StateChangedHook();
  }
  g_ViewNotify.UiUpdateScreen(0, 0);
}

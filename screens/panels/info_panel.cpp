// The panel has no controls yet: switching pages only keeps the page, its
// object and the time it was shown, which the camera's time-outs read, until
// the panel's window is built.
#include "screens/panels/info_panel.h"

#include "platform/backend/backend.h"
#include "world/state/game_state.h"

int32_t InfoPanelPage = 0;
int32_t g_InfoPanelObjectId = 0;
uint32_t InfoPanelShownAt = 0;

void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force) {
  (void)redraw;
  if (g_GameState.followed_object != 0) return;  // the panel is locked
  if (page == 4 || page == 5) page = 0;
  if (page == InfoPanelPage && id == g_InfoPanelObjectId && !force) return;
  g_InfoPanelObjectId = id;
  InfoPanelShownAt = BackendGetTicks();
  InfoPanelPage = page;
}

// The panel has no movie control yet: nothing plays.
void InfoPanelPlayMovie(int32_t) {}

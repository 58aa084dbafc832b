/*
 * Turns the pointer's vertical movement into height changes around one cell. A press stores the
 * cell and the screen y in g_Drag; later moves inside the view apply the brush there, with a
 * strength from RaiseDragStrength, and redraw. The state lasts between messages, so a drag has to
 * end before another press can pick a new cell.
 */
#include "screens/tools/terrain_brushes.h"

#include <algorithm>

#include "render/map_view.h"
#include "screens/tools/build_tools.h"
#include "ui/control.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/ui_message.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/map/vertex_heights.h"

namespace {

constexpr uint32_t kHeldButton = 1024;
constexpr uint32_t kMove = 6, kRelease = 3;

struct RaiseDrag {
  bool active = false;
  int32_t x = 0, y = 0;  // the pressed cell
  int32_t lastY = 0;     // the pointer's last screen y
};
RaiseDrag g_Drag;

bool InsideView(const UiMessage* msg, int32_t* zoom) {
  Control* c = FindGameView();
  int32_t* data = FindGameViewData();
  if (!c || !c->window || !data) return false;
  const int px = msg->x - c->window->x - c->x, py = msg->y - c->window->y - c->y;
  *zoom = MapViewOfData(data)->zoom;
  return px >= 0 && py >= 0 && px < c->w && py < c->h;
}

}  // namespace

// Half the scaled move, rounded down: at zoom 7, 3 pixels up give 1 and 3 down give -2; at zoom 5,
// 3 up scale to 12 and give 6.
int32_t RaiseDragStrength(int32_t lastY, int32_t y, int32_t zoom) {
  const int32_t shift = std::clamp(7 - zoom, 0, 7);
  // Arithmetic shifts of a signed value, spelled as multiply and floor.
  const int32_t scaled = (lastY - y) * (1 << shift);
  return scaled >= 0 ? scaled / 2 : -((-scaled + 1) / 2);
}

bool RaiseDragActive() { return g_Drag.active; }

void RaiseDragEnd() { g_Drag.active = false; }

void RaiseAreaDrag(UiMessage* msg) {
  if (!g_Drag.active) {
    // Without this a move arriving after the drag ended would start a new one with no press.
    if (msg->code == kMove || msg->code == kRelease) return;
    int32_t x = 0, y = 0;
    if (!ToolCellAt(msg, &x, &y)) return;
    g_Drag = {true, x, y, msg->y};
    return;
  }
  // Tested before the view bounds, so a release outside the view still ends the drag.
  if (msg->code == kRelease || !(msg->d & kHeldButton) || BuildToolMode != 1) {
    RaiseDragEnd();
    return;
  }
  int32_t zoom = 7;
  if (!InsideView(msg, &zoom) || msg->y == g_Drag.lastY) return;
  const int32_t strength = RaiseDragStrength(g_Drag.lastY, msg->y, zoom);
  g_Drag.lastY = msg->y;
  ApplyHeightBrush(g_Drag.x, g_Drag.y, HeightBrushSizes[std::clamp(BuildToolParams[0], 0, 4)], strength);
  if (Control* view = UiFindControl(253)) GameViewRedraw(view, -1, -1, -1, -1);
  UiUpdateScreen(1, 0);
}

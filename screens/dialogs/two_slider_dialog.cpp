/*
 * Offers the current map's size, held to limits, in a Yes/No box; both numbers are written
 * whatever the answer.
 */
#include "screens/dialogs/two_slider_dialog.h"

#include <algorithm>

#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "world/map/map_grid.h"

int32_t ShowTwoSliderDialog(uint32_t* first, uint32_t* second) {
  // Examples: 30 becomes 50, 900 becomes 500, and 0 becomes 128.
  auto held = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v > 0 ? v : 128, 50, 500)); };
  const uint32_t w = held(g_MapCells ? g_MapWidth : 0), h = held(g_MapCells ? g_MapHeight : 0);
  const int32_t answer = ShowMessageBox(GetText(359), 3);
  *first = w;
  *second = h;
  return answer == 103 ? 103 : 102;
}

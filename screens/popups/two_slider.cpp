/*
 * Runs a message box with two sliders and keeps their numbers in g_TwoSliderValues.
 * ShowTwoSliderDialog sets the starting values, the build callback makes the controls, and each
 * slider movement goes through TwoSliderChanged, which stores the new value and rewrites both
 * number labels. g_SliderBox links the callbacks to the open window and is null outside the
 * dialog.
 */
#include "screens/popups/two_slider.h"

#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/dialogs/message_box.h"
#include "ui/controls/control_base.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/windows/window.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"

uint32_t g_TwoSliderValues[2] = {0, 0};

namespace {

// Each id is the first of a pair: sliders 35001 and 35002, number labels 35003 and 35004. A third
// row would make them collide.
constexpr uint16_t kSlider = 35001, kValue = 35003;
constexpr int32_t kNoMapSize = 128;
Window* g_SliderBox = nullptr;

void RewriteValues() {
  if (!g_SliderBox) return;
  for (int i = 0; i < 2; ++i) {
    char number[32];
    FormatNumber(number, sizeof number, 1, 20, 1, g_TwoSliderValues[i]);
    WindowSendMessage(g_SliderBox, 113, kValue + i, reinterpret_cast<uintptr_t>(number), 0);
  }
}

}  // namespace

void TwoSliderChanged(ScrollBar* bar, int position) {
  if (!bar) return;
  const int i = bar->id == kSlider ? 0 : bar->id == kSlider + 1 ? 1 : -1;
  if (i < 0) return;
  // Position 0 stands for 50 and position 450 for 500, so 78 gives 128. TwoSliderBoxBuild takes
  // off the same 50.
  g_TwoSliderValues[i] = static_cast<uint32_t>(position + 50);
  RewriteValues();
}

void TwoSliderBoxBuild(Window* w, int x, int y, int, int h) {
  g_SliderBox = w;
  for (int i = 0; i < 2; ++i) {
    // The rows stand 40 apart, counted from the bottom: an h of 110 puts them at y + 25 and y +
    // 65.
    const int rowY = y + h - 85 + 40 * i;
    AddSlider(w, static_cast<uint16_t>(kSlider + i), x + 82, rowY, "horsb_2.imb", 451, 11, 4, 6, nullptr);
    // A map narrower than 50 shows the slider at its left end, its value
    // kept until the slider moves: placed before the callback is set.
    const int position = static_cast<int>(g_TwoSliderValues[i]) - 50;
    // A value of 30 gives -20, shown at 0, and 600 gives 550, shown at 450.
    WindowSendMessage(w, 102, kSlider + i, static_cast<uintptr_t>(position < 0 ? 0 : position > 450 ? 450 : position), 0);
    WindowSendMessage(w, 141, kSlider + i, reinterpret_cast<uintptr_t>(&TwoSliderChanged), 0);
    AddTextLabel(w, 0, x, rowY - 5, 75, 37, GetText(444 + i), 2, 0, 0, 2);
    AddTextLabel(w, static_cast<uint16_t>(kValue + i), x + 330, rowY - 5, 75, 37, "", 3, 0, 0, 2);
  }
  // Only the captions of the two answer buttons change; their ids 102 and 103 remain the dialog's
  // results.
  WindowSendMessage(w, 113, 102, reinterpret_cast<uintptr_t>(GetText(446)), 0);
  WindowSendMessage(w, 113, 103, reinterpret_cast<uintptr_t>(GetText(447)), 0);
  RewriteValues();
}

int32_t ShowTwoSliderDialog(uint32_t* first, uint32_t* second) {
  // The set-up screen asks before any world exists: a new map then starts
  // from the usual 128 x 128.
  const bool map = g_MapCells != nullptr;
  g_TwoSliderValues[0] = static_cast<uint32_t>(map ? MapWidth() : kNoMapSize);
  g_TwoSliderValues[1] = static_cast<uint32_t>(map ? MapHeight() : kNoMapSize);
  const int result = ShowMessageBox(GetText(359), 3, -1, -1, nullptr, 0, 110, TwoSliderBoxBuild, nullptr, 0, 0);
  // Cleared once the box has closed, so a later RewriteValues returns early instead of sending to
  // a window that is gone.
  g_SliderBox = nullptr;
  if (first) *first = g_TwoSliderValues[0];
  if (second) *second = g_TwoSliderValues[1];
  return result;
}

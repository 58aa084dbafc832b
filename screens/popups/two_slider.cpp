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

constexpr uint16_t kSlider = 35001, kValue = 35003;
constexpr int32_t kNoMapSize = 128;
Window* g_SliderBox = nullptr;

void AddField(Window* w, uint16_t id, int x, int y, const char* text, int justify) {
  TextEditDesc d{};
  d.id = id;
  d.type = kControlTextEdit;
  d.layer = 2;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = 75;
  d.h = 37;
  d.justify = static_cast<uint8_t>(justify);
  d.imageColour = kImageColourNone;
  d.fontNumber = 2;
  d.textColour = 0;
  d.keepText = 1;
  d.maxLength = 40;
  d.text = text;
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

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
  g_TwoSliderValues[i] = static_cast<uint32_t>(position + 50);
  RewriteValues();
}

void TwoSliderBoxBuild(Window* w, int x, int y, int, int h) {
  g_SliderBox = w;
  for (int i = 0; i < 2; ++i) {
    const int rowY = y + h - 85 + 40 * i;
    ScrollBarDesc d{};
    d.id = static_cast<uint16_t>(kSlider + i);
    d.type = kControlScrollBar;
    d.layer = 3;
    d.x = static_cast<int16_t>(x + 82);
    d.y = static_cast<int16_t>(rowY);
    d.imageColour = kImageColourNone;
    d.imageName = const_cast<char*>("horsb_2.imb");
    d.range = 451;
    d.step = 11;
    d.horizontal = 1;
    d.capW = 4;
    d.capH = 6;
    if (ScrollBar* bar = ScrollBarCreate(nullptr, &d)) WindowAddControl(w, bar);
    // A map narrower than 50 shows the slider at its left end, its value
    // kept until the slider moves: placed before the callback is set.
    const int position = static_cast<int>(g_TwoSliderValues[i]) - 50;
    WindowSendMessage(w, 102, kSlider + i, static_cast<uintptr_t>(position < 0 ? 0 : position > 450 ? 450 : position), 0);
    WindowSendMessage(w, 141, kSlider + i, reinterpret_cast<uintptr_t>(&TwoSliderChanged), 0);
    AddField(w, 0, x, rowY - 5, GetText(444 + i), 2);
    AddField(w, static_cast<uint16_t>(kValue + i), x + 330, rowY - 5, "", 3);
  }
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
  g_SliderBox = nullptr;
  if (first) *first = g_TwoSliderValues[0];
  if (second) *second = g_TwoSliderValues[1];
  return result;
}

// The scroll bar: a position 0..range - 1 along a track, a thumb to drag,
// track clicks that page or jump, and two arrow buttons that step by one.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

struct Button;
struct Window;
struct ScrollBar;
using ScrollBarPositionCallback = void (*)(ScrollBar* bar, int position);

struct ScrollBarDesc : ControlDesc {
  uint32_t range = 1, step = 0, horizontal = 0, capW = 0, capH = 0, margin = 0, arrowKeys = 0, silent = 0;
};
constexpr uint32_t kScrollBarRecordBytes = 85;

struct ScrollBar : Control {
  ScrollBar() = default;
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void OnAttach(Window* window) override;
  void Draw() override;

  uint32_t range = 1, step = 0, horizontal = 0, capW = 0, capH = 0, margin = 0, arrowKeys = 0, silent = 0;
  uint32_t position = 0;
  uint32_t thumbX = 0, thumbY = 0, thumbW = 0, thumbH = 0;
  int32_t travel = 0;  // may come out 0 or less when the images outgrow the track
  uint32_t trackX0 = 0, trackY0 = 0, trackX1 = 0, trackY1 = 0;
  uint32_t dragging = 0;
  uint32_t firstButtonId = 0, secondButtonId = 0;
  Button* firstButton = nullptr;
  Button* secondButton = nullptr;
  ScrollBarPositionCallback positionCallback = nullptr;
};

Control* ScrollBarLoad(const uint8_t* record, uint32_t size, const char* trailing);
ScrollBar* ScrollBarCreate(ScrollBar* bar, const ScrollBarDesc* desc);
// Adds to the window a horizontal slider drawn with a scroll bar's image set
// (its size comes from the pictures), range positions from 0, its arrows
// stepping by one and a click on its track by step; callback (may be null)
// hears every move. Null when it could not be made.
ScrollBar* AddSlider(Window* window, uint16_t id, int x, int y, const char* imageSet, uint32_t range, uint32_t step,
                     uint32_t capW, uint32_t capH, ScrollBarPositionCallback callback, int8_t layer = 3);
// Clamps and stores the position; a list box owning the bar follows it.
void ScrollBarSetPos(ScrollBar* bar, int position, int sound);
void ScrollBarSetRange(ScrollBar* bar, uint32_t range);
// The thumb's offset along the travel for the current position.
int ScrollBarThumbOffset(const ScrollBar* bar);

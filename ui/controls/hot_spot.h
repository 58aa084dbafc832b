// The hot spot: an invisible active area that repeats an action while the
// pointer rests on it, changes the cursor, and answers a click or hot keys.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

using HotSpotRepeatCallback = void (*)(int action, int direction, int count);
using HotSpotClickCallback = void (*)(int action, int direction);

struct HotSpotDesc : ControlDesc {
  uint16_t cursorId = 0;
  uint32_t firstDelay = 0, interval = 500;
  uint16_t repeatTarget = 0, clickTarget = 0, action = 0, direction = 0;
  uint16_t hotKeys[4] = {0, 0, 0, 0};
};
constexpr uint32_t kHotSpotRecordBytes = 79;

struct HotSpot : Control {
  HotSpot() = default;
  int HandleMessage(UiMessage* msg) override;
  void MouseEnter(int x, int y, int moved, int hovered) override;
  void MouseLeave(int arg) override;
  void Draw() override;

  uint16_t cursorId = 0;
  uint32_t firstDelay = 0, interval = 500;
  uint16_t repeatTarget = 0, clickTarget = 0, action = 0, direction = 0;
  uint16_t hotKeys[4] = {0, 0, 0, 0};
  uint32_t nextRepeat = 0, repeatCount = 0;
  int32_t savedCursor = 0;
  HotSpotRepeatCallback repeatCallback = nullptr;
  HotSpotClickCallback clickCallback = nullptr;
};

Control* HotSpotLoad(const uint8_t* record, uint32_t size, const char* trailing);
HotSpot* HotSpotCreate(HotSpot* spot, const HotSpotDesc* desc);
// Runs the repeat when it is due and the pointer is still on the spot.
void HotSpotRepeat(HotSpot* spot);

// The check box, or with a radio group the radio button: an image with an
// unchecked and a checked frame and a caption beside it; reports 202 with the
// new state.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

struct ToggleDesc : ControlDesc {
  uint32_t imageX = 0, imageY = 0;
  uint32_t uncheckedFrame = 0, checkedFrame = 0;
  const char* caption = nullptr;
  uint32_t textLeft = 0, textTop = 0, textW = 0, textH = 0;
  uint32_t radioGroup = 0;
  uint32_t checked = 0;
};
constexpr uint32_t kToggleRecordBytes = 97;

struct ToggleButton : Control {
  ToggleButton() = default;
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void OnAttach(Window*) override {}
  void Draw() override;

  uint32_t imageX = 0, imageY = 0;
  uint32_t uncheckedFrame = 0, checkedFrame = 0;
  char* caption = nullptr;
  uint32_t textLeft = 0, textTop = 0, textW = 0, textH = 0;
  uint32_t radioGroup = 0;
  uint32_t checked = 0;
};

Control* ToggleLoad(const uint8_t* record, uint32_t size, const char* caption);
ToggleButton* ToggleCreate(ToggleButton* toggle, const ToggleDesc* desc);

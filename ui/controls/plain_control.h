// A control that answers the base behaviour and draws nothing: what a layout
// builds for a class whose own code is not there yet.
#pragma once
#include "ui/controls/control_base.h"

struct PlainControl : Control {
  PlainControl() = default;
  int HandleMessage(UiMessage* msg) override;
  void Draw() override;
};

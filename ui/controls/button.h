// The push button: a normal and a pressed image, an optional caption over it,
// up to four hot keys and an optional toggle behaviour. A press reports 202,
// a completed click 203.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

// The run-time description: the common fields and the button's tail (hot
// keys as SDL symbols).
struct ButtonDesc : ControlDesc {
  uint16_t normalFrame = 0;
  uint16_t reserved = 0;
  uint16_t pressedFrame = 0;
  uint16_t hotKeys[4] = {0, 0, 0, 0};
  uint16_t textInsetX = 0, textInsetY = 0;
  int16_t textW = 0, textH = 0;
  uint8_t toggles = 0;
  uint8_t pressShiftY = 0, pressShiftX = 0;  // 0: 2
  const char* caption = nullptr;
};
constexpr uint32_t kButtonRecordBytes = 82;

struct Button : Control {
  Button() = default;
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void MouseEnter(int x, int y, int moved, int hovered) override;
  void MouseLeave(int arg) override;
  void OnAttach(Window* window) override;
  void Draw() override;

  uint16_t normalFrame = 0;
  uint16_t pressedFrame = 0;
  uint16_t hotKeys[4] = {0, 0, 0, 0};
  uint16_t textInsetX = 0, textInsetY = 0;
  int16_t textW = 0, textH = 0;
  uint8_t toggles = 0;
  uint8_t pressShiftY = 2, pressShiftX = 2;
  char* caption = nullptr;
};

// From a layout record (82 bytes) and its caption; null when the record is short.
Control* ButtonLoad(const uint8_t* record, uint32_t size, const char* caption);
// Run-time constructor: button null makes a new one.
Button* ButtonCreate(Button* button, const ButtonDesc* desc);
// Adds to the window a button drawn with two frames of an image set (up and
// pressed), clicking on press and release; a caption, when given, in font 2
// with text colour 1; placed among the window's controls by its layer; a
// status text shown while the pointer is over it. Null when it could not be
// made.
Button* AddImageButton(Window* window, uint16_t id, int x, int y, int w, int h, const char* imageSet, uint16_t up,
                       uint16_t pressed, const char* caption = nullptr, int layer = 3,
                       const char* statusText = nullptr);
// Presses: state 16, the message becomes 202 with the id, the press sound
// unless silent, repaint. Always 1.
int ButtonPress(Button* button, UiMessage* msg);
// Releases (a toggling button flips its checked bit), sound, repaint.
void ButtonRelease(Button* button);
// Only when pressed: releases and turns the message into 203. Always 1.
int ButtonClick(Button* button, UiMessage* msg);
void ButtonUncheck(Button* button);

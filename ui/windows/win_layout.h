// The ".WIN" layout: a window header, a background name and one record per
// control, read from the bytes of one pack item.
#pragma once
#include <cstddef>
#include <cstdint>

struct Control;
struct Window;

// The record bytes of each class (the 53 common bytes and the class part)
// and the tag of the counted string that follows the record (0: none).
struct ControlClassLayout {
  uint16_t type;
  uint16_t recordBytes;
  uint32_t trailingTag;
};
// Null for a type outside the ten classes.
const ControlClassLayout* ControlClassLayoutOf(uint32_t type);

// Builds a control of one class from its record (recordBytes long) and the
// trailing string (null when none); it runs ControlLoadCommon.
using ControlLayoutConstructor = Control* (*)(const uint8_t* record, uint32_t size, const char* trailing);
// The class code registers its constructor; a class without one is built
// as a PlainControl.
void ControlClassRegister(uint32_t type, ControlLayoutConstructor make);

// Fills the window from the layout bytes, placed at (x, y). False with a
// text naming the damage when the bytes are not a whole layout; the controls
// read until then stay in the window.
bool WindowBuildFromLayout(Window* window, int x, int y, const uint8_t* data, size_t size, const char** problem);

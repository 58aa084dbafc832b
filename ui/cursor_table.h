// The 24 cursors: the software sprites' sizes and hot spots, the hardware
// cursors' hot spots, and the names of their image sets. Shared by the cursor
// and the data generator, which draws the sprites to these sizes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int kCursorCount = 24;
constexpr int kHardwareCursorSize = 32;

struct CursorRow {
  uint8_t sticky;  // remembered as the current tool cursor
  uint8_t width, height;
  int8_t hotX, hotY;
};

// Cursor 0 is the pointer, 1-8 the scroll directions (up, up-right, right,
// down-right, down, down-left, left, up-left), 18 the busy cursor; 19 and 20
// have no sprite.
inline constexpr CursorRow kCursorRows[kCursorCount] = {
    {1, 50, 47, 4, 1},   {0, 22, 47, 12, 0}, {0, 35, 36, 34, 0}, {0, 47, 22, 46, 8},  {0, 36, 35, 35, 30},
    {0, 22, 47, 12, 42}, {0, 35, 36, 4, 31}, {0, 47, 21, 4, 9},  {0, 36, 35, 4, 0},   {1, 73, 64, 6, 3},
    {1, 52, 70, 4, 0},   {1, 66, 59, 4, 41}, {1, 78, 74, 4, 0},  {1, 74, 43, 11, 28}, {1, 85, 72, 4, 0},
    {1, 66, 67, 4, 0},   {1, 52, 70, 4, 0},  {1, 75, 84, 5, 79}, {0, 35, 53, 20, 25}, {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},     {1, 72, 69, 4, 0},  {1, 66, 67, 4, 0},  {1, 63, 68, 4, 0},
};

// Hot spots of the 32 x 32 hardware cursors.
inline constexpr int8_t kHardwareCursorHot[kCursorCount][2] = {
    {0, 0},  {6, 0}, {22, 0}, {31, 6}, {22, 22}, {6, 31}, {0, 22}, {0, 6}, {0, 0}, {2, 3}, {0, 0}, {0, 22},
    {0, 0},  {2, 14}, {0, 0}, {0, 0},  {0, 0},  {1, 31}, {10, 15}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}};

// The software sprites, image n for cursor n.
inline constexpr const char* kCursorSpriteSetName = "mousco.imb";
// The hardware cursor of id n: "mousbw" and n + 1 in two digits.
inline void HardwareCursorImageName(char* out, size_t size, int id) { std::snprintf(out, size, "mousbw%02d.imb", id + 1); }

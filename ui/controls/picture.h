// The picture: an image (possibly animated), a tiled background, a darkened
// or dithered area, or an area drawn by game code; also a drag handle and the
// start of drag and drop.
#pragma once
#include <cstdint>

#include "ui/controls/control_base.h"

using PictureDrawCallback = void (*)(int id, int a, int b, int c, int x, int y, int w, int h, int d);

struct PictureDesc : ControlDesc {
  int16_t frame = 0;
  uint32_t mode = 0;
  uint32_t layers = 0;
};
constexpr uint32_t kPictureRecordBytes = 63;
// Layer bit: the image animates once from the attach tick and holds its last frame.
constexpr uint32_t kPictureOneShot = 0x100;

struct Picture : Control {
  Picture() = default;
  int HandleMessage(UiMessage* msg) override;
  void OnAttach(Window* window) override;
  void Draw() override;
  void FitToImage() override;
  void DrawContent(int arg, int x, int y) override;

  int16_t frame = 0;
  uint32_t mode = 0;
  uint32_t layers = 0;
  uint32_t startTick = 0;
  int32_t offsetX = 0, offsetY = 0;
  uint32_t fitted = 0;
  int32_t baseX = 0, baseY = 0;
  PictureDrawCallback pictureDrawCallback = nullptr;
};

Control* PictureLoad(const uint8_t* record, uint32_t size, const char* trailing);
Picture* PictureCreate(Picture* picture, const PictureDesc* desc);
// Adds to the window a picture control showing frame `frame` of an image set
// (none: an area its draw callback paints) in a w x h box; a w or h of 0
// takes the frame's own size. A status text, when given, shows while the
// pointer is over it. Null when it could not be made.
Picture* AddPicture(Window* window, uint16_t id, int x, int y, int w, int h, const char* imageSet, int frame,
                    int layer = 3, uint32_t style = kStyleNoDragHandle, const char* statusText = nullptr);
// Adds a picture control with no image over a w x h area that paint draws
// (given to it as its draw callback). Null when it could not be made.
Picture* AddPaintedPicture(Window* window, uint16_t id, int x, int y, int w, int h, PictureDrawCallback paint,
                           int layer = 3);

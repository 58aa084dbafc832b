#include "tools/lib/win_dialogs.h"

#include <string>

namespace {

constexpr uint16_t kBelowText = 108;

WinControl Base(uint16_t id, uint16_t type, int layer, uint16_t group, int x, int y, int w, int h,
                const std::string& image, const std::string& part) {
  return WinControlAt(id, type, layer, group, x, y, w, h, image, part);
}

WinControl Picture(uint16_t id, int layer, uint16_t group, int x, int y, int w, int h, const char* set, int frame) {
  WinControl c = Base(id, kWinPicture, layer, group, x, y, w, h, set, WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  // Pictures of a box are not handles to drag it by.
  c.desc.style = 0x800;
  return c;
}

WinControl Button(uint16_t id, int x, int y, int w, int h, const char* set, int normal, int pressed) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  WinControl c = Base(id, kWinButton, 3, kBelowText, x, y, w, h, set,
                      WinButtonPart(static_cast<uint16_t>(normal), static_cast<uint16_t>(pressed), noKeys, 4, 4, 0, 0,
                                    0, 1, 1));
  c.desc.pressSound = 1;
  c.desc.releaseSound = 2;
  c.desc.textColour = 1;
  return c;
}

WinControl Text(int x, int y, int w, int h, uint8_t justify, uint16_t id = 101) {
  WinControl c = Base(id, kWinTextEdit, 2, 0, x, y, w, h, "", WinTextEditPart(0, 1, 2003, 0));
  c.desc.justify = justify;
  c.desc.textColour = 1;
  return c;
}

}  // namespace

WinLayout WinMessageBoxLayout() {
  WinLayout l;
  // The parchment is 489 wide and starts 24 pixels in: the box code centres
  // the window 24 pixels left of the middle.
  l.w = 537;
  l.h = 381;
  const char* set = "eagled.imb";
  l.controls.push_back(Picture(200, 0, 0, 24, 0, 489, 137, set, 0));
  l.controls.push_back(Picture(201, 0, kBelowText, 24, 137, 489, 244, set, 2));
  l.controls.push_back(Text(79, 120, 379, 59, 0));
  l.controls.push_back(Picture(109, 1, kBelowText, 238, 270, 60, 60, set, 11));
  l.controls.push_back(Picture(110, 1, kBelowText, 238, 270, 60, 60, set, 12));
  l.controls.push_back(Picture(117, 1, kBelowText, 128, 193, 130, 44, set, 10));
  l.controls.push_back(Picture(118, 1, kBelowText, 278, 193, 130, 44, set, 10));
  l.controls.push_back(Picture(119, 1, kBelowText, 203, 193, 130, 44, set, 10));
  l.controls.push_back(Button(102, 138, 200, 110, 30, set, 3, 4));
  l.controls.push_back(Button(103, 288, 200, 110, 30, set, 3, 4));
  l.controls.push_back(Button(104, 213, 200, 110, 30, set, 3, 4));
  l.controls.push_back(Button(133, 468, 203, 24, 24, set, 5, 6));
  l.controls.push_back(Button(134, 468, 203, 24, 24, set, 7, 8));
  return l;
}

WinLayout WinHelpBoxLayout() {
  WinLayout l;
  l.w = 379;
  l.h = 293;
  const char* set = "helpd.imb";
  l.controls.push_back(Picture(200, 0, 0, 24, 0, 355, 195, set, 0));
  // 109 ends the small help box, 110 every other one.
  l.controls.push_back(Picture(109, 0, kBelowText, 24, 195, 355, 25, set, 3));
  l.controls.push_back(Picture(110, 0, kBelowText, 24, 195, 355, 98, set, 2));
  l.controls.push_back(Text(85, 101, 246, 123, 2));
  l.controls.push_back(Button(133, 340, 168, 24, 24, set, 5, 6));
  l.controls.push_back(Button(134, 340, 168, 24, 24, set, 7, 8));
  return l;
}

WinLayout WinWinLoseLayout() {
  WinLayout l;
  l.w = 628;
  l.h = 560;
  const char* set = "winlose.imb";
  l.controls.push_back(Picture(4800, 0, 0, 0, 0, 628, 560, set, 0));
  // The result's picture: the frame is the result, set when shown.
  l.controls.push_back(Picture(4804, 1, 0, 254, 26, 120, 110, set, 1));
  WinControl movie = Base(4802, kWinMovie, 1, 0, 164, 156, 300, 180, "", WinMoviePart(1, 1));
  l.controls.push_back(movie);
  l.controls.push_back(Text(54, 356, 520, 128, 0, 4803));
  WinControl button = Button(4801, 259, 494, 110, 30, set, 5, 6);
  button.desc.group = 0;
  l.controls.push_back(button);
  return l;
}

WinLayout WinHiscoreLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.controls.push_back(Picture(5100, 0, 0, 0, 0, 1024, 768, "hiscore.imb", 0));
  // The tables: a picture without art that the game draws.
  l.controls.push_back(Picture(5101, 1, 0, 0, 0, 1024, 768, "", 0));
  return l;
}

WinLayout WinMovieLayout(int k) {
  // The movie's rectangle and the window's size: a corner behind the
  // screens, the middle 640 x 480 of the screen, the whole small display.
  const struct {
    int w, h, mx, my, mw, mh;
  } kPlaces[3] = {{160, 120, 0, 0, 160, 120}, {1024, 768, 192, 144, 640, 480}, {640, 480, 0, 0, 640, 480}};
  const auto& p = kPlaces[k < 0 || k > 2 ? 0 : k];
  WinLayout l;
  l.w = static_cast<uint32_t>(p.w);
  l.h = static_cast<uint32_t>(p.h);
  l.controls.push_back(Picture(4103, 0, 0, 0, 0, p.w, p.h, "", 0));
  l.controls.push_back(Base(4101, kWinMovie, 1, 0, p.mx, p.my, p.mw, p.mh, "", WinMoviePart(1, 1)));
  return l;
}

WinLayout WinCreditsLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.controls.push_back(Picture(4501, 0, 0, 0, 0, 1024, 768, "", 0));
  return l;
}

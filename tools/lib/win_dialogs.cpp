/*
 * Lays out the message and help boxes, the scenario's end, the high scores, the movie windows and
 * the credits. The two boxes hold every variant of their controls at once, several in the same
 * place, so the box's code has to choose which ones show. What stands below the text shares one
 * group there, apart from the text itself.
 */
#include "tools/lib/win_dialogs.h"

#include <string>

#include "tools/lib/win_controls.h"

namespace {

constexpr uint16_t kBelowText = 108;

// The read-only text of the boxes; the id defaults to 101, and the win or lose window passes its
// own.
WinControl Text(int x, int y, int w, int h, uint8_t justify, uint16_t id = 101) {
  WinControl c = WinControlAt(id, kWinTextEdit, 2, 0, x, y, w, h, "", WinTextEditPart(0, 1, 2003, 0));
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
  // The two parchment pieces meet at y 137: 137 + 244 = 381.
  l.h = 381;
  const char* set = "eagled.imb";
  l.controls.push_back(WinPicture(200, 0, 24, 0, 489, 137, set, 0));
  l.controls.push_back(WinPicture(201, 0, 24, 137, 489, 244, set, 2, kBelowText));
  l.controls.push_back(Text(79, 120, 379, 59, 0));
  l.controls.push_back(WinPicture(109, 1, 238, 270, 60, 60, set, 11, kBelowText));
  l.controls.push_back(WinPicture(110, 1, 238, 270, 60, 60, set, 12, kBelowText));
  // Each plate shows 10 pixels beside its button and 7 above and below: the plate at 128, 193
  // holds the 110 x 30 button at 138, 200.
  l.controls.push_back(WinPicture(117, 1, 128, 193, 130, 44, set, 10, kBelowText));
  l.controls.push_back(WinPicture(118, 1, 278, 193, 130, 44, set, 10, kBelowText));
  // The third plate stands halfway between the other two, (128 + 278) / 2 = 203, and overlaps
  // both, so it suits a lone button and not a row of three.
  l.controls.push_back(WinPicture(119, 1, 203, 193, 130, 44, set, 10, kBelowText));
  l.controls.push_back(WinImageButton(102, 3, 138, 200, 110, 30, set, 3, 4, "", "", kBelowText));
  l.controls.push_back(WinImageButton(103, 3, 288, 200, 110, 30, set, 3, 4, "", "", kBelowText));
  l.controls.push_back(WinImageButton(104, 3, 213, 200, 110, 30, set, 3, 4, "", "", kBelowText));
  l.controls.push_back(WinImageButton(133, 3, 468, 203, 24, 24, set, 5, 6, "", "", kBelowText));
  l.controls.push_back(WinImageButton(134, 3, 468, 203, 24, 24, set, 7, 8, "", "", kBelowText));
  return l;
}

WinLayout WinHelpBoxLayout() {
  WinLayout l;
  l.w = 379;
  l.h = 293;
  const char* set = "helpd.imb";
  l.controls.push_back(WinPicture(200, 0, 24, 0, 355, 195, set, 0));
  // 109 ends the small help box, 110 every other one.
  l.controls.push_back(WinPicture(109, 0, 24, 195, 355, 25, set, 3, kBelowText));
  // Both ornaments start where the upper piece ends, at 195; the small one reaches 220, this one
  // 293, the window's full height.
  l.controls.push_back(WinPicture(110, 0, 24, 195, 355, 98, set, 2, kBelowText));
  l.controls.push_back(Text(85, 101, 246, 123, 2));
  l.controls.push_back(WinImageButton(133, 3, 340, 168, 24, 24, set, 5, 6, "", "", kBelowText));
  l.controls.push_back(WinImageButton(134, 3, 340, 168, 24, 24, set, 7, 8, "", "", kBelowText));
  return l;
}

WinLayout WinWinLoseLayout() {
  WinLayout l;
  l.w = 628;
  l.h = 560;
  const char* set = "winlose.imb";
  l.controls.push_back(WinPicture(4800, 0, 0, 0, 628, 560, set, 0));
  // The result's picture: the frame is the result, set when shown.
  l.controls.push_back(WinPicture(4804, 1, 254, 26, 120, 110, set, 1));
  WinControl movie = WinControlAt(4802, kWinMovie, 1, 0, 164, 156, 300, 180, "", WinMoviePart(1, 1));
  l.controls.push_back(movie);
  l.controls.push_back(Text(54, 356, 520, 128, 0, 4803));
  WinControl button = WinImageButton(4801, 3, 259, 494, 110, 30, set, 5, 6, "", "", kBelowText);
  // Replaces the group given in the call, so the button is in group 0 like this window's other
  // controls.
  button.desc.group = 0;
  l.controls.push_back(button);
  return l;
}

WinLayout WinHiscoreLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.controls.push_back(WinPicture(5100, 0, 0, 0, 1024, 768, "hiscore.imb", 0));
  // The tables: a picture without art that the game draws.
  l.controls.push_back(WinPicture(5101, 1, 0, 0, 1024, 768, "", 0));
  return l;
}

WinLayout WinMovieLayout(int k) {
  // The movie's rectangle and the window's size: a corner behind the
  // screens, the middle 640 x 480 of the screen, the whole small display.
  const struct {
    int w, h, mx, my, mw, mh;
  } kPlaces[3] = {{160, 120, 0, 0, 160, 120}, {1024, 768, 192, 144, 640, 480}, {640, 480, 0, 0, 640, 480}};
  // Any k outside 0 to 2 gets the first place, so the table is not read out of bounds. The middle
  // one is centred: (1024 - 640) / 2 = 192 and (768 - 480) / 2 = 144.
  const auto& p = kPlaces[k < 0 || k > 2 ? 0 : k];
  WinLayout l;
  l.w = static_cast<uint32_t>(p.w);
  l.h = static_cast<uint32_t>(p.h);
  l.controls.push_back(WinPicture(4103, 0, 0, 0, p.w, p.h, "", 0));
  l.controls.push_back(WinControlAt(4101, kWinMovie, 1, 0, p.mx, p.my, p.mw, p.mh, "", WinMoviePart(1, 1)));
  return l;
}

WinLayout WinCreditsLayout() {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  l.controls.push_back(WinPicture(4501, 0, 0, 0, 1024, 768, "", 0));
  return l;
}

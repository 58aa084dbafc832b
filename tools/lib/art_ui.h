// The sets of the screens: fonts, cursors, the control kit and the picture
// sheets of the shared table that the screens use.
//
// Control kit sets (names of our own, for layouts to come; colour table
// kArtPaletteControls, whose row 11 greys and row 20 brightens):
//   kitbutt.imb  button faces: 0 normal, 1 pressed, 2 wide normal, 3 wide
//                pressed, 4 small normal, 5 small pressed, 6 close, 7 close
//                pressed
//   kittogl.imb  0 check box off, 1 on, 2 radio off, 3 on
//   kitlist.imb  list images 0-11: 0-2 row backgrounds (plain, alternate,
//                selected), 3-4 drop button (normal, pressed), 5-7 drop list
//                top, row, bottom, 8-11 separators and corners
//   kitscrl.imb  scroll bar images 0-5: first arrow (normal, pressed), second
//                arrow (normal, pressed), track, thumb; combo box images
//                6-11: closed box, drop button (normal, pressed), open list
//                top, row, bottom (kArtCombo* sizes)
//   kitback.imb  backgrounds: 0 window 400 x 300, 1 panel 200 x 150, 2 tile
//                64 x 64, 3 dialog 320 x 200
#pragma once
#include <string>
#include <vector>

#include "tools/lib/art_terrain.h"

// The combo box the kit draws: the whole box (button included), its height,
// the button's width, the open list's row and edge heights.
inline constexpr int kArtComboBoxW = 230, kArtComboH = 24, kArtComboButtonW = 24;
inline constexpr int kArtComboRowH = 18, kArtComboEdgeH = 4;

inline constexpr const char* kArtControlKitNames[5] = {"kitbutt.imb", "kittogl.imb", "kitlist.imb", "kitscrl.imb",
                                                      "kitback.imb"};

// Scroll bars take their size from their pictures: a list whose height is
// not kitscrl.imb's bar (kArtScrollBarHeight) has a bar set of its own,
// "kitsbNNN.imb" for height NNN, with kitscrl.imb's images 0-5 made to that
// height. The heights the kit's lists use:
inline constexpr int kArtScrollBarHeight = 240;
inline constexpr int kArtListBarHeights[] = {62, 122, 130, 250, 290, 314};
// The bar set of a list of that height (kitscrl.imb for kArtScrollBarHeight).
std::string ArtScrollBarSetName(int height);
std::vector<ImbImage> ArtScrollBarSet(int height);

// Glyph set of font n (1-10).
std::string ArtFontGlyphSet(int n);
// "mousco.imb": 24 run-length sprites of the cursor table's sizes and hot
// spots.
std::vector<ImbImage> ArtCursorSprites();
// "mousbw%02d.imb": one plain 32 x 32 picture of values 0 (clear), 1 (white)
// and 2 (black) with the hardware hot spot of cursor id.
std::vector<ImbImage> ArtHardwareCursor(int id);
// The control kit.
std::vector<ArtSet> ArtControlKit();
// A picture sheet for a screen set: count framed pictures of the given size,
// each with its number and a device of its own, so that any index a screen
// asks for shows something recognisable.
std::vector<ImbImage> ArtPictureSheet(const std::string& title, int count, int w, int h, int ramp);
// The picture of a station improvement.
std::vector<ImbImage> ArtImprovement(int row, const std::string& code);

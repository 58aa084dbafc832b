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
#include <cstdint>
#include <string>
#include <vector>

#include "tools/lib/art_terrain.h"

// The combo box the kit draws: the whole box (button included), its height,
// the button's width, the open list's row and edge heights.
inline constexpr int kArtComboBoxW = 230, kArtComboH = 24, kArtComboButtonW = 24;
inline constexpr int kArtComboRowH = 18, kArtComboEdgeH = 4;

inline constexpr const char* kArtControlKitNames[5] = {"kitbutt.imb", "kittogl.imb", "kitlist.imb", "kitscrl.imb",
                                                      "kitback.imb"};

// Scroll bars take their size from their pictures (a list's bar from the
// list's image set), so a bar drawn as long as its place in a layout - a
// list's bar as high as the list, a slider as wide as its box - needs a set
// made to that length. The kit makes one per size from a look's pictures:
//   kitsbNNN.imb  the kit's vertical bar NNN high with kitscrl.imb's combo
//                 box pictures (images 0-11; kitscrl.imb itself is the one
//                 kArtScrollBarHeight high), so that a drop-down list whose
//                 open list is NNN high names it and gets a bar that fits
//   kithbNNN.imb  the kit's horizontal bar (slider) NNN wide
//   tbsbNNN.imb   a vertical bar NNN high in the dialogs' look (the look of
//                 "tbbuillb.imb" and the other dialog lists' sets)
// Each set is numbered as a scroll bar set: 0/1 the first arrow (normal,
// pressed), 2/3 the second, 4 the track, 5 the thumb.
inline constexpr int kArtScrollBarHeight = 240;
enum class ArtBarLook : uint8_t { kKit, kDialogs };
struct ArtBarSize {
  ArtBarLook look;
  bool horizontal;
  int length;  // the whole bar, arrows included
};
// Every bar size the kit's layouts use; a layout names its bars through
// ArtBarSetName, and the kit test holds every layout's bars to their places.
inline constexpr ArtBarSize kArtBarSizes[] = {
    // The control gallery's list and bars.
    {ArtBarLook::kKit, false, 164},
    {ArtBarLook::kKit, false, 200},
    {ArtBarLook::kKit, true, 200},
    // Set-up: the file and slot lists, the chat, the sessions; the handicaps.
    {ArtBarLook::kKit, false, 130},
    {ArtBarLook::kKit, false, 152},
    {ArtBarLook::kKit, false, 290},
    {ArtBarLook::kKit, true, 250},
    // File requester and settings.
    {ArtBarLook::kKit, false, 314},
    {ArtBarLook::kKit, false, 62},
    {ArtBarLook::kKit, false, 122},
    // Company and player lists, station and train lists.
    {ArtBarLook::kKit, false, 640},
    {ArtBarLook::kKit, false, 648},
    // The train detail's stops, the engines to buy, the station's buildings.
    {ArtBarLook::kKit, false, 278},
    {ArtBarLook::kKit, false, 380},
    {ArtBarLook::kKit, false, 198},
    // The side panel's tall and short lists.
    {ArtBarLook::kKit, false, 392},
    {ArtBarLook::kKit, false, 172},
    // The editor's settings lists; its effects list and the place dialog's.
    {ArtBarLook::kKit, false, 406},
    // The custom industry's cargo drop-downs, open: six rows and the edges.
    {ArtBarLook::kKit, false, 2 * kArtComboEdgeH + 6 * kArtComboRowH},
    {ArtBarLook::kDialogs, false, 300},
    {ArtBarLook::kDialogs, false, 96},
};
// The bar set of that size (kitscrl.imb for the kit's vertical bar of
// kArtScrollBarHeight) and its pictures.
std::string ArtBarSetName(const ArtBarSize& size);
std::vector<ImbImage> ArtBarSet(const ArtBarSize& size);
// The names of the sets of kArtBarSizes, for those that make items by name.
std::vector<std::string> ArtBarSetNames();
// The kit's vertical bar of a list that high.
inline std::string ArtScrollBarSetName(int height) { return ArtBarSetName({ArtBarLook::kKit, false, height}); }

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

// The art of the message box and the dialogs built on it.
//
// "eagled.imb" (the message box, kArtPaletteControls):
//   0 top piece 489 x 137 (title band and crest), 1 strip 489 x 46,
//   2 bottom piece 489 x 244, 3/4 button 110 x 30 (normal, pressed),
//   5/6 previous page 24 x 24, 7/8 next page 24 x 24, 9 edit field frame
//   337 x 31, 10 button plate 130 x 44, 11/12 seals 60 x 60, 13 empty,
//   14 the engine sheet's picture frame 224 x 139 and 15 the building
//   pop-up's 176 x 104 (each open 8 from the sides and 7 from top and
//   bottom), 16 the recipes' arrow 24 x 20, 17 their plus 14 x 14, 18-20 empty,
//   21 map frame 166 x 165 (drawn 8 left and 7 above the map), 22 the map's
//   edge line 150 x 150.
// "eventset.imb": 2/3 the dialogs' check box (unchecked, checked), 5 the
//   events page's banner 300 x 50, from 6 the frames of the event dialog's
//   fields (kArtEventFieldFrames).
// "tbbuillb.imb", "tbeffelb.imb", "tbmaplb.imb": the dialogs' list
//   style, numbered as a scroll bar set, the track 153, 197 and 57 long.
// "trainbuy.imb": 9/10 the check box 223 x 31, 11 a field's frame 229 x 33,
//   12 the building icon's frame 168 x 94, 13 the frame of a dialog list,
//   341 x 205, 14/15 the caption button 98 x 30, 16 a short list's frame
//   341 x 109, 17 the description box's frame 270 x 139, 18 a short number
//   field's frame 120 x 27, 20 a short field's frame 68 x 33, 21 the cash
//   field's frame 100 x 30.
// "mapset.imb": 0 the backdrop of the editor's settings dialogs, 740 x 520.
// "trainbdl.imb": the dialogs' drop-down list: 0-5 as the list style, 6 the
//   closed box 200 x 33, 7/8 its button 28 x 33, 9-11 the open list's top,
//   row and bottom (228 wide).
// "cityset.imb": 0 the place dialog's backdrop 720 x 470.
// "edextra.imb": 0 the identity dialog's biography field frame 337 x 127
//   (as eagled 9: open 6 from the sides and 4 from top and bottom).
// "horsb_1.imb": the small slider of a palette or effect row, numbered as a
//   scroll bar set (arrows 14 x 14, track 90 x 14, thumb 10 x 14).
// "helpd.imb" (the help box): 0 top piece 355 x 195, 1 strip 355 x 58,
//   2 bottom piece 355 x 98, 3 short bottom piece 355 x 25, 4 empty,
//   5-8 page arrows as above.
// "horsb_2.imb": the merger offer's price bar and the two-slider dialog's
//   sliders, numbered as a scroll bar set
//   (0/1 left arrow, 2/3 right arrow, 4 track 200 x 20, 5 thumb).
// "winlose.imb": 0 the win/lose window 628 x 560, 1-3 the grades' medals,
//   4 the lost game's picture (120 x 110 each), 5/6 its button 110 x 30.
// "hiscore.imb": 0 the high-score screen 1024 x 768 with the two tables'
//   panels (from y 28 and y 398, 340 high).
#pragma once
#include <string>
#include <vector>

#include "tools/lib/imb_writer.h"

// The event dialog's fields by size (w x h), each drawn over a sunken frame
// of "eventset.imb" numbered from kArtEventFieldFrameFirst in this order,
// kArtEventFieldMargin wider on each side and taller above and below.
struct ArtFieldSize {
  int w, h;
};
inline constexpr ArtFieldSize kArtEventFieldFrames[] = {{375, 52}, {375, 220}, {375, 60}, {375, 150},
                                                        {375, 100}, {375, 40},  {40, 24}};
inline constexpr int kArtEventFieldFrameFirst = 6, kArtEventFieldMargin = 5;

// A list's scroll bar set in the dialogs' look: 0/1 the up arrow, 2/3 the
// down arrow (20 x 20), 4 the track (20 x trackHeight), 5 the thumb.
std::vector<ImbImage> ArtListScrollSet(int trackHeight);
// The sets above by name (case as written); empty for any other name.
std::vector<ImbImage> ArtDialogSet(const std::string& name);
// Names of the sets ArtDialogSet draws.
std::vector<std::string> ArtDialogSetNames();

/*
 * Builds the layouts of the file requester, the file menu and the settings dialog from constant
 * tables with one row per control. Each public function hands its table, size and backdrop frame
 * to Window, which puts the backdrop first and then turns the rows into controls through Make, in
 * table order. Make picks the control type, layer, pictures and text settings from the row's kind;
 * Window then stamps the row's tab group on the result. The ids are the link to the program's
 * code, so a row may be moved or reworded freely, but a new id needs a matching change there.
 */
#include "tools/lib/win_files.h"

#include "tools/lib/art_files.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/win_controls.h"

namespace {

// Holds the faces of the buttons in pairs, the normal one at an even frame and the pressed one
// right after it. Make relies on that pairing and names just the first frame.
constexpr const char* kButtons = "kitbutt.imb";

// Classes of the table's rows.
enum Kind { kWide, kSmall, kClose, kLabel, kField, kEdit, kList, kArea, kCheck, kRadio, kSlider };

// One control of a window, in pixels from the window's top left corner. The last three members
// have defaults, so most rows leave them out; as the values are positional, a row that needs a
// later one must write those before it, as in "0, 0, 27" for a hot key without group or extra.
struct Row {
  uint16_t id;
  Kind kind;
  int16_t x, y, w, h;
  // Use "" for no text, not null, as both pointers are assigned to strings. Lists, sliders and
  // areas don't use this one, so a caption written in such a row is lost.
  const char* text;    // caption, or the first text of a text control
  const char* status;  // the status-bar line
  uint16_t group = 0;  // the settings' tab that shows it
  uint32_t extra = 0;  // a radio button's group, a slider's positions
  uint16_t key = 0;    // a button's hot key: Escape on the one that leaves with nothing done
};

// The heading must stay first, because Window derives the backdrop's id from it. Two buttons take
// the file (406 and 410) and two leave (407 and 411), but Escape is set on 407 alone.
const Row kRequesterRows[] = {
    {398, kLabel, 16, 8, 500, 24, "Saved games and maps", ""},
    {401, kList, 16, 36, 330, 314, "", "Click a file to see it; double-click to take it"},
    {408, kArea, 402, 40, 117, 117, "", "The map of the chosen file"},
    {412, kField, 362, 164, 184, 60, "", ""},
    {405, kEdit, 20, 364, 392, 20, "", "The file's name"},
    {410, kSmall, 432, 364, 48, 20, "OK", "Take this name"},
    {409, kField, 20, 400, 522, 110, "", ""},
    {406, kWide, 16, 530, 160, 28, "OK", "Take the chosen file"},
    {407, kWide, 386, 530, 160, 28, "Cancel", "Close without choosing", 0, 0, 27},
    {411, kClose, 534, 8, 20, 20, "", "Close without choosing"},
};

// Rows stand in screen order, not id order: 506 and 507 sit between 502 and 503. The buttons are
// centred, (456 - 160) / 2 = 148, and follow each other every 68 pixels; Resume stands apart, one
// step further down than the next place, 492.
const Row kMenuRows[] = {
    {500, kLabel, 28, 24, 400, 28, "Game", ""},
    {501, kWide, 148, 84, 160, 28, "Load game", "Load a saved game"},
    {502, kWide, 148, 152, 160, 28, "Save game", "Save this game"},
    {506, kWide, 148, 220, 160, 28, "Restart", "Start this scenario again"},
    {507, kWide, 148, 288, 160, 28, "Briefing", "Read the scenario's briefing again"},
    {503, kWide, 148, 356, 160, 28, "Start menu", "Leave this game for the start menu"},
    {504, kWide, 148, 424, 160, 28, "Quit", "Leave the game altogether"},
    {505, kWide, 148, 560, 160, 28, "Resume", "Back to the game", 0, 0, 27},
};

// The settings dialog: a tab list on the left, and per tab a group of
// controls (34903 display, 34904 map detail, 34905 game). The program adds
// the switches and the autosave choice that only some languages show.
constexpr uint16_t kDisplay = 34903, kDetail = 34904, kGame = 34905;
// Left edge and width of the right-hand column, shared by the switches and the detail sliders; it
// ends at 371 + 315 = 686.
constexpr int16_t kRight = 371, kRightW = 315;
// The tabs use the same space: the first display choice and the preset list both start at (24,
// 130), so just one of the three groups may show at a time. Rows without a group belong to the
// whole dialog. Radio group numbers run on across the tabs, 1 to 4 on display and 5 and 6 on game,
// so none stands for two choices. A slider's value field has the id below the slider's on the
// detail tab (34914 for 34915), but the id above it on the game tab (34908 for 34907).
const Row kSettingsRows[] = {
    {34898, kLabel, 24, 8, 712, 28, "Settings", ""},
    {34900, kList, 24, 48, 150, 62, "", "Choose a page of settings"},
    {34901, kWide, 576, 516, 160, 28, "Close", "Close the settings", 0, 0, 27},
    {34902, kWide, 24, 516, 160, 28, "Apply", ""},
    // Display.
    {34933, kRadio, 24, 130, 280, 24, "16-bit colour", "Show the game in 16-bit colour", kDisplay, 1},
    {34934, kRadio, 24, 156, 280, 24, "8-bit colour", "Show the game in 256 colours", kDisplay, 1},
    {34978, kRadio, 24, 196, 280, 24, "Pixels as the display has them", "16-bit pixel layout of the display", kDisplay, 2},
    {34979, kRadio, 24, 222, 280, 24, "Pixels as RGB 555", "16-bit pixels with five bits of green", kDisplay, 2},
    {34980, kRadio, 24, 248, 280, 24, "Pixels as RGB 565", "16-bit pixels with six bits of green", kDisplay, 2},
    {34938, kRadio, 24, 288, 280, 24, "Animated water and buildings", "Uses more memory", kDisplay, 3},
    {34939, kRadio, 24, 314, 280, 24, "Still water and buildings", "Uses less memory", kDisplay, 3},
    {34941, kRadio, 24, 354, 280, 24, "Large company flags", "Company flags on the stations", kDisplay, 4},
    {34942, kRadio, 24, 380, 280, 24, "Small company flags", "Company flags on the stations", kDisplay, 4},
    {34943, kRadio, 24, 406, 280, 24, "No company flags", "No company flags on the stations", kDisplay, 4},
    {34944, kCheck, kRight, 60, kRightW, 30, "Full screen", "The game fills the whole screen", kDisplay},
    {34935, kCheck, kRight, 94, kRightW, 30, "Grid on the map", "Lines between the map's squares (key G)", kDisplay},
    {34962, kCheck, kRight, 128, kRightW, 30, "Pointer drawn by the game", "For displays whose pointer flickers", kDisplay},
    {34963, kCheck, kRight, 162, kRightW, 30, "Spare switch", "Kept with the settings", kDisplay},
    {34986, kCheck, kRight, 250, kRightW, 30, "Full screen at 800 x 600", "A smaller full screen", kDisplay},
    {34987, kCheck, kRight, 284, kRightW, 30, "Pan at 800 x 600, do not shrink", "Move over the screen instead of shrinking it", kDisplay},
    // Map detail: the presets, then per detail its name and level above
    // its slider.
    {34913, kList, 24, 130, 280, 122, "", "Details chosen for the speed of a machine", kDetail},
    {34850, kField, kRight, 50, 180, 22, "Smooth shading", "", kDetail},
    {34914, kField, 560, 50, 170, 22, "", "", kDetail},
    {34915, kSlider, kRight, 72, 0, 0, "", "Smooth shading", kDetail, 6},
    {34851, kField, kRight, 100, 180, 22, "Textured ground", "", kDetail},
    {34916, kField, 560, 100, 170, 22, "", "", kDetail},
    {34917, kSlider, kRight, 122, 0, 0, "", "Textured ground", kDetail, 6},
    {34852, kField, kRight, 150, 180, 22, "Track detail", "", kDetail},
    {34918, kField, 560, 150, 170, 22, "", "", kDetail},
    {34919, kSlider, kRight, 172, 0, 0, "", "Track detail", kDetail, 6},
    {34853, kField, kRight, 200, 180, 22, "Trains and smoke", "", kDetail},
    {34920, kField, 560, 200, 170, 22, "", "", kDetail},
    {34921, kSlider, kRight, 222, 0, 0, "", "Trains and smoke", kDetail, 6},
    {34854, kField, kRight, 250, 180, 22, "Buildings", "", kDetail},
    {34922, kField, 560, 250, 170, 22, "", "", kDetail},
    {34923, kSlider, kRight, 272, 0, 0, "", "Buildings", kDetail, 6},
    {34855, kField, kRight, 300, 180, 22, "Ground features", "", kDetail},
    {34924, kField, 560, 300, 170, 22, "", "", kDetail},
    {34925, kSlider, kRight, 322, 0, 0, "", "Ground features", kDetail, 6},
    {34856, kField, kRight, 350, 180, 22, "Shadows", "", kDetail},
    {34926, kField, 560, 350, 170, 22, "", "", kDetail},
    {34927, kSlider, kRight, 372, 0, 0, "", "Shadows", kDetail, 6},
    {34857, kField, kRight, 400, 180, 22, "Water animation", "", kDetail},
    {34928, kField, 560, 400, 170, 22, "", "", kDetail},
    {34929, kSlider, kRight, 422, 0, 0, "", "Water animation", kDetail, 6},
    {34858, kField, kRight, 450, 180, 22, "Main view size", "", kDetail},
    {34930, kField, 560, 450, 170, 22, "", "", kDetail},
    {34931, kSlider, kRight, 472, 0, 0, "", "Main view size", kDetail, 5},
    // Game.
    {34859, kField, 24, 124, 170, 22, "Game speed", "", kGame},
    {34908, kField, 200, 124, 100, 22, "", "", kGame},
    {34907, kSlider, 24, 146, 0, 0, "", "Game speed", kGame, 11},
    {34860, kField, 24, 172, 170, 22, "Sound effects", "", kGame},
    {34910, kField, 200, 172, 100, 22, "", "", kGame},
    {34909, kSlider, 24, 194, 0, 0, "", "Volume of the sound effects", kGame, 101},
    {34861, kField, 24, 220, 170, 22, "Music", "", kGame},
    {34912, kField, 200, 220, 100, 22, "", "", kGame},
    {34911, kSlider, 24, 242, 0, 0, "", "Volume of the music", kGame, 101},
    {34965, kRadio, 24, 276, 280, 24, "Delivery chime 1", "The sound of a delivery on the ticker", kGame, 5},
    {34966, kRadio, 24, 302, 280, 24, "Delivery chime 2", "The sound of a delivery on the ticker", kGame, 5},
    {34967, kRadio, 24, 328, 280, 24, "Delivery chime 3", "The sound of a delivery on the ticker", kGame, 5},
    {34973, kRadio, 24, 398, 280, 24, "Economy news in the newspaper", "", kGame, 6},
    {34974, kRadio, 24, 424, 280, 24, "Economy news on the ticker", "", kGame, 6},
    {34975, kRadio, 24, 450, 280, 24, "No year-end report by itself", "Open the report from the company's book", kGame, 6},
    {34936, kCheck, kRight, 60, kRightW, 30, "The game runs on under dialogs", "Time does not stop while a dialog is open", kGame},
    {34961, kCheck, kRight, 94, kRightW, 30, "Messages close by themselves", "Message boxes close after a while", kGame},
    {34969, kCheck, kRight, 128, kRightW, 30, "Tip of the day", "A tip at every start", kGame},
    {34970, kCheck, kRight, 162, kRightW, 30, "Tutorial hints", "Hints the first time a screen is used", kGame},
};

// Turns one row into a control. Just the toggles and sliders get their group here; the other kinds
// are made with group 0 and rely on Window to set it afterwards, so a control made by calling this
// alone would lack its tab.
WinControl Make(const Row& r) {
  const uint16_t keys[4] = {r.key, 0, 0, 0};
  // Shared by the three button kinds, which differ in their faces alone: 2 gives frames 2 and 3, 4
  // gives 4 and 5, 6 gives 6 and 7. Only the first of the four key slots is filled, and 0 there
  // means no hot key.
  auto button = [&](uint16_t normal) {
    WinControl c = WinControlAt(r.id, kWinButton, 3, 0, r.x, r.y, r.w, r.h, kButtons,
                                WinButtonPart(normal, static_cast<uint16_t>(normal + 1), keys, 4, 4, 0, 0, 0, 0, 0));
    c.desc.pressSound = 1;
    c.desc.releaseSound = 2;
    c.desc.textColour = 1;
    c.trailing = r.text;
    c.status = r.status;
    return c;
  };
  switch (r.kind) {
    case kWide: return button(2);
    case kSmall: return button(4);
    case kClose: return button(6);
    case kLabel:
    case kField:
    case kEdit: {
      // Fields read from the top left; the heading is centred.
      WinControl c = WinControlAt(r.id, kWinTextEdit, 2, 0, r.x, r.y, r.w, r.h, "",
                                  // The name field starts empty when clicked: a new name is typed whole.
                                  WinTextEditPart(0, r.kind == kEdit ? 0 : 1, r.kind == kEdit ? 30 : 400, r.kind == kEdit ? 1 : 0));
      // The heading has a font of its own; the other texts and the name field share one.
      c.desc.fontNumber = static_cast<uint8_t>(r.kind == kLabel ? 3 : 6);
      c.desc.justify = r.kind == kLabel ? 0 : 2;
      c.desc.valign = 1;
      c.desc.textColour = 1;
      if (r.kind == kEdit) c.desc.imageColour = 0x1CE7;
      c.trailing = r.text;
      c.status = r.status;
      return c;
    }
    case kList: {
      // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y,
      // text justify/valign, keyboard, row image on/frame, reserved, extra,
      // shade selected, separators, bar when needed, drop down, hover select.
      // As many rows of 18 with gaps of 2 as fit under the top margin.
      const uint32_t rows = static_cast<uint32_t>((r.h - 4 + 2) / 20);
      // The -4 is the top margin, and the +2 makes up for the last row having no gap below it. The
      // settings' page list, 62 high, gets 60 / 20 = 3 rows, which fill 4 + 3 * 18 + 2 * 2 = 62
      // exactly; the requester's, 314 high, gets 15. A list needs a height of at least 22 for one
      // row, and a width above 30, since the row width is unsigned and would wrap.
      const uint32_t list[23] = {rows, 4,
                                 4,    static_cast<uint32_t>(r.w - 30),
                                 18,   2,
                                 0,    2,
                                 0,    static_cast<uint32_t>(r.w - 24),
                                 0,    2,
                                 0,    1,
                                 0,    0,
                                 0,    0,
                                 1,    1,
                                 1,    0,
                                 0};
      WinControl c = WinList(r.id, 2, 0, r.x, r.y, r.w, r.h, list, "kitlist.imb");
      c.desc.textColour = 1;
      c.status = r.status;
      return c;
    }
    case kCheck:
    case kRadio: {
      // The control kit's box (frames 0/1) or radio button (2/3).
      const uint32_t first = r.kind == kRadio ? 2 : 0;
      // The box is 18 high and centred in the row: 3 pixels down in a radio row of 24, 6 in a
      // switch row of 30. A row lower than 18 would wrap to a huge offset, as the cast comes
      // before the division. The caption starts 24 pixels in and takes the remaining width, 256 of
      // 280. Switches leave extra at 0, so they belong to no radio group.
      WinControl c = WinControlAt(r.id, kWinToggle, 2, r.group, r.x, r.y, r.w, r.h, "kittogl.imb",
                                  WinTogglePart(0, static_cast<uint32_t>(r.h - 18) / 2, first, first + 1, 24, 0,
                                                static_cast<uint32_t>(r.w - 24), static_cast<uint32_t>(r.h),
                                                r.extra, 0));
      // Captions read from the left, level with the box.
      c.desc.justify = 2;
      c.desc.valign = 0;
      c.desc.textColour = 1;
      c.trailing = r.text;
      c.status = r.status;
      return c;
    }
    // Extra is the number of positions, not the highest value: 101 for a volume counts 0 to 100.
    case kSlider: {
      // The dialogs' slider; its size comes from its pictures.
      WinControl c = WinControlAt(r.id, kWinScrollBar, 2, r.group, r.x, r.y, r.w, r.h, "horsb_2.imb",
                                  WinScrollBarPart(r.extra, 1, 1, 4, 6, 0, 1, 0));
      c.status = r.status;
      return c;
    }
    case kArea:
    // Sharing the default with the area means that a kind added without its own case becomes an
    // empty picture rather than leaving the function without a result.
    default: {
      // Drawn by the requester's code.
      WinControl c = WinControlAt(r.id, kWinPicture, 2, 0, r.x, r.y, r.w, r.h, "", WinPicturePart(0, 0, 0));
      c.desc.style = 0x800 | 16;
      c.status = r.status;
      return c;
    }
  }
}

// Needs at least one row, since the first is read for the backdrop's id before the loop. The count
// is passed along because the table arrives as a bare pointer.
WinLayout Window(int w, int h, int frame, const Row* rows, size_t count) {
  WinLayout l;
  l.w = static_cast<uint32_t>(w);
  l.h = static_cast<uint32_t>(h);
  // The whole window counts as opaque, as the backdrop covers it from corner to corner.
  l.opaqueW = l.w;
  l.opaqueH = l.h;
  // The backdrop takes the id just below the first row's: 397, 499 and 34897 for the three
  // windows. No other row may use that id. Layer -3 keeps it behind the controls, which are on
  // layers 2 and 3.
  WinControl back = WinControlAt(static_cast<uint16_t>(rows[0].id - 1), kWinPicture, -3, 0, 0, 0, w, h,
                                 kArtFileWindowsName, WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  // Keeps the backdrop from being a handle to drag the window by.
  back.desc.style = 0x800;
  l.controls.push_back(back);
  for (size_t i = 0; i < count; ++i) {
    l.controls.push_back(Make(rows[i]));
    // Needed for the kinds Make leaves at group 0: without it the preset list 34913 and the detail
    // names would show on every tab.
    l.controls.back().desc.group = rows[i].group;
  }
  return l;
}

}  // namespace

WinLayout WinFileRequesterLayout() {
  // The division gives the number of rows, so a table can grow without a count to keep in step. It
  // works on the array itself, not on a pointer to it.
  return Window(562, 572, 0, kRequesterRows, sizeof kRequesterRows / sizeof *kRequesterRows);
}

WinLayout WinFileMenuLayout() { return Window(456, 648, 1, kMenuRows, sizeof kMenuRows / sizeof *kMenuRows); }

WinLayout WinSettingsLayout() {
  // The size comes from the art code's constants, but the rows are placed in fixed pixels: after a
  // change of size they stay where they are and have to be checked against the new edges.
  return Window(kArtSettingsW, kArtSettingsH, 2, kSettingsRows, sizeof kSettingsRows / sizeof *kSettingsRows);
}

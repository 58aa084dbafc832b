/*
 * Builds the panels of the building and map-editing tools, chosen by window name. The lookup at
 * the end calls one function per panel; that function lets Common set the size and lay the
 * backdrop, then adds its own controls through the small helpers above. A choice is a pair of
 * controls, a mark on layer 1 and a button on layer 3, whose ids lie a constant distance apart
 * within a panel's block. These id blocks are packed closely, so adding a choice can run into the
 * next block.
 */
#include "tools/lib/win_tools.h"

#include <strings.h>

#include "tools/lib/win_controls.h"

namespace {

constexpr const char* kSet = "bpanel.imb";
// The panel's top left corner in the screen coordinates that Track's table uses; Track subtracts
// it to get positions within the panel.
constexpr int kPanelX = 282, kPanelY = 522;

// The style bit 0x800 keeps the picture from being a handle to drag the window by.
WinControl Picture(uint16_t id, int layer, int x, int y, int w, int h, const char* set, int frame, uint32_t mode = 0) {
  WinControl c = WinControlAt(id, kWinPicture, layer, 0, x, y, w, h, set, WinPicturePart(static_cast<int16_t>(frame), mode, 0));
  c.desc.style = 0x800 | 16;
  return c;
}

// A selection mark: a framed shade under its button, shown while chosen.
WinControl Mark(uint16_t id, int x, int y, int w, int h) { return Picture(id, 1, x, y, w, h, "", 0, 5); }

// normal is the frame of the button at rest and the one after it is the pressed frame. A negative
// normal means a button without a picture: both frames become 0, because casting -1 to uint16_t
// would give 65535.
WinControl Button(uint16_t id, int x, int y, int w, int h, int normal, const std::string& caption,
                  const std::string& status) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  WinControl c = WinControlAt(id, kWinButton, 3, 0, x, y, w, h, normal >= 0 ? kSet : "",
                              WinButtonPart(static_cast<uint16_t>(normal < 0 ? 0 : normal),
                                            static_cast<uint16_t>(normal < 0 ? 0 : normal + 1), noKeys, 2, 2, 0, 0, 0,
                                            1, 1));
  WinSetClickingCaption(&c, caption, status);
  return c;
}

// The size goes with frames 1 and 2 of the shared set. A mark for it is 48 x 30 and starts 2
// pixels further left and up, so that it shows on every side.
WinControl Choice(uint16_t id, int x, int y, const std::string& caption, const std::string& status) {
  return Button(id, x, y, 44, 26, 1, caption, status);
}
WinControl Small(uint16_t id, int x, int y, const std::string& caption, const std::string& status) {
  return Button(id, x, y, 56, 20, 7, caption, status);
}
WinControl Wide(uint16_t id, int x, int y, const std::string& caption, const std::string& status) {
  return Button(id, x, y, 140, 26, 5, caption, status);
}

// The default justify of 2 sets the text from the left; 0 centres it.
WinControl Label(uint16_t id, int x, int y, int w, int h, const std::string& text, uint8_t justify = 2) {
  WinControl c = WinControlAt(id, kWinTextEdit, 2, 0, x, y, w, h, "", WinTextEditPart(0, 1, 255, 0));
  c.desc.justify = justify;
  c.desc.textColour = 1;
  c.trailing = text;
  return c;
}

// The caller has to pick rows to suit h: seven rows need 4 + 7 * 18 + 6 * 2 = 142 pixels of the
// 152 used here. The row width and the bar's x follow from w, for example 170 and 176 for a width
// of 200. A w below 30 would wrap in the unsigned casts.
WinControl List(uint16_t id, int x, int y, int w, int h, int rows, const std::string& status) {
  // rows, rows left/top, row w/h, gap, bar caps and margin, bar x/y, text
  // justify/valign, keyboard, row image on/frame, reserved, extra, shade
  // selected, separators, bar when needed, drop down, hover select.
  const uint32_t list[23] = {static_cast<uint32_t>(rows), 4, 4, static_cast<uint32_t>(w - 30), 18, 2, 0, 2, 0,
                             static_cast<uint32_t>(w - 24), 0, 2, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0};
  WinControl c = WinControlAt(id, kWinListBox, 2, 0, x, y, w, h, "bpscrl.imb", WinListBoxPart(list));
  c.trailing = "kitlist.imb";
  c.desc.textColour = 1;
  c.status = status;
  return c;
}

// Call it first, on an empty layout, so that the backdrop leads the controls. Pass close as false
// when the top right corner is needed for something else; a panel that wants button 2015 elsewhere
// then adds it itself.
void Common(WinLayout* l, bool close = true) {
  l->w = 460;
  l->h = 168;
  l->opaqueW = 460;
  l->opaqueH = 168;
  l->controls.push_back(Picture(1999, -3, 0, 0, 460, 168, kSet, 0));
  if (close) l->controls.push_back(Button(2015, 430, 6, 24, 24, 3, "", "Put the tool away"));
}

// n choice buttons from 2008 with their marks from 2001, in a row from (x, y)
// or, with perRow, in rows of that many.
void Choices(WinLayout* l, int n, int x, int y, const char* const* captions, const std::string& status, int perRow = 9) {
  // n can be at most 7: an eighth mark would take id 2008, the first button's, and an eighth
  // button would take 2015, the put-away button's. captions needs at least n entries.
  for (int k = 0; k < n; ++k) {
    // With x 10, y 40 and perRow 3, k = 4 falls in column 1 of row 1, at (58, 70). The steps of 48
    // and 30 equal a mark's size, so neighbouring marks touch without overlapping.
    const int bx = x + 48 * (k % perRow), by = y + 30 * (k / perRow);
    l->controls.push_back(Mark(static_cast<uint16_t>(2001 + k), bx - 2, by - 2, 48, 30));
    l->controls.push_back(Choice(static_cast<uint16_t>(2008 + k), bx, by, captions[k], status));
  }
}

const char* const kSizes[5] = {"1", "2", "3", "4", "5"};

void TerrainGrid(WinLayout* l) {
  // Eighteen swatches fill their id blocks exactly: pictures 2400-2417, marks 2418-2435 and
  // buttons 2436-2453, with the paint panel's own marks starting at 2454.
  for (int k = 0; k < 18; ++k) {
    // Six columns and three rows: k = 7 gives (208, 57). The last column ends at 448 and the last
    // row at 161, inside the panel's 460 x 168.
    const int x = 160 + 48 * (k % 6), y = (k / 6) * 54 + 3;
    l->controls.push_back(Picture(static_cast<uint16_t>(2400 + k), 2, x + 2, y + 3, 44, 44, "bpterrn.imb", 20 + k));
    l->controls.push_back(Mark(static_cast<uint16_t>(2418 + k), x, y, 48, 50));
    // A button without a picture of its own over the swatch: hit as a box.
    WinControl press = Button(static_cast<uint16_t>(2436 + k), x + 2, y + 3, 44, 44, -1, "", "");
    // Adds the bit to whatever style the button already has, instead of replacing it.
    press.desc.style |= 2;
    l->controls.push_back(press);
  }
}

WinLayout Station() {
  WinLayout l;
  // The third size's mark spans 300 to 444 and would cover the usual place of the put-away button
  // at 430, so that button goes to the bottom right below.
  Common(&l, false);
  const char* const sizes[3] = {"Small", "Medium", "Large"};
  for (int i = 0; i < 3; ++i) {
    l.controls.push_back(Mark(static_cast<uint16_t>(1810 + i), 8 + 146 * i, 6, 144, 30));
    l.controls.push_back(Wide(static_cast<uint16_t>(1813 + i), 10 + 146 * i, 8, sizes[i], "The station's size"));
    l.controls.push_back(Label(static_cast<uint16_t>(1804 + i), 10 + 146 * i, 36, 140, 16, "", 0));
  }
  l.controls.push_back(Picture(1816, 2, 40, 60, 100, 60, "bpstatn.imb", 1));
  static const char* const kWays[9] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW", "Auto"};
  // Column and row for each entry of kWays, in the same order, so that the buttons form a compass
  // with Auto in the middle. South is entry 4, {1, 2}, and lands at (308, 110). Reordering one
  // table means reordering the other.
  static const int kAt[9][2] = {{1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}, {1, 1}};
  for (int k = 0; k < 9; ++k) {
    // The row step is 26, not the 30 used in Choices: the third row then ends at 136, just above
    // the row of looks at 138, where a step of 30 would run into it.
    const int x = 260 + 48 * kAt[k][0], y = 58 + 26 * kAt[k][1];
    l.controls.push_back(Mark(static_cast<uint16_t>(2030 + k), x - 2, y - 2, 48, 30));
    l.controls.push_back(Choice(static_cast<uint16_t>(2039 + k), x, y, kWays[k], "The way the station faces"));
  }
  const char* const looks[7] = {"Auto", "1", "2", "3", "4", "5", "6"};
  Choices(&l, 7, 10, 138, looks, "The station's look");
  l.controls.push_back(Button(2015, 430, 138, 24, 24, 3, "", "Put the tool away"));
  return l;
}

WinLayout Placement() {
  WinLayout l;
  Common(&l);
  l.controls.push_back(List(2601, 8, 8, 200, 152, 7, "What to place"));
  l.controls.push_back(Picture(2600, 2, 216, 8, 160, 90, "bpbuildi.imb", 0));
  // Ends at x 428 and stays clear of the column where the put-away button stands.
  l.controls.push_back(Picture(2605, 2, 214, 100, 214, 64, "", 0));
  return l;
}

WinLayout Trees() {
  WinLayout l;
  Common(&l);
  // Here the mark's id is two above its button's, the reverse of the other pairs, in which the
  // mark comes first.
  l.controls.push_back(Mark(2118, 8, 6, 48, 30));
  l.controls.push_back(Choice(2116, 10, 8, "Plant", "Plant trees"));
  l.controls.push_back(Mark(2119, 56, 6, 48, 30));
  l.controls.push_back(Choice(2117, 58, 8, "Cut", "Cut trees down"));
  l.controls.push_back(Label(2120, 112, 12, 300, 16, "The brush cuts every tree under it"));
  const char* const kinds[8] = {"1", "2", "3", "4", "5", "6", "7", "8"};
  // Written out instead of calling Choices, whose ids serve the brush sizes below. Eight kinds are
  // the most the ids allow: marks take 2100-2107 and buttons 2108-2115, and 2116 is Plant.
  for (int k = 0; k < 8; ++k) {
    const int x = 10 + 48 * k;
    l.controls.push_back(Mark(static_cast<uint16_t>(2100 + k), x - 2, 52, 48, 30));
    l.controls.push_back(Choice(static_cast<uint16_t>(2108 + k), x, 54, kinds[k], "The kind of tree"));
  }
  Choices(&l, 5, 10, 134, kSizes, "The brush's size");
  return l;
}

WinLayout Territories() {
  WinLayout l;
  Common(&l, false);
  // The list reaches to x 452 from the top of the panel, so the button moves to the bottom left
  // corner.
  l.controls.push_back(Button(2015, 10, 136, 24, 24, 3, "", "Put the tool away"));
  l.controls.push_back(List(4301, 196, 8, 256, 152, 7, "The territory to paint; the last row makes a new one"));
  Choices(&l, 5, 10, 40, kSizes, "The brush's size", 3);
  return l;
}

WinLayout Heights() {
  WinLayout l;
  Common(&l);
  const char* const tools[3] = {"Raise and lower", "Smooth", "Level"};
  for (int i = 0; i < 3; ++i) {
    l.controls.push_back(Mark(static_cast<uint16_t>(2301 + i), 8, 6 + 32 * i, 144, 30));
    l.controls.push_back(Wide(static_cast<uint16_t>(2304 + i), 10, 8 + 32 * i, tools[i], "The height tool"));
  }
  Choices(&l, 5, 10, 134, kSizes, "The brush's size");
  return l;
}

// The fill and paint panels share the swatch grid and the put-away button; fill decides the title
// frame and the controls in the left column. That column has to stay left of x 160, where the grid
// begins.
WinLayout Terrain(bool fill) {
  WinLayout l;
  Common(&l, false);
  l.controls.push_back(Picture(2000, 2, 6, 4, 150, 18, "bppaintt.imb", fill ? 0 : 1));
  if (fill) {
    l.controls.push_back(Mark(2500, 8, 26, 48, 30));
    l.controls.push_back(Choice(2502, 10, 28, "All", "Replace every matching cell of the map"));
    l.controls.push_back(Mark(2501, 56, 26, 48, 30));
    l.controls.push_back(Choice(2503, 58, 28, "Fill", "Fill the connected matching cells"));
    const char* const match[3] = {"Same", "Up", "Down"};
    // Marks 2504-2506 and buttons 2507-2509; the third mark ends at 152, short of the grid.
    for (int k = 0; k < 3; ++k) {
      l.controls.push_back(Mark(static_cast<uint16_t>(2504 + k), 8 + 48 * k, 70, 48, 30));
      l.controls.push_back(Choice(static_cast<uint16_t>(2507 + k), 10 + 48 * k, 72, match[k],
                                  k == 0 ? "Cells of the same land" : k == 1 ? "Cells as high or higher"
                                                                             : "Cells as low or lower"));
    }
  } else {
    l.controls.push_back(Mark(2454, 8, 26, 48, 30));
    l.controls.push_back(Choice(2456, 10, 28, "Paint", "Paint the land"));
    l.controls.push_back(Mark(2455, 56, 26, 48, 30));
    l.controls.push_back(Choice(2457, 58, 28, "Hills", "Paint a mix of land for a height"));
    // Three to a row, the five sizes end at y 126, above the put-away button at 136. A single row
    // would run into the grid.
    Choices(&l, 5, 10, 70, kSizes, "The brush's size", 3);
  }
  l.controls.push_back(Button(2015, 10, 136, 24, 24, 3, "", "Put the tool away"));
  TerrainGrid(&l);
  return l;
}

// The first of the panel's twelve arrangements (basic, early years, steam
// only); the code moves them for the others.
WinLayout Track(bool extended) {
  WinLayout l;
  Common(&l, false);
  l.controls.push_back(Picture(2000, 3, 10, 8, 150, 18, "bpaddtra.imb", 2));
  static const struct {
    uint16_t id;
    int x, y, w, h;
    const char* caption;
    const char* status;
  } kRows[] = {
      {2200, 287, 525, 222, 159, "", "Single track"},    {2214, 327, 548, 140, 92, "Single", ""},
      {2218, 297, 647, 202, 34, "one line", ""},          {2202, 513, 525, 222, 159, "", "Double track"},
      {2216, 553, 548, 140, 92, "Double", ""},            {2220, 523, 647, 202, 34, "two lines", ""},
      {2204, 688, 526, 46, 79, "Steam", "Track without wires"}, {2206, 688, 606, 46, 79, "Wires", "Electrified track"},
      {2208, 688, 526, 46, 52, "Wood", "Wooden bridges"}, {2210, 688, 579, 46, 52, "Iron", "Iron bridges"},
      {2212, 688, 632, 46, 53, "Stone", "Stone bridges"},
  };
  // Table ids are even because each row makes two controls, r.id and r.id + 1. The rows for
  // 2204-2206 and for 2208-2212 lie over the same column, x 406 to 452, so showing both groups at
  // once would overlap them.
  for (const auto& r : kRows) {
    // For 2200 this gives 287 - 282 = 5 and 525 - 522 = 3.
    const int x = r.x - kPanelX, y = r.y - kPanelY;
    const bool strip = r.id == 2214 || r.id == 2216 || r.id == 2218 || r.id == 2220;
    // A strip is two labels on one rectangle, the first with the caption and the second starting
    // empty; the other rows become a mark and a button without a picture.
    if (strip) {
      l.controls.push_back(Label(r.id, x, y, r.w, r.h, r.caption, 0));
      l.controls.push_back(Label(static_cast<uint16_t>(r.id + 1), x, y, r.w, r.h, "", 0));
    } else {
      l.controls.push_back(Mark(r.id, x, y, r.w, r.h));
      l.controls.push_back(Button(static_cast<uint16_t>(r.id + 1), x, y, r.w, r.h, -1, r.caption, r.status));
    }
  }
  l.controls.push_back(Button(2015, 430, 140, 24, 24, 3, "", "Put the tool away"));
  if (extended) {
    // Modes 2-5 lay one piece in a fixed direction relative to the view:
    // upright, rising, level and falling on the screen at every rotation,
    // and their captions draw that direction.
    const char* const modes[6] = {"Free", "Line", "Step |", "Step /", "Step -", "Step \\"};
    // Six rows of 22 end at y 134, above the put-away button at 140. Marks take 2222-2227 and
    // buttons 2228-2233, so the caption's index is also the offset in both id blocks.
    for (int k = 0; k < 6; ++k) {
      l.controls.push_back(Mark(static_cast<uint16_t>(2222 + k), 374, 2 + 22 * k, 60, 22));
      l.controls.push_back(Small(static_cast<uint16_t>(2228 + k), 376, 3 + 22 * k, modes[k], ""));
    }
  }
  return l;
}

WinLayout Clearing() {
  WinLayout l;
  Common(&l);
  l.controls.push_back(Label(2016, 10, 12, 400, 16, "Clears everything under the brush, at a price"));
  Choices(&l, 5, 10, 134, kSizes, "The brush's size");
  return l;
}

WinLayout Overview() {
  WinLayout l;
  Common(&l, false);
  l.controls.push_back(Picture(2000, 1, 6, 150, 150, 18, "bpovervw.imb", 0));
  const char* const modes[5] = {"Cargo", "Lines", "Names", "Land", "Company"};
  // Uses the ids of Choices, but with small buttons stacked in a column. The fifth ends at 114,
  // which leaves room for All and None beneath.
  for (int k = 0; k < 5; ++k) {
    l.controls.push_back(Mark(static_cast<uint16_t>(2001 + k), 394, 1 + 23 * k, 60, 22));
    l.controls.push_back(Small(static_cast<uint16_t>(2008 + k), 396, 2 + 23 * k, modes[k], "What the map shows"));
  }
  l.controls.push_back(Small(3603, 396, 120, "All", "Show every cargo"));
  l.controls.push_back(Small(3604, 396, 143, "None", "Show no cargo"));
  // back() and the entry before it are None and All, so both group lines have to follow those two
  // calls directly, before the list is added.
  l.controls.back().desc.group = 3606;
  l.controls[l.controls.size() - 2].desc.group = 3606;
  l.controls.push_back(List(3605, 8, 8, 240, 152, 7, "The company the map shows alone"));
  return l;
}

}  // namespace

// Each name here has a branch in WinBuilderPanelLayout; a new panel has to be added in both
// places.
std::vector<std::string> WinBuilderPanelNames() {
  return {"bpaddstn.win", "bpaddbui.win", "bpaddtre.win", "bpterrit.win", "bpraisea.win", "bppaintt.win",
          "bpaddtra.win", "bpbulldz.win", "bpfillte.win", "bpovervw.win", "bpaddtr2.win"};
}

// Case in the name is ignored. An unknown name gives a default layout to which no control was
// added, while a known panel has at least the backdrop from Common.
WinLayout WinBuilderPanelLayout(const std::string& name) {
  auto is = [&](const char* n) { return strcasecmp(name.c_str(), n) == 0; };
  if (is("bpaddstn.win")) return Station();
  if (is("bpaddbui.win")) return Placement();
  if (is("bpaddtre.win")) return Trees();
  if (is("bpterrit.win")) return Territories();
  if (is("bpraisea.win")) return Heights();
  if (is("bppaintt.win")) return Terrain(false);
  if (is("bpfillte.win")) return Terrain(true);
  if (is("bpaddtra.win")) return Track(false);
  if (is("bpaddtr2.win")) return Track(true);
  if (is("bpbulldz.win")) return Clearing();
  if (is("bpovervw.win")) return Overview();
  return {};
}

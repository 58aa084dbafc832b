#include "tools/lib/win_files.h"

#include "tools/lib/art_files.h"

namespace {

constexpr const char* kButtons = "kitbutt.imb";

// Classes of the table's rows.
enum Kind { kWide, kSmall, kClose, kLabel, kField, kEdit, kList, kArea };

struct Row {
  uint16_t id;
  Kind kind;
  int16_t x, y, w, h;
  const char* text;    // caption, or the first text of a text control
  const char* status;  // the status-bar line
};

const Row kRequesterRows[] = {
    {398, kLabel, 16, 8, 500, 24, "Saved games and maps", ""},
    {401, kList, 16, 36, 330, 314, "", "Click a file to see it; double-click to take it"},
    {408, kArea, 402, 40, 117, 117, "", "The map of the chosen file"},
    {412, kField, 362, 164, 184, 60, "", ""},
    {405, kEdit, 20, 364, 392, 20, "", "The file's name"},
    {410, kSmall, 432, 364, 48, 20, "OK", "Take this name"},
    {409, kField, 20, 400, 522, 110, "", ""},
    {406, kWide, 16, 530, 160, 28, "OK", "Take the chosen file"},
    {407, kWide, 386, 530, 160, 28, "Cancel", "Close without choosing"},
    {411, kClose, 534, 8, 20, 20, "", "Close without choosing"},
};

const Row kMenuRows[] = {
    {500, kLabel, 28, 24, 400, 28, "Game", ""},
    {501, kWide, 148, 84, 160, 28, "Load game", "Load a saved game"},
    {502, kWide, 148, 152, 160, 28, "Save game", "Save this game"},
    {506, kWide, 148, 220, 160, 28, "Restart", "Start this scenario again"},
    {507, kWide, 148, 288, 160, 28, "Briefing", "Read the scenario's briefing again"},
    {503, kWide, 148, 356, 160, 28, "Start menu", "Leave this game for the start menu"},
    {504, kWide, 148, 424, 160, 28, "Quit", "Leave the game altogether"},
    {505, kWide, 148, 560, 160, 28, "Resume", "Back to the game"},
};

WinControl Make(const Row& r) {
  const uint16_t noKeys[4] = {0, 0, 0, 0};
  auto button = [&](uint16_t normal) {
    WinControl c = WinControlAt(r.id, kWinButton, 3, 0, r.x, r.y, r.w, r.h, kButtons,
                                WinButtonPart(normal, static_cast<uint16_t>(normal + 1), noKeys, 4, 4, 0, 0, 0, 0, 0));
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
      const uint32_t rows = static_cast<uint32_t>((r.h - 8) / 18);
      const uint32_t list[23] = {rows, 4, 4, static_cast<uint32_t>(r.w - 30), 18, 2, 0, 2, 0,
                                 static_cast<uint32_t>(r.w - 24), 0, 2, 0, 1, 0, 0, 0, 0, 1, 1, 1, 0, 0};
      WinControl c = WinControlAt(r.id, kWinListBox, 2, 0, r.x, r.y, r.w, r.h, "kitscrl.imb", WinListBoxPart(list));
      c.trailing = "kitlist.imb";
      c.desc.textColour = 1;
      c.status = r.status;
      return c;
    }
    case kArea:
    default: {
      // Drawn by the requester's code.
      WinControl c = WinControlAt(r.id, kWinPicture, 2, 0, r.x, r.y, r.w, r.h, "", WinPicturePart(0, 0, 0));
      c.desc.style = 0x800 | 16;
      c.status = r.status;
      return c;
    }
  }
}

WinLayout Window(int w, int h, int frame, const Row* rows, size_t count) {
  WinLayout l;
  l.w = static_cast<uint32_t>(w);
  l.h = static_cast<uint32_t>(h);
  l.opaqueW = l.w;
  l.opaqueH = l.h;
  WinControl back = WinControlAt(static_cast<uint16_t>(rows[0].id - 1), kWinPicture, -3, 0, 0, 0, w, h,
                                 kArtFileWindowsName, WinPicturePart(static_cast<int16_t>(frame), 0, 0));
  back.desc.style = 0x800;
  l.controls.push_back(back);
  for (size_t i = 0; i < count; ++i) l.controls.push_back(Make(rows[i]));
  return l;
}

}  // namespace

WinLayout WinFileRequesterLayout() {
  return Window(562, 572, 0, kRequesterRows, sizeof kRequesterRows / sizeof *kRequesterRows);
}

WinLayout WinFileMenuLayout() { return Window(456, 648, 1, kMenuRows, sizeof kMenuRows / sizeof *kMenuRows); }

#include "tools/lib/win_chat.h"

namespace {

struct Row {
  uint16_t id;
  int16_t x, y, w, h;
  uint32_t editable, maxLength;
  uint8_t textColour;
};

// Right of the tool bar, clear of the compass; six wrapped lines fit. The
// text's outline keeps it legible over any ground. The typed line has four
// lines of room: 200 characters of the widest glyphs and the caret fit, so
// only the length limit stops a line.
constexpr Row kRows[] = {
    {4900, 76, 8, 800, 200, 0, 6000, 0},   // white lines
    {4901, 76, 212, 800, 60, 1, 200, 10},  // the typed line in yellow
};

constexpr uint32_t kIgnoreClicksAndMoves = 16 | 32;

}  // namespace

WinLayout WinChatLayout() {
  WinLayout l;
  l.w = 884;
  l.h = 280;
  for (const Row& r : kRows) {
    WinControl c = WinControlAt(r.id, kWinTextEdit, 2, 0, r.x, r.y, r.w, r.h, "",
                                WinTextEditPart(r.editable, 1, r.maxLength, 0));
    c.desc.fontNumber = 5;
    // The map under the lines takes the pointer; the line is started by the
    // chat key only.
    c.desc.style = kIgnoreClicksAndMoves;
    c.desc.justify = 2;
    c.desc.valign = 1;
    c.desc.textColour = r.textColour;
    l.controls.push_back(c);
  }
  return l;
}

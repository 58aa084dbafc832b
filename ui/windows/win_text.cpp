/*
 * Gives a freshly loaded window its language texts. WinTextApply turns the layout name into a row
 * number with WinLayoutIndex, then sends one message for each g_WinTextRows entry with that
 * number. Names without a number are left alone.
 */
#include "ui/windows/win_text.h"

#include <strings.h>

#include "platform/core/language.h"
#include "ui/windows/window.h"

char SetupLayoutName[kSetupLayoutNameSize];

// Positions are used as numbers by g_WinTextRows and WinLayoutIndex: SETUP.WIN must stay 25 and
// WINLOSE.WIN 39.
const char* const g_WinLayoutNames[kWinLayoutNames] = {
    "BPADDBUI.WIN", "BPADDSTN.WIN", "BPADDTRA.WIN", "BPADDTRE.WIN", "BPBULLDZ.WIN", "BPFILLTE.WIN",
    "BPOVERVW.WIN", "BPPAINTT.WIN", "BPRAISEA.WIN", "BPREMTRE.WIN", "BUILDBUY.WIN", "CITYSET.WIN",
    "COMPNDTL.WIN", "COMPNLST.WIN", "EVENTSET.WIN", "FILEOPT.WIN",  "FILERQ.WIN",   "HELPD.WIN",
    "MAINWIN.WIN",  "MAPSET.WIN",   "eagleD.WIN",   "PAPER.WIN",    "PLAYRDTL.WIN", "PLAYRLST.WIN",
    "SETTINGS.WIN", "SETUP.WIN",    "SMACKWI2.WIN", "SMACKWI3.WIN", "SMACKWIN.WIN", "STATNDTL.WIN",
    "STATNLST.WIN", "STOCKDTL.WIN", "TRAINBUY.WIN", "TRAINDTL.WIN", "TRAINLST.WIN", "YEAREND.WIN",
    "BPTERRIT.WIN", "CREDITS.WIN",  "CAMPAIGN.WIN", "WINLOSE.WIN",  "chat.WIN",     "SMACKWI4.WIN",
    "hiscore.WIN",  "BPADDTR2.WIN",
};

// The rows of the set-up screen that pair its controls with texts; the rows
// of the other layouts come with those layouts and their language texts.
const WinTextRow g_WinTextRows[] = {
    {25, 0, 3135, 1674},
    {25, 1, 3135, 1675},
    {25, 1, 3164, 3388},
    {39, 0, 4801, 451},  // the win/lose window's OK
};
const int g_WinTextRowCount = static_cast<int>(sizeof g_WinTextRows / sizeof g_WinTextRows[0]);

int WinLayoutIndex(const char* name) {
  if (!name) return -1;
  int index = -1;
  for (int i = 0; i < kWinLayoutNames; ++i)
    if (strcasecmp(name, g_WinLayoutNames[i]) == 0) index = i;
  // BPADDTR2.WIN shares the rows of BPADDTRA.WIN.
  if (index == 43) index = 2;
  // Covers set-up names absent from the table: with SetupLayoutName "setupo.win", that name goes
  // from -1 to 25. While it is empty, the table alone decides.
  if (SetupLayoutName[0] && strcasecmp(name, SetupLayoutName) == 0) index = 25;
  return index;
}

void WinTextApply(Window* window, const char* name) {
  const int index = WinLayoutIndex(name);
  if (index < 0) return;
  for (int i = 0; i < g_WinTextRowCount; ++i) {
    const WinTextRow& row = g_WinTextRows[i];
    // Kinds above 1 have no message here and are skipped.
    if (row.window != index || row.kind > 1) continue;
    WindowSendMessage(window, row.kind == 0 ? 124 : 125, row.controlId,
                      reinterpret_cast<uintptr_t>(GetText(row.textId)), 0);
  }
}

// No box can be shown until windows exist, so every box answers as if
// cancelled (OK for the one-button styles).
#include "screens/message_box.h"

MessageBoxStandIn g_MessageBoxStandIn = nullptr;

int ShowMessageBox(const char* text, int style, int, int, char* editBuf, int editMaxLen, int, void (*)(Window*),
                   UiMessageProc, int, int autoCloseMs) {
  if (g_MessageBoxStandIn) return g_MessageBoxStandIn(text, style, editBuf, editMaxLen, autoCloseMs);
  return (style == 1 || style == 6) ? 104 : 103;
}

bool ShowInputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs) {
  return ShowMessageBox(prompt, style, -1, -1, buf, maxLen, -1, nullptr, nullptr, 0, autoCloseMs) != 103;
}

// The picker's map comes with the box's window; until then it shows its text.
void PickStationSymbol(const char* text, int32_t, int32_t) { ShowMessageBox(text, 1); }

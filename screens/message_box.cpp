// No box can be shown until windows exist, so every box answers as if
// cancelled (OK for the one-button styles).
#include "screens/message_box.h"

int ShowMessageBox(const char*, int style, int, int, char*, int, int, void (*)(Window*), UiMessageProc, int, int) {
  return (style == 1 || style == 6) ? 104 : 103;
}

bool ShowInputBox(const char* prompt, int style, char* buf, int maxLen, int autoCloseMs) {
  return ShowMessageBox(prompt, style, -1, -1, buf, maxLen, -1, nullptr, nullptr, 0, autoCloseMs) != 103;
}

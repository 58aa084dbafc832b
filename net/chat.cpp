// No chat lines are kept yet: clearing starts the display state over and none
// ever expires, until chat exists.
#include "net/chat.h"

int32_t g_ChatStateWords[6];
int32_t g_WrecksOff = 0;

void ChatClear() {
  for (int32_t& w : g_ChatStateWords) w = 0;
}
void ChatExpireLines(int) {}

int ChatWindowRun() { return 0; }

void NetShowChatLine(int32_t, const char*) {}

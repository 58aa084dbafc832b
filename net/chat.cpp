#include "net/chat.h"

int32_t g_ChatStateWords[6];

// No chat lines are kept yet; the display state starts over.
void ChatClear() {
  for (int32_t& w : g_ChatStateWords) w = 0;
}

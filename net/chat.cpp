#include "net/chat.h"

int32_t ChatStateWords[6];

// No chat lines are kept yet; the display state starts over.
void ChatClear() {
  for (int32_t& w : ChatStateWords) w = 0;
}

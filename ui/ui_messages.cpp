// No control exists to take a message until the control classes are built.
#include "ui/ui_messages.h"

int UiPostMessage(int32_t code, int32_t a, int32_t b, int32_t c) {
  (void)code;
  (void)a;
  (void)b;
  (void)c;
  return 0;
}

int UiPostTextMessage(int32_t, int32_t, const char*) { return 0; }

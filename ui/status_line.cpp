// Texts are dropped until windows with status bars exist.
#include "ui/status_line.h"

void UiSetStatusText(const char*, int32_t, int, int, int32_t) {}
void UiShowBottomMessage(const char*, int) {}
void UiShowCentreMessage(const char*, int, int32_t) {}

// The status bar text, the bottom message line and the centre message.
#pragma once
#include <cstdint>

// An empty text restores the default; a text of lower priority than one not
// yet expired is not shown.
void UiSetStatusText(const char* text, int32_t priority, int noRepaint, int sticky, int32_t owner);
void UiShowBottomMessage(const char* text, int repaint);
void UiShowCentreMessage(const char* text, int repaintNow, int32_t milliseconds);

// The status bar text, the bottom message line and the centre message.
#pragma once
#include <cstdint>

// Shows the text (none: the empty default) in the status bar of the top-most
// window that has one, unless a text of higher priority is unexpired. 1 when
// the text went out and no repaint was wanted.
int UiSetStatusText(const char* text, int32_t priority, int noRepaint, int sticky, int32_t owner);
void UiExpireStatusText(int32_t owner);
// Nesting of status-text suppression; the first level forces the text out.
void UiStatusTextDisable();
void UiStatusTextEnable();
// The active status text ("" when none).
const char* UiStatusText();

void UiShowBottomMessage(const char* text, int repaint);
void UiShowCentreMessage(const char* text, int repaintNow, int32_t milliseconds);
// The overlay texts (null when none) and the centre message's expiry tick.
const char* UiBottomMessage();
const char* UiCentreMessage();
uint32_t UiCentreMessageExpiry();
// Draws the two overlay messages over the dirty pieces of their boxes.
void UiDrawMessages();

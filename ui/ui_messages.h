// Messages routed to the controls and windows.
#pragma once
#include <cstdint>

// Builds a message {code, a, b, c} and routes it: the capture control, every
// window from the top down, then the default handler. 0 when a handler
// consumed it, 1 when every one passed it on.
int UiPostMessage(int32_t code, int32_t a, int32_t b, int32_t c);
// Posts a message that carries a text for the control (112 sets its text).
int UiPostTextMessage(int32_t code, int32_t controlId, const char* text);

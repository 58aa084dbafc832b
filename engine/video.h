// The display: the mode table, opening and closing the display, and pushing
// parts of the logical 1024x768 screen to it.
#pragma once
#include <cstdint>

// Availability of each display mode per colour depth (index 0 16-bit, 1 8-bit).
struct DisplayModeEntry {
  uint32_t available;
  uint32_t formatCode;
  uint16_t redMask, greenMask, blueMask;
};
extern DisplayModeEntry ModeAvailability[2][4];

// Pixels of the screen bitmap; null while the display is closed.
extern void* g_ScreenPixels;
// The screen as recorded by VideoLogInfo: size and the depth the backend reported.
extern int g_ScreenInfoWidth, g_ScreenInfoHeight, g_ScreenInfoBpp;

// Called after the pixel format changes, and after a display mode change or
// resize; the game installs them at start-up.
extern void (*g_VideoFormatChangeHook)();
extern void (*g_VideoResizeHook)();

// Builds the mode table, settles on an available mode and depth (fatal stop
// with language text 12 when there is none) and opens the display when asked.
void VideoInit(int openNow);
void VideoShutdown();
void VideoLogInfo();
void UpdateScreenRect(int x, int y, int w, int h);

// Set while the display shrinks the logical screen (set by the display open).
extern int g_VideoShrink;
// The pointer's last display position (the event pump keeps it), for the pan offset.
extern int g_VideoMouseX, g_VideoMouseY;
// Set while the display is being changed: repaints wait.
extern int32_t DisplayChanging;
// The pan offset for the pointer's position (a third of it, at most 223 x
// 167); returns 0 (no button state kept).
int GetViewOffset(int* x, int* y);

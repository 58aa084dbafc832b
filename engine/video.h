// The display: the mode table, opening and closing the display, the logical
// screen's own buffer (ScreenBitmap) and presenting parts of it, copied,
// shrunk to an 800x600 display, or panned over one.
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
// Pan the 1024x768 screen over an 800x600 display instead of shrinking it
// (the settings keep it; read when the display opens).
extern int g_VideoPanFlag;
// Set while the display shrinks the logical screen.
extern int g_VideoShrink;
// The pointer's last display position (the event pump keeps it), for the pan offset.
extern int g_VideoMouseX, g_VideoMouseY;

// Called after the pixel format changes, and after a display mode change or
// resize; the game installs them at start-up.
extern void (*g_VideoFormatChangeHook)();
extern void (*g_VideoResizeHook)();

// Builds the mode table, settles on an available mode and depth (fatal stop
// with language text 12 when there is none) and opens the display when asked.
void VideoInit(int openNow);
void VideoShutdown();
void VideoLogInfo();
// Presents a rectangle of the ScreenBitmap on the display.
void UpdateScreenRect(int x, int y, int w, int h);

// Set while the display is being changed: repaints wait.
extern int32_t DisplayChanging;
// Display pixels (inclusive corners) from the logical screen, shrunk.
void ShrinkRect(int x0, int y0, int x1, int y1);
// The pan offset for the pointer's position; returns 0 (no button state kept).
int GetViewOffset(int* x, int* y);
// The pan offset for a pointer position: a third of it, at most 223 x 167.
void ViewOffsetFor(int mouseX, int mouseY, int* x, int* y);
// Hands the palette to the display while it is open in 8-bit mode.
void VideoSetSdlPalette();

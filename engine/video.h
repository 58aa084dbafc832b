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
// Set around a mode switch that must reopen the display in the same mode
// (after the pan or 800x600 setting changed).
extern int g_DisplayForceReopen;
// The screen size last handed to ScreenResize (-999 x -999 until then).
extern int g_LastScreenWidth, g_LastScreenHeight;
// Set while the display shrinks the logical screen.
extern int g_VideoShrink;
// Set while an 800x600 display pans over the logical screen. The pointer is
// mapped by this, not by the settings: a window toggled to or from full
// screen keeps the display it was opened with.
extern int g_VideoPan;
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
void CloseDisplay();
// Switches depth (0 16-bit, 1 8-bit) and mode (-1: the current one); with
// tryOther the other depth stands in. 1 when the display is (or already was)
// in a valid combination, 0 when the request cannot be met (nothing changes).
// An 800x600 display shrinks the 1024x768 screen, or pans over it when the
// settings' pan flag is set.
int SetDisplayMode(int depth, int mode, int tryOther);
int SetColourDepth(int depth);
// In the preferred depth, else the other; 0 without engine settings.
int SetScreenMode(int mode);
// The display's size changed: the window entry and the settings follow.
void ScreenResize(int width, int height);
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
// Hands the palette (256 RGB triples) to the display while it is open in
// 8-bit mode and the palette is loaded.
void SetSdlPalette(const uint8_t* palette);

// The kinds of control that many window layouts share, so that each layout
// lists only where its controls stand and what they say.
#pragma once
#include <cstdint>
#include <string>

#include "tools/lib/art_ui.h"
#include "tools/lib/win_writer.h"

// Style bits: 0x800 keeps a control from being a handle to drag its window
// by; 16 lets clicks and moves pass through to what lies below.
inline constexpr uint32_t kWinNotAHandle = 0x800;
inline constexpr uint32_t kWinPassClicks = 16;

// Clicks on press and release, with its caption in text colour 1 and its
// hover text.
void WinSetClickingCaption(WinControl* c, const std::string& caption, const std::string& status);

// A frame of an image set (an empty set: a picture the code fills).
WinControl WinPicture(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int frame,
                      uint16_t group = 0, uint32_t style = kWinNotAHandle);
// A picture area drawn by the screen's code, letting clicks through.
WinControl WinCodeArea(uint16_t id, int layer, int x, int y, int w, int h);
// The kit's wood behind a whole w x h window, at the bottom layer.
WinControl WinKitBackdrop(uint16_t id, int w, int h);
// Dark wood of "stnpanel.imb" under light texts.
WinControl WinPanelShade(uint16_t id, int layer, int x, int y, int w, int h, int frame);
// A button of two frames of an image set, clicking on press and release; its
// caption inset by 4 and shifted a pixel while pressed.
WinControl WinImageButton(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int normal,
                          int pressed, const std::string& caption = "", const std::string& status = "",
                          uint16_t group = 0, uint16_t hotKey = 0);
// The same, its hover text also the help that the help key shows.
WinControl WinHelpedButton(uint16_t id, int layer, int x, int y, int w, int h, const std::string& set, int normal,
                           int pressed, const std::string& caption, const std::string& status);
// The kit's wide caption button (w x 28 of "kitbutt.imb", frames 2/3),
// clicking on press and release, at layer 3.
WinControl WinKitButton(uint16_t id, int x, int y, const char* caption, const char* status, uint16_t group = 0,
                        int w = 160);
// An invisible place to click, its hover text also its help.
WinControl WinHotSpot(uint16_t id, int x, int y, int w, int h, const std::string& status);
// A list box with its settings (WinListBoxPart's 23 words) whose scroll bar
// is as high as the list below the bar's offset: a bar set of that height in
// the look asked for (ArtBarSetName). Its rows' image set goes after it.
WinControl WinList(uint16_t id, int layer, uint16_t group, int x, int y, int w, int h, const uint32_t settings[23],
                   const std::string& rowImages, ArtBarLook look = ArtBarLook::kKit);

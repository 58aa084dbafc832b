// Writes window layouts (".WIN" pack items), little-endian:
//   u32 2000; the 65-byte window header; counted string 3006 (background
//   image set); u32 2001; control records; u32 2004.
// Window header: u8 0, u32 x, y, w, h, saved x, y, w, h, opaque x, y, w, h,
// draggable, status-bar control id, 0, 0 (offsets 0, 1, 5, ... 61).
// Counted string: u32 tag, u32 length with the closing zero, the bytes;
// length 0 and nothing else for no string.
// Control record: u32 2002; u32 type; counted strings 3007 (help), 3000
// (status), 3001 (image set); the class record (53 common bytes, then the
// class part); for buttons, text edits, list boxes and toggle buttons a
// counted string (3002, 3003, 3008, 3009); u32 2003.
// Common bytes: u16 id, u16 type, i8 layer, u16 group, i16 x, y, w, h, u8 0,
// u8 justify, u8 valign, u16 imageColour, u8 0, u8 press, release, enter and
// leave sounds, 3 x u16 0, u32 style, u8 font, u8 text colour, 16 bytes 0.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum WinControlType : uint16_t {
  kWinButton = 1, kWinTextEdit = 2, kWinPicture = 4, kWinListBox = 8, kWinGameView = 16,
  kWinMiniMap = 32, kWinMovie = 64, kWinHotSpot = 128, kWinToggle = 256, kWinScrollBar = 512,
};

struct WinControlDesc {
  uint16_t id = 0;
  uint16_t type = 0;
  int8_t layer = 0;
  uint16_t group = 0;
  int16_t x = 0, y = 0, w = 0, h = 0;
  uint8_t justify = 0, valign = 0;
  uint16_t imageColour = 253;
  uint8_t pressSound = 0, releaseSound = 0, enterSound = 0, leaveSound = 0;
  uint16_t infoKind = 0, infoId = 0;  // InfoPopupType and its object
  uint32_t style = 0;
  uint8_t fontNumber = 0, textColour = 0;
};

struct WinControl {
  WinControlDesc desc;
  std::string help, status, image;
  std::string classPart;  // the bytes after the common 53
  std::string trailing;   // the class's trailing string (where it has one)
};

struct WinLayout {
  uint32_t x = 0, y = 0, w = 0, h = 0;
  uint32_t opaqueX = 0, opaqueY = 0, opaqueW = 0, opaqueH = 0;
  uint32_t draggable = 0, statusControl = 0;
  std::string background;
  std::vector<WinControl> controls;
};

// A window of w x h at the origin, all of it opaque.
WinLayout WinOpaqueLayout(uint32_t w, uint32_t h);

// A control of a type at its place (font 2), with its image set and class part.
WinControl WinControlAt(uint16_t id, uint16_t type, int layer, uint16_t group, int x, int y, int w, int h,
                        const std::string& image, const std::string& part);

// The 53 common bytes.
std::string WinDescBytes(const WinControlDesc& d);
// Class parts, in record order.
std::string WinButtonPart(uint16_t normal, uint16_t pressed, const uint16_t hotKeys[4], uint16_t insetX,
                          uint16_t insetY, int16_t textW, int16_t textH, uint8_t toggles, uint8_t shiftY,
                          uint8_t shiftX);                                            // 29 bytes
std::string WinTextEditPart(uint32_t editable, uint32_t keepText, uint32_t maxLength, uint32_t fileNameChars);  // 24
std::string WinPicturePart(int16_t frame, uint32_t mode, uint32_t layers);            // 10
std::string WinListBoxPart(const uint32_t settings[23]);                              // 92
std::string WinMiniMapPart();                                                         // 16
std::string WinMoviePart(uint32_t sound, uint32_t holdLastFrame);                     // 16
std::string WinHotSpotPart(uint16_t cursorId, uint32_t firstDelay, uint32_t interval, uint16_t repeatTarget,
                           uint16_t clickTarget, uint16_t action, uint16_t direction,
                           const uint16_t hotKeys[4]);                                // 26
std::string WinTogglePart(uint32_t imageX, uint32_t imageY, uint32_t unchecked, uint32_t checked, uint32_t textLeft,
                          uint32_t textTop, uint32_t textW, uint32_t textH, uint32_t radioGroup,
                          uint32_t checkedState);                                     // 44
std::string WinScrollBarPart(uint32_t range, uint32_t step, uint32_t horizontal, uint32_t capW, uint32_t capH,
                             uint32_t margin, uint32_t arrowKeys, uint32_t silent);   // 32

// The trailing string's tag of a type, 0 when it has none.
uint32_t WinTrailingTag(uint16_t type);
// The whole item.
std::string WinEncode(const WinLayout& layout);

// The gallery layout: every control class in its states, using the control
// kit sets.
inline constexpr const char* kWinGalleryName = "GALLERY.WIN";
WinLayout WinGalleryLayout();

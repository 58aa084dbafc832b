// The base of every control: the common fields, the seventeen operations each
// class answers, and the pointer, state and message handling they share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/ui_message.h"

struct Window;
struct Font;
struct ImageList;
struct Control;

// One bit per class, so that a set of classes is a mask.
enum ControlType : uint16_t {
  kControlButton = 1,
  kControlTextEdit = 2,
  kControlPicture = 4,
  kControlListBox = 8,
  kControlGameView = 16,
  kControlMiniMap = 32,
  kControlMovie = 64,
  kControlHotSpot = 128,
  kControlToggleButton = 256,
  kControlScrollBar = 512,
};

// The information kind a control may carry: the pop-up a right press on it
// opens, for the object its information id names.
enum InfoPopupType : uint16_t {
  kInfoNone = 0,
  kInfoStation = 1,
  kInfoTrain = 2,
  kInfoCompany = 3,
  kInfoPerson = 4,
  kInfoTrainUnit = 5,     // the id is a train unit; its vehicle type is shown
  kInfoVehicleType = 6,   // a vehicle type row
  kInfoCargoCar = 7,      // a cargo type; the car that carries it this year
  kInfoTerritory = 8,
};

// Style bits.
constexpr uint32_t kStyleHoverRedraw = 1;
constexpr uint32_t kStyleRectHit = 2;
constexpr uint32_t kStyleIgnoreClicks = 16;
constexpr uint32_t kStyleIgnoreMoves = 32;
constexpr uint32_t kStyleHighlighted = 64;
constexpr uint32_t kStyleEditTimeOut = 0x200;
constexpr uint32_t kStyleSilent = 0x400;
constexpr uint32_t kStyleNoDragHandle = 0x800;
constexpr uint32_t kStylePlainText = 0x1000;

// State bits.
constexpr uint16_t kStateVisible = 1;
constexpr uint16_t kStateActive = 2;
constexpr uint16_t kStateHovered = 4;
constexpr uint16_t kStateDropTarget = 8;
constexpr uint16_t kStatePressed = 16;
constexpr uint16_t kStateChecked = 32;

constexpr uint16_t kImageColourNone = 253;

// What every control starts with; a layout record opens with the same 53
// bytes (little-endian, the four pointer slots present but ignored).
struct ControlDesc {
  uint16_t id;
  uint16_t type;  // ControlType
  int8_t layer;   // drawing order within the window, higher on top
  uint16_t group;
  int16_t x, y;  // relative to the window
  int16_t w, h;
  uint8_t reserved15;
  uint8_t justify;  // 0 centre, 1 right, 2 left
  uint8_t valign;   // 0 centre, 1 top, else bottom
  uint16_t imageColour;  // RGB555; 253 none
  uint8_t reserved20;
  uint8_t pressSound, releaseSound, enterSound, leaveSound;  // sound table rows; 0 silent
  // What the control stands for, read by the right-press hooks: the
  // information kind (InfoPopupType, 0 none) and the id of its object.
  uint16_t infoKind;
  uint16_t infoId;
  uint16_t reserved29;
  uint32_t style;
  uint8_t fontNumber;  // 1..10; 0 means font 2
  uint8_t textColour;
  char* statusText;
  char* helpText;
  char* imageName;
  Control* parent;
};
constexpr size_t kControlDescBytes = 53;
// Byte offsets of the record.
constexpr size_t kDescOffsetId = 0, kDescOffsetType = 2, kDescOffsetLayer = 4, kDescOffsetGroup = 5,
                 kDescOffsetX = 7, kDescOffsetY = 9, kDescOffsetW = 11, kDescOffsetH = 13, kDescOffsetJustify = 16,
                 kDescOffsetValign = 17, kDescOffsetImageColour = 18, kDescOffsetPressSound = 21,
                 kDescOffsetInfoKind = 25, kDescOffsetInfoId = 27, kDescOffsetStyle = 31, kDescOffsetFontNumber = 35,
                 kDescOffsetTextColour = 36, kDescOffsetPointers = 37;

// Reads the 53 little-endian bytes into desc; the pointers come out null.
void ControlDescRead(const uint8_t* bytes, ControlDesc* desc);
// The kind and place of a control made at run time, with no image colour;
// the rest of the description is the caller's.
void ControlDescPlace(ControlDesc* desc, uint32_t id, uint16_t type, int layer, int x, int y, int w, int h);
// A control's image set or font from the packs; null when the pack lacks it.
// The pack position of a layout being read is kept.
ImageList* ControlLoadImageSet(const char* name);
Font* ControlLoadFont(int n);

using ControlHoverCallback = void (*)(int id, int wasHovered, int entering, int x, int y, int, int);
using ControlEnterCallback = void (*)(int id, int arg);
using ControlLeaveCallback = int (*)(int id);
using ControlPressCallback = void (*)(int id, int x, int y);
using ControlMoveCallback = void (*)(int id, int x, int y);
using ControlDrawCallback = void (*)(int id, int arg, int x, int y);

struct Control : ControlDesc {
  Control();
  // ControlConstruct from a desc (null: ControlInit alone).
  explicit Control(const ControlDesc* desc);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // The seventeen operations, in slot order.
  virtual void Destroy(int flags);
  virtual int HandleMessage(UiMessage* msg) = 0;
  virtual void Invalidate();
  virtual void OnWindowResized(int oldW, int oldH, int newW, int newH);
  virtual void MouseEnter(int x, int y, int moved, int hovered);
  virtual void MouseLeave(int arg);
  virtual void OnAttach(Window* window);
  virtual void Draw() = 0;
  virtual void OnStateChange();
  virtual int HitTest(int x, int y, int click);
  virtual void RepeatAction(int action, int direction, int count);
  virtual void ClickAction(int a, int b);
  virtual int AcceptsMouseMove(const UiMessage* msg);
  virtual int AcceptsClick(const UiMessage* msg);
  virtual void FitToImage();
  virtual void DrawContent(int arg, int x, int y);
  virtual void NotifyGame(int x, int y, int arg);

  Font* font = nullptr;
  uint16_t enable = 1;
  uint16_t state = 3;
  uint16_t savedId = 0;
  int16_t hoverRow = 0, hoverHalf = 0;
  Window* window = nullptr;
  Control* prev = nullptr;
  Control* next = nullptr;
  ImageList* imageSet = nullptr;
  ControlHoverCallback hoverCallback = nullptr;
  ControlEnterCallback enterCallback = nullptr;
  ControlLeaveCallback leaveCallback = nullptr;
  ControlPressCallback pressCallback = nullptr;
  ControlMoveCallback moveCallback = nullptr;
  ControlDrawCallback drawCallback = nullptr;
};

// Clears every field to the start values (image colour 253, enable 1, state 3).
void ControlInit(Control* control);
// Copies the desc with its texts, loads its image set and font, records the id.
void ControlConstruct(Control* control, const ControlDesc* desc);
// The second step of building a control from a layout record: the 53 bytes,
// no texts yet, font 2 when none, enable 1, state 3, the id kept.
void ControlLoadCommon(Control* control, const uint8_t* record);
// Invalidates a visible control, forgets it as hovered or pressed, frees the
// texts, releases font and images; flags bit 0 deletes the object.
void ControlDestroy(Control* control, int flags);
void ControlAttach(Control* control, Window* window);
void ControlDetach(Control* control);
bool ControlIsVisible(const Control* control);
bool ControlIsActive(const Control* control);
void ControlSetState(Control* control, uint32_t bits, int x, int y);
void ControlClearState(Control* control, uint32_t bits);
void ControlEnable(Control* control, uint32_t bits);
void ControlDisable(Control* control, uint32_t bits);
// The control's screen rectangle, whether or not it is visible.
void ControlInvalidateRect(Control* control);
// Draws the control once per visible dirty piece over it; the last answer of
// UiClipNext.
int ControlPaint(Control* control);
bool ControlIsFullyDirty(Control* control);
void ControlEnterCursor(Control* control, int arg);
int ControlLeaveCursor(Control* control);
void ControlSetTextColour(Control* control, uint32_t colour);
// The base message handler of every class: 0 consumed, 1 pass on.
int ControlHandleMessage(Control* control, UiMessage* msg);
int ControlHitTest(Control* control, int x, int y, int click);
// Whether drawing the control changes the screen pixel at (x, y).
bool ControlPixelHit(Control* control, int x, int y);
void ControlMouseEnter(Control* control, int x, int y, int moved, int hovered);
void ControlMouseLeave(Control* control, int arg);
void ControlNotifyGame(Control* control, int x, int y, int arg);

// The control's rectangle on the screen as inclusive corners.
void ControlScreenRect(const Control* control, int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1);

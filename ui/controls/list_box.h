// The list box: text rows with 32-bit item ids, a fixed number of visible
// rows and a vertical scroll bar; selection by mouse and keys, double clicks,
// auto scroll while dragging, owner-drawn rows and per-row child controls.
// With its drop-down flag it is a combo box that opens a list under itself.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/controls/control_base.h"

struct Button;
struct ScrollBar;
struct ListBox;

// The class part of the layout record: 23 little-endian words in this order.
struct ListBoxSettings {
  uint32_t rowsPerPage, rowsLeft, rowsTop, rowW, rowH, rowGap;
  uint32_t barCapW, barCapH, barMargin, barX, barY;
  uint32_t textJustify, textValign, keyboard, rowImageOn, rowImageFrame, reserved, rowImageExtra;
  uint32_t shadeSelected, separators, barWhenNeeded, dropDown, hoverSelect;
};
static_assert(sizeof(ListBoxSettings) == 92, "23 words");
constexpr uint32_t kListBoxRecordBytes = 145;

using ListSelectCallback = void (*)(int index, int item);
using ListTopCallback = void (*)(int top, int item);
using ListRowDeleteCallback = void (*)(ListBox* list, int index, int item);
using ListRowCreateCallback = void (*)(ListBox* list, int index, int item, int x, int y, int w, int h);
using ListRowDrawCallback = void (*)(int listId, int index, const char* text, int item, int x, int y, int w, int h,
                                     int selected);

struct ListBoxDesc : ControlDesc {
  ListBoxSettings settings{};
  const char* rowImageName = nullptr;
};

struct ListBox : Control {
  ListBox() = default;
  void Destroy(int flags) override;
  int HandleMessage(UiMessage* msg) override;
  void MouseEnter(int x, int y, int moved, int hovered) override;
  void OnAttach(Window* window) override;
  void Draw() override;
  int HitTest(int x, int y, int click) override;
  // A right press asks the game about the row under the pointer (-1 none).
  void NotifyGame(int x, int y, int arg) override;

  ListBoxSettings s{};
  uint32_t dropOpen = 0;
  int32_t dropButtonX = 0, dropButtonY = 0, dropTopH = 0, dropRowH = 0, dropBottomH = 0, dropRowW = 0;
  uint32_t barShown = 1;
  ImageList* rowImages = nullptr;
  std::vector<char*> texts;  // owned
  std::vector<int32_t> ids;
  int32_t visibleRows = 0;
  int32_t top = 0;
  int32_t maxTop = 0;
  uint32_t ignoreFirstRelease = 0;
  int32_t selected = -1;
  uint32_t pressed = 0;
  uint32_t autoScrollTick = 0;
  uint32_t rebuildHold = 0;
  int32_t builtFirst = 0;
  std::vector<int32_t> builtIds;
  int32_t lastClicked = -1;
  uint32_t lastClickTick = 0;
  ListBox* dropList = nullptr;
  Button* dropButton = nullptr;
  ScrollBar* bar = nullptr;
  uint32_t dropListId = 0, dropButtonId = 0, barId = 0;
  ListSelectCallback selectCallback = nullptr;
  ListTopCallback topCallback = nullptr;
  ListRowDeleteCallback rowDeleteCallback = nullptr;
  ListRowCreateCallback rowCreateCallback = nullptr;
  ListRowDrawCallback rowDrawCallback = nullptr;
};

// From a layout record; null (refused) when it is short, its row pitch is 0 or
// its rows are beyond reason (more than 4096 a page, a pitch over 65535).
Control* ListBoxLoad(const uint8_t* record, uint32_t size, const char* rowImageName);
// Run-time constructor; null for the settings a layout would be refused for.
ListBox* ListBoxCreate(ListBox* list, const ListBoxDesc* desc);
int ListBoxCount(const ListBox* list);
void ListBoxSelect(ListBox* list, int index, int repaintNow);
void ListBoxSelectNotify(ListBox* list, int index);
void ListBoxSetTop(ListBox* list, int top, int sound);
// Highlights a row (-1: none) without telling the owner or making a sound: for
// a list filled again with the records it showed, whose owner already knows
// which one is picked. A press on the row then acts as on a picked row.
void ListBoxMarkSelected(ListBox* list, int index);
void ListBoxRemoveAt(ListBox* list, int index);
void ListBoxClear(ListBox* list);
void ListBoxUpdateScrollBar(ListBox* list);
void ListBoxToggleDropDown(ListBox* list);
// Appends a row (text copied; null is an empty text) without refreshing.
void ListBoxAppend(ListBox* list, const char* text, int32_t item);

/*
 * Runs a scrolling list of text rows, with a drop-down form that opens a second list as its child.
 * Rows live in the parallel arrays texts and ids; after a row is added or removed, RecountRows
 * derives visibleRows and maxTop from them, and the row callbacks, scroll bar and screen are
 * refreshed after that. Input arrives in HandleMessage and leads to SelectRow and ListBoxSetTop,
 * which report the new selection or top row through callbacks. A choice is announced by rewriting
 * the incoming message in place, so its code must be read again after a handler returns.
 */
#include "ui/controls/list_box.h"

#include <cstdlib>
#include <cstring>

#include "engine/display_colours.h"
#include "engine/draw/bitmap.h"
#include "engine/draw/primitives.h"
#include "engine/draw_bounds.h"
#include "engine/sound/sfx.h"
#include "engine/text/text_layout.h"
#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/image_list.h"
#include "platform/core/resource_cache.h"
#include "ui/control.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/cursor.h"
#include "ui/input/input_queue.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {
constexpr uint32_t kLeftHeld = 0x400;
constexpr uint32_t kStyleNoPressSelect = 128;
constexpr uint32_t kStyleFollowEnd = 0x100;
constexpr uint32_t kDoubleClickMs = 700;
constexpr uint32_t kAutoScrollMs = 225;
// Beyond these a layout is refused: the pointer rows divide by the pitch, and
// drawing walks every visible row.
constexpr uint32_t kMostRowsPerPage = 4096;
constexpr uint32_t kMostRowPitch = 65535;

bool SettingsUsable(const ListBoxSettings& s) {
  // The sum is made in 64 bits because a 32-bit one could wrap into range: a rowH of 0xFFFFFFFF
  // with a gap of 21 would pass as 20.
  const uint64_t pitch = static_cast<uint64_t>(s.rowH) + s.rowGap;
  return pitch != 0 && pitch <= kMostRowPitch && s.rowsPerPage <= kMostRowsPerPage;
}

void SelectRow(ListBox* l, int index, int repaintNow, bool selectSound);

int Pitch(const ListBox* l) { return static_cast<int>(l->s.rowH + l->s.rowGap); }
int Count(const ListBox* l) { return static_cast<int>(l->ids.size()); }
int ItemOr(const ListBox* l, int index) { return index >= 0 && index < Count(l) ? l->ids[index] : -1; }
int RowsPerPage(const ListBox* l) { return static_cast<int>(l->s.rowsPerPage); }

// Must run after each change to ids, since scrolling clamps to maxTop. With 12 rows and 5 per
// page, visibleRows is 5 and maxTop 7; with 3 rows they are 3 and 0.
void RecountRows(ListBox* l) {
  l->visibleRows = Count(l) < RowsPerPage(l) ? Count(l) : RowsPerPage(l);
  l->maxTop = Count(l) > RowsPerPage(l) ? Count(l) - RowsPerPage(l) : 0;
}

void Refresh(ListBox* l) {
  ListBoxRebuildRows(l);
  ListBoxUpdateScrollBar(l);
  l->Invalidate();
  if (ControlIsVisible(l)) UiUpdateScreen(1, 0);
}

ListBox* FromControl(Control* c) {
  return c && c->type == kControlListBox ? static_cast<ListBox*>(c) : nullptr;
}

// Turns the message into this list's 202, with the row in b and its item in c. No selection
// travels as 0xFFFFFFFF, so a reader must cast b back to a signed 32-bit value. The field d stays
// as it was unless the caller sets it.
void SetTo202(ListBox* l, UiMessage* m) {
  m->code = 202;
  m->a = l->id;
  m->b = static_cast<uintptr_t>(static_cast<uint32_t>(l->selected));
  m->c = static_cast<uint32_t>(ItemOr(l, l->selected));
  m->source = l;
}

// Returns 0 when the message is used up and 1 when it should go on, possibly rewritten by
// SetTo202.
int PointerHandler(ListBox* l, UiMessage* m) {
  const int rx = m->x - ControlScreenX(l), ry = m->y - ControlScreenY(l);
  // Division truncates toward zero, so a point just above the rows also gives row 0: with a pitch
  // of 20, -5 / 20 is 0. The cases below therefore compare ry with rowsTop themselves. Pitch can't
  // be zero here, as SettingsUsable refuses that.
  const int row = (ry - static_cast<int>(l->s.rowsTop)) / Pitch(l);
  switch (m->code) {
    case 2: {
      if (!l->HitTest(m->x, m->y, 1)) return 1;
      if (l->s.dropDown && rx < l->dropButtonX) {
        ListBoxToggleDropDown(l);
        return 0;
      }
      if (l->pressCallback) {
        l->pressCallback(l->id, rx, ry);
        return 0;
      }
      if (l->ids.empty()) return 1;
      const int index = l->top + row;
      const bool pastRows = rx < static_cast<int>(l->s.rowsLeft) || ry < static_cast<int>(l->s.rowsTop) ||
                            rx >= static_cast<int>(l->s.rowsLeft + l->s.rowW) ||
                            ry >= static_cast<int>(l->s.rowsTop) + Pitch(l) * RowsPerPage(l);
      if ((l->barShown && l->bar && rx >= static_cast<int>(l->s.barX)) || pastRows ||
          (l->style & kStyleNoPressSelect) || index >= Count(l))
        return 1;
      l->pressed = 1;
      if (index != l->selected) ListBoxSelect(l, index, 1);
      return 0;
    }
    case 6: {
      // A move that reports the left button up ends the press: its release
      // was lost (outside the window), and the auto scroll must stop.
      if (l->pressed && !(m->d & kLeftHeld) && !l->s.hoverSelect) l->pressed = 0;
      const bool dragging = l->pressed && (m->d & kLeftHeld);
      const bool hovering = l->s.hoverSelect && rx < static_cast<int>(l->s.barX) && l->HitTest(m->x, m->y, 0);
      if (!dragging && !hovering) return 1;
      if (l->visibleRows <= 0) return 0;
      int r = ry < static_cast<int>(l->s.rowsTop) ? -1 : row;
      if (r < 0) r = 0;
      // Dragging past either end holds the selection at the first or last visible row; the
      // scrolling itself is left to AutoScroll.
      if (r > l->visibleRows - 1) r = l->visibleRows - 1;
      if (l->top + r != l->selected) ListBoxSelect(l, l->top + r, 1);
      return 0;
    }
    case 3: {
      if (l->s.hoverSelect) {
        if (l->HitTest(m->x, m->y, 1)) {
          SetTo202(l, m);
          return 1;
        }
        if (l->ignoreFirstRelease) l->ignoreFirstRelease = 0;
        return 1;
      }
      if (!l->pressed) return 1;
      l->pressed = 0;
      const uint32_t now = BackendGetTicks();
      const uint32_t since = now - l->lastClickTick;
      l->lastClickTick = now;
      // The first release on a row only records it in lastClicked; a further one on the same row
      // is announced. Releases on row 3 at 1000, 1500 and 2500 ms give nothing, then a 202 with d
      // 2 (500 ms apart), then a 204 with d 1 (1000 ms apart).
      if (l->selected >= 0 && l->selected == l->lastClicked) {
        SetTo202(l, m);
        if (since < kDoubleClickMs) {
          m->d = 2;
        } else {
          m->code = 204;
          m->d = 1;
        }
        return 1;
      }
      l->lastClicked = l->selected;
      return 0;
    }
    default:
      return 1;
  }
}

int KeyHandler(ListBox* l, UiMessage* m) {
  if (!l->s.keyboard || l->ids.empty()) return 1;
  const bool hadSelection = l->selected >= 0;
  // Without a selection the moves are counted from row 0. This is only a working value, so the
  // paths that select nothing must put -1 back before they return.
  if (!hadSelection) l->selected = 0;
  int target;
  switch (m->b) {
    case 278: target = 0; break;
    case 279: target = Count(l) - 1; break;
    case 273: target = l->selected - 1; break;
    case 274: target = l->selected + 1; break;
    // A page step is one row short of a page, which keeps one row of context: with 5 per page, row
    // 10 goes to 6 here and to 14 in the next case.
    case 280: target = l->selected + 1 - RowsPerPage(l); break;
    case 281: target = l->selected - 1 + RowsPerPage(l); break;
    case 13:
      if ((l->style & kStyleNoPressSelect) && l->selected > 0) {
        SetTo202(l, m);
        m->d = 2;
      }
      if (!hadSelection) l->selected = -1;
      return 1;
    default:
      if (!hadSelection) l->selected = -1;
      return 1;
  }
  // With no selection, a move that leaves the list is refused instead of clamped, and the message
  // goes on to the shared handler.
  if (!hadSelection && (target < 0 || target >= Count(l))) {
    l->selected = -1;
    return 1;
  }
  if (target < 0) target = 0;
  if (target > Count(l) - 1) target = Count(l) - 1;
  // At either end the key still counts as used, so it doesn't reach the shared handler.
  if (hadSelection && target == l->selected) return 0;
  {
    RepaintHold hold;
    int newTop = l->top;
    if (target < l->top)
      newTop = target;
    else if (target > l->top + RowsPerPage(l) - 1)
      newTop = target + 1 - RowsPerPage(l);
    // A key that scrolls sounds as a scroll, one that moves within the page
    // as a selection.
    const bool scrolls = newTop != l->top;
    // Scrolling comes first so that SelectRow finds the row in view and doesn't scroll again. With
    // top 0 and 5 per page, target 7 gives a newTop of 3, which shows rows 3 to 7.
    if (scrolls) ListBoxSetTop(l, newTop, 1);
    SelectRow(l, target, 0, !scrolls);
  }
  if (ControlIsVisible(l)) UiUpdateScreen(1, 0);
  return 0;
}

// Called on message 0 while a press is held, this moves one row per 225 ms as long as the pointer
// is above or below the rows. Going up selects the new top row; going down moves the selection on
// by one.
void AutoScroll(ListBox* l) {
  const uint32_t now = BackendGetTicks();
  // Unsigned subtraction gives the true elapsed time even after the tick counter wraps.
  if (now - l->autoScrollTick < kAutoScrollMs) return;
  l->autoScrollTick = now;
  int px = 0, py = 0;
  GetMousePosition(g_UiCursor, &px, &py);
  const int ry = py - ControlScreenY(l);
  if (ry < static_cast<int>(l->s.rowsTop) && l->top > 0) {
    ListBoxSetTop(l, l->top - 1, 1);
    ListBoxRebuildRows(l);
    ListBoxSelect(l, l->top, 1);
  } else if (ry > static_cast<int>(l->s.rowsTop) + Pitch(l) * RowsPerPage(l) - static_cast<int>(l->s.rowGap) &&
             l->top < l->maxTop) {
    ListBoxSetTop(l, l->top + 1, 1);
    ListBoxRebuildRows(l);
    ListBoxSelect(l, l->selected + 1, 1);
  }
}

// Makes one background piece of the open drop-down. The pieces share id 0 and have the list as
// parent, and CloseDropDown and Destroy delete them by that pair, so no other child of the list
// should use id 0.
Control* MakeChildPicture(ListBox* l, int frame, int x, int y) {
  PictureDesc d;
  static_cast<ControlDesc&>(d) = static_cast<const ControlDesc&>(*l);
  d.id = 0;
  d.type = kControlPicture;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = d.h = 0;
  d.parent = l;
  d.frame = static_cast<int16_t>(frame);
  return PictureCreate(nullptr, &d);
}

void OpenDropDown(ListBox* l) {
  if (l->ids.empty() || !l->window) return;
  RepaintHold hold;
  const int n = Count(l) < RowsPerPage(l) ? Count(l) : RowsPerPage(l);
  const int bx = l->x, by = l->y + l->h;
  WindowAddControl(l->window, MakeChildPicture(l, 9, bx, by));
  // One row piece is stacked per shown row between the top and bottom pieces. With a top of 4,
  // rows of 16 and n of 5, the rows start at 4, 20, 36, 52 and 68 and the bottom piece at 84.
  for (int i = 0; i < n; ++i) WindowAddControl(l->window, MakeChildPicture(l, 10, bx, by + l->dropTopH + l->dropRowH * i));
  WindowAddControl(l->window, MakeChildPicture(l, 11, bx, by + l->dropTopH + l->dropRowH * n));
  ListBoxDesc d;
  static_cast<ControlDesc&>(d) = static_cast<const ControlDesc&>(*l);
  l->dropListId = UiAllocId();
  d.id = static_cast<uint16_t>(l->dropListId);
  d.x = static_cast<int16_t>(bx);
  d.y = static_cast<int16_t>(by);
  d.h = static_cast<int16_t>(l->dropTopH + l->dropBottomH + l->dropRowH * n);
  d.parent = l;
  d.imageName = l->imageName;
  d.settings = l->s;
  d.settings.rowsPerPage = static_cast<uint32_t>(n);
  d.settings.rowsTop = static_cast<uint32_t>(l->dropTopH);
  // A missing row picture leaves dropRowH at 0; with the gap also 0, ListBoxCreate would refuse
  // the settings, so the height is at least 1.
  d.settings.rowH = static_cast<uint32_t>(l->dropRowH > 0 ? l->dropRowH : 1);
  d.settings.rowGap = 0;
  d.settings.barX = static_cast<uint32_t>(l->dropRowW);
  d.settings.keyboard = 1;
  d.settings.shadeSelected = 1;
  d.settings.hoverSelect = 1;
  // The copied settings still say drop-down; clearing the flag makes the child an ordinary list
  // that can't open another.
  d.settings.dropDown = 0;
  d.settings.rowImageOn = 0;
  ListBox* drop = ListBoxCreate(nullptr, &d);
  if (!drop) return;
  drop->ignoreFirstRelease = (InputModifiers & kLeftHeld) ? 1 : 0;
  l->dropList = drop;
  WindowAddControl(l->window, drop);
  // All rows are added, not just the n on show, so row numbers match in both lists and a chosen
  // index can be used directly by the owner.
  for (int i = 0; i < Count(l); ++i) ListBoxAppend(drop, l->texts[i], l->ids[i]);
  Refresh(drop);
  if (l->selected >= 0) ListBoxSelect(drop, l->selected, 0);
  CaptureControl = drop;
}

void CloseDropDown(ListBox* l) {
  RepaintHold hold;
  // The capture must go before the list is deleted, or CaptureControl would be left pointing at
  // it.
  if (CaptureControl == l->dropList) CaptureControl = nullptr;
  if (l->window) {
    if (l->dropList) WindowDeleteControls(l->window, l->dropListId, 65520, l);
    WindowDeleteControls(l->window, 0, 65520, l);
  }
  UiFreeId(l->dropListId);
  l->dropList = nullptr;
  l->dropListId = 0;
  l->Invalidate();
}
}  // namespace

Control* ListBoxLoad(const uint8_t* r, uint32_t size, const char* rowImageName) {
  if (size < kListBoxRecordBytes) return nullptr;
  ListBoxSettings s;
  uint32_t* w = &s.rowsPerPage;
  // The settings are filled as 23 consecutive 32-bit words from rowsPerPage on, at offsets 53 to
  // 141. The order of the fields in ListBoxSettings is therefore part of the record format: moving
  // or inserting one shifts what the others receive.
  for (int i = 0; i < 23; ++i) w[i] = cdv::ReadLE32(r + 53 + 4 * i);
  // Checked before the list is allocated, so a refused record leaves nothing to free.
  if (!SettingsUsable(s)) return nullptr;
  ListBox* l = new ListBox();
  ControlLoadCommon(l, r);
  l->s = s;
  l->rowImages = ControlLoadImageSet(rowImageName);
  return l;
}

ListBox* ListBoxCreate(ListBox* l, const ListBoxDesc* d) {
  if (!SettingsUsable(d->settings)) return nullptr;
  if (!l) l = new ListBox();
  ControlConstruct(l, d);
  l->type = kControlListBox;
  l->s = d->settings;
  l->rowImages = ControlLoadImageSet(d->rowImageName);
  return l;
}

int ListBoxCount(const ListBox* l) { return Count(l); }

void ListBoxAppend(ListBox* l, const char* text, int32_t item) {
  l->texts.push_back(ControlCopyText(text ? text : ""));
  l->ids.push_back(item);
  RecountRows(l);
}

namespace {
// Selecting a row: the select sound only when the row was in view and
// selectSound is set (a scroll that brought it has made its own sound).
void SelectRow(ListBox* l, int index, int repaintNow, bool selectSound) {
  // Callers pass -1 to clear the selection or the index of an existing row. Choosing the current
  // row again does nothing, so the callback hears changes only.
  if (index == l->selected) return;
  bool scrolled = false;
  if (index != -1) {
    RepaintHold hold;
    const int before = l->top;
    // Scrolls just far enough to show the row: with top 3 and 5 per page, row 1 gives top 1 and
    // row 9 gives top 5.
    if (index < l->top)
      ListBoxSetTop(l, index, 0);
    else if (index > l->top + RowsPerPage(l) - 1)
      ListBoxSetTop(l, index - RowsPerPage(l) + 1, 0);
    scrolled = before != l->top;
  }
  l->selected = index;
  if (!scrolled && index != -1 && selectSound) ControlPlaySound(kSoundListSelect, 90);
  // The new index is already stored, so a callback that reads the list sees the new selection.
  // Clearing reports -1 for both row and item.
  if (l->selectCallback) l->selectCallback(index, ItemOr(l, index));
  if (ControlIsVisible(l)) {
    l->Invalidate();
    if (repaintNow) UiUpdateScreen(1, 0);
  }
}

// Removes one row; refresh false leaves the rows, the bar and the repaint to
// the caller (a clear refreshes once at the end).
void RemoveRow(ListBox* l, int index, bool refresh) {
  if (index < 0 || index >= Count(l)) return;
  {
    RepaintHold hold;
    // lastClicked follows its row as the indexes shift; otherwise one click on the row that moved
    // up could pass for a repeated click.
    if (l->lastClicked == index)
      l->lastClicked = -1;
    else if (l->lastClicked > index)
      --l->lastClicked;
    std::free(l->texts[index]);
    l->texts.erase(l->texts.begin() + index);
    l->ids.erase(l->ids.begin() + index);
    // Needed before the top row is checked, because maxTop still counts the removed row until
    // then.
    RecountRows(l);
    if (l->top > l->maxTop) {
      // The bar and the owner follow the top row; the rows are rebuilt below.
      ++l->rebuildHold;
      ListBoxSetTop(l, l->maxTop, 0);
      --l->rebuildHold;
    }
    if (Count(l) == 0) {
      // Emptied: the selection callback hears -1, through message 102 as
      // every selection does, so detail panes drop the removed row.
      if (l->selected != -1) {
        UiMessage m{};
        m.code = 102;
        m.a = l->id;
        m.b = static_cast<uintptr_t>(static_cast<uint32_t>(-1));
        l->HandleMessage(&m);
      }
    } else if (l->selected > index) {
      // Rows after the removed one move up, so the index drops by one to stay on the same item.
      // With rows 0 to 4 and row 4 selected, removing row 1 leaves the selection at 3.
      --l->selected;
    } else if (l->selected == index && l->selected >= Count(l)) {
      // The selected last row is gone, so the new last row takes over. If a row further up was
      // selected and removed, the index stays and now names the row that followed it.
      l->selected = Count(l) - 1;
    }
  }
  if (refresh) Refresh(l);
}
}  // namespace

void ListBoxSelect(ListBox* l, int index, int repaintNow) { SelectRow(l, index, repaintNow, true); }

void ListBoxSelectNotify(ListBox* l, int index) { ListBoxSelect(l, index, 1); }

void ListBox::NotifyGame(int x, int y, int) {
  const int rx = x - ControlScreenX(this), ry = y - ControlScreenY(this) - static_cast<int>(s.rowsTop);
  int row = -1;
  // The ry >= 0 test must come before the division, which would round a point just above the rows
  // to row 0. The gap under a row counts as part of that row.
  if (ry >= 0 && rx >= static_cast<int>(s.rowsLeft) && rx < static_cast<int>(s.rowsLeft + s.rowW)) {
    const int index = top + ry / Pitch(this);
    if (ry / Pitch(this) < RowsPerPage(this) && index < Count(this)) row = index;
  }
  ControlNotifyGame(this, x, y, row);
}

void ListBoxSetTop(ListBox* l, int t, int sound) {
  if (t > l->maxTop) t = l->maxTop;
  if (t < 0) t = 0;
  // Since top is stored before the bar and the callback are told, a nested call with the same
  // position ends here instead of looping.
  if (t == l->top) return;
  l->top = t;
  {
    RepaintHold hold;
    if (l->bar) ScrollBarSetPos(l->bar, t, 0);
    if (sound) ControlPlaySound(kSoundScroll, 100);
    if (l->topCallback) l->topCallback(t, ItemOr(l, t));
    ListBoxRebuildRows(l);
  }
  if (ControlIsVisible(l)) {
    l->Invalidate();
    UiUpdateScreen(1, 0);
  }
}

// Sets the selection without sound, callback or scrolling. Setting lastClicked as well makes the
// next click on that row count as a repeated one, so it is announced at once.
void ListBoxMarkSelected(ListBox* l, int index) {
  if (index < -1 || index >= Count(l)) return;
  l->lastClicked = index;
  if (index == l->selected) return;
  l->selected = index;
  if (ControlIsVisible(l)) l->Invalidate();
}

void ListBoxRemoveAt(ListBox* l, int index) { RemoveRow(l, index, true); }

void ListBoxClear(ListBox* l) {
  if (l->ids.empty()) return;
  // The hold keeps each removal from rebuilding the row controls. The old set stays recorded in
  // builtIds until Refresh hands it to rowDeleteCallback.
  ++l->rebuildHold;
  while (!l->ids.empty()) RemoveRow(l, 0, false);
  --l->rebuildHold;
  Refresh(l);
}

void ListBoxUpdateScrollBar(ListBox* l) {
  const bool needed = Count(l) > RowsPerPage(l) || l->s.barWhenNeeded != 1;
  if (l->bar) {
    RepaintHold hold;
    // The range counts top positions, not rows: 12 rows with 5 per page have tops 0 to 7, so it is
    // 8. A list that fits has the single position 0.
    ScrollBarSetRange(l->bar, Count(l) > RowsPerPage(l) ? static_cast<uint32_t>(Count(l) - RowsPerPage(l) + 1) : 1);
  }
  if ((needed ? 1u : 0u) != l->barShown) {
    l->barShown = needed ? 1 : 0;
    if (l->bar) {
      if (needed)
        ControlSetState(l->bar, kStateVisible, -1, -1);
      else
        ControlClearState(l->bar, kStateVisible);
    }
    l->Invalidate();
  }
  UiUpdateScreen(1, 0);
}

void ListBoxToggleDropDown(ListBox* l) {
  if (l->dropOpen)
    CloseDropDown(l);
  else
    OpenDropDown(l);
  l->dropOpen = l->dropOpen ? 0 : 1;
  UiUpdateScreen(1, 0);
}

// Deletes the row controls built last time, then builds those now in view. Positions passed to the
// callback start from the list's own x and y, not from its screen position.
void ListBoxRebuildRows(Control* c) {
  ListBox* l = FromControl(c);
  if (!l || l->rebuildHold || (!l->rowCreateCallback && !l->rowDeleteCallback)) return;
  RepaintHold hold;
  // The deletions use builtFirst and builtIds as recorded when the rows were made, because top and
  // ids may have changed since.
  if (l->rowDeleteCallback)
    for (size_t i = 0; i < l->builtIds.size(); ++i)
      l->rowDeleteCallback(l, l->builtFirst + static_cast<int>(i), l->builtIds[i]);
  l->builtIds.clear();
  l->builtFirst = l->top;
  for (int i = 0; i < l->visibleRows && l->top + i < Count(l); ++i) {
    const int index = l->top + i;
    l->builtIds.push_back(l->ids[index]);
    if (l->rowCreateCallback)
      l->rowCreateCallback(l, index, l->ids[index], l->x + static_cast<int>(l->s.rowsLeft),
                           l->y + static_cast<int>(l->s.rowsTop) + i * Pitch(l), static_cast<int>(l->s.rowW),
                           static_cast<int>(l->s.rowH));
  }
}

int32_t ListBoxItemAt(Control* c, int32_t row) {
  ListBox* l = FromControl(c);
  return l ? ItemOr(l, row) : -1;
}
int32_t ListBoxTopRow(Control* c) {
  ListBox* l = FromControl(c);
  return l ? l->top : 0;
}
int32_t ListBoxRowsPerPage(Control* c) {
  ListBox* l = FromControl(c);
  return l ? RowsPerPage(l) : 0;
}
bool ListBoxRowTextFits(Control* c, const char* text) {
  ListBox* l = FromControl(c);
  // Text that can't be measured counts as fitting.
  if (!l || !l->font || !text) return true;
  int widest = 0;
  return TextMeasureLines(l->font, text, static_cast<int>(l->s.rowW), &widest) <= 1;
}
int32_t ListBoxIndexOf(Control* c, int32_t item) {
  ListBox* l = FromControl(c);
  if (!l) return -1;
  for (int i = 0; i < Count(l); ++i)
    if (l->ids[i] == item) return i;
  return -1;
}

int ListBox::HitTest(int px, int py, int click) {
  if (!ControlHitTest(this, px, py, click)) return 0;
  const int rx = px - ControlScreenX(this);
  // The strip from the bar or drop button rightwards is refused here, as those are controls of
  // their own that take their own clicks.
  if (barShown && bar && rx > static_cast<int>(s.barX)) return 0;
  if (s.dropDown && dropButton && rx > dropButtonX) return 0;
  return 1;
}

void ListBox::OnAttach(Window* win) {
  if (!win) return;
  if (imageSet && s.dropDown) {
    int32_t b[4] = {0, 0, 0, 0};
    auto bounds = [&](int n) {
      // Cleared for each frame, so a missing picture measures as zero instead of keeping the size
      // of the one before.
      b[0] = b[1] = b[2] = b[3] = 0;
      if (Image* i = ImageListGet(imageSet, static_cast<uint32_t>(n))) ImageFrameBounds(b, i, 0);
    };
    bounds(10);
    dropRowW = b[0] + b[2];
    dropRowH = b[1] + b[3];
    bounds(9);
    dropTopH = b[1] + b[3];
    bounds(11);
    dropBottomH = b[1] + b[3];
    bounds(6);
    dropButtonX = b[0] + b[2];
    dropButtonY = 0;
    // The sizes are measured on every attach, but the button is made only once; the bar below is
    // guarded in the same way.
    if (dropButton) return;
    ButtonDesc d;
    static_cast<ControlDesc&>(d) = static_cast<const ControlDesc&>(*this);
    dropButtonId = UiAllocId();
    d.id = static_cast<uint16_t>(dropButtonId);
    d.type = kControlButton;
    // Positions wrap as the 16-bit fields hold them; a layout's offsets can be any value.
    d.x = static_cast<int16_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(dropButtonX));
    d.y = static_cast<int16_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(dropButtonY));
    d.w = d.h = 0;
    d.style = 0;
    d.parent = this;
    d.normalFrame = 7;
    d.pressedFrame = 8;
    dropButton = ButtonCreate(nullptr, &d);
    WindowAddControl(win, dropButton);
    return;
  }
  if (bar) return;
  ScrollBarDesc d;
  static_cast<ControlDesc&>(d) = static_cast<const ControlDesc&>(*this);
  barId = UiAllocId();
  d.id = static_cast<uint16_t>(barId);
  d.type = kControlScrollBar;
  d.x = static_cast<int16_t>(static_cast<uint32_t>(x) + s.barX);
  d.y = static_cast<int16_t>(static_cast<uint32_t>(y) + s.barY);
  d.w = d.h = 0;
  // The desc was copied from the list, so its style flags are cleared here to keep them from
  // reaching the bar.
  d.style = 0;
  d.parent = this;
  d.range = 1;
  d.step = s.rowsPerPage;
  d.capW = s.barCapW;
  d.capH = s.barCapH;
  d.margin = s.barMargin;
  bar = ScrollBarCreate(nullptr, &d);
  WindowAddControl(win, bar);
  // The bar was created with a range of 1; this gives it the range for the rows already present.
  ListBoxUpdateScrollBar(this);
}

void ListBox::Destroy(int flags) {
  // The drop-down is closed while window and the child ids are still valid, as CloseDropDown needs
  // both to delete its controls.
  if (dropOpen) {
    CloseDropDown(this);
    dropOpen = 0;
  }
  if (window) {
    if (dropButton) WindowDeleteControls(window, dropButtonId, 65520, this);
    if (bar) WindowDeleteControls(window, barId, 65520, this);
    WindowDeleteControls(window, 0, 65520, this);
  }
  UiFreeId(dropButtonId);
  UiFreeId(barId);
  dropButton = nullptr;
  bar = nullptr;
  // Row controls are handed back before the texts and ids are freed, so the callback can still
  // read the list.
  if (rowDeleteCallback)
    for (size_t i = 0; i < builtIds.size(); ++i) rowDeleteCallback(this, builtFirst + static_cast<int>(i), builtIds[i]);
  builtIds.clear();
  for (char* t : texts) std::free(t);
  texts.clear();
  ids.clear();
  if (rowImages) ResRelease(rowImages);
  rowImages = nullptr;
  if (CaptureControl == this) CaptureControl = nullptr;
  ControlDestroy(this, flags);
}

int ListBox::HandleMessage(UiMessage* m) {
  const bool byId = m->a == id;
  const int count = Count(this);
  switch (m->code) {
    case 0:
      if (pressed && ControlIsActive(this)) AutoScroll(this);
      return 1;
    case 2:
    case 3:
    case 6:
    case 7: {
      if (!AcceptsClick(m)) break;
      // An open drop-down holds the input capture, so it first offers the message to the owner's
      // button, then the owner, then its own bar. Each may rewrite the message, so the code is
      // checked again before it is treated as pointer or key input.
      if (s.hoverSelect && parent && parent->type == kControlListBox) {
        ListBox* owner = static_cast<ListBox*>(parent);
        if (owner->dropButton && owner->dropButton->HandleMessage(m) == 0) return 0;
        if (m->code == 202 || m->code == 203) return 1;
        // A 0 can mean that the owner closed the drop-down and deleted this list, so return at
        // once without touching a member.
        if (owner->HandleMessage(m) == 0) return 0;
        if (bar && bar->HandleMessage(m) == 0) return 0;
        if (m->code != 2 && m->code != 3 && m->code != 6 && m->code != 7) return 1;
      }
      const int answer = m->code == 7 ? KeyHandler(this, m) : PointerHandler(this, m);
      if (answer == 0) return 0;
      // A message rewritten to 202 or 204 goes back to the caller directly, without the shared
      // handler.
      if (m->code >= 200) return 1;
      break;
    }
    case 102:
      if (!byId) break;
      if (static_cast<int32_t>(m->b) >= -1 && static_cast<int32_t>(m->b) < count)
        ListBoxSelectNotify(this, static_cast<int32_t>(m->b));
      return 0;
    case 109:
    case 120: {
      if (!byId) break;
      int found = -1;
      // Searching from the end picks the last of several equal items: for ids 7, 9, 7, item 7
      // gives row 2, whereas ListBoxIndexOf gives 0. An item that isn't found becomes -1, which
      // clears the selection.
      for (int i = count - 1; i >= 0 && found < 0; --i)
        if (ids[i] == static_cast<int32_t>(m->b)) found = i;
      m->code = 102;
      m->b = static_cast<uintptr_t>(static_cast<uint32_t>(found));
      return HandleMessage(m);
    }
    case 127: if (byId) selectCallback = reinterpret_cast<ListSelectCallback>(m->b); return 1;
    case 128: if (byId) rowDrawCallback = reinterpret_cast<ListRowDrawCallback>(m->b); return 1;
    case 134: if (byId) rowCreateCallback = reinterpret_cast<ListRowCreateCallback>(m->b); return 1;
    case 135: if (byId) rowDeleteCallback = reinterpret_cast<ListRowDeleteCallback>(m->b); return 1;
    case 140: if (byId) topCallback = reinterpret_cast<ListTopCallback>(m->b); return 1;
    case 143:
      if (!byId) break;
      m->b = static_cast<uintptr_t>(static_cast<uint32_t>(selected));
      return 0;
    case 146: {
      if (!byId) return 1;
      // Must be read before the append raises maxTop. With 12 rows, 5 per page and top 7 the list
      // is at its end; a 13th row makes maxTop 8, and the list follows to it.
      const bool atEnd = top >= maxTop;
      ListBoxAppend(this, reinterpret_cast<const char*>(m->b), static_cast<int32_t>(m->c));
      ListBoxRebuildRows(this);
      ListBoxUpdateScrollBar(this);
      if ((style & kStyleFollowEnd) && atEnd) ListBoxSetTop(this, maxTop, 0);
      Invalidate();
      if (ControlIsVisible(this)) UiUpdateScreen(1, 0);
      return 1;
    }
    case 163:
      // Adds a row without rebuilding or repainting, so many rows can be added and then shown by a
      // single message 164.
      if (byId) ListBoxAppend(this, reinterpret_cast<const char*>(m->b), static_cast<int32_t>(m->c));
      return 1;
    case 164:
      Refresh(this);
      return 1;
    case 147: {
      if (!byId) return 1;
      const int d = static_cast<int32_t>(m->d);
      if (d >= 0 && d < count) {
        std::free(texts[d]);
        texts[d] = ControlCopyText(m->b ? reinterpret_cast<const char*>(m->b) : "");
        ids[d] = static_cast<int32_t>(m->c);
        Invalidate();
      }
      return 1;
    }
    case 148:
      if (byId) ListBoxRemoveAt(this, static_cast<int32_t>(m->b));
      return 1;
    case 149:
      if (byId) ListBoxClear(this);
      return 1;
    case 153:
      if (byId && selected >= 0) ListBoxSetTop(this, selected, 0);
      return 1;
    case 202:
      if (s.dropDown && dropList && m->source == dropList && m->a == dropListId) {
        // The drop-down's choice becomes this list's own: the index is taken out, the child is
        // closed, the row is selected here, and the message is rewritten to carry this list's id
        // and source.
        const int chosen = static_cast<int32_t>(m->b);
        ListBoxToggleDropDown(this);
        if (chosen >= -1 && chosen < count) ListBoxSelect(this, chosen, 0);
        SetTo202(this, m);
        return 1;
      }
      break;
    case 203:
      if (s.dropDown && dropButton && m->source == dropButton && m->a == dropButtonId) {
        // Raised only around the toggle, because opening selects the current row in the new list
        // and SelectRow plays a sound for that.
        ++SfxQuietCount;
        ListBoxToggleDropDown(this);
        --SfxQuietCount;
        return 0;
      }
      break;
    default:
      break;
  }
  return ControlHandleMessage(this, m);
}

void ListBox::MouseEnter(int px, int py, int moved, int) {
  const int rx = px - ControlScreenX(this), ry = py - ControlScreenY(this);
  if (moveCallback) moveCallback(id, rx, ry);
  int row = -1, half = 0;
  if (ry >= static_cast<int>(s.rowsTop) && rx >= static_cast<int>(s.rowsLeft) &&
      rx < static_cast<int>(s.rowsLeft + s.rowW)) {
    const int r = (ry - static_cast<int>(s.rowsTop)) / Pitch(this);
    if (r < visibleRows) {
      row = r;
      // Tells the upper half of a row from the lower. With rowH 20 and a gap of 2, an offset of 30
      // is row 1 at 8, so half 0; an offset of 35 is row 1 at 13, so half 1. The gap counts as
      // lower half.
      half = (ry - static_cast<int>(s.rowsTop)) % Pitch(this) >= static_cast<int>(s.rowH) / 2 ? 1 : 0;
    }
  }
  const bool already = HoveredControl == this;
  if (hoverCallback && (already ? true : (row != hoverRow || half != hoverHalf)))
    hoverCallback(id, already ? 1 : 0, 1, px - (window ? window->x : 0) + x, py - (window ? window->y : 0) + y, row,
                  half);
  hoverRow = static_cast<int16_t>(row);
  hoverHalf = static_cast<int16_t>(half);
  // Both callbacks have had their turn above, so they are hidden from the shared handler to
  // prevent a second call.
  ControlHoverCallback savedHover = hoverCallback;
  ControlMoveCallback savedMove = moveCallback;
  hoverCallback = nullptr;
  moveCallback = nullptr;
  ControlMouseEnter(this, px, py, moved, 0);
  hoverCallback = savedHover;
  moveCallback = savedMove;
}

void ListBox::Draw() {
  if (!ControlIsVisible(this) || AnimationPass) return;
  const int sx = ControlScreenX(this), sy = ControlScreenY(this);
  if (s.dropDown) {
    ControlDrawImage(imageSet, 6, sx, sy, 16, 253);
    if (selected >= 0 && selected < Count(this))
      ControlDrawCaption(this, texts[selected], sx + static_cast<int>(s.rowsLeft), sy, static_cast<int>(s.rowW), h,
                         textColour, static_cast<int>(s.textJustify), static_cast<int>(s.textValign), 1);
    ControlDebugFrame(this, sx, sy, w, h);
    return;
  }
  Image* tile = s.rowImageOn && rowImages ? ImageListGet(rowImages, s.rowImageFrame) : nullptr;
  const int pitch = Pitch(this);
  // Runs over the whole page, not just the filled rows, so that the tiled background also covers
  // the empty space below a short list.
  for (int i = 0; i < RowsPerPage(this); ++i) {
    const int rx = sx + static_cast<int>(s.rowsLeft), ry = sy + static_cast<int>(s.rowsTop) + i * pitch;
    const int rw = static_cast<int>(s.rowW), rh = static_cast<int>(s.rowH);
    if (tile && !MeasureMode) {
      int bottom = ry + rh - 1 + static_cast<int>(s.rowImageExtra);
      if (!s.separators && i == RowsPerPage(this) - 1) bottom += static_cast<int>(s.rowGap);
      // The vertical tile offset uses the row's place in the list, so the pattern moves with the
      // rows when scrolling. Corners are inclusive, hence the -1 on the right and bottom edges.
      FillRectTiled(&ScreenBitmap, tile, 0, (top + i) * pitch, rx, ry, rx + rw - 1, bottom);
    }
    const int index = top + i;
    if (index >= Count(this)) continue;
    // The gap must be above zero, or the rectangle would end above its start. With ry 100, rh 18
    // and a gap of 2, the row covers 100 to 117 and the separator 118 to 119.
    if (s.separators && i < RowsPerPage(this) - 1 && s.rowGap > 0 && !MeasureMode)
      ClearRect(&ScreenBitmap, rx, ry + rh, rx + rw - 1, ry + rh + static_cast<int>(s.rowGap) - 1);
    const bool isSelected = index == selected;
    if (rowDrawCallback)
      rowDrawCallback(id, index, texts[index], ids[index], rx, ry, rw, rh, isSelected ? 1 : 0);
    else
      ControlDrawCaption(this, texts[index], rx, ry, rw, rh, isSelected && !s.shadeSelected ? textColour : 0,
                         static_cast<int>(s.textJustify), static_cast<int>(s.textValign), 1);
    // Comes after the row is drawn, because it remaps the pixels already there, text included.
    if (s.shadeSelected && isSelected && GlobalShadeTables[1] && !MeasureMode)
      RemapRect(&ScreenBitmap, GlobalShadeTables[1], rx, ry, rx + rw - 1, ry + rh - 1);
  }
  ControlDebugFrame(this, sx, sy, w, h);
}

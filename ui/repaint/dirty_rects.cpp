// The dirty lists: rectangles to repaint and present, kept merged so that no
// rectangle holds another and overlaps are trimmed or united; the lists of
// what arrives while a repaint runs; and the visible pieces of the dirty list
// that painting walks.
#include <vector>

#include "engine/draw/bitmap.h"
#include "ui/repaint/dirty_lists.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

// Collects rectangles in four singly linked lists and hands painting the visible parts of the
// dirty one. UiAddDirtyRect is the way in: it goes through DirtyListAdd, which clips to the screen
// and merges, or, while Painting is set, parks the rectangle in a deferred list. Painters then
// call UiClipNext with n = 1, 2 and so on until it returns 0, and DirtyListsReAddDeferred brings
// in the parked rectangles afterwards. Nodes move between the lists and a free list and are
// deleted only by DirtyListsReleaseAll.
int32_t g_UiDrawingState[2] = {0, 0};
int32_t g_UiDeferredDrawing = 0;
int32_t Painting = 0;

namespace {
// Corners are inclusive, so a single pixel has x0 equal to x1 and y0 equal to y1.
struct Node {
  int32_t x0, y0, x1, y1;
  Node* next;
};

// Nodes are kept for reuse: the lists change on every frame.
Node* g_Free = nullptr;
Node* g_Lists[4] = {nullptr, nullptr, nullptr, nullptr};  // dirty, present, deferred dirty, deferred present

Node* NewNode(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Node* next) {
  Node* n = g_Free;
  if (n)
    g_Free = n->next;
  else
    n = new Node;
  *n = Node{x0, y0, x1, y1, next};
  return n;
}

// Overwrites n->next, so a caller walking a list must have read it before.
void FreeNode(Node* n) {
  n->next = g_Free;
  g_Free = n;
}

void FreeList(Node** list) {
  while (Node* n = *list) {
    *list = n->next;
    FreeNode(n);
  }
}

// Inclusive edges: columns 0 to 9 and 9 to 20 overlap, 0 to 9 and 10 to 20 do not.
bool Overlap(const Node* a, const Node* b) { return a->x1 >= b->x0 && a->x0 <= b->x1 && a->y1 >= b->y0 && a->y0 <= b->y1; }

// One rectangle must hold the whole area; two that cover it only together do not count.
bool Contains(const Node* list, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (const Node* r = list; r; r = r->next)
    if (r->x0 <= x0 && r->y0 <= y0 && r->x1 >= x1 && r->y1 >= y1) return true;
  return false;
}

int32_t ScreenW() { return static_cast<int32_t>(ScreenBitmap.width); }
int32_t ScreenH() { return static_cast<int32_t>(ScreenBitmap.height); }

// Merges the head of the dirty list with the rest.
void MergeHead() {
  // Only the head is new, so it alone is compared with the others. The list must not be empty.
  Node*& head = g_Lists[0];
restart:
  Node* n = head;
  Node* prev = n;
  Node* r = n->next;
  while (r) {
    if (!Overlap(n, r)) {
      prev = r;
      r = r->next;
      continue;
    }
    bool unite = false;
    // R lies within N's columns, so the shared rows can be taken from R: with N on rows 10 to 20,
    // R on 15 to 30 shrinks to 21 to 30. An R inside N is dropped, and one that sticks out both
    // above and below is united with it.
    if (r->x0 >= n->x0 && r->x1 <= n->x1) {
      if (r->y1 > n->y1) {
        if (r->y0 < n->y0)
          unite = true;
        else
          r->y0 = n->y1 + 1;
      } else if (r->y0 >= n->y0) {
        prev->next = r->next;
        FreeNode(r);
        r = prev->next;
        continue;
      } else {
        r->y1 = n->y0 - 1;
      }
    } else if (n->x0 >= r->x0 && n->x1 <= r->x1) {
      if (n->y1 > r->y1) {
        if (n->y0 < r->y0)
          unite = true;
        else
          n->y0 = r->y1 + 1;
      } else if (n->y0 >= r->y0) {
        // N lies inside R: R takes N's place at the head.
        prev->next = r->next;
        // When R directly follows N, prev is N itself. The line above has then already taken R out
        // of N's chain, so R does not end up linked to itself.
        r->next = n->next;
        head = r;
        FreeNode(n);
        goto restart;
      } else {
        n->y1 = r->y0 - 1;
      }
    } else {
      // The columns overlap only in part, and no single trim leaves two rectangles, so both become
      // their bounding box.
      unite = true;
    }
    if (!unite) {
      prev = r;
      r = r->next;
      continue;
    }
    if (r->x0 < n->x0) n->x0 = r->x0;
    if (r->y0 < n->y0) n->y0 = r->y0;
    if (r->x1 > n->x1) n->x1 = r->x1;
    if (r->y1 > n->y1) n->y1 = r->y1;
    prev->next = r->next;
    FreeNode(r);
    // The grown head may now touch rectangles already passed, so the pass starts over. Each
    // restart leaves the list one node shorter, so it ends.
    goto restart;
  }
}

// Cuts the piece by one opaque region; false when the region hides it.
bool CutByRegion(int32_t* p, int32_t ox0, int32_t oy0, int32_t ox1, int32_t oy1) {
  if (p[0] >= ox0 && p[2] <= ox1 && p[1] >= oy0 && p[3] <= oy1) return false;
  // A piece is cut only where the region spans its full width or height and reaches one of its
  // ends: rows 10 to 50 under a region on rows 40 to 80 become 10 to 39. A region over just a
  // corner or the middle leaves the piece whole, so too much may be painted but nothing visible is
  // missed.
  if (ox0 <= p[0] && ox1 >= p[2]) {
    if (p[1] >= oy0 && p[1] <= oy1)
      p[1] = oy1 + 1;
    else if (p[3] >= oy0 && p[3] <= oy1)
      p[3] = oy0 - 1;
  }
  if (oy0 <= p[1] && oy1 >= p[3]) {
    if (p[0] >= ox0 && p[0] <= ox1)
      p[0] = ox1 + 1;
    else if (p[2] >= ox0 && p[2] <= ox1)
      p[2] = ox0 - 1;
  }
  return true;
}
}  // namespace

void UiAddDirtyRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t list) {
  if (x0 > x1 || y0 > y1) return;
  const int kind = list == 0 ? 0 : 1;
  // The dirty list must hold still while painting walks it by number, so new rectangles wait,
  // unclipped and unmerged, two lists further on.
  if (Painting) {
    g_Lists[2 + kind] = NewNode(x0, y0, x1, y1, g_Lists[2 + kind]);
    return;
  }
  DirtyListAdd(x0, y0, x1, y1, kind);
}

void DirtyListAdd(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int kind) {
  if (x0 > x1 || y0 > y1) return;
  if (x0 >= ScreenW() || x1 < 0 || y0 >= ScreenH() || y1 < 0) return;
  // On a screen 1024 wide, columns 1000 to 1100 become 1000 to 1023.
  if (x0 < 0) x0 = 0;
  if (y0 < 0) y0 = 0;
  if (x1 > ScreenW() - 1) x1 = ScreenW() - 1;
  if (y1 > ScreenH() - 1) y1 = ScreenH() - 1;
  if (Contains(g_Lists[kind], x0, y0, x1, y1)) return;
  g_Lists[kind] = NewNode(x0, y0, x1, y1, g_Lists[kind]);
  // The present list is not merged; it only refuses what one of its rectangles already covers.
  if (kind == 0) MergeHead();
}

bool UiIsRectDirty(int32_t x0, int32_t y0, int32_t x1, int32_t y1) { return Contains(g_Lists[0], x0, y0, x1, y1); }

void UiInvalidateScreen() { UiAddDirtyRect(0, 0, ScreenW() - 1, ScreenH() - 1, 0); }

// Finds the nth visible piece of the area, counting from 1 and starting over at every call, so
// neither the dirty list nor the windows may change between calls. The outputs are written only
// when it returns 1. A null window means that nothing hides the area.
int UiClipNext(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t* cx0, int32_t* cy0, int32_t* cx1,
               int32_t* cy1, int n, Window* window) {
  int found = 0;
  for (const Node* d = g_Lists[0]; d; d = d->next) {
    if (d->x1 < x0 || d->x0 > x1 || d->y1 < y0 || d->y0 > y1) continue;
    int32_t p[4] = {d->x0 > x0 ? d->x0 : x0, d->y0 > y0 ? d->y0 : y0, d->x1 < x1 ? d->x1 : x1,
                    d->y1 < y1 ? d->y1 : y1};
    bool hidden = false;
    if (window) {
      // Only shown windows hide what lies below them.
      for (const Window* w = window->next; w && !hidden; w = w->next) {
        if (!w->visible || w->opaqueW <= 0 || w->opaqueH <= 0) continue;
        const int32_t ox0 = w->x + w->opaqueX, oy0 = w->y + w->opaqueY;
        // Width becomes an inclusive corner: 100 columns from 50 end at 149.
        hidden = !CutByRegion(p, ox0, oy0, ox0 + w->opaqueW - 1, oy0 + w->opaqueH - 1);
      }
    }
    // Pieces that are hidden or empty use up no number, so the caller meets no gap before the
    // final 0.
    if (hidden || p[0] > p[2] || p[1] > p[3]) continue;
    if (++found == n) {
      *cx0 = p[0];
      *cy0 = p[1];
      *cx1 = p[2];
      *cy1 = p[3];
      return 1;
    }
  }
  return 0;
}

void UiFreeDirtyRects() {
  // Deferred rectangles stay, and the nodes go to the free list rather than back to the heap.
  FreeList(&g_Lists[0]);
  FreeList(&g_Lists[1]);
  RepaintRequested = 0;
}

void DirtyListsReAddDeferred() {
  for (int kind = 0; kind < 2; ++kind) {
    Node* d = g_Lists[2 + kind];
    // Detached before re-adding, because UiAddDirtyRect would put the rectangles back into this
    // same list if Painting were still set. Call it once painting is over.
    g_Lists[2 + kind] = nullptr;
    // Oldest first, so that the newest ends at the head as if added directly.
    Node* reversed = nullptr;
    while (d) {
      Node* next = d->next;
      d->next = reversed;
      reversed = d;
      d = next;
    }
    while (reversed) {
      Node* next = reversed->next;
      UiAddDirtyRect(reversed->x0, reversed->y0, reversed->x1, reversed->y1, kind);
      FreeNode(reversed);
      reversed = next;
    }
  }
}

// Returns the full count even above max, so a result greater than max means that out holds only
// the first part.
int UiDirtyRects(int list, DirtyRect* out, int max) {
  if (list < 0 || list > 3) return 0;
  int count = 0;
  for (const Node* r = g_Lists[list]; r; r = r->next, ++count)
    if (count < max) out[count] = DirtyRect{r->x0, r->y0, r->x1, r->y1};
  return count;
}

namespace {
// Empties list `from` into list `to` through DirtyListAdd, newest first;
// whether there was anything.
bool MoveList(int from, int to) {
  Node* n = g_Lists[from];
  g_Lists[from] = nullptr;
  const bool any = n != nullptr;
  while (n) {
    // Read first, as FreeNode relinks the node and the next DirtyListAdd may reuse it.
    Node* next = n->next;
    DirtyListAdd(n->x0, n->y0, n->x1, n->y1, to);
    FreeNode(n);
    n = next;
  }
  return any;
}
}  // namespace

void DirtyListsMovePresentToDirty() { MoveList(1, 0); }

bool DirtyListsMoveDirtyToPresent() { return MoveList(0, 1); }

void DirtyListsForEach(void (*visit)(int32_t x0, int32_t y0, int32_t x1, int32_t y1)) {
  // The visitor must not change the dirty list, since the loop reads r->next after the call.
  for (const Node* r = g_Lists[0]; r; r = r->next) visit(r->x0, r->y0, r->x1, r->y1);
}

bool DirtyListEmpty() { return g_Lists[0] == nullptr; }

void DirtyListsReleaseAll() {
  // FreeList only moves nodes to the free list, so the lists are emptied first and the loop below
  // then deletes every node.
  for (Node*& l : g_Lists) FreeList(&l);
  while (Node* n = g_Free) {
    g_Free = n->next;
    delete n;
  }
}

#include "render/draw_list/draw_list.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "engine/draw/bitmap.h"
#include "engine/draw_bounds.h"
#include "engine/images/frame_coverage.h"
#include "engine/images/image_blit.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"
#include "platform/core/image_list.h"
#include "platform/core/pixel_convert.h"
#include "platform/core/shade_table.h"
#include "render/draw_list/cover_mask.h"
#include "render/paint/map_paint.h"

DrawList g_DrawList = {};
MapPickState g_MapPick = {};
bool g_DrawQueueDrawsHidden = false;

namespace {

// In 8-bit the art keeps index 255 free; in 16-bit the probe carries the
// shade tag bit, which no literal or tint pixel has, over a colour the map
// art does not use.
constexpr uint32_t kProbe8 = 255;

bool Near(const DrawItem& a, const DrawItem& b) {
  const int32_t dx = static_cast<int32_t>(a.tile_x) - b.tile_x, dy = static_cast<int32_t>(a.tile_y) - b.tile_y;
  return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) < 3;
}

// Whether m (queued earlier) is not behind building k in rotation r.
bool NotBehind(const DrawItem& k, const DrawItem& m, int r) {
  const int32_t xk = k.tile_x, yk = k.tile_y, xm = m.tile_x, ym = m.tile_y;
  switch (r & 3) {
    case 0: return xk + yk <= xm + ym;
    case 1: return yk - xk <= ym - xm;
    case 2: return xm + ym <= xk + yk;
    default: return ym - xm <= yk - xk;
  }
}

uint32_t ReadPixel(const Bitmap* b, int32_t x, int32_t y) {
  if (!b || !b->pixels || x < 0 || y < 0 || x >= static_cast<int32_t>(b->width) ||
      y >= static_cast<int32_t>(b->height))
    return 0;
  const size_t i = static_cast<size_t>(y) * b->width + static_cast<size_t>(x);
  return BitmapIs8Bit(b) ? static_cast<const uint8_t*>(b->pixels)[i] : static_cast<const uint16_t*>(b->pixels)[i];
}

void WritePixel(Bitmap* b, int32_t x, int32_t y, uint32_t v) {
  if (!b || !b->pixels || x < 0 || y < 0 || x >= static_cast<int32_t>(b->width) ||
      y >= static_cast<int32_t>(b->height))
    return;
  const size_t i = static_cast<size_t>(y) * b->width + static_cast<size_t>(x);
  if (BitmapIs8Bit(b))
    static_cast<uint8_t*>(b->pixels)[i] = static_cast<uint8_t>(v);
  else
    static_cast<uint16_t*>(b->pixels)[i] = static_cast<uint16_t>(v);
}

void DrawItemImage(const DrawItem& it, int layerMask) {
  Image* image = it.image_list ? ImageListGet(it.image_list, it.image_index) : nullptr;
  if (!image) return;
  DrawAnimationTick = it.animation_tick;
  DrawImageFrame(image, g_Paint.target, it.x, it.y, 1, g_Paint.clip_x0, g_Paint.clip_y0, g_Paint.clip_x1,
                 g_Paint.clip_y1, it.shade, g_Paint.shift, layerMask, it.colour & 0xFFFF);
}

void DrawItemLabel(const DrawItem& it) {
  Font* font = it.font;
  if (!font || !it.text) return;
  DrawText(font, g_Paint.target, it.text, it.x - 200, it.y - (font->height + 50), 400, 100, it.text_colour, 0, 0, 1,
           g_Paint.clip_x0, g_Paint.clip_y0, g_Paint.clip_x1, g_Paint.clip_y1, 1);
}

}  // namespace

uint32_t MapPickProbeColour(bool is8Bit) { return is8Bit ? kProbe8 : (Rgb5ToShadePixel(31, 0, 31) & 0xFFFF); }

namespace {
// One list is open at a time (a begin ends the one before), and every item
// is written whole when it is added and read only below the count: one
// store serves every paint, without clearing it for each.
DrawItem g_DrawItems[kDrawListCapacity];
}  // namespace

bool DrawQueueBegin() {
  DrawQueueEnd();
  g_DrawList.items = g_DrawItems;
  g_DrawList.count = 0;
  return true;
}

void DrawQueueEnd() {
  if (!g_DrawList.items) return;
  if (g_DrawList.count) DrawQueueFlush();
  g_DrawList = {};
}

namespace {

// Whether item j may move before item i (a train unit may pass a mast or a
// bridge part; nothing else may).
bool MayPass(const DrawItem& i, const DrawItem& j) {
  const bool iFixed = i.object_kind == kDrawObjectMast || i.object_kind == kDrawObjectBridgePart;
  return j.object_kind == kDrawObjectTrainUnit || !iFixed;
}

uint32_t TileKey(uint32_t x, uint32_t y) { return y << 16 | x; }

// The positions of a long list's items ordered by tile, kept through the
// exchanges, so that an item's near neighbours (the 13 tiles within a
// distance of 2) are found without passing every later item. Fixed arrays
// the size of the list: nothing is allocated.
class TileIndex {
 public:
  TileIndex(const DrawItem* items, int32_t count) : count_(count) {
    for (int32_t i = 0; i < count; ++i) entries_[i] = {TileKey(items[i].tile_x, items[i].tile_y), items[i].depth_key, i};
    // A tile's items by depth key, greatest first: an item's tile and key
    // go with it through the exchanges, so this order holds throughout.
    std::sort(entries_, entries_ + count, [](const Entry& a, const Entry& b) {
      return a.key != b.key ? a.key < b.key : a.depth > b.depth;
    });
    for (int32_t e = count; e-- > 0;)
      tileEnd_[e] = e + 1 < count && entries_[e + 1].key == entries_[e].key ? tileEnd_[e + 1] : e + 1;
    for (int32_t e = 0; e < count; ++e) slot_[entries_[e].position] = e;
    // Each tile of the items' bounding box: its first entry at or after it
    // (what a search of the keys finds), when the box is small enough.
    uint32_t x0 = 0xFFFF, y0 = 0xFFFF, x1 = 0, y1 = 0;
    for (int32_t i = 0; i < count; ++i) {
      x0 = std::min<uint32_t>(x0, items[i].tile_x), x1 = std::max<uint32_t>(x1, items[i].tile_x);
      y0 = std::min<uint32_t>(y0, items[i].tile_y), y1 = std::max<uint32_t>(y1, items[i].tile_y);
    }
    // (A box much larger than the list costs more to fill than it saves.)
    const uint64_t tiles = uint64_t{x1 - x0 + 1} * (y1 - y0 + 1);
    boxed_ = count > 0 && tiles <= kBoxTiles && tiles <= uint64_t{16} * static_cast<uint64_t>(count);
    if (!boxed_) return;
    box_x0_ = x0, box_y0_ = y0, box_x1_ = x1, box_y1_ = y1;
    int32_t e = 0, t = 0;
    for (uint32_t y = y0; y <= y1; ++y)
      for (uint32_t x = x0; x <= x1; ++x, ++t) {
        const uint32_t key = TileKey(x, y);
        while (e < count && entries_[e].key < key) ++e;
        first_[t] = e;
      }
  }
  // The later item near i that the sort moves before it, -1 when none: the
  // greatest key above i's own, the first of equal ones.
  int32_t Pick(const DrawItem* items, int32_t i) const {
    const DrawItem& a = items[i];
    uint32_t best = a.depth_key;
    int32_t pick = -1;
    for (int32_t dy = -2; dy <= 2; ++dy) {
      const int32_t y = a.tile_y + dy;
      const int32_t reach = 2 - (dy < 0 ? -dy : dy);
      if (y < 0 || y > 0xFFFF) continue;
      const int32_t x0 = std::max(a.tile_x - reach, 0), x1 = std::min(a.tile_x + reach, 0xFFFF);
      // The tiles x0..x1 of row y are one run of keys.
      const uint32_t first = TileKey(static_cast<uint32_t>(x0), static_cast<uint32_t>(y));
      const uint32_t last = TileKey(static_cast<uint32_t>(x1), static_cast<uint32_t>(y));
      const Entry* e = First(static_cast<uint32_t>(x0), static_cast<uint32_t>(y), first);
      while (e < entries_ + count_ && e->key <= last) {
        // The rest of this tile has keys no greater: below the best, or
        // equal to it with nothing picked (so nothing greater seen), none
        // of them can be picked.
        if (e->depth < best || (e->depth == best && pick < 0)) {
          e = entries_ + tileEnd_[e - entries_];
          continue;
        }
        const int32_t j = e->position;
        ++e;
        if (j <= i || !MayPass(a, items[j])) continue;
        const uint32_t key = items[j].depth_key;
        if (key > best || (key == best && pick >= 0 && j < pick)) best = key, pick = j;
      }
    }
    return pick;
  }
  // Items i and j change places.
  void Exchange(int32_t i, int32_t j) {
    std::swap(entries_[slot_[i]].position, entries_[slot_[j]].position);
    std::swap(slot_[i], slot_[j]);
  }

 private:
  struct Entry {
    uint32_t key;    // the tile
    uint32_t depth;  // the item's depth key
    int32_t position;
  };
  int32_t count_;
  static inline Entry entries_[kDrawListCapacity];
  static inline int32_t slot_[kDrawListCapacity];
  static inline int32_t tileEnd_[kDrawListCapacity];  // the entry past the tile's last
  static constexpr uint32_t kBoxTiles = 1u << 16;
  bool boxed_ = false;
  uint32_t box_x0_ = 0, box_y0_ = 0, box_x1_ = 0, box_y1_ = 0;
  static inline int32_t first_[kBoxTiles];

  // The first entry with a key at or after tile (x, y) of key `key`.
  const Entry* First(uint32_t x, uint32_t y, uint32_t key) const {
    if (!boxed_)
      return std::lower_bound(entries_, entries_ + count_, key, [](const Entry& en, uint32_t k) { return en.key < k; });
    // Rows above the box come before every entry, rows below after; within
    // a row, tiles left of the box hold none.
    if (y < box_y0_) return entries_;
    if (y > box_y1_) return entries_ + count_;
    const uint32_t row = (y - box_y0_) * (box_x1_ - box_x0_ + 1);
    if (x > box_x1_) return y == box_y1_ ? entries_ + count_ : entries_ + first_[row + box_x1_ - box_x0_ + 1];
    return entries_ + first_[row + (x < box_x0_ ? 0 : x - box_x0_)];
  }
};

// Below this length the plain pass over the later items is quicker than
// building the index.
constexpr int32_t kIndexedSortLength = 128;

}  // namespace

void DrawQueueSortByKeyPlain(DrawItem* items, int32_t count) {
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool moved = false;
    for (int32_t i = 0; i < count; ++i) {
      if (!items[i].depth_key) continue;
      uint32_t best = items[i].depth_key;
      int32_t pick = -1;
      for (int32_t j = i + 1; j < count; ++j) {
        const DrawItem& o = items[j];
        if (!Near(items[i], o) || !MayPass(items[i], o)) continue;
        if (o.depth_key > best) best = o.depth_key, pick = j;
      }
      if (pick >= 0) std::swap(items[i], items[pick]), moved = true;
    }
    if (!moved) break;
  }
}

void DrawQueueSortByKey(DrawItem* items, int32_t count) {
  if (count < kIndexedSortLength || count > kDrawListCapacity) return DrawQueueSortByKeyPlain(items, count);
  // The plain pass looks at every later item of each keyed one; where few
  // items have keys (a forest's trees have none), that is less than sorting
  // the whole list by tile.
  int64_t plainSteps = 0;
  for (int32_t i = 0; i < count; ++i)
    if (items[i].depth_key) plainSteps += count - 1 - i;
  // (None at all, as in a forest: nothing has a later neighbour to pass.)
  if (plainSteps == 0) return;
  if (plainSteps < int64_t{16} * count) return DrawQueueSortByKeyPlain(items, count);
  TileIndex index(items, count);
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool moved = false;
    for (int32_t i = 0; i < count; ++i) {
      if (!items[i].depth_key) continue;
      const int32_t pick = index.Pick(items, i);
      if (pick < 0) continue;
      index.Exchange(i, pick);
      std::swap(items[i], items[pick]);
      moved = true;
    }
    if (!moved) break;
  }
}

void DrawQueueSortMovers(DrawItem* items, int32_t count, int rotation) {
  for (int sweep = 0; sweep < 4; ++sweep) {
    bool moved = false;
    for (int32_t k = count - 1; k >= 0; --k) {
      if (items[k].object_kind != kDrawObjectBuilding) continue;
      for (int32_t m = k - 1; m >= 0; --m) {
        const uint8_t ok = items[m].object_kind;
        if (ok != kDrawObjectBuilding && ok != kDrawObjectTrainUnit && ok != kDrawObjectEffect) continue;
        if (!Near(items[k], items[m]) || !NotBehind(items[k], items[m], rotation)) continue;
        bool bridged = false;
        if (ok == kDrawObjectTrainUnit)
          for (int32_t b = m + 1; b < k && !bridged; ++b) bridged = items[b].object_kind == kDrawObjectBridgePart;
        if (!bridged) std::swap(items[m], items[k]), moved = true;
        break;
      }
    }
    if (!moved) break;
  }
}

namespace {

// How the image pass draws an item: through DrawImageFrame as any image, or
// as the one run-length frame at its own size it comes to, or not at all
// (hidden wholly by items drawn after it, or outside the clip).
enum ItemWay : uint8_t { kWayGeneral, kWayFrame, kWayHidden };

struct ItemPlan {
  ImageFrame* frame;
  const void* table;
  uint64_t rows;  // the frame's rows to draw (ImageBlitRleOwnSize)
  ItemWay way;
};

ItemPlan g_Plans[kDrawListCapacity];
CoverMask g_Cover;

// What the image pass draws of an image at the paint's level with a shade
// and layer bits: one run-length frame at its own size without the
// checkerboard (what DrawImageFrame picks), with its colour table and its
// coverage; or anything else (frame null).
struct ImageWay {
  const Image* image;  // null: an empty slot
  uint8_t shade, layerBits;
  ImageFrame* frame;
  const void* table;
  const FrameCoverage* coverage;
};

ImageWay WayOf(Image* image, uint8_t shade, uint8_t layerBits, int level, bool eight) {
  ImageWay way{image, shade, layerBits, nullptr, nullptr, nullptr};
  const int mask = layerBits | 1;
  if (mask & 4) return way;
  ImageSequence* seqs[2];
  ImageLayerSequences(image, level, mask, seqs);
  if (seqs[0] && seqs[1]) return way;
  const ImageSequence* seq = seqs[0] ? seqs[0] : seqs[1];
  if (!seq || seq->frameCount != 1 || !seq->frames) return way;
  ImageFrame* f = &seq->frames[0];
  if (f->level != static_cast<uint32_t>(level) || f->encoding == kEncodingPlain || !(f->flags & kBitmap8Bit))
    return way;
  const void* table = ShadeTableGetFor(image->colourTable, shade, eight);
  const FrameCoverage* c = table ? ImageFrameCoverage(f) : nullptr;
  if (!c || !c->words) return way;
  way.frame = f, way.table = table, way.coverage = c;
  return way;
}

// The ways of the images of one flush (a forest's few images come again
// and again), by image and shade.
class ImageWays {
 public:
  void Clear() {
    for (ImageWay& w : slots_) w.image = nullptr;
  }
  const ImageWay& Find(Image* image, uint8_t shade, uint8_t layerBits, int level, bool eight) {
    const uintptr_t key = reinterpret_cast<uintptr_t>(image);
    ImageWay& w = slots_[((key >> 4) ^ (key >> 10) ^ shade ^ (uintptr_t{layerBits} << 3)) & (kSlots - 1)];
    if (w.image != image || w.shade != shade || w.layerBits != layerBits)
      w = WayOf(image, shade, layerBits, level, eight);
    return w;
  }

 private:
  static constexpr size_t kSlots = 64;
  ImageWay slots_[kSlots];
};

ImageWays g_ImageWays;

// Front to back over the items: the way of each image, hiding those whose
// every changed pixel an item drawn after them copies over. Only copies
// hide: a remap or tint reads what lies below it. False when the pass
// cannot be planned so (every item then goes the general way).
bool PlanImagePass(const DrawItem* items, int32_t n, int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1) {
  // A pick reads the probe after every item, an animation pass draws only
  // frames that changed and measuring draws nothing: every item counts.
  if (g_DrawQueueDrawsHidden || MapPickMode || AnimationPass || MeasureMode || ClipMode || cx0 > cx1 || cy0 > cy1)
    return false;
  const int level = g_Paint.shift;
  if (level < 0 || level > 5) return false;
  const bool eight = BitmapIs8Bit(g_Paint.target);
  // The remap tables whose runs change pixels on this target.
  uint8_t remaps = 0;
  for (int k = 0; k < 4; ++k)
    if (ImageRemapTable(k, eight)) remaps |= static_cast<uint8_t>(1u << k);
  g_ImageWays.Clear();
  g_Cover.Begin(cx0, cy0, cx1, cy1);
  for (int32_t i = n; i-- > 0;) {
    const DrawItem& it = items[i];
    ItemPlan& plan = g_Plans[i];
    plan.way = kWayGeneral;
    Image* image = it.kind == kDrawItemImage ? ImageListGet(it.image_list, it.image_index) : nullptr;
    if (!image) continue;
    const ImageWay& way = g_ImageWays.Find(image, it.shade, it.layer_bits, level, eight);
    if (!way.frame) continue;
    const FrameCoverage& c = *way.coverage;
    const bool copiesOnly = !(c.remapTables & remaps) && !(c.tints && (it.colour & 0xFFFF) != kNoTint);
    plan.frame = way.frame, plan.table = way.table;
    plan.rows = g_Cover.Cover(c, static_cast<int64_t>(it.x) + way.frame->x, static_cast<int64_t>(it.y) + way.frame->y,
                              copiesOnly);
    plan.way = plan.rows ? kWayFrame : kWayHidden;
  }
  g_Cover.End();
  return true;
}

}  // namespace

void DrawQueueFlush() {
  DrawItem* items = g_DrawList.items;
  const int32_t n = g_DrawList.count;
  if (!items) return;
  const PaintSwitches& p = g_PaintSwitches;
  if (p.sort) {
    DrawQueueSortByKey(items, n);
    DrawQueueSortMovers(items, n, g_Paint.rotation);
  }
  const uint32_t savedTick = DrawAnimationTick;
  if (g_Paint.target) {
    if (p.shadows)
      for (int32_t i = 0; i < n; ++i) {
        const DrawItem& it = items[i];
        if (it.kind != kDrawItemImage || !it.shadow) continue;
        // An image without a shadow layer draws nothing in this pass.
        const Image* image = ImageListGet(it.image_list, it.image_index);
        if (image && !(image->layerFlags & 2))
          DrawAnimationTick = it.animation_tick;
        else
          DrawItemImage(it, 2);
      }
    Bitmap* target = g_Paint.target;
    const int32_t cx0 = std::max<int32_t>(g_Paint.clip_x0, 0), cy0 = std::max<int32_t>(g_Paint.clip_y0, 0);
    const int32_t cx1 = std::min<int32_t>(g_Paint.clip_x1, static_cast<int32_t>(target->width) - 1);
    const int32_t cy1 = std::min<int32_t>(g_Paint.clip_y1, static_cast<int32_t>(target->height) - 1);
    const bool planned = PlanImagePass(items, n, cx0, cy0, cx1, cy1);
    Bitmap* screen = MapPickMode ? g_Paint.target : nullptr;
    for (int32_t i = 0; i < n; ++i) {
      if (items[i].kind != kDrawItemImage) continue;
      const ItemPlan& plan = g_Plans[i];
      if (!planned || plan.way == kWayGeneral) {
        DrawItemImage(items[i], items[i].layer_bits | 1);
      } else {
        DrawAnimationTick = items[i].animation_tick;
        if (plan.way == kWayFrame)
          ImageBlitRleOwnSize(plan.frame, target, items[i].x, items[i].y, cx0, cy0, cx1, cy1, plan.table,
                              items[i].colour & 0xFFFF, plan.rows);
      }
      if (screen && ReadPixel(screen, g_MapPick.x, g_MapPick.y) != g_MapPick.colour) {
        g_MapPick.kind = items[i].object_kind;
        g_MapPick.id = items[i].object_id;
        WritePixel(screen, g_MapPick.x, g_MapPick.y, g_MapPick.colour);
      }
    }
    if (p.name_labels || p.industry_overview)
      for (int32_t i = 0; i < n; ++i)
        if (items[i].kind == kDrawItemText) DrawItemLabel(items[i]);
  }
  for (int32_t i = 0; i < n; ++i)
    if (items[i].kind == kDrawItemText) std::free(items[i].text), items[i].text = nullptr;
  DrawAnimationTick = savedTick;
  g_DrawList.count = 0;
}

/*
 * Turns what stands on one map tile into draw-list items. TileObjectNeeds reads the cell and the
 * paint switches into bits; PaintTileObjects calls the painters by them, and TileObjectsMayPaint
 * answers from the same bits whether a call is worth making. PaintCellSet runs before the painters
 * because they share the state of the current cell. Trees are the involved case: they are placed
 * in two rounds over 16 slots and then merged back to front.
 */
#include "render/objects/tile_objects.h"

#include "render/objects/building_reach.h"
#include "render/objects/cell_objects.h"
#include "render/objects/track_objects.h"

#include <utility>

#include "engine/images/image_blit.h"
#include "engine/draw_bounds.h"
#include "render/draw_list/draw_list.h"
#include "render/ground_features.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "sim/clock/game_tick.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/map/vertex_index.h"

namespace {

// Odd, with 5 in its low three bits, so repeated adding takes h & 7 through all eight values; the
// loops that draw again for a valid image therefore end.
constexpr uint32_t kHashStep = 1103515245u;

// x and y are projected but not yet shifted for the zoom nor moved by the paint offset.
struct Sprite {
  int32_t x, y;
  uint8_t image;
};

const ScreenVertex* TopVertex(int32_t x, int32_t y) {
  const int r = g_Paint.rotation;
  return g_RotationVertices[r] ? g_RotationVertices[r] + VertexIndex(x, y, r) : nullptr;
}

void QueueFeature(int32_t x, int32_t y, const ScreenVertex* top, int sx, int sy, uint8_t image, int32_t shade,
                  ImageList* list, uint8_t objectKind) {
  int px, py;
  TilePointToScreen(top, sx, sy, &px, &py);
  const int s = g_Paint.shift;
  DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, image, DrawAnimationTick, g_Paint.offset_x + (px >> s),
               g_Paint.offset_y + (py >> s), static_cast<uint8_t>(shade), list, 1, static_cast<uint16_t>(x),
               static_cast<uint16_t>(y), 0, 0, objectKind, 0, kNoTint);
}

// Whether a sprite standing on the tile can reach the clip rectangle.
bool TileWithinObjectMargins(int32_t x, int32_t y) {
  const ScreenVertex* top = TopVertex(x, y);
  if (!top) return false;
  const int s = g_Paint.shift, r = g_Paint.rotation;
  const ScreenVertex& t = top[0];
  const ScreenVertex& right = top[1];
  const ScreenVertex& bottom = top[g_PaintCell.bottom_step];
  const ScreenVertex& left = top[g_PaintCell.left_step];
  const int32_t ox = g_Paint.offset_x, oy = g_Paint.offset_y;
  // Each edge of the clip is compared with the tile corner that comes nearest to it: with clip_x0
  // at 100 and a side margin of 20, a right corner at 80 still counts.
  const ObjectMargins m = FixedObjectMargins(s, r);
  return (right.x >> s) + ox >= g_Paint.clip_x0 - m.side && (left.x >> s) + ox <= g_Paint.clip_x1 + m.side &&
         (bottom.y >> s) + oy >= g_Paint.clip_y0 - m.above && (t.y >> s) + oy <= g_Paint.clip_y1 + m.below;
}

bool CellHasTrackMark(int32_t x, int32_t y) {
  // A neighbour off the map counts as unmarked, so border tiles need no test of their own.
  return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight && (MapCellAt(x, y)->b6 & 0x10);
}

}  // namespace

int32_t ObjectShadeForTile(uint8_t slopeShade, int rotation) {
  static const int32_t kDivisor[4] = {3, 4, 6, 5};
  // The division rounds toward zero and softens the slope: in rotation 0 a shade of 31 gives 16 +
  // 15 / 3 = 21 and a shade of 4 gives 12.
  const int32_t v = 16 + (static_cast<int32_t>(slopeShade) - 16) / kDivisor[rotation & 3];
  return v < 0 ? 0 : v > 31 ? 31 : v;
}

void PaintGroundFeatures(int32_t x, int32_t y) {
  const MapCell* c = MapCellAt(x, y);
  if (!(c->b6 & 0x04)) return;
  PaintCellSet(g_Paint.rotation, x, y);
  const int r = g_Paint.rotation;
  const int kind = c->b2 & 15;
  // Kinds 14 and 15 have no image sets.
  if (kind == 0 || kind >= 14) return;
  ImageList* list = g_GroundFeatureImageSets[r][kind];
  const ScreenVertex* top = TopVertex(x, y);
  if (!list || !top) return;
  // Collects the sides on which a neighbour carries the track mark; slots whose own side bits meet
  // these are left empty below.
  uint32_t sides = 0;
  if (c->b6 & 0x08) {
    if (CellHasTrackMark(x - 1, y)) sides |= 0x40;
    if (CellHasTrackMark(x, y - 1)) sides |= 0x01;
    if (CellHasTrackMark(x + 1, y)) sides |= 0x04;
    if (CellHasTrackMark(x, y + 1)) sides |= 0x10;
  }
  const uint32_t type = (static_cast<uint32_t>(c->b0) << 2) | (c->b1 >> 6);
  // Depends on the cell type and position alone, so each repaint picks the same images and places.
  uint32_t h = type + static_cast<uint32_t>(x) + static_cast<uint32_t>(y) * kHashStep;
  const int32_t shade = ObjectShadeForTile(c->shade, r);
  const int density = c->b3 & 31;
  auto slotPoint = [&](uint32_t slot, int* sx, int* sy) {
    *sx = static_cast<int>(GroundFeatureSlots[slot].point[2 * r]);
    *sy = static_cast<int>(GroundFeatureSlots[slot].point[2 * r + 1]);
  };
  switch (kind) {
    case 11:
      QueueFeature(x, y, top, 16 + (h & 31), 16 + ((h >> 5) & 31), static_cast<uint8_t>(h % 3), shade, list,
                   kDrawObjectGroundFeature);
      return;
    case 10:
    case 12: {
      const uint8_t a = kind == 12 ? static_cast<uint8_t>(h % 3) : 0, b = kind == 12 ? (h >> 2) % 3 : 0;
      QueueFeature(x, y, top, 30 + (h & 3), 14 + ((h >> 2) & 3), a, shade, list, kDrawObjectGroundFeature);
      QueueFeature(x, y, top, 30 + ((h >> 4) & 3), 46 + ((h >> 6) & 3), b, shade, list, kDrawObjectGroundFeature);
      return;
    }
    case 3: {
      const uint32_t slot = h & 15;
      if (GroundFeatureSlots[slot].sides & sides) return;
      int sx, sy;
      slotPoint(slot, &sx, &sy);
      QueueFeature(x, y, top, sx, sy, static_cast<uint8_t>(density), shade, list, kDrawObjectGroundFeature);
      return;
    }
    case 13: {
      // density is both the place and the image here, and has to be below kTownLotPlaces before it
      // indexes the points.
      if (density >= kTownLotPlaces || (GroundFeatureSlots[h & 15].sides & sides)) return;
      const float* p = GroundFeatureTownLotPoints[density];
      QueueFeature(x, y, top, static_cast<int>(p[2 * r]), static_cast<int>(p[2 * r + 1]),
                   static_cast<uint8_t>(density), shade, list, kDrawObjectGroundFeature);
      return;
    }
    default:
      break;
  }
  // Trees: one image drawn per tree, placed or not; the placed ones go back to
  // front by screen y, trees of equal y in the order they were placed. The
  // walk turns round the 16 slots: the trees of the second round (first[k]
  // to second[k]) stand where those of the first did.
  Sprite first[16], second[16];
  // density is at most 31, so the first round fills up to 16 entries and the second up to 15.
  int firstCount = 0, secondCount = 0;
  uint32_t slot = h & 15;
  for (int i = 0; i < density; ++i) {
    // Stepped before the slot is tested, so a tree left out beside track does not change the
    // images of those after it.
    h += kHashStep;
    uint32_t image;
    switch (kind) {
      case 6:
      case 7: image = h & 3; break;
      case 5:
      case 9:
        // Six images, 0 to 5: a 6 steps on to 3 and a 7 to 4.
        image = h & 7;
        while (image > 5) h += kHashStep, image = h & 7;
        break;
      case 4:
        image = h & 3;
        while (image > 2) h += kHashStep, image = h & 3;
        break;
      default: image = h & 7; break;
    }
    if (!(GroundFeatureSlots[slot].sides & sides)) {
      if (i < 16) {
        int sx, sy, px, py;
        slotPoint(slot, &sx, &sy);
        TilePointToScreen(top, sx, sy, &px, &py);
        first[firstCount++] = {px, py, static_cast<uint8_t>(image)};
      } else {
        // Both rounds skip the same slots, so the next second-round tree belongs to the
        // first-round entry of the same number.
        const Sprite& twin = first[secondCount];
        second[secondCount++] = {twin.x, twin.y, static_cast<uint8_t>(image)};
      }
    }
    slot = (slot + 15) & 15;
  }
  // The first round by y, equal ones in order; the second round, standing
  // on the same points, falls in the same order.
  uint8_t order[16];
  // Insertion sort of indices; the strict comparison keeps trees of equal y in their placing
  // order.
  for (int i = 0; i < firstCount; ++i) {
    int j = i;
    for (; j > 0 && first[i].y < first[order[j - 1]].y; --j) order[j] = order[j - 1];
    order[j] = static_cast<uint8_t>(i);
  }
  const int s = g_Paint.shift;
  auto queue = [&](const Sprite& t) {
    DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, t.image, DrawAnimationTick, g_Paint.offset_x + (t.x >> s),
                 g_Paint.offset_y + (t.y >> s), static_cast<uint8_t>(shade), list, 1, static_cast<uint16_t>(x),
                 static_cast<uint16_t>(y), 0, 0, kDrawObjectNone, 0, kNoTint);
  };
  // Both rounds merged by y; at equal y the first round's tree was placed
  // first.
  int a = 0, b = 0;
  while (b < firstCount && order[b] >= secondCount) ++b;
  // order serves both rounds: entries from secondCount up have no twin and are passed over for b.
  // With 18 trees and no blocked slot, b stops only at entries 0 and 1.
  while (a < firstCount || b < firstCount) {
    if (b >= firstCount || (a < firstCount && first[order[a]].y <= second[order[b]].y)) {
      queue(first[order[a++]]);
    } else {
      queue(second[order[b++]]);
      while (b < firstCount && order[b] >= secondCount) ++b;
    }
  }
}

namespace {
// What PaintTileObjects may queue for a cell in this paint, as bits: one
// reading of the cell and the switches for the paint and for the far gather.
constexpr uint32_t kNeedsGround = 1, kNeedsMasts = 2, kNeedsGrade = 4, kNeedsPreview = 8, kNeedsBridge = 16,
                   kNeedsObjects = 32;
uint32_t TileObjectNeeds(const MapCell* c) {
  const PaintSwitches& p = g_PaintSwitches;
  uint32_t needs = 0;
  // A movers-only paint, or one with tile features off, leaves only bridges and the object list to
  // queue.
  if (!MoversOnlyPass && p.tile_features) {
    if (p.ground_features && (c->b6 & 0x04)) needs |= kNeedsGround;
    if (p.electric_masts && c->track_piece) needs |= kNeedsMasts;
    if (p.grade_labels && (c->b2 & 0x20)) needs |= kNeedsGrade;
    if (p.preview_labels && (c->b6 & 0x40)) needs |= kNeedsPreview;
  }
  if ((c->b2 & 0x80) || (c->b3 & 0x40)) needs |= kNeedsBridge;
  if (c->object_head) needs |= kNeedsObjects;
  return needs;
}
}  // namespace

// True is no promise of an item: the painters make further tests, such as for a live track piece.
bool TileObjectsMayPaint(const MapCell* c) { return TileObjectNeeds(c) != 0; }

void PaintTileBuildings(int32_t x, int32_t y) {
  if (!g_DrawList.items || x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight) return;
  PaintCellSet(g_Paint.rotation, x, y);
  PaintCellBuildings(x, y);
}

void PaintTileObjects(int32_t x, int32_t y) {
  if (!g_DrawList.items || x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight) return;
  PaintCellSet(g_Paint.rotation, x, y);
  const uint32_t needs = TileObjectNeeds(MapCellAt(x, y));
  // Relies on PaintCellSet above, as the margin test takes its corner steps from g_PaintCell. The
  // other painters are called without this test.
  if ((needs & kNeedsGround) && TileWithinObjectMargins(x, y)) PaintGroundFeatures(x, y);
  if (needs & kNeedsMasts) PaintElectricMasts(x, y);
  if (needs & kNeedsGrade) QueueTrackGradeLabel();
  if (needs & kNeedsPreview) QueueTrackPreviewLabel();
  if (needs & kNeedsBridge) PaintBridgeParts(x, y);
  if (needs & kNeedsObjects) PaintCellObjects(x, y);
}

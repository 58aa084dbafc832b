/*
 * Turns the objects listed on one map cell into draw-list items. PaintCellObjects follows the
 * cell's linked list: particles, buildings, stations and cities are queued as they are met, while
 * train units are collected first and queued in depth-key order after the walk. Positions are
 * worked out in base pixels from the cell's top vertex and become bitmap pixels only through
 * BitmapX and BitmapY. The paint's state (g_Paint, g_PaintCell, the switches and the pass flags)
 * must be set and the draw list begun beforehand, as a cell queues nothing while the list has no
 * items array.
 */
#include "render/objects/cell_objects.h"

#include "render/objects/overview_texts.h"

#include <cstdlib>
#include <cstring>

#include "economy/company.h"
#include "engine/display_colours.h"
#include "engine/draw_bounds.h"
#include "engine/images/image_blit.h"
#include "platform/core/image_list.h"
#include "render/draw_list/draw_list.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "render/tile_screen.h"
#include "sim/clock/game_tick.h"
#include "sim/stations/station.h"
#include "sim/trains/effect_particle.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "world/buildings/building.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/vertex_index.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/city.h"

namespace {

// The flag and decoration slots are repeated in building_reach.cpp, which measures the same
// pictures, so change both together. City symbols take four slots from 18 on, one per rotation.
constexpr int kSharedSmoke = 1, kSharedFlags = 12, kSharedDecorations = 24, kSharedCitySymbols = 18;

struct Placed {
  int32_t x, y;  // base pixels
};

// Null when the rotation has no vertex table; the callers then leave the cell unpainted.
const ScreenVertex* TopOf(int32_t x, int32_t y) {
  const int r = g_Paint.rotation;
  return g_RotationVertices[r] ? g_RotationVertices[r] + VertexIndex(x, y, r) : nullptr;
}

// sx and sy are 0-63 within the cell, and callers mask them to that. The track-run test reads
// g_PaintCell, not a cell passed in, so g_PaintCell must name the cell whose vertex top is.
Placed SubPoint(const ScreenVertex* top, int sx, int sy) {
  Placed p{};
  if (MapCellAt(g_PaintCell.x, g_PaintCell.y)->b3 & 0x40)
    ProjectPointOnTrackRun(sx, sy, &p.x, &p.y, 1);
  else
    TilePointToScreenRotated(g_Paint.rotation, top, sx, sy, &p.x, &p.y);
  return p;
}

// Add every base-pixel offset before the call, since the shift drops the fraction: at shift 2, 7 +
// 1 gives 2, but 7 and 1 shifted apart add up to 1.
int32_t BitmapX(int32_t px) { return g_Paint.offset_x + (px >> g_Paint.shift); }
int32_t BitmapY(int32_t py) { return g_Paint.offset_y + (py >> g_Paint.shift); }

// Entry n of the interface colours read as one table (0 past its end).
uint32_t UiColourEntry(uint32_t n) {
  // Indexing the struct as an array holds only while UiColours is nothing but uint32_t entries.
  constexpr uint32_t kEntries = sizeof(UiColours) / sizeof(uint32_t);
  return n < kEntries ? reinterpret_cast<const uint32_t*>(&g_UiColours)[n] : 0;
}

// The height lifts the picture by half its value, so a height of 10 moves it up 5 base pixels. The
// frame is passed on as a signed byte, 0xFF becoming tick 0xFFFFFFFF, and for kind 2 it also picks
// the tint from the interface colours.
void PaintParticle(int32_t x, int32_t y, const ScreenVertex* top, uint32_t id) {
  if (!EffectParticleIsLive(id)) return;
  const EffectParticle* e = GetEffectParticle(id);
  Placed p = SubPoint(top, e->sub_x & 63, e->sub_y & 63);
  p.y -= e->height / 2;
  DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, e->image, static_cast<uint32_t>(static_cast<int8_t>(e->frame)),
               BitmapX(p.x), BitmapY(p.y), static_cast<uint8_t>(g_PaintSwitches.building_shade),
               g_SharedImages[kSharedSmoke].images, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 2, 0,
               kDrawObjectEffect, 0, e->kind == 2 ? UiColourEntry(e->frame) : 0);
}

// Whether a company flag shows over the local company's objects too.
bool FlagShownFor(uint32_t owner) {
  // Does not look for flags being switched off altogether; callers test company_flags first. Both
  // sides are compared as 64-bit values, so a large unsigned owner cannot match a negative company
  // id.
  return g_PaintSwitches.company_flags == 2 || static_cast<int64_t>(owner) != g_CurrentCompanyId;
}

// The owner's logo on its pole at base point (px, py) moved by (-19, -69 - lift).
void QueueFlag(int32_t x, int32_t y, uint32_t owner, int32_t px, int32_t py, int32_t lift, uint8_t objectKind) {
  // A base point of (100, 200) with lift 10 puts the logo at (81, 121). BuildingPictureReach
  // counts on the same 19 and 69, so moving the flag here means changing them there, or flags at
  // the view's edge may be missed.
  const Company* company = LiveCompany(owner);
  ImageList* list = g_SharedImages[kSharedFlags].images;
  if (!company || !list) return;
  DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, company->logo_slot, 0, BitmapX(px - 19), BitmapY(py - 69 - lift), 16,
               list, 0, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 1, 0, objectKind, 0, kNoTint);
}

// Holds a unit from the list walk until its turn in key order; the pointer refers to the unit's
// own record, not a copy.
struct Unit {
  const TrainUnit* unit;
  uint32_t key;
  uint8_t layers;
};

// A unit's ordering key and layers: a highlighted train (broken down) is
// drawn checkered and sorts before its neighbours; units standing where their
// lead unit stands sort after it. A unit moved only in a trial is checkered
// too, but not for the pick.
Unit MakeUnit(int32_t x, int32_t y, const TrainUnit* t, const Train* train) {
  // World position in 64ths of a cell: cell 10 with sub-position 20 gives 660. The train number
  // times 37 is later cut to a byte, so train 7 gives 259 and then 3; units of one train share
  // that byte, and because 37 is odd, 256 successive trains all differ in it.
  const int32_t X = x * 64 + (t->sub_x & 63), Y = y * 64 + (t->sub_y & 63);
  uint32_t key = TrainUnitDepthKey(g_Paint.rotation, X, Y, static_cast<uint32_t>(t->train) * 37u,
                                   t->track_line > 2 ? 0 : t->track_line, t->heading);
  const bool highlighted = train && train->broken_down;
  // Bit 29 lies above the train byte and below the order in bits 30-31, so a highlighted train
  // moves ahead only among units of the same order.
  if (highlighted) key |= 1u << 29;
  const TrainUnit* lead = train ? LiveTrainUnit(train->lead_unit) : nullptr;
  // The depth part counts 64 per cell, so 256 is worth four cells.
  if (lead && lead->passed_x == t->passed_x && lead->passed_y == t->passed_y) key -= 256;
  const bool ghost = highlighted || (!MapPickMode && t->probe_depth != 0);
  return {t, key, static_cast<uint8_t>(ghost ? 4 : 0)};
}

void QueueUnit(int32_t x, int32_t y, const ScreenVertex* top, const Unit& u) {
  const TrainUnit* t = u.unit;
  const int r = g_Paint.rotation;
  const uint32_t type = t->vehicle_type;
  if (type >= kVehicleTypeCount) return;
  ImageList* list = g_VehicleTypeImageSets[type][r];
  if (!list) return;
  // The heading is reduced first: a unit read from a file may hold any value.
  int f = ((t->heading % 8 + 1 - 2 * r) % 8 + 8) % 8;
  // Each quarter turn of the view takes two off the eight headings: heading 0 in rotation 3 gives
  // 0 + 1 - 6 = -5, hence f = 3. With halfFrames opposite headings share a picture, so 6 becomes
  // 2.
  if (g_VehicleTypes[type].halfFrames) f &= 3;
  Placed p = SubPoint(top, static_cast<int>(t->sub_x & 63), static_cast<int>(t->sub_y & 63));
  // Small shifts in base pixels that seat the picture on the track. Only f & 3 matters, so they
  // come out the same whether or not halfFrames folded f.
  if (r >= 2 && (f & 3) == 0) p.x -= 1;
  if ((f & 3) == 2)
    p.y += 3;
  else if ((f & 3) != 0)
    p.y += r == 2 ? 9 : 4;
  // Added before the halving, this changes the rounding: 7 becomes 8 and lands on pixel 4 instead
  // of 3, while 6 becomes 7 and stays on 3.
  if (g_Paint.shift == 1) p.y += 1;
  DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, static_cast<uint8_t>(f), t->anim_a, BitmapX(p.x), BitmapY(p.y),
               16, list, 1, static_cast<uint16_t>(x), static_cast<uint16_t>(y), u.key, u.layers, kDrawObjectTrainUnit,
               static_cast<uint32_t>(static_cast<uint16_t>(t->id)), kNoTint);
}

// The shade of a building: its highlight, else by its preview class (a
// class past the table counts as a real building).
uint8_t BuildingShade(const Building* b) {
  static const uint8_t kClassShade[4] = {16, 33, 34, 32};
  // A highlight wins over any preview class. Without one, classes 1, 2 and 3 give 33, 34 and 32,
  // and class 0 or anything from 4 up gives 16.
  if (b->highlight) return b->highlight;
  return kClassShade[b->preview < 4 ? b->preview : 0];
}

// The overview text belongs to the building's own cell, the pictures to its front cell, which
// depends on the rotation. Each is queued only when the cell being painted is the right one, so a
// building listed on several cells is not drawn once for each.
void PaintBuilding(int32_t x, int32_t y, const ScreenVertex* top, uint32_t id, bool picturesOnly) {
  if (!BuildingIsLive(id)) return;
  const Building* b = GetBuilding(id);
  const int r = g_Paint.rotation;
  const PaintSwitches& sw = g_PaintSwitches;
  // Stands before the buildings switch is tested, so the text still appears when the pictures are
  // turned off.
  if (!picturesOnly && sw.industry_overview && b->kind != 0 && b->x == x && b->y == y) {
    // The draw list takes over the text and frees it; a null text queues nothing.
    char* text = IndustryOverviewText(b, g_Paint.shift > 3);
    if (text)
      DrawQueueAdd(kDrawItemText, g_Paint.view ? g_Paint.view->overlay_font : nullptr, text, 0, 0, MapAnimationTick,
                   BitmapX(top->x), BitmapY(top->y), 16, nullptr, 1, static_cast<uint16_t>(x),
                   static_cast<uint16_t>(y), 0, 0, kDrawObjectNone, 0, kNoTint);
  }
  if (!sw.buildings) return;
  if (b->type >= kBuildingTypeCount) return;
  if (b->front_x[r] != x || b->front_y[r] != y) return;
  ImageList* list = g_BuildingTypeImageSets[b->type][r][b->style < 6 ? b->style : 0];
  if (!list) return;
  const uint8_t shade = BuildingShade(b);
  // Shifts the animation by cell, so that equal buildings need not move in step: cell (3, 2) runs
  // 24 + 64 = 88 ticks ahead of (0, 0).
  const uint32_t tick = MapAnimationTick + 8u * static_cast<uint32_t>(x) + 32u * static_cast<uint32_t>(y);
  // The 32 is the same drawing point as kBase in building_reach.cpp, on which the paint's margins
  // rest.
  const int32_t baseX = top->x, baseY = top->y + 32;
  const int32_t bx = BitmapX(baseX), by = BitmapY(baseY);
  // Both parts carry the same building id, so the pick reports one building whichever part it
  // hits.
  if (const BuildingPartLayout* layout = BuildingPartLayoutOf(b->type)) {
    for (int i = 0; i < 2; ++i)
      DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, layout->image[r][i], tick, BitmapX(baseX + layout->dx[r][i]),
                   BitmapY(baseY + layout->dy[r][i]), shade, list, 1, static_cast<uint16_t>(x),
                   static_cast<uint16_t>(y), 0, 0, kDrawObjectBuilding, id, kNoTint);
  } else if (b->kind == 0 && list->imageCount > 1) {
    // All four pictures are drawn at the same bitmap point; only the tile given to the draw list
    // steps along the building. In rotation 0, type 16 at x = 50 queues its pictures for tiles 50,
    // 49, 48 and 47.
    int dx = 0, dy = 0;
    const int t = b->type;
    if (t == 16 || t == 17 || t == 20 || t == 21) dx = (r == 0 || r == 3) ? -1 : 1;
    if (t == 18 || t == 19 || t == 22 || t == 23) dy = r <= 1 ? -1 : 1;
    for (int i = 0; i < 4; ++i)
      DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, static_cast<uint8_t>(i), tick, bx, by, shade, list, 1,
                   static_cast<uint16_t>(x + i * dx), static_cast<uint16_t>(y + i * dy), 0, 0, kDrawObjectBuilding, id,
                   kNoTint);
  } else {
    DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, 0, tick, bx, by, shade, list, 1, static_cast<uint16_t>(x),
                 static_cast<uint16_t>(y), 0, 0, kDrawObjectBuilding, id, kNoTint);
  }
  // Smoke and the other animated extras of the type.
  const BuildingType& type = g_BuildingTypes[b->type];
  // WorkOutReach applies the same limit of four, so an emitter beyond it would be neither drawn
  // nor measured.
  const uint32_t emitters = type.emitterCount < 4 ? type.emitterCount : 4;
  ImageList* decorations = g_SharedImages[kSharedDecorations].images;
  for (uint32_t i = 0; i < emitters && decorations; ++i) {
    if (type.emitters[i] >= kBuildingEffectPointCount) continue;
    const BuildingEffectPoint& e = g_BuildingEffectPoints[type.emitters[i]];
    int32_t dx, dy;
    if (!DecorationOffset(e, r, &dx, &dy)) continue;
    const uint8_t image = DecorationImage(e);
    // Extras follow the building's highlight or preview shade, and otherwise the general building
    // shade. Pictures 2 to 4 ignore all of these and take 16.
    const uint8_t own = b->highlight ? b->highlight
                        : (b->preview && b->preview < 4) ? BuildingShade(b)
                                                          : static_cast<uint8_t>(sw.building_shade);
    DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, image, MapAnimationTick + 8u * i + id, BitmapX(baseX + dx),
                 BitmapY(baseY + dy), image >= 2 && image <= 4 ? 16 : own, decorations, 0, static_cast<uint16_t>(x),
                 static_cast<uint16_t>(y), 2, 0, kDrawObjectEffect, 0, UiColourEntry(DecorationColour(e)));
  }
  // Kind 0 is the station building, whose flag PaintStation queues at the station's anchor
  // instead.
  if (sw.company_flags && b->owner && b->kind != 0)
    QueueFlag(x, y, b->owner, top->x, top->y, BuildingFlagHeight(b->type), kDrawObjectEffect);
}

// A station's flag stands over its anchor, the track cell in front of the
// building, whose object list holds the station rather than the building.
void PaintStation(int32_t x, int32_t y, const ScreenVertex* top, uint32_t id) {
  const Station* st = LiveStation(id);
  if (!st || st->x != x || st->y != y) return;
  const Building* b = LiveBuilding(st->building);
  if (g_PaintSwitches.buildings && g_PaintSwitches.company_flags && b && b->owner && !st->deleted &&
      !b->destroyed && FlagShownFor(b->owner))
    QueueFlag(x, y, b->owner, top->x, top->y, BuildingFlagHeight(b->type), kDrawObjectEffect);
  // The text needs only the switch and a town; it does not depend on the building or on the flag
  // having been queued.
  if (!g_PaintSwitches.industry_overview || !st->town) return;
  char* text = StationOverviewText(st, g_Paint.shift > 3);
  if (text)
    DrawQueueAdd(kDrawItemText, g_Paint.view ? g_Paint.view->overlay_font : nullptr, text, 0, 0, MapAnimationTick,
                 BitmapX(top->x), BitmapY(top->y), 16, nullptr, 1, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 0,
                 0, kDrawObjectNone, 0, kNoTint);
}

// Whether a station the player looks at serves the city: the station of the
// station building under the pointer, or the station tool's buildable preview.
bool StationMarksCity(uint32_t cityId) {
  // Either hook may be unset, which counts as 0, meaning nothing hovered or no tool city. A
  // hovered building that does not match still leaves the tool's city to decide.
  const int32_t hovered = MapPaintHoveredBuilding ? MapPaintHoveredBuilding() : 0;
  if (const Building* b = hovered > 0 ? LiveBuilding(hovered) : nullptr)
    if (b->kind == 0 && !b->destroyed)
      if (const Station* st = LiveStation(b->station))
        if (!st->deleted && st->city == cityId) return true;
  const int32_t toolCity = MapPaintStationToolCity ? MapPaintStationToolCity() : 0;
  return toolCity > 0 && static_cast<uint32_t>(toolCity) == cityId;
}

void PaintCity(int32_t x, int32_t y, const ScreenVertex* top, uint32_t id) {
  if (!CityIsLive(id)) return;
  const City* city = GetCity(id);
  if (g_MapEditorFlag) {
    // The symbol does not depend on the name_labels switch tested below, and it carries the city's
    // id for the pick, which the label does not.
    ImageList* symbols = g_SharedImages[kSharedCitySymbols + (g_Paint.rotation & 3)].images;
    if (symbols)
      DrawQueueAdd(kDrawItemImage, nullptr, nullptr, 0, city->kind, MapAnimationTick, BitmapX(top->x),
                   BitmapY(top->y + 32), 16, symbols, 1, static_cast<uint16_t>(x), static_cast<uint16_t>(y), 0, 0,
                   kDrawObjectCitySymbol, id, kNoTint);
  }
  if (!g_PaintSwitches.name_labels) return;
  // Areas are named only for the editor.
  if (city->kind == 1 && !g_MapEditorFlag) return;
  const MapCell* c = MapCellAt(x, y);
  // The terrain type is split over two bytes: b0 = 5 and b1 = 0xC0 give 20 + 3 = 23. On water only
  // kind 0 loses its label.
  const bool water = TerrainClassOfType((c->b0 << 2) | (c->b1 >> 6)) == kTerrainWater;
  if (water && city->kind == 0) return;
  const bool marked = city->kind == 0 && StationMarksCity(id);
  char* text = CityLabelText(city, marked);
  if (!text) return;
  // Kind 1 takes 6 and an unmarked city of kind 0 takes 4; a marked city and the remaining kinds
  // take 0.
  const uint8_t colour = city->kind == 1 ? 6 : city->kind == 0 && !marked ? 4 : 0;
  DrawQueueAdd(kDrawItemText, g_Paint.view ? g_Paint.view->label_font : nullptr, text, colour, 0, MapAnimationTick,
               BitmapX(top->x), BitmapY(top->y - 20), 16, nullptr, 1, static_cast<uint16_t>(x),
               static_cast<uint16_t>(y), 0, 0, kDrawObjectNone, 0, kNoTint);
}

}  // namespace

uint32_t TrainUnitDepthKey(int rotation, int32_t X, int32_t Y, uint32_t trainComponent, int line, int direction) {
  // Opposite directions share a value, as each row repeats after four entries.
  static const uint8_t kT[4][8] = {
      {0, 2, 2, 1, 0, 2, 2, 1}, {2, 1, 2, 2, 2, 1, 2, 2}, {2, 0, 0, 1, 2, 0, 0, 1}, {0, 1, 0, 0, 0, 1, 0, 0}};
  // The bias 0x1FFFF keeps the depth from going negative within the map's range. In rotation 0 a
  // smaller X + Y gives a larger depth, and since the highest key is queued first, that unit comes
  // earlier.
  int32_t depth;
  switch (rotation & 3) {
    case 0: depth = 0x1FFFF - X - Y; break;
    case 1: depth = X - Y + 0x1FFFF; break;
    case 2: depth = X + Y + 0x1FFFF; break;
    default: depth = Y - X + 0x1FFFF; break;
  }
  const uint32_t t = kT[rotation & 3][direction & 7];
  const uint32_t order = line == 0 ? 1 : line == 1 ? t : 2 - t;
  return static_cast<uint32_t>(depth) + ((trainComponent & 0xFF) << 16) + (order << 30);
}

// x and y must lie on the map, as the cell is read without a check.
void PaintCellObjects(int32_t x, int32_t y) {
  const MapCell* c = MapCellAt(x, y);
  if (!c->object_head || !g_DrawList.items) return;
  const ScreenVertex* top = TopOf(x, y);
  if (!top) return;
  const PaintSwitches& p = g_PaintSwitches;
  // Particles and train units stay out of the animation pass, just as buildings, stations and
  // cities stay out of the movers-only pass.
  const bool movers = !AnimationPass && p.particles_and_trains;
  Unit units[kMaxUnitsPerCell];
  int unitCount = 0;
  // The list is short, but a damaged one must not loop.
  int guard = 0;
  for (uint16_t node = c->object_head; node && guard < 4096; ++guard) {
    // A dead node ends the walk, since its next link cannot be relied on; units collected so far
    // are still queued.
    if (!CellObjectIsLive(node)) break;
    const CellObject* o = GetCellObject(node);
    // Moving on before the switch lets any case break early and still reach the next node.
    node = o->next;
    switch (o->kind) {
      case kCellObjectParticle:
        if (movers) PaintParticle(x, y, top, o->ref);
        break;
      case kCellObjectTrainUnit: {
        // Units beyond the array's size are dropped together with their flag.
        if (!movers || unitCount >= kMaxUnitsPerCell || !TrainUnitIsLive(o->ref)) break;
        const TrainUnit* t = GetTrainUnit(o->ref);
        const Train* train = t->train > 0 ? LiveTrain(t->train) : nullptr;
        // Only the unit with no predecessor carries the flag, so a train shows one. It is queued
        // during the walk, ahead of the cell's unit pictures.
        if (p.company_flags && !t->prev && train && train->owner && FlagShownFor(train->owner)) {
          const Placed f = SubPoint(top, static_cast<int>(t->sub_x & 63), static_cast<int>(t->sub_y & 63));
          QueueFlag(x, y, train->owner, f.x, f.y, 0, kDrawObjectNone);
        }
        units[unitCount++] = MakeUnit(x, y, t, train);
        break;
      }
      case kCellObjectBuilding:
        if (!MoversOnlyPass && p.buildings_or_overview) PaintBuilding(x, y, top, o->ref, false);
        break;
      case kCellObjectStation:
        if (!MoversOnlyPass) PaintStation(x, y, top, o->ref);
        break;
      case kCellObjectCity:
        if (!MoversOnlyPass) PaintCity(x, y, top, o->ref);
        break;
      default:
        break;
    }
  }
  // Highest key first; of equal keys the later collected.
  bool done[kMaxUnitsPerCell] = {};
  // Keys 5, 9, 9 are queued as the third, second and first unit. Each round leaves at least one
  // unit not yet done, so best is always set when it is used.
  for (int n = 0; n < unitCount; ++n) {
    int best = -1;
    for (int i = 0; i < unitCount; ++i)
      if (!done[i] && (best < 0 || units[i].key >= units[best].key)) best = i;
    done[best] = true;
    QueueUnit(x, y, top, units[best]);
  }
}

// Queues the cell's buildings without their overview texts, though flags and animated extras still
// come with them. With the buildings switch off there would be nothing to queue, hence the early
// return.
void PaintCellBuildings(int32_t x, int32_t y) {
  const MapCell* c = MapCellAt(x, y);
  if (!c->object_head || !g_DrawList.items || MoversOnlyPass || !g_PaintSwitches.buildings) return;
  const ScreenVertex* top = TopOf(x, y);
  if (!top) return;
  int guard = 0;
  for (uint16_t node = c->object_head; node && guard < 4096; ++guard) {
    if (!CellObjectIsLive(node)) break;
    const CellObject* o = GetCellObject(node);
    node = o->next;
    if (o->kind == kCellObjectBuilding) PaintBuilding(x, y, top, o->ref, true);
  }
}

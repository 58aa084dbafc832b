/*
 * Maintains a byte-per-cell tint buffer for the map views, following the current tool, pointer and
 * hovered object. UpdateMapHighlight drives it: it copies the old tints, zeroes the buffer, lets
 * Recompute add up the contributions and compares old with new to find the rectangle to redraw, or
 * frees the buffer when there is nothing to show. Station catchments take a second path, because
 * StationDisplay also writes a highlight byte into the buildings themselves;
 * g_BuildingsHighlighted records that ClearBuildingHighlights has work to do. Cells are indexed by
 * the current map width, so MakeZeroedBuffer must run before anything is added.
 */
#include "screens/main/map_highlight.h"

#include <cstring>
#include <vector>

#include "platform/core/strutil.h"
#include "screens/tools/build_tools.h"
#include "world/terrain/terrain_tools.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/state/calendar.h"
#include "world/towns/city.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/buildings/service_link.h"
#include "world/terrain/terrain_class.h"
#include "world/towns/territory.h"

uint8_t* MapHighlight = nullptr;
int32_t g_BuildingsHighlighted = 0;

namespace {

constexpr int kSettingsShowBuildings = 17 * 4;  // byte offset of settings word 17
constexpr uint8_t kCatchmentHighlight = 34;
constexpr uint16_t kFootprintPlatform = 0x00C;
constexpr uint8_t kTrackBridgeSpanFlag = 0x40;

// The size the buffer was made for: a new world of another size gets a new
// buffer instead of indexing past the old one.
int32_t g_HighlightWidth = 0, g_HighlightHeight = 0;

// Both corners are inclusive, so a single cell has x0 == x1 and y0 == y1. The default value is
// inverted, which is what Empty() tests.
struct Rect {
  int32_t x0 = 1, y0 = 1, x1 = 0, y1 = 0;  // empty
  bool Empty() const { return x0 > x1 || y0 > y1; }
  void Grow(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    // An empty rectangle must be replaced, not widened: its default corners would otherwise pull
    // cells (0,0) and (1,1) into the result.
    if (Empty()) {
      *this = Rect{ax, ay, bx, by};
      return;
    }
    if (ax < x0) x0 = ax;
    if (ay < y0) y0 = ay;
    if (bx > x1) x1 = bx;
    if (by > y1) y1 = by;
  }
};

void RedrawViews(const Rect& r) {
  if (!r.Empty()) UiRedrawControlsOfType(kGameViewControls, r.x0, r.y0, r.x1, r.y1);
}

void FreeBuffer() {
  delete[] MapHighlight;
  MapHighlight = nullptr;
  g_HighlightWidth = g_HighlightHeight = 0;
}

void MakeZeroedBuffer() {
  // Width and height are compared separately, so a 100x200 map after a 200x100 one also gets a new
  // buffer although the byte count is equal.
  if (MapHighlight && (g_HighlightWidth != g_MapWidth || g_HighlightHeight != g_MapHeight)) FreeBuffer();
  if (!MapHighlight) {
    MapHighlight = new uint8_t[static_cast<size_t>(g_MapWidth) * g_MapHeight];
    g_HighlightWidth = g_MapWidth;
    g_HighlightHeight = g_MapHeight;
  }
  std::memset(MapHighlight, 0, static_cast<size_t>(g_MapWidth) * g_MapHeight);
}

// Cells off the map are ignored, so callers may pass brushes that hang over the edge. The sum
// wraps: 250 plus 7 is stored as 1.
void Add(int32_t x, int32_t y, int value) {
  if (x < 0 || y < 0 || x >= g_MapWidth || y >= g_MapHeight) return;
  uint8_t& b = MapHighlight[y * g_MapWidth + x];
  b = static_cast<uint8_t>(b + value);
}

// The fraction is dropped, so a cell 4.9 away counts as 4 and still lies inside a disc of radius
// 4.
int32_t CellDistance(int32_t x, int32_t y, int32_t cx, int32_t cy) {
  return SaturateToInt(
      DistanceF(static_cast<float>(x), static_cast<float>(y), static_cast<float>(cx), static_cast<float>(cy)));
}

int32_t Param(int n) { return BuildToolParams[n]; }
// Clamps the first tool parameter to 0-4 so that it can index the brush size tables; -3 gives 0
// and 9 gives 4.
int32_t BrushIndex() { return Param(0) < 0 ? 0 : Param(0) > 4 ? 4 : Param(0); }

// Adds value to every cell within the truncated distance r of (cx, cy).
void AddDisc(int32_t cx, int32_t cy, int32_t r, int value) {
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x)
      if (CellDistance(x, y, cx, cy) <= r) Add(x, y, value);
}

int MainViewRotation() {
  const int32_t* view = FindGameViewData();
  return view ? view[6] & 3 : 0;
}

// The station building's platforms, its catchment disc and the buildings it
// would serve (highlight 34), redrawing what changed.
void StationDisplay(uint32_t id, bool hovered) {
  if (!id || !BuildingIsLive(id)) return;
  Building* b = GetBuilding(id);
  if (b->kind != 0) return;
  const BuildingType& type = g_BuildingTypes[ClampBuildingType(b->type)];
  // The footprint is walked backwards from its last entry: [9][9] falls on the corner cell, and
  // lower indices go toward smaller x and y. A platform cell that is also inside the disc ends at
  // 3 + 7 = 10.
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      if (type.footprint[9 - i][9 - j] & kFootprintPlatform) Add(b->corner_x - j, b->corner_y - i, 3);

  int32_t cx, cy;
  // A hovered building takes the centre from its live station; a building still being placed uses
  // the preview anchor instead.
  if (hovered) {
    if (!b->station || !StationIsLive(b->station)) return;
    cx = GetStation(b->station)->x;
    cy = GetStation(b->station)->y;
  } else {
    cx = g_PreviewStationAnchor.x;
    cy = g_PreviewStationAnchor.y;
  }
  const int32_t radius = CatchmentRadius(type.stationSize);
  AddDisc(cx, cy, radius, 7);

  // Set before the loop so that the next ClearBuildingHighlights walks the pool and resets
  // whatever is marked here.
  g_BuildingsHighlighted = 1;
  Rect redraw{cx - radius, cy - radius, cx + radius, cy + radius};
  const int rotation = MainViewRotation();
  for (uint32_t other = PoolFirst(g_BuildingPool); other; other = PoolNext(g_BuildingPool, other)) {
    Building* B = GetBuilding(other);
    if (B == b) continue;
    const uint8_t want = ServiceLinkInRange(B, b, nullptr) ? kCatchmentHighlight : 0;
    // Only buildings whose highlight changes widen the redraw area, which starts as the square
    // around the catchment.
    if (B->highlight == want) continue;
    B->highlight = want;
    // The building's picture reaches two cells toward the viewer.
    int32_t x0 = B->min_x, y0 = B->min_y, x1 = B->max_x, y1 = B->max_y;
    // Each rotation extends one x side and one y side: 0 lowers x0 and y0, 1 raises x1 and lowers
    // y0, 2 raises x1 and y1, 3 lowers x0 and raises y1.
    if (rotation == 0 || rotation == 3) x0 -= 2; else x1 += 2;
    if (rotation == 0 || rotation == 1) y0 -= 2; else y1 += 2;
    redraw.Grow(x0, y0, x1, y1);
  }
  RedrawViews(redraw);
}

// Lends the buffer to the terrain tools for the length of the call. The pointer must go back to
// null afterwards, because FreeBuffer may delete the buffer later. Modes other than 10 and 11 add
// nothing.
void FillPreview(int32_t x, int32_t y) {
  g_TerrainPreviewMarks = MapHighlight;
  if (BuildToolMode == 10) TerrainFloodFill(x, y, Param(1), Param(0), 1, kFillOwnLevel);
  if (BuildToolMode == 11) TerrainLevelArea(x, y, Param(1), Param(0), 1);
  g_TerrainPreviewMarks = nullptr;
}

// Cars over the last two years per track cell, scaled so that a year's
// worth early in a year reads like one late in it.
void TrafficView() {
  const int64_t since = static_cast<int64_t>(g_GameState.clock) -
                        static_cast<int64_t>(DateToMinutes(g_GameState.date.year, 1, 1, 0, 0)) + 483840;
  if (since <= 0) return;
  // At the start of the year since is 483840 and k is 0.01, so 1000 cars give 10; when since
  // reaches 967680, k has halved and the same cars give 5.
  const float k = (967680.0f / static_cast<float>(since)) / 200.0f;
  for (int32_t y = 0; y < g_MapHeight; ++y)
    for (int32_t x = 0; x < g_MapWidth; ++x) {
      const uint16_t id = MapCellAt(x, y)->track_piece;
      if (!id || !TrackPieceIsLive(id)) continue;
      const TrackPiece* piece = GetTrackPiece(id);
      const double cars = static_cast<double>(piece->traffic_year) + piece->traffic_last_year;
      const int32_t v = SaturateToInt(k * static_cast<float>(cars));
      // Assigns instead of adding, and caps at 31, so heavy traffic cannot wrap round to a faint
      // tint.
      MapHighlight[y * g_MapWidth + x] = static_cast<uint8_t>(v > 31 ? 31 : v);
    }
}

// The centre may be (-1, -1) when Recompute calls this for the traffic view alone; that branch
// does not use it.
void ToolModeHighlight(int32_t cx, int32_t cy) {
  const int32_t mode = BuildToolMode;
  switch (mode) {
    case 1:
    case 2:
    case 3: {
      const int32_t r = HeightBrushSizes[BrushIndex()];
      for (int32_t y = 0; y < g_MapHeight; ++y)
        for (int32_t x = 0; x < g_MapWidth; ++x) {
          const int32_t d = CellDistance(x, y, cx, cy);
          // The tint falls off from the centre: with r = 4, distances 0, 1, 2 and 4 add 10, 8, 6
          // and 2.
          if (d <= r) Add(x, y, 10 - (8 * d) / r);
        }
      break;
    }
    case 5:
    case 6: AddDisc(cx, cy, TreeBrushSizes[BrushIndex()], 7); break;
    case 7:
    case 14: StationDisplay(static_cast<uint32_t>(PreviewBuilding), false); break;
    case 8:
    case 16: AddDisc(cx, cy, ClearBrushSizes[BrushIndex()], 7); break;
    case 9:
    case 12:
    case 18: {
      const int32_t r = BrushRadii[BrushIndex()];
      // A square of side 2r + 1, unlike the discs above: r = 0 marks one cell, r = 2 marks 25.
      for (int32_t y = cy - r; y <= cy + r; ++y)
        for (int32_t x = cx - r; x <= cx + r; ++x) Add(x, y, 7);
      break;
    }
    case 10:
    case 11: FillPreview(cx, cy); break;
    case 13: Add(cx, cy, 7); break;
    case 17:
      if (Param(0) == 3) TrafficView();
      break;
    default: break;
  }
}

// Fills the zeroed buffer for the hovered object, the tool and the
// settings.
void Recompute(int32_t mode, bool showBuildings, bool traffic) {
  // A hovered station building takes precedence: neither the hovered city nor the tool's own brush
  // is then added.
  if (HoveredStationBuilding) {
    StationDisplay(static_cast<uint32_t>(HoveredStationBuilding), true);
  } else {
    if (HoveredCity && CityIsLive(static_cast<uint32_t>(HoveredCity))) {
      const City* c = GetCity(static_cast<uint32_t>(HoveredCity));
      if (c->kind > 1) return;  // a map label owns no cells
      int32_t x0 = c->min_x, y0 = c->min_y, x1 = c->max_x, y1 = c->max_y;
      if (ClampRectToMap(&x0, &y0, &x1, &y1))
        for (int32_t y = y0; y <= y1; ++y)
          for (int32_t x = x0; x <= x1; ++x)
            if (CityAtCell(x, y, 0) == static_cast<uint32_t>(HoveredCity)) Add(x, y, 5);
      UiRedrawControlsOfType(kGameViewControls, -1, -1, -1, -1);
    }
    if (HoverTile.x != -1 || traffic) ToolModeHighlight(HoverTile.x, HoverTile.y);
  }

  if (mode == 18) {
    const Territory* t = ShownTerritoryNthAny(Param(1) + 1);
    // With no such territory the id is 0, so the land cells whose territory field is 0 are tinted.
    // Under the mode 18 brush a matching cell gets 7 + 7 = 14.
    const uint32_t id = t ? t->id : 0;
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x) {
        const MapCell& cell = *MapCellAt(x, y);
        if (cell.territory == id && TerrainClassOfType(MapCellTerrain(cell)) != kTerrainWater) Add(x, y, 7);
      }
  }
  if (showBuildings)
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x) {
        const MapCell& cell = *MapCellAt(x, y);
        // The two flags are tested independently, so a cell with both adds up: 5 + 15 = 20 on a
        // bridge span, 10 otherwise.
        if (cell.b2 & kCellBuilding) Add(x, y, 5);
        if (cell.b2 & kCellRiverBridge) {
          const bool span = cell.track_piece && TrackPieceIsLive(cell.track_piece) &&
                            (GetTrackPiece(cell.track_piece)->flags & kTrackBridgeSpanFlag);
          Add(x, y, span ? 15 : 5);
        }
      }
}

}  // namespace

void ClearBuildingHighlights() {
  if (!g_BuildingsHighlighted) return;
  g_BuildingsHighlighted = 0;
  // The flag is already down here, so without a pool there is nothing left to reset and later
  // calls return at once.
  if (!g_BuildingPool) return;
  Rect redraw;
  for (uint32_t id = PoolFirst(g_BuildingPool); id; id = PoolNext(g_BuildingPool, id)) {
    Building* b = GetBuilding(id);
    if (!b->highlight) continue;
    b->highlight = 0;
    redraw.Grow(b->x - 7, b->y - 7, b->x + 7, b->y + 7);
  }
  RedrawViews(redraw);
}

void UpdateMapHighlight(int clear) {
  const int32_t mode = BuildToolMode;
  const bool showBuildings = GameSettingsWordAt(kSettingsShowBuildings) != 0;
  const bool traffic = mode == 17 && Param(0) == 3;
  // Mode 18, the traffic view and the building setting need no pointer on the map; other tools
  // count only while HoverTile is set.
  const bool off = clear || !g_MapCells ||
                   (!showBuildings && (mode == 0 || HoverTile.x == -1) && mode != 18 && !HoveredStationBuilding &&
                    !HoveredCity && !traffic);
  // The cells drawn tinted so far: a cell whose tint goes must be drawn
  // again, or the old catchment stays on the map after the pointer left it.
  // (Kept between calls: the hover asks at every cell the pointer enters.)
  const bool sameSize = MapHighlight && g_HighlightWidth == g_MapWidth && g_HighlightHeight == g_MapHeight;
  static std::vector<uint8_t> before;
  before.clear();
  // A real copy is needed, since MakeZeroedBuffer wipes or replaces the buffer before the
  // comparison. It stays empty if there was no buffer of the present size.
  if (sameSize) before.assign(MapHighlight, MapHighlight + static_cast<size_t>(g_MapWidth) * g_MapHeight);
  if (off) {
    if (!MapHighlight) return;
    Rect lit;
    for (int32_t y = 0; y < g_HighlightHeight && !before.empty(); ++y)
      for (int32_t x = 0; x < g_HighlightWidth; ++x)
        if (before[static_cast<size_t>(y) * g_HighlightWidth + x]) lit.Grow(x, y, x, y);
    if (clear || g_MapCells) RedrawViews(lit);
    FreeBuffer();
    ClearBuildingHighlights();
    return;
  }
  MakeZeroedBuffer();
  // Must come before Recompute, which may set new building highlights through StationDisplay;
  // clearing afterwards would erase them.
  ClearBuildingHighlights();
  Recompute(mode, showBuildings, traffic);
  if (before.empty()) return;
  Rect changed;
  const size_t w = static_cast<size_t>(g_MapWidth);
  for (int32_t y = 0; y < g_MapHeight; ++y) {
    const uint8_t* was = &before[static_cast<size_t>(y) * w];
    const uint8_t* now = MapHighlight + static_cast<size_t>(y) * w;
    if (std::memcmp(was, now, w) == 0) continue;  // most rows keep their tint
    for (int32_t x = 0; x < g_MapWidth; ++x)
      if (was[x] != now[x]) changed.Grow(x, y, x, y);
  }
  RedrawViews(changed);
}

// Replaces all tints with the fill preview and requests no redraw itself. The next
// UpdateMapHighlight takes these marks as the old state and compares against them.
void HighlightFillPreview(int32_t x, int32_t y) {
  if (!g_MapCells) return;
  MakeZeroedBuffer();
  FillPreview(x, y);
}

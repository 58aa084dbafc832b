/*
 * Puts buildings on the map and takes them off again, keeping terrain, track, stations, cities and
 * images in step. InitBuilding fills the record, derives the footprint's corner, then enters the
 * cells, levels the ground, lays fields and, for kind 0, makes a station with entrance track.
 * Later steps read the corner and bounds stored by earlier ones, so their order matters. A preview
 * takes the same path without counters, money or a station object. DestroyBuilding undoes this
 * from what was stored: the saved tile list, the bounds, and a file-wide list of changed heights.
 */
#include "world/buildings/building.h"

#include <cstring>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/territory/territory_rights.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "sim/stations/station.h"
#include "sim/stations/station_cargo.h"
#include "world/buildings/building_production.h"
#include "world/buildings/building_type.h"
#include "world/map/cell_object.h"
#include "world/map/cell_tags.h"
#include "world/towns/city.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/terrain/ground_features.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/map/rotation_images.h"
#include "world/state/selections.h"
#include "world/buildings/service_link.h"
#include "world/buildings/station_networks.h"
#include "world/terrain/terrain_autotile.h"
#include "world/terrain/terrain_variants.h"
#include "world/map/tile_overlay.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"
#include "world/track/track_drawing.h"
#include "world/map/vertex_heights.h"
#include "world/state/view_notify.h"

namespace {

constexpr uint16_t kSolidCells = kCellSolidLand | kCellSolidWater;
// Cells with any of these flags stretch the building's bounds and receive its cell object.
constexpr uint16_t kBoundCells = kSolidCells | kCellField | kCellFieldBorder;  // 0x0c3
// Differs from kBoundCells only by leaving out solid water, whose vertices are therefore not
// gathered for levelling.
constexpr uint16_t kLevelledCells = kCellSolidLand | kCellField | kCellFieldBorder;  // 0x0c1
constexpr uint16_t kPlatformCells = kCellPlatformA | kCellPlatformB;
// Steps for the eight directions, starting at (0, -1). Direction n is also bit n of a track exits
// byte, and (n + 4) & 7 is its opposite.
constexpr int kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kNewKindText = 94;
constexpr int kNewKindNoCityText = 95;

// The heights one preview's levelling changed: a 10 x 10 site touches at most
// 121 vertices.
struct ChangedHeight {
  int32_t vertex;
  int32_t height;
};
constexpr int kChangedHeightCapacity = 200;
ChangedHeight g_ChangedHeights[kChangedHeightCapacity];
int g_ChangedHeightCount = 0;

bool OnMap(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < g_MapWidth && y < g_MapHeight; }
bool FreeEdit() { return g_MapEditorFlag || g_GameState.free_edit; }
const BuildingType& TypeOf(const Building* b) { return g_BuildingTypes[ClampBuildingType(b->type)]; }

// Map cell of footprint cell (row, column).
int32_t CellX(const Building* b, int column) { return b->corner_x - (9 - column); }
// The corner is the footprint's last cell, row 9 and column 9, so other cells lie at lower
// coordinates: with corner_y 50, row 9 is y 50 and row 0 is y 41.
int32_t CellY(const Building* b, int row) { return b->corner_y - (9 - row); }

// Redraws the game views over the square around (x, y), clamped to the map.
void RedrawAround(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (ClampRectToMap(&x0, &y0, &x1, &y1)) g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, x0, y0, x1, y1);
}

// Leaves b->city as it is, so a caller moving the building must unlink it before storing another
// city.
void LeaveCity(Building* b) {
  if (b->city && CityIsLive(b->city)) CityUnlinkBuilding(GetCity(b->city), b);
}

// With no live city the link is zeroed, so no stale chain stays in the record.
void JoinCity(Building* b) {
  if (b->city > 0 && CityIsLive(b->city))
    CityLinkBuilding(GetCity(b->city), b);
  else
    b->next_in_city = 0;
}

// Field treatments of the kinds with fields: terrain class for field crops,
// ground feature kind for plantations; 0 for none.
int FieldTerrainClass(int kind) { return kind == 11 ? 10 : kind == 16 ? 9 : kind == 33 ? 11 : 0; }
int PlantationFeature(int kind) { return kind == 10 ? 12 : kind == 29 ? 10 : kind == 30 ? 11 : 0; }

// Treats each field cell of the footprint, saving its tile first so that destruction can bring it
// back. A plantation feature takes precedence over a terrain class.
void LayFields(Building* b) {
  const int terrainClass = FieldTerrainClass(b->kind);
  const int feature = PlantationFeature(b->kind);
  const int32_t savedFeature = PlantedFeatureKind;
  // TreeBrush is given no feature kind, so the global carries it through the loop; the former
  // value is put back afterwards.
  if (feature) PlantedFeatureKind = feature;
  const BuildingType& t = TypeOf(b);
  int32_t minX = 9999, minY = 9999, maxX = -1, maxY = -1;
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c) {
      if (!(t.footprint[r][c] & kCellField)) continue;
      const int32_t mx = CellX(b, c), my = CellY(b, r);
      SaveTileUnderBuilding(b, c - 9, r - 9);
      if (feature) {
        TreeBrush(mx, my, 0, 1, 1);
      } else if (terrainClass) {
        RandomizeTerrainVariants(mx, my, 1, 1, terrainClass, 0, 0, 1, 0, 0);
        if (mx < minX) minX = mx;
        if (my < minY) minY = my;
        if (mx > maxX) maxX = mx;
        if (my > maxY) maxY = my;
      }
    }
  PlantedFeatureKind = savedFeature;
  // maxX is still -1 when no crop cell was laid. The rectangle is one cell wider on each side:
  // crops from x 10 to 14 give start 9 and width 7, covering 9 to 15.
  if (maxX >= 0) AutoTileTerrainRect(minX - 1, minY - 1, maxX - minX + 3, maxY - minY + 3);
}

// Whether new track at a station should be electrified: any electrified piece
// within 4 cells of the entrance, or an owner with at least half its track so.
int32_t EntranceElectrified(int32_t ex, int32_t ey, int32_t owner) {
  for (int32_t y = ey - 4; y <= ey + 4; ++y)
    for (int32_t x = ex - 4; x <= ex + 4; ++x) {
      if (!OnMap(x, y)) continue;
      const uint16_t id = MapCellAt(x, y)->track_piece;
      if (id && TrackPieceIsLive(id) && (GetTrackPiece(id)->flags & kTrackElectrified)) return 1;
    }
  if (owner && CompanyIsLive(owner)) {
    const Company* c = GetCompany(owner);
    // Compared without division: 4 electrified of 7 cells gives 8 >= 7 and passes, 3 gives 6 and
    // fails. The test for track > 0 keeps a company without track from passing as 0 >= 0.
    const uint32_t track = c->track_cells, electrified = c->electrified_cells;
    if (track > 0 && 2 * electrified >= track) return 1;
  }
  return 0;
}

// Creates the station object for a real building, then lays track on the entrance cell and its two
// neighbours along the platform. A preview gets only preview exits on those cells.
void MakeStation(Building* b, int32_t owner) {
  const BuildingType& t = TypeOf(b);
  int32_t ex, ey;
  StationAnchorFromCorner(t.orientation, t.stationSize, b->corner_x, b->corner_y, &ex, &ey);
  if (!b->preview && OnMap(ex, ey)) {
    // Id 0 means the pool gave no record; b->station then stays 0 from the cleared building, while
    // the entrance track is still laid.
    const uint32_t sid = PoolAlloc(g_StationPool, nullptr);
    if (sid) {
      MapCell* cell = MapCellAt(ex, ey);
      cell->b6 |= kCellStation;
      b->station = static_cast<uint16_t>(sid);
      StationInit(GetStation(sid), sid, b->id, t.stationSize, ex, ey, static_cast<uint32_t>(owner));
      CellObjectInsert(*cell, kCellObjectStation, sid);
      for (int r = 9; r >= 0; --r)
        for (int c = 9; c >= 0; --c)
          if (t.footprint[r][c] & kPlatformCells) TagCellsSquare(CellX(b, c), CellY(b, r), 0);
    }
  }
  // Stored even when off the map, because ClearEntrancePreview works out the neighbouring cells
  // from it.
  b->entrance_x = static_cast<int16_t>(ex);
  b->entrance_y = static_cast<int16_t>(ey);
  // The two platform directions are a quarter turn to either side of the orientation: orientation
  // 0 gives 6 and 2, that is (-1, 0) and (1, 0), and exits 0x44 on the entrance cell.
  const int a = (t.orientation + 6) & 7, bDir = (t.orientation + 2) & 7;
  // The global applies to the track made below and is restored after it, so that the station's
  // choice does not carry over to later track building.
  const int32_t savedElectrified = g_TrackElectrified;
  g_TrackElectrified = EntranceElectrified(ex, ey, owner);
  const bool doubleTrack = g_AiActingCounter != 0;
  if (OnMap(ex, ey)) {
    MapCell* cell = MapCellAt(ex, ey);
    const uint8_t exits = static_cast<uint8_t>(1 << a | 1 << bDir);
    if (!b->preview) {
      CreateTrackPiece(cell, exits, 0, 0, owner, 1);
      if (doubleTrack) TrackSetDouble(cell, 1);
    } else {
      TrackSetPreviewExits(cell, exits);
    }
  }
  int32_t total = 0;
  // The neighbours along the platform, each with one exit back to the entrance.
  const int sides[2][2] = {{bDir, a}, {a, bDir}};
  for (const auto& side : sides) {
    const int32_t x = ex + kDx[side[0]], y = ey + kDy[side[0]];
    if (!OnMap(x, y)) continue;
    int32_t cost = 0, second = 0;
    // The cost is taken before the piece is created, while the cell is still as it was. Only the
    // two neighbours are costed; the entrance cell adds nothing to total.
    TrackCellCostFor(x, y, a, a, 0, 0, &cost, &second, owner, 1, 0, 1);
    MapCell* cell = MapCellAt(x, y);
    const uint8_t back = static_cast<uint8_t>(1 << side[1]);
    if (!b->preview) {
      CreateTrackPiece(cell, back, 0, 0, owner, 1);
      if (doubleTrack) TrackSetDouble(cell, 1);
      if (cell->track_piece && TrackPieceIsLive(cell->track_piece)) {
        TrackPiece* piece = GetTrackPiece(cell->track_piece);
        // An eighth of the cost, rounded down, is added to the piece's book value: a cost of 807
        // adds 100.
        piece->book_value = static_cast<uint16_t>(piece->book_value + cost / 8);
      }
      total += cost;
    } else {
      TrackSetPreviewExits(cell, back);
      if (cell->track_piece && TrackPieceIsLive(cell->track_piece))
        GetTrackPiece(cell->track_piece)->flags &= static_cast<uint8_t>(~kTrackPreviewDouble);
    }
  }
  g_TrackElectrified = savedElectrified;
  // Both sides go into one posting. Owner 0 and companies no longer live are not charged.
  if (!b->preview && owner && CompanyIsLive(owner)) CompanyPostBalance(GetCompany(owner), kBalanceTrack, total);
  // A preview's track is drawn in the preview layers.
  UpdateTrackTilesInRect(ex - 1, ey - 1, ex + 1, ey + 1, b->preview ? 1 : 0);
}

// Queues a message the first time a kind is built, naming the nearest city when there is one.
// Kinds outside the table share slot 0.
void AnnounceNewKind(const Building* b) {
  uint8_t& announced = g_GameState.kind_announced[b->kind < kBuildingKindCount ? b->kind : 0];
  if (announced) return;
  // Set before the free edit test, so a kind first placed while editing stays silent in later play
  // too.
  announced = 1;
  if (FreeEdit()) return;
  const int32_t city = NearestCity(b->x, b->y);
  char text[256];
  if (city > 0)
    FormatText(text, sizeof text, GetText(kNewKindText), GetCity(city)->name);
  else
    CopyBounded(text, GetText(kNewKindNoCityText), sizeof text - 1);
  QueueGameMessage(text, 1, b->id, -1, -1, -1);
}

// The preview or entrance track a station building laid at its entrance.
void ClearEntrancePreview(const Building* b) {
  const BuildingType& t = TypeOf(b);
  const int32_t ex = b->entrance_x, ey = b->entrance_y;
  const int a = (t.orientation + 6) & 7, bDir = (t.orientation + 2) & 7;
  // The same three cells MakeStation used, derived again from the stored entrance and the type's
  // orientation. Each is tested against the map by itself, since only some may lie on it.
  const int32_t cells[3][2] = {{ex, ey}, {ex + kDx[bDir], ey + kDy[bDir]}, {ex + kDx[a], ey + kDy[a]}};
  for (const auto& c : cells)
    if (OnMap(c[0], c[1])) TrackSetPreviewExits(MapCellAt(c[0], c[1]), 0);
  UpdateTrackTilesInRect(ex - 1, ey - 1, ex + 1, ey + 1, 1);
}

}  // namespace

// Builds the whole record in place from a pool id. The requested (x, y) only serves to find the
// corner; BuildingPlaceOnMap then stores the origin derived back from that corner.
void InitBuilding(Building* b, uint32_t id, int32_t x, int32_t y, int32_t type, int32_t preview, int32_t owner,
                  int32_t city, int32_t styleFlag) {
  RepaintHold hold;
  type = ClampBuildingType(type);
  const BuildingType& t = g_BuildingTypes[type];
  const uint8_t kind = t.kind;
  if (preview) {
    city = 0;
  } else {
    // Stations and previews are not counted; DestroyBuilding uses the same condition when it
    // counts down.
    if (kind != 0) ++g_GameState.building_counter;
    if (city <= 0) city = static_cast<int32_t>(CityAtCell(x, y, 0));
  }
  // Besides clearing old data, this gives the zeros that later steps rely on: destroyed, station,
  // lot_head and saved_tiles all start empty.
  std::memset(b, 0, sizeof *b);
  b->kind = kind;
  if (owner == -1) owner = 0;
  // In free edit everything but a station is ownerless, whatever owner was passed.
  if (kind != 0 && FreeEdit()) owner = 0;
  b->owner = static_cast<uint16_t>(owner);
  b->id = static_cast<uint16_t>(id);
  b->performance = 0.5f;
  b->reserved_value = 1.0f;
  b->entrance_x = b->entrance_y = -1;
  b->preview = static_cast<uint8_t>(preview);
  b->city = static_cast<uint16_t>(city);
  b->type = static_cast<uint8_t>(type);
  b->year_built = g_GameState.date.year;
  b->x = static_cast<int16_t>(x);
  b->y = static_cast<int16_t>(y);
  // Only stations choose a style here. The current company's follows styleFlag; others take the
  // nearest city's station style, or 0 without a city.
  if (kind == 0) {
    if (owner == g_CurrentCompanyId) {
      b->style = styleFlag == 1 ? 1 : 0;
    } else {
      const int32_t nearest = NearestCity(x, y);
      b->style = nearest > 0 ? GetCity(nearest)->station_style : 0;
    }
  }
  BuildingInitProductionTimers(b);
  b->corner_x = static_cast<int16_t>(BuildingCornerX(b, x));
  b->corner_y = static_cast<int16_t>(BuildingCornerY(b, y));
  b->main_x = static_cast<int16_t>(b->corner_x - t.mainCellI);
  b->main_y = static_cast<int16_t>(b->corner_y - t.mainCellJ);
  // The territory must be known before the station price below, whose rate modifier depends on it.
  // It stays 0 when the main cell is off the map.
  if (const MapCell* main = MapCellOnMap(b->main_x, b->main_y)) b->territory = main->territory;
  // Comes first among the map steps because it sets the bounds that LevelBuildingSite invalidates.
  BuildingPlaceOnMap(b);
  LevelBuildingSite(b);
  LayFields(b);
  AcquireBuildingImages(b);
  if (kind == 0) MakeStation(b, owner);
  if (!preview) {
    // Must follow MakeStation, because a station building refreshes its links through b->station.
    BuildingRefreshLinks(b);
    if (kind != 0)
      BuildingRecountStock(b, 1, 1);
    else if (StationIsLive(b->station))
      StationRecomputeSupplyDemand(GetStation(b->station));
  }
  RedrawAround(x - 4, y - 4, x + 4, y + 4);
  TileFlagsRefreshRect(x - 4, y - 4, x + 4, y + 4);
  if (!preview && kind == 0) {
    const double price =
        static_cast<double>(static_cast<float>(t.cost)) * GetRateModifier(kRateModifierStationCost, owner, 0, b->territory);
    // The scaled price is worked out in floating point and brought into int range here. The value
    // is kept on the building even when no company pays it.
    const int32_t value = SaturateToInt(price);
    if (owner && CompanyIsLive(owner)) CompanyPostBalance(GetCompany(owner), kBalanceStations, value);
    b->value = static_cast<uint32_t>(value);
  }
  if (!preview) AnnounceNewKind(b);
  JoinCity(b);
}

// Undoes InitBuilding. The record stays in the pool, marked destroyed, and a repeated call does no
// more than delete a station still attached when stationFlag is 0.
void DestroyBuilding(Building* b, int stationFlag) {
  if (b->destroyed) {
    if (b->station && stationFlag == 0) DeleteStation(b->station);
    return;
  }
  if (!b->preview && b->kind != 0) {
    --g_GameState.building_counter;
    if (b->owner && CompanyIsLive(b->owner)) CompanyBuySellIndustry(GetCompany(b->owner), b->id, 0);
  }
  RepaintHold hold;
  LeaveCity(b);
  StopBuildingSound(b);
  // The bounds come from BuildingPlaceOnMap, widened by one cell.
  if (!ShuttingDown) RedrawAround(b->min_x - 1, b->min_y - 1, b->max_x + 1, b->max_y + 1);
  // A damaged list from a file ends after as many steps as there are lots.
  uint32_t steps = PoolUsedCount(g_CargoLotPool);
  for (uint16_t at = b->lot_head; at && steps && CargoLotIsLive(at); --steps) {
    CargoLot* lot = GetCargoLot(at);
    // Read before the lot is changed or deleted, since both would lose the way to the rest of the
    // list.
    const uint16_t next = lot->next_of_source;
    lot->source = 0;
    lot->next_of_source = 0;
    // A lot with a carrier lives on without a source; one without a carrier is deleted with the
    // building.
    if (!lot->carrier) DeleteCargoLot(at);
    at = next;
  }
  b->lot_head = 0;
  BuildingTakeOffCells(b);
  if (b->station && StationIsLive(b->station)) {
    if (stationFlag)
      StationDestroy(GetStation(b->station), 1);
    else
      DeleteStation(b->station);
  }
  if (b->preview) {
    // Every station building has an entrance; at the map's edge it may lie
    // off the map (x -1) while its neighbours along the platform do not.
    if (b->kind == 0) ClearEntrancePreview(b);
  } else {
    RemoveBuildingLinks(b->id);
  }
  RestoreTilesUnderBuilding(b);
  RestoreChangedHeights(b);
  // The cells of a world being released are freed right after.
  if (g_WorldReleaseDepth == 0) TileFlagsRefreshRect(b->min_x - 1, b->min_y - 1, b->max_x + 1, b->max_y + 1);
  // One building holds one reference on its image set, so it is given back only while the flag is
  // still clear; a second release would take away another building's reference.
  if (!b->destroyed) ReleaseBuildingImages(b);
  b->destroyed = 1;
}

// Null when the cell is off the map, holds no building object, or refers to a building no longer
// live.
Building* BuildingAt(int32_t x, int32_t y) {
  const MapCell* cell = MapCellOnMap(x, y);
  if (!cell) return nullptr;
  const CellObject* node = CellObjectFind(*cell, kCellObjectBuilding);
  return node && BuildingIsLive(node->ref) ? GetBuilding(node->ref) : nullptr;
}

// Covers the whole bounding rectangle rather than the footprint. Removal goes by this building's
// id, so other buildings standing within the rectangle keep their entries.
void BuildingTakeOffCells(Building* b) {
  for (int32_t y = b->min_y; y <= b->max_y; ++y)
    for (int32_t x = b->min_x; x <= b->max_x; ++x)
      if (OnMap(x, y)) CellObjectRemove(*MapCellAt(x, y), kCellObjectBuilding, b->id);
}

// Stores the bounds, the front cell for each of the four map rotations and the origin, then enters
// the building on its cells. Bounds may reach past the map's edge; cell objects are inserted only
// on the map.
void BuildingPlaceOnMap(Building* b) {
  const BuildingType& t = TypeOf(b);
  int32_t minX = 9999, minY = 9999, maxX = 0, maxY = 0;
  const int32_t W = g_MapWidth, H = g_MapHeight;
  for (int rot = 0; rot < 4; ++rot) {
    int32_t best = 0, frontX = -1, frontY = -1;
    bool found = false;
    for (int r = 9; r >= 0; --r)
      for (int c = 9; c >= 0; --c) {
        const uint16_t flags = t.footprint[r][c];
        if (!(flags & kBoundCells)) continue;
        const int32_t mx = CellX(b, c), my = CellY(b, r);
        if (mx < minX) minX = mx;
        if (my < minY) minY = my;
        if (mx > maxX) maxX = mx;
        if (my > maxY) maxY = my;
        // Field cells widen the bounds but cannot be the front cell. Without a solid cell the
        // front stays at (-1, -1).
        if (!(flags & kSolidCells)) continue;
        int32_t score;
        // The sum of both terms picks the cell farthest forward in this rotation, and the extra 1
        // in 1001 breaks ties. In case 0, (12, 20) scores 32012 and (13, 19) scores 32013, so the
        // larger x wins.
        switch (rot) {
          case 0: score = mx * 1001 + my * 1000; break;
          case 1: score = my * 1001 + (W - mx) * 1000; break;
          case 2: score = (W - mx) * 1001 + (H - my) * 1000; break;
          default: score = (H - my) * 1001 + mx * 1000; break;
        }
        // The found flag lets the first solid cell in even when its score is not above 0, as can
        // happen for cells off the map.
        if (!found || score > best) {
          found = true;
          best = score;
          frontX = mx;
          frontY = my;
        }
      }
    b->front_x[rot] = static_cast<int16_t>(frontX);
    b->front_y[rot] = static_cast<int16_t>(frontY);
  }
  b->min_x = static_cast<int16_t>(minX);
  b->min_y = static_cast<int16_t>(minY);
  b->max_x = static_cast<int16_t>(maxX);
  b->max_y = static_cast<int16_t>(maxY);
  b->x = static_cast<int16_t>(BuildingOriginXOf(b, b->corner_x));
  b->y = static_cast<int16_t>(BuildingOriginYOf(b, b->corner_y));
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c) {
      const int32_t mx = CellX(b, c), my = CellY(b, r);
      if ((t.footprint[r][c] & kBoundCells) && OnMap(mx, my))
        CellObjectInsert(*MapCellAt(mx, my), kCellObjectBuilding, b->id);
    }
}

// Pulls the vertices under the site halfway towards a common height, which softens slopes rather
// than flattening them. A preview's old heights are recorded first.
void LevelBuildingSite(Building* b) {
  const BuildingType& t = TypeOf(b);
  int32_t vertices[4 * 100];
  int n = 0;
  // Vertex rows are one longer than cell rows. On a map 100 wide, cell (3, 2) starts at 3 + 2 *
  // 101 = 205, and its corners are 205, 206, 307 and 306.
  const int32_t offsets[4] = {0, 1, g_MapWidth + 2, g_MapWidth + 1};
  for (int r = 9; r >= 0; --r)
    for (int c = 9; c >= 0; --c) {
      const int32_t mx = CellX(b, c), my = CellY(b, r);
      if (!(t.footprint[r][c] & kLevelledCells) || !OnMap(mx, my)) continue;
      for (int32_t offset : offsets) {
        const int32_t v = mx + my * (g_MapWidth + 1) + offset;
        // Neighbouring cells share vertices. Each must enter once, or it would weigh more in the
        // average and be moved twice.
        bool seen = false;
        for (int i = 0; i < n && !seen; ++i) seen = vertices[i] == v;
        if (!seen) vertices[n++] = v;
      }
    }
  if (n == 0) return;
  int32_t sum = 0;
  for (int i = 0; i < n; ++i) sum += g_VertexHeights[vertices[i]].height;
  // The rounded average plus 1. Heights 4, 4, 5, 6 sum to 19, giving (19 + 2) / 4 + 1 = 6; halving
  // the way there turns them into 5, 5, 5, 6.
  const int32_t target = (sum + n / 2) / n + 1;
  if (b->preview)
    for (int i = 0; i < n; ++i) RecordChangedHeight(b, vertices[i]);
  for (int i = 0; i < n; ++i) SetVertexHeight(vertices[i], (g_VertexHeights[vertices[i]].height + target) >> 1, 0);
  g_ViewNotify.InvalidateMapRect(b->min_x - 1, b->min_y - 1, b->max_x + 1, b->max_y + 1);
}

void RecordChangedHeight(Building* b, int32_t vertex) {
  (void)b;
  // Entries past the capacity are dropped rather than written beyond the array.
  if (g_ChangedHeightCount >= kChangedHeightCapacity) return;
  g_ChangedHeights[g_ChangedHeightCount++] = {vertex, g_VertexHeights[vertex].height};
}

void RestoreChangedHeights(Building* b) {
  if (g_ChangedHeightCount == 0) return;
  // The recorded vertices are distinct, so the order of restoring does not matter. Emptying the
  // list afterwards lets the next preview start afresh.
  for (int i = 0; i < g_ChangedHeightCount; ++i) SetVertexHeight(g_ChangedHeights[i].vertex, g_ChangedHeights[i].height, 0);
  g_ViewNotify.InvalidateMapRect(b->min_x - 1, b->min_y - 1, b->max_x + 1, b->max_y + 1);
  g_ChangedHeightCount = 0;
}

// Adds the cell's present state to the front of the building's list; dx and dy count from the
// corner and run from -9 to 0. It must be called before the tile is altered.
void SaveTileUnderBuilding(Building* b, int32_t dx, int32_t dy) {
  const MapCell* cell = MapCellOnMap(b->corner_x + dx, b->corner_y + dy);
  if (!cell) return;
  SavedTileState saved;
  SavedTileStateFromCell(saved, *cell, dx, dy, b->saved_tiles);
  const uint32_t id = PoolAlloc(g_SavedTileStatePool, &saved);
  if (id) b->saved_tiles = static_cast<uint16_t>(id);
}

// Empties the saved list, newest record first. A record whose cell is off the map is freed without
// restoring anything, and the walk stops at an id that is no longer live.
void RestoreTilesUnderBuilding(Building* b) {
  if (!b->saved_tiles) return;
  // A damaged list from a file ends after as many steps as there are records.
  for (uint32_t steps = PoolUsedCount(g_SavedTileStatePool); b->saved_tiles && steps; --steps) {
    const uint16_t id = b->saved_tiles;
    if (!SavedTileStateIsLive(id)) break;
    const SavedTileState saved = *GetSavedTileState(id);
    if (MapCell* cell = MapCellOnMap(b->corner_x + saved.dx, b->corner_y + saved.dy))
      SavedTileStateRestoreCell(saved, *cell);
    b->saved_tiles = saved.next;
    DeleteSavedTileState(id);
  }
  b->saved_tiles = 0;
  // Crop terrain was blended into its surroundings, so the bounds and a one-cell border are tiled
  // again once the old tiles are back.
  if (FieldTerrainClass(b->kind))
    AutoTileTerrainRect(b->min_x - 1, b->min_y - 1, b->max_x - b->min_x + 3, b->max_y - b->min_y + 3);
}

// Image sets are shared and counted per type and style. The first building loads them and later
// ones only raise the count, so b->style must not change before ReleaseBuildingImages, which looks
// up the same slot.
void AcquireBuildingImages(Building* b) {
  const int type = ClampBuildingType(b->type);
  BuildingType& t = g_BuildingTypes[type];
  const int style = b->style < 6 ? b->style : 0;
  if (t.imageRefs[style] != 0) {
    ++t.imageRefs[style];
    return;
  }
  for (int r = 0; r < 4; ++r) {
    // Only rotations already in use are loaded. A failed load leaves its slot alone, yet the
    // reference is still counted.
    if (!g_RotationImagesLoaded[r]) continue;
    if (ImageList* set = LoadBuildingImageSet(type, r, style)) g_BuildingTypeImageSets[type][r][style] = set;
  }
  ++t.imageRefs[style];
}

void ReleaseBuildingImages(Building* b) {
  const int type = ClampBuildingType(b->type);
  BuildingType& t = g_BuildingTypes[type];
  const int style = b->style < 6 ? b->style : 0;
  // Keeps a release without a matching acquire from taking the count below zero.
  if (t.imageRefs[style] == 0) return;
  if (--t.imageRefs[style] != 0) return;
  for (int r = 0; r < 4; ++r) {
    ImageList*& set = g_BuildingTypeImageSets[type][r][style];
    if (set) ResRelease(set);
    // Cleared so that no pointer to a released set remains in the table.
    set = nullptr;
  }
}

void BuildingRefreshLinks(Building* b) {
  if (b->kind == 0) {
    if (StationIsLive(b->station)) StationRefreshLinks(GetStation(b->station));
  } else {
    RelinkBuilding(b->id);
  }
}

void BuildingRelinkCity(Building* b) {
  // The unlinking needs the old city id, so it comes before the new one is stored. When no city
  // covers the origin, JoinCity just clears the link.
  LeaveCity(b);
  b->city = static_cast<uint16_t>(CityAtCell(b->x, b->y, 0));
  JoinCity(b);
}

// A small world for the track tests: a 50 x 50 map (or of the size given) of plain land (terrain
// class 6) in territory 1, the track and terrain tables, and helpers to
// paint water, rivers and buildings and to add companies and trains.
#pragma once
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "platform/core/pool.h"
#include "scenario/game_file_header.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "world/buildings/building.h"
#include "world/map/cell_object.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"
#include "world/track/track.h"
#include "world/track/track_build.h"
#include "world/track/track_cost.h"
#include "world/track/track_route.h"
#include "world/track/track_shape.h"

struct TrackWorld {
  explicit TrackWorld(int32_t size = 50) {
    GameStateReset();
    g_GameState.economy_state = 2;
    WorldPoolsCreate();
    TerrainTablesInit();
    std::memcpy(savedShapes_, TrackShapeTable, sizeof savedShapes_);
    std::memcpy(savedShapesNoT_, TrackShapeTableNoT, sizeof savedShapesNoT_);
    TrackShapeTablesInit();
    MapGridCreate(size, size);
    MapGridResetContent();
    for (int32_t y = 0; y < g_MapHeight; ++y)
      for (int32_t x = 0; x < g_MapWidth; ++x) SetClass(x, y, 6);
    AddTerritory();
    g_RouteSearchScope = RouteSearchScope{};
    g_TrackBuildCompany = 0;
    g_TrackSingleTrack = 0;
    g_TrackElectrified = 0;
    g_TrackBridgeType = 1;
    g_TrackPieceCost = 2000;
    g_TrackElectrificationCost = 8000;
    g_RemovedTrackValue = 0;
  }
  ~TrackWorld() {
    g_RouteSearchScope = RouteSearchScope{};
    g_TrackBuildCompany = g_TrackSingleTrack = g_TrackElectrified = g_TrackBridgeType = 0;
    // Other fixtures run without the shape tables: leave them as found.
    std::memcpy(TrackShapeTable, savedShapes_, sizeof savedShapes_);
    std::memcpy(TrackShapeTableNoT, savedShapesNoT_, sizeof savedShapesNoT_);
    MapGridFree();
    WorldPoolsDestroy();
  }

  static MapCell* Cell(int32_t x, int32_t y) { return MapCellAt(x, y); }
  static TrackPiece* Piece(int32_t x, int32_t y) { return GetTrackPiece(Cell(x, y)->track_piece); }
  static void SetClass(int32_t x, int32_t y, int cls) {
    MapCellSetTerrain(*Cell(x, y), static_cast<uint16_t>(g_TerrainClasses[cls].groupStart[0]));
  }
  static void SetWater(int32_t x, int32_t y) { SetClass(x, y, kTerrainWater); }
  static void SetRiver(int32_t x, int32_t y) { Cell(x, y)->b1 |= kCellRiver; }

  // Rows of the map from (x0, y0): '~' water, 'r' river, 'h' a house, any
  // other character plain land.
  static void Paint(int32_t x0, int32_t y0, std::initializer_list<const char*> rows) {
    int32_t y = y0;
    for (const char* row : rows) {
      for (int32_t x = x0; *row; ++row, ++x) {
        if (*row == '~') SetWater(x, y);
        if (*row == 'r') SetRiver(x, y);
        if (*row == 'h') AddBuilding(x, y, 1, 3, 0);
      }
      ++y;
    }
  }

  // A building of the given kind and type row; a station building (kind 0)
  // gets a station.
  static uint32_t AddBuilding(int32_t x, int32_t y, uint8_t kind, uint8_t typeRow, int withStation) {
    Building b{};
    b.kind = kind;
    b.type = typeRow;
    if (withStation) {
      Station s{};
      b.station = static_cast<uint16_t>(PoolAlloc(g_StationPool, &s));
      GetStation(b.station)->id = b.station;
    }
    const uint32_t id = PoolAlloc(g_BuildingPool, &b);
    GetBuilding(id)->id = static_cast<uint16_t>(id);
    CellObjectInsert(*Cell(x, y), kCellObjectBuilding, id);
    return id;
  }

  static uint32_t AddTerritory() {
    Territory t{};
    const uint32_t id = PoolAlloc(g_TerritoryPool, &t);
    GetTerritory(id)->id = id;
    return id;
  }
  // A company chaired by a player, human or not, with rights everywhere.
  static uint32_t AddCompany(bool human) {
    static Player p;
    p = Player{};
    p.human = human ? 1 : 0;
    const uint32_t player = PoolAlloc(g_PlayerPool, &p);
    static Company c;
    c = Company{};
    c.chairman = player;
    c.track_access_everywhere = 1;
    c.train_access_everywhere = 1;
    for (auto& block : c.territories) block.access = 0x0F;
    const uint32_t id = PoolAlloc(g_CompanyPool, &c);
    GetCompany(id)->id = id;
    return id;
  }
  TrackShape savedShapes_[256];
  TrackShape savedShapesNoT_[256];

  static uint32_t AddTrain(uint8_t priority) {
    static Train t;
    t = Train{};
    t.priority = priority;
    const uint32_t id = PoolAlloc(g_TrainPool, &t);
    GetTrain(id)->id = id;
    return id;
  }
};

// The settings and globals the route search reads, as the route tests start
// them: no allowance flag or owner count, no computer companies acting, no
// line mode, single track, no map options.
inline void ResetRouteSearchSettings() {
  TrackAllowanceExceeded = 0;
  RouteCountOwner = 0;
  g_AiActingCounter = 0;
  g_TrackLineMode = 0;
  g_TrackSingleTrack = 1;
  g_RouteSearchFirstSlack = -1;
  g_RouteSearchLeastCostOffset = 0;
  std::memset(g_GameFileHeader.map_options, 0, sizeof g_GameFileHeader.map_options);
}

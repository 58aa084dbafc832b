#include "screens/main/camera.h"

#include "economy/company_assets.h"
#include "platform/backend/backend.h"
#include "render/map_view.h"
#include "render/render_cache.h"
#include "screens/panels/info_panel.h"
#include "screens/manager/screen_manager.h"
#include "sim/clock/game_tick.h"
#include "sim/trains/train_query.h"
#include "ui/control.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "render/tile_screen.h"
#include "world/map/vertex_index.h"

// FollowedTrain lives with the map views, whose moves clear it.

namespace {

constexpr int32_t kCellMiddle = 32;

bool TrainIsStalled(const Train* train) { return train->crashed || train->out_of_service || train->broken_down; }

// The cell of a station's building; false when the station or its building is gone.
bool StationCell(uint32_t station, int32_t* x, int32_t* y) {
  if (!StationIsLive(station)) return false;
  const uint32_t building = GetStation(station)->building;
  if (!BuildingIsLive(building)) return false;
  *x = GetBuilding(building)->x;
  *y = GetBuilding(building)->y;
  return true;
}

// The unit in the middle of a moving train, or its lead unit when it stands
// still after an incident; false when it has no unit.
bool TrainUnitPoint(const Train* train, int32_t* x, int32_t* y, int32_t* subX, int32_t* subY) {
  if (!TrainUnitIsLive(train->lead_unit)) return false;
  uint32_t unit = train->lead_unit;
  if (!TrainIsStalled(train)) {
    for (int32_t steps = (TrainCountUnits(train) - 1) / 2; steps > 0; --steps) {
      const uint32_t next = GetTrainUnit(unit)->next;
      if (!TrainUnitIsLive(next) || !GetTrainUnit(next)->placed) break;
      unit = next;
    }
  }
  const TrainUnit* u = GetTrainUnit(unit);
  *x = u->x;
  *y = u->y;
  *subX = u->sub_x;
  *subY = u->sub_y;
  return true;
}

// Where to look for a train off the map: its current station, else its
// company's first station, else the middle of the map.
bool TrainStandInCell(const Train* train, int32_t* x, int32_t* y) {
  uint32_t station = TrainCurrentStationId(train);
  if (station == 0) {
    const Company* company = CompanyIsLive(train->owner) ? GetCompany(train->owner) : nullptr;
    if (!company || company->station_count == 0) {
      *x = g_MapWidth / 2;
      *y = g_MapHeight / 2;
      return true;
    }
    station = CompanyStationNext(company, 0);
  }
  return StationCell(station, x, y);
}

// Full-resolution screen point over the terrain of a cell's sub-point, through
// the projected vertices of the view's rotation; flat while they are not
// projected, and for a cell off the map.
void ProjectCellPoint(MapView* view, int32_t x, int32_t y, int32_t subX, int32_t subY, int* px, int* py) {
  const int rotation = view->rotation & 3;
  ScreenVertex* vertices = g_RotationVertices[rotation];
  if (!vertices || !MapCellOnMap(x, y)) {
    TileToScreen(view, x, y, subX, subY, px, py);
    return;
  }
  // The corners are found with the row steps of the cell being painted.
  const PaintCellState painting = g_PaintCell;
  PaintCellSet(rotation, x, y);
  TilePointToScreenRotated(rotation, &vertices[VertexIndex(x, y, rotation)], subX, subY, px, py);
  g_PaintCell = painting;
}

// Scrolls the view so that a full-resolution screen point lies at (atX,
// atY) of it, at the view's zoom.
void ScrollPointTo(MapView* view, int px, int py, int32_t atX, int32_t atY) {
  int32_t shift = 7 - view->zoom;
  if (shift < 0) shift = 0;
  if (shift > 7) shift = 7;
  ScrollViewTo(view, (px >> shift) - atX, (py >> shift) - atY);
}

}  // namespace

void CameraCenterOn(MapView* view, uint32_t train, uint32_t station, int32_t x, int32_t y) {
  if (!view) return;
  int32_t cellX = x, cellY = y, subX = kCellMiddle, subY = kCellMiddle;
  int px = 0, py = 0;
  bool onCell = true;
  if (x != -1) {
    // the cell as given
  } else if (station != 0) {
    if (!StationCell(station, &cellX, &cellY)) return;
  } else if (train == 0) {
    onCell = false;
  } else {
    if (!TrainIsLive(train)) return;
    const Train* t = GetTrain(train);
    if (t->on_map) {
      if (!TrainUnitPoint(t, &cellX, &cellY, &subX, &subY)) return;
    } else if (!TrainStandInCell(t, &cellX, &cellY)) {
      return;
    }
  }
  if (onCell) ProjectCellPoint(view, cellX, cellY, subX, subY, &px, &py);
  // The camera's own scroll keeps the main view following its train.
  const uint32_t followed = FollowedTrain;
  ScrollPointTo(view, px, py, view->width / 2, view->height / 2);
  FollowedTrain = followed;
}

void CameraLookAtPanelObject(MapView* view, int32_t page, int32_t id) {
  if (!view || id <= 0) return;
  int32_t cellX = 0, cellY = 0;
  if (page == 3) {
    if (!StationCell(static_cast<uint32_t>(id), &cellX, &cellY)) return;
  } else if (page == 2) {
    if (!TrainIsLive(static_cast<uint32_t>(id))) return;
    const uint32_t lead = GetTrain(static_cast<uint32_t>(id))->lead_unit;
    if (!TrainUnitIsLive(lead)) return;
    cellX = GetTrainUnit(lead)->x;
    cellY = GetTrainUnit(lead)->y;
  } else {
    return;
  }
  int px = 0, py = 0;
  ProjectCellPoint(view, cellX, cellY, kCellMiddle, kCellMiddle, &px, &py);
  // The middle of the full-width main view, at the height its centre is
  // taken at when zooming and turning.
  ScrollPointTo(view, px, py, 512, 243);
}

void CameraUpdateFollow() {
  if (g_CurrentScreenMode != 1) return;
  if (FollowedTrain != 0) CameraCenterOn(MapViewOfData(FindGameViewData()), FollowedTrain, 0, -1, -1);
  const int32_t shown = TicksSince(BackendGetTicks(), InfoPanelShownAt);
  const int32_t id = g_InfoPanelObjectId;
  switch (InfoPanelPage) {
    case 1:
      if (Control* movie = UiFindControl(251)) MovieRefresh(movie, 1);
      break;
    case 2:
    case 3: {
      int32_t timeout = 5000;
      if (InfoPanelPage == 2 && id > 0 && TrainIsLive(static_cast<uint32_t>(id)) &&
          TrainIsStalled(GetTrain(static_cast<uint32_t>(id))))
        timeout = 12000;
      if (g_GameState.InfoPanelLock == 0 && shown > timeout) {
        InfoPanelShow(5, -1, 0, 0);
      } else {
        MapView* small = MapViewOfData(GameViewData(UiFindControl(254)));
        const uint32_t object = id > 0 ? static_cast<uint32_t>(id) : 0;
        if (InfoPanelPage == 2)
          CameraCenterOn(small, object, 0, -1, -1);
        else
          CameraCenterOn(small, 0, object, -1, -1);
      }
      break;
    }
    case 6:
    case 7:
      if (shown > 9000) InfoPanelShow(5, -1, 0, 0);
      break;
    default:
      break;
  }
}

/*
 * Keeps a train's route: the heap array of stops, the current stop index and the values that
 * depend on them. Adding a stop replaces the whole array, so a pointer from TrainGetStop must not
 * be kept across TrainAddStop. Changing the current stop resets the trip state and can validate
 * the route, which drops waypoints whose track is gone. A new train's route also goes through
 * TrainAddStop, stop by stop, whether copied from another train or built from stations.
 */
#include "sim/trains/train_route.h"

#include <cstdlib>
#include <cstring>

#include "economy/company.h"
#include "economy/company_assets.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/clock/sim_trace.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_commands.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_path.h"
#include "world/map/map_grid.h"
#include "world/state/game_data_access.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"

namespace {

constexpr int kTrainDetailScreen = 3;
constexpr int32_t kStopListRowsMessage = 145;
constexpr int32_t kFirstStopListText = 33001;
constexpr int32_t kLastStopListText = 33010;
constexpr int kNewStopCarKindAlternate = 38;

bool ShownOnDetailScreen(const Train* train) {
  return g_ViewNotify.CurrentScreenMode() == kTrainDetailScreen && g_SelectedTrainId == static_cast<int32_t>(train->id);
}

// A stop's place on the map: its waypoint cell or its station's anchor.
void StopPosition(const RouteStop* stop, int32_t* x, int32_t* y) {
  if (StopIsWaypoint(stop)) {
    *x = stop->waypoint_x;
    *y = stop->waypoint_y;
  } else if (StationIsLive(stop->station)) {
    *x = GetStation(stop->station)->x;
    *y = GetStation(stop->station)->y;
  } else {
    *x = *y = 0;
  }
}

// A cell off the map, one without a piece and one whose piece is no longer live all count as
// having no track.
bool CellHasTrack(int32_t x, int32_t y) {
  const MapCell* cell = MapCellOnMap(x, y);
  return cell && cell->track_piece && TrackPieceIsLive(cell->track_piece);
}

// The n-th (from 1) station of the pool, deleted ones included as the
// company's own count does; 0 when there are fewer.
uint32_t PoolStationNth(int32_t n) {
  // n is counted down to 0: for n = 2 the first station leaves 1 and the second is returned.
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id))
    if (--n == 0) return id;
  return 0;
}

}  // namespace

// Neither the array nor the index is checked: the train must have stops and index must be below
// stop_count.
RouteStop* TrainGetStop(Train* train, uint32_t index) {
  return static_cast<RouteStop*>(TrainStopArray(train->id)) + index;
}

RouteStop* TrainCurrentStop(const Train* train) {
  if (train->current_stop < 0 || train->current_stop >= train->stop_count) return nullptr;
  if (!TrainStopArray(train->id)) return nullptr;
  return TrainGetStop(const_cast<Train*>(train), static_cast<uint32_t>(train->current_stop));
}

Station* TrainStopStation(Train* train, uint32_t index) {
  const RouteStop* stop = TrainGetStop(train, index);
  if (StopIsWaypoint(stop) || !StationIsLive(stop->station)) return nullptr;
  return GetStation(stop->station);
}

void TrainAddStop(Train* train, int32_t index, const RouteStop* stopTemplate, uint32_t station, int waypoint,
                  int32_t x, int32_t y) {
  const uint32_t count = train->stop_count;
  // The current index is a signed byte: a longer route could not be run.
  if (count >= kMaxRouteStops) return;
  // An index equal to count appends; one outside 0..count puts the stop at the front.
  if (index < 0 || static_cast<uint32_t>(index) > count) index = 0;
  const uint32_t at = static_cast<uint32_t>(index);
  RouteStop* old = count ? TrainGetStop(train, 0) : nullptr;
  RouteStop* stops = static_cast<RouteStop*>(std::malloc((count + 1) * sizeof(RouteStop)));
  // No field of the train has changed yet, so a failed allocation leaves the route as it was.
  if (!stops) return;

  train->trip_time_factor = 2.0f;
  train->first_stop_departure = g_GameState.clock;
  train->last_stop_year = g_GameState.date.year;

  RouteStop stop{};
  if (stopTemplate) {
    // The template is taken whole: the station, waypoint, x and y arguments are ignored.
    stop = *stopTemplate;
  } else {
    // Without a template the stop starts as a copy of the one before it, cyclically: with 3 stops,
    // inserting at 0 or at 3 both copy stop 2.
    if (count)
      stop = old[(at + count - 1) % count];
    else if (FixedConsistOption())
      stop = g_GameState.stop_template;
    else if (StationMapOption(3))
      stop.flags = 3 << 4;
    // Only the waypoint bit is set anew; the other flags stay as inherited.
    stop.flags = static_cast<uint8_t>((stop.flags & ~kStopWaypoint) | (waypoint ? kStopWaypoint : 0));
    stop.station = static_cast<uint16_t>(station);
    stop.waypoint_x = static_cast<uint16_t>(x);
    stop.waypoint_y = static_cast<uint16_t>(y);
  }
  if (at) std::memcpy(stops, old, at * sizeof(RouteStop));
  stops[at] = stop;
  if (count > at) std::memcpy(stops + at + 1, old + at, (count - at) * sizeof(RouteStop));
  // The old array must live until here, since the inherited stop and both copies read from it.
  std::free(old);
  TrainStopArray(train->id) = stops;

  if (count == 0) {
    // The count has to be set first, because TrainSetCurrentStop returns at once for a train
    // without stops.
    train->stop_count = 1;
    TrainSetCurrentStop(train, 0, 1);
  } else {
    // Above common version 9004, inserting at 1 while the train heads for stop 2 makes the current
    // index 3; otherwise the index stays 2.
    train->stop_count = static_cast<uint8_t>(count + 1);
    // The train keeps heading for the same stop.
    if (train->current_stop >= index && NetGetCommonVersion() > 9004) ++train->current_stop;
  }
  // Reads the stop array and the count, so both must be in place by now.
  TrainComputeRouteLength(train);
  TrainUpdateConsistDisplay(train);

  if (static_cast<int32_t>(train->owner) == CurrentCompanyId() && ShownOnDetailScreen(train)) {
    g_ViewNotify.SfxPlay(kSoundAddStop, 0, 100, -1, 0);
    g_ViewNotify.RefreshTrainStopList(0, 1);
    for (int32_t text = kFirstStopListText; text <= kLastStopListText; ++text)
      g_ViewNotify.UiPostMessage(kStopListRowsMessage, text, 0, 0);
    g_ViewNotify.UiUpdateScreen(1, 0);
  }
}

void TrainSetCurrentStop(Train* train, int32_t index, int validate) {
  // Without stops there is no stop to head for.
  if (train->stop_count == 0) return;
  // An index out of range becomes 0, so with 3 stops asking for 3 wraps to the first.
  const int32_t i = index >= 0 && index < train->stop_count ? index : 0;
  // For an unchanged stop nothing is reset, and the route is not validated even when asked.
  if (train->current_stop == i) return;
  // A running wait ends with the change of stop, except in state 3 (kHaltNewTrain), where it is
  // kept.
  if (TrainUnitIsLive(train->lead_unit) && train->on_map && train->halt_state != 3) train->wait_until = 0;
  train->current_stop = static_cast<int8_t>(i);
  train->trip_estimate = 0;
  TrainResetCellStats(train);
  TrainRefreshPanelIfShown(train);
  train->no_route = 0;
  train->replan = 0;
  // The units keep their ring indexes: they are the cells the units stand on,
  // and planning changes the stop under a lead being placed or a running train.
  if (validate) TrainValidateRoute(train);
  TrainUpdateConsistDisplay(train);
  train->cached_load_minute = 0;
}

void TrainValidateRoute(Train* train) {
  SimTrace("TrainValidateRoute", static_cast<int32_t>(train->id));
  // The ring is set up when allocated and holding cells.
  if (!train->ring_allocated || train->ring_count == 0) return;
  train->no_route = 0;
  // Without a live lead unit on the map the ring is given up, and the waypoints are left
  // unchecked.
  if (!TrainUnitIsLive(train->lead_unit) || !train->on_map) {
    TrainRingFree(train);
    TrainUpdatePowerFlag(train);
    return;
  }
  // Runs from the last stop down, so a removal does not disturb the indexes still to be visited.
  for (int32_t i = static_cast<int32_t>(train->stop_count) - 1; i >= 0; --i) {
    const RouteStop* stop = TrainGetStop(train, static_cast<uint32_t>(i));
    if (StopIsWaypoint(stop) && !CellHasTrack(stop->waypoint_x, stop->waypoint_y))
      TrainRemoveStop(train, static_cast<uint32_t>(i));
  }
  // The ring keeps its cells where they are when stops go, so its head and
  // count need no carrying over.
  TrainUpdatePowerFlag(train);
}

int32_t g_RoutesNeedValidation = 0;

void TrainsValidateAllRoutes() {
  if (g_TrainPool)
    for (uint32_t n = 0; Train* t = TrainNth(n); ++n) TrainValidateRoute(t);
  g_RoutesNeedValidation = 0;
}

void TrainsMarkRoutesDirty() {
  if (!g_TrainPool) return;
  // Only marks the trains; TrainSetCurrentStop clears the mark when the stop changes.
  for (uint32_t n = 0; Train* t = TrainNth(n); ++n) t->replan = 1;
}

void TrainInitRoute(Train* train, uint32_t source) {
  // A train may not be its own source: the loop reads stop_count afresh, and it would grow with
  // each stop added, up to the route limit.
  if (source != 0 && source != train->id && TrainIsLive(source)) {
    for (uint32_t i = 0; i < GetTrain(source)->stop_count; ++i) {
      // Copied out: adding may move nothing of the source, but the stop
      // arrays are separate heap blocks either way.
      const RouteStop stop = *TrainGetStop(GetTrain(source), i);
      // Position i appends only if the train starts without stops; stops it already had would end
      // up behind the copies.
      TrainAddStop(train, static_cast<int32_t>(i), &stop, 0, 0, 0, 0);
    }
    return;
  }
  const Company* company = CompanyIsLive(train->owner) ? GetCompany(train->owner) : nullptr;
  const bool hasStations = company && CompanyStationNth(company, 1) != 0;
  RouteStop stop{};
  // A company without stations falls back on the first two of the whole pool, whoever owns them.
  stop.station = static_cast<uint16_t>(hasStations ? CompanyStationNth(company, 1) : PoolStationNth(1));
  stop.car_count = 2;
  const uint8_t kind = AlternateEconomy() ? kNewStopCarKindAlternate : 0;
  stop.car_list[0] = stop.car_list[1] = kind;
  TrainAddStop(train, 0, &stop, 0, 0, 0, 0);
  // A company with just one station gets a route of one stop, not a second stop at a station of
  // the pool.
  if (hasStations && CompanyStationNth(company, 2) == 0) return;
  stop.station = static_cast<uint16_t>(hasStations ? CompanyStationNth(company, 2) : PoolStationNth(2));
  TrainAddStop(train, 1, &stop, 0, 0, 0, 0);
}

void TrainCopyRoute(Train* train) {
  const uint32_t count = train->stop_count;
  // A route of fewer than two stops leaves the clipboard as it was.
  if (count < 2) return;
  const uint32_t n = count < kRouteClipboardStops ? count : kRouteClipboardStops;
  std::memcpy(g_GameState.route_clipboard, TrainGetStop(train, 0), n * sizeof(RouteStop));
  g_GameState.route_clipboard_count = n;
}

void TrainComputeRouteLength(Train* train) {
  const uint32_t count = train->stop_count;
  uint32_t length = 0;
  if (count > 1) {
    // The last leg leads back to the first stop, and each leg adds 8 to its distance: two stops 10
    // apart give 2 * (8 + 10) = 36. A stop whose station is gone is measured from (0, 0).
    for (uint32_t i = 0; i < count; ++i) {
      int32_t x0, y0, x1, y1;
      StopPosition(TrainGetStop(train, i), &x0, &y0);
      StopPosition(TrainGetStop(train, (i + 1) % count), &x1, &y1);
      length += 8u + static_cast<uint32_t>(DistanceI(x0, y0, x1, y1));
    }
  }
  train->route_length = length;
}

void TrainRefreshPanelIfShown(Train* train) {
  if (ShownOnDetailScreen(train)) g_ViewNotify.RefreshTrainPanel(1);
}

bool FixedConsistOption() { return FileHeaderBlock()[kHeaderFixedConsist] != 0; }

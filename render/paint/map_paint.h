// One paint of a map view: detail switches, background, the ground of the
// visible tiles back to front, and the map block's front walls.
#pragma once
#include <cstdint>

struct Bitmap;
struct MapView;

struct PaintSwitches {
  bool smooth_shading, textured, ramp_colours, untextured_fill, far_mode, animate, grid, grid_diagonal,
      cell_crosses, track_detail, electric_masts, ground_features, buildings, particles_and_trains, shadows,
      name_labels, sort, grade_labels, preview_labels, industry_overview, buildings_or_overview, tile_features,
      cargo_boxes, short_cargo_names;
  int32_t company_flags;
  int32_t building_shade;
};
extern PaintSwitches g_PaintSwitches;

// The paint in progress.
struct PaintState {
  MapView* view;
  int32_t rotation;
  int32_t shift;  // 7 - zoom
  int32_t offset_x, offset_y;  // world-screen to bitmap
  int32_t clip_x0, clip_y0, clip_x1, clip_y1;
  bool main_view, small_view;
  Bitmap* target;
  // Tiles walked in full; those outside, walked only because a building's
  // pictures can reach into the clip rectangle, queue those pictures alone.
  int32_t full_x0, full_y0, full_x1, full_y1;
};
extern PaintState g_Paint;

// Far out, the paint gathers in map order what each tile needs before its
// walk (see map_paint.cpp); off, each tile is read as the walk reaches it
// (the tests compare the two).
extern bool g_PaintFarGather;

// Set by the map pick: the paint looks for the object under a probe pixel.
extern uint32_t MapPickMode;
// A view painted as the info panel's small map (beside the view of control
// 254, found by id).
extern MapView* g_SmallMapView;

// The overview tool's sub-mode while it is the current construction tool (0
// industries, 1 station cargo boxes, 2-4 track detail), else -1. The tools
// belong to the main screen above the renderer, which installs this query;
// without it no overview is shown.
extern int32_t (*MapPaintOverviewSubMode)();
// What a city's label marks as served by a station (text 2916 after the
// name): the building under the pointer when it is a station building, and
// the city the station tool's preview would serve where it may be built (0
// for none). Both belong to the main screen's tools, which install these
// queries; without them no city is marked.
extern int32_t (*MapPaintHoveredBuilding)();
extern int32_t (*MapPaintStationToolCity)();

void MapPaintSetupDetail();
// The installed query's answer, -1 without one.
int32_t OverviewToolSubMode();
void DrawMapBackground();
void DrawMapEdgeWalls();
// Track labels; they queue into the draw list, which comes with the objects.
void QueueTrackGradeLabel();
void QueueTrackPreviewLabel();

// 1: the segment misses the rectangle; 2: it lies wholly beside it on the
// far side of the side flag and is replaced by the band of its y range;
// 0: clipped in place.
int ClipLineToRect(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, const int32_t rect[4], int sideFlag);

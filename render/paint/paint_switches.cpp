/*
 * Works out, once g_Paint holds the paint's shift, rotation and view flags, which details this
 * paint shows. MapPaintSetupDetail clears the shared switches and sets them from zoom limits and
 * flags in the settings words. A recent view move, a pick and an animation pass then take detail
 * away, in that order. The screens above take part through the query pointers, whose defaults
 * answer that there is nothing to show.
 */
#include "engine/draw_bounds.h"
#include "platform/backend/backend.h"
#include "render/map_view.h"
#include "render/paint/map_paint.h"
#include "scenario/settings.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/track/track_build.h"

PaintSwitches g_PaintSwitches = {};
uint32_t MapPickMode = 0;
MapView* g_SmallMapView = nullptr;
int32_t (*MapPaintOverviewSubMode)() = [] { return int32_t{-1}; };
int32_t (*MapPaintHoveredBuilding)() = [] { return int32_t{0}; };
int32_t (*MapPaintStationToolCity)() = [] { return int32_t{0}; };

namespace {
uint32_t G(int n) { return GameSettingsWord(n); }
}  // namespace

int32_t OverviewToolSubMode() { return MapPaintOverviewSubMode ? MapPaintOverviewSubMode() : -1; }

void MapPaintSetupDetail() {
  PaintSwitches& p = g_PaintSwitches;
  const uint32_t s = static_cast<uint32_t>(g_Paint.shift);
  const bool small = g_Paint.small_view;
  // Far needs the shift beyond both limits. With word 3 at 2 and word 13 at 4, shift 2 is
  // textured, shift 3 gets the untextured fill with ramp colours, and shift 5 is far.
  const bool far = s > G(3) && s > G(13);
  const int32_t overview = OverviewToolSubMode();
  // The clearing also gives short_cargo_names its false, as it is assigned only under the industry
  // overview.
  p = {};
  p.smooth_shading = s <= G(2);
  p.textured = s <= G(3);
  p.ramp_colours = !p.textured && !far;
  p.untextured_fill = !p.textured && s <= G(13);
  p.far_mode = far;
  p.animate = p.textured && s <= G(4) && G(14) != 0;
  p.grid = far || (!small && G(15) != 0);
  p.grid_diagonal = !small && G(16) != 0;
  p.cell_crosses = g_MapEditorFlag != 0 && s < 3;
  p.track_detail = s <= G(7) || small || (overview >= 2 && overview <= 4);
  p.electric_masts = p.track_detail && s < 2 && g_GameState.electric_track_cells > 0;
  p.ground_features = s <= G(5) || small;
  p.buildings = s <= G(6) || small;
  p.particles_and_trains = s <= G(8) || small;
  p.shadows = s <= G(9);
  p.name_labels = s <= G(11) && !small;
  p.company_flags = s < 3 ? static_cast<int32_t>(G(22)) : 0;
  p.sort = s < 3;
  p.grade_labels = G(30) != 0;
  p.preview_labels = s < 3 && g_TrackPreviewShown != 0;
  // The industry overview labels industries with their cargo instead of
  // naming things; far out the cargo names are short.
  p.industry_overview = g_Paint.main_view && overview == 0;
  if (p.industry_overview) {
    p.name_labels = false;
    p.short_cargo_names = s > 3;  // zoom below 4
  }
  static const int32_t kShade[4] = {16, 13, 11, 14};
  p.building_shade = kShade[g_Paint.rotation & 3];
  p.cargo_boxes = overview == 1;
  // For two seconds after a move the main view falls back to the plain ramp fill; a move time of 0
  // counts as no move.
  if (G(12) && g_Paint.main_view && LastViewMoveTime != 0 && BackendGetTicks() - LastViewMoveTime < 2000) {
    p.textured = p.grade_labels = p.preview_labels = p.ground_features = p.smooth_shading = false;
    p.ramp_colours = p.untextured_fill = true;
  }
  if (MapPickMode) p.company_flags = 0, p.shadows = p.ground_features = p.name_labels = false;
  if (AnimationPass) p.sort = p.ground_features = false;
  // The two combined switches come last so that they follow the cuts above.
  p.buildings_or_overview = p.buildings || p.industry_overview;
  p.tile_features = p.ground_features || p.electric_masts || p.grade_labels || p.preview_labels;
}

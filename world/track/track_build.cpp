/*
 * Prices, previews and builds a stretch of track. A request is checked, its settings are published
 * in globals, the old preview is cleared and a route is searched; then the terrain is shaped under
 * a height journal before pieces are laid, graded and priced. A preview keeps its journal and
 * rectangle so that clearing it can restore the heights and remove the preview exits. A real build
 * commits the heights, charges the company, puts lifted trains back and refreshes station networks
 * and train routes. Previews run at once on the local machine, while requests for real builds go
 * through the command queue.
 */
#include "world/track/track_build.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "economy/ai/ai_players.h"
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/text_ids.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/trains/train.h"
#include "sim/trains/train_move.h"
#include "sim/trains/train_path.h"
#include "sim/trains/train_route.h"
#include "sim/trains/train_units.h"
#include "world/buildings/station_networks.h"
#include "world/map/grades.h"
#include "world/map/map_grid.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_heights.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/selections.h"
#include "world/state/view_notify.h"
#include "world/track/track.h"
#include "world/track/track_bed.h"
#include "world/track/track_drawing.h"
#include "world/track/track_route.h"
#include "world/track/track_shape.h"
#include "world/track/track_step.h"

int32_t g_TrackBuildCompany = 0;
// These settings are globals because the piece-making calls take the bridge type and
// electrification from them; they must be published before a route is searched or laid.
int32_t g_TrackSingleTrack = 0;
int32_t g_TrackElectrified = 0;
int32_t g_TrackBridgeType = 0;
// Set only while a requested preview is being built, and 0 again afterwards.
int32_t g_TrackLineMode = 0;

int32_t g_TrackPreviewShown = 0;
// Cell bounds of the preview shown, both ends included. The minimum above the maximum means that
// there is none.
int32_t g_TrackPreviewRect[4] = {9999, 9999, -1, -1};
int32_t g_TrackLastQuotedCost = 0;

namespace {

constexpr int32_t kMaxRouteEntries = 9999;
constexpr int kTerrainModifier = 10;
constexpr float kHeightUnitCost = 600.0f;
constexpr int kTrackAssetItem = 3;
constexpr int kAllowanceOption = 3;  // map option 4
constexpr int32_t kCostText = 154;
constexpr int32_t kAllowanceText = 3322;
constexpr int32_t kDragTexts[2] = {kTextLineBreak, 225};
constexpr int32_t kRectReach = 20;
constexpr uint32_t kStationsRegroupedAtOnce = 19;
constexpr int kNetworksDeferredAfter = 9006;
// Keeps the stored grade within the signed 8-bit field, which ends at 127.
constexpr uint8_t kGradeCap = 120;

// Values in units of 8 dollars, held in 16 bits: they stop at the ends
// instead of wrapping.
uint16_t Eighths(int64_t dollars, int64_t onTop = 0) {
  // Negative amounts round down, so -9 dollars are -2 units, while 100 dollars are 12. The units
  // in onTop are added before the clamp, so a sum past 65535 stays at 65535.
  const int64_t units = (dollars >= 0 ? dollars / 8 : -((-dollars + 7) / 8)) + onTop;
  return static_cast<uint16_t>(units < 0 ? 0 : units > 65535 ? 65535 : units);
}

// One route cell copied out of the search result: back and forward are directions 0 to 7, kind is
// the bridge kind and stage the water stage, both 0 for plain track.
struct RouteTile {
  int32_t x, y, back, forward, kind, stage, cost;
};

// Copies the route into plain order so that the search's own arrays can be freed. Without a cost
// array the cells cost 0.
std::vector<RouteTile> ReadRoute(const RouteSearch& route, const int32_t* costs) {
  std::vector<RouteTile> tiles;
  for (int32_t i = 0; i < route.count; ++i) {
    // The arrays may be used as a ring: with a capacity of 100, entry 103 is read from slot 3.
    const int32_t at = route.capacity > 0 ? i % route.capacity : i;
    const uint16_t f = route.flags[at];
    tiles.push_back({route.xs[at], route.ys[at], route.back[at] & 7, route.forward[at] & 7,
                     RouteEntryBridgeKind(f), RouteEntryWaterStage(f), costs ? costs[at] : 0});
  }
  return tiles;
}

// Results of the shaping calls are ignored on purpose of the flow here: where existing track holds
// a corner, the bed keeps that height and the build goes on.
void ShapeBed(const std::vector<RouteTile>& t) {
  const size_t n = t.size();
  // The first pass levels the edges and smooths; the other two only smooth again, which spreads a
  // height difference further along the route. The last cell has no step of its own.
  for (int pass = 0; pass < 3; ++pass)
    for (size_t i = 0; i + 1 < n; ++i) TrackBedShapeStep(t[i].x, t[i].y, t[i].forward, 0, pass == 0);
  // Runs after the smoothing, which would otherwise move the levelled ends again. Writing i + 1 <
  // n instead of i < n - 1 keeps an empty route from wrapping the unsigned count.
  for (size_t i = 1; i + 1 < n; ++i) {
    // Stage 1 opens a water span, and the next cell of stage 3 closes it.
    if (t[i].stage == 1) {
      for (size_t j = i + 1; j < n; ++j) {
        if (t[j].stage != 3) continue;
        TrackBedLevelSpanEnds(t[i].x, t[i].y, t[i].forward, t[j].x, t[j].y);
        break;
      }
    } else if (t[i].kind == 1 || t[i].kind == 4 || t[i].kind == 6) {
      // The far end of a bridge is the next cell on a diagonal and the second next on a straight:
      // from entry 4 that is 5 or 6.
      const size_t j = i + ((t[i].forward & 1) ? 1 : 2);
      // A bridge whose partner lies beyond the route ends the levelling.
      if (j >= n || t[j].kind == 0) break;
      TrackBedLevelSpanEnds(t[i].x, t[i].y, t[i].forward, t[j].x, t[j].y);
    }
  }
}

// A train taken off the map during the build, with the place of its lead unit, from which it is
// put back once the track is finished.
struct LiftedTrain {
  uint32_t id;
  int32_t x, y, ring;
};

// The first train listed on the piece that is not lifted yet; 0 when none.
uint32_t NextTrainToLift(const TrackPiece& piece, const std::vector<LiftedTrain>& lifted) {
  // The walk takes at most as many steps as there are entries in use, so a list that loops back on
  // itself still ends.
  uint32_t steps = PoolUsedCount(g_TrackTrainEntryPool);
  for (uint32_t at = piece.train_list; at && steps && TrackTrainEntryIsLive(at); --steps) {
    const TrackTrainEntry& e = *GetTrackTrainEntry(at);
    at = e.next;
    if (!e.train || !TrainIsLive(e.train)) continue;
    bool seen = false;
    for (const LiftedTrain& l : lifted) seen = seen || l.id == e.train;
    if (!seen) return e.train;
  }
  return 0;
}

// Takes every train off the piece's track before it becomes double track.
// Lifting a train drops all its entries, the one after it too when its route
// turns back on this piece, so each search starts again at the list's head.
void LiftTrains(const TrackPiece& piece, std::vector<LiftedTrain>* lifted) {
  for (uint32_t id; (id = NextTrainToLift(piece, *lifted)) != 0;) {
    // The halt state is read before the train is halted and then stored as the pending state; read
    // later, it could be the state of this halt.
    Train* train = GetTrain(id);
    const uint8_t state = train->halt_state;
    TrainSetHalt(train, 1, 1, 1);
    train->pending_halt_state = state;
    TrainLiftFromMap(train);
    LiftedTrain l{id, 0, 0, 0};
    // Without a live lead unit the place stays 0, 0 with ring 0.
    if (train->lead_unit && TrainUnitIsLive(train->lead_unit)) {
      const TrainUnit& u = *GetTrainUnit(train->lead_unit);
      l.x = u.x;
      l.y = u.y;
      l.ring = u.ring_index;
    }
    // Recording the train also ends the caller's loop, since the search skips trains already in
    // this list.
    lifted->push_back(l);
  }
}

void SetPreviewDouble(TrackPiece& p, bool on) {
  p.flags = static_cast<uint8_t>(on ? p.flags | kTrackPreviewDouble : p.flags & ~kTrackPreviewDouble);
}

void PlaceTile(const RouteTile& t, uint8_t exits, int32_t company, bool dry, std::vector<LiftedTrain>* lifted) {
  MapCell* cell = MapCellAt(t.x, t.y);
  // A bridge cell with built track of another owner is left as it is, apart from losing its
  // preview double flag. A piece with preview exits alone does not stop the build.
  if (t.kind != 0 && cell->track_piece) {
    TrackPiece& p = *GetTrackPiece(cell->track_piece);
    if (p.owner != company && p.exits != 0) {
      p.flags &= static_cast<uint8_t>(~kTrackPreviewDouble);
      return;
    }
  }
  if (!dry) {
    CreateTrackPiece(cell, exits, t.kind, t.stage, company, 1);
    if (!cell->track_piece) return;
    TrackPiece& p = *GetTrackPiece(cell->track_piece);
    // Double track is laid only off water spans and not for plain track on a river bridge cell.
    // Pieces already double are skipped, so their trains need not be lifted.
    if (!g_TrackSingleTrack && t.stage == 0 && (t.kind != 0 || !(cell->b2 & kCellRiverBridge)) &&
        !(p.flags & kTrackDouble)) {
      LiftTrains(p, lifted);
      TrackSetDouble(cell, 1);
    }
    return;
  }
  CreateTrackPieceB(cell, exits, t.kind, t.stage);
  if (!cell->track_piece) return;
  TrackPiece& p = *GetTrackPiece(cell->track_piece);
  // Water spans and type-1 bridges preview as single track. Plain track on a river bridge cell
  // meets none of these branches and keeps the flag it had.
  if (t.stage != 0)
    SetPreviewDouble(p, false);
  else if (t.kind == 0 ? !(cell->b2 & kCellRiverBridge) : g_TrackBridgeType != 1)
    SetPreviewDouble(p, !g_TrackSingleTrack);
  else if (t.kind != 0)
    SetPreviewDouble(p, false);
}

// The company's price of one unit of height change.
int32_t TerrainUnitPrice(int32_t company) {
  return SaturateToInt(static_cast<float>(GetRateModifier(kTerrainModifier, company, 0, 0)) * kHeightUnitCost);
}

// A build's price as the status line and the cash tests read it.
int32_t QuotedPrice(int64_t total) {
  return static_cast<int32_t>(total > INT32_MAX ? INT32_MAX : total < INT32_MIN ? INT32_MIN : total);
}

// Each unit of height change costs the company's terrain rate; a vertex's
// cost is shared among the track cells around it.
int64_t TerrainCost(int32_t company, const CellBounds& route, bool dry) {
  // The returned total is the full price of the height changes. The shares written to the pieces
  // only spread it over cells, and their rounding does not alter it.
  const int32_t unit = TerrainUnitPrice(company);
  const bool border = route.x0 - 1 < 0 || route.y0 - 1 < 0 || route.x1 >= g_MapWidth - 1 || route.y1 >= g_MapHeight - 1;
  const HeightJournal& j = g_HeightJournal;
  int64_t total = 0;
  for (size_t i = 0; i < j.vertices.size(); ++i) {
    const int32_t v = j.vertices[i];
    // Old height against present height: an entry that began at 4, rose to 7 and fell back to 6
    // counts 2, not 5.
    const int32_t delta = std::abs(g_VertexHeights[v].height - j.oldHeights[i]);
    if (delta == 0) continue;
    total += delta;
    // Vertices are numbered row by row: in a grid 101 wide, vertex 205 is column 3 of row 2.
    const int32_t vx = v % g_VertexGridWidth, vy = v / g_VertexGridWidth;
    // Near the map's edge, a change on an outer vertex is still in the total but is booked to no
    // piece.
    if (border && !(vx > 0 && vx < g_MapWidth - 1 && vy > 0 && vy < g_MapHeight - 1)) continue;
    MapCell* around[4];
    int count = 0;
    // Visits the four cells that meet at the vertex, so the array of four cannot overflow.
    for (int32_t cy = vy - 1; cy <= vy; ++cy) {
      for (int32_t cx = vx - 1; cx <= vx; ++cx) {
        MapCell* c = MapCellOnMap(cx, cy);
        // A preview shares the cost among cells with preview track, a real build among cells with
        // built track, which may include track that was there before.
        if (c && c->track_piece && (dry ? (c->b6 & kCellTrackPreview) : (c->b2 & kCellTrack))) around[count++] = c;
      }
    }
    if (count == 0) continue;
    // A change of 3 at a unit price of 600 between two cells gives 900 dollars each, stored as 112
    // units. The product is taken in 64 bits.
    const int64_t share = static_cast<int64_t>(delta) * unit / count;
    for (int k = 0; k < count; ++k) {
      TrackPiece& p = *GetTrackPiece(around[k]->track_piece);
      if (dry)
        p.preview_cost = Eighths(share, p.preview_cost);
      else
        p.book_value = Eighths(share, p.book_value);
    }
  }
  return total * unit;
}

// Widens the track bounds from the cells within 20 of the given one and never shrinks them. The
// company's bounds take in only cells with its own built track; the game's take in the whole
// scanned rectangle. Without a live company only the game's bounds grow.
void GrowTrackRects(int32_t company, int32_t x0, int32_t y0) {
  int32_t ax0 = x0 - kRectReach, ay0 = y0 - kRectReach, ax1 = x0 + kRectReach, ay1 = y0 + kRectReach;
  if (!ClampRectToMap(&ax0, &ay0, &ax1, &ay1)) return;
  Company* c = company > 0 && CompanyIsLive(static_cast<uint32_t>(company)) ? GetCompany(company) : nullptr;
  for (int32_t y = ay0; y <= ay1; ++y) {
    for (int32_t x = ax0; x <= ax1; ++x) {
      const MapCell& cell = *MapCellAt(x, y);
      if (c && (cell.b2 & kCellTrack) && cell.track_piece && GetTrackPiece(cell.track_piece)->owner == company) {
        if (x < c->track_min_x) c->track_min_x = x;
        if (y < c->track_min_y) c->track_min_y = y;
        if (x > c->track_max_x) c->track_max_x = x;
        if (y > c->track_max_y) c->track_max_y = y;
      }
      // A packed record: its fields are written in place, never by pointer.
      if (x < g_GameState.track_bounds[0]) g_GameState.track_bounds[0] = x;
      if (y < g_GameState.track_bounds[1]) g_GameState.track_bounds[1] = y;
      if (x > g_GameState.track_bounds[2]) g_GameState.track_bounds[2] = x;
      if (y > g_GameState.track_bounds[3]) g_GameState.track_bounds[3] = y;
    }
  }
}

// Cuts the added text to the room left, keeping one byte for the terminator; a full buffer stays
// unchanged.
void Append(char* dest, size_t destSize, const char* more) {
  const size_t used = std::strlen(dest);
  if (used + 1 < destSize) std::strncat(dest, more, destSize - used - 1);
}

}  // namespace

// The bridge type is masked to three bits, which hold the range 0 to 7 that a build accepts, so it
// cannot spill into the other flags.
uint8_t BuildTrackCommandFlags(int32_t singleTrack, int32_t electrified, int32_t bridgeType, int32_t lineMode) {
  return static_cast<uint8_t>((singleTrack ? kBuildTrackSingle : 0) | (electrified ? kBuildTrackElectrified : 0) |
                              ((bridgeType & 7) << kBuildTrackBridgeShift) | (lineMode ? kBuildTrackLineMode : 0));
}

char* TrackCostStatusText(char* dest, size_t destSize, int32_t cost, int32_t newCells) {
  char money[32];
  FormatMoney(money, sizeof money, 1, 11, cost);
  if (g_GameFileHeader.map_options[kAllowanceOption]) {
    const Company* c = CurrentCompany();
    // The allowance as it would be after this build, so it can show below zero. Without a current
    // company it starts from 0.
    const int64_t left = static_cast<int64_t>(c ? c->track_cells_remaining : 0) - newCells;
    char number[32];
    FormatNumber(number, sizeof number, 1, 10, 1, static_cast<double>(left));
    FormatText(dest, destSize, "%1 %2   (%3:  %4)", GetText(kCostText), money, GetText(kAllowanceText), number);
  } else {
    FormatText(dest, destSize, "%s %s", GetText(kCostText), money);
  }
  if (g_ViewNotify.TrackDragActive())
    for (int32_t id : kDragTexts) Append(dest, destSize, GetText(id));
  return dest;
}

namespace {

// Whether a build's arguments are in range (they come from commands of peers
// and files), and the goal of a single-cell request.
bool BuildArgumentsAccepted(int32_t x0, int32_t y0, int32_t* x1, int32_t* y1, int32_t startDir, int32_t endDir,
                            int bridgeType) {
  if (!g_MapCells || !MapCellOnMap(x0, y0)) return false;
  // A goal x of -1, or a goal equal to the start, asks for one step. It needs a real start
  // direction, as the goal is looked up from it; longer routes may pass -1.
  const bool singleCell = *x1 == -1 || (*x1 == x0 && *y1 == y0);
  if (startDir < (singleCell ? 0 : -1) || startDir > 7 || endDir < -1 || endDir > 7 || bridgeType < 0 ||
      bridgeType > 7)
    return false;
  if (singleCell) {
    *x1 = x0 + TrackDx[startDir];
    *y1 = y0 + TrackDy[startDir];
  }
  return true;
}

void PublishBuildSettings(int singleTrack, int electrified, int bridgeType) {
  g_TrackBridgeType = bridgeType;
  g_TrackElectrified = electrified ? 1 : 0;
  g_TrackSingleTrack = singleTrack ? 1 : 0;
}

// A build's route: its cells, the price of its track and the part of it that
// changes existing track, and the steps that need new track.
struct BuildRoute {
  std::vector<RouteTile> tiles;
  int32_t cost = 0, extra = 0, newCells = 0;
};
// The start direction goes to the search reversed, so 1 becomes 5, while -1 is passed on
// unchanged. A route without cells counts as a failure.
bool SearchBuildRoute(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir, int32_t endDir,
                      BuildRoute* out) {
  RouteSearch route;
  int32_t* cellCosts = nullptr;
  const int32_t found =
      TrackBuildRoute(x0, y0, x1, y1, &route, kMaxRouteEntries, 1, 0, nullptr, startDir < 0 ? -1 : (startDir + 4) & 7,
                      endDir, company, &out->cost, &out->extra, 0, &cellCosts, 0, 0, &out->newCells);
  if (found && route.count != 0) out->tiles = ReadRoute(route, cellCosts);
  // The cells are copied by now. Both results are released on failure too.
  std::free(cellCosts);
  RouteSearchFree(&route);
  return found && route.count != 0;
}

}  // namespace

// Finds what a real build would cost without laying track: it shapes the bed, counts the height
// changes and takes them back. A preview on show is cleared and not restored. On failure the price
// is 0.
int32_t TrackBuildPrice(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                        int32_t endDir, int singleTrack, int electrified, int bridgeType, int32_t* price) {
  *price = 0;
  if (!BuildArgumentsAccepted(x0, y0, &x1, &y1, startDir, endDir, bridgeType)) return 0;
  PublishBuildSettings(singleTrack, electrified, bridgeType);
  // The build clears the preview first too; its heights are in the journal.
  ClearTrackPreview(0, 1);
  BuildRoute r;
  if (!SearchBuildRoute(company, x0, y0, x1, y1, startDir, endDir, &r)) return 0;
  // The bed is shaped before any track is laid, and laying changes no
  // height: the journal then holds what the build pays for earthworks.
  HeightJournalBegin();
  ShapeBed(r.tiles);
  int64_t units = 0;
  const HeightJournal& j = g_HeightJournal;
  for (size_t i = 0; i < j.vertices.size(); ++i)
    units += std::abs(g_VertexHeights[j.vertices[i]].height - j.oldHeights[i]);
  *price = QuotedPrice(r.cost + units * TerrainUnitPrice(company));
  // Puts the terrain back, so pricing leaves the heights as they were when shaping began.
  HeightJournalUndo();
  return 1;
}

// Returns 0 when the arguments are refused or no route is found, in both cases before any terrain
// is shaped. With dryRun it leaves a preview, otherwise finished track.
int32_t BuildTrack(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir, int32_t endDir,
                   int dryRun, int singleTrack, int electrified, int bridgeType) {
  if (!BuildArgumentsAccepted(x0, y0, &x1, &y1, startDir, endDir, bridgeType)) return 0;
  const bool dry = dryRun != 0;
  PublishBuildSettings(singleTrack, electrified, bridgeType);

  CellBounds old;
  if (dry && g_TrackPreviewShown) {
    // Replacing one preview by another skips the tile rebuild in between; the old bounds are kept
    // and join the redraw at the end.
    old = CellBounds{g_TrackPreviewRect[0], g_TrackPreviewRect[1], g_TrackPreviewRect[2], g_TrackPreviewRect[3]};
    ClearTrackPreview(0, 0);
  } else {
    ClearTrackPreview(0, 1);
  }

  BuildRoute r;
  if (!SearchBuildRoute(company, x0, y0, x1, y1, startDir, endDir, &r)) {
    // No new preview follows, so the area of the cleared one has to be rebuilt here.
    if (!old.Empty()) {
      UpdateTrackTilesInRect(old.x0 - 1, old.y0 - 1, old.x1 + 1, old.y1 + 1, 1);
      g_ViewNotify.InvalidateMapRect(old.x0 - 1, old.y0 - 1, old.x1 + 1, old.y1 + 1);
    }
    return 0;
  }
  const std::vector<RouteTile>& tiles = r.tiles;
  const int32_t cost = r.cost, extra = r.extra, newCells = r.newCells;

  HeightJournalBegin();
  ShapeBed(tiles);

  CellBounds placed;
  std::vector<LiftedTrain> lifted;
  const size_t n = tiles.size();
  for (size_t i = 0; i < n; ++i) {
    const RouteTile& t = tiles[i];
    placed.Add(t.x, t.y);
    // The first cell gets only its exit forward and the last only its exit back; cells between get
    // both.
    const uint8_t exits = i == 0 ? TrackBit(t.forward) : i + 1 == n ? TrackBit(t.back)
                                                                      : TrackBit(t.forward) | TrackBit(t.back);
    PlaceTile(t, exits, company, dry, &lifted);
  }

  // A second loop, because the bed is final and the route's pieces have been placed by now.
  for (const RouteTile& t : tiles) {
    const MapCell& cell = *MapCellAt(t.x, t.y);
    if (!cell.track_piece) continue;
    TrackPiece& p = *GetTrackPiece(cell.track_piece);
    const float grade =
        static_cast<float>(TrackGradeBetweenExits(MapVertexIndex(t.x, t.y), t.back, t.forward)) * 1000.0f;
    // The sign is dropped, so climbs and descents store alike; 200 is stored as 120.
    const int32_t g = std::abs(SaturateToInt(grade));
    // The dry run leaves the grade of built track alone: clearing the
    // preview gives the piece back as it was.
    if (!dry || p.exits == 0) p.grade = static_cast<int8_t>(g > kGradeCap ? kGradeCap : g);
    // A real build adds to the book value the piece already has, while a preview replaces its
    // cost.
    if (!dry) {
      p.book_value = Eighths(t.cost, p.book_value);
    } else {
      p.preview_cost = Eighths(t.cost);
      // Directions 1 and 5 get the flag when the view rotation is even, 3 and 7 when it is odd;
      // straight track never does.
      const bool hint = (t.forward & 1) && ((t.forward >> 1) & 1) == (g_ViewNotify.PaintRotation() & 1);
      p.flags = static_cast<uint8_t>(hint ? p.flags | kTrackPreviewDiagonal : p.flags & ~kTrackPreviewDiagonal);
    }
  }

  // Comes after the loop above because it adds shares to the preview costs which that loop sets,
  // and while the journal still holds the old heights.
  const int64_t total = cost + TerrainCost(company, placed, dry);
  const int32_t quoted = QuotedPrice(total);
  // A preview only stops recording, so that clearing it can undo the heights; a real build makes
  // them permanent.
  if (dry)
    HeightJournalStop();
  else
    HeightJournalCommit();

  if (dry && g_AiActingCounter == 0) {
    char text[256];
    g_ViewNotify.UiSetStatusText(TrackCostStatusText(text, sizeof text, quoted, newCells), 2, 0, 1, 1);
  }

  // Covers the old preview and the new cells together, widened by one cell because neighbours
  // share the moved vertices.
  CellBounds redraw = placed;
  redraw.Add(old);
  UpdateTrackTilesInRect(redraw.x0 - 1, redraw.y0 - 1, redraw.x1 + 1, redraw.y1 + 1, dry ? 1 : 0);
  g_ViewNotify.InvalidateMapRect(redraw.x0 - 1, redraw.y0 - 1, redraw.x1 + 1, redraw.y1 + 1);
  g_TrackLastQuotedCost = quoted;

  // A build with no price and no change to existing track is not posted.
  if (!dry && (quoted != 0 || extra != 0)) {
    if (company > 0 && CompanyIsLive(static_cast<uint32_t>(company))) {
      Company* c = GetCompany(company);
      CompanyPostBalance(c, kTrackAssetItem, quoted);
      // Subtracts as unsigned numbers so that an extreme count wraps instead of being a signed
      // overflow.
      c->track_cells_remaining =
          static_cast<int32_t>(static_cast<uint32_t>(c->track_cells_remaining) - static_cast<uint32_t>(newCells));
    }
    GrowTrackRects(company, x0, y0);
  }
  // Trains go back only now, when their track is double and the terrain is settled. One that is no
  // longer live is passed over.
  for (const LiftedTrain& l : lifted)
    if (TrainIsLive(l.id)) TrainStepLeadUnit(GetTrain(l.id), l.x, l.y, l.ring);

  if (!dry) {
    // With newer common versions and more than 19 stations the regrouping is only requested;
    // otherwise it is done here.
    if (NetGetCommonVersion() > kNetworksDeferredAfter && PoolUsedCount(g_StationPool) > kStationsRegroupedAtOnce)
      g_StationNetworksUpdateRequest = 1;
    else
      UpdateStationNetworks();
    TrainsValidateAllRoutes();
    TrainsMarkRoutesDirty();
  } else {
    g_TrackPreviewShown = 1;
    // Kept for the next clearing, which searches this rectangle for preview cells.
    g_TrackPreviewRect[0] = placed.x0;
    g_TrackPreviewRect[1] = placed.y0;
    g_TrackPreviewRect[2] = placed.x1;
    g_TrackPreviewRect[3] = placed.y1;
  }
  return 1;
}

// A preview answers with the result of the build itself. For a real build, 1 means only that the
// command was submitted, and the company is the current one, not the argument.
int32_t RequestBuildTrack(int32_t company, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t startDir,
                          int32_t endDir, int dryRun, int singleTrack, int electrified, int bridgeType,
                          int lineMode) {
  if (dryRun) {
    g_TrackLineMode = lineMode ? 1 : 0;
    const int32_t result =
        BuildTrack(company, x0, y0, x1, y1, startDir, endDir, 1, singleTrack, electrified, bridgeType);
    g_TrackLineMode = 0;
    return result;
  }
  // The real build runs on every peer, through the command queue.
  (void)company;
  CmdBuildTrack command;
  CommandInit(&command, kCmdBuildTrack);
  command.company = static_cast<int8_t>(g_CurrentCompanyId);
  command.x0 = static_cast<int16_t>(x0);
  command.y0 = static_cast<int16_t>(y0);
  command.x1 = static_cast<int16_t>(x1);
  command.y1 = static_cast<int16_t>(y1);
  command.start_direction = static_cast<int16_t>(startDir);
  command.end_direction = static_cast<int16_t>(endDir);
  command.flags = BuildTrackCommandFlags(singleTrack, electrified, bridgeType, lineMode);
  CommandSubmit(&command.header);
  return 1;
}

void ClearTrackPreview(int redrawScreen, int rebuildTiles) {
  if (!g_TrackPreviewShown) return;
  // Copied first because the shared rectangle is emptied before the function ends.
  int32_t x0 = g_TrackPreviewRect[0], y0 = g_TrackPreviewRect[1], x1 = g_TrackPreviewRect[2],
          y1 = g_TrackPreviewRect[3];
  // Marked as drawn now, with the preview: its labels stand above their
  // cells, beyond the map's far edge where no cell's drawing reaches, and
  // the drawing after the clearing no longer covers them.
  if (g_MapCells && x0 <= x1 && y0 <= y1)
    g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  g_TrackPreviewShown = 0;
  // Heights go back before the tiles are rebuilt, so that the rebuilt tiles show the old terrain.
  HeightJournalUndo();
  if (g_MapCells && x0 <= x1 && y0 <= y1) {
    int32_t cx0 = x0, cy0 = y0, cx1 = x1, cy1 = y1;
    // The scan uses a clamped copy; the redraw calls keep the full bounds.
    if (ClampRectToMap(&cx0, &cy0, &cx1, &cy1)) {
      for (int32_t y = cy0; y <= cy1; ++y) {
        for (int32_t x = cx0; x <= cx1; ++x) {
          MapCell* cell = MapCellAt(x, y);
          if (!(cell->b6 & kCellTrackPreview)) continue;
          TileOverlayRemoveLayer(x, y, kOverlayTrackPreview, 0);
          TileOverlayRemoveLayer(x, y, kOverlayTrackPreview + 1, 0);
          // Removes the piece too, unless it has built exits.
          TrackSetPreviewExits(cell, 0);
        }
      }
    }
    if (rebuildTiles) {
      UpdateTrackTilesInRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 1);
      g_ViewNotify.InvalidateMapRect(x0 - 1, y0 - 1, x1 + 1, y1 + 1);
    }
    g_ViewNotify.UiRedrawControlsOfType(kGameViewControls, x0 - 1, y0 - 1, x1 + 1, y1 + 1);
  }
  g_TrackPreviewRect[0] = g_TrackPreviewRect[1] = 9999;
  g_TrackPreviewRect[2] = g_TrackPreviewRect[3] = -1;
  if (redrawScreen) g_ViewNotify.UiUpdateScreen(1, 0);
}

// Tries directions by numeric distance from the wanted one, the lower first on a tie: for 3 the
// order is 3, 2, 4, 1, 5, 0, 6, 7. When none is allowed, the wanted one is returned, so the result
// can still be a blocked direction.
int32_t PickFreeDirection(int32_t company, MapView* view, int32_t x, int32_t y, int32_t screenX, int32_t screenY) {
  const int32_t wanted = g_ViewNotify.ScreenPointDirection(view, x, y, screenX, screenY);
  bool rejected[8] = {};
  for (int tries = 0; tries < 8; ++tries) {
    int32_t best = -1;
    for (int32_t d = 0; d < 8; ++d)
      if (!rejected[d] && (best < 0 || std::abs(d - wanted) < std::abs(best - wanted))) best = d;
    if (TrackStepAllowedFor(company, x, y, best, best, 1, 1, 0, 0)) return best;
    rejected[best] = true;
  }
  return wanted;
}

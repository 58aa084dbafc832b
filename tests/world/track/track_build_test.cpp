#include "world/track/track_build.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "render/map_view.h"
#include "scenario/game_file_header.h"
#include "screens/tools/build_tools.h"
#include "sim/commands/command_queue.h"
#include "tests/support/projected_vertices.h"
#include "tests/support/world_hash.h"
#include "tests/world/track/track_world.h"
#include "world/map/tile_overlay.h"
#include "world/map/vertex_heights.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/track/track_drawing.h"

namespace {

struct SearchResult {
  int32_t found = 0, cost = 0, newCells = 0;
};

class TrackBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(g_GameFileHeader.map_options, 0, sizeof g_GameFileHeader.map_options);
    TrackDragActive = 0;
    company = static_cast<int32_t>(world.AddCompany(true));
    g_CurrentCompanyId = company;
    GetCompany(company)->balance[0] = 1e7;
    // A company in play: the command that builds is taken only for one.
    GetCompany(company)->active = 1;
    ActiveCompanyAdd(static_cast<uint32_t>(company));
    // A real build goes through the command queue.
    CommandPoolsCreate();
  }
  void TearDown() override {
    ClearTrackPreview(0, 0);
    CommandPoolsDestroy();
    ActiveCompanyRemove(static_cast<uint32_t>(company));
    g_CurrentCompanyId = -1;
  }
  // The route search's own price of a route, as the build runs it.
  SearchResult Search(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int singleTrack = 0) {
    g_TrackBridgeType = 0;
    g_TrackElectrified = 0;
    g_TrackSingleTrack = singleTrack;
    RouteSearch route;
    SearchResult r;
    int32_t* costs = nullptr;
    int32_t extra = 0;
    r.found = TrackBuildRoute(x0, y0, x1, y1, &route, 9999, 1, 0, nullptr, -1, -1, company, &r.cost, &extra, 0, &costs,
                              0, 0, &r.newCells);
    std::free(costs);
    RouteSearchFree(&route);
    return r;
  }
  static uint8_t Exits(int32_t x, int32_t y) {
    const TrackPiece* p = TrackWorld::Piece(x, y);
    return p ? p->exits : 0;
  }
  static uint8_t PreviewExits(int32_t x, int32_t y) {
    const TrackPiece* p = TrackWorld::Piece(x, y);
    return p ? p->preview_exits : 0;
  }
  static void Bumpy() {
    for (int32_t vy = 0; vy <= g_MapHeight; ++vy)
      for (int32_t vx = 0; vx <= g_MapWidth; ++vx)
        SetVertexHeight(MapVertexIndex(vx, vy), (vx * 7 + vy * 13) % 23 - 11, 0);
    Settle();
  }
  // The derived cell flags as every rebuild leaves them.
  static void Settle() {
    UpdateTrackTilesInRect(0, 0, g_MapWidth - 1, g_MapHeight - 1, 0);
    TileFlagsRefreshRect(0, 0, g_MapWidth - 1, g_MapHeight - 1);
  }
  // Heights rising by step a row from row 2 to row 10, level beyond.
  static void SlopeSouth(int32_t step) {
    for (int32_t vy = 0; vy <= g_MapHeight; ++vy)
      for (int32_t vx = 0; vx <= g_MapWidth; ++vx)
        SetVertexHeight(MapVertexIndex(vx, vy), step * (vy < 2 ? 2 : vy > 10 ? 10 : vy), 0);
  }
  static int64_t JournalChange() {
    int64_t total = 0;
    for (size_t i = 0; i < g_HeightJournal.vertices.size(); ++i)
      total += std::abs(g_VertexHeights[g_HeightJournal.vertices[i]].height - g_HeightJournal.oldHeights[i]);
    return total;
  }
  TrackWorld world;
  int32_t company = 0;
};

}  // namespace

TEST_F(TrackBuild, DryRunPreviewsAndPricesAndClearingGivesTheWorldBack) {
  Bumpy();
  const SearchResult s = Search(5, 5, 12, 9);
  ASSERT_TRUE(s.found);
  const uint64_t before = cdv_test::WorldContentHash();
  EXPECT_EQ(RequestBuildTrack(company, 5, 5, 12, 9, -1, -1, 1, 0, 0, 0, 0), 1);
  EXPECT_TRUE(g_TrackPreviewShown);
  EXPECT_EQ(g_TrackPreviewRect[0], 5);
  EXPECT_EQ(g_TrackPreviewRect[3], 9);
  EXPECT_TRUE(g_HeightJournal.open);  // kept for the preview
  EXPECT_EQ(g_TrackLastQuotedCost, s.cost + JournalChange() * 600);
  EXPECT_NE(PreviewExits(5, 5), 0);
  EXPECT_EQ(Exits(5, 5), 0);
  EXPECT_NE(cdv_test::WorldContentHash(), before);
  ClearTrackPreview(0, 1);
  EXPECT_FALSE(g_TrackPreviewShown);
  EXPECT_EQ(g_TrackPreviewRect[2], -1);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

TEST_F(TrackBuild, SecondDryRunRestoresTheFirstsTerrainAndNoRouteClearsThePreview) {
  Bumpy();
  const uint64_t before = cdv_test::WorldContentHash();
  ASSERT_EQ(BuildTrack(company, 5, 5, 12, 9, -1, -1, 1, 0, 0, 0), 1);
  ASSERT_EQ(BuildTrack(company, 20, 20, 25, 20, -1, -1, 1, 0, 0, 0), 1);
  EXPECT_EQ(PreviewExits(5, 5), 0);  // the first preview is gone
  EXPECT_EQ(g_TrackPreviewRect[0], 20);
  ClearTrackPreview(0, 1);
  EXPECT_EQ(cdv_test::WorldContentHash(), before);

  ASSERT_EQ(BuildTrack(company, 5, 5, 12, 9, -1, -1, 1, 0, 0, 0), 1);
  const int32_t quoted = g_TrackLastQuotedCost;
  TrackWorld::Paint(29, 29, {"~~~", "~~~", "~~~"});
  Settle();
  EXPECT_EQ(BuildTrack(company, 5, 5, 30, 30, -1, -1, 1, 0, 0, 0), 0);
  EXPECT_FALSE(g_TrackPreviewShown);
  EXPECT_EQ(g_TrackLastQuotedCost, quoted);
  for (int32_t y = 29; y <= 31; ++y)
    for (int32_t x = 29; x <= 31; ++x) TrackWorld::SetClass(x, y, 6);
  Settle();
  EXPECT_EQ(cdv_test::WorldContentHash(), before);
}

TEST_F(TrackBuild, RealBuildLaysPaysAndGrowsTheRectangles) {
  const SearchResult s = Search(10, 10, 14, 10, 1);
  ASSERT_TRUE(s.found);
  Company* c = GetCompany(company);
  c->track_cells_remaining = 100;
  c->track_min_x = c->track_min_y = 9999;
  c->track_max_x = c->track_max_y = -1;
  g_GameState.track_bounds[0] = g_GameState.track_bounds[1] = 9999;
  g_GameState.track_bounds[2] = g_GameState.track_bounds[3] = -1;
  const double cash = c->balance[0];
  ASSERT_EQ(RequestBuildTrack(company, 10, 10, 14, 10, -1, -1, 0, 1, 0, 0, 0), 1);
  CommandRunDue();  // the clock runs the queued command in a running game
  EXPECT_EQ(Exits(10, 10), 0x04);
  EXPECT_EQ(Exits(12, 10), 0x44);
  EXPECT_EQ(Exits(14, 10), 0x40);
  EXPECT_FALSE(g_TrackPreviewShown);
  EXPECT_FALSE(g_HeightJournal.open);
  EXPECT_EQ(g_TrackLastQuotedCost, s.cost);  // flat land: the route's own price
  EXPECT_DOUBLE_EQ(c->balance[0], cash - s.cost);
  EXPECT_EQ(c->track_cells_remaining + 0, 100 - s.newCells);
  EXPECT_EQ(c->track_min_x + 0, 10);
  EXPECT_EQ(c->track_max_x + 0, 14);
  EXPECT_EQ(g_GameState.track_bounds[0] + 0, 0);  // every cell within 20 of the start
  EXPECT_EQ(g_GameState.track_bounds[2] + 0, 30);
  EXPECT_FALSE(TrackWorld::Piece(12, 10)->flags & kTrackDouble);
  EXPECT_GT(TrackWorld::Piece(12, 10)->book_value + 0, 0);
}

// The price a build is held to before it runs: on bumpy land the track and
// the earthworks of its bed, as the dry run quotes it and the build pays it,
// found without a trace in the world (the preview it clears aside).
TEST_F(TrackBuild, ThePriceIsTheQuoteAndWhatTheBuildPays) {
  Bumpy();
  const uint64_t before = cdv_test::WorldFullHash();
  int32_t price = -1;
  ASSERT_EQ(TrackBuildPrice(company, 5, 5, 12, 9, -1, -1, 0, 0, 0, &price), 1);
  EXPECT_EQ(cdv_test::WorldFullHash(), before);
  EXPECT_FALSE(g_HeightJournal.open);
  ASSERT_EQ(BuildTrack(company, 5, 5, 12, 9, -1, -1, 1, 0, 0, 0), 1);
  EXPECT_GT(price, Search(5, 5, 12, 9).cost);  // earthworks are priced
  EXPECT_EQ(price, g_TrackLastQuotedCost);
  // With the preview shown, pricing clears it as the build does (the
  // preview's pieces leave their trace in the pool's order alone).
  const uint64_t content = cdv_test::WorldContentHash();
  ClearTrackPreview(0, 1);
  const uint64_t cleared = cdv_test::WorldContentHash();
  ASSERT_EQ(BuildTrack(company, 5, 5, 12, 9, -1, -1, 1, 0, 0, 0), 1);
  ASSERT_EQ(cdv_test::WorldContentHash(), content);
  ASSERT_EQ(TrackBuildPrice(company, 5, 5, 12, 9, -1, -1, 0, 0, 0, &price), 1);
  EXPECT_FALSE(g_TrackPreviewShown);
  EXPECT_EQ(cdv_test::WorldContentHash(), cleared);
  const double cash = GetCompany(company)->balance[0];
  ASSERT_EQ(BuildTrack(company, 5, 5, 12, 9, -1, -1, 0, 0, 0, 0), 1);
  EXPECT_DOUBLE_EQ(GetCompany(company)->balance[0], cash - price);
  // No route, or arguments out of range: no price.
  TrackWorld::Paint(29, 29, {"~~~", "~~~", "~~~"});
  Settle();
  EXPECT_EQ(TrackBuildPrice(company, 5, 5, 30, 30, -1, -1, 0, 0, 0, &price), 0);
  EXPECT_EQ(price, 0);
  EXPECT_EQ(TrackBuildPrice(company, 8, 8, 12, 8, -1, -2, 0, 0, 0, &price), 0);
}

TEST_F(TrackBuild, SingleCellClickPlacesTwoHalves) {
  ASSERT_EQ(BuildTrack(company, 5, 5, 5, 5, 2, -1, 0, 1, 0, 0), 1);
  EXPECT_EQ(Exits(5, 5), 0x04);
  EXPECT_EQ(Exits(6, 5), 0x40);
  // A single-cell request needs its direction; out-of-range ones do nothing.
  EXPECT_EQ(BuildTrack(company, 8, 8, -1, -1, -1, -1, 0, 1, 0, 0), 0);
  EXPECT_EQ(BuildTrack(company, 8, 8, 12, 8, 8, -1, 0, 1, 0, 0), 0);
  EXPECT_EQ(BuildTrack(company, 8, 8, 12, 8, -1, -2, 0, 1, 0, 0), 0);
  EXPECT_EQ(TrackWorld::Cell(8, 8)->track_piece + 0, 0);
}

TEST_F(TrackBuild, GradesAreCappedAndAbsolute) {
  struct Case {
    int32_t step, y0, y1, grade;
  } cases[] = {{30, 4, 8, 120}, {10, 8, 4, 50}};
  for (const Case& c : cases) {
    SlopeSouth(c.step);
    ASSERT_EQ(BuildTrack(company, 5, c.y0, 5, c.y1, -1, -1, 0, 1, 0, 0), 1);
    EXPECT_EQ(TrackWorld::Piece(5, 6)->grade + 0, c.grade);
    for (int32_t y = 3; y <= 9; ++y) SetTrackDirections(TrackWorld::Cell(5, y), 0, 0, 1);
  }
}

TEST_F(TrackBuild, DoubleTrackOverAStandingTrainLiftsItAndPutsItBack) {
  ASSERT_EQ(BuildTrack(company, 10, 10, 14, 10, -1, -1, 0, 1, 0, 0), 1);
  const uint32_t trainId = world.AddTrain(1);
  Train* train = GetTrain(trainId);
  train->halt_state = 2;
  train->on_map = 1;
  TrackTrainEntry entry{};
  entry.train = static_cast<uint16_t>(trainId);
  TrackWorld::Piece(12, 10)->train_list = static_cast<uint16_t>(PoolAlloc(g_TrackTrainEntryPool, &entry));
  ASSERT_EQ(BuildTrack(company, 10, 10, 14, 10, -1, -1, 0, 0, 0, 0), 1);
  EXPECT_TRUE(TrackWorld::Piece(12, 10)->flags & kTrackDouble);
  train = GetTrain(trainId);
  EXPECT_EQ(train->halted + 0, 1);
  EXPECT_EQ(train->pending_halt_state + 0, 2);
  // Lifted off the map; this train has no units, so putting it back finds no
  // lead unit to step onto its cell and it stays off.
  EXPECT_EQ(train->on_map + 0, 0);
}

TEST_F(TrackBuild, CommandFlagsAndStatusText) {
  EXPECT_EQ(BuildTrackCommandFlags(1, 1, 5, 1), 0x02 | 0x04 | (5 << 3) | 0x40);
  EXPECT_EQ(BuildTrackCommandFlags(0, 0, 9, 0), 1 << 3);  // three bits of bridge type
  char text[256];
  const std::string plain = TrackCostStatusText(text, sizeof text, 5000, 4);
  GetCompany(company)->track_cells_remaining = 2;
  g_GameFileHeader.map_options[3] = 1;
  const std::string limited = TrackCostStatusText(text, sizeof text, 5000, 4);
  EXPECT_NE(limited.find("(:  -2)"), std::string::npos) << limited;
  EXPECT_EQ(limited.rfind(plain.substr(0, plain.size()), 0), 0u);
  TrackDragActive = 1;
  g_GameFileHeader.map_options[3] = 0;
  const std::string dragging = TrackCostStatusText(text, sizeof text, 5000, 4);
  EXPECT_EQ(dragging.rfind(plain, 0), 0u);
  TrackDragActive = 0;
}

TEST_F(TrackBuild, PickFreeDirectionTakesTheNearestAllowedDirection) {
  ProjectAllRotationsForTest();
  MapView view{};
  view.zoom = 7;
  view.width = 640;
  view.height = 480;
  view.visible_x1 = g_MapWidth - 1;
  view.visible_y1 = g_MapHeight - 1;
  // The pointer lies towards direction 1 within cell (5, 5).
  EXPECT_EQ(PickFreeDirection(company, &view, 5, 5, 58, 352), 1);
  // Water ahead in directions 1 and 0: 2 is as near as 0 and 0 is refused.
  TrackWorld::Paint(5, 4, {"~~"});
  EXPECT_EQ(PickFreeDirection(company, &view, 5, 5, 58, 352), 2);
  for (int r = 0; r < 4; ++r) RenderBuffersFree(r);
}

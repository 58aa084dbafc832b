#include "world/track/track_step.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/world/track/track_world.h"

namespace {

// Track of company 1.
void Lay(int32_t x, int32_t y, uint8_t exits) { CreateTrackPiece(TrackWorld::Cell(x, y), exits, 0, 0, 1, 1); }

class TrackSteps : public ::testing::Test {
 protected:
  TrackWorld world_;
  uint32_t company_ = TrackWorld::AddCompany(true);
};

// Each case in a world of its own, with company 1.
struct StepCase {
  const char* what;
  std::function<void()> setup;
  std::function<bool()> step;
  bool allowed;
};

void RunCases(std::initializer_list<StepCase> cases) {
  for (const StepCase& c : cases) {
    TrackWorld world;
    TrackWorld::AddCompany(true);
    c.setup();
    EXPECT_EQ(c.step(), c.allowed) << c.what;
  }
}

}  // namespace

TEST(TrackStepCases, LandWaterGroundAndBuildings) {
  auto none = [] {};
  auto east = [] { return TrackStepAllowed(10, 10, 2, 6, 0, 0, 0, 0); };
  auto eastOverWater = [] { return TrackStepAllowed(10, 10, 2, 6, 0, 0, 0, 1); };
  RunCases({
      {"empty land", none, east, true},
      {"into water", [] { TrackWorld::SetWater(11, 10); }, east, false},
      {"into water on a water span", [] { TrackWorld::SetWater(11, 10); }, eastOverWater, true},
      {"into a house", [] { TrackWorld::Paint(11, 10, {"h"}); }, east, false},
      {"ground flag on one cell", [] { TrackWorld::Cell(11, 10)->b3 |= kCellGroundFlag; }, east, true},
      {"ground flag on both cells",
       [] {
         TrackWorld::Cell(10, 10)->b3 |= kCellGroundFlag;
         TrackWorld::Cell(11, 10)->b3 |= kCellGroundFlag;
       },
       east, false},
      {"off the map", none, [] { return TrackStepAllowed(49, 10, 2, 6, 0, 0, 0, 0); }, false},
      {"off the map at a corner", none, [] { return TrackStepAllowed(0, 0, 7, 3, 0, 0, 0, 0); }, false},
      {"a right-angle bend", [] { Lay(10, 10, 0x01); }, east, false},
      {"a gentle bend", [] { Lay(10, 10, 0x40); }, [] { return TrackStepAllowed(10, 10, 3, 7, 0, 0, 0, 0); }, true},
      {"the neighbour's track would bend at a right angle", [] { Lay(11, 10, 0x01); }, east, false},
      {"out of a river cell without a bridge", [] { TrackWorld::SetRiver(10, 10); }, east, false},
      {"a river bridge that runs another way", [] {
         Lay(10, 10, 0x11);
         TrackWorld::Cell(10, 10)->b2 |= kCellRiverBridge;
       }, east, false},
      {"a river bridge along the step", [] {
         Lay(10, 10, 0x44);
         TrackWorld::Cell(10, 10)->b2 |= kCellRiverBridge;
       }, east, true},
      {"into a water span that runs another way", [] {
         Lay(11, 10, 0x11);
         TrackWorld::Cell(11, 10)->b3 |= kCellWaterSpan;
       }, east, false},
      {"a bridge over water keeps to its line", [] { Lay(10, 10, 0x45); },
       [] { return TrackStepAllowed(10, 10, 2, 6, 0, 0, 1, 1); }, false},
      {"a diagonal water span squeezed past track", [] { Lay(11, 10, 0x44); },
       [] { return TrackStepAllowed(10, 10, 1, 5, 0, 0, 0, 1); }, false},
      {"a diagonal water span in the clear", none, [] { return TrackStepAllowed(10, 10, 1, 5, 0, 0, 0, 1); }, true},
      {"out of a station along its track", [] {
         Lay(10, 10, 0x44);
         TrackWorld::Cell(10, 10)->b6 |= kCellStation;
       }, east, true},
      {"out of a station across its track", [] {
         Lay(10, 10, 0x11);
         TrackWorld::Cell(10, 10)->b6 |= kCellStation;
       }, [] { return TrackStepAllowed(10, 10, 1, 5, 0, 0, 0, 0); }, false},
      {"into a station cell without track", [] { TrackWorld::Cell(11, 10)->b6 |= kCellStation; }, east, false},
  });
}

// Preview exits count unless left out.
TEST_F(TrackSteps, PreviewExitsCountUnlessIgnored) {
  TrackSetPreviewExits(TrackWorld::Cell(10, 10), 0x01);
  EXPECT_FALSE(TrackStepAllowed(10, 10, 2, 6, 0, 0, 0, 0));
  EXPECT_TRUE(TrackStepAllowed(10, 10, 2, 6, 0, 1, 0, 0));
}

// A straight river runs north-south through column 20; a river bends from
// north to east in (30, 20).
TEST_F(TrackSteps, BridgesCrossRiversNeverAlong) {
  TrackWorld::Paint(20, 18, {"r", "r", "r", "r", "r"});
  TrackWorld::Paint(30, 19, {"r", "rr"});
  struct Case {
    int x, y, d, bridgeKind;
    bool allowed;
  } cases[] = {
      {20, 20, 2, 2, true},  {20, 20, 6, 2, true},  {20, 20, 1, 4, false}, {20, 20, 0, 2, false},
      {30, 20, 1, 7, true},  {30, 20, 5, 7, true},  {30, 20, 3, 7, false}, {30, 20, 7, 7, false},
      {30, 20, 2, 7, false}, {30, 20, 5, 4, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TrackStepAllowed(c.x, c.y, c.d, (c.d + 4) % 8, 0, 0, c.bridgeKind, 0), c.allowed)
        << c.x << "," << c.y << " d " << c.d;
  // A river that meets itself from three sides cannot be crossed.
  TrackWorld::SetRiver(29, 20);
  EXPECT_FALSE(TrackStepAllowed(30, 20, 1, 5, 0, 0, 7, 0));
}

// A diagonal step that passes a house beside it needs the track to run that
// way already; a station building of an odd type row lets it pass.
TEST(TrackStepCases, DiagonalsPastBuildings) {
  auto northEast = [] { return TrackStepAllowed(10, 10, 1, 5, 0, 0, 0, 0); };
  RunCases({
      {"nothing beside", [] {}, northEast, true},
      {"a house to the east", [] { TrackWorld::Paint(11, 10, {"h"}); }, northEast, false},
      {"a house to the north", [] { TrackWorld::Paint(10, 9, {"h"}); }, northEast, false},
      {"a house, track already that way", [] {
         TrackWorld::Paint(11, 10, {"h"});
         Lay(10, 10, 0x22);
       }, northEast, true},
      {"a station building of an odd row", [] { TrackWorld::AddBuilding(11, 10, 0, 5, 1); }, northEast, true},
      {"a station building of an even row", [] { TrackWorld::AddBuilding(11, 10, 0, 4, 1); }, northEast, false},
      {"a station building without its station", [] { TrackWorld::AddBuilding(11, 10, 0, 5, 0); }, northEast,
       false},
  });
}

// Joining a straight from the side makes a T-junction: fine on the way, not
// at the goal.
TEST_F(TrackSteps, NoTJunctionAtTheGoal) {
  Lay(11, 10, 0x11);
  EXPECT_TRUE(TrackStepAllowed(10, 10, 2, 6, 0, 0, 0, 0));
  EXPECT_FALSE(TrackStepAllowed(10, 10, 2, 6, 1, 0, 0, 0));
  g_RouteSearchScope.goalX = 11;
  g_RouteSearchScope.goalY = 10;
  EXPECT_FALSE(TrackStepAllowed(10, 10, 2, 6, 0, 0, 0, 0));
}

TEST_F(TrackSteps, TerritoryRightsOfTheCompany) {
  const uint32_t land = TrackWorld::AddTerritory();
  TrackWorld::Cell(11, 10)->territory = static_cast<uint8_t>(land);
  const uint32_t computer = TrackWorld::AddCompany(false);
  struct Case {
    uint32_t company;
    uint8_t access;
    int waterStage;
    bool allowed;
  } cases[] = {
      {company_, 0, 0, false}, {company_, 0, 1, true},  // over water
      {company_, 2, 0, true},  {computer, 2, 0, false},  // without train rights only for people
      {computer, 3, 0, true},  {company_, 1, 0, false},
  };
  for (const Case& c : cases) {
    Company& record = *GetCompany(c.company);
    record.track_access_everywhere = 0;
    record.territories[land].access = c.access;
    if (c.waterStage) TrackWorld::SetWater(11, 10);
    EXPECT_EQ(TrackStepAllowedFor(static_cast<int32_t>(c.company), 10, 10, 2, 6, 0, 0, 0, c.waterStage), c.allowed)
        << c.company << " access " << int(c.access);
    TrackWorld::SetClass(11, 10, 6);
    // Rights everywhere let it through; nothing stays published.
    record.track_access_everywhere = 1;
    EXPECT_TRUE(TrackStepAllowedFor(static_cast<int32_t>(c.company), 10, 10, 2, 6, 0, 0, 0, 0));
    EXPECT_EQ(g_RouteSearchScope.company, 0);
    EXPECT_EQ(g_RouteSearchScope.companyRecord, nullptr);
  }
}

TEST_F(TrackSteps, RiverAndWaterProbes) {
  // A river down column 6 from the top edge; a bend from south to west at (15, 5).
  TrackWorld::Paint(6, 0, {"r", "r", "r", "r", "r", "r", "r", "r"});
  TrackWorld::Paint(14, 5, {"rr", " r"});
  struct Kind {
    int x, y, d, kind;
  } kinds[] = {
      {5, 5, 2, 1},   // along an edge into the river
      {6, 5, 2, 2},   // out of it: the span
      {7, 5, 2, 0},   // the cell after is priced afresh
      {6, 5, 1, 4},   {6, 5, 7, 4},  // out by a corner whose edges the river touches
      {15, 5, 1, 7},  // out by a corner the bend does not touch
      {15, 5, 5, 4},  {5, 6, 1, 6},  // into the river by a corner
      {49, 5, 2, 0},  // the neighbour is off the map
  };
  for (const Kind& k : kinds) EXPECT_EQ(TrackBridgeKind(k.x, k.y, k.d), k.kind) << k.x << "," << k.y << " d " << k.d;
  // A route carries a bridge on: into the river, over it, off it, done.
  const int32_t first = TrackBridgeKind(5, 5, 2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(TrackBridgeKindCarried(first), 2);
  EXPECT_EQ(TrackBridgeKindCarried(TrackBridgeKindCarried(first)), 3);
  EXPECT_EQ(TrackBridgeKindCarried(3), 0);
  EXPECT_EQ(TrackBridgeKindCarried(4), 5);
  EXPECT_EQ(TrackBridgeKindCarried(6), 7);
  EXPECT_EQ(TrackBridgeKindCarried(7), 0);
  EXPECT_EQ(TileRiverNeighbours(6, 0), 0x10);  // the top row has nothing to the north
  EXPECT_EQ(TileRiverNeighbours(15, 5), 0x50);
  EXPECT_EQ(TileRiverNeighbours(5, 5), 0);

  TrackWorld::SetWater(30, 30);
  struct Stage {
    int x, y, d, stage;
  } stages[] = {
      {30, 30, 0, 2}, {30, 30, 5, 2}, {29, 30, 2, 1}, {31, 30, 2, 3}, {31, 31, 7, 1}, {32, 30, 2, 0},
  };
  for (const Stage& s : stages)
    EXPECT_EQ(TrackWaterStage(s.x, s.y, s.d), s.stage) << s.x << "," << s.y << " d " << s.d;
  TrackWorld::SetWater(1, 0);
  EXPECT_EQ(TrackWaterStage(0, 0, 6), 3);
  EXPECT_EQ(TrackWaterStage(0, 0, 2), 1);
}

TEST_F(TrackSteps, PieceOnLine) {
  Lay(10, 10, 0x44);
  TrackSetPreviewExits(TrackWorld::Cell(10, 10), 0x11);
  EXPECT_TRUE(TrackPieceOnLine(10, 10, 6, 1));
  EXPECT_TRUE(TrackPieceOnLine(10, 10, 4, 0));
  EXPECT_FALSE(TrackPieceOnLine(10, 10, 4, 1));
  EXPECT_FALSE(TrackPieceOnLine(11, 11, 0, 0));
}

// The company owns track at (20, 20); another company owns track at (30, 30)
// and (22, 22).
TEST_F(TrackSteps, MayBuildAt) {
  const uint32_t other = TrackWorld::AddCompany(true);
  const uint32_t computer = TrackWorld::AddCompany(false);
  const uint32_t newcomer = TrackWorld::AddCompany(true);
  Lay(20, 20, 0x11);
  CreateTrackPiece(TrackWorld::Cell(30, 30), 0x11, 0, 0, static_cast<int32_t>(other), 1);
  CreateTrackPiece(TrackWorld::Cell(22, 22), 0x11, 0, 0, static_cast<int32_t>(other), 1);
  struct Case {
    uint32_t company;
    uint8_t flag24, flag25;
    int x, y;
    bool allowed;
  } cases[] = {
      {0, 0, 0, 10, 10, true},          {computer, 0, 0, 10, 10, true},  {newcomer, 0, 0, 10, 10, true},
      {company_, 1, 1, 10, 10, true},   {company_, 0, 1, 10, 10, false}, {company_, 0, 1, 30, 30, true},
      {company_, 1, 0, 30, 30, false},  {company_, 1, 0, 22, 22, true},  {company_, 0, 0, 20, 20, true},
      {company_, 0, 0, 10, 10, false},  {company_, 0, 0, -1, 10, true},  {company_, 0, 0, 50, 50, true},
  };
  for (const Case& c : cases) {
    g_GameState.option_flags[24] = c.flag24;
    g_GameState.option_flags[25] = c.flag25;
    EXPECT_EQ(TrackMayBuildAt(static_cast<int32_t>(c.company), c.x, c.y), c.allowed)
        << c.company << " flags " << int(c.flag24) << int(c.flag25) << " at " << c.x << "," << c.y;
  }
}

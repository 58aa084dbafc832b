/*
 * Checks which looping sounds play on the map and how loudly: those of buildings near the view's
 * centre, of the terrain around it and of trains. The fixture replaces sound hooks in g_ViewNotify
 * with lambdas that keep each playing handle and its volume in g_Voices, and it takes the time
 * from g_Now. A test places buildings or terrain, calls an update and reads the volumes back. The
 * update state is global and carries over between calls, so SetUp clears it.
 */
#include "render/sound/ambient_sounds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/sound/sfx.h"
#include "engine/sound/sound_clock.h"
#include "render/map_view.h"
#include "render/sound/positional_sound.h"
#include "tests/support/main_view.h"
#include "tests/support/world_records.h"
#include "tests/world/world_test_fixture.h"
#include "ui/ui_manager.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"
#include "world/terrain/terrain_class.h"

namespace {

// Time moves only when a test adds to it or something sleeps, so due times can be compared
// exactly.
uint32_t g_Now = 0;
uint32_t Now() { return g_Now; }
void Sleep(uint32_t ms) { g_Now += ms; }
int g_Screen = 1;
// Building sounds by handle: the volume they play at.
std::map<int32_t, int> g_Voices;
// Starts at 1 because a building's sound of 0 means that none plays. It is not reset between
// tests, so a restarted sound gets a handle different from the old one.
int32_t g_NextHandle = 1;

// The first terrain type of the class, or -1 if no type has it; callers assert on that before they
// use the result.
int TerrainOfClass(int cls) {
  for (int t = 0; t < kTerrainTypeCount; ++t)
    if (TerrainTypeClass[t] == cls) return t;
  return -1;
}

class AmbientSounds : public NewWorld {
 protected:
  void SetUp() override {
    NewWorld::SetUp();
    saved_ = g_ViewNotify;
    g_ViewNotify.SfxPlay = [](int32_t, int, int volume, int, uint32_t) {
      g_Voices[g_NextHandle] = volume;
      return g_NextHandle++;
    };
    g_ViewNotify.SfxSetVolumeByHandle = [](int32_t h, int volume) { g_Voices[h] = volume; };
    g_ViewNotify.SfxStopByHandle = [](int32_t h) { g_Voices.erase(h); };
    g_ViewNotify.CurrentScreenMode = [] { return g_Screen; };
    g_ViewNotify.InfoPanelPage = []() -> int32_t { return 0; };
    g_Voices.clear();
    g_Screen = 1;
    g_SoundClock = {Now, Sleep};
    g_Now = 100000;
    // With nothing due later, the first update in a test may run at once.
    AmbientNextUpdate = 0;
    AmbientSoundState = AmbientSoundStateData{};
    for (int32_t& w : g_AmbientSoundWords) w = 0;
    CentreOn(25, 25, 7);
    // A kind with a looping sound that is neither a roost nor the fly-by.
    for (kind_ = 1; kind_ < 53; ++kind_)
      if (BuildingKindTable[kind_].sound != 0 && kind_ != 11 && kind_ != 16 && kind_ != 47) break;
    ASSERT_LT(kind_, 53);
  }
  void TearDown() override {
    g_Screen = 0;
    // The hooks are global, so without this later tests would still call the lambdas above.
    g_ViewNotify = saved_;
    main_.reset();
    SoundClockReset();
    NewWorld::TearDown();
  }
  // A flat main view whose centre pixel lies on the cell.
  void CentreOn(int cx, int cy, int zoom) {
    if (!main_) main_.reset(new cdv_test::MainView(640, 480));
    MapView& view_ = *main_->view();
    view_ = MapView{};
    view_.zoom = zoom;
    view_.width = 640;
    view_.height = 480;
    // Half a tile's width: 64 pixels at zoom 7. Cell (25, 25) then projects to x = 0 and y = 51 x
    // 64 / 2 = 1632, and taking off half the window gives the origin (-320, 1392). The extra 1 in
    // cx + cy + 1 aims at the middle of the diamond, not at its top corner.
    const int half = 1 << (zoom - 1);
    view_.origin_x = (cx - cy) * half - 320;
    view_.origin_y = (cx + cy + 1) * half / 2 - 240;
    int32_t x, y, r, m;
    ASSERT_TRUE(ViewCentreTile(&x, &y, &r, &m));
    ASSERT_EQ(x, cx);
    ASSERT_EQ(y, cy);
  }
  Building* AddBuilding(int x, int y) {
    uint32_t id;
    Building* b = NewPoolRecord<Building>(g_BuildingPool, &id);
    b->kind = static_cast<uint8_t>(kind_);
    b->x = static_cast<int16_t>(x);
    b->y = static_cast<int16_t>(y);
    return b;
  }
  // Gives -1 for a building without a sound. A handle that is no longer in g_Voices makes at()
  // throw, so a stale handle fails the test.
  static int VolumeOf(const Building* b) { return b->sound ? g_Voices.at(static_cast<int32_t>(b->sound)) : -1; }

  ViewNotify saved_;
  std::unique_ptr<cdv_test::MainView> main_;
  int kind_ = 0;
};

// The volume falls in a straight line from the top volume at distance 0: 100 x (1 - 5 / 10) = 50,
// and 13 x (1 - 5 / 320) = 12.8, cut to 12. Beyond the range it goes negative, which callers must
// read as not heard. Zoom 9, outside the known steps, gets the same values as zoom 2.
TEST(PositionalSound, VolumeFadesOverTheHearingRange) {
  EXPECT_EQ(SoundVolumeFrom(0, 0, 10, 100, 5, 0), 50);
  EXPECT_EQ(SoundVolumeFrom(0, 0, 320, 13, 5, 0), 12);
  EXPECT_LT(SoundVolumeFrom(0, 0, 10, 100, 11, 0), 0);
  const int32_t table[][3] = {{7, 10, 100}, {6, 20, 70}, {5, 40, 50}, {4, 80, 35}, {3, 160, 23}, {2, 320, 13}, {9, 320, 13}};
  for (const auto& row : table) {
    int32_t range, top;
    ZoomHearing(row[0], &range, &top);
    EXPECT_EQ(range, row[1]);
    EXPECT_EQ(top, row[2]);
  }
}

TEST_F(AmbientSounds, SoundAtACellFollowsTheMainView) {
  EXPECT_EQ(GetSoundVolumeAt(30, 25), 50);
  CentreOn(25, 25, 2);
  EXPECT_EQ(GetSoundVolumeAt(30, 25), 12);
  main_.reset();  // no main view: nothing is heard
  EXPECT_LT(GetSoundVolumeAt(30, 25), 0);
}

// The range of 10 tiles at zoom 7 is exclusive: at distance 10 the volume would be 0, so no voice
// is started at all.
TEST_F(AmbientSounds, BuildingAtTheRangeIsSilentAndOneTileNearerPlays) {
  Building* at = AddBuilding(25 + 10, 25);
  Building* inside = AddBuilding(25, 25 - 9);
  UpdateAmbientSounds(1, 0);
  // The unary plus hands the macro a copy of the value, so it binds no reference to the field
  // itself.
  EXPECT_EQ(+at->sound, 0u);
  EXPECT_EQ(VolumeOf(inside), 8);  // trunc(80 x (1 - 9 / 10))
}

// Buildings are added out of order of distance, so the choice can't come from the order in the
// pool. Distances 2, 3 and 5 give 80 x 0.8 = 64, 80 x 0.7 = 56 and 80 x 0.5 = 40; the fifth
// building, at 7, is in range but finds no voice left.
TEST_F(AmbientSounds, FourNearestPlayNearestLoudest) {
  std::vector<Building*> b;
  for (int d : {7, 2, 5, 3, 6}) b.push_back(AddBuilding(25 + d, 25));
  UpdateAmbientSounds(1, 0);
  EXPECT_EQ(+b[0]->sound, 0u);  // the farthest
  EXPECT_EQ(VolumeOf(b[1]), 64);
  EXPECT_EQ(VolumeOf(b[3]), 56);
  EXPECT_EQ(VolumeOf(b[2]), 40);
  EXPECT_EQ(VolumeOf(b[4]), 31);  // single precision: 80 x 0.39999998
  EXPECT_EQ(g_Voices.size(), 4u);
}

TEST_F(AmbientSounds, WaterAllAroundPlaysTheWavesAtTheTopVolume) {
  const int water = TerrainOfClass(18);
  ASSERT_GE(water, 0);
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) MapCellSetTerrain(*MapCellAt(x, y), static_cast<uint16_t>(water));
  int32_t v[kAmbientLoops];
  AmbientLoopVolumes(25, 25, 7, 80, v);
  EXPECT_EQ(v[1], 80);
  EXPECT_EQ(v[0], 0);
  // Half the samples off the map weigh nothing.
  AmbientLoopVolumes(0, 25, 7, 80, v);
  EXPECT_EQ(v[1], 80);
}

// With every cell alike, the swamp would play at 80 by its own share; the jungle's share is what
// mutes it.
TEST_F(AmbientSounds, JungleOverAThirdSilencesTheSwamp) {
  const int swamp = TerrainOfClass(7);
  ASSERT_GE(swamp, 0);
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) {
      MapCell* c = MapCellAt(x, y);
      MapCellSetTerrain(*c, static_cast<uint16_t>(swamp));
      c->b6 |= 4;
      // The low four bits of b2 make the cell count as jungle here. The second half clears just
      // these and leaves the bit in b6 set, which shows that b6 alone is not enough.
      c->b2 = static_cast<uint8_t>((c->b2 & 0xF0) | 8);
    }
  int32_t v[kAmbientLoops];
  AmbientLoopVolumes(25, 25, 7, 80, v);
  EXPECT_EQ(v[2], 0);
  EXPECT_EQ(v[5], 100);  // 1.5 x a full share, held at 100
  // Without jungle the swamp plays and the jungle loop does not.
  for (int y = 0; y < g_MapHeight; ++y)
    for (int x = 0; x < g_MapWidth; ++x) MapCellAt(x, y)->b2 &= 0xF0;
  AmbientLoopVolumes(25, 25, 7, 80, v);
  EXPECT_EQ(v[2], 80);
  EXPECT_EQ(v[5], 0);
}

TEST_F(AmbientSounds, RiverDiagonalOnlyAwayFromTheEdge) {
  // Each marked cell lies two tiles off diagonally from the centre it is tested with: (27, 27)
  // from (25, 25) and (2, 27) from (4, 25).
  MapCellAt(27, 27)->b1 |= 1;
  MapCellAt(2, 27)->b1 |= 1;
  int32_t v[kAmbientLoops];
  AmbientLoopVolumes(25, 25, 7, 80, v);
  // s3 = trunc(0.8 x 288) = 230 of 288: trunc(80 x (0.7986 - 0.3) / 0.7).
  EXPECT_EQ(v[3], 56);
  AmbientLoopVolumes(4, 25, 7, 80, v);  // within 4 tiles of the edge
  EXPECT_EQ(v[3], 0);
}

// The speed is 16.16 fixed point and the top speed a plain number. The expected rates fit 11025 x
// (0.5 + speed / top), cut to a whole number: 1.5 x 11025 = 16537 at full speed and 5512 at rest.
// A top speed of 0 must not be divided by and gives the middle rate.
TEST(TrainSounds, RateFollowsTheSpeed) {
  EXPECT_EQ(TrainSoundRate(100 << 16, 100), 16537);
  EXPECT_EQ(TrainSoundRate(50 << 16, 100), 11025);
  EXPECT_EQ(TrainSoundRate(0, 100), 5512);
  EXPECT_EQ(TrainSoundRate(123 << 16, 0), 11025);  // a model without a top speed
}

// A non-zero first argument forces the pass. Unforced, the call 700 ms later leaves the due time
// alone; forced, it runs early and counts the next period from now.
TEST_F(AmbientSounds, TrainSoundsRefreshEvery750Ms) {
  UpdateTrainSounds(0, 0);
  const uint32_t due = AmbientSoundState.train_update_due;
  EXPECT_EQ(due, g_Now + kTrainSoundPeriodMs);
  g_Now += 700;
  UpdateTrainSounds(0, 0);
  EXPECT_EQ(AmbientSoundState.train_update_due, due);
  UpdateTrainSounds(1, 0);
  EXPECT_EQ(AmbientSoundState.train_update_due, g_Now + kTrainSoundPeriodMs);
}

TEST_F(AmbientSounds, OnlyAForcedUpdateRestartsTheSoundsBackOnTheMap) {
  Building* b = AddBuilding(27, 25);
  UpdateAmbientSounds(1, 0);
  ASSERT_NE(+b->sound, 0u);
  g_Screen = 4;
  UpdateAmbientSounds(0, 0);
  EXPECT_EQ(+b->sound, 0u);
  // Leaving the map stores a zoom that matches no view, so the next update on the map sees a
  // changed key.
  EXPECT_EQ(g_AmbientSoundWords[kAmbientKeyZoom], kAmbientStoppedZoom);
  g_Screen = 1;
  UpdateAmbientSounds(0, 0);  // the key changed, so this one recomputes
  EXPECT_NE(+b->sound, 0u);
  g_Screen = 4;
  UpdateAmbientSounds(0, 0);
  g_Screen = 1;
  // Writing the real zoom back hides that the sounds were stopped. An unforced update then finds
  // nothing changed and stays silent, and it takes a forced one to start them.
  g_AmbientSoundWords[kAmbientKeyZoom] = main_->view()->zoom;  // an unchanged view
  UpdateAmbientSounds(0, 0);
  EXPECT_EQ(+b->sound, 0u);
  UpdateAmbientSounds(1, 0);
  EXPECT_NE(+b->sound, 0u);
}

TEST_F(AmbientSounds, TooEarlyOrQuietOnlyMarksTheUpdatePending) {
  Building* b = AddBuilding(27, 25);
  AmbientNextUpdate = g_Now + 400;
  UpdateAmbientSounds(1, 0);
  EXPECT_EQ(AmbientSoundState.update_pending, 1);
  EXPECT_EQ(+b->sound, 0u);
  g_Now += 400;
  // A non-zero count holds the update back even though its time has come. The request stays
  // pending, so the later unforced call carries it out.
  SfxQuietCount = 1;
  UpdateAmbientSounds(1, 0);
  SfxQuietCount = 0;
  EXPECT_EQ(+b->sound, 0u);
  UpdateAmbientSounds(0, 0);
  EXPECT_EQ(AmbientSoundState.update_pending, 0);
  EXPECT_NE(+b->sound, 0u);
}

TEST_F(AmbientSounds, SoundsComeBackAfterTheEffectsDeviceClosedAndOpened) {
  Building* b = AddBuilding(27, 25);
  UpdateAmbientSounds(1, 0);
  const uint32_t before = b->sound;
  ASSERT_NE(before, 0u);
  // The player turns the effects off and on again (a movie does the same):
  // the device lets go of every voice.
  SfxSetMasterVolume(0);
  SfxSetMasterVolume(50);
  // The fake voices know nothing of the device, so the lost voice is dropped by hand. The building
  // still holds the old handle at this point.
  g_Voices.erase(static_cast<int32_t>(before));
  // The view stays put: the next train pass notices and the view's idle
  // update starts the building's sound again.
  g_Now += kTrainSoundPeriodMs;
  UpdateTrainSounds(0, 0);
  EXPECT_EQ(AmbientSoundState.update_pending, 1);
  UpdateAmbientSounds(0, 0);
  EXPECT_NE(+b->sound, before);
  EXPECT_EQ(VolumeOf(b), 64);
  // Once started again, an unchanged view leaves it alone.
  const uint32_t again = b->sound;
  UpdateAmbientSounds(0, 0);
  EXPECT_EQ(+b->sound, again);
  SfxSetMasterVolume(0);
}

}  // namespace

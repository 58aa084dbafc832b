/*
 * Checks when image sets are read from the pack, who holds them and when they are let go.
 * GameDataInit resets the run's tables and leaves the terrain sets and the fill waiting;
 * GameDataForFirstWorld, EnsureTerrainImages or the making of a world brings in what is still due.
 * Two counts are kept apart throughout: the users of a shared image or vehicle type, and the
 * cache's own use count, which rises once per holder of a handle and not once per user. The state
 * lives in globals, so tests put back what they change or clear it first.
 */
#include "world/terrain/terrain_images.h"

#include <gtest/gtest.h>

#include "platform/core/image_list.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "sim/stations/cargo_type.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/train_unit_images.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/stand_in_items.h"
#include "tests/support/static_world_tables.h"
#include "world/map/map_grid.h"
#include "world/state/world_life.h"
#include "tests/platform/pack_fixture.h"
#include "tools/lib/datagen.h"
#include "world/state/game_data_access.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/state/game_data_init.h"
#include "engine/text/font.h"
#include "net/chat.h"
#include "render/sound/ambient_sounds.h"
#include "render/ground_features.h"
#include "sim/commands/command_batch.h"
#include "world/map/rotation_images.h"
#include "world/state/shared_images.h"
#include "world/state/view_notify.h"
#include "world/track/track_geometry.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"

namespace {

// Gives each test a freshly written main pack. The pack has to be on disk before PackOpenAll, and
// the terrain sets are released before the base fixture is torn down, so that no handle in the
// global lists outlives its test.
class GameDataImages : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    StandInReset();
    std::vector<PackWriterItem> items = cdv_test::StandInMainPackItems();
    // One item for each of the four rotations of the "sroc_" vehicle: rotation index 0 reads cr1,
    // index 2 reads cr3.
    for (const char* name : {"cr1sroc_.imb", "cr2sroc_.imb", "cr3sroc_.imb", "cr4sroc_.imb", "cr1fdin3.imb"})
      items.push_back(PackWriterNamed(name, std::string(4, '\0')));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
  }
  void TearDown() override {
    ReleaseTerrainImages();
    PackFixture::TearDown();
  }
  // A null list gives 0, so a set that was not loaded shows up as a failed comparison with the
  // name's hash instead of a crash.
  static uint32_t ItemOf(const ImageList* list) { return list ? list->itemId : 0; }
};

TEST_F(GameDataImages, SetUpDerivesEveryTableOnce) {
  GameDataInit();
  GameDataInit();  // a second run starts from the compiled rows again
  // The values are read after the second run, so a derivation applied again to already derived
  // rows would show here as a wrong number.
  EXPECT_EQ(+g_CargoTypes[7].baseValue, 58799u);
  EXPECT_EQ(+g_CargoTypes[43].baseValue, 1400u);
  EXPECT_EQ(+g_CargoTypes[0].lifetimeMinutes, 720000u);
  EXPECT_EQ(+g_BuildingTypes[1].width, 3);
  EXPECT_EQ(+g_EngineModels[0].engineVehicleType, 0);
  EXPECT_EQ(+g_EngineModels[0].engineWeight, 60u);
  EXPECT_EQ(+g_VehicleTypes[6].firstYear, 1973);
  EXPECT_EQ(+g_TerrainClasses[18].groupStart[0], 590);
  EXPECT_EQ(TerrainTypeClass[612], 18);
  EXPECT_EQ(+BuildingKindTable[28].allowedTerrain[18], 1);
  EXPECT_NE(g_QueuedCommandPool, nullptr);
  EXPECT_NE(g_OutgoingCommandPool, nullptr);
  EXPECT_NE(g_HeldBatchPool, nullptr);
  EXPECT_NE(g_DelayedPacketPool, nullptr);
}

TEST_F(GameDataImages, SetUpLoadsWhatStaysForTheRun) {
  // Leftovers of an earlier run are planted in four places, and GameDataInit has to wipe each of
  // them.
  g_AmbientSoundWords[2] = 9;
  ChatAddLine("left from the last run");
  // The pointer is no real image list, so the slot must simply be overwritten; releasing through
  // it would touch unrelated memory.
  g_GroundFeatureImageSets[3][13] = reinterpret_cast<ImageList*>(&g_AmbientSoundWords);  // stale handle
  BatchIdHistory[99] = 41;
  GameDataInit();
  EXPECT_EQ(g_AmbientSoundWords[2], 0);
  EXPECT_EQ(ChatLines.count, 0);
  EXPECT_EQ(g_GroundFeatureImageSets[3][13], nullptr);
  EXPECT_EQ(BatchIdHistory[99], 0u);
  // The terrain sets and the station boxes' fill wait for the first world.
  EXPECT_EQ(g_TerrainImageLists.loaded, 0);
  EXPECT_EQ(g_TerrainImageLists.lists[kTerrainImagesGround], nullptr);
  EXPECT_EQ(StrataImageLists[4], nullptr);
  for (int i = 0; i < kSharedImageCount; ++i) EXPECT_EQ(g_SharedImages[i].users, 0u) << i;
  GameDataForFirstWorld();
  // A second acquire would leave the fill with two users, and the single GameDataReleaseFill below
  // would not bring it back to 0.
  GameDataForFirstWorld();  // asked again: nothing more
  EXPECT_EQ(g_TerrainImageLists.loaded, 1);
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesGround]), PackHashName("ground.imb"));
  EXPECT_EQ(ItemOf(StrataImageLists[4]), PackHashName("temtsoil.imb"));
  EXPECT_EQ(g_SharedImages[15].users, 1u);
  EXPECT_EQ(ItemOf(g_SharedImages[15].images), PackHashName("filltext.imb"));
  for (int i = 0; i < kSharedImageCount; ++i) {
    if (i == 15) continue;
    EXPECT_EQ(g_SharedImages[i].users, 0u) << i;
  }
  const int kFonts[3] = {1, 2, 7};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(g_GameDataFonts[i], nullptr);
    EXPECT_EQ(g_GameDataFonts[i]->number, kFonts[i]);
    // The lookup returns the same font and takes one more use, which the next line gives back. The
    // use held through g_GameDataFonts lasts until the loop at the end.
    EXPECT_EQ(ResLoadFont(kFonts[i]), g_GameDataFonts[i]);  // kept in the cache
    ResRelease(g_GameDataFonts[i]);
  }
  EXPECT_EQ(g_TrackGeometryTable[0][0], 32);
  EXPECT_EQ(GroundFeatureSlots[5].sides, 0x07u);
  GameDataReleaseFill();
  EXPECT_EQ(g_SharedImages[15].users, 0u);
  for (Font* f : g_GameDataFonts) ResRelease(f);
}

// At namespace scope because the callback that counts into it is a lambda without captures.
int g_ColourZeroClears = 0;

// What start-up leaves out is read at the first ask, once, with the water style
// in force then, and colour 0 of the terrain sets cleared as start-up did.
TEST_F(GameDataImages, TerrainSetsWaitForTheirFirstAsk) {
  g_ColourZeroClears = 0;
  // The whole notify table is copied and put back at the end. The checks in this test are all
  // EXPECT, so a failed one still reaches the restore.
  const ViewNotify saved = g_ViewNotify;
  g_ViewNotify.TerrainImagesClearColourZero = [] { ++g_ColourZeroClears; };
  DeferTerrainImages();
  // Setting 56 picks the water style: 1 gives the sets that include a beach, 0 leaves the beach
  // slot empty.
  StandInSetSettingsWord(56, 1);
  LoadWaterImages();  // the style changes before any world: still nothing read
  for (ImageList* list : g_TerrainImageLists.lists) EXPECT_EQ(list, nullptr);
  EnsureTerrainImages();
  EXPECT_EQ(g_TerrainImageLists.loaded, 1);
  EXPECT_EQ(g_ColourZeroClears, 1);
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesGround]), PackHashName("ground.imb"));
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesBeach]), PackHashName("grbeacha.imb"));
  EXPECT_EQ(ItemOf(StrataImageLists[0]), PackHashName("tembottm.imb"));
  ImageList* ground = g_TerrainImageLists.lists[kTerrainImagesGround];
  EnsureTerrainImages();  // asked again: nothing more is read
  // Deferring must not mark loaded sets as waiting again. If it did, the next call would read them
  // a second time and the ground set's use count would be 2.
  DeferTerrainImages();   // nor by a second start-up while they are loaded
  EnsureTerrainImages();
  EXPECT_EQ(ResUseCount(ground), 1);
  EXPECT_EQ(g_ColourZeroClears, 1);
  StandInSetSettingsWord(56, 0);
  g_ViewNotify = saved;
}

// A reader in the middle of an item goes on where it was after the sets load.
TEST_F(GameDataImages, TerrainSetsLoadInsideAnotherRead) {
  DeferTerrainImages();
  // The pack has one current item and read position, and the load below reads this very item too.
  // It must save and restore the position, or the caller would go on reading from the wrong place.
  PackSeekItemNamed("ground.imb");
  const uint32_t left = PackItemRemaining();
  uint8_t first[2];
  PackRead(first, 2);
  EnsureTerrainImages();
  EXPECT_EQ(PackItemRemaining(), left - 2);
}

// Every world making asks, before the main screen takes the ground set; a
// release at shutdown before any world leaves nothing waiting.
TEST_F(GameDataImages, AWorldAsksForWhatStartUpLeftOut) {
  GameDataInit();
  // Releasing the fill before any world also cancels the wait for it, so WorldNew loads the
  // terrain sets while shared image 15 keeps 0 users.
  GameDataReleaseFill();
  StaticTablesForWorld();
  ASSERT_TRUE(WorldNew(kMapMinSize, kMapMinSize));
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesTrack]), PackHashName("tracks.imb"));
  EXPECT_EQ(g_SharedImages[15].users, 0u);
  WorldClear();
  for (Font* f : g_GameDataFonts) ResRelease(f);
}

TEST_F(GameDataImages, SharedImageStaysWhileItHasUsers) {
  SharedImagesClear();
  AcquireSharedImage(15);
  AcquireSharedImage(15);
  ImageList* set = g_SharedImages[15].images;
  ReleaseSharedImage(15);
  EXPECT_EQ(g_SharedImages[15].images, set);
  // Two users were counted but the cache sees one holder: the set is loaded by the first acquire
  // and given back by the last release.
  EXPECT_EQ(ResUseCount(set), 1);
  ReleaseSharedImage(15);
  EXPECT_EQ(g_SharedImages[15].images, nullptr);
  // The old pointer is asked about after its last release, so ResUseCount has to answer for a list
  // that nobody holds.
  EXPECT_EQ(ResUseCount(set), 0);
}

TEST_F(GameDataImages, TerrainAndStrataSets) {
  LoadTerrainImages();
  const TerrainImageLists& t = g_TerrainImageLists;
  EXPECT_EQ(t.loaded, 1);
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesGround]), PackHashName("ground.imb"));
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesTerritory]), PackHashName("territor.imb"));
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesTrack]), PackHashName("tracks.imb"));
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesDoubleTrack]), PackHashName("trackd.imb"));
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesRiver]), PackHashName("rivernan.imb"));
  EXPECT_EQ(ItemOf(t.lists[kTerrainImagesOcean]), PackHashName("groceann.imb"));
  // Slot 3 has no set of its own, and the beach slot stays empty in this water style.
  EXPECT_EQ(t.lists[3], nullptr);
  EXPECT_EQ(t.lists[kTerrainImagesBeach], nullptr);
  EXPECT_EQ(ItemOf(StrataImageLists[0]), PackHashName("tembottm.imb"));
  EXPECT_EQ(ItemOf(StrataImageLists[4]), PackHashName("temtsoil.imb"));
}

TEST_F(GameDataImages, WaterStyleSwitchReplacesTheWaterSets) {
  LoadTerrainImages();
  ImageList* oldRiver = g_TerrainImageLists.lists[kTerrainImagesRiver];
  EXPECT_EQ(ResUseCount(oldRiver), 1);
  StandInSetSettingsWord(56, 1);
  // With the sets already loaded, a style change takes effect at once: new water sets come in and
  // the old ones are released. While they are still deferred, the same call reads nothing.
  LoadWaterImages();
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesRiver]), PackHashName("riveran.imb"));
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesOcean]), PackHashName("groceana.imb"));
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesBeach]), PackHashName("grbeacha.imb"));
  EXPECT_EQ(ResUseCount(oldRiver), 0);
  StandInSetSettingsWord(56, 0);
  LoadWaterImages();
  EXPECT_EQ(g_TerrainImageLists.lists[kTerrainImagesBeach], nullptr);
  EXPECT_EQ(ItemOf(g_TerrainImageLists.lists[kTerrainImagesRiver]), PackHashName("rivernan.imb"));
}

TEST_F(GameDataImages, VehicleImagesSharedByTheirUnits) {
  VehicleTablesInit();
  TrainUnit a{}, b{};
  a.vehicle_type = b.vehicle_type = 0;  // "sroc_"
  // Only rotations marked as in use are loaded, so index 1 stays null between two loaded ones.
  StandInSetRotationInUse(0, true);
  StandInSetRotationInUse(2, true);
  TrainUnitAcquireImages(&a);
  EXPECT_EQ(ItemOf(g_VehicleTypeImageSets[0][0]), PackHashName("cr1sroc_.imb"));
  EXPECT_EQ(g_VehicleTypeImageSets[0][1], nullptr);  // rotation not shown: nothing loaded
  EXPECT_EQ(ItemOf(g_VehicleTypeImageSets[0][2]), PackHashName("cr3sroc_.imb"));
  ImageList* first = g_VehicleTypeImageSets[0][0];
  TrainUnitAcquireImages(&b);  // the second holder loads nothing
  EXPECT_EQ(+g_VehicleTypes[0].imageUsers, 2u);
  EXPECT_EQ(ResUseCount(first), 1);
  TrainUnitReleaseImages(&a);
  EXPECT_EQ(ResUseCount(first), 1);
  TrainUnitReleaseImages(&b);
  EXPECT_EQ(ResUseCount(first), 0);
  EXPECT_EQ(g_VehicleTypeImageSets[0][0], nullptr);
  EXPECT_EQ(g_VehicleTypeImageSets[0][2], nullptr);
  // The count must stop at 0. Going below it would upset the next acquire, which loads images for
  // the first user only.
  TrainUnitReleaseImages(&b);  // no holder left: nothing happens
  EXPECT_EQ(+g_VehicleTypes[0].imageUsers, 0u);
}

TEST_F(GameDataImages, RowsThatShareAPrefixKeepTheirOwnHandles) {
  VehicleTablesInit();
  TrainUnit a{}, b{};
  a.vehicle_type = 90;
  b.vehicle_type = 91;
  TrainUnitAcquireImages(&a);
  TrainUnitAcquireImages(&b);
  EXPECT_EQ(g_VehicleTypeImageSets[90][0], g_VehicleTypeImageSets[91][0]);  // one cached set
  // Each row counts its own users and holds its own handle, so the cache sees two holders of one
  // set. Releasing row 90 therefore leaves row 91's images in place.
  EXPECT_EQ(ResUseCount(g_VehicleTypeImageSets[90][0]), 2);
  EXPECT_EQ(+g_VehicleTypes[90].imageUsers, 1u);
  EXPECT_EQ(+g_VehicleTypes[91].imageUsers, 1u);
  TrainUnitReleaseImages(&a);
  EXPECT_EQ(ResUseCount(g_VehicleTypeImageSets[91][0]), 1);
  TrainUnitReleaseImages(&b);
}

}  // namespace

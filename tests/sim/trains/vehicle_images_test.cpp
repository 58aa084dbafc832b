#include "sim/trains/train_unit_images.h"

#include <gtest/gtest.h>

#include "platform/core/image_list.h"
#include "platform/core/pack.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "tests/platform/pack_fixture.h"
#include "tests/support/static_world_tables.h"
#include "world/state/game_data_access.h"
#include "world/map/rotation_images.h"
#include "world/state/shared_images.h"

namespace {

// A pack with the vehicle sets of rotations 1 and 2 and what the rotation
// loader needs besides.
class VehicleImages : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    std::vector<PackWriterItem> items;
    for (const char* name : {"cr1sroc_.imb", "cr2sroc_.imb", "cr1fdin3.imb", "cr2fdin3.imb", "bridge01.imb",
                             "bridge02.imb"})
      items.push_back(PackWriterNamed(name, "image set"));
    // The rotation digit goes between stem and extension: "arch" gives "arch1.imb" and
    // "arch2.imb", "treoak_" gives "treoak_1.imb" and "treoak_2.imb".
    for (const char* stem : {"worldsp", "electtw", "arch", "ends", "treoak_", "trepine", "scrub__", "trepalm",
                             "trecact", "trebrus", "tremesq", "trerfor", "treswam", "treprod", "trerubb", "trecoff",
                             "city__"})
      for (int r = 1; r <= 2; ++r) items.push_back(PackWriterNamed(std::string(stem) + char('0' + r) + ".imb", "set"));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
    SharedImagesClear();
    StaticTablesForWorld();  // rotation 0 shown, every row without users
  }
  void TearDown() override {
    // Both rotations are switched off before the loader runs, so that this pass finds neither of
    // them in use.
    StandInSetRotationInUse(0, false);
    StandInSetRotationInUse(1, false);
    LoadRotationImageSets();
    ReleaseGroundFeatureImageSets();
    StandInReset();
    PackFixture::TearDown();
  }
  static TrainUnit UnitOf(uint8_t row) {
    TrainUnit u{};
    u.vehicle_type = row;
    return u;
  }
  // A missing list gives 0, so a set that failed to load shows up as a wrong id instead of a null
  // dereference.
  static uint32_t ItemOf(const ImageList* list) { return list ? list->itemId : 0; }
};

TEST_F(VehicleImages, CountedByTheirHoldersAndLoadedForRotationsInUse) {
  TrainUnit first = UnitOf(0), second = UnitOf(0);
  TrainUnitAcquireImages(&first);
  // Rotations count from 0 here but from 1 in the item names: index 0 pairs with "cr1", index 1
  // with "cr2".
  ImageList* loaded = g_VehicleTypeImageSets[0][0];
  EXPECT_EQ(ItemOf(loaded), PackHashName("cr1sroc_.imb"));
  EXPECT_EQ(g_VehicleTypeImageSets[0][1], nullptr);  // rotation 1 is not shown
  TrainUnitAcquireImages(&second);                 // a second holder loads nothing
  EXPECT_EQ(g_VehicleTypeImageSets[0][0], loaded);
  EXPECT_EQ(+g_VehicleTypes[0].imageUsers, 2u);
  StandInSetRotationInUse(1, true);  // the rotation comes into use later
  LoadRotationImageSets();
  EXPECT_EQ(ItemOf(g_VehicleTypeImageSets[0][1]), PackHashName("cr2sroc_.imb"));
  EXPECT_EQ(g_VehicleTypeImageSets[1][1], nullptr);  // a row without holders gets nothing
  TrainUnitReleaseImages(&second);
  EXPECT_EQ(g_VehicleTypeImageSets[0][0], loaded);
  TrainUnitReleaseImages(&first);  // the last holder frees every rotation
  EXPECT_EQ(g_VehicleTypeImageSets[0][0], nullptr);
  EXPECT_EQ(g_VehicleTypeImageSets[0][1], nullptr);
  // The count is already 0 here, so a plain decrement would not leave it at 0.
  TrainUnitReleaseImages(&first);  // a release without a holder changes nothing
  EXPECT_EQ(+g_VehicleTypes[0].imageUsers, 0u);
}

TEST_F(VehicleImages, RowsSharingAPrefixKeepTheirOwnSets) {
  TrainUnit a = UnitOf(90), b = UnitOf(91);
  TrainUnitAcquireImages(&a);
  TrainUnitAcquireImages(&b);
  EXPECT_EQ(ItemOf(g_VehicleTypeImageSets[90][0]), PackHashName("cr1fdin3.imb"));
  EXPECT_EQ(ItemOf(g_VehicleTypeImageSets[91][0]), PackHashName("cr1fdin3.imb"));
  EXPECT_EQ(+g_VehicleTypes[90].imageUsers, 1u);
  EXPECT_EQ(+g_VehicleTypes[91].imageUsers, 1u);
  TrainUnitReleaseImages(&a);
  // Row 91 uses the same item but has its own holder, so freeing row 90 must leave it loaded.
  EXPECT_EQ(g_VehicleTypeImageSets[90][0], nullptr);
  EXPECT_NE(g_VehicleTypeImageSets[91][0], nullptr);
  TrainUnitReleaseImages(&b);
}

}  // namespace

/*
 * Checks how shared image sets are loaded, counted and released, together with the current
 * company's logo and the ground images of each map rotation. The fixture writes a small pack of
 * dummy images, opens it and starts from cleared sets. Since the images hold no picture, the tests
 * recognise a set by its item id, which equals the hash of its file name. Whatever users a test
 * leaves behind are released before the pack fixture is torn down.
 */
#include "world/state/shared_images.h"

#include <gtest/gtest.h>

#include "economy/company.h"
#include "platform/core/image_list.h"
#include "platform/core/pack.h"
#include "platform/core/resource_cache.h"
#include "tests/platform/pack_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/state/game_data_access.h"
#include "world/state/object_pools.h"
#include "world/map/rotation_images.h"
#include "world/state/selections.h"

namespace {

class SharedImageSets : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    std::vector<PackWriterItem> items;
    for (const char* name : {"mainmisc.imb", "brlogo07.imb", "brlogo23.imb", "worldsp1.imb", "worldsp2.imb",
                             "electtw1.imb", "electtw2.imb", "bridge01.imb", "bridge02.imb", "arch1.imb",
                             "arch2.imb", "ends1.imb", "ends2.imb"})
      items.push_back(PackWriterNamed(name, std::string(4, '\0')));
    // Two files are made per stem, one for each rotation tested: stem "treoak_" gives treoak_1.imb
    // and treoak_2.imb.
    for (const char* stem : {"treoak_", "trepine", "scrub__", "trepalm", "trecact", "trebrus", "tremesq",
                             "trerfor", "treswam", "treprod", "trerubb", "trecoff", "city__"})
      for (int r = 1; r <= 2; ++r) items.push_back(PackWriterNamed(std::string(stem) + char('0' + r) + ".imb", std::string(4, '\0')));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
    SharedImagesClear();
  }
  // Each release lowers the count by one, so the inner loop ends once the set has no users. This
  // has to come before the base class takes down the packs the images came from.
  void TearDown() override {
    for (int i = 0; i < kSharedImageCount; ++i)
      while (g_SharedImages[i].users) ReleaseSharedImage(i);
    PackFixture::TearDown();
  }
  // A missing list gives 0, so a test can compare ids without checking for null first.
  static uint32_t ItemOf(const ImageList* list) { return list ? list->itemId : 0; }
};

}  // namespace

TEST_F(SharedImageSets, CountedByTheirUsers) {
  AcquireSharedImage(2);
  AcquireSharedImage(2);
  EXPECT_EQ(ItemOf(g_SharedImages[2].images), PackHashName("mainmisc.imb"));
  ReleaseSharedImage(2);
  EXPECT_NE(g_SharedImages[2].images, nullptr);
  ReleaseSharedImage(2);
  EXPECT_EQ(g_SharedImages[2].images, nullptr);
  ReleaseSharedImage(2);  // a stray release does nothing
  EXPECT_EQ(g_SharedImages[2].users, 0u);
}

TEST_F(SharedImageSets, CompanyLogoByNumber) {
  StaticTablesForWorld();
  ASSERT_TRUE(WorldNew(50, 50));
  const uint32_t id = CompanyCreate(0, -1, nullptr, -1);
  g_CurrentCompanyId = static_cast<int32_t>(id);
  const struct {
    uint8_t logo;
    // The number is padded to two digits in the file name, so 7 asks for brlogo07.imb. The pack
    // holds no logo 30, and that case must end with no image rather than keep logo 23.
    const char* file;
  } cases[] = {{7, "brlogo07.imb"}, {23, "brlogo23.imb"}, {30, nullptr}};
  for (const auto& c : cases) {
    GetCompany(id)->logo_slot = c.logo;
    LoadCompanyLogo();
    EXPECT_EQ(ItemOf(g_CompanyLogoImages), c.file ? PackHashName(c.file) : 0u) << +c.logo;
  }
  // The last case left no logo loaded, so one is loaded again to give the next call something to
  // drop.
  GetCompany(id)->logo_slot = 7;
  LoadCompanyLogo();
  g_CurrentCompanyId = -1;
  LoadCompanyLogo();  // no current company: only the old logo goes
  EXPECT_EQ(g_CompanyLogoImages, nullptr);
  WorldClear();
}

// Closing the packs frees every cached set; a logo handle kept past that
// would later be released in place of whatever new set took its address.
TEST_F(SharedImageSets, TheLogoHandleIsForgottenWithThePacks) {
  StaticTablesForWorld();
  ASSERT_TRUE(WorldNew(50, 50));
  const uint32_t id = CompanyCreate(0, -1, nullptr, -1);
  g_CurrentCompanyId = static_cast<int32_t>(id);
  GetCompany(id)->logo_slot = 7;
  LoadCompanyLogo();
  ASSERT_NE(g_CompanyLogoImages, nullptr);
  PackCloseAll();
  SharedImagesClear();
  EXPECT_EQ(g_CompanyLogoImages, nullptr);
  PackOpenAll();
  // Loaded while no logo is held, so this set is free to take the address the old logo had.
  ImageList* other = ResLoadImage("mainmisc.imb");
  LoadCompanyLogo();
  // The other set still holds its one use.
  EXPECT_EQ(ItemOf(other), PackHashName("mainmisc.imb"));
  ResRelease(other);
  EXPECT_EQ(ItemOf(g_CompanyLogoImages), PackHashName("brlogo07.imb"));
  g_CurrentCompanyId = -1;
  LoadCompanyLogo();
  WorldClear();
}

TEST_F(SharedImageSets, RotationSetsFollowTheViewsThatShowThem) {
  StandInReset();  // rotation 0 shown
  LoadRotationImageSets();
  EXPECT_TRUE(g_RotationImagesLoaded[0]);
  // Shared set 18 goes with rotation 0 and set 19 with rotation 1.
  EXPECT_EQ(g_SharedImages[18].users, 1u);
  // The first index is the rotation and the second the ground kind, from 1 for treoak_ to 13 for
  // city__; kind 0 has no images. The digit in the file name is the rotation plus one.
  EXPECT_EQ(ItemOf(g_GroundFeatureImageSets[0][1]), PackHashName("treoak_1.imb"));
  EXPECT_EQ(ItemOf(g_GroundFeatureImageSets[0][13]), PackHashName("city__1.imb"));
  EXPECT_EQ(g_GroundFeatureImageSets[0][0], nullptr);
  LoadRotationImageSets();  // already loaded: nothing more
  EXPECT_EQ(g_SharedImages[18].users, 1u);
  StandInSetRotationInUse(1, true);
  LoadRotationImageSets();
  EXPECT_EQ(g_SharedImages[19].users, 1u);
  EXPECT_EQ(ItemOf(g_GroundFeatureImageSets[1][2]), PackHashName("trepine2.imb"));
  // Dropping rotation 0 must release its own sets and leave those of rotation 1 with their one
  // user.
  StandInSetRotationInUse(0, false);
  LoadRotationImageSets();
  EXPECT_FALSE(g_RotationImagesLoaded[0]);
  EXPECT_EQ(g_SharedImages[18].users, 0u);
  EXPECT_EQ(g_GroundFeatureImageSets[0][1], nullptr);
  EXPECT_EQ(g_SharedImages[19].users, 1u);
  StandInSetRotationInUse(1, false);
  LoadRotationImageSets();
  ReleaseGroundFeatureImageSets();
  StandInReset();
}

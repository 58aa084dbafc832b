// A building's image set is the same whether the building came before its
// view's rotation was loaded (a loaded game) or after (a placed station).
#include <gtest/gtest.h>

#include <string>

#include "platform/core/image_list.h"
#include "platform/core/pack.h"
#include "tests/platform/pack_fixture.h"
#include "tests/support/static_world_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/building_type.h"
#include "world/map/rotation_images.h"
#include "world/state/game_data_access.h"
#include "world/state/shared_images.h"

namespace {

class BuildingImages : public PackFixture {
 protected:
  void SetUp() override {
    PackFixture::SetUp();
    StaticTablesForWorld();  // rotation 0 shown
    for (int t = 0; t < kBuildingTypeCount && station < 0; ++t)
      if (g_BuildingTypes[t].kind == 0 && g_BuildingTypes[t].name[0]) station = t;
    ASSERT_GE(station, 0);
    std::vector<PackWriterItem> items;
    // Full and low-detail sets of both station looks.
    for (int style : {0, 1})
      for (bool low : {false, true}) {
        char name[64];
        BuildingImageFileName(name, sizeof name, station, 0, style, low);
        items.push_back(PackWriterNamed(name, std::string(4, '\0')));
      }
    for (const char* stem : {"worldsp", "electtw", "bridge0", "arch", "ends", "treoak_", "trepine", "scrub__",
                             "trepalm", "trecact", "trebrus", "tremesq", "trerfor", "treswam", "treprod", "trerubb",
                             "trecoff", "city__"})
      items.push_back(PackWriterNamed(std::string(stem) + "1.imb", std::string(4, '\0')));
    Put(Install(), "cdv.pk2", items);
    PackOpenAll();
    SharedImagesClear();
  }
  void TearDown() override {
    ShowRotation(false);
    ReleaseGroundFeatureImageSets();
    StandInReset();
    PackFixture::TearDown();
  }
  static void ShowRotation(bool shown) {
    StandInSetRotationInUse(0, shown);
    LoadRotationImageSets();
  }
  // The pack item of the set the building is drawn with in rotation 0.
  static uint32_t DrawnItem(const Building& b) {
    const ImageList* list = g_BuildingTypeImageSets[b.type][0][b.style];
    return list ? list->itemId : 0;
  }
  int station = -1;
};

TEST_F(BuildingImages, StationLooksTheSamePlacedOrLoaded) {
  struct Case {
    int style;
    char letter;  // looks above 1 take the first letter
  };
  for (const Case& c : {Case{0, 'V'}, Case{1, 'C'}, Case{2, 'V'}}) {
    Building b{};
    b.kind = 0;
    b.type = static_cast<uint8_t>(station);
    b.style = static_cast<uint8_t>(c.style);
    char full[64];
    BuildingImageFileName(full, sizeof full, station, 0, c.style, false);
    ASSERT_EQ(full[5], c.letter);

    ShowRotation(true);  // placed while the view shows it
    AcquireBuildingImages(&b);
    const uint32_t placed = DrawnItem(b);
    ReleaseBuildingImages(&b);
    ShowRotation(false);

    AcquireBuildingImages(&b);  // loaded before any view came up
    ShowRotation(true);
    const uint32_t loaded = DrawnItem(b);
    ReleaseBuildingImages(&b);
    ShowRotation(false);

    EXPECT_EQ(placed, PackHashName(full)) << c.style;
    EXPECT_EQ(loaded, placed) << c.style;
  }
}

}  // namespace

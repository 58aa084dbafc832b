#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/startup/startup.h"
#include "tests/support/stand_in_items.h"
#include "tests/platform/spine_support.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/datagen.h"
#include "tools/lib/pack_writer.h"
#include "ui/windows/win_text.h"

namespace {

using cdv_test::TempDir;

class SetupLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cdv_test::StopEngine();
    cdv_test::StartPaths(root_);
    root_.Write("data/default2.lng", "");
  }
  void TearDown() override {
    while (g_GameStartCount > 0) GameShutdown();
    cdv_test::StopEngine();
  }
  TempDir root_;
};

TEST_F(SetupLayoutTest, TheFirstLayoutThePacksHoldIsChosen) {
  struct Case {
    std::vector<const char*> items;
    const char* layout;
  };
  // With neither set-up layout in the pack the name falls back to set.win. Upper-case SETUPO.WIN
  // is still found and gives the lower-case name; with both present, setupo.win beats setup.win.
  const Case cases[] = {
      {{}, "set.win"},
      {{"set.win"}, "set.win"},
      {{"setup.win"}, "setup.win"},
      {{"SETUPO.WIN"}, "setupo.win"},
      {{"setup.win", "setupo.win"}, "setupo.win"},
  };
  for (const Case& c : cases) {
    // The kit's own set-up layout left out: each case says which the packs hold.
    std::vector<PackWriterItem> items;
    const uint32_t kitLayout = PackWriterNamed("setupo.win", "").id;
    for (PackWriterItem& i : cdv_test::StandInMainPackItems())
      if (i.id != kitLayout) items.push_back(std::move(i));
    for (const char* name : c.items) items.push_back(PackWriterNamed(name, "layout"));
    ASSERT_TRUE(PackWriterSave(root_.File("data/data/cdv.pk2"), items));
    GameInit();
    EXPECT_STREQ(SetupLayoutName, c.layout) << c.items.size();
    GameShutdown();
  }
}

}  // namespace

// The place dialog played through the real loop: the pages by kind, the
// drop-down choices stored in the record, the palette of building kinds by
// weight with its sliders, and Cancel giving the whole record back.
#include "screens/editor/city_dialog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "scenario/game_file_header.h"
#include "tests/support/headless_game.h"
#include "tests/support/list_bar.h"
#include "tools/lib/art_ui.h"
#include "ui/control.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "world/buildings/industry_tables.h"
#include "world/state/object_pools.h"
#include "world/towns/city.h"

namespace {

using cdv_test::PlayerScript;

class CityDialog : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"cityset.win", "cityset.imb", "trainbuy.imb", "trainbdl.imb", "tbbuillb.imb", "horsb_1.imb",
                          "bpbuildi.imb", "side06_5.imb", "buttu61m.raw", "buttd61m.raw", "scrol61m.raw", "scro261m.raw"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    city_ = LiveCity(CityCreateAt(20, 20));
    ASSERT_NE(city_, nullptr);
    std::snprintf(city_->name, sizeof city_->name, "Ashford");
    city_->kind = 0;
    city_->size_class = 2;
    city_->station_style = 5;
    for (int k = 0; k < 53; ++k) city_->kind_weights[k] = 0;
    g_GameFileHeader.alternate_economy = 0;
    for (auto& t : g_GameFileHeader.industry_types) t.excluded = 0;
    // What each kind takes, as the game's start derives it.
    for (int k = 0; k < 53; ++k) IndustryTypeYearUpdate(k);
  }
  static ListBox* List(int32_t id) { return static_cast<ListBox*>(UiFindControl(id)); }
  static int Selected(int32_t id) { return List(id) ? List(id)->selected : -2; }
  static std::vector<int32_t> Items(int32_t id) { return List(id) ? List(id)->ids : std::vector<int32_t>{}; }
  // Opens a drop-down list and picks its row.
  static PlayerScript& Choose(PlayerScript& p, int32_t id, int row) {
    return p.Do([id] {
             Control* c = UiFindControl(id);
             ASSERT_NE(c, nullptr);
             PlayerScript::ClickAt(c->window->x + c->x + 60, c->window->y + c->y + 16, 1);
           })
        .Do([id, row] {
          Control* c = UiFindControl(id);
          ASSERT_NE(c, nullptr);
          PlayerScript::ClickAt(c->window->x + c->x + 60, c->window->y + c->y + c->h + 4 + 20 * row + 10, 1);
        });
  }
  // A press on row n of the page list.
  static PlayerScript& Page(PlayerScript& p, int n) {
    return p.Do([n] {
      Control* c = UiFindControl(kCityPageList);
      ASSERT_NE(c, nullptr);
      PlayerScript::ClickAt(c->window->x + c->x + 100, c->window->y + c->y + 4 + 44 * n + 20, 1);
    });
  }
  static bool Open() { return UiFindControl(kCityPageList) != nullptr; }
  City* city_ = nullptr;
};

TEST_F(CityDialog, ChoicesOfATownAndTheKindSwitchedToALabel) {
  std::vector<int> seen;
  std::vector<std::string> sizes;
  PlayerScript p;
  p.Until(Open).Do([&] {
    seen = {ListBoxCount(List(kCityPageList)), Selected(kCityStyleList), Selected(kCitySizeList),
            Selected(kCityKindList)};
    for (const char* t : List(kCitySizeList)->texts) sizes.push_back(t);
  });
  p.Picture("city_dialog_general");
  Choose(p, kCityStyleList, 1).Do([&] { seen.push_back(city_->station_style); });
  Choose(p, kCityStyleList, 4).Do([&] { seen.push_back(city_->station_style); });
  Choose(p, kCitySizeList, 4);
  Choose(p, kCityKindList, 2).Do([&] {
    seen.push_back(ListBoxCount(List(kCityPageList)));
    seen.push_back(UiFindControl(kCityStyleList) != nullptr || UiFindControl(kCitySizeList) != nullptr);
    seen.push_back(UiFindControl(kCityName) != nullptr);
  });
  p.Click(kCityOk);
  EXPECT_TRUE(CityDialogOpen(city_));
  EXPECT_TRUE(p.Done());
  // Two pages; stored 5 shows the fifth row; rows 1 and 4 store 1 and 5;
  // a map label has one page, its kind and its name only.
  EXPECT_EQ(seen, (std::vector<int>{2, 4, 2, 0, 1, 5, 1, 0, 1}));
  // The sizes read as sizes, though the building modes share their texts.
  EXPECT_EQ(sizes, (std::vector<std::string>{"Hamlet", "Village", "Town", "City", "Metropolis"}));
  EXPECT_EQ(city_->kind, 2);
  EXPECT_EQ(city_->size_class, 4);
  EXPECT_EQ(city_->station_style, 5);
}

TEST_F(CityDialog, PaletteByWeightWithItsSlidersAndCancelPutsAllBack) {
  city_->kind_weights[9] = 150;
  city_->kind_weights[3] = 100;
  city_->kind_weights[12] = 100;
  g_GameFileHeader.industry_types[5].excluded = 1;
  const City before = *city_;
  std::vector<int32_t> first, afterAll, afterSlide;
  int32_t selectedKind = -1;
  int slid = 0;
  PlayerScript p;
  p.Until(Open);
  Page(p, 1).Until([] { return List(kCityPalette) != nullptr; }).Do([&] {
    first = Items(kCityPalette);
    selectedKind = CityDialogSelectedKind();
  });
  p.Picture("city_dialog_buildings").Click(kCityAllFull).Do([&] { afterAll = Items(kCityPalette); });
  // Row 6 holds kind 8; five presses on its track right of the thumb.
  for (int i = 0; i < 5; ++i)
    p.Do([] {
      Control* bar = UiFindControl(kCityRowLabel + 4 * 6 + 1);
      ASSERT_NE(bar, nullptr);
      PlayerScript::ClickAt(bar->window->x + bar->x + bar->w - 18, bar->window->y + bar->y + 7, 1);
    });
  p.Do([&] { slid = city_->kind_weights[8]; });
  Page(p, 0);
  Page(p, 1).Do([&] { afterSlide = Items(kCityPalette); });
  p.Click(kCityCancel);
  EXPECT_FALSE(CityDialogOpen(city_));
  EXPECT_TRUE(p.Done());
  // Heaviest first, then by kind; weight 0 still listed; 5 excluded and 18
  // outside the alternate economy never.
  ASSERT_EQ(first.size(), 50u);
  EXPECT_EQ(std::vector<int32_t>(first.begin(), first.begin() + 4), (std::vector<int32_t>{9, 3, 12, 1}));
  EXPECT_EQ(selectedKind, 9);
  for (int32_t k : first) EXPECT_TRUE(k != 5 && k != 18 && k != 0);
  ASSERT_EQ(afterAll.size(), 50u);
  EXPECT_EQ(std::vector<int32_t>(afterAll.begin(), afterAll.begin() + 8), (std::vector<int32_t>{1, 2, 3, 4, 6, 7, 8, 9}));
  ASSERT_FALSE(afterSlide.empty());
  EXPECT_EQ(slid, 150);
  EXPECT_EQ(afterSlide[0], 8);
  EXPECT_EQ(std::memcmp(city_, &before, sizeof before), 0);
}

TEST_F(CityDialog, BothPagesOnAnEightBitScreen) {
  cdv_test::EightBitScreen eight;
  for (int k = 1; k < 53; k += 3) city_->kind_weights[k] = static_cast<uint16_t>(k * 3);
  PlayerScript p;
  p.Until(Open).Picture("city_dialog_general_8bit");
  Page(p, 1).Until([] { return List(kCityPalette) != nullptr; }).Picture("city_dialog_buildings_8bit").Click(kCityOk);
  EXPECT_TRUE(CityDialogOpen(city_));
  EXPECT_TRUE(p.Done());
}

// The place dialog's page list has its scroll bar as high as the list.
TEST_F(CityDialog, ThePageListsBarIsAsHighAsTheList) {
  PlayerScript p;
  p.Until(Open).Do([] { cdv_test::ExpectBarFitsList(kCityPageList); }).Click(kCityCancel);
  EXPECT_FALSE(CityDialogOpen(city_));
  EXPECT_TRUE(p.Done());
}

}  // namespace

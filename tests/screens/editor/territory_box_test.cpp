// The territory properties box played through the real loop: the body of a
// main and of a sub-territory, edits that go to the record, the rebuild after
// the restricted toggle, refusals, and Cancel giving every field back.
#include "screens/editor/territory_box.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/language.h"
#include "screens/dialogs/message_box.h"
#include "tests/support/headless_game.h"
#include "ui/ui_manager.h"
#include "world/state/object_pools.h"
#include "world/towns/territory.h"
#include "world/towns/territory_dialog.h"

namespace {

using cdv_test::PlayerScript;

// The modifier that turns the 'u' in Retype into the key that clears a field.
constexpr uint32_t kCtrlKey = 4;

class TerritoryBox : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"eventset.imb", "trainbuy.imb", "buttu61m.raw", "buttd61m.raw"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    // The editor's new map has territory 1.
    ASSERT_EQ(AddTerritory(), 1u);
    // Kept for the tests, which compare this record directly with what the dialog did to it.
    first_ = GetTerritory(1);
  }
  // A field cleared and typed anew, ended with Enter.
  static PlayerScript& Retype(PlayerScript& p, uint32_t id, const std::string& text) {
    // Without the clearing key the text would be added to what the field already holds. The script
    // is returned, so that further steps can be chained.
    return p.Click(static_cast<int32_t>(id)).Key('u', kCtrlKey).Type(text).Key(13);
  }
  // Tells something only inside a step, while the box is open.
  static bool Has(uint32_t id) { return UiFindControl(id) != nullptr; }
  Territory* first_ = nullptr;
};

TEST_F(TerritoryBox, EditsOfAMainTerritoryKeptByOk) {
  // Both start as the opposite of what is expected, so a step that never ran fails the test.
  bool trackBefore = true, trackAfter = false;
  PlayerScript p;
  p.UntilBox().Do([&] { trackBefore = Has(kTerritoryOpenToggle + 1); }).Click(kTerritoryRestrictedToggle);
  // The second row of rights is there only once the territory is restricted, so the toggle has to
  // come before the fields that use index 1.
  p.Do([&] { trackAfter = Has(kTerritoryOpenToggle + 1) && Has(kTerritoryPriceEdit + 1); });
  Retype(p, kTerritoryName, "Northern Reach");
  Retype(p, kTerritoryPriceEdit + 1, "1500");
  Retype(p, kTerritoryStandingEdit, "40");
  p.Click(kTerritoryForSaleToggle + 1).Click(kTerritoryOpenToggle).Picture("territory_dialog").Click(102);
  EXPECT_TRUE(EditTerritoryDialog(first_));
  EXPECT_TRUE(p.Done());
  EXPECT_FALSE(trackBefore);
  EXPECT_TRUE(trackAfter);
  EXPECT_STREQ(first_->name, "Northern Reach");
  EXPECT_EQ(first_->restricted, 1);
  // The price is kept in whole thousands, rounded down: 1500 gives 1. The standing below is kept
  // in hundredths: 40 gives 4000.
  EXPECT_EQ(uint16_t{first_->access_price[1]}, 1);
  EXPECT_EQ(uint16_t{first_->starting_standing}, 4000);
  EXPECT_EQ(first_->for_sale[1], 0);
  EXPECT_EQ(first_->open[0], 0);
  // The dialog must let go of its record when it closes.
  EXPECT_EQ(TerritoryDialogRecord(), nullptr);
}

TEST_F(TerritoryBox, TheBodyOnAnEightBitScreen) {
  cdv_test::EightBitScreen eight;
  std::snprintf(first_->name, sizeof first_->name, "Lowlands");
  PlayerScript p;
  p.UntilBox().Picture("territory_dialog_8bit").Click(103);
  EXPECT_FALSE(EditTerritoryDialog(first_));
  EXPECT_TRUE(p.Done());
}

TEST_F(TerritoryBox, CancelGivesEveryFieldBack) {
  // A copy of the whole record, taken before the dialog can touch it.
  Territory before = *first_;
  PlayerScript p;
  p.UntilBox().Click(kTerritoryRestrictedToggle);
  Retype(p, kTerritoryName, "Gone");
  Retype(p, kTerritoryPriceEdit, "40000000");
  // 40000000 would be 40000 thousands and is held at 32000. Finding it in the record while the box
  // is open shows that edits are written at once, so Cancel really has something to give back.
  p.Do([&] { EXPECT_EQ(uint16_t{first_->access_price[0]}, 32000); }).Click(103);
  EXPECT_FALSE(EditTerritoryDialog(first_));
  EXPECT_TRUE(p.Done());
  // Compares whole records, so a field that Cancel misses is noticed even if no line here names
  // it.
  EXPECT_EQ(std::memcmp(first_, &before, sizeof before), 0);
}

TEST_F(TerritoryBox, ASubTerritoryShowsItsParentAndRefusesAStrangerOne) {
  const uint32_t id = AddTerritory();
  ASSERT_GT(id, 1u);
  Territory* sub = GetTerritory(id);
  // Made a sub-territory by hand: not main, with territory 1 as its parent.
  sub->main = 0;
  sub->parent = 1;
  bool rights = true, parent = false;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.UntilBox().Do([&] {
    rights = Has(kTerritoryRestrictedToggle) || Has(kTerritoryOpenToggle);
    parent = cdv_test::ControlText(kTerritoryParentEdit) == "1" && Has(kTerritoryOptionToggle);
  });
  // Only two territories exist, so 9 names none; the parent has to stay 1.
  Retype(p, kTerritoryParentEdit, "9");
  // Depth 1 means the refusal's box is gone and the dialog is on top again, ready for the picture
  // and OK.
  p.Until([] { return ModalDepth == 1; }).Picture("territory_dialog_sub").Click(102);
  EXPECT_TRUE(EditTerritoryDialog(sub));
  EXPECT_TRUE(p.Done());
  EXPECT_FALSE(rights);
  EXPECT_TRUE(parent);
  // The refusal is the second box on record, so the size is made sure of before index 1 is read.
  ASSERT_GE(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[1], GetText(2390));
  EXPECT_EQ(sub->parent, 1);
  // The first territory stays main: its toggle is refused and comes back.
  PlayerScript q;
  // A new script keeps its own record of boxes, so index 1 counts afresh for this run.
  q.AnswerEveryBox([](const std::string&) { return 104; });
  q.UntilBox().Click(kTerritoryMainToggle).Until([] { return ModalDepth == 1; }).Click(102);
  EXPECT_TRUE(EditTerritoryDialog(first_));
  EXPECT_EQ(first_->main, 1);
  ASSERT_GE(q.boxes().size(), 2u);
  EXPECT_EQ(q.boxes()[1], GetText(2392));
}

}  // namespace

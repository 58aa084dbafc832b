// The train list played as a player: the company's trains only, the year
// buttons on the first row, the detail button without trains, and deletion
// per row.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/language.h"
#include "sim/trains/train_life.h"
#include "tests/screens/trains/train_screen_world.h"
#include "ui/controls/list_box.h"
#include "ui/ui_manager.h"

namespace {

using cdv_test::PlayerScript;

class TrainList : public cdv_test::TrainScreens {};

TEST_F(TrainList, ListsTheCompanysTrainsWithYearButtonsOnTheFirstRow) {
  const int model = ModelOfClass(0);
  ASSERT_GE(model, 0);
  const uint32_t a = BuyTrain(model), b = BuyTrain(model);
  ASSERT_NE(b, 0u);
  // A rival's train is not listed.
  const uint32_t rival = cdv_test::AddTestCompany(cdv_test::AddTestPlayer());
  const uint32_t other = cdv_test::AddTestTrain(rival);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(7, 1); }).Picture("train_list");
  ASSERT_TRUE(p.Run());
  ListBox* list = static_cast<ListBox*>(UiFindControl(kTrainList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ids, (std::vector<int32_t>{static_cast<int32_t>(a), static_cast<int32_t>(b)}));
  (void)other;
  EXPECT_NE(UiFindControl(kTrainLaterYear), nullptr);
  EXPECT_NE(UiFindControl(kTrainRowDelete + 1), nullptr);
}

// The list in 8-bit colour under the lists' palette.
TEST_F(TrainList, RowsInEightBitColour) {
  cdv_test::UseEightBitScreen();
  const int model = ModelOfClass(0);
  ASSERT_GE(model, 0);
  ASSERT_NE(BuyTrain(model), 0u);
  ASSERT_NE(BuyTrain(model), 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(7, 1); }).Picture("train_list_8bit");
  ASSERT_TRUE(p.Run());
}

TEST_F(TrainList, WithoutTrainsTheDetailButtonSaysSo) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(7, 1); }).Click(kTrainListDetail);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(349)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 7);
}

// The buttons to the other lists act on a click, as every button does.
TEST_F(TrainList, TheListButtonsGoToTheirScreens) {
  const struct {
    int32_t button;
    int mode;
  } cases[] = {{kTrainListStations, 6}, {kTrainListCompanies, 8}, {kTrainListPlayers, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(7, 1); }).Click(c.button);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(g_CurrentScreenMode, c.mode);
  }
}

TEST_F(TrainList, ARowsDeleteButtonSendsTheDeletionOfItsTrain) {
  const int model = ModelOfClass(0);
  const uint32_t a = BuyTrain(model), b = BuyTrain(model);
  ASSERT_NE(b, 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 102; });
  p.Do([] { SetScreen(7, 1); }).Click(kTrainRowDelete + 1);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdDeleteTrain});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdDeleteTrain>(0).train), static_cast<int64_t>(b));
  EXPECT_TRUE(TrainIsLive(a));
}

// A scrapped train's row leaves the list at once: the trains after it move
// up, and no Scrap or Engine button is left for a train that is gone.
TEST_F(TrainList, AScrappedTrainsRowLeavesTheList) {
  const int model = ModelOfClass(0);
  const uint32_t a = BuyTrain(model), b = BuyTrain(model);
  ASSERT_NE(b, 0u);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 102; });
  p.Do([] { SetScreen(7, 1); }).Click(kTrainRowDelete + 0);
  ASSERT_TRUE(p.Run());
  ASSERT_FALSE(TrainIsLive(a));
  ListBox* list = static_cast<ListBox*>(UiFindControl(kTrainList));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->ids, (std::vector<int32_t>{static_cast<int32_t>(b)}));
  EXPECT_NE(UiFindControl(kTrainRowDelete + 0), nullptr);
  for (int32_t id : {kTrainRowDelete + 1, kTrainRowReplace + 1, kTrainRowUnit + 1})
    EXPECT_EQ(UiFindControl(id), nullptr) << id;
}

// A scrapped train's highlight passes to the row after it; that row is the
// one the detail button and a double click open, and the company that still
// has trains is not told it has none.
TEST_F(TrainList, AfterTheSelectedTrainIsScrappedTheHighlightedRowOpens) {
  const struct {
    const char* name;
    std::function<void(PlayerScript&)> open;
  } cases[] = {
      {"the detail button", [](PlayerScript& p) { p.Click(kTrainListDetail); }},
      {"the row clicked twice",
       [](PlayerScript& p) {
         p.Do([] {
           int x = 0, y = 0;
           ASSERT_TRUE(cdv_test::ControlCentre(kTrainRowDelete + 1, &x, &y));
           const Control* list = UiFindControl(kTrainList);
           ASSERT_NE(list, nullptr);
           x = list->window->x + list->x + 300;
           PlayerScript::ClickAt(x, y, 1);
           PlayerScript::ClickAt(x, y, 1);
         });
       }},
  };
  const int model = ModelOfClass(0);
  ASSERT_GE(model, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t a = BuyTrain(model), b = BuyTrain(model), next = BuyTrain(model);
    ASSERT_NE(next, 0u);
    g_SelectedTrainId = static_cast<int32_t>(b);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 102; });
    p.Do([] { SetScreen(7, 1); }).Click(kTrainRowDelete + 1).Until([b] { return !TrainIsLive(b); });
    c.open(p);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(p.boxes().size(), 1u);  // the scrapping's question only
    EXPECT_EQ(g_CurrentScreenMode, 3);
    EXPECT_EQ(g_SelectedTrainId, static_cast<int32_t>(next));
    SetScreen(1, 1);
    for (uint32_t id : {a, next}) TrainDelete(id);
  }
}

}  // namespace

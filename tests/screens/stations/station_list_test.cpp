// The station list played as a player: only the company's live stations,
// each row drawn by the cargo painter; opening a station, and the refusal
// when there is none.
#include "screens/stations/station_list.h"

#include <gtest/gtest.h>

#include "platform/core/language.h"
#include "screens/stations/station_screen.h"
#include "tests/screens/stations/station_screen_world.h"
#include "ui/controls/list_box.h"

namespace {

using cdv_test::PlayerScript;

class StationList : public cdv_test::StationScreens {};

std::vector<int32_t> Rows() {
  ListBox* list = static_cast<ListBox*>(UiFindControl(kStationList));
  return list ? list->ids : std::vector<int32_t>{};
}

TEST_F(StationList, ListsTheCompanysLiveStationsAndOpensTheOneChosen) {
  const uint32_t a = Station(company, "Ashford", 4, 4);
  Supply(a, 0, 4);
  Supply(a, 3, 16, 2);
  Supply(a, 7, 2);
  Demand(a, 12);
  GetStation(a)->revenue_out = 12000;
  Station(rival, "Rival Yard", 6, 6);
  const uint32_t gone = Station(company, "Gone", 8, 8);
  GetStation(gone)->deleted = 1;
  const uint32_t d = Station(company, "Dunmore", 12, 12);
  // Six kinds: four as pictures, two lines of text.
  for (int k : {1, 2, 4, 5, 6, 8}) Supply(d, k, static_cast<float>(k * 3));
  for (int k : {9, 10, 11}) Demand(d, k);
  GetStation(d)->revenue_in = 250000;
  PlayerScript p;
  p.Do([] { SetScreen(6, 1); })
      .Do([&] { EXPECT_EQ(Rows(), (std::vector<int32_t>{static_cast<int32_t>(a), static_cast<int32_t>(d)})); })
      .Picture("station_list")
      .Click(kStationListDetail);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_CurrentScreenMode, 2);
  EXPECT_EQ(g_SelectedStationId, static_cast<int32_t>(a));
  EXPECT_TRUE(commands().empty());
}

// A name with mark-up in it, as a loaded game or map may bring it (neither
// the name field nor a peer's renaming takes brackets), is shown as written:
// its row is the row of the same name with the brackets as parentheses.
TEST_F(StationList, ANamesMarkUpIsShownNotObeyed) {
  const uint32_t s = Station(company, "Halt", 4, 4);
  Supply(s, 0, 4);
  g_SelectedStationId = static_cast<int32_t>(s);
  std::vector<std::vector<uint8_t>> shown;
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); });
  for (const char* name : {"Red {[C6]Yard}", "Red ((C6)Yard)"})
    p.Do([s, name] { std::snprintf(GetStation(s)->name, sizeof GetStation(s)->name, "%s", name); })
        .Click(kStationListButton)
        .Do([&shown] { shown.push_back(cdv_test::ScreenBytes()); })
        .Click(kStationListDetail);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0] == shown[1]);
}

TEST_F(StationList, WithoutStationsTheDetailButtonRefuses) {
  Station(rival, "Rival Yard", 6, 6);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(6, 1); }).Do([] { EXPECT_TRUE(Rows().empty()); }).Click(kStationListDetail);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(GetText(348)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 6);
}

}  // namespace

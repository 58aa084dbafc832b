// The station detail screen played as a player: its picture of a station,
// renaming, stepping through the company's stations, the screen buttons,
// improving through the purchase window, and the show of a purchase.
#include "screens/stations/station_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/core/language.h"
#include "screens/stations/station_pictures.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_record.h"
#include "tests/screens/stations/station_screen_world.h"

namespace {

using cdv_test::PlayerScript;

class StationScreen : public cdv_test::StationScreens {};

TEST_F(StationScreen, ShowsTheStationOnElectrifiedDoubleTrackAndLeavesItsRecordAlone) {
  // A medium station with a restaurant, post office, hotel and round house.
  const uint32_t s = Station(company, "Ashford Junction", 10, 10, (1u << 0) | (1u << 1) | (1u << 5) | (1u << 8) |
                                                                      (1u << 16) | (1u << 21) | (1u << 3), 0);
  TrackUnder(s, kTrackDouble | kTrackElectrified);
  Supply(s, 2, 7);
  Supply(s, 5, 3, 2);
  Supply(s, 9, 12);
  Demand(s, 1);
  Demand(s, 4);
  GetStation(s)->revenue_out = 25000;
  GetStation(s)->revenue_in = 61000;
  g_SelectedStationId = static_cast<int32_t>(s);
  const std::vector<uint8_t> before = Bytes(s);
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); }).Picture("station_detail");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Bytes(s), before);
  EXPECT_EQ(cdv_test::ControlText(kStationNameField), "Ashford Junction");
  // The picture bits shown: double electrified track 13, 23, 24; the round
  // house's turntable 12 electrified 25; the road 26; the hotel road 27; the
  // medium size hides the small one.
  for (int bit : {1, 3, 5, 8, 12, 13, 14, 16, 21, 23, 24, 25, 26, 27}) EXPECT_NE(UiFindControl(kStationPictureBase + bit), nullptr) << bit;
  for (int bit : {0, 2, 15, 22}) EXPECT_EQ(UiFindControl(kStationPictureBase + bit), nullptr) << bit;
  EXPECT_NE(UiFindControl(kStationBackground), nullptr);
  EXPECT_TRUE(commands().empty());
}

}  // namespace

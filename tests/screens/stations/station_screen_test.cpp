// The station detail screen played as a player: its picture of a station,
// renaming, stepping through the company's stations, the screen buttons,
// improving through the purchase window, and the show of a purchase.
#include "screens/stations/station_screen.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "platform/core/language.h"
#include "screens/stations/station_pictures.h"
#include "ui/controls/control_draw.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_record.h"
#include "tests/screens/stations/station_screen_world.h"
#include "world/buildings/building_type.h"
#include "world/state/view_notify.h"
#include "world/state/world_life.h"

namespace {

using cdv_test::PlayerScript;
using cdv_test::ScreenBytes;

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

// The same screen in 256 colours under its palette (3).
TEST_F(StationScreen, ShowsTheStationIn256Colours) {
  const uint32_t s = Station(company, "Ashford Junction", 10, 10, (1u << 1) | (1u << 7) | (1u << 19), 4);
  TrackUnder(s, kTrackElectrified);
  Supply(s, 2, 7);
  Supply(s, 9, 3, 2);
  Demand(s, 4);
  GetStation(s)->revenue_out = 25000;
  g_SelectedStationId = static_cast<int32_t>(s);
  cdv_test::UseFormat(kFormatPalette);
  BitmapFreePixels(&ScreenBitmap);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 1);
  ShadeTablesAlloc();
  BuildUiColours();
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); }).Do([] { EXPECT_EQ(g_LoadedPalette, 3); }).Picture("station_detail_256");
  ASSERT_TRUE(p.Run());
  ScreenWindowsDestroy();
  g_CurrentScreenMode = 0;
  BitmapFreePixels(&ScreenBitmap);
  BitmapCreate(&ScreenBitmap, kEncodingPlain, 1024, 768, 0);
  cdv_test::UseFormat(kFormatRgb565);
  ShadeTablesAlloc();
  BuildUiColours();
}

// The pixels of the cargo panel as the screen shows it.
std::vector<uint8_t> CargoPanel() {
  const Control* panel = UiFindControl(kStationCargoPanel);
  if (!panel) {
    ADD_FAILURE() << "no cargo panel";
    return {};
  }
  const std::vector<uint8_t> screen = ScreenBytes();
  const size_t bpp = screen.size() / (static_cast<size_t>(ScreenBitmap.width) * ScreenBitmap.height);
  std::vector<uint8_t> out;
  for (int y = ControlScreenY(panel); y < ControlScreenY(panel) + panel->h; ++y) {
    const size_t at = (static_cast<size_t>(y) * ScreenBitmap.width + ControlScreenX(panel)) * bpp;
    out.insert(out.end(), screen.begin() + at, screen.begin() + at + panel->w * bpp);
  }
  return out;
}

// The cars over a supplied kind are its cargo waiting for a car, whatever
// the producers' yearly rate; a kind offered only by lots waiting at a
// neighbour (level 2, no producer, no rate) shows those lots too.
TEST_F(StationScreen, TheCarsShownAreTheCargoWaiting) {
  struct Kept {
    uint32_t id;
    int32_t waitingNear;  // the level-2 kind's lots
    float rate;           // the producers' yearly rate of kind 2
  };
  Kept stations[] = {{0, 4, 9.0f}, {0, 4, 1.0f}, {0, 0, 9.0f}};
  for (Kept& k : stations) {
    k.id = Station(company, "Halt", 10, 10);
    Supply(k.id, 2, 3);
    GetStation(k.id)->supply[2] = k.rate;
    Supply(k.id, 5, k.waitingNear, 2);
    Demand(k.id, 4);
  }
  g_SelectedStationId = static_cast<int32_t>(stations[0].id);
  std::vector<std::vector<uint8_t>> shown;
  auto keep = [&] { shown.push_back(CargoPanel()); };
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); }).Do(keep).Click(kStationNextButton).Do(keep).Click(kStationNextButton).Do(keep);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(g_SelectedStationId, static_cast<int32_t>(stations[2].id));
  EXPECT_TRUE(shown[0] == shown[1]) << "the rate changed the cars";
  EXPECT_FALSE(shown[0] == shown[2]) << "the lots waiting near were not shown";
}

const CmdRenameStation& Rename(const std::vector<uint8_t>& bytes) {
  return *reinterpret_cast<const CmdRenameStation*>(bytes.data());
}

TEST_F(StationScreen, RenamingSendsTheNameAndAnUnchangedNameNothing) {
  const uint32_t s = Station(company, "Old Mill", 10, 10);
  g_SelectedStationId = static_cast<int32_t>(s);
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); })
      .Click(kStationNameField).Key('u', 4).Type("Elm Street Halt").Key(13)
      .Click(kStationNameField).Key(13)
      // 30 characters at most, the rest is not typed.
      .Click(kStationNameField).Key('u', 4).Type("A name of more ").Type("than thirty ").Type("characters").Key(13);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 2u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdRenameStation});
  EXPECT_EQ(Rename(commands()[0]).station, s);
  EXPECT_STREQ(Rename(commands()[0]).name, "Elm Street Halt");
  EXPECT_STREQ(GetStation(s)->name, "A name of more than thirty cha");
  EXPECT_EQ(std::string(Rename(commands()[1]).name).size(), 30u);
}

TEST_F(StationScreen, NextAndPreviousWrapOverTheCompanysLiveStations) {
  const uint32_t a = Station(company, "A", 4, 4);
  Station(rival, "Rival", 6, 6);
  const uint32_t gone = Station(company, "Gone", 8, 8);
  GetStation(gone)->deleted = 1;
  const uint32_t d = Station(company, "D", 12, 12);
  g_SelectedStationId = static_cast<int32_t>(a);
  std::vector<int32_t> seen;
  auto note = [&] { seen.push_back(g_SelectedStationId); };
  PlayerScript p;
  p.Do([] { SetScreen(2, 1); })
      .Click(kStationNextButton).Do(note)
      .Click(kStationNextButton).Do(note)
      .Click(kStationPreviousButton).Do(note)
      .Do([] { EXPECT_EQ(cdv_test::ControlText(kStationNameField), "D"); });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(seen, (std::vector<int32_t>{static_cast<int32_t>(d), static_cast<int32_t>(a), static_cast<int32_t>(d)}));
  // One station alone: the walk comes back to it and nothing changes.
  GetStation(a)->deleted = 1;
  PlayerScript q;
  q.Click(kStationNextButton).Click(kStationPreviousButton);
  ASSERT_TRUE(q.Run());
  EXPECT_EQ(g_SelectedStationId, static_cast<int32_t>(d));
  EXPECT_TRUE(commands().empty());
}

TEST_F(StationScreen, RefusalsComeInBoxesAndSendNothing) {
  const uint32_t s = Station(company, "Halt", 10, 10);
  g_SelectedStationId = static_cast<int32_t>(s);
  g_GameState.option_flags[15] = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { SetScreen(2, 1); }).Click(kStationBuyButton).Click(kStationTrainButton);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[0].find(GetText(23)), std::string::npos);
  EXPECT_NE(p.boxes()[1].find(GetText(349)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 2);
  EXPECT_TRUE(commands().empty());
}

// The train button opens the selected train when it is the company's, and
// otherwise the company's first train: none selected yet (as after loading a
// game) is no reason to say the company has none.
TEST_F(StationScreen, TheTrainButtonOpensTheCompanysTrain) {
  const uint32_t s = Station(company, "Halt", 10, 10);
  const uint32_t theirs = cdv_test::AddTestTrain(rival);
  const uint32_t first = cdv_test::AddTestTrain(company), second = cdv_test::AddTestTrain(company);
  struct Case {
    int32_t selected, shown;
  } const cases[] = {{0, static_cast<int32_t>(first)},
                     {static_cast<int32_t>(second), static_cast<int32_t>(second)},
                     {static_cast<int32_t>(theirs), static_cast<int32_t>(first)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    g_SelectedStationId = static_cast<int32_t>(s);
    g_SelectedTrainId = c.selected;
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(2, 1); }).Click(kStationTrainButton);
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(p.boxes().empty());
    EXPECT_EQ(g_CurrentScreenMode, 3);
    EXPECT_EQ(g_SelectedTrainId, c.shown);
  }
  g_SelectedTrainId = 0;
}

TEST_F(StationScreen, APendingSizeIsShownBeingBoughtAtTheFirstIdle) {
  LoadSettings();
  for (bool transitions : {true, false}) {
    SCOPED_TRACE(transitions);
    uint32_t word = transitions ? 0 : 1;
    std::memcpy(reinterpret_cast<uint8_t*>(g_GameSettings) + 4 * 29, &word, 4);
    const uint32_t s = Station(company, "New", 10 + (transitions ? 0 : 4), 10, 1u << 1);
    g_SelectedStationId = static_cast<int32_t>(s);
    PendingStationBuilding = 1u << 1;
    trace().clear();
    const std::vector<uint8_t> before = Bytes(s);
    bool hiddenFirst = false;
    PlayerScript p;
    p.Do([&] {
      SetScreen(2, 1);
      hiddenFirst = UiFindControl(kStationPictureBase + 1) == nullptr;
    });
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(hiddenFirst);
    EXPECT_NE(UiFindControl(kStationPictureBase + 1), nullptr);
    // The screen as the purchase left it is the screen drawn whole: the new
    // building was painted, not only listed.
    const std::vector<uint8_t> shown = ScreenBytes();
    UiInvalidateScreen();
    UiUpdateScreen(1, 0);
    EXPECT_TRUE(ScreenBytes() == shown);
    EXPECT_EQ(PendingStationBuilding, 0u);
    std::vector<std::string> expected = {"StationPurchaseSound 91"};
    if (transitions) expected.push_back("DissolveTransition 1000");
    EXPECT_EQ(trace(), expected);
    EXPECT_EQ(Bytes(s), before);
    SetScreen(1, 1);
  }
  FreeSettings();
}

// The station pool after placing a station and buying for it, with the
// station screen shown (this machine's company) or with no screens at all.
std::vector<uint8_t> PlaceAndImprove(bool screens, uint32_t* company) {
  ScreenWindowsDestroy();
  g_CurrentScreenMode = 0;
  WorldClear();
  SetRandomSeed(12345);
  EXPECT_TRUE(WorldNew(64, 64));
  const uint32_t player = cdv_test::AddTestPlayer();
  *company = cdv_test::AddTestCompany(player);
  SetCurrentPlayer(static_cast<int32_t>(player));
  g_GameState.option_flags[15] = 1;
  g_GameState.free_edit = 1;
  for (auto& t : GetCompany(*company)->territories) t.access = 0xFF;
  const ViewNotify installed = g_ViewNotify;
  if (!screens) g_ViewNotify = kNoViewNotify;
  int32_t type = 0;
  while (type < kBuildingTypeCount && g_BuildingTypes[type].kind != 0) ++type;
  uint32_t station = 0;
  for (int site = 0; site < 49 && !station; ++site) {
    CmdPlaceBuilding c{};
    CommandInit(&c, kCmdPlaceBuilding);
    c.company = static_cast<int8_t>(*company);
    c.x = static_cast<int16_t>(8 + site % 7 * 7);
    c.y = static_cast<int16_t>(8 + site / 7 * 7);
    c.building_type = static_cast<uint8_t>(type);
    CommandExecute(&c.header);
    if (g_StationPool && PoolFirst(g_StationPool)) station = PoolFirst(g_StationPool);
  }
  EXPECT_NE(station, 0u);
  PlayerScript p;
  p.Do([] {}).Do([station] {
    CmdBuyStationImprovements c{};
    CommandInit(&c, kCmdBuyStationImprovements);
    c.station = static_cast<int16_t>(station);
    c.improvements = 1u << 7;  // a saloon
    CommandExecute(&c.header);
  });
  EXPECT_TRUE(p.Run());
  if (screens) {
    EXPECT_EQ(g_CurrentScreenMode, 2);
  }
  g_ViewNotify = installed;
  std::vector<uint8_t> bytes;
  for (uint32_t id = PoolFirst(g_StationPool); id; id = PoolNext(g_StationPool, id)) {
    const uint8_t* r = reinterpret_cast<const uint8_t*>(GetStation(id));
    bytes.insert(bytes.end(), r, r + sizeof(::Station));
  }
  EXPECT_NE(GetStation(station)->improvements & (1u << 7), 0u);
  return bytes;
}

TEST_F(StationScreen, PlacingAndImprovingLeaveTheSameStationsWithTheScreenShownOrNot) {
  uint32_t c = 0;
  const std::vector<uint8_t> without = PlaceAndImprove(false, &c);
  const std::vector<uint8_t> with = PlaceAndImprove(true, &c);
  EXPECT_EQ(with, without);
}

}  // namespace

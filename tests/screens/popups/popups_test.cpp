// The information pop-ups, the building pop-up with its trading and the
// two-slider dialog, played by script through the real message loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/manager_table.h"
#include "engine/draw/primitives.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "screens/manager/screen_manager.h"
#include "screens/popups/building_popup.h"
#include "screens/popups/info_popup.h"
#include "screens/popups/two_slider.h"
#include "sim/commands/command_record.h"
#include "sim/messages/game_message.h"
#include "sim/stations/station.h"
#include "sim/trains/engine_model.h"
#include "sim/trains/train.h"
#include "sim/trains/train_life.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "world/buildings/building.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_placement.h"
#include "world/buildings/building_type.h"
#include "world/buildings/cargo_query.h"
#include "world/buildings/production_table.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/state/world_life.h"
#include "world/towns/city.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::PlayerScript;

class Popups : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"horsb_2.imb", "bpbuildi.imb", "trainbuy.imb", "side05_0.imb", "side06_5.imb", "side08_2.imb",
                          "mwlist.imb", "clogo_56.imb", "port_56.imb", "portmang.imb"})
      items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    player_ = cdv_test::AddTestPlayer();
    company_ = cdv_test::AddTestCompany(player_);
    std::snprintf(GetCompany(company_)->name, sizeof GetCompany(company_)->name, "Ashmoor Line");
    GetCompany(company_)->founding_year = 1852;
    std::snprintf(GetPlayer(player_)->name, sizeof GetPlayer(player_)->name, "Ada Penrose");
    SetCurrentCompany(static_cast<int32_t>(company_));
    g_SelectedCompanyId = static_cast<int32_t>(company_);
  }
  // An industry of the first kind the kind table lets change hands.
  uint32_t Industry() {
    int kind = 1;
    while (kind < kBuildingKindCount && !BuildingKindTable[kind].flag) ++kind;
    Building b{};
    b.kind = static_cast<uint8_t>(kind);
    b.rating = 125;
    uint32_t id = PoolAlloc(g_BuildingPool, &b);
    GetBuilding(id)->id = static_cast<uint16_t>(id);
    return id;
  }
  void OfferIndustries() {
    g_GameState.option_level = 2;
    g_GameState.option_flags[16] = 1;
  }
  uint32_t player_ = 0, company_ = 0;
};

TEST_F(Popups, BuildingLevelsAmountsAndTheTypedAllowance) {
  for (auto c : {std::pair<int, int>{60, 2466}, {125, 2469}, {200, 2471}, {0, 2466}, {400, 2471}})
    EXPECT_EQ(BuildingLevelText(c.first), c.second) << c.first;
  struct Amount {
    float amount;
    const char* shown;
    int cars;
  };
  for (const Amount& a : {Amount{2.5f, "2.5", 3}, Amount{2.05f, "2", 3}, Amount{2.95f, "2", 3}, Amount{1.0f, "1", 1}}) {
    char out[32];
    BuildingAmountText(a.amount, out, sizeof out);
    EXPECT_STREQ(out, a.shown) << a.amount;
    EXPECT_EQ(BuildingAmountCars(a.amount), a.cars) << a.amount;
  }
  // At most three digits; not a number or negative: 0; above 127: 127.
  for (auto c : {std::pair<const char*, int>{"300", 127}, {"127", 127}, {"42", 42}, {"-5", 0}, {"abc", 0},
                 {"", 0}, {"99999", 127}, {"0012", 1}})
    EXPECT_EQ(BuildingAllowanceFromText(c.first), c.second) << c.first;
}

TEST_F(Popups, BuyingAnIndustryPostsCommand45AndAShortPurseKeepsTheBoxOpen) {
  OfferIndustries();
  const uint32_t b = Industry();
  Company* c = GetCompany(company_);
  const uint8_t territory = GetBuilding(b)->territory;
  c->territories[territory].access = 2;  // the track right there
  // Short of the price: the request is refused and the box stays.
  c->balance[0] = 0;
  PlayerScript p;
  p.UntilBox()
      .Do([] { EXPECT_TRUE(BuildingPopupNow().canBuy); })
      .Click(129)
      .UntilBox(1)
      .Key(13)
      .Do([&] {
        EXPECT_EQ(ModalDepth, 1);
        EXPECT_TRUE(commands().empty());
        c->balance[0] = 1e9;
      })
      .Picture("building_popup_trading")
      .Click(129);
  OpenBuildingPopup(-1, -1, static_cast<int32_t>(b), 0, "", 1);
  EXPECT_TRUE(p.Done());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), 45u);
  CmdBuySellIndustry cmd;
  std::memcpy(&cmd, commands()[0].data(), sizeof cmd);
  EXPECT_EQ(+cmd.building, b);
  EXPECT_EQ(+cmd.company, static_cast<int8_t>(company_));
  EXPECT_EQ(BuildingPopupNow().subject, -1);
  // The game ticked under the box: the executor, not the screen, made the
  // company the owner.
  EXPECT_EQ(+GetBuilding(b)->owner, company_);
}

TEST_F(Popups, AGoneBuildingDrawsNothingAndIsNotTraded) {
  OfferIndustries();
  const uint32_t b = Industry();
  GetCompany(company_)->territories[GetBuilding(b)->territory].access = 2;
  GetCompany(company_)->balance[0] = 1e9;
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        PoolFree(g_BuildingPool, b);
        UiUpdateScreen(1, 0);
      })
      .Click(129)
      .Do([] { EXPECT_EQ(ModalDepth, 1); })
      .Key(13);
  OpenBuildingPopup(-1, -1, static_cast<int32_t>(b), 0, "", 1);
  EXPECT_TRUE(p.Done());
  EXPECT_TRUE(commands().empty());
}

TEST_F(Popups, TheMapEditorsAllowanceFieldStoresAtMost127) {
  const uint32_t b = Industry();
  g_MapEditorFlag = 1;
  FileHeaderBlock()[kHeaderMapOption1] = 1;
  PlayerScript p;
  p.UntilBox().Click(136).Key(8).Type("300").Key(13).Click(135).Key(27);
  p.AnswerEveryBox([](const std::string&) { return 104; });
  OpenBuildingPopup(-1, -1, static_cast<int32_t>(b), 0, "", 0);
  g_MapEditorFlag = 0;
  FileHeaderBlock()[kHeaderMapOption1] = 0;
  EXPECT_EQ(GetBuilding(b)->control >> 1, 127);
  EXPECT_EQ(GetBuilding(b)->control & 1, 1);
}

// The depot converts several cargoes: each row's wagon stands over its own
// label, and the label keeps clear of the next row's wagon.
TEST_F(Popups, ADepotsConvertedCargoesStandOverTheirLabels) {
  constexpr int kDepot = 44;
  std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
  Building d{};
  d.kind = kDepot;
  const uint32_t b = PoolAlloc(g_BuildingPool, &d);
  GetBuilding(b)->id = static_cast<uint16_t>(b);
  int rows = 0;
  for (const ProductionSlot& slot : ProductionRowOf(kDepot).slots) rows += CargoAvailableInYear(&slot) ? 1 : 0;
  ASSERT_GE(rows, 3) << "a depot of several rows";
  // The rows a stack inks on a blank strip of the screen (3 rows: 53 high,
  // the next 5 below).
  constexpr int kRowH = 53, kX = 20, kY = 100;
  auto inked = [&](int count) {
    FillBox(&ScreenBitmap, 0, 0, 120, 300, 0, 0, 0, 0, 0, 0);
    DrawCargoStack(0, count, kX, kY, 62, kRowH);
    std::vector<int> rows;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 120; ++x)
        if (static_cast<const uint16_t*>(ScreenBitmap.pixels)[y * ScreenBitmap.width + x] != 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  std::vector<int> label, withCar;
  PlayerScript p;
  p.UntilBox()
      .Picture("building_popup_depot")
      .Do([&] {
        label = inked(0);
        withCar = inked(1);
        UiInvalidateScreen();
      })
      .Key(13);
  OpenBuildingPopup(-1, -1, static_cast<int32_t>(b), 0, "", 0);
  EXPECT_TRUE(p.Done());
  ASSERT_FALSE(label.empty());
  ASSERT_GT(withCar.size(), label.size());
  const int carTop = withCar.front(), labelTop = label.front(), labelBottom = label.back();
  int lastCarRow = carTop;
  for (int y : withCar)
    if (y < labelTop) lastCarRow = y;
  EXPECT_GE(carTop, kY) << "the wagon inside its row";
  EXPECT_LT(lastCarRow, labelTop) << "the wagon over its label";
  const int nextCarTop = carTop + kRowH + 5;
  EXPECT_LT(labelTop - lastCarRow, nextCarTop - labelBottom) << "the label nearer its own wagon than the next";
}

// A stack of several cars repeats the car of its first, large picture in the
// small ones: every colour a small car adds is one of the large car's.
TEST_F(Popups, AStacksSmallCarsAreItsCar) {
  auto colours = [](int cargo, int count) {
    FillBox(&ScreenBitmap, 0, 0, 120, 200, 0, 0, 0, 0, 0, 0);
    DrawCargoStack(cargo, count, 20, 100, 62, 58);
    const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    std::vector<uint16_t> px;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 120; ++x) px.push_back(pixels[y * ScreenBitmap.width + x]);
    return px;
  };
  for (int set : {5, 6}) AcquireSharedImage(set);  // the small and large side views, as the pop-up holds them
  for (int cargo : {0, 1, 5, 18, 20, 30}) {
    SCOPED_TRACE(cargo);
    const std::vector<uint16_t> one = colours(cargo, 1), five = colours(cargo, 5);
    std::set<uint16_t> large(one.begin(), one.end()), added;
    for (size_t i = 0; i < five.size(); ++i)
      if (five[i] != one[i]) added.insert(five[i]);
    ASSERT_FALSE(added.empty()) << "small cars drawn";
    for (uint16_t c : added) EXPECT_TRUE(large.count(c)) << "colour " << c << " is not the car's";
  }
  for (int set : {5, 6}) ReleaseSharedImage(set);
}

TEST_F(Popups, AStationBuildingOpensTheStationPopup) {
  const uint32_t station = cdv_test::AddTestStation(company_);
  Station* st = GetStation(station);
  std::snprintf(st->name, sizeof st->name, "Ashmoor Halt");
  // The station's cargo in the pop-up's own layout: supplies (one offered by
  // lots waiting near only), demands under them, and the revenue tallies.
  for (int k : {0, 2, 5}) {
    st->supply_level[k] = k == 5 ? 2 : 1;
    st->waiting[k] = static_cast<uint16_t>(k + 3);
  }
  for (int k : {1, 4}) st->demand[k] = 1;
  st->revenue_out = 25000;
  st->revenue_in = 9000;
  Building s{};
  s.kind = 0;
  s.station = static_cast<uint16_t>(station);
  const uint32_t b = PoolAlloc(g_BuildingPool, &s);
  int32_t seen = -1;
  PlayerScript p;
  p.UntilBox().Do([&] { seen = g_StationPopupSubject; }).Picture("station_popup").Key(13);
  OpenBuildingPopup(-1, -1, static_cast<int32_t>(b), 0, "", 1);
  EXPECT_EQ(seen, static_cast<int32_t>(station));
  EXPECT_EQ(g_StationPopupSubject, -1);
}

// A station's pop-up (an announcement, say) opened while the station screen
// shows another station paints its own station, not the screen's.
TEST_F(Popups, TheStationPopupPaintsItsOwnStationOverTheStationScreen) {
  const uint32_t shown = cdv_test::AddTestStation(company_);
  const uint32_t announced = cdv_test::AddTestStation(company_);
  Station* const shownStation = GetStation(shown);
  Station* const announcedStation = GetStation(announced);
  ASSERT_NE(shownStation, nullptr);
  ASSERT_NE(announcedStation, nullptr);
  std::snprintf(shownStation->name, sizeof shownStation->name, "Ashmoor Halt");
  for (int k : {0, 2, 5}) shownStation->supply_level[k] = 1;
  std::snprintf(announcedStation->name, sizeof announcedStation->name, "Brindle Cross");
  auto popup = [&] {
    FillBox(&ScreenBitmap, 0, 0, 1024, 768, 0, 0, 0, 0, 0, 0);
    std::vector<uint8_t> bytes;
    PlayerScript p;
    p.UntilBox().Do([&] {
      UiUpdateScreen(1, 0);
      bytes = cdv_test::ScreenBytes();
    }).Key(13);
    OpenStationPopup(-1, -1, announced, 0, "");
    EXPECT_TRUE(p.Done());
    return bytes;
  };
  const std::vector<uint8_t> alone = popup();
  const int mode = g_CurrentScreenMode;
  const int32_t selected = g_SelectedStationId;
  g_CurrentScreenMode = 2;
  g_SelectedStationId = static_cast<int32_t>(shown);
  const std::vector<uint8_t> overScreen = popup();
  g_CurrentScreenMode = mode;
  g_SelectedStationId = selected;
  ASSERT_NE(std::count(alone.begin(), alone.end(), 0), static_cast<std::ptrdiff_t>(alone.size()));
  EXPECT_TRUE(alone == overScreen);
}

// The first station (or any building of a kind not seen yet) is announced
// in the kit's words, with the nearest town where there is one: the box
// never opens blank.
TEST_F(Popups, TheFirstBuildingOfAKindIsAnnouncedInWords) {
  struct Case {
    const char* name;
    bool town;
    std::string shown;
  };
  const Case cases[] = {
      {"near a town", true, "A new kind of building has gone up near Emberford."},
      {"far from any town", false, "A new kind of building has gone up."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(g_GameState.kind_announced, 0, sizeof g_GameState.kind_announced);
    uint32_t town = 0;
    if (c.town) {
      town = PoolAlloc(g_CityPool, nullptr);
      City* city = GetCity(town);
      ASSERT_NE(city, nullptr);
      std::memset(city, 0, sizeof *city);
      city->id = static_cast<uint16_t>(town);
      city->x = 14;
      city->y = 12;
      std::snprintf(city->name, sizeof city->name, "Emberford");
    }
    constexpr int kSmallStation = 0;
    ASSERT_NE(CreateBuilding(10, 10, kSmallStation, 0, static_cast<int32_t>(company_), 0, 0), 0u);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    GameMessageQueueRun();
    ASSERT_TRUE(p.Run());
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_EQ(p.boxes()[0], c.shown);
    if (town) PoolFree(g_CityPool, town);
  }
}

// A town's link bonus, offered and paid, names the town and the amount.
TEST_F(Popups, TheLinkBonusTextsNameTheTownAndTheAmount) {
  for (int32_t text : {226, 253}) {
    SCOPED_TRACE(text);
    char filled[256];
    FormatText(filled, sizeof filled, GetText(text), "Emberford", "$400,000");
    const std::string s = filled;
    EXPECT_NE(s.find("Emberford"), std::string::npos);
    EXPECT_NE(s.find("$400,000"), std::string::npos);
  }
}

TEST_F(Popups, TrainTitlesAndTheCompanysChairman) {
  const uint32_t t = cdv_test::AddTestTrain(company_);
  for (const char* name : {"", "X"}) {
    std::snprintf(GetTrain(t)->name, sizeof GetTrain(t)->name, "%s", name);
    EXPECT_EQ(TrainPopupTitle(t).rfind(std::string(GetText(200)).substr(0, 3), 0), 0u) << name;
    EXPECT_NE(TrainPopupTitle(t).find("1"), std::string::npos) << name;
  }
  std::snprintf(GetTrain(t)->name, sizeof GetTrain(t)->name, "Flyer");
  // An engine and eight cars for the consist strip, which reaches under the
  // centred title: the picture shows the two apart.
  TrainAddUnit(GetTrain(t), g_EngineModels[0].engineVehicleType, -1, -1, 0);
  for (int i = 0; i < 8; ++i) TrainAddUnit(GetTrain(t), CarTypeForCargo(2), -1, -1, 0);
  EXPECT_EQ(TrainPopupTitle(t).rfind("Flyer", 0), 0u);
  EXPECT_NE(CompanyPopupBody(company_).find("Ada Penrose"), std::string::npos);
  GetCompany(company_)->chairman = 0;
  EXPECT_NE(CompanyPopupBody(company_).find(GetText(114)), std::string::npos);
  GetCompany(company_)->chairman = player_;
  PlayerScript p;
  std::snprintf(GetPlayer(player_)->biography, sizeof GetPlayer(player_)->biography,
                "Surveyed the valley lines before buying her first engine.");
  GetPlayer(player_)->cash = 125000;
  p.UntilBox().Picture("company_popup").Key(13).UntilBox().Picture("train_popup").Key(13);
  p.UntilBox().Picture("person_popup").Key(13);
  OpenCompanyPopup(-1, -1, company_, 0, "");
  // Nothing repaints under the boxes here: each starts on a clean screen.
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  OpenTrainPopup(-1, -1, t, 0, "");
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  OpenPersonPopup(-1, -1, player_, 0, "");
  EXPECT_TRUE(p.Done());
}

TEST_F(Popups, TerritoryStandingsAccessAndPrices) {
  for (auto c : {std::pair<int, int>{2500, 2491}, {-300, 2489}, {9000, 2498}, {12000, 2498}, {0, 2489}})
    EXPECT_EQ(TerritoryStandingText(c.first), c.second) << c.first;
  Territory tr{};
  std::snprintf(tr.name, sizeof tr.name, "Greyfen");
  tr.for_sale[0] = 1;
  const uint32_t id = PoolAlloc(g_TerritoryPool, &tr);
  GetTerritory(id)->id = id;
  const std::string price = GetText(2349);
  const std::string cost = price.substr(0, price.find('%'));
  // Unrestricted, no access bit: the one price line.
  EXPECT_NE(TerritoryPopupText(id).find(cost), std::string::npos);
  // Any access bit held: no price.
  GetCompany(company_)->territories[id].access = 4;
  EXPECT_EQ(TerritoryPopupText(id).find(cost), std::string::npos);
  // Cities: a label has its own title; other kinds give an empty body.
  City label{};
  label.kind = 2;
  std::snprintf(label.name, sizeof label.name, "Old Quarry");
  const uint32_t cityId = PoolAlloc(g_CityPool, &label);
  GetCity(cityId)->id = static_cast<uint16_t>(cityId);
  EXPECT_NE(CityPopupText(cityId).find("Old Quarry"), std::string::npos);
  GetCity(cityId)->kind = 7;
  EXPECT_EQ(CityPopupText(cityId), "");
  // Without a live selected company: the name only.
  g_SelectedCompanyId = -1;
  const std::string bare = TerritoryPopupText(id);
  EXPECT_NE(bare.find("Greyfen"), std::string::npos);
  EXPECT_EQ(bare.find(GetText(2352)), std::string::npos);
}

TEST_F(Popups, ManagerBonusesSkipEffectZeroAndWrapWhenTooLong) {
  // The row with the most bonuses.
  int row = 0, most = -1;
  for (int m = 0; m < kManagerCount; ++m) {
    int n = 0;
    for (const ManagerBonus& b : g_ManagerTable[m].bonuses) n += b.modifier != 0;
    if (n > most) most = n, row = m;
  }
  auto lines = [](const std::string& s, const char* mark) {
    size_t n = 0;
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + 1)) ++n;
    return n;
  };
  const std::string wide = ManagerPopupBody(row, 2000), narrow = ManagerPopupBody(row, 8);
  EXPECT_EQ(lines(wide, "{[HJR]"), static_cast<size_t>(most));
  EXPECT_EQ(lines(wide, ":}\n{[HJR]"), 0u);
  EXPECT_EQ(lines(narrow, ":}\n{[HJR]"), static_cast<size_t>(most));
  EXPECT_EQ(ManagerPopupBody(40, 300), "");
  PlayerScript p;
  p.UntilBox().Do([&] { EXPECT_EQ(g_ManagerPopupSubject, row); }).Picture("manager_popup").Key(13);
  OpenManagerPopup(-1, -1, static_cast<uint32_t>(row), 0, "");
  OpenManagerPopup(-1, -1, 40, 0, "");  // outside the table: nothing
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(g_ManagerPopupSubject, -1);
}

// Boxes close by themselves only where boxes do (here: the settings ask),
// the train's after 6000 ms, the others' after 4000; a help box waits for
// the right button's release.
TEST_F(Popups, OkBoxesTimeOutWhereBoxesDoAndHelpBoxesCloseOnTheRelease) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  LoadSettings();
  struct Case {
    bool train;
    uint32_t after;
  };
  for (bool on : {true, false}) {
    uint32_t word = on ? 1 : 0;
    std::memcpy(reinterpret_cast<uint8_t*>(g_GameSettings) + 451, &word, sizeof word);
    for (const Case& c : {Case{false, 4000}, Case{true, 6000}}) {
      uint32_t start = 0;
      int passes = 0;
      bool openBefore = false;
      PlayerScript p;
      p.UntilBox()
          .Do([&] {
            start = BackendGetTicks();
            NullBackendSetTicks(start + c.after - 1);
          })
          .Until([&] { return ++passes > 30; })
          .Do([&] {
            openBefore = MessageBoxSerial() != 0;
            NullBackendSetTicks(start + c.after);
          });
      if (!on) p.Until([&] { return ++passes > 60; }).Key(13);
      if (c.train)
        OpenTrainPopup(-1, -1, train, 0, "");
      else
        OpenCompanyPopup(-1, -1, company_, 0, "");
      EXPECT_TRUE(p.Done()) << on << c.after;
      EXPECT_TRUE(openBefore) << on << c.after;
    }
  }
  FreeSettings();
  // Help style: no buttons, closed by the release of the right button.
  PlayerScript h;
  h.UntilBox().Do([] {
    InputEvent e{};
    e.type = 5;
    InputQueuePush(e);
  });
  OpenCompanyPopup(300, 300, company_, 1, "");
  EXPECT_TRUE(h.Done());
}

TEST_F(Popups, TwoSlidersNoStillReturnsTheValues) {
  uint32_t width = 0, height = 0;
  std::string yes, no;
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        yes = static_cast<Button*>(UiFindControl(102))->caption;
        no = static_cast<Button*>(UiFindControl(103))->caption;
        EXPECT_EQ(cdv_test::ControlText(35003), "64");
      })
      .Picture("two_slider")
      .Do([] {
        // The second thumb dragged past the track's right end.
        ScrollBar* bar = static_cast<ScrollBar*>(UiFindControl(35002));
        ASSERT_NE(bar, nullptr);
        const int y = ControlScreenY(bar) + static_cast<int>(bar->thumbY + bar->thumbH / 2);
        const int x0 = ControlScreenX(bar) + static_cast<int>(bar->thumbX + bar->capW + bar->thumbW / 2);
        InputEvent e{};
        e.type = 6, e.x = x0, e.y = y;
        InputQueuePush(e);
        e.type = 2, e.flags = 0x400;
        InputQueuePush(e);
        for (int x = x0 + 40; x < x0 + 400; x += 40) {
          e.type = 6, e.x = x;
          InputQueuePush(e);
        }
        e.type = 3, e.flags = 0;
        InputQueuePush(e);
      })
      .Do([] { EXPECT_EQ(cdv_test::ControlText(35004), "500"); })
      .Click(103);
  EXPECT_EQ(ShowTwoSliderDialog(&width, &height), 103);
  EXPECT_EQ(width, 64u);
  EXPECT_EQ(height, 500u);
  EXPECT_EQ(yes, GetText(446));
  EXPECT_EQ(no, GetText(447));
}

TEST_F(Popups, ANarrowMapKeepsItsWidthUntilTheSliderMoves) {
  // No map is made so narrow; a map file may hold one.
  const int32_t saved = g_MapWidth;
  g_MapWidth = 40;
  uint32_t width = 0, height = 0;
  PlayerScript p;
  p.UntilBox().Do([] { EXPECT_EQ(static_cast<ScrollBar*>(UiFindControl(35001))->position, 0u); }).Click(102);
  EXPECT_EQ(ShowTwoSliderDialog(&width, &height), 102);
  g_MapWidth = saved;
  EXPECT_EQ(width, 40u);
  EXPECT_EQ(height, 64u);
}

}  // namespace

// A barracks, announced as the game announces a new kind: its four recipe
// rows start higher, yet its heading stays clear of the title, and the
// troops' yearly amount stands beside their stack, not up by the heading.
TEST_F(Popups, AFourRecipeNoticeKeepsItsHeadingAndAmountsInPlace) {
  constexpr int kBarracks = 43;
  std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
  std::memset(g_GameState.kind_announced, 0, sizeof g_GameState.kind_announced);
  int rows = 0;
  for (const ProductionSlot& slot : ProductionRowOf(kBarracks).slots) rows += CargoAvailableInYear(&slot) ? 1 : 0;
  ASSERT_EQ(rows, 4) << "a barracks of four rows";
  int type = 0;
  while (type < kBuildingTypeCount && g_BuildingTypes[type].kind != kBarracks) ++type;
  ASSERT_LT(type, kBuildingTypeCount);
  ASSERT_NE(CreateBuilding(10, 10, type, 0, 0, 0, 0), 0u);
  PlayerScript p;
  p.UntilBox().Picture("building_popup_four_rows").Key(13);
  GameMessageQueueRun();
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(BuildingPopupNow().subject, -1);
}

// A right press: the pop-up of a list row's object, nothing for the extra
// rows, the help box otherwise, and the map cell's description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/end/scenario_end.h"
#include "screens/dialogs/message_box.h"
#include "screens/market/stock_screen.h"
#include "screens/popups/info_popup.h"
#include "ui/input/input_queue.h"
#include "tests/screens/panels/panels_game.h"
#include "world/map/map_cell.h"
#include "world/towns/territory.h"
#include "world/track/track.h"

namespace {

using cdv_test::PlayerScript;

class InfoHooks : public cdv_test::PanelsGame {
 protected:
  bool Traced(const std::string& call) const {
    for (const std::string& t : Traces())
      if (t == call) return true;
    return false;
  }
  // The boxes a right press at (x, y) opens, the button held until one is
  // open.
  static std::vector<std::string> RightPressAt(int x, int y) {
    auto push = [x, y](uint32_t type, uint32_t flags) {
      InputEvent e{};
      e.type = type, e.x = x, e.y = y, e.flags = flags;
      InputQueuePush(e);
    };
    PlayerScript script;
    script.Do([push] { push(6, 0), push(4, 0x800); }).UntilBox().Do([push] { push(5, 0); });
    EXPECT_TRUE(script.Run()) << x << "," << y;
    return script.boxes();
  }
};

TEST_F(InfoHooks, ARightPressOnAStationRowOpensItsPopup) {
  const uint32_t s = cdv_test::AddTestStation(company_);
  SidePanelFillStations();
  SetSidePanelTab(0, 1);
  // The station's own pop-up opens on the press, with the station as its
  // subject, and closes with the button's release.
  int32_t subject = -1;
  int x = 0, y = 0;
  RowPoint(313, 0, &x, &y);
  auto push = [x, y](uint32_t type, uint32_t flags) {
    InputEvent e{};
    e.type = type, e.x = x, e.y = y, e.flags = flags;
    InputQueuePush(e);
  };
  PlayerScript script;
  script.Do([push] { push(6, 0), push(4, 0x800); }).UntilBox().Do([&subject, push] {
    subject = g_StationPopupSubject;
    push(5, 0);
  });
  ASSERT_TRUE(script.Run());
  EXPECT_EQ(subject, static_cast<int32_t>(s));
  EXPECT_EQ(g_StationPopupSubject, -1);
}

TEST_F(InfoHooks, ExtraRowsAndEmptyPartsOpenNothing) {
  SidePanelFillCompanies();
  SetSidePanelTab(3, 1);
  ASSERT_EQ(Rows(321).back(), -1);
  PlayerScript script;
  script.AnswerEveryBox([](const std::string&) { return 0; });
  PressRow(321, 1, 2, &script);
  PressRow(321, 2, 2, &script);  // below the last row
  ASSERT_TRUE(script.Run());
  EXPECT_FALSE(Traced("OpenCompanyPopup -1"));
  EXPECT_TRUE(script.boxes().empty());
}

// The stock market's portrait of the viewed player: his pop-up while one is
// viewed, nothing (and no help box) while none is.
TEST_F(InfoHooks, TheViewedPlayersPortrait) {
  const int32_t saved = g_StockScreen.viewedPlayer;
  struct Case {
    int32_t viewed;
    bool opens;
  } const cases[] = {{static_cast<int32_t>(player_), true}, {-1, false}, {0, false}};
  for (const Case& c : cases) {
    g_StockScreen.viewedPlayer = c.viewed;
    int32_t subject = -1;
    PlayerScript script;
    script.UntilBox().Do([&subject] {
      subject = g_PersonPopupSubject;
      InputEvent e{};
      e.type = 5;
      InputQueuePush(e);
    });
    EXPECT_EQ(OpenInfoPopupForControl(100, 100, 1908, -1), 1) << c.viewed;
    EXPECT_EQ(script.Done(), c.opens) << c.viewed;
    if (c.opens) {
      EXPECT_EQ(subject, c.viewed);
    }
  }
  g_StockScreen.viewedPlayer = saved;
}

TEST_F(InfoHooks, HelpTextsFallBackToText450) {
  struct Case {
    const char* text;
    std::string expected;
  } const cases[] = {{"Keep this page", "Keep this page"}, {"", GetText(450)}, {nullptr, GetText(450)}};
  for (const Case& c : cases) {
    PlayerScript script;
    script.UntilBox().ClickPoint(500, 400, 2);
    ShowControlHelpBox(100, 100, c.text);
    ASSERT_EQ(script.boxes().size(), 1u) << (c.text ? c.text : "null");
    EXPECT_EQ(script.boxes()[0], c.expected);
  }
}

// Help boxes of controls at the screen's edges lie wholly on the screen.
TEST_F(InfoHooks, HelpBoxesAtTheScreensEdgesStayOnIt) {
  const int sw = static_cast<int>(ScreenBitmap.width), sh = static_cast<int>(ScreenBitmap.height);
  struct Case {
    int x, y;
  } const cases[] = {{990, 20}, {912, 20}, {990, 381}, {35, 425}};
  for (const Case& c : cases) {
    int top = -1, left = -1, right = -1;
    auto push = [&c](uint32_t type, uint32_t flags) {
      InputEvent e{};
      e.type = type, e.x = c.x, e.y = c.y, e.flags = flags;
      InputQueuePush(e);
    };
    PlayerScript script;
    script.Do([push] { push(6, 0), push(4, 0x800); }).UntilBox().Do([&] {
      const Window* w = CurrentMessageBox();
      top = w->y, left = w->x + 24, right = w->x + 24 + 355;
      push(5, 0);
    });
    ASSERT_TRUE(script.Run()) << c.x << "," << c.y;
    ASSERT_EQ(script.boxes().size(), 1u) << c.x << "," << c.y;
    EXPECT_GE(top, 0) << c.x << "," << c.y;
    EXPECT_GE(left, 0) << c.x << "," << c.y;
    EXPECT_LE(right, sw) << c.x << "," << c.y;
    EXPECT_LT(top, sh) << c.x << "," << c.y;
  }
}

// On a followed train's page a right press on the small view or on the
// caption under it says what they are, not that there is no help.
TEST_F(InfoHooks, TheFollowedPageSaysWhatItsViewAndCaptionAre) {
  const uint32_t train = cdv_test::AddTestTrain(company_);
  GetTrain(train)->on_map = 1;
  InfoPanelShow(2, static_cast<int32_t>(train), 0, 0);
  ASSERT_EQ(InfoPanelPage, 2);
  for (int32_t id : {254, 355}) {
    const Control* c = UiFindControl(id);
    ASSERT_NE(c, nullptr) << id;
    const std::vector<std::string> boxes = RightPressAt(ControlScreenX(c) + c->w / 2, ControlScreenY(c) + c->h / 2);
    ASSERT_EQ(boxes.size(), 1u) << id;
    EXPECT_FALSE(boxes[0].empty()) << id;
    EXPECT_NE(boxes[0], GetText(450)) << id;
  }
}

// The plain page's picture covers the whole panel: a right press anywhere on
// it gives the page's help, its corners and middle alike.
TEST_F(InfoHooks, ThePlainPageGivesItsHelpAllOverThePanel) {
  InfoPanelShow(5, static_cast<uint32_t>(-1), 0, 1);
  ASSERT_EQ(InfoPanelPage, 0);
  const Control* page = UiFindControl(274);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(ControlIsVisible(page));
  ASSERT_NE(page->helpText, nullptr);
  const std::string help = page->helpText;
  ASSERT_FALSE(help.empty());
  const int x0 = ControlScreenX(page), y0 = ControlScreenY(page), w = page->w, h = page->h;
  const struct {
    int x, y;
  } points[] = {{w / 2, h / 2}, {w - 3, 2}, {w - 3, h - 3}, {2, h - 3}, {70, 40}};
  for (const auto& p : points) {
    const std::vector<std::string> boxes = RightPressAt(x0 + p.x, y0 + p.y);
    ASSERT_EQ(boxes.size(), 1u) << p.x << "," << p.y;
    EXPECT_EQ(boxes[0], help) << p.x << "," << p.y;
  }
}

TEST_F(InfoHooks, CellDescriptions) {
  char text[1024];
  // Open land in the territory, with the company's standing.
  MapCellDescription(5, 6, text, sizeof text);
  std::string s = text;
  EXPECT_NE(s.find(GetText(2325)), std::string::npos) << s;
  EXPECT_NE(s.find("x: 5"), std::string::npos) << s;
  EXPECT_NE(s.find("y: 6"), std::string::npos) << s;
  // Water never shows a territory.
  MapCell* cell = MapCellAt(7, 7);
  for (uint16_t type = 0; type < kTerrainTypeCount; ++type)
    if (TerrainClassOfType(type) == 18) {
      MapCellSetTerrain(*cell, type);
      break;
    }
  MapCellDescription(7, 7, text, sizeof text);
  s = text;
  EXPECT_EQ(s.find(GetText(2325)), std::string::npos) << s;
  EXPECT_EQ(s.rfind("Water", 0), 0u) << s;
  // The territory's two figures under their map option, never on water.
  Territory* land = LiveTerritory(MapCellAt(5, 6)->territory);
  ASSERT_NE(land, nullptr);
  land->variables[0] = 1234;
  land->variables[1] = 56;
  const std::string figures = std::string("\n\n") + GetText(3346) + ": 1,234\n" + GetText(3347) + ": 56\n\n";
  for (uint8_t option : {0, 1}) {
    TerritoryFiguresMapOption() = option;
    MapCellDescription(5, 6, text, sizeof text);
    EXPECT_EQ(std::string(text).find(figures) != std::string::npos, option == 1) << text;
    MapCellDescription(7, 7, text, sizeof text);
    EXPECT_EQ(std::string(text).find(GetText(3346)), std::string::npos) << text;
  }
  TerritoryFiguresMapOption() = 0;
  // Off the map.
  MapCellDescription(-1, 3, text, sizeof text);
  EXPECT_STREQ(text, GetText(449));
}

}  // namespace

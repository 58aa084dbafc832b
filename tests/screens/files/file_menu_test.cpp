// The file menu played as a player plays it: the editor's map save, the
// refusals of network play, going back to the campaign (the status and the save
// name's digits, nothing saved after a win), and "No" in the leave box.
#include "screens/files/file_menu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/files/game_file_header_read.h"
#include "screens/files/file_requester.h"
#include "tests/screens/files/file_screens_world.h"
#include "ui/controls/button.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

class FileMenu : public cdv_test::FileScreens {
 protected:
  void TearDown() override {
    g_MapEditorFlag = 0;
    FileScreens::TearDown();
  }
  // Opens the menu, clicks the button, answers every box; the box texts.
  std::vector<std::string> Choose(unsigned button, int32_t answer = 104) {
    PlayerScript p;
    p.AnswerEveryBox([answer](const std::string&) { return answer; });
    p.Until([] { return Open(kFileMenuResume); }).Click(static_cast<int32_t>(button));
    OpenFileOptions();
    EXPECT_TRUE(p.Run());
    EXPECT_FALSE(Open(kFileMenuResume));
    return p.boxes();
  }
};

TEST_F(FileMenu, RefusalsLeaveTheGameAsItWas) {
  const struct {
    const char* what;
    std::function<void()> set;
    unsigned button;
    int32_t text;
  } cases[] = {
      {"load in network play", [] { Players(2); }, kFileMenuLoad, 2738},
      {"restart in network play", [] { Players(2); std::strcpy(g_GameFileHeader.start_map, "Hills"); }, kFileMenuRestart, 2745},
      {"restart without a map", [] {}, kFileMenuRestart, 2746},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_MapEditorFlag = 0;
    Players(0);
    std::memset(g_GameFileHeader.start_map, 0, sizeof g_GameFileHeader.start_map);
    c.set();
    const std::vector<std::string> boxes = Choose(c.button);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetText(c.text)), std::string::npos) << boxes[0];
    EXPECT_FALSE(Open(kFileList));
  }
}

// In the map editor "Save map" writes the map: under a name typed, then over
// the same map, picked as the one being edited; Cancel writes nothing. Saved
// games are not offered.
TEST_F(FileMenu, TheEditorSavesItsMap) {
  Save("A game");
  g_MapEditorFlag = 1;
  std::memset(g_GameFileHeader.name, 0, sizeof g_GameFileHeader.name);
  auto save = [](const std::function<void(PlayerScript&)>& inRequester) {
    PlayerScript p;
    p.Until([] { return Open(kFileMenuResume); }).Click(kFileMenuSave).Until([] { return Open(kFileList); });
    inRequester(p);
    OpenFileOptions();
    EXPECT_TRUE(p.Run());
    EXPECT_TRUE(p.boxes().empty());
    EXPECT_FALSE(Open(kFileList));
  };
  auto description = [] {
    GameFileHeader h{};
    return ReadFileHeader("Lake country.mp2", &h) ? std::string(h.description) : std::string("(none)");
  };
  std::strcpy(g_GameFileHeader.description, "First");
  save([](PlayerScript& p) {
    p.Do([] { EXPECT_TRUE(Titles(kFileList).empty()); })
        .Click(kFileName)
        .Type("Lake country")
        .Key(13);
  });
  EXPECT_EQ(description(), "First");
  EXPECT_FALSE(GameFileExists("Lake country.gm2", 1, 0));
  std::strcpy(g_GameFileHeader.description, "Second");
  save([](PlayerScript& p) {
    p.Do([] {
       EXPECT_EQ(Titles(kFileList), std::vector<std::string>{"Lake country"});
       EXPECT_EQ(Selected(kFileList), 0);
     }).Click(kFileAccept);
  });
  EXPECT_EQ(description(), "Second");
  std::strcpy(g_GameFileHeader.description, "Third");
  save([](PlayerScript& p) { p.Click(kFileClose); });
  EXPECT_EQ(description(), "Second");
}

// Going back to the campaign from a scenario not finished gives it up
// (status 4) and saves under the campaign's name with the scenario's two
// digits; after a win nothing is saved.
TEST_F(FileMenu, BackToTheCampaign) {
  const struct {
    int32_t index;
    uint8_t status;
    const char* digits;
    bool saved;
  } cases[] = {{6, 0, "07", true}, {11, 0, "12", true}, {6, 1, "07", false}, {18, 0, "19", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    g_CurrentScreenMode = 1;
    std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
    g_GameFileHeader.campaign_game = 1;
    g_GameOptions.scenario_index = c.index;
    g_GameOptions.autosave = 1;
    if (c.index < 18) g_GameOptions.best_results[c.index] = c.status;
    const std::string name = std::string(GetText(2690)) + c.digits;
    std::remove(GamePath(name).c_str());
    Choose(kFileMenuRestart);
    ASSERT_EQ(GameFileExists((name + ".gm2").c_str(), 1, 0), c.saved) << name;
    if (!c.saved) continue;
    GameFileHeader h{};
    GameOptions o{};
    ASSERT_TRUE(ReadFileHeader((name + ".gm2").c_str(), &h, &o));
    EXPECT_EQ(o.best_results[c.index], 4);
    EXPECT_EQ(int32_t{o.last_result}, 4);
    EXPECT_EQ(uint32_t{o.autosave}, 0u);
  }
}

// The menu of a campaign scenario, its captions the campaign's, in 16-bit
// colour and on an 8-bit screen.
TEST_F(FileMenu, TheCampaignsMenu) {
  g_CurrentScreenMode = 1;
  g_GameFileHeader.campaign_game = 1;
  for (const char* picture : {"file_menu_campaign", "file_menu_campaign_8bit"}) {
    SCOPED_TRACE(picture);
    if (std::string(picture) == "file_menu_campaign_8bit") {
      cdv_test::UseEightBitScreen();
      FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
    }
    PlayerScript p;
    p.Until([] { return Open(kFileMenuResume); })
        .Do([] {
          auto caption = [](uint32_t id) {
            const Button* b = static_cast<const Button*>(UiFindControl(static_cast<int32_t>(id)));
            return std::string(b && b->caption ? b->caption : "");
          };
          EXPECT_EQ(caption(kFileMenuLoad), GetText(2739));
          EXPECT_EQ(caption(kFileMenuSave), GetText(2740));
        })
        .Picture(picture)
        .Click(kFileMenuResume);
    OpenFileOptions();
    ASSERT_TRUE(p.Run());
  }
  EXPECT_TRUE(commands().empty());
}

// Escape leaves the menu as Resume does and the save requester as Cancel
// does (a window still open is closed by its button, noted).
TEST_F(FileMenu, EscapeLeavesTheMenuAndTheRequesterWithNothingDone) {
  g_CurrentScreenMode = 1;
  const std::string unnamed = std::string(GetText(29)) + ".gm2";
  std::vector<uint32_t> leftOpen;
  auto closedBy = [&](uint32_t window, uint32_t button) {
    return [&leftOpen, window, button] {
      if (!Open(window)) return;
      leftOpen.push_back(window);
      int x = 0, y = 0;
      ASSERT_TRUE(cdv_test::ControlCentre(static_cast<int32_t>(button), &x, &y));
      PlayerScript::ClickAt(x, y, 1);
    };
  };
  PlayerScript menu;
  menu.Until([] { return Open(kFileMenuResume); }).Key(27).Do(closedBy(kFileMenuResume, kFileMenuResume));
  OpenFileOptions();
  ASSERT_TRUE(menu.Run());
  PlayerScript save;
  save.Until([] { return Open(kFileMenuResume); }).Click(kFileMenuSave).Until([] { return Open(kFileList); });
  save.Key(27).Do(closedBy(kFileList, kFileClose));
  OpenFileOptions();
  ASSERT_TRUE(save.Run());
  EXPECT_TRUE(leftOpen.empty());
  EXPECT_TRUE(menu.boxes().empty());
  EXPECT_TRUE(save.boxes().empty());
  EXPECT_FALSE(GameFileExists(unnamed.c_str(), 1, 0));
  EXPECT_EQ(g_CurrentScreenMode, 1);
}

TEST_F(FileMenu, NoInTheLeaveBoxChangesNothing) {
  g_CurrentScreenMode = 1;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 103; });
  p.Until([] { return Open(kFileMenuResume); }).Picture("file_menu").Click(kFileMenuLeave);
  OpenFileOptions();
  ASSERT_TRUE(p.Run());
  const std::vector<std::string>& boxes = p.boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find(GetText(357)), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 1);
}

}  // namespace

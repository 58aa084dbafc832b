// Switching screens as one table over (from, to): windows made and freed,
// image sets held only while their screen is shown, palette, music and the
// clock loop, the side panel on the way back to the map, the followed train,
// the chat area's value and the network flags.
#include "screens/manager/screen_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "platform/core/pixel_convert.h"
#include "render/views/map_view_list.h"
#include "scenario/end/scenario_end.h"
#include "screens/panels/side_panel.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "tests/support/command_input.h"
#include "tests/support/headless_game.h"
#include "tools/lib/win_writer.h"
#include "ui/controls/control_base.h"
#include "ui/ui_manager.h"
#include "ui/windows/win_text.h"
#include "ui/windows/window.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"

namespace {

// Entry i is the layout of mode i + 1. The order must match the mode numbers, because ExtraItems
// gives the layout at mode - 1 the control id 7000 + mode.
const char* const kLayouts[] = {"mainwin.win", "statndtl.win", "traindtl.win", "compndtl.win", "playrdtl.win",
                                "statnlst.win", "trainlst.win", "compnlst.win", "Playrlst.win", "stockdtl.win",
                                "setupo.win",  "campaign.win"};

// A layout of one picture control (id 7000 + mode), and the chat window
// that holds control 4900.
std::string Layout(uint16_t id) {
  WinLayout l;
  l.w = 1024;
  l.h = 768;
  WinControl c;
  c.desc.id = id;
  c.desc.type = kWinPicture;
  c.desc.w = 10;
  c.desc.h = 10;
  c.classPart = WinPicturePart(0, 0, 0);
  l.controls.push_back(c);
  return WinEncode(l);
}

// Filled by the hook that SetUp installs. Tests clear it just before the switch they measure, so
// it holds that switch's calls in order.
std::vector<std::string> g_Trace;

// Supplies the game with one tiny layout per mode and a chat window. Each layout's single control
// has its own id, so a test can tell which layout a window was really loaded from.
class ScreenManager : public cdv_test::HeadlessGame {
 protected:
  std::vector<PackWriterItem> ExtraItems() const override {
    std::vector<PackWriterItem> items;
    for (int mode = 1; mode <= 12; ++mode)
      items.push_back(PackWriterNamed(kLayouts[mode - 1], Layout(static_cast<uint16_t>(7000 + mode))));
    WinLayout chat;
    chat.w = 400;
    chat.h = 100;
    WinControl area;
    // The control in which SetScreen leaves its value for the shown screen; the chat test looks it
    // up by this id.
    area.desc.id = 4900;
    area.desc.type = kWinTextEdit;
    area.desc.w = 400;
    area.desc.h = 100;
    area.classPart = WinTextEditPart(0, 1, 200, 0);
    chat.controls.push_back(area);
    items.push_back(PackWriterNamed("chat.win", WinEncode(chat)));
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    // The set-up screen takes its layout name from this buffer, so it must name the entry packed
    // for mode 11.
    std::snprintf(SetupLayoutName, sizeof SetupLayoutName, "%s", "setupo.win");
    g_Trace.clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t b) {
      const std::string c = call;
      // Other traced calls are dropped, because the tests compare the whole list and an unrelated
      // entry would fail them. An entry reads as the name and both numbers, such as
      // "ScreenLoopPlay 5 70".
      if (c == "ScreenLoopPlay" || c == "ScreenLoopStop" || c == "CdMusic")
        g_Trace.push_back(c + " " + std::to_string(a) + " " + std::to_string(b));
    };
  }
  void TearDown() override {
    // Unhooked first, so that nothing the base teardown does is recorded.
    g_SimTrace = nullptr;
    SetupLayoutName[0] = '\0';
    HeadlessGame::TearDown();
  }
  // The number of current holders of a shared image set; zero means that every holder has given it
  // back.
  static int Users(int set) { return g_SharedImages[set].users; }
};

// The rows form a chain: each starts on the screen where the one before ended, so a new row must
// keep the links whole. Sounds are compared in order: the old loop stops, the new one starts, then
// the music is set. From 4 to 10 loop 5 is stopped and started again, as its second number changes
// from 70 to 50.
TEST_F(ScreenManager, EverySwitchLeavesOneScreenAndOpensTheNext) {
  struct Case {
    int from, to;
    int palette;
    std::vector<std::string> sounds;  // loops and music of the switch
  } const cases[] = {
      {1, 4, 6, {"ScreenLoopPlay 5 70", "CdMusic 1 0"}},
      {4, 10, 4, {"ScreenLoopStop 5 0", "ScreenLoopPlay 5 50", "CdMusic 1 0"}},
      {10, 2, 3, {"ScreenLoopStop 5 0", "CdMusic 1 0"}},
      {2, 8, 5, {"CdMusic 1 0"}},
      {8, 5, 6, {"ScreenLoopPlay 5 70", "CdMusic 1 0"}},
      {5, 1, 1, {"ScreenLoopStop 5 0", "CdMusic 1 0"}},
      {1, 11, 0, {"CdMusic 0 0"}},
      {11, 12, 7, {"ScreenLoopPlay 113 75", "CdMusic -1 0"}},
      {12, 3, 2, {"ScreenLoopStop 113 0", "CdMusic 1 0"}},
  };
  SetScreen(1, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    ASSERT_EQ(g_CurrentScreenMode, c.from);
    const int8_t* held = g_ScreenRows[c.from].images;
    // The main window keeps its images while hidden, so there is no drop to measure when leaving
    // mode 1, and the -1 is not used.
    const int before = c.from == 1 ? -1 : Users(held[0] == 45 ? 45 : held[0]);
    g_Trace.clear();
    SetScreen(c.to, 1);
    EXPECT_EQ(g_CurrentScreenMode, c.to);
    Window* w = ScreenWindow(c.to);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->visible);
    EXPECT_NE(WindowFindControl(w, static_cast<uint32_t>(7000 + c.to)), nullptr);
    if (c.from == 1) {
      ASSERT_NE(ScreenWindow(1), nullptr);  // kept, hidden
      EXPECT_FALSE(ScreenWindow(1)->visible);
    } else {
      EXPECT_EQ(ScreenWindow(c.from), nullptr);
      // When both screens list the same first set, one gives it back and the other takes it, so
      // the count would not fall by one.
      if (held[0] != g_ScreenRows[c.to].images[0]) {
        EXPECT_EQ(Users(held[0]), before - 1);
      }
    }
    EXPECT_EQ(g_WantedPalette, c.palette);
    EXPECT_EQ(g_Trace, c.sounds);
  }
  SetScreen(1, 0);
  // Mode -1 closes the shown screen without opening another, so the counts below are not raised by
  // a detail or list screen.
  SetScreen(-1, 0);
  EXPECT_EQ(ScreenWindow(3), nullptr);
  // Every set the screens held is given back: only the main window's stay.
  for (int mode = 2; mode <= 12; ++mode)
    for (int k = 0; k < kScreenImageSets && g_ScreenRows[mode].images[k] >= 0; ++k) {
      // A set that the main window's row also lists may still have a user, so only the sets
      // outside that row must be down to zero.
      bool main = false;
      for (int8_t m : g_ScreenRows[1].images) main = main || m == g_ScreenRows[mode].images[k];
      if (!main) {
        EXPECT_EQ(Users(g_ScreenRows[mode].images[k]), 0) << mode;
      }
    }
}

TEST_F(ScreenManager, TheChatAreaHearsWhichScreenIsShown) {
  Window* chat = new Window;
  WindowInit(chat);
  WindowLoad(chat, 0, 0, "chat.win");
  UiAddWindow(chat, 2, 1, 0);
  struct Case { int mode; int value; } const cases[] = {{2, 5}, {4, 4}, {5, 4}, {3, 0}, {1, 0}, {10, 0}};
  for (const Case& c : cases) {
    // A value that no case expects. Without it, the cases expecting 0 after another 0 would pass
    // even if nothing was written.
    WindowFindControl(chat, 4900)->textColour = 99;
    SetScreen(c.mode, 0);
    EXPECT_EQ(WindowFindControl(chat, 4900)->textColour, c.value) << c.mode;
  }
}

TEST_F(ScreenManager, TheSameModeChangesAndRepaintsNothing) {
  SetScreen(4, 1);
  Window* w = ScreenWindow(4);
  g_Trace.clear();
  // The first switch has marked areas for repainting; dropping them leaves only what the second
  // call adds.
  UiFreeDirtyRects();
  SetScreen(4, 1);
  EXPECT_EQ(ScreenWindow(4), w);
  EXPECT_TRUE(g_Trace.empty());
  DirtyRect r[4];
  EXPECT_EQ(UiDirtyRects(0, r, 4), 0);
}

TEST_F(ScreenManager, ADetailScreenOpensOnALiveRecordOfTheLocalCompany) {
  const uint32_t me = cdv_test::AddTestPlayer(), rival = cdv_test::AddTestPlayer();
  const uint32_t mine = cdv_test::AddTestCompany(me), theirs = cdv_test::AddTestCompany(rival);
  g_CurrentCompanyId = static_cast<int32_t>(mine);
  const uint32_t rivalStation = cdv_test::AddTestStation(theirs);
  const uint32_t myStation = cdv_test::AddTestStation(mine);
  // The rival's station must come first in the pool. Otherwise simply taking the first station
  // would pass, and the test would not show that the search is limited to the local company.
  ASSERT_LT(rivalStation, myStation);
  struct Case { int32_t selected; int32_t shown; } const cases[] = {
      {0, static_cast<int32_t>(myStation)},           // none: the local company's first
      {999, static_cast<int32_t>(myStation)},         // gone: the same
      {static_cast<int32_t>(rivalStation), static_cast<int32_t>(rivalStation)},  // a live one stays
      {-3, -3},                                       // negative: left alone
  };
  for (const Case& c : cases) {
    // Each case needs a real switch: asking for mode 2 while it is already shown changes nothing,
    // and the selection would not be looked at.
    SetScreen(1, 0);
    g_SelectedStationId = c.selected;
    SetScreen(2, 0);
    EXPECT_EQ(g_SelectedStationId, c.shown) << c.selected;
  }
  // Companies: the pool's first when none is selected.
  SetScreen(1, 0);
  // Here the choice is not limited to the local company. The pool's first company is also the
  // local one only because it was made first.
  g_SelectedCompanyId = 0;
  SetScreen(8, 0);
  EXPECT_EQ(g_SelectedCompanyId, static_cast<int32_t>(mine));
}

// A detail screen and its list lead to the same tab, as 2 and 6 both give 0. Screen 10 has no tab
// of its own, so the planted 99 must survive.
TEST_F(ScreenManager, BackOnTheMapTheSidePanelShowsWhatTheScreenShowed) {
  struct Case { int from; int32_t tab; } const cases[] = {{2, 0}, {6, 0}, {3, 1}, {7, 1}, {4, 3}, {8, 3}, {5, 2}, {9, 2}, {10, 99}};
  for (const Case& c : cases) {
    SetScreen(1, 0);
    SidePanelTab = 99;
    SetScreen(c.from, 0);
    SetScreen(1, 0);
    EXPECT_EQ(SidePanelTab, c.tab) << c.from;
    EXPECT_EQ(SidePanelMode, 0);
  }
  // Leaving the map stops following a train.
  FollowedTrain = 5;
  SetScreen(7, 0);
  EXPECT_EQ(FollowedTrain, 0u);
}

TEST_F(ScreenManager, TheSetUpScreenIsTheLobby) {
  // All three start at 1, so the zeros below must come from entering the set-up screen.
  BatchSendEnabled = ImmediateSpeedCommands = InGameFlag = 1;
  SetScreen(11, 0);
  EXPECT_EQ(InGameFlag, 0);
  EXPECT_EQ(BatchSendEnabled, 0);
  EXPECT_EQ(ImmediateSpeedCommands, 0);
  SetScreen(1, 0);
  EXPECT_EQ(InGameFlag, 1);
}

TEST_F(ScreenManager, LeavingTheCampaignStopsTheLoopItStarted) {
  // The screen may change the campaign while shown; the loop it started is
  // the one stopped. The kind's low bit picks the campaign (kinds 2 and 3
  // are the short forms of campaigns 0 and 1).
  struct Case { uint8_t at, after; const char* started; } const cases[] = {
      {1, 0, "117"}, {0, 1, "113"}, {2, 1, "113"}, {3, 0, "117"}};
  for (const Case& c : cases) {
    SetScreen(1, 0);
    CampaignVariant() = c.at;
    SetScreen(12, 0);
    // Changed while the screen is up. Entered with 1, the screen started loop 117; a stop worked
    // out anew from 0 would name 113 and leave 117 playing.
    CampaignVariant() = c.after;
    // Drops the start of the loop, so that the first entry left is the stop.
    g_Trace.clear();
    SetScreen(1, 0);
    ASSERT_FALSE(g_Trace.empty());
    EXPECT_EQ(g_Trace[0], std::string("ScreenLoopStop ") + c.started + " 0");
  }
  CampaignVariant() = 0;
  // The image sets must likewise be given back as they were taken, although the variant was
  // different on leaving.
  for (int set : {45, 46, 47, 49}) EXPECT_EQ(Users(set), 0) << set;
}

TEST_F(ScreenManager, NoScreenAfterMinusOneAndNoCloseBeforeTheNext) {
  SetScreen(4, 0);
  SetScreen(-1, 0);
  EXPECT_EQ(g_CurrentScreenMode, -1);
  EXPECT_EQ(ScreenWindow(4), nullptr);
  // Leaving screen 4 has already stopped its loop. With that entry gone, opening 10 from no screen
  // must show no second stop, unlike the direct switch from 4 to 10.
  g_Trace.clear();
  SetScreen(10, 0);
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"ScreenLoopPlay 5 50", "CdMusic 1 0"}));
  EXPECT_NE(ScreenWindow(10), nullptr);
}

TEST_F(ScreenManager, AModeWithoutItsLayoutShowsNothingAndPassesEverything) {
  // No layout is packed for mode 13. The mode is still recorded as current, and ScreenHandle
  // answers 1, so the message goes on to others instead of being taken.
  SetScreen(13, 0);
  EXPECT_EQ(g_CurrentScreenMode, 13);
  UiMessage msg{};
  msg.code = 7;
  EXPECT_EQ(ScreenHandle(&msg), 1);
}

}  // namespace

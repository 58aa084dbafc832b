// The chat window played as a player plays it: Tab and typed keys through
// the real message loop on the main screen. Alone the line runs as typed
// commands in a window loaded for it; in a network game the line goes to the
// others and shows at once over the map with the peers' lines, in the
// session's own window (pictures in RGB565 and 8-bit).
#include "screens/chat/chat_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/display_colours.h"
#include "engine/text/font_table.h"
#include "net/chat.h"
#include "net/net_message.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_test_transport.h"
#include "platform/backend/backend.h"
#include "sim/clock/game_tick.h"
#include "sim/trains/train_speed.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/ground_art.h"
#include "tests/support/sent_chats.h"
#include "ui/status_line.h"
#include "world/state/calendar.h"

namespace {

using cdv_test::PlayerScript;

constexpr uint32_t kTab = 9, kReturn = 13;

size_t Windows() {
  size_t n = 0;
  for (Window* w = WindowListTop; w; w = w->next) ++n;
  return n;
}

class ChatWindowGame : public cdv_test::MainScreenGame {
 protected:
  void TearDown() override {
    // The blank status text a typed line puts up holds the line for a tick;
    // the next test starts its clock over, so the line is left as a new
    // game finds it: empty, at the lowest priority.
    NullBackendSetTicks(BackendGetTicks() + 3000);
    UiSetStatusText("", 0, 1, 0, 0);
    NetClose();
    ChatClear();
    TypedSwitchesClear();
    NetLoopbackClear();
    MainScreenGame::TearDown();
  }
  // A game of this machine, "Ann" (the host), with "Ben" and "Cid".
  static void ThreePlayers() {
    cdv_test::OpenTestSession(cdv_test::kInputHostId);
    uint8_t record[kNetPlayerSize] = {};
    const uint32_t cid = 0x30003;
    std::memcpy(record, &cid, 4);
    NetAddPlayer(record);
    const char* names[3] = {"Ann", "Ben", "Cid"};
    for (int32_t n = 1; n <= 3; ++n)
      std::memcpy(NetPlayerRecord(n)->identity, names[n - 1], std::strlen(names[n - 1]) + 1);
  }
  // A line from a peer as the network hands it over.
  static void Receive(int32_t player, const std::string& text) {
    ReceiveMessage(kNetMessageChat, static_cast<int32_t>(NetPlayerRecord(player)->id),
                   reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()));
  }
  // Types a line into the chat window the Tab key opens.
  static void TypeLine(PlayerScript& p, const std::string& line) {
    p.Key(kTab).Until([] { return UiFindControl(kChatEditId) != nullptr; });
    p.Type(line).Key(kReturn);
  }
  // The picture's game: the map at a quiet spot, three lines over it.
  void PlayThreeLines(const char* picture) {
    ThreePlayers();
    CentreOn(32, 32);  // ground under the lines
    PlayerScript p;
    p.Do([] { Receive(2, "Anyone heading to the coast?"); });
    TypeLine(p, "Meet at the river crossing");
    p.Do([] { Receive(3, "[c2]On my way{ with coal}"); });
    p.Picture(picture);
    ASSERT_TRUE(p.Run());
  }
};

TEST_F(ChatWindowGame, AloneTheLineRunsAsTypedCommandsInAWindowOfItsOwn) {
  const size_t before = Windows();
  PlayerScript p;
  TypeLine(p, "now #Express please");
  p.Do([before] { EXPECT_EQ(Windows(), before); });
  // Escape restores the empty line: nothing runs.
  p.Key(kTab).Key(27);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_FastTrains, 1);
  EXPECT_EQ(ChatWindow(), nullptr);
  EXPECT_EQ(Windows(), before);
  EXPECT_EQ(ChatLines.count, 0);
}

TEST_F(ChatWindowGame, ACashWordGoesAsTheHostsCashCommand) {
  PlayerScript p;
  TypeLine(p, "#purse");
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), static_cast<uint32_t>(kCmdAdjustPlayerCash));
}

TEST_F(ChatWindowGame, NothingIsAskedOnTheSetUpAndCampaignScreens) {
  const int32_t shown = g_CurrentScreenMode;
  for (int32_t mode : {11, 12}) {
    g_CurrentScreenMode = mode;
    EXPECT_EQ(ChatWindowRun(), 0) << mode;
  }
  g_CurrentScreenMode = shown;
}

// The own line goes to the others and shows at once; the peers' lines join
// it; a typed command word is only a line here.
TEST_F(ChatWindowGame, InANetworkGameTheLineGoesToTheOthersAndShowsAtOnce) {
  ThreePlayers();
  ASSERT_NE(ChatWindow(), nullptr);
  NetLoopbackClear();
  PlayerScript p;
  TypeLine(p, "#express to all");
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(g_FastTrains, 0);
  const std::vector<cdv_test::SentChat> sent = cdv_test::TakeSentChats();
  EXPECT_FALSE(sent.empty());
  for (const cdv_test::SentChat& c : sent) {
    EXPECT_EQ(c.destination, NetBroadcast);
    EXPECT_EQ(c.body, std::string("#express to all", 16));
  }
  EXPECT_EQ(cdv_test::ControlText(kChatAreaId), "{[HJL]Ann:  #express to all}\n");
  // The edit line is off again until the next Tab.
  EXPECT_FALSE(UiFindControl(kChatEditId)->state & kStateActive);
  NetClose();
  EXPECT_EQ(ChatWindow(), nullptr);
}

// The session ends while a line is typed (its window goes with it): the
// line ends there, nothing is sent, and the keys after it reach the map
// screen again ("g" switches the map's grid).
TEST_F(ChatWindowGame, ALineTypedAsTheSessionEndsEndsWithIt) {
  ThreePlayers();
  NetLoopbackClear();
  const uint32_t grid = settings_.words[15];
  PlayerScript p;
  p.Key(kTab).Until([] { return UiFindControl(kChatEditId) != nullptr; });
  p.Type("so long").Do([] { NetClose(); }).Key('g');
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(ChatWindow(), nullptr);
  EXPECT_TRUE(cdv_test::TakeSentChats().empty());
  EXPECT_NE(settings_.words[15], grid);
  EXPECT_EQ(ModalDepth, 0);
}

// In a network game the world steps while a line is typed: a peer that
// stopped would hold the others back.
TEST_F(ChatWindowGame, InANetworkGameTheWorldStepsWhileALineIsTyped) {
  ThreePlayers();
  g_GameState.game_speed = 10;
  uint32_t opened = 0, typed = 0;
  PlayerScript p;
  p.Key(kTab).Until([] { return UiFindControl(kChatEditId) != nullptr; }).Do([&] { opened = g_LastStepTime; });
  for (int second = 0; second < 3; ++second) p.Do([] { NullBackendSetTicks(BackendGetTicks() + 1000); }).Key('x');
  p.Do([&] { typed = g_LastStepTime; }).Key(kReturn);
  ASSERT_TRUE(p.Run());
  EXPECT_GE(typed - opened, 3000u);
  NetClose();
}

// A typed line of the full 200 characters is taken whole and sent whole,
// in ordinary words and in the widest capitals.
TEST_F(ChatWindowGame, AWholeLongLineIsTypedAndSent) {
  ThreePlayers();
  for (const std::string& line : cdv_test::LongestChatLines()) {
    SCOPED_TRACE(line.substr(0, 12));
    NetLoopbackClear();
    PlayerScript p;
    TypeLine(p, line);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(cdv_test::SentChatBodies(cdv_test::TakeSentChats()), std::vector<std::string>{line + '\0'});
  }
}

// The lines lie over the map: a press there reaches the map (here the track
// tool starts its drag).
TEST_F(ChatWindowGame, TheMapUnderTheLinesTakesThePointer) {
  ThreePlayers();
  ASSERT_NE(ChatWindow(), nullptr);
  Receive(2, "A line over the map");
  const Control* area = UiFindControl(kChatAreaId);
  int x = 0, y = 0;
  bool found = false;
  CentreOn(32, 32);
  for (int32_t c = 0; c < 64 * 64 && !found; ++c)
    found = CellPoint(c % 64, c / 64, &x, &y) && x > area->x + 100 && x < area->x + 600 && y > area->y + 5 &&
            y < area->y + 40;
  ASSERT_TRUE(found);
  PlayerScript p;
  p.Click(206).Do([=] {
    cdv_test::PushPointer(6, x, y, 0);
    cdv_test::PushPointer(2, x, y, 0x400);
  });
  p.Until([] { return TrackDragActive == 1; }).Do([=] { cdv_test::PushPointer(3, x, y, 0); });
  ASSERT_TRUE(p.Run());
}

class ChatWindowPicture : public ChatWindowGame {
 protected:
  // The main screen's palette for the 8-bit screen.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MainWindowItems();
    for (const char* n : {"defaul1.pal", "rgbto81.dat", "flatc81.dat"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    cdv_test::GroundArt::Prepare();
    ChatWindowGame::SetUp();
    UsePictureSettings();
  }
  void TearDown() override {
    ChatWindowGame::TearDown();
    art_.Release();
  }
  void Finish() {
    DrawStatusDate();
    DrawStatusMoney();
  }
  cdv_test::GroundArt art_;
};

TEST_F(ChatWindowPicture, ThreeLinesOverTheMap) {
  ASSERT_TRUE(art_.Load(false));
  Finish();
  PlayThreeLines("chat_three_lines");
  EXPECT_EQ(ChatLines.count, 3);
}

class ChatWindowPicture8Bit : public ChatWindowPicture {
 protected:
  bool EightBit() const override { return true; }
};

TEST_F(ChatWindowPicture8Bit, ThreeLinesOverTheMap) {
  ASSERT_TRUE(art_.Load(true));
  Finish();
  PlayThreeLines("chat_three_lines_8bit");
  EXPECT_EQ(ChatLines.count, 3);
}

}  // namespace

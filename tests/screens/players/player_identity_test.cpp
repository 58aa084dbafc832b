// The identity dialog played as a player: typing a name, choosing a portrait
// with the arrows (wrapping at both ends), OK changing the player and Cancel
// changing nothing; with 0 the default identity of the settings, saved.
#include "screens/players/player_identity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "net/net_players.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "tests/screens/market/market_world.h"
#include "ui/controls/picture.h"

namespace {

using cdv_test::PlayerScript;

class PlayerIdentity : public cdv_test::MarketScreens {
 protected:
  std::string Name() const { return std::string(Human()->name, strnlen(Human()->name, sizeof Human()->name)); }
};

TEST_F(PlayerIdentity, OkTakesTheTypedNameAndChosenPortraitCancelNothing) {
  g_SelectedPlayerId = static_cast<int32_t>(human);
  Human()->portrait = 40;
  struct Case {
    int32_t button;
    uint32_t arrow;
    const char* name;
    uint8_t portrait;
  } cases[] = {
      {103, kIdentityPortraitForward, "Ada Lovell", 40},
      {102, kIdentityPortraitForward, "Ada Lovell Jr", 1},  // 40 forward wraps to 1
      {102, kIdentityPortraitBack, "Ada Lovell Jr Jr", 40},  // and 1 back to 40
  };
  bool pictured = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    PlayerScript p;
    p.Do([] { SetScreen(5, 1); })
        .Click(1081)
        .UntilBox()
        .Click(kIdentityName)
        .Key(279, 0)  // End
        .Type(" Jr")
        .Key(13)
        .Click(c.arrow);
    if (!pictured) p.Picture("player_identity");
    pictured = true;
    p.Click(c.button).Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(Name(), c.name);
    EXPECT_EQ(Human()->portrait, c.portrait);
  }
  EXPECT_TRUE(commands().empty());
}

// A player with the first character's portrait 0 (the figure of nobody that
// goes with that character's name) sees that figure in the box, and OK alone
// leaves it; the arrows step from it to the first or the last portrait.
TEST_F(PlayerIdentity, PortraitZeroIsShownAndKeptAsItIs) {
  g_SelectedPlayerId = static_cast<int32_t>(human);
  const struct {
    uint32_t arrow;  // 0: none
    uint8_t portrait;
  } cases[] = {{0, 0}, {kIdentityPortraitForward, 1}, {kIdentityPortraitBack, 39}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arrow);
    Human()->portrait = 0;
    int shown = -1;
    PlayerScript p;
    p.Do([] { SetScreen(5, 1); }).Click(1081).UntilBox().Do([&] {
      Control* picture = UiFindControl(kIdentityPortrait);
      shown = picture && picture->type == kControlPicture ? static_cast<Picture*>(picture)->frame : -1;
    });
    if (c.arrow) p.Click(c.arrow);
    p.Click(102).Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(+Human()->portrait, +c.portrait);
  }
}

// OK on a blank name is refused over the dialog, which stays open on it: the
// player is never left nameless.
TEST_F(PlayerIdentity, ABlankNameIsRefusedOverTheOpenBox) {
  g_SelectedPlayerId = static_cast<int32_t>(human);
  const std::string before = Name();
  for (const char* typed : {"", "   "}) {
    SCOPED_TRACE(std::string("'") + typed + "'");
    bool openAfterRefusal = false;
    PlayerScript p;
    p.Do([] { SetScreen(5, 1); }).Click(1081).UntilBox().Click(kIdentityName);
    for (int i = 0; i < 31; ++i) p.Key(8);
    p.Type(typed).Key(13).Click(102);
    p.UntilBox(1).Key(13).Until([] { return ModalDepth == 1; }).Do([&] {
      openAfterRefusal = UiFindControl(kIdentityName) != nullptr;
    });
    p.Click(103).Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(p.Run());
    EXPECT_TRUE(openAfterRefusal);
    int refusals = 0;
    for (const std::string& box : p.boxes()) refusals += box.find("needs a name") != std::string::npos;
    EXPECT_EQ(refusals, 1) << ::testing::PrintToString(p.boxes());
    EXPECT_EQ(Name(), before);
  }
}

// What the game's idle pass runs, as the set-up screen's button would from
// the loop: the dialog then runs its own loop, which the script plays.
std::function<void()> g_Pending;
void RunPending() {
  if (!g_Pending) return;
  std::function<void()> f = std::move(g_Pending);
  g_Pending = nullptr;
  f();
}

TEST_F(PlayerIdentity, TheDefaultIdentityIsEditedAndSaved) {
  LoadSettings();
  ASSERT_NE(g_GameSettings, nullptr);
  auto bytes = [] { return reinterpret_cast<char*>(g_GameSettings); };
  // No tip of the day or tutorial hint in the way.
  const uint32_t off = 0;
  std::memcpy(bytes() + kSettingsTipOfTheDay, &off, 4);
  std::memcpy(bytes() + kSettingsTutorialHints, &off, 4);
  std::memset(bytes() + kSettingsPlayerName, 0, 31);
  std::memcpy(bytes() + kSettingsPlayerName, "Guest", 5);
  std::memcpy(bytes() + kSettingsPlayerText, "Likes trains.", 14);
  const uint16_t first = 1;
  std::memcpy(bytes() + kSettingsPlayerCharacter, &first, 2);
  for (int32_t button : {103, 102}) {
    SCOPED_TRACE(button);
    int result = -1;
    g_UiGameHooks.idle = RunPending;
    {
      PlayerScript p;
      p.Do([&] { g_Pending = [&] { result = EditPlayerIdentityDialog(0); }; })
          .UntilBox()
          .Click(kIdentityName)
          .Key(279, 0)
          .Type("ess")
          .Key(13)
          .Click(kIdentityPortraitBack)
          .Click(button)
          .Until([&] { return result >= 0; });
      ASSERT_TRUE(p.Run());
    }
    g_UiGameHooks.idle = nullptr;
    EXPECT_EQ(result, button == 102 ? 1 : 0);
    EXPECT_STREQ(bytes() + kSettingsPlayerName, button == 102 ? "Guestess" : "Guest");
    uint16_t stored = 0;
    std::memcpy(&stored, bytes() + kSettingsPlayerCharacter, 2);
    EXPECT_EQ(stored, button == 102 ? 40 : 1);  // 1 back wraps to 40
    EXPECT_STREQ(bytes() + kSettingsPlayerText, "Likes trains.");
  }
  // Saved: the settings read back hold the new identity.
  FreeSettings();
  LoadSettings();
  ASSERT_NE(g_GameSettings, nullptr);
  EXPECT_STREQ(bytes() + kSettingsPlayerName, "Guestess");
  FreeSettings();
}

}  // namespace

namespace {

// The identity is written straight into the player, as no game command
// carries it: with another machine in the game the screen offers no link
// and the dialog itself refuses, opening nothing.
TEST_F(PlayerIdentity, NotOfferedWithAnotherMachineInTheGame) {
  g_SelectedPlayerId = static_cast<int32_t>(human);
  const std::string before = Name();
  for (uint32_t id : {1u, 2u}) {
    uint8_t record[kNetPlayerSize] = {};
    std::memcpy(record, &id, 4);
    NetAddPlayer(record);
  }
  PlayerScript p;
  p.Do([] { SetScreen(5, 1); }).Do([] { EXPECT_EQ(UiFindControl(1081), nullptr); });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(EditPlayerIdentityDialog(human), 0);
  EXPECT_EQ(MessageBoxSerial(), 0u);
  NetClearPlayers();
  EXPECT_EQ(Name(), before);
  EXPECT_TRUE(commands().empty());
}

}  // namespace

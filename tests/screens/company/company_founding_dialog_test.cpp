// The founding and renaming dialog played by script: its refusals, and the
// commands it sends, which the executor then runs.
#include "screens/company/company_founding_dialog.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "economy/company.h"
#include "economy/company_founding.h"
#include "economy/player.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "sim/commands/command_byteorder.h"
#include "sim/commands/command_execute.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/messages/game_message.h"
#include "tests/support/headless_game.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/ui_manager.h"
#include "world/state/calendar.h"
#include "tests/support/world_records.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

using cdv_test::PlayerScript;

class FoundingDialog : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"clogo_56.imb", "horsb_2.imb", "scrol61m.raw"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    SetGameDateAndClock(1900, 3, 1);
    g_GameState.game_speed = 0;
    std::memset(g_GameState.option_flags, 1, sizeof g_GameState.option_flags);
    player_ = PlayerCreate(3, "Ada Lark", nullptr, -1);
    GetPlayer(player_)->human = 1;
    GetPlayer(player_)->cash = 250000;
    g_CurrentPlayerId = static_cast<int32_t>(player_);
  }

 public:
  Player* Local() { return GetPlayer(player_); }
  uint32_t player_ = 0;
};

TEST_F(FoundingDialog, EachRefusalShowsItsTextAndSendsNothing) {
  struct Row {
    const char* name;
    std::function<void(FoundingDialog&)> setup;
    const char* text;
  };
  const std::vector<Row> rows = {
      {"a second chair without rule 19",
       [](FoundingDialog& t) {
         g_GameState.option_flags[kRuleSecondChair] = 0;
         CompanyCreate(static_cast<int32_t>(t.player_), 2, "First", -1);
       },
       "already chair"},
      {"36 companies in play",
       [](FoundingDialog&) {
         while (ActiveCompanyCount() < kMaxCompaniesInPlay) CompanyCreate(0, -1, nullptr, -1);
       },
       "No more than 36 companies"},
      {"founded within two years",
       [](FoundingDialog& t) { t.Local()->last_founding_minute = g_GameState.clock - 1000; },
       "less than two years"},
      {"short of money", [](FoundingDialog& t) { t.Local()->cash = 99999; }, "at least"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    row.setup(*this);
    PlayerScript p;
    p.UntilBox().Key(13);
    EXPECT_EQ(StartCompanyDialog(nullptr), 0);
    EXPECT_TRUE(p.Done());
    ASSERT_EQ(p.boxes().size(), 1u);
    EXPECT_NE(p.boxes()[0].find(row.text), std::string::npos) << p.boxes()[0];
    EXPECT_TRUE(commands().empty());
  }
}

// A click on a slider's left (-1) or right (+1) arrow.
PlayerScript& Step(PlayerScript& p, int32_t id, int step) {
  return p.Do([id, step] {
    const ScrollBar* bar = static_cast<const ScrollBar*>(UiFindControl(id));
    ASSERT_NE(bar, nullptr) << id;
    const Control* b = step < 0 ? static_cast<const Control*>(bar->firstButton) : bar->secondButton;
    PlayerScript::ClickAt(ControlScreenX(b) + b->w / 2, ControlScreenY(b) + b->h / 2, 1);
  });
}

// The investment slider moved one step: the amounts shown are the ones
// sent, and the capital keeps its place in the range that follows.
TEST_F(FoundingDialog, TheSlidersChooseTheAmountsSent) {
  // The capital's range for the investment chosen, before the company
  // founded changes the player.
  const FoundingCapitalRange r = FoundingCapitalRangeFor(180000, PlayerSkillFactor(Local()));
  std::string shown[2];
  uint32_t before = 0, position = 0, range = 0;
  auto capital = [] { return static_cast<const ScrollBar*>(UiFindControl(35606)); };
  PlayerScript p;
  p.UntilBox();
  Step(p, 35602, 1).Do([&] { before = capital()->position; });
  Step(p, 35606, -1).Do([&] {
    shown[0] = cdv_test::ControlText(35601);
    shown[1] = cdv_test::ControlText(35605);
    position = capital()->position;
    range = capital()->range;
  });
  p.Click(102);
  EXPECT_EQ(StartCompanyDialog(nullptr), 1);
  ASSERT_EQ(commands().size(), 1u);
  CmdFoundCompany sent;
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(+sent.investment[1], 180000u);
  EXPECT_EQ(shown[0], "$180,000");
  EXPECT_EQ(range, static_cast<uint32_t>(r.positions));
  EXPECT_EQ(position + 1, before);
  const int64_t outside = r.minimum + static_cast<int64_t>(position) * (r.maximum - r.minimum) / (r.positions - 1);
  EXPECT_EQ(+sent.investment[0], static_cast<uint32_t>(180000 + outside));
  char money[32];
  FormatMoney(money, sizeof money, 2, sizeof money - 1, outside);
  EXPECT_EQ(shown[1], money);
}

// The name typed and the logo chosen last are offered the next time, and
// both are kept in the settings.
TEST_F(FoundingDialog, TheLastNameAndLogoAreRemembered) {
  LoadSettings();
  SetSettingsText(kSettingsLastCompanyName, 31, "Ashford Rail");
  SetSettingsU32(kSettingsLastLogo, 12);
  int32_t frame = -1;
  std::string name;
  PlayerScript p;
  p.UntilBox()
      .Do([&] {
        frame = static_cast<int32_t>(static_cast<Picture*>(UiFindControl(35610))->frame);
        name = cdv_test::ControlText(106);
      })
      .Click(35612)
      .Click(106).Key(8).Key(8).Key(8).Key(8).Type("Line").Key(13).Click(102);
  EXPECT_EQ(StartCompanyDialog(nullptr), 1);
  EXPECT_EQ(frame, 12);
  EXPECT_EQ(name, "Ashford Rail");
  EXPECT_EQ(SettingsU32(kSettingsLastLogo), 13u);
  EXPECT_STREQ(SettingsText(kSettingsLastCompanyName), "Ashford Line");
  FreeSettings();
}

// A remembered name that a company in play now goes by (another player's,
// founded meanwhile) is not offered: the default name is.
TEST_F(FoundingDialog, ARememberedNameTakenMeanwhileGivesWayToTheDefault) {
  LoadSettings();
  SetSettingsText(kSettingsLastCompanyName, 31, "Ashford Rail");
  CompanyCreate(0, 7, "ASHFORD RAIL", -1);
  char expected[64] = "";
  CopyBounded(expected, GetText(kCompanyDefaultNameText + static_cast<int32_t>(g_GameState.founding_counter %
                                                                                 kCompanyDefaultNames)),
              sizeof expected - 1);
  std::string name;
  PlayerScript p;
  p.UntilBox().Do([&] { name = cdv_test::ControlText(106); }).Click(103);
  EXPECT_EQ(StartCompanyDialog(nullptr), 0);
  EXPECT_EQ(name, expected);
  EXPECT_TRUE(commands().empty());
  FreeSettings();
}

// Founding is hint 3, shown before the box where hints show (here the
// set-up screen), and marks hint 2 seen.
TEST_F(FoundingDialog, TheFoundingHintComesFirst) {
  LoadSettings();
  g_CurrentScreenMode = 11;
  PlayerScript p;
  p.UntilBox().Key(13).Until([] { return MessageBoxSerial() == 0 || UiFindControl(35602) != nullptr; });
  p.UntilBox().Click(103);
  EXPECT_EQ(StartCompanyDialog(nullptr), 0);
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_NE(p.boxes()[0].find(GetText(2423)), std::string::npos) << p.boxes()[0];
  EXPECT_NE(SettingsU8(502 + 2), 0);
  EXPECT_NE(SettingsU8(502 + 3), 0);
  g_CurrentScreenMode = 0;
  FreeSettings();
}

// The founding and renaming boxes in 8-bit colour.
TEST_F(FoundingDialog, BoxesInEightBitColour) {
  cdv_test::UseEightBitScreen();
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  PlayerScript p;
  p.UntilBox().Picture("company_found_8bit").Click(103);
  EXPECT_EQ(StartCompanyDialog(nullptr), 0);
  const uint32_t id = CompanyCreate(static_cast<int32_t>(player_), 6, "Old", -1);
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  PlayerScript q;
  q.UntilBox().Picture("company_rename_8bit").Click(103);
  EXPECT_EQ(StartCompanyDialog(GetCompany(id)), 0);
  EXPECT_TRUE(commands().empty());
}

TEST_F(FoundingDialog, FoundingSendsCommand38WithTheSlidersMiddleAmounts) {
  PlayerScript p;
  p.UntilBox().Picture("company_found").Click(102);
  EXPECT_EQ(StartCompanyDialog(nullptr), 1);
  ASSERT_EQ(commands().size(), 1u);
  CmdFoundCompany sent;
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(+sent.header.type, 38u);
  EXPECT_EQ(+sent.player, player_);
  // 250,000 to put in: 100,000 to 250,000 in 16 steps of 10,000, the middle 7.
  EXPECT_EQ(+sent.investment[1], 170000u);
  EXPECT_GE(+sent.investment[0], +sent.investment[1]);
  EXPECT_NE(sent.name[0], '\0');
  ExecFoundCompany(&sent);
  ASSERT_EQ(ActiveCompanyCount(), 1u);
  EXPECT_EQ(+ActiveCompanyNth(0)->chairman, player_);
  EXPECT_STREQ(ActiveCompanyNth(0)->name, sent.name);
}

TEST_F(FoundingDialog, RenamingSendsCommand39WithTheTypedNameAndItsOwnLogo) {
  const uint32_t id = CompanyCreate(static_cast<int32_t>(player_), 6, "Old", -1);
  CompanyCreate(0, 7, "Other", -1);
  // The picker starts on the company's own slot; next skips the other's 7
  // and previous comes back to its own.
  int32_t shown[3] = {-1, -1, -1};
  auto frame = [] { return static_cast<int32_t>(static_cast<Picture*>(UiFindControl(35610))->frame); };
  PlayerScript p;
  p.UntilBox()
      .Do([&] { shown[0] = frame(); })
      .Picture("company_rename")
      .Click(35612)
      .Do([&] { shown[1] = frame(); })
      .Click(35611)
      .Do([&] { shown[2] = frame(); })
      .Click(106).Key(8).Key(8).Key(8).Type("Ridge Line").Key(13).Click(102);
  EXPECT_EQ(StartCompanyDialog(GetCompany(id)), 1);
  EXPECT_EQ(shown[0], 6);
  EXPECT_EQ(shown[1], 8);
  EXPECT_EQ(shown[2], 6);
  EXPECT_EQ(+GetCompany(id)->logo_dialog_open, 0) << "the world is not written under the box";
  ASSERT_EQ(commands().size(), 1u);
  CmdRenameCompany sent;
  std::memcpy(&sent, commands()[0].data(), sizeof sent);
  EXPECT_EQ(+sent.header.type, 39u);
  EXPECT_EQ(+sent.company, id);
  EXPECT_EQ(+sent.logo, 6);
  EXPECT_STREQ(sent.name, "Ridge Line");
  ExecRenameCompany(&sent);
  EXPECT_STREQ(GetCompany(id)->name, "Ridge Line");
}

// OK on a blank name, or on one another company goes by, is refused in a
// box over the dialog, which stays open on the name to be mended.
TEST_F(FoundingDialog, ABlankOrTakenNameIsRefusedOverTheOpenBox) {
  struct Row {
    const char* name;
    bool renaming;
    std::string typed;
    const char* refusal;
  };
  const std::vector<Row> rows = {
      {"renamed to nothing", true, "", "needs a name"},
      {"renamed to blanks", true, "   ", "needs a name"},
      {"renamed to another's name", true, " other ", "already called Other"},
      {"founded without a name", false, "", "needs a name"},
      {"founded under another's name", false, "OTHER", "already called Other"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    const uint32_t own = row.renaming ? CompanyCreate(static_cast<int32_t>(player_), 6, "Old", -1) : 0;
    CompanyCreate(0, 7, "Other", -1);
    bool openAfterRefusal = false;
    PlayerScript p;
    p.UntilBox().Click(106);
    for (int i = 0; i < 30; ++i) p.Key(8);
    p.Type(row.typed).Key(13).Click(102);
    p.UntilBox(1).Key(13).Until([] { return ModalDepth == 1; }).Do([&] {
      openAfterRefusal = UiFindControl(35610) != nullptr;
    });
    p.Click(106).Type("Ln").Key(13).Click(102);
    EXPECT_EQ(StartCompanyDialog(row.renaming ? GetCompany(own) : nullptr), 1);
    EXPECT_TRUE(p.Done());
    EXPECT_TRUE(openAfterRefusal);
    int refusals = 0;
    for (const std::string& box : p.boxes()) refusals += box.find(row.refusal) != std::string::npos;
    EXPECT_EQ(refusals, 1) << ::testing::PrintToString(p.boxes());
    // The mended name is the one sent.
    ASSERT_EQ(commands().size(), 1u);
    const size_t nameAt = row.renaming ? offsetof(CmdRenameCompany, name) : offsetof(CmdFoundCompany, name);
    EXPECT_STREQ(reinterpret_cast<const char*>(commands()[0].data() + nameAt), (row.typed + "Ln").c_str());
  }
}

// A founding or renaming command under a blank name, or one another company
// goes by, sent by a peer all the same, changes nothing.
TEST_F(FoundingDialog, TheExecutorRefusesTheNamesTheDialogRefuses) {
  const uint32_t own = CompanyCreate(0, 6, "Old", -1);
  CompanyCreate(0, 7, "Other", -1);
  const FoundingInvestmentRange i = FoundingInvestmentRangeFor(FoundingAvailableMoney(Local()));
  const FoundingCapitalRange o = FoundingCapitalRangeFor(i.minimum, PlayerSkillFactor(Local()));
  for (const char* name : {"", "  ", "other", " Other", "Old ", "New"}) {
    SCOPED_TRACE(name);
    const bool fresh = std::strcmp(name, "New") == 0;
    CmdRenameCompany rename{};
    CommandInit(&rename, kCmdRenameCompany);
    rename.company = static_cast<uint8_t>(own);
    std::strcpy(rename.name, name);
    rename.logo = 6;
    // A company may keep its own name.
    EXPECT_EQ(CommandExecute(&rename.header), fresh || std::strcmp(name, "Old ") == 0);
    std::strcpy(GetCompany(own)->name, "Old");
    CmdFoundCompany found{};
    CommandInit(&found, kCmdFoundCompany);
    found.player = static_cast<uint8_t>(player_);
    std::strcpy(found.name, name);
    found.logo = 9;
    found.investment[0] = static_cast<uint32_t>(i.minimum + o.minimum);
    found.investment[1] = static_cast<uint32_t>(i.minimum);
    const uint32_t before = ActiveCompanyCount();
    EXPECT_EQ(CommandExecute(&found.header), fresh);
    EXPECT_EQ(ActiveCompanyCount(), before + (fresh ? 1 : 0));
  }
}

// A founding overtaken between the send and the run (in a network game a
// peer's company took the name first, or the founder's cash went) is told
// to its sender with what refused it, worded as the dialog words it.
TEST_F(FoundingDialog, AFoundingOvertakenBeforeItRunsIsToldWhy) {
  struct Row {
    const char* name;
    std::function<void(FoundingDialog&)> overtake;
    const char* told;
  };
  const std::vector<Row> rows = {
      {"another company took the name", [](FoundingDialog&) { CompanyCreate(0, 7, "HARBOUR LINE", -1); },
       "Another company is already called HARBOUR LINE."},
      {"the founder's cash went", [](FoundingDialog& t) { t.Local()->cash = 5000; }, "at least $100,000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TearDown();
    SetUp();
    // What the dialog sent while the name was free and the cash there.
    const FoundingInvestmentRange i = FoundingInvestmentRangeFor(FoundingAvailableMoney(Local()));
    const FoundingCapitalRange o = FoundingCapitalRangeFor(i.minimum, PlayerSkillFactor(Local()));
    CmdFoundCompany found{};
    CommandInit(&found, kCmdFoundCompany);
    found.player = static_cast<uint8_t>(player_);
    std::strcpy(found.name, "Harbour Line");
    found.logo = 9;
    found.investment[0] = static_cast<uint32_t>(i.minimum + o.minimum);
    found.investment[1] = static_cast<uint32_t>(i.minimum);
    row.overtake(*this);
    const uint32_t before = ActiveCompanyCount();
    // The announcements of the months and engines already seen are not due.
    g_GameState.calendar_walk_date = g_GameState.date;
    LocoCheckFlag = 0;
    PlayerScript run;
    run.Do([&found] {
         SwapGameCommand(&found.header, &found.header);
         CommandQueueLocal(&found.header);
         CommandRunDue();
       })
        .UntilBox()
        .Click(104)
        .Until([] { return MessageBoxSerial() == 0; });
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(ActiveCompanyCount(), before);
    ASSERT_EQ(run.boxes().size(), 1u) << ::testing::PrintToString(run.boxes());
    EXPECT_NE(run.boxes()[0].find(row.told), std::string::npos) << run.boxes()[0];
  }
}

TEST_F(FoundingDialog, TheCapitalSliderHasAtLeastThreePositions) {
  for (int32_t investment : {100000, 170000, 1000000, 90000000}) {
    for (float skill : {0.5f, 1.0f, 15.0f}) {
      const FoundingCapitalRange r = FoundingCapitalRangeFor(investment, skill);
      EXPECT_GE(r.positions, 3) << investment << " " << skill;
      EXPECT_GE(r.minimum, 0);
      EXPECT_LE(r.maximum, kFoundingOutsideCapitalMax + r.step);
    }
  }
}

}  // namespace

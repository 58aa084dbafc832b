// The settings dialog played as a player plays it: every control clicked or
// slid on its tab, the field it keeps and the settings file written at once;
// the detail preset, the hints, the display refusals and the languages that
// have no room for three of the controls; the three tabs' pictures.
#include "screens/files/settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/files.h"
#include "engine/video.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/option_blocks.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "scenario/settings/detail_presets.h"
#include "sim/commands/command_record.h"
#include "tests/support/headless_game.h"
#include "tests/support/list_bar.h"
#include "tools/lib/art_ui.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/toggle_button.h"
#include "world/state/game_state.h"

namespace {

using cdv_test::PlayerScript;

class SettingsDialog : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"settings.win", "filewin.imb", "kitbutt.imb", "kitscrl.imb", "kitlist.imb", "kittogl.imb",
                          "eventset.imb", "horsb_2.imb", "buttu61m.raw", "buttd61m.raw", "scrol61m.raw", "scro261m.raw"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    savedEngine_ = *g_EngineSettings;
    savedUi_ = *g_UiOptions;
    LoadSettings();
    std::memcpy(savedModes_, ModeAvailability, sizeof savedModes_);
    savedLanguage_ = LanguageIndex;
    g_GameState.game_speed = 4;
  }
  void TearDown() override {
    std::memcpy(ModeAvailability, savedModes_, sizeof savedModes_);
    LanguageIndex = savedLanguage_;
    FreeSettings();
    // The engine's and the UI's blocks outlive the game's: as they were.
    *g_EngineSettings = savedEngine_;
    *g_UiOptions = savedUi_;
    HeadlessGame::TearDown();
  }
  std::string File() const {
    std::string s;
    cdv::ReadRegularFile(ui_->dirs().Prefs("cdv_tsc.cfg"), &s);
    return s;
  }
  // The settings as the file would keep them now.
  static std::string Image() {
    std::string s(kSettingsFileSize, '\0');
    EXPECT_TRUE(SettingsFileImage(reinterpret_cast<unsigned char*>(&s[0])));
    return s;
  }
  static bool Checked(uint32_t id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    return c && static_cast<const ToggleButton*>(c)->checked;
  }
  static bool Open() { return UiFindControl(kSettingsClose) != nullptr; }
  // A click on a slider's left (step -1) or right (+1) arrow.
  static PlayerScript& Step(PlayerScript& p, uint32_t id, int step) {
    return p.Do([id, step] {
      const ScrollBar* bar = static_cast<const ScrollBar*>(UiFindControl(static_cast<int32_t>(id)));
      ASSERT_NE(bar, nullptr) << id;
      const Control* b = step < 0 ? static_cast<const Control*>(bar->firstButton) : bar->secondButton;
      ASSERT_NE(b, nullptr) << id;
      PlayerScript::ClickAt(ControlScreenX(b) + b->w / 2, ControlScreenY(b) + b->h / 2, 1);
    });
  }
  // A click on row n of a list (rows 4 pixels in, 20 apart).
  static PlayerScript& Row(PlayerScript& p, uint32_t id, int row) {
    return p.Do([id, row] {
      const Control* c = UiFindControl(static_cast<int32_t>(id));
      ASSERT_NE(c, nullptr) << id;
      PlayerScript::ClickAt(ControlScreenX(c) + 20, ControlScreenY(c) + 4 + 20 * row + 8, 1);
    });
  }
  static PlayerScript& Tab(PlayerScript& p, int tab) { return Row(p, kSettingsTabs, tab); }
  // Plays the script's steps in the open dialog, then closes it.
  std::vector<std::string> Play(PlayerScript& p, int32_t answer = 104) {
    p.AnswerEveryBox([answer](const std::string&) { return answer; });
    p.Click(kSettingsClose);
    EXPECT_EQ(OpenSettingsDialog(), 1);
    EXPECT_TRUE(p.Done());
    EXPECT_FALSE(Open());
    return p.boxes();
  }

  DisplayModeEntry savedModes_[2][4];
  EngineSettings savedEngine_{};
  UiOptions savedUi_{};
  int savedLanguage_ = 0;
};

uint32_t Word(int w) { return GameSettingsWord(w); }
uint32_t Engine(int w) { return g_EngineSettings->word[w]; }

// Each control on its tab: the field it keeps, in memory and in the file.
TEST_F(SettingsDialog, EveryControlKeepsItsFieldInTheFile) {
  const struct {
    const char* what;
    int tab;
    uint32_t id;
    int step;  // 0 a click, else a slider's arrow
    std::function<uint32_t()> field;
    uint32_t expected;
  } cases[] = {
      {"grid", 0, kSettingsGrid, 0, [] { return Word(15); }, 1},
      {"software cursor", 0, kSettingsSoftCursor, 0, [] { return g_UiOptions->word[kUiOptionSoftwareCursor]; }, 1},
      {"spare switch", 0, kSettingsSpare, 0, [] { return Word(31); }, 0},
      {"edge scrolling", 0, kSettingsEdgeScroll, 0, [] { return uint32_t{SettingsU8(584)}; }, 0},
      {"still water", 0, kSettingsAnimationOff, 0, [] { return Word(28) * 10 + Word(14); }, 0},
      {"small flags", 0, kSettingsFlagsLarge + 1, 0, [] { return Word(22); }, 1},
      {"RGB 565", 0, kSettingsFormatFirst + 2, 0, [] { return Engine(kEngineSettingPixelFormat); }, 2},
      {"runs under dialogs", 2, kSettingsRunUnderDialogs, 0, [] { return Word(20); }, 1},
      {"boxes close", 2, kSettingsBoxesClose, 0, [] { return SettingsU32(451); }, 1},
      {"no tips", 2, kSettingsTips, 0, [] { return SettingsU32(455); }, 0},
      {"chime 2", 2, kSettingsChimeFirst + 1, 0, [] { return Word(137); }, 1},
      {"no report", 2, kSettingsReportsFirst + 2, 0, [] { return Word(138); }, 2},
      {"bankrupt removal", 2, kSettingsBankruptRemoval, 0, [] { return uint32_t{SettingsU8(576)}; }, 1},
      {"effects volume", 2, kSettingsSfxVolume, 1, [] { return Engine(kEngineSettingSfxVolume); }, 51},
      {"music volume", 2, kSettingsMusicVolume, -1, [] { return Engine(kEngineSettingMusicVolume); }, 99},
      {"view size", 1, kSettingsViewSize, 1, [] { return Word(10) * 10 + Word(1); }, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadSettings();
    g_EngineSettings->word[kEngineSettingSfxVolume] = 50;
    g_EngineSettings->word[kEngineSettingMusicVolume] = 0xFFFFFFFFu;
    SettingsApplyDetailPreset(3);
    g_GameSettings->words[kSettingsWordViewSize] = 0;
    PlayerScript p;
    p.Until(Open);
    Tab(p, c.tab);
    if (c.step)
      Step(p, c.id, c.step);
    else
      p.Click(static_cast<int32_t>(c.id));
    Play(p);
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(File(), Image());
  }
}

// The tab list's and the detail list's scroll bars run their lists' height.
TEST_F(SettingsDialog, ListBarsAreAsHighAsTheirLists) {
  PlayerScript p;
  p.Until(Open).Do([] {
    for (int32_t id : {34900, 34913}) cdv_test::ExpectBarFitsList(id);
  });
  Play(p);
}

// The speed slider sends the game's speed command, which sets the speed
// the label then shows; the game's speed keys, which work under the dialog,
// move the slider and its label with the speed.
TEST_F(SettingsDialog, TheSpeedSliderSendsTheCommandAndFollowsTheSpeedKeys) {
  auto shows = [](uint32_t speed) {
    return [speed] {
      const ScrollBar* bar = static_cast<const ScrollBar*>(UiFindControl(kSettingsSpeed));
      ASSERT_NE(bar, nullptr);
      EXPECT_EQ(bar->position, speed);
      EXPECT_EQ(cdv_test::ControlText(kSettingsSpeedLabel), "< " + std::to_string(speed) + " >");
    };
  };
  PlayerScript p;
  p.Until(Open);
  Tab(p, 2);
  Step(p, kSettingsSpeed, 1).Do([] { EXPECT_EQ(cdv_test::ControlText(kSettingsSpeedLabel), "< 5 >"); });
  p.Key('=').Do(shows(6)).Key(19).Do(shows(0)).Key(19).Do(shows(6)).Key('-').Do(shows(5));
  Play(p);
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 5u);
  ASSERT_EQ(commands().size(), 5u);  // the slider's, then the keys' steps
  ASSERT_EQ(CommandType(0), static_cast<uint32_t>(kCmdSetGameSpeed));
  CmdSetGameSpeed c;
  std::memcpy(&c, commands()[0].data(), sizeof c);
  EXPECT_EQ(c.step, kGameSpeedAbsolute);
  EXPECT_EQ(c.speed, 5);
  EXPECT_EQ(uint32_t{g_GameState.game_speed}, 5u);
}

// Escape closes the dialog as its Close button does (a dialog still open
// after it is closed by the button, noted).
TEST_F(SettingsDialog, EscapeClosesIt) {
  bool leftOpen = false;
  PlayerScript p;
  p.Until(Open).Key(27).Do([&] {
    leftOpen = true;
    int x = 0, y = 0;
    ASSERT_TRUE(cdv_test::ControlCentre(kSettingsClose, &x, &y));
    PlayerScript::ClickAt(x, y, 1);
  });
  EXPECT_EQ(OpenSettingsDialog(), 1);
  EXPECT_FALSE(leftOpen);
  EXPECT_FALSE(Open());
}

// A detail of its own makes the preset custom and keeps the others; a
// preset row puts the preset's details back.
TEST_F(SettingsDialog, DetailSliderMakesThePresetCustom) {
  SettingsApplyDetailPreset(3);
  const uint32_t w3 = Word(3);
  PlayerScript p;
  p.Until(Open);
  Tab(p, 1);
  Step(p, kSettingsFirstDetail, 1).Do([] {
    EXPECT_EQ(Word(kSettingsWordDetailPreset), 0u);
    EXPECT_EQ(Word(2), kDetailPresets[2][0] + 1);
    EXPECT_EQ(cdv_test::ControlText(kSettingsFirstDetail - 1), GetText(1400 + kDetailPresets[2][0] + 1));
  });
  Row(p, kSettingsPreset, 5).Do([] { EXPECT_EQ(Word(kSettingsWordDetailPreset), 5u); });
  Play(p);
  EXPECT_EQ(Word(3), kDetailPresets[4][1]);
  EXPECT_NE(w3, 0u);
  EXPECT_EQ(File(), Image());
}

// Hints off and on again: every hint shows again.
TEST_F(SettingsDialog, HintsOffAndOnClearTheSeenFlags) {
  for (int n = 0; n < 19; ++n) SetSettingsU8(502 + n, 1);
  PlayerScript p;
  p.Until(Open);
  Tab(p, 2);
  p.Click(kSettingsHints).Do([] { EXPECT_FALSE(Checked(kSettingsHints)); }).Click(kSettingsHints);
  Play(p);
  EXPECT_EQ(SettingsU32(kSettingsTutorialHints), 1u);
  for (int n = 0; n < 19; ++n) EXPECT_EQ(SettingsU8(502 + n), 0) << n;
}

// Display changes the display cannot make, and shrinking without the small
// screen: a box, and the settings and the file as they were.
TEST_F(SettingsDialog, RefusedDisplayChangesChangeNothing) {
  const struct {
    const char* what;
    uint32_t id;
    int mode;
    int32_t text;
  } cases[] = {
      {"full screen", kSettingsFullScreen, 0, 392},
      {"window", kSettingsFullScreen, 1, 393},
      {"8-bit", kSettingsDepth8, 0, 391},
      {"800 x 600 full screen", kSettingsSmallScreen, 1, 3427},
      {"shrink at 1024 x 768", kSettingsPan, 0, 3431},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LoadSettings();
    std::memset(ModeAvailability, 0, sizeof ModeAvailability);
    g_EngineSettings->word[kEngineSettingDisplayMode] = static_cast<uint32_t>(c.mode);
    SaveSettings();
    const std::string before = File();
    PlayerScript p;
    p.Until(Open);
    Tab(p, 0);
    p.Click(static_cast<int32_t>(c.id)).Do([&] { EXPECT_EQ(Checked(c.id), c.id == kSettingsFullScreen && c.mode); });
    const std::vector<std::string> boxes = Play(p);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(GetText(c.text)), std::string::npos) << boxes[0];
    EXPECT_EQ(File(), before);
    EXPECT_EQ(Image(), before);
  }
}

// The autosave choice opened and each row picked: the row is the interval
// the month's end reads (1 every third month, 2 and 3 the ends of odd and
// even years, 4 every fifth year), and its words say that interval.
TEST_F(SettingsDialog, EachAutosaveRowSaysItsInterval) {
  const struct {
    int row;
    const char *words;
  } cases[] = {{0, "Never"},
               {1, "Every 3 months"},
               {2, "Every odd year"},
               {3, "Every even year"},
               {4, "Every 5 years"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.row);
    LoadSettings();
    g_GameSettings->words[143] = c.row == 0 ? 4 : 0;
    std::string shown;
    PlayerScript p;
    p.Until(Open);
    Tab(p, 2).Click(kSettingsAutosave).Do([&c, &shown] {
      const ListBox *combo =
          static_cast<const ListBox *>(UiFindControl(kSettingsAutosave));
      ASSERT_TRUE(combo && combo->dropList && combo->dropOpen);
      const ListBox *drop = combo->dropList;
      ASSERT_LT(static_cast<size_t>(c.row), drop->texts.size());
      shown = drop->texts[static_cast<size_t>(c.row)];
      PlayerScript::ClickAt(ControlScreenX(drop) + 20,
                            ControlScreenY(drop) + 4 + 18 * c.row + 9, 1);
    });
    Play(p);
    EXPECT_EQ(shown, c.words);
    EXPECT_EQ(Word(143), static_cast<uint32_t>(c.row));
    EXPECT_EQ(File(), Image());
  }
}

// French, Italian and Spanish have no room for the autosave choice and the
// two switches; English and German have them.
TEST_F(SettingsDialog, LanguagesWithoutRoom) {
  for (int language = 0; language < 5; ++language) {
    SCOPED_TRACE(language);
    LanguageIndex = language;
    bool present[3] = {};
    PlayerScript p;
    p.Until(Open).Do([&] {
      const uint32_t ids[3] = {kSettingsAutosave, kSettingsBankruptRemoval, kSettingsEdgeScroll};
      for (int i = 0; i < 3; ++i) present[i] = UiFindControl(static_cast<int32_t>(ids[i])) != nullptr;
    });
    Play(p);
    for (bool has : present) EXPECT_EQ(has, language < 2);
  }
}

// The three tabs, and the game tab in 8-bit colour.
TEST_F(SettingsDialog, ThePicturesOfTheThreeTabs) {
  PlayerScript p;
  p.Until(Open).Picture("settings_display");
  Tab(p, 1).Picture("settings_detail");
  Tab(p, 2).Picture("settings_game");
  Play(p);
  cdv_test::UseEightBitScreen();
  FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
  PlayerScript q;
  q.Until(Open);
  Tab(q, 2).Picture("settings_game_8bit");
  Play(q);
}

}  // namespace

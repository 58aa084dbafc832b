// The campaign screen as a player meets it: opened from the set-up screen's
// campaign start on the kit's layout and art, with the campaign's maps saved
// by the game, then keys and presses through the real message loop. The
// view and selections it opens with, the rows' keys and double press, the
// board's animations, skipped movies, the start of a scenario (its briefing
// over the main screen after the introduction), Escape, a missing map, and
// the pictures of both campaigns.
#include "screens/campaign/campaign_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/draw/bitmap.h"
#include "engine/sound/sfx.h"
#include "engine/text/font.h"
#include "net/session_record.h"
#include "platform/backend/backend.h"
#include "platform/core/language.h"
#include "platform/core/pixel_convert.h"
#include "platform/port/jorv_config.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/preview/map_preview.h"
#include "screens/campaign/campaign.h"
#include "screens/main/view_handlers.h"
#include "screens/manager/screen_manager.h"
#include "screens/movies/movie_windows.h"
#include "sim/clock/sim_trace.h"
#include "tests/screens/main/main_screen_game.h"
#include "tests/support/headless_game.h"
#include "tools/lib/kit_campaign_maps.h"
#include "tools/lib/kit_campaign_texts.h"
#include "tools/lib/kit_map.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/kit_setup_texts.h"
#include "ui/controls/button.h"
#include "ui/controls/control_base.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "world/state/game_state.h"

namespace {

using cdv_test::PlayerScript;

constexpr int32_t kMissing = 7;  // the first campaign's scenario whose map is not there
constexpr uint32_t kKeyEscape = 27, kKeyUp = 273, kKeyDown = 274, kKeyRight = 275;

std::vector<std::string>& Traces() {
  static std::vector<std::string> t;
  return t;
}
bool Traced(const std::string& line) {
  for (const std::string& t : Traces())
    if (t == line) return true;
  return false;
}
int Count(const std::string& prefix) {
  int n = 0;
  for (const std::string& t : Traces()) n += t.compare(0, prefix.size(), prefix) == 0;
  return n;
}
// The campaign animations asked for, in order.
std::vector<int> Movies(int from, int to) {
  std::vector<int> out;
  for (const std::string& t : Traces()) {
    int n = 0;
    if (std::sscanf(t.c_str(), "CampaignMovie %d", &n) == 1 && n >= from && n <= to) out.push_back(n);
  }
  return out;
}

void Later(uint32_t ms) { NullBackendSetTicks(BackendGetTicks() + ms); }

bool Shown(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  return c && ControlIsVisible(c);
}

// The caption a text or goal control shows ("" when there is no control).
std::string Caption(uint32_t id) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  const char* text = nullptr;
  if (c && c->type == kControlButton) text = static_cast<const Button*>(c)->caption;
  if (c && c->type == kControlToggleButton) text = static_cast<const ToggleButton*>(c)->caption;
  if (c && IsTextEdit(c)) text = static_cast<const TextEdit*>(c)->text;
  return text ? text : "";
}

class CampaignScreen : public cdv_test::HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MessageBoxItems();
    for (const char* n : {"campaign.win", "campaign.imb", "campaig2.imb", "campmisc.imb", "campglas.imb",
                          "campbrok.imb", "port_14.imb"})
      items.push_back(n);
    // An 8-bit screen loads the campaign's palette and colour cube; a map
    // loaded in it, the flat colours.
    for (const std::string& n : KitPaletteItems()) items.push_back(n);
    for (const std::string& n : KitFlatColourItems()) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    jorv_insertconfig("nosound", "1");
    savedPainter_ = g_ColourPreviewPainter;
    Traces().clear();
    g_SimTrace = [](const char* call, int32_t a, int32_t) {
      const std::string c = call;
      if (c == "CampaignMovie" || c == "ScreenSound") Traces().push_back(c + " " + std::to_string(a));
    };
  }
  void TearDown() override {
    g_ColourPreviewPainter = savedPainter_;
    g_SimTrace = nullptr;
    MarkMovieFinished();
    CloseFinishedMovieWindow();
    jorv_remove_config("nosound");
    HeadlessGame::TearDown();
  }
  // Every map of the campaign but one, saved by the game from the kit's
  // map under the campaign's extension.
  void SaveCampaignMaps(int campaign) {
    static std::string kitMap;
    std::string error;
    if (kitMap.empty()) {
      ASSERT_TRUE(KitScenarioMapBytes(&kitMap, &error, 64)) << error;
    }
    ASSERT_TRUE(ui_->dirs().PutData(KitScenarioMapPath(), kitMap));
    ASSERT_TRUE(LoadMap(kKitScenarioMapName)) << GameFileLastError();
    // The first campaign's maps are saved as campaign maps, which carry the
    // schematic picture; the second's carry a colour one: rings of colour,
    // transparent outside the circle.
    g_GameFileHeader.campaign_game = campaign == 0 ? 1 : 0;
    g_ColourPreviewPainter = [](uint16_t* pixels) {
      for (int y = 0; y < kColourPreviewSize; ++y)
        for (int x = 0; x < kColourPreviewSize; ++x) {
          const int r = (x - 58) * (x - 58) + (y - 58) * (y - 58);
          pixels[y * kColourPreviewSize + x] =
              r > 58 * 58 ? 0xFFFF : static_cast<uint16_t>(((r / 200) % 2 ? 0x03E0 : 0x7C00) | ((x / 8) & 31));
        }
      return true;
    };
    for (int32_t i = 0; i < kCampaignScenarios; ++i) {
      if (campaign == 0 && i == kMissing) continue;
      const char* name = g_CampaignScenarios[campaign][i].map;
      ASSERT_TRUE(SaveMap(name)) << name;
      if (campaign == 0) {
        const std::string from = ui_->dirs().Prefs(std::string("maps/") + name + ".mp2");
        ASSERT_EQ(std::rename(from.c_str(), ui_->dirs().Prefs(std::string("maps/") + name + ".map").c_str()), 0);
      }
    }
  }
  // The set-up screen's campaign start, then the screen with the progress.
  void Open(int campaign, int32_t index, bool skipMovies = false) {
    SaveCampaignMaps(campaign);
    GameSettingsReset(0, static_cast<uint8_t>(campaign));
    g_GameOptions.scenario_index = index;
    g_GameOptions.unrestricted = skipMovies ? 1 : 0;
    SetScreen(12, 0);
    ASSERT_EQ(g_CurrentScreenMode, 12);
  }
  bool (*savedPainter_)(uint16_t*) = nullptr;
  static std::vector<int32_t> Selections() {
    return {CampaignColumnScenario(0), CampaignColumnScenario(1), CampaignColumnScenario(2)};
  }
};

struct OpenCase {
  int32_t index;
  int32_t scroll;
  std::vector<int32_t> selected;
};

TEST_F(CampaignScreen, OpensOnTheScenarioToPlayNext) {
  const OpenCase cases[] = {
      {-1, 0, {0, 6, 12}}, {4, 0, {5, 6, 12}}, {6, 1024, {5, 7, 12}}, {10, 1024, {5, 11, 12}}, {13, 2047, {5, 11, 14}},
      {17, 2047, {5, 11, 17}},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.index);
    Open(0, c.index);
    EXPECT_EQ(g_CampaignScrollOffset, c.scroll);
    EXPECT_EQ(Selections(), c.selected);
    SetScreen(11, 0);
  }
  // Kind 2 offers the first campaign's first three scenarios only.
  SaveCampaignMaps(0);
  GameSettingsReset(0, 2);
  g_GameOptions.scenario_index = 9;
  SetScreen(12, 0);
  EXPECT_EQ(g_CampaignScrollOffset, 0);
  EXPECT_EQ(Selections(), (std::vector<int32_t>{2, -1, -1}));
  EXPECT_NE(UiFindControl(36102), nullptr);
  EXPECT_EQ(UiFindControl(36103), nullptr);
  SetScreen(11, 0);
  // A column shows its scenario's goals and start year; the middle one of
  // index 6 is empty, its map being the missing one.
  Open(0, -1);
  EXPECT_EQ(Caption(36003), GetText(static_cast<int32_t>(g_CampaignScenarios[0][0].goals[0])));
  EXPECT_NE(Caption(36027), "");
  SetScreen(11, 0);
  Open(0, 6);
  EXPECT_EQ(Caption(36004), "");
  EXPECT_EQ(Caption(36028), "");
}

TEST_F(CampaignScreen, UpAndDownMoveWithinTheColumnAndSilentlyStopAtItsEnds) {
  Open(0, -1);
  PlayerScript p;
  p.Key(kKeyUp).Do([] {
     EXPECT_EQ(CampaignColumnScenario(0), 0);
     EXPECT_EQ(Count("ScreenSound"), 0);
   })
      .Key(kKeyDown)
      .Do([] {
        EXPECT_EQ(CampaignColumnScenario(0), 1);
        EXPECT_EQ(Count("ScreenSound"), 1);
      });
  for (int i = 0; i < 5; ++i) p.Key(kKeyDown);
  p.Do([] {
    EXPECT_EQ(CampaignColumnScenario(0), 5);
    EXPECT_EQ(Count("ScreenSound"), 5);
  });
  ASSERT_TRUE(p.Run());
}

TEST_F(CampaignScreen, ASecondPressWithin400MsStartsTheScenario) {
  Open(1, -1);
  PlayerScript p;
  // Two presses 500 ms apart only select; a third soon after starts it (its
  // map's briefing answered).
  p.AnswerEveryBox([](const std::string&) { return 104; })
      .Click(36101)
      .Do([] { Later(500); })
      .Click(36101)
      .Do([] {
        EXPECT_EQ(CampaignColumnScenario(0), 1);
        EXPECT_EQ(g_CurrentScreenMode, 12);
      })
      .Click(36009)  // column 0, third goal
      .Do([] { EXPECT_EQ(CampaignColumnGoal(0), 2); })
      .Do([] { Later(100); })
      .Click(36101)
      .Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  // The introduction of scenario 1 of the second campaign, then the map.
  EXPECT_TRUE(Traced("CampaignMovie 65"));
  EXPECT_EQ(g_GameFileHeader.campaign_game, 1);
  EXPECT_EQ(uint32_t{g_GameOptions.autosave}, 1u);
  EXPECT_EQ(int32_t{g_GameOptions.scenario_index}, 1);
  EXPECT_EQ(uint32_t{g_GameOptions.campaign_words[2]}, 2u);
  EXPECT_EQ(g_SessionRecord.options & kSessionUnrestrictedPlay, 0);
  EXPECT_EQ(CampaignPendingScenario(), -1);
}

TEST_F(CampaignScreen, BoardPiecesPlayTheirAnimationsInTurn) {
  Open(0, 6);
  PlayerScript p;
  p.Key(kKeyRight).Do([] {
    EXPECT_EQ(g_CampaignScrollOffset, 1152);
    // Pieces 0, 5, 9, 12 and 14 are uncovered in a new campaign.
    EXPECT_TRUE(Shown(36180));
    EXPECT_FALSE(Shown(36181));
  });
  for (int piece : {1, 2, 3, 4, 6, 7, 8}) {
    const int before = static_cast<int>(Movies(50, 55).size());
    p.Click(36160 + piece).Do([] { Later(800); }).Until([before] {
      return static_cast<int>(Movies(50, 55).size()) > before;
    });
  }
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Movies(50, 55), (std::vector<int>{50, 51, 52, 53, 54, 55, 51}));
  EXPECT_TRUE(Shown(36181));
  EXPECT_EQ(g_GameOptions.slots[8], 1);
}

// The campaign screen with sound: the panorama's loop, the board's
// animations with their sound, and the movie windows they play in.
class CampaignScreenSound : public CampaignScreen {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = CampaignScreen::Items();
    for (const char* n : {"CMBKG61m.raw", "campg61m.raw", "scrol61m.raw", kMovieBackgroundLayout}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    CampaignScreen::SetUp();
    jorv_remove_config("nosound");
    for (const DatagenItem& f : DatagenLooseFiles(nullptr))
      if (f.name.compare(0, 5, "anim/") == 0) {
        ASSERT_TRUE(ui_->dirs().PutData(f.name, f.bytes)) << f.name;
      }
    SfxOpen();
  }
  // Whether the panorama's loop is among the voices the mixer plays.
  static bool PanoramaLoopPlays() {
    for (const auto& slot : g_SfxSlots) {
      const SfxVoice* v = slot.load();
      if (v && v->loop && v->owner && strcasecmp(v->owner->desc.name, "CMBKG61m.raw") == 0) return true;
    }
    return false;
  }
};

// An animation with sound takes the sound device while it plays; once it is
// over the panorama's loop is heard again.
TEST_F(CampaignScreenSound, ThePanoramasLoopComesBackAfterAnAnimationWithSound) {
  Open(0, 6);
  ASSERT_TRUE(PanoramaLoopPlays());
  bool whilePlaying = true;
  PlayerScript p;
  p.Key(kKeyRight)
      .Click(36161)
      .Do([] { Later(800); })
      .Until([] { return MovieWindowPlaying() == 1; })
      .Do([&] { whilePlaying = PanoramaLoopPlays(); })
      .Do([] { Later(2000); })
      .Until([] { return MovieWindowPlaying() == 0; })
      .Do([] { Later(100); })
      .Key('x');
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(Movies(50, 55), std::vector<int>{50});
  EXPECT_FALSE(whilePlaying);  // the animation's own sound has the device
  EXPECT_TRUE(PanoramaLoopPlays());
  SetScreen(11, 0);
  EXPECT_FALSE(PanoramaLoopPlays());
}

TEST_F(CampaignScreen, SkippedMoviesStartAtOnceWhileTheHostStillIdles) {
  Open(0, -1, true);
  PlayerScript p;
  p.Do([] { Later(1300); })
      .Until([] { return Movies(0, 200).empty(); })
      .Do([] { Later(21000); })
      .Until([] { return !Movies(101, 104).empty(); })
      .Do([] { EXPECT_TRUE(Movies(32, 49).empty()); })
      .Click(36015)
      .UntilBox()  // the map's briefing
      .Click(104)
      .Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(Movies(13, 30).empty());
  EXPECT_EQ(g_GameFileHeader.campaign_game, 1);
  EXPECT_EQ(int32_t{g_GameOptions.scenario_index}, 0);
  EXPECT_EQ(g_SessionRecord.options & kSessionUnrestrictedPlay, kSessionUnrestrictedPlay);
}

// The greeting: the next scenario's animation, or after a loss the two loss
// animations in turn.
TEST_F(CampaignScreen, TheHostGreetsWithTheNextScenarioOrTheLoss) {
  struct Case { int campaign; int32_t lastResult; uint32_t lastLoss; int movie; } const cases[] = {
      {0, 0, 0, 36}, {1, 1, 0, 87}, {0, 4, 0, 59}, {0, 4, 59, 60}, {1, 4, 60, 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    Traces().clear();
    Open(c.campaign, 3);
    g_GameOptions.last_result = c.lastResult;
    g_GameOptions.campaign_words[0] = c.lastLoss;
    PlayerScript p;
    p.Do([] { Later(600); }).Until([] { return !Movies(32, 100).empty(); });
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(Movies(32, 100), std::vector<int>{c.movie});
    SetScreen(11, 0);
  }
}

TEST_F(CampaignScreen, EscapeOpensTheSetupScreen) {
  Open(0, 2);
  PlayerScript p;
  p.Key(kKeyEscape).Until([] { return g_CurrentScreenMode == 11; });
  ASSERT_TRUE(p.Run());
}

// A scenario whose map is missing shows an empty column; starting it
// answers with the file's name and leaves the screen as it was.
TEST_F(CampaignScreen, AMissingMapIsAnsweredWithAMessage) {
  Open(0, 6);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 102; }).Click(36016);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(std::string(g_CampaignScenarios[0][kMissing].map) + ".map"), std::string::npos);
  EXPECT_EQ(g_CurrentScreenMode, 12);
  EXPECT_EQ(CampaignPendingScenario(), -1);
  EXPECT_EQ(int32_t{g_GameOptions.scenario_index}, 6);
  EXPECT_EQ(uint32_t{g_GameOptions.autosave}, 0u);
}

// The data kit's own maps of the first campaign: its columns show their
// scenarios' start years and goals, and a scenario starts on its map with
// its briefing.
TEST_F(CampaignScreen, TheKitsOwnMapsAreFoundAndPlayed) {
  for (int32_t s : {0, 6, 12}) {
    std::string bytes, error;
    ASSERT_TRUE(KitMapBytes(KitCampaignMapDesc(0, s), &bytes, &error)) << error;
    ASSERT_TRUE(ui_->dirs().PutData(KitCampaignMapPath(0, s), bytes));
  }
  GameSettingsReset(0, 0);
  g_GameOptions.scenario_index = -1;
  g_GameOptions.unrestricted = 1;
  SetScreen(12, 0);
  ASSERT_EQ(Selections(), (std::vector<int32_t>{0, 6, 12}));
  // Each column in view in turn.
  const int32_t scroll[3] = {0, 1024, kCampaignScrollMax};
  for (int c = 2; c >= 0; --c) {
    CampaignSetScroll(scroll[c]);
    const int32_t s = CampaignColumnScenario(c);
    SCOPED_TRACE(s);
    EXPECT_EQ(Caption(36027 + c), std::to_string(KitCampaignMapDesc(0, s).startYear));
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(Caption(36003 + c + 3 * k), GetText(static_cast<int32_t>(g_CampaignScenarios[0][s].goals[k])));
  }
  PlayerScript p;
  p.Click(36015).UntilBox().Click(104).Until([] { return g_CurrentScreenMode == 1; });
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(std::string(g_GameFileHeader.name), KitCampaignTitle(0, 0));
  EXPECT_EQ(g_GameFileHeader.campaign_game, 1);
  EXPECT_EQ(g_GameState.start_date.year, KitCampaignMapDesc(0, 0).startYear);
  EXPECT_EQ(int32_t{g_GameOptions.scenario_index}, 0);
  // The briefing names the goals.
  ASSERT_EQ(p.boxes().size(), 1u);
  for (int k = 0; k < 3; ++k) {
    const std::string goal = GetText(static_cast<int32_t>(g_CampaignScenarios[0][0].goals[k]));
    EXPECT_NE(p.boxes()[0].find(goal), std::string::npos) << goal << " in " << p.boxes()[0];
  }
}

// The pixels of a text colour inside a control's box on the screen.
int PixelsInColour(uint32_t id, int colour) {
  const Control* c = UiFindControl(static_cast<int32_t>(id));
  if (!c || !c->window) return -1;
  UiUpdateScreen(1, 0);
  const uint32_t pixel = Rgb555ToPixel(kTextColourList[colour]);
  const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
  const int x0 = c->window->x + c->x, y0 = c->window->y + c->y;
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y0 + c->h, static_cast<int>(ScreenBitmap.height)); ++y)
    for (int x = std::max(x0, 0); x < std::min(x0 + c->w, static_cast<int>(ScreenBitmap.width)); ++x)
      n += pixels[y * ScreenBitmap.width + x] == pixel;
  return n;
}

// The start and leave links light up under the pointer, in each
// campaign's own colours, and go back when it leaves them.
TEST_F(CampaignScreen, LinksTakeTheirColoursUnderThePointer) {
  struct Case {
    int campaign;
    uint32_t text, spot;
    int plain, hovered;
  } const cases[] = {
      {0, 36012, 36015, 12, 8}, {0, 36030, 36033, 7, 8}, {1, 36012, 36015, 3, 12}, {1, 36030, 36033, 3, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.campaign) + " " + std::to_string(c.text));
    Open(c.campaign, -1, true);
    int x = 0, y = 0;
    ASSERT_TRUE(cdv_test::ControlCentre(static_cast<int32_t>(c.spot), &x, &y));
    PlayerScript p;
    p.Do([&c] {
       EXPECT_GT(PixelsInColour(c.text, c.plain), 20);
       EXPECT_EQ(PixelsInColour(c.text, c.hovered), 0);
     })
        .Do([x, y] { PlayerScript::MoveTo(x, y); })
        .Do([&c] {
          EXPECT_GT(PixelsInColour(c.text, c.hovered), 20);
          EXPECT_EQ(PixelsInColour(c.text, c.plain), 0);
        })
        .Do([] { PlayerScript::MoveTo(1, 760); })
        .Do([&c] {
          EXPECT_GT(PixelsInColour(c.text, c.plain), 20);
          EXPECT_EQ(PixelsInColour(c.text, c.hovered), 0);
        });
    ASSERT_TRUE(p.Run());
    SetScreen(11, 0);
  }
}

// The start year under the preview reads as the goals below it do: dark
// digits on the board, not a blot of outlined glyphs.
TEST_F(CampaignScreen, TheStartYearIsPlainDarkText) {
  Open(0, -1);
  const Control* year = UiFindControl(36027);
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(Caption(36027), "1830");
  // Every pixel of its box is the board's or the text colour's: no outline.
  UiUpdateScreen(1, 0);
  std::map<uint32_t, int> seen;
  const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
  const int x0 = year->window->x + year->x, y0 = year->window->y + year->y;
  for (int y = y0; y < y0 + year->h; ++y)
    for (int x = x0; x < x0 + year->w; ++x) ++seen[pixels[y * ScreenBitmap.width + x]];
  const uint32_t text = Rgb555ToPixel(kTextColourList[3]);
  EXPECT_GT(seen[text], 20);
  EXPECT_EQ(seen.size(), 2u);
}

struct PictureCase {
  int campaign;
  int32_t index;  // the progress: -1 opens at 0, 6 at 1024
  bool eightBit;
  const char* name;
};

TEST_F(CampaignScreen, Pictures) {
  const PictureCase cases[] = {
      {0, -1, false, "campaign_first_0"},  {0, 6, false, "campaign_first_1024"},
      {1, -1, false, "campaign_second_0"}, {1, 6, false, "campaign_second_1024"},
      {0, -1, true, "campaign_first_0_8bit"},  {0, 6, true, "campaign_first_1024_8bit"},
      {1, -1, true, "campaign_second_0_8bit"}, {1, 6, true, "campaign_second_1024_8bit"},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    cdv_test::ScreenInFormat(c.eightBit ? kFormatPalette : kFormatRgb565);
    Open(c.campaign, c.index);
    // A finished scenario shows its medal, a lost one its cross.
    g_GameOptions.best_results[0] = 3;
    g_GameOptions.best_results[1] = 4;
    g_GameOptions.best_results[5] = 1;
    UiInvalidateScreen();
    cdv_test::ExpectScreenPicture(c.name);
    SetScreen(11, 0);
  }
  cdv_test::ScreenInFormat(kFormatRgb565);
}

// The campaign screen with the main screen's layout and map view, and the
// movies' windows: a scenario's introduction plays in its window before the
// map is loaded.
class CampaignScreenToTheMap : public CampaignScreen {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = CampaignScreen::Items();
    for (const std::string& n : cdv_test::MainWindowItems()) items.push_back(n);
    for (const char* n : {kMovieBackgroundLayout, kMovieWindowedLayout, kMovieFullScreenLayout}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    savedHooks_ = g_UiGameHooks;
    InstallMapViewHooks();
    savedViewId_ = CurrentViewId;
    std::memset(&settings_, 0, sizeof settings_);
    g_GameSettings = &settings_;
    CampaignScreen::SetUp();
    TipOrHintShown = 1;
    // No free building, whatever session an earlier test started: the maps
    // saved here load with the session's, and the start sets the toolbar
    // by the world it replaces.
    std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
    g_GameState.free_edit = 0;
    for (const DatagenItem& f : DatagenLooseFiles(nullptr))
      if (f.name.compare(0, 5, "anim/") == 0) {
        ASSERT_TRUE(ui_->dirs().PutData(f.name, f.bytes)) << f.name;
      }
  }
  void TearDown() override {
    CampaignScreen::TearDown();
    g_UiGameHooks = savedHooks_;
    CurrentViewId = savedViewId_;
    g_GameSettings = nullptr;
  }
  GameSettings settings_;
  UiGameHooks savedHooks_{};
  int savedViewId_ = 0;
};

// The map's briefing opens over the main screen, painted whole: not over
// the introduction's window, which blacks out all beyond its picture.
TEST_F(CampaignScreenToTheMap, TheBriefingAfterTheIntroductionShowsOverTheMainScreen) {
  // The maps are saved as the game's tools save them, with no main view in
  // them (they open on the map's middle); the view is the main one after.
  Open(0, -1);
  CurrentViewId = 253;
  CachedGameView = nullptr;
  PlayerScript p;
  p.Click(36015).UntilBox().Do([] {
    EXPECT_TRUE(Traced("CampaignMovie 13"));
    EXPECT_EQ(g_CurrentScreenMode, 1);
    EXPECT_EQ(UiFindControl(kMovieWindowControl), nullptr);
    // The toolbar, left of the box and beyond the introduction's picture,
    // is painted.
    UiUpdateScreen(1, 0);
    const uint16_t* pixels = static_cast<const uint16_t*>(ScreenBitmap.pixels);
    int painted = 0;
    for (int y = 40; y < 470; ++y)
      for (int x = 8; x < 56; ++x) painted += pixels[y * ScreenBitmap.width + x] != 0;
    EXPECT_GT(painted, 48 * 430 * 9 / 10);
  });
  p.Picture("campaign_briefing").Click(104).Until([] { return g_CurrentScreenMode == 1 && ModalDepth == 0; });
  // The game's own news may follow once the map runs.
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ASSERT_TRUE(p.Run());
  ASSERT_FALSE(p.boxes().empty());
  EXPECT_EQ(p.boxes()[0].rfind(kKitScenarioMapName, 0), 0u) << p.boxes()[0];
}

}  // namespace

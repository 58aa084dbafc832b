// The map settings dialog as a map maker uses it: its page list, the page
// switch, OK and Cancel, and the header pages with their edge cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/language.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_dialog.h"
#include "tests/screens/editor/map_settings_fixture.h"
#include "ui/controls/list_box.h"
#include "engine/text/text_layout.h"
#include "ui/controls/button.h"
#include "ui/controls/control_draw.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"

namespace {

using cdv_test::ControlText;
using cdv_test::PlayerScript;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class MapSettings : public cdv_test::MapSettingsGame {};

// Asks whether the control exists, not whether it is visible. That is enough here because a page
// switch takes the old page's controls away.
bool Shown(uint32_t id) { return UiFindControl(static_cast<int32_t>(id)) != nullptr; }

TEST_F(MapSettings, OpensOnPageZeroOfFourteenAndAPageSwitchLeavesNothingBehind) {
  std::vector<int32_t> pages;
  // The flags start with the wrong answers, so a step that does not run cannot let the test pass.
  bool generalShown = false, generalAfter = true, choicesShown = false;
  PlayerScript p;
  p.Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; }).Do([&] {
    pages = static_cast<ListBox*>(UiFindControl(kMapSettingsPageList))->ids;
    generalShown = Shown(33509) && Shown(33596);
  });
  p.Picture("map_settings_page0");
  ShowPage(p, 13);
  p.Do([&] {
    generalAfter = Shown(33509) || Shown(33596) || Shown(33506);
    choicesShown = Shown(33752) && Shown(33784);
  });
  p.Click(kMapSettingsOk);
  EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
  EXPECT_TRUE(p.Done());
  // There is no page 1 in the list, so row and page numbers part after the first row: page 13
  // stands in row 12.
  EXPECT_EQ(pages, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_TRUE(generalShown);
  EXPECT_FALSE(generalAfter);
  EXPECT_TRUE(choicesShown);
  EXPECT_EQ(g_MapSettings.header, nullptr) << "the state is cleared on closing";
}

// The edits cover a text, a number and a check box, and the comparison takes in the bytes of the
// whole header.
TEST_F(MapSettings, CancelRestoresTheHeaderByteForByte) {
  const std::vector<uint8_t> before = HeaderBytes();
  PlayerScript p;
  p.Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; });
  TypeInto(p, 33506, "A valley of mills");
  TypeInto(p, 33509, "1900");
  // Edits go straight into the header while the dialog is open. This check proves that there is
  // something for Cancel to undo; without it the comparison below would also pass if the typing
  // had no effect.
  p.Do([] { EXPECT_EQ(+g_GameFileHeader.start_year, 1900); });
  p.Click(33596);
  p.Click(kMapSettingsCancel);
  EXPECT_FALSE(OpenMapSettingsDialog(&g_GameFileHeader));
  EXPECT_TRUE(p.Done());
  EXPECT_EQ(HeaderBytes(), before);
}

TEST_F(MapSettings, StartYearsOutsideTheirRangeAreRefusedOrBecomeNoLimit) {
  struct Row {
    uint32_t field;
    const char* typed;
    int32_t startYear, earliest, latest;  // after
    bool refused;
    const char* shown;
  };
  // The start year is 1850 before each row.
  const Row rows[] = {
      {33509, "1799", 1850, 0, 0, true, "1850"},  {33509, "2101", 1850, 0, 0, true, "1850"},
      {33509, "2100", 2100, 0, 0, false, "2100"}, {33509, "99999999999999999999", 1850, 0, 0, true, "1850"},
      {33512, "1860", 1850, 0, 0, false, ""},     {33512, "1840", 1850, 1840, 0, false, "1840"},
      {33515, "1840", 1850, 0, 0, false, ""},     {33515, "1900", 1850, 0, 1900, false, "1900"},
      {33515, "", 1850, 0, 0, false, ""},         {33512, "1700", 1850, 0, 0, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    // Each row opens a new dialog on the same header, so what the row before it left there has to
    // be reset.
    g_GameFileHeader.start_year = 1850;
    g_GameFileHeader.earliest_year = g_GameFileHeader.latest_year = 0;
    std::string shown = "?";
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; });
    // The limit is put in the header before the dialog opens, so that emptying the field has a
    // value to remove.
    if (row.field == 33515 && !*row.typed) {
      g_GameFileHeader.latest_year = 1900;  // emptying removes a limit
      TypeInto(p, row.field, "");
    } else {
      TypeInto(p, row.field, row.typed);
    }
    // The field is read before OK, as its control goes away with the dialog.
    p.Do([&] { shown = ControlText(static_cast<int32_t>(row.field)); }).Click(kMapSettingsOk);
    EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
    EXPECT_EQ(+g_GameFileHeader.start_year, row.startYear);
    EXPECT_EQ(+g_GameFileHeader.earliest_year, row.earliest);
    EXPECT_EQ(+g_GameFileHeader.latest_year, row.latest);
    EXPECT_EQ(shown, row.shown);
    // The count shows both that a refusal speaks once and that a dropped limit raises no box.
    ASSERT_EQ(p.boxes().size(), row.refused ? 1u : 0u);
    if (row.refused) {
      EXPECT_EQ(p.boxes()[0], "The start year must lie between 1800 and 2100.");
    }
  }
}

// A new start year removes a limit it leaves on the wrong side, both in the
// header and in its field: no map keeps a latest start before its start.
TEST_F(MapSettings, ANewStartYearRemovesTheLimitsItPasses) {
  struct Row {
    const char* typed;
    int32_t earliest, latest;  // after; before each row 1840 and 1870 around 1850
    const char* earliestShown;
    const char* latestShown;
  };
  // From 1840 and 1870, a start of 1900 passes the latest year and clears only that one, and 1820
  // falls below the earliest and clears only that. 1860 lies between them and keeps both.
  const Row rows[] = {
      {"1900", 1840, 0, "1840", ""},
      {"1820", 0, 1870, "", "1870"},
      {"1860", 1840, 1870, "1840", "1870"},
      {"1799", 1840, 1870, "1840", "1870"},  // refused: nothing changes
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.typed);
    g_GameFileHeader.start_year = 1850;
    g_GameFileHeader.earliest_year = 1840;
    g_GameFileHeader.latest_year = 1870;
    std::string earliest = "?", latest = "?";
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; });
    TypeInto(p, 33509, row.typed);
    // Both fields are read while the dialog is still open, to show that the limit's field follows
    // the header at once and not at the next opening.
    p.Do([&] {
       earliest = ControlText(33512);
       latest = ControlText(33515);
     }).Click(kMapSettingsOk);
    EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
    EXPECT_EQ(+g_GameFileHeader.earliest_year, row.earliest);
    EXPECT_EQ(+g_GameFileHeader.latest_year, row.latest);
    EXPECT_EQ(earliest, row.earliestShown);
    EXPECT_EQ(latest, row.latestShown);
  }
}

ScrollBar* Slider(uint32_t id) { return static_cast<ScrollBar*>(UiFindControl(static_cast<int32_t>(id))); }

// The texts of every control with the id, in the window's order.
std::vector<std::string> TextsOf(uint32_t id) {
  // A caption and its readout share one id, so looking up a single control by id could not give
  // both. In the window's order the caption comes first and the readout last.
  std::vector<std::string> texts;
  for (Control* c = g_MapSettings.window->firstControl; c; c = c->next) {
    if (c->id != id) continue;
    const char* text = EditTextOf(c);
    // A control without text still takes a place in the result, so the positions of the others
    // hold.
    texts.push_back(text ? text : "");
  }
  return texts;
}

TEST_F(MapSettings, TheLevelPageSlidersEndsAndTheProjection) {
  std::string projection;
  std::vector<std::string> level, rate;
  struct Moved {
    uint32_t slider;
    int position;
    uint32_t level;
    float rate;
  };
  // The level is the slider's position plus 1, so 0 to 499 gives 1 to 500 percent. The rate is the
  // position less 50, in thousandths: 0 gives -0.05, 50 gives 0 and 100 gives 0.05. The rows run
  // in one dialog, so each expects what the row before it left in the other value.
  const Moved moves[] = {{33535, 0, 1, 0.005f},   {33535, 499, 500, 0.005f}, {33538, 50, 500, 0.0f},
                         {33538, 0, 500, -0.05f}, {33538, 100, 500, 0.05f}};
  PlayerScript p;
  ShowPage(p, 6);
  p.Do([&] {
    projection = ControlText(33539);
    // The captions keep their texts: the readouts after them take the updates.
    level = TextsOf(33542);
    rate = TextsOf(33543);
  });
  p.Picture("map_settings_page6");
  // The move is copied into both steps because they run after this loop has ended, once the dialog
  // is open.
  for (const Moved& m : moves)
    p.Do([m] { ScrollBarSetPos(Slider(m.slider), m.position, 1); }).Do([m] {
      EXPECT_EQ(+g_GameFileHeader.price_percent, m.level) << m.slider << " " << m.position;
      EXPECT_FLOAT_EQ(+g_GameFileHeader.price_rate, m.rate) << m.slider << " " << m.position;
    });
  p.Click(kMapSettingsOk);
  // Set after the script is written but before the dialog opens, which is when the steps run. They
  // therefore see these values.
  g_GameFileHeader.price_percent = 100;
  g_GameFileHeader.price_rate = 0.005f;
  EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
  EXPECT_TRUE(p.Done());
  // 0.5% a year over 30 years is 1.005 to the power of 30, about 1.161, which shows as 116%.
  EXPECT_EQ(projection, "After 30 years the price level stands at 116% of the usual.");
  EXPECT_EQ(level, (std::vector<std::string>{GetText(472), "100%"}));
  EXPECT_EQ(rate, (std::vector<std::string>{GetText(2293), "0.5%"}));
}

// A stored rate is a float a hair off its thousandth (0.005f is 0.00499...):
// the slider must still stand on that thousandth, so that one arrow click
// moves the rate by exactly one step either way.
TEST_F(MapSettings, OneArrowClickMovesTheStoredRateByOneStep) {
  struct Step {
    float stored;
    bool up;
    float after;
    const char* shown;
  };
  // The rate 0.005 belongs at position 55. If the stored float were cut down instead of rounded,
  // the slider would stand at 54, and a click up would reach only 55, the rate it already had.
  // From 55 the same click gives 56, or 0.006.
  const Step steps[] = {{0.005f, true, 0.006f, "0.6%"},
                        {0.005f, false, 0.004f, "0.4%"},
                        {0.006f, false, 0.005f, "0.5%"},
                        {-0.003f, true, -0.002f, "-0.2%"}};
  for (const Step& s : steps) {
    g_GameFileHeader.price_rate = s.stored;
    std::string shown;
    PlayerScript p;
    ShowPage(p, 6);
    p.Do([&] {
      // The arrow itself is clicked, at its middle in screen coordinates, so that the step starts
      // from where the dialog placed the slider. Setting a position directly would pass over that.
      ScrollBar* bar = Slider(33538);
      ASSERT_NE(bar, nullptr);
      Button* arrow = s.up ? bar->secondButton : bar->firstButton;
      ASSERT_NE(arrow, nullptr);
      PlayerScript::ClickAt(ControlScreenX(arrow) + arrow->w / 2, ControlScreenY(arrow) + arrow->h / 2, 1);
    });
    // The last text with this id is the readout; the first is its caption.
    p.Do([&] { shown = TextsOf(33543).back(); });
    p.Click(kMapSettingsOk);
    EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
    EXPECT_TRUE(p.Done());
    EXPECT_FLOAT_EQ(+g_GameFileHeader.price_rate, s.after) << s.stored << (s.up ? " up" : " down");
    EXPECT_EQ(shown, s.shown) << s.stored << (s.up ? " up" : " down");
  }
}

TEST_F(MapSettings, TheDayCountIsClampedAndTheOptionBoxesFlipTheirBytes) {
  struct Typed {
    const char* text;
    uint32_t stored;
    const char* shown;
  };
  // 500 is cut to 364, the highest day. Both -5 and "x9" become 0, and a stored 0 is shown as an
  // empty field.
  const Typed days[] = {{"500", 364, "364"}, {"-5", 0, ""}, {"12", 12, "12"}, {"x9", 0, ""}};
  // The stored day is not reset between rows. "-5" therefore starts from 364 and "x9" from 12, and
  // each has to write the 0 that is expected.
  for (const Typed& d : days) {
    SCOPED_TRACE(d.text);
    std::string shown = "?";
    PlayerScript p;
    ShowPage(p, 10);
    TypeInto(p, 33697, d.text);
    p.Do([&] { shown = ControlText(33697); }).Click(kMapSettingsOk);
    OpenMapSettingsDialog(&g_GameFileHeader);
    EXPECT_EQ(+g_GameFileHeader.alternate_day, d.stored);
    EXPECT_EQ(shown, d.shown);
  }
}

// The day count's caption shares a row with the first box's caption: the
// two texts stand apart, neither written over the other.
TEST_F(MapSettings, TheDayCountsCaptionStandsClearOfTheFirstBoxsCaption) {
  // Both start at 0, so the strict comparison at the end also fails if the step stops before it
  // has measured.
  int captionRight = 0, daysLeft = 0;
  PlayerScript p;
  ShowPage(p, 10);
  p.Do([&] {
    const ToggleButton* box = static_cast<ToggleButton*>(UiFindControl(33597));
    const TextEdit* days = static_cast<TextEdit*>(UiFindControl(33696));
    ASSERT_TRUE(box && days && box->font && days->font);
    // The right end of the box's caption: where its text starts within the control, plus the width
    // of the text in its font.
    captionRight = box->x + static_cast<int>(box->textLeft) + TextWidth(box->font, box->caption);
    int y = 0, widest = 0, height = 0;
    // The day caption may be justified within its control, so the control's x does not tell where
    // its letters begin. The measuring call gives the left edge of the text itself, in the same
    // window coordinates as captionRight.
    MeasureTextInBox(days->font, days->text, days->justify, ControlTextValign(days->valign), days->x, days->y,
                     days->w, days->h, &daysLeft, &y, &widest, &height);
  });
  p.Click(kMapSettingsOk);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
  EXPECT_LT(captionRight, daysLeft);
}

TEST_F(MapSettings, PageFourteenRunsItsFirstGroupInReverse) {
  struct Click {
    uint32_t id;
    uint8_t expansion, finance;
  };
  // In the first group, 33788 stores 2, 33789 stores 1 and 33790 stores 0, while in the second
  // 33793 stores 0 and 33795 stores 2. Each row lists both bytes, so a click that also changed the
  // other group would show.
  const Click clicks[] = {{33788, 2, 1}, {33790, 0, 1}, {33789, 1, 1}, {33793, 1, 0}, {33795, 1, 2}};
  // Both start at 1, the middle choice, so the first click in each group has to change its byte.
  g_GameFileHeader.ai_expansion_level = g_GameFileHeader.ai_finance_level = 1;
  PlayerScript p;
  ShowPage(p, 14);
  for (const Click& c : clicks)
    p.Click(static_cast<int32_t>(c.id)).Do([c] {
      EXPECT_EQ(g_GameFileHeader.ai_expansion_level, c.expansion) << c.id;
      EXPECT_EQ(g_GameFileHeader.ai_finance_level, c.finance) << c.id;
    });
  p.Click(kMapSettingsOk);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_TRUE(p.Done());
}

TEST_F(MapSettings, AChoiceByteOutsideItsRangeChecksNoButtonAndStays) {
  // The group has three buttons, for 0 to 2, and 7 matches none of them. Showing the page and
  // leaving with OK must not replace such a value; only a click may.
  g_GameFileHeader.levels[1] = 7;
  // Starts at 99 so that a step that does not run is not taken for no button being checked.
  uint32_t checked = 99;
  PlayerScript p;
  ShowPage(p, 13);
  p.Do([&] {
    checked = 0;
    for (uint32_t id = 33762; id <= 33764; ++id)
      checked += static_cast<ToggleButton*>(UiFindControl(static_cast<int32_t>(id)))->checked;
  });
  p.Click(kMapSettingsOk);
  OpenMapSettingsDialog(&g_GameFileHeader);
  EXPECT_EQ(checked, 0u);
  EXPECT_EQ(g_GameFileHeader.levels[1], 7);
}

// Each control of the header pages, set by the player, lands at its byte of
// the written map (little-endian).
TEST_F(MapSettings, EachControlWritesTheByteAtItsOffsetInTheSavedMap) {
  struct Row {
    int page;
    uint32_t control;
    size_t offset;
    uint8_t value;
  };
  // The rows are grouped by page, and the loop below changes page only when the number differs
  // from the row before. Keep new rows beside the others of their page.
  const Row rows[] = {
      {0, 33596, 34556, 1}, {10, 33597, 34559, 1}, {10, 33598, 34558, 1}, {10, 33599, 34560, 1},
      {10, 33525, 34561, 1}, {10, 33691, 34543, 1}, {10, 33692, 34544, 1}, {10, 33693, 34545, 1},
      {10, 33694, 34546, 1}, {10, 33695, 34562, 1}, {10, 33699, 35188, 1}, {13, 33754, 565, 2},
      {13, 33762, 566, 0},  {13, 33774, 567, 2},  {13, 33782, 568, 0},  {14, 33788, 35189, 2},
      {14, 33795, 35190, 2},
  };
  PlayerScript p;
  int shownPage = -1;
  for (const Row& r : rows) {
    if (r.page != shownPage) ShowPage(p, r.page);
    shownPage = r.page;
    p.Click(static_cast<int32_t>(r.control));
  }
  ShowPage(p, 0);
  // The start year goes in first because the limits are judged against it. 1899 lies below 1901
  // and 1950 above it, so both are kept.
  TypeInto(p, 33509, "1901");
  TypeInto(p, 33512, "1899");
  TypeInto(p, 33515, "1950");
  ShowPage(p, 10);
  TypeInto(p, 33697, "300");
  p.Click(kMapSettingsOk);
  // Gives each byte a value other than the one expected: 0 where 1 is wanted and 1 where 0 or 2
  // is. A check box then flips from 0 to 1, and a choice button has to store its own value. It
  // must come before the dialog opens, because that runs the clicks.
  for (const Row& r : rows) reinterpret_cast<uint8_t*>(&g_GameFileHeader)[r.offset] = r.value == 1 ? 0 : 1;
  EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
  ASSERT_TRUE(SaveMap("offsets"));
  std::ifstream in(ui_->dirs().Prefs("maps/offsets.mp2"), std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The offsets below are read without a bounds check, so a file shorter than the header has to
  // stop the test here.
  ASSERT_GE(file.size(), sizeof(GameFileHeader));
  // 0x1F 0x8B is how a gzip file begins. The offsets hold only for a file that is not compressed.
  ASSERT_FALSE(file[0] == 0x1F && file[1] == 0x8B) << "a plain file";
  for (const Row& r : rows) EXPECT_EQ(file[r.offset], r.value) << r.control;
  // Puts four bytes together with the lowest first. The last is made unsigned before it moves up
  // by 24 bits, so a high top bit does not run into the sign of an int.
  auto u32 = [&](size_t at) { return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | uint32_t{file[at + 3]} << 24; };
  // The start, earliest and latest years are stored one after another, four bytes each.
  EXPECT_EQ(u32(34185), 1901u);
  EXPECT_EQ(u32(34189), 1899u);
  EXPECT_EQ(u32(34193), 1950u);
  EXPECT_EQ(u32(35184), 300u);
}

}  // namespace

// The pages of the map settings dialog that edit only the header, so that
// Cancel undoes them: general (0), level and rate (6), options (10) and the
// three-way choices (13, 14).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "screens/dialogs/message_box.h"
#include "screens/editor/editor_controls.h"
#include "screens/editor/map_settings_pages.h"
#include "screens/editor/map_settings_state.h"
#include "ui/controls/control_base.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"

namespace {

constexpr int32_t kFirstYear = 1800, kLastYear = 2100;
constexpr int32_t kTextYearRange = 254;

// Page 0.
constexpr uint32_t kDescription = 33506, kStartYear = 33509, kEarliest = 33512, kLatest = 33515, kCampaign = 33596;
// Page 6.
constexpr uint32_t kLevelSlider = 33535, kRateSlider = 33538, kLevelReadout = 33542, kRateReadout = 33543,
                   kProjection = 33539;
// Page 10.
constexpr uint32_t kDayCount = 33697;

Window* Win() { return g_MapSettings.window; }
GameFileHeader* Header() { return g_MapSettings.header; }
const char* T(int32_t id) { return GetText(id); }

// A year field: the value, or the empty text for 0.
void ShowYear(uint32_t id, int32_t year) { EditorSetNumber(Win(), id, 7, year, true); }

// Page 10's check boxes and the header byte each flips.
struct OptionBox {
  uint32_t id;
  int dy;
  int32_t caption, hover;
  // The offset lets one loop draw all the boxes and another flip their bytes, so a new option
  // needs only a new row in the table. The field at the offset must be usable as a single byte.
  size_t offset;
};
const OptionBox kOptionBoxes[] = {
    {33597, 37, 2871, 2872, offsetof(GameFileHeader, economy_freeze)},
    {33598, 74, 2873, 2874, offsetof(GameFileHeader, fixed_consist)},
    {33599, 111, 2875, 2876, offsetof(GameFileHeader, quiet_finance)},
    {33525, 148, 2877, 2878, offsetof(GameFileHeader, customs_free)},
    {33691, 185, 3331, 3332, offsetof(GameFileHeader, map_options) + 0},
    {33692, 222, 3333, 3334, offsetof(GameFileHeader, map_options) + 1},
    {33693, 259, 3335, 3336, offsetof(GameFileHeader, map_options) + 2},
    {33694, 296, 3337, 3338, offsetof(GameFileHeader, map_options) + 3},
    {33695, 333, 3339, 3340, offsetof(GameFileHeader, territory_mode)},
    {33699, 370, 3341, 3342, offsetof(GameFileHeader, alternate_economy)},
};

// The header must be set, since the address is formed without a check.
uint8_t* HeaderByte(size_t offset) { return reinterpret_cast<uint8_t*>(Header()) + offset; }

// Page 13's rows and page 14's groups: three radio buttons over one byte.
struct ChoiceRow {
  // The three buttons take the ids first, first + 1 and first + 2, so these ids must stay free of
  // other controls. The group is a further id, shared by the three radio buttons.
  uint32_t label, first, group;
  int32_t text, hover;
  size_t offset;
  bool reversed;  // the first button stands for value 2
};
const ChoiceRow kChoiceRows[] = {
    {33751, 33752, 33755, 2880, 2883, offsetof(GameFileHeader, levels) + 0, false},
    {33761, 33762, 33765, 2881, 2884, offsetof(GameFileHeader, levels) + 1, false},
    {33771, 33772, 33775, 2882, 2885, offsetof(GameFileHeader, levels) + 2, false},
    {33781, 33782, 33785, 2889, 2890, offsetof(GameFileHeader, levels) + 3, false},
};
// The hover column is 0 here because these buttons take their texts from kExtraHovers, one for
// each button.
const ChoiceRow kExtraGroups[] = {
    {33787, 33788, 33786, 3408, 0, offsetof(GameFileHeader, ai_expansion_level), true},
    {33792, 33793, 33791, 3409, 0, offsetof(GameFileHeader, ai_finance_level), false},
};
// Indexed by group and then by button from the top, so the order must follow kExtraGroups.
constexpr int32_t kExtraCaptions[2][3] = {{3395, 3396, 3397}, {3398, 3399, 3400}};
constexpr int32_t kExtraHovers[2][3] = {{3403, 3402, 3401}, {3404, 3405, 3406}};

// The value a button of a row stands for; a stored byte past 2 checks none.
int ChoiceValue(const ChoiceRow& row, uint32_t id) {
  // In the reversed row that starts at 33788, the button 33790 has k = 2 and stands for 0, while
  // 33788 stands for 2. In a plain row the value is simply k.
  const int k = static_cast<int>(id - row.first);
  return row.reversed ? 2 - k : k;
}

// Finds the row whose three ids include the sender and stores the button's value. For 33763 that
// is the row starting at 33762, so levels byte 1 becomes 1. False means that no row matched and
// nothing was written.
bool HandleChoice(const ChoiceRow* rows, size_t count, const UiMessage* m) {
  for (size_t r = 0; r < count; ++r)
    if (m->a >= rows[r].first && m->a < rows[r].first + 3) {
      *HeaderByte(rows[r].offset) = static_cast<uint8_t>(ChoiceValue(rows[r], m->a));
      return true;
    }
  return false;
}

// The 30-year projection of the level at the rate, by repeated product.
double Projection(uint32_t level, float rate) {
  // Level 100 at a rate of 0.03 comes to about 242.7 after the 30 steps. The product is kept in
  // double, so the fraction is not lost from year to year.
  double v = level;
  for (int year = 0; year < 30; ++year) v *= 1.0 + static_cast<double>(rate);
  return v;
}

void StartYearTyped() {
  GameFileHeader* h = Header();
  // The reading range is wider than the allowed years, so that a year such as 1750 arrives as
  // typed and is refused, not silently moved to 1800.
  const int64_t v = EditorReadNumber(EditFieldText(Win(), kStartYear), -1, 100000);
  if (v >= kFirstYear && v <= kLastYear) {
    h->start_year = static_cast<int32_t>(v);
    // A limit the new start year leaves on its wrong side limits nothing a
    // player could choose: it goes, as it would have had it been typed so.
    if (h->earliest_year > h->start_year) {
      // With an earliest year of 1860, typing 1850 as the start year clears the earliest year and
      // empties its field.
      h->earliest_year = 0;
      ShowYear(kEarliest, 0);
    }
    if (h->latest_year != 0 && h->latest_year < h->start_year) {
      h->latest_year = 0;
      ShowYear(kLatest, 0);
    }
  } else {
    char first[16], last[16];
    FormatNumber(first, sizeof first, 7, 15, 1, kFirstYear);
    FormatNumber(last, sizeof last, 7, 15, 1, kLastYear);
    FormatText(g_MapSettings.text, sizeof g_MapSettings.text, T(kTextYearRange), first, last);
    ShowMessageBox(g_MapSettings.text, 1);
  }
  // Reached after success and refusal alike: the field is rewritten from the header, so a refused
  // entry gives way to the year still stored.
  EditorSetNumber(Win(), kStartYear, 7, h->start_year, false);
}

// An earliest or latest year: on the wrong side of the start year, empty or
// out of range, it is no limit.
int32_t LimitYearTyped(uint32_t id, bool earliest) {
  // Returns the year for the caller to store and rewrites the field to match. With a start year of
  // 1850, an earliest year of 1860 and a latest year of 1840 both become 0, while 1850 itself is
  // accepted for either. The side is tested first, then the range from 1800 to 2100.
  const int32_t start = Header()->start_year;
  int64_t v = EditorReadNumber(EditFieldText(Win(), id), -1, 100000);
  if (earliest ? v > start : v < start) v = 0;
  const int32_t year = v >= kFirstYear && v <= kLastYear ? static_cast<int32_t>(v) : 0;
  ShowYear(id, year);
  return year;
}

}  // namespace

void MapSettingsGeneralPage(int x, int y, int w, int) {
  Window* win = Win();
  const GameFileHeader* h = Header();
  // The field is filled from a bounded local copy, one byte shorter than the array. The field's
  // own length limit below is the same, so whatever is typed fits back into the header.
  char description[sizeof h->description];
  CopyBounded(description, h->description, sizeof description - 1);
  EditorLabel(win, 33501, x, y + 15, w, 16, T(474));
  EditorLabel(win, 33505, x, y + 50, w, 16, T(475));
  EditorPicture(win, 33507, x + 61, y + 72, "trainbuy.imb", 17);
  EditorField(win, kDescription, x + 77, y + 86, 238, 111, sizeof description - 1, description);
  const struct {
    uint32_t label, frame, field;
    int dy;
    int32_t caption, hover, year;
  } years[] = {
      {33511, 33513, kEarliest, 242, 2295, 2297, h->earliest_year},
      {33508, 33510, kStartYear, 284, 476, 0, h->start_year},
      {33514, 33516, kLatest, 326, 2296, 2298, h->latest_year},
  };
  for (const auto& r : years) {
    EditorLabel(win, r.label, x + 20, y + r.dy, 115, 31, T(r.caption), 2);
    EditorPicture(win, r.frame, x + 141, y + r.dy, "trainbuy.imb", 11);
    char number[16] = "";
    // A limit of 0 means none and leaves its field empty. The start year is shown even when it is
    // 0.
    if (r.year != 0 || r.field == kStartYear) FormatNumber(number, sizeof number, 7, 15, 1, r.year);
    EditorField(win, r.field, x + 145, y + r.dy + 3, 221, 27, 4, number, r.hover ? T(r.hover) : nullptr);
  }
  EditorCheckBox(win, kCampaign, x + 61, y + 368, T(2712), nullptr, h->campaign_game != 0);
}

void MapSettingsLevelPage(int x, int y, int w, int) {
  Window* win = Win();
  const GameFileHeader* h = Header();
  EditorLabel(win, 33501, x, y + 15, w, 16, T(471));
  EditorLabel(win, kLevelReadout, x, y + 50, w, 16, T(472));
  char year[16];
  FormatNumber(year, sizeof year, 7, 15, 1, h->start_year);
  FormatText(g_MapSettings.text, sizeof g_MapSettings.text, T(259), year);
  // The scroll bar counts from 0, so a level of 100 puts the thumb at 99. Only the thumb is
  // limited to 1 to 500; the header keeps a value outside that range until the slider is moved.
  const uint32_t level = h->price_percent < 1 ? 1 : h->price_percent > 500 ? 500 : h->price_percent;
  ScrollBar* levelBar = EditorSlider(win, kLevelSlider, x + 35, y + 70, "horsb_2.imb", 500, 10, g_MapSettings.text,
                                     static_cast<int>(level) - 1);
  // A readout shares its id with the caption above it and comes later, so
  // that texts sent to the id reach the readout first.
  EditorLabel(win, kLevelReadout, x + 15, y + 70, w - 50, 32, "100", 3, 1);
  EditorLabel(win, kRateReadout, x, y + 115, w, 16, T(2293));
  // The stored float lies a hair off its thousandth (0.005f is 0.00499...):
  // rounded, the thumb stands on the step the readout shows. NaN: the middle.
  const double rate = h->price_rate == h->price_rate ? std::round(h->price_rate * 1000.0) + 50 : 50;
  // The 101 positions stand for rates from -0.050 to 0.050 in steps of a thousandth: 0.005 gives 5
  // + 50 = 55. The limits are applied while the value is still a double, because converting a huge
  // or infinite one to int would be undefined.
  const int ratePosition = rate < 0 ? 0 : rate > 100 ? 100 : static_cast<int>(rate);
  ScrollBar* rateBar = EditorSlider(win, kRateSlider, x + 35, y + 135, "horsb_2.imb", 101, 10, nullptr, ratePosition);
  EditorLabel(win, kRateReadout, x + 15, y + 135, w - 50, 32, "100", 3, 1);
  EditorLabel(win, kProjection, x + 15, y + 205, w - 30, 48, "");
  EditorLabel(win, 33540, x + 15, y + 250, w - 30, 30, T(2294));
  EditorLabel(win, 33541, x + 150, y + 285, w - 300, 70,
              "{[hjl]1830}{[hjr]60}\n{[hjl]1880}{[hjr]80}\n{[hjl]1930}{[hjr]100}\n{[hjl]1980}{[hjr]125}");
  for (uint32_t id : {kLevelSlider, kRateSlider})
    WindowSendMessage(win, 141, id, reinterpret_cast<uintptr_t>(&MapSettingsRateSliderChanged), 0);
  (void)levelBar;
  (void)rateBar;
  // Called without a slider, it writes nothing to the header and just fills the readouts and the
  // projection from the stored values.
  MapSettingsRateSliderChanged(nullptr, 0);
}

// Callback of both sliders. It stores the moved slider's value in the header and then redraws all
// the readouts, since the projection depends on both numbers. The check for header and window
// comes before the repaint count is raised, so the early return leaves the count balanced.
void MapSettingsRateSliderChanged(ScrollBar* slider, int position) {
  GameFileHeader* h = Header();
  Window* win = Win();
  if (!h || !win) return;
  ++RepaintHoldCount;
  // These two lines undo the mapping used when the page was built: level position 99 gives 100,
  // and rate position 55 gives 0.005.
  if (slider && slider->id == kLevelSlider) h->price_percent = static_cast<uint32_t>(position + 1);
  if (slider && slider->id == kRateSlider) h->price_rate = static_cast<float>(position - 50) / 1000.0f;
  const uint32_t level = h->price_percent;
  // NaN is the one value not equal to itself. It is shown as a rate of 0, in line with the thumb
  // in the middle, but the header is not changed here.
  const float rate = h->price_rate == h->price_rate ? h->price_rate : 0.0f;
  char number[32];
  FormatNumber(number, sizeof number, 7, 31, 1, Projection(level, rate));
  FormatText(g_MapSettings.text, sizeof g_MapSettings.text, T(2292), number, "%");
  EditorSetText(win, kProjection, g_MapSettings.text);
  // The level is stored in hundredths for this readout, so 100 is passed on as 1.0.
  EditorSetNumber(win, kLevelReadout, 4, level / 100.0, false);
  EditorSetNumber(win, kRateReadout, 5, rate, false);
  --RepaintHoldCount;
}

void MapSettingsOptionsPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33501, x, y + 9, w, 16, T(2870));
  for (const OptionBox& b : kOptionBoxes)
    EditorCheckBox(win, b.id, x + 61, y + b.dy, T(b.caption), T(b.hover), *HeaderByte(b.offset) != 0);
  // Set against its field, clear of the first box's caption that its box
  // overlaps.
  EditorLabel(win, 33696, x + 210, y + 32, 95, 43, T(3329), 3, 1);
  EditorPicture(win, 33698, x + 310, y + 37, "trainbuy.imb", 20);
  char number[16] = "";
  // A day count of 0 leaves the field empty, as it does when the handler rewrites it.
  if (Header()->alternate_day) FormatNumber(number, sizeof number, 7, 15, 1, Header()->alternate_day);
  EditorField(win, kDayCount, x + 314, y + 40, 60, 27, 4, number, T(3330));
}

void MapSettingsChoicesPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33750, x, y + 20, w, 16, T(2879));
  for (size_t r = 0; r < 4; ++r) {
    const ChoiceRow& row = kChoiceRows[r];
    // The first three rows stand 41 apart, at 60, 101 and 142. The fourth is set off from them at
    // 203.
    const int ry = r < 3 ? y + 60 + 41 * static_cast<int>(r) : y + 203;
    EditorLabel(win, row.label, x, ry, 94, 36, T(row.text), 2);
    const uint8_t stored = *HeaderByte(row.offset);
    for (int c = 0; c < 3; ++c)
      EditorRadio(win, row.first + static_cast<uint32_t>(c), row.group, x + 94 + 100 * c, ry, 95, 36, T(2886 + c), 28,
                  67, T(row.hover), stored == c);
  }
}

void MapSettingsExtraChoicesPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33750, x, y + 20, w, 16, T(3407));
  for (int g = 0; g < 2; ++g) {
    const ChoiceRow& row = kExtraGroups[g];
    const int gy = y + (g == 0 ? 75 : 217);
    EditorLabel(win, row.label, x, gy, 350, 18, T(row.text), 2);
    // The stored byte is compared with the value each button stands for, not with its place. In
    // the reversed first group a stored 2 checks the top button.
    const uint8_t stored = *HeaderByte(row.offset);
    for (int k = 0; k < 3; ++k) {
      const uint32_t id = row.first + static_cast<uint32_t>(k);
      EditorRadio(win, id, row.group, x + 34, gy + 12 + 30 * k, 310, 36, T(kExtraCaptions[g][k]), 28, 282,
                  T(kExtraHovers[g][k]), stored == ChoiceValue(row, id));
    }
  }
}

// Takes change messages (code 202) for all the header pages, first the single fields and then the
// tables of boxes and choices. True means that the message was used up; false passes it to the
// next handler in MapSettingsProc.
bool MapSettingsHeaderPagesHandle(UiMessage* m) {
  GameFileHeader* h = Header();
  if (!h || m->code != 202) return false;
  switch (m->a) {
    case kDescription: {
      const char* text = EditFieldText(Win(), kDescription);
      // The whole array is cleared first, so a shorter description leaves nothing of the old one
      // behind its end.
      std::memset(h->description, 0, sizeof h->description);
      CopyBounded(h->description, text, sizeof h->description - 1);
      return true;
    }
    case kStartYear: StartYearTyped(); return true;
    case kEarliest: h->earliest_year = LimitYearTyped(kEarliest, true); return true;
    case kLatest: h->latest_year = LimitYearTyped(kLatest, false); return true;
    // The byte is flipped without asking the control for its state. Box and byte agree because the
    // page draws the box from the byte and each message flips it once.
    case kCampaign: h->campaign_game = h->campaign_game ? 0 : 1; return true;
    case kDayCount: {
      // The count is held within 0 to 364 and written back to the field, so that typing 400 shows
      // the 364 that was stored.
      h->alternate_day = static_cast<uint32_t>(EditorReadNumber(EditFieldText(Win(), kDayCount), 0, 364));
      EditorSetNumber(Win(), kDayCount, 7, h->alternate_day, true);
      return true;
    }
    default: break;
  }
  for (const OptionBox& b : kOptionBoxes)
    if (m->a == b.id) {
      // Any nonzero byte counts as checked, so a stored 5 goes to 0 and the next click gives 1.
      uint8_t* byte = HeaderByte(b.offset);
      *byte = *byte ? 0 : 1;
      return true;
    }
  // The id ranges of the two tables do not overlap, so at most one of them stores a value.
  return HandleChoice(kChoiceRows, 4, m) || HandleChoice(kExtraGroups, 2, m);
}

/*
 * Opens the modal settings window and carries each choice through to the stored settings, the
 * display, the sound and the game views. Tables tie a control's id to the place its value is kept,
 * and Get and Put are the way in and out of those places. A click reaches Apply through the modal
 * procedure, while sliders and lists call back directly; either way the value is stored or sent,
 * its effect run, the settings saved and the controls set again from what is stored. Setting
 * controls can call the same callbacks, so g_Refreshing is raised meanwhile and they return at
 * once. The helpers reach the window through g_Dialog, which must be set before any control is
 * filled.
 */
#include "screens/files/settings_dialog.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/draw/bitmap.h"
#include "engine/music/cd_music.h"
#include "engine/sound/sfx.h"
#include "engine/video.h"
#include "engine/display/pixel_format.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/option_blocks.h"
#include "platform/core/textformat.h"
#include "scenario/settings.h"
#include "scenario/settings/detail_presets.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/main/main_screen.h"
#include "sim/clock/game_tick.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/text_edit.h"
#include "ui/controls/toggle_button.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/terrain/terrain_images.h"

namespace {

constexpr const char* kLayout = "settings.win";
// One group more than there are tabs: SettingsTabSelect shows the group with the tab's number and
// hides the rest, so the fourth is hidden whichever tab is chosen.
constexpr int kTabs = 3, kGroups = 4;
constexpr int32_t kTabTexts[kTabs] = {1394, 1395, 1396};
// Level, view-size and preset names by entry: a detail of value v is
// entry v + 1, a view size s entry 7 + s, preset p entry 12 + p.
constexpr int32_t kDetailLabels[18] = {1399, 1400, 1401, 1402, 1403, 1404, 1405, 1409, 1410,
                                       1411, 1412, 1413, 1417, 1418, 1419, 1420, 1421, 1422};
// The detail levels 0-5 take entries 1-6, the view sizes 0-4 entries 7-11 and the presets 0-5
// entries 12-17, which ends the table of 18.
constexpr int kLevelEntry = 1, kViewSizeEntry = 7, kPresetEntry = 12, kPresets = 6;
constexpr int32_t kTextDepth16 = 390, kTextDepth8 = 391, kTextNoFullScreen = 392, kTextNoWindow = 393,
                  kTextNoSmall = 3427, kTextNoLarge = 3428, kTextChooseSmallFirst = 3431,
                  kTextAutosaveName = 2901, kTextAutosaveFirst = 2903, kAutosaveChoices = 5;
constexpr int32_t kTextBankruptKept = 2914, kTextBankruptRemoved = 2915, kTextNoEdgeScroll = 4000,
                  kTextEdgeScroll = 4001;
// Display mode 0 is the window, so a mode other than 0 means full screen in the functions below.
constexpr int kLargeMode = 1, kSmallMode = 2;
// Byte offsets of 32-bit values. 451 is no multiple of 4, so GameWord could not name it; these go
// through GameU32 or the SettingsU32 calls.
constexpr size_t kBoxesClose = 451, kChime = 548, kReports = 552, kAutosave = 572;
// Byte offsets of single bytes, to be read and written with the U8 calls only: a 32-bit write at
// 580 would also overwrite the pan choice at 581.
constexpr size_t kBankruptRemoval = 576, kSmallScreen = 580, kPan = 581, kEdgeScroll = 584;

// Where a control keeps its value.
enum class Block { kGameWord, kGameByte, kEngine, kUi };
struct Field {
  Block block;
  size_t at;  // byte offset in the game's block; word index in the others
};
// Turns a word number into a byte offset, so GameWord(15) is offset 60. EngineWord and UiWord keep
// the number as it is, since their blocks are indexed by word.
constexpr Field GameWord(int w) { return {Block::kGameWord, static_cast<size_t>(4 * w)}; }
constexpr Field GameU32(size_t at) { return {Block::kGameWord, at}; }
constexpr Field GameByte(size_t at) { return {Block::kGameByte, at}; }
constexpr Field EngineWord(int w) { return {Block::kEngine, static_cast<size_t>(w)}; }
constexpr Field UiWord(int w) { return {Block::kUi, static_cast<size_t>(w)}; }

// The engine and UI blocks are reached through pointers that may be null; a value in an absent
// block reads as 0, so its check box shows off.
uint32_t Get(Field f) {
  switch (f.block) {
    case Block::kGameWord: return SettingsU32(f.at);
    case Block::kGameByte: return SettingsU8(f.at);
    case Block::kEngine: return g_EngineSettings ? g_EngineSettings->word[f.at] : 0;
    case Block::kUi: return g_UiOptions ? g_UiOptions->word[f.at] : 0;
  }
  return 0;
}

// Changes the value in memory only; the caller saves afterwards. A write to an absent engine or UI
// block is dropped without notice, and a byte field keeps the low 8 bits of v.
void Put(Field f, uint32_t v) {
  switch (f.block) {
    case Block::kGameWord: SetSettingsU32(f.at, v); break;
    case Block::kGameByte: SetSettingsU8(f.at, static_cast<uint8_t>(v)); break;
    case Block::kEngine:
      if (g_EngineSettings) g_EngineSettings->word[f.at] = v;
      break;
    case Block::kUi:
      if (g_UiOptions) g_UiOptions->word[f.at] = v;
      break;
  }
}

void RedrawViews() { UiRedrawControlsOfType(kGameViewControls, -1, -1, -1, -1); }
void RedrawViewsOn(uint32_t) { RedrawViews(); }
void SoftwareCursor(uint32_t on) {
  if (g_UiCursor) CursorSetSoftware(g_UiCursor, on ? 1 : 0);
}
// Runs for switching on and for switching off alike, so either click clears the hints seen.
void HintsChanged(uint32_t) { ClearHintsSeen(); }

// Check boxes that only store their field (and call their effect).
struct Toggle {
  uint32_t id;
  Field field;
  // May be null. Apply calls it after the field is stored and before the settings are saved.
  void (*effect)(uint32_t on);
};
// Apply finds a row by its id and the refresh reads the row's field back, so a plain check box
// needs no code beyond its row here and its control in the window.
const Toggle kToggles[] = {
    {kSettingsGrid, GameWord(15), RedrawViewsOn},
    {kSettingsRunUnderDialogs, GameWord(20), nullptr},
    {kSettingsBoxesClose, GameU32(kBoxesClose), nullptr},
    {kSettingsSoftCursor, UiWord(kUiOptionSoftwareCursor), SoftwareCursor},
    {kSettingsSpare, GameWord(31), nullptr},
    {kSettingsTips, GameU32(kSettingsTipOfTheDay), nullptr},
    {kSettingsHints, GameU32(kSettingsTutorialHints), HintsChanged},
    {kSettingsBankruptRemoval, GameByte(kBankruptRemoval), nullptr},
    {kSettingsEdgeScroll, GameByte(kEdgeScroll), nullptr},
};

// The radio button has stored the building animation word by now; this brings the other word into
// line before anything is redrawn.
void AnimationChanged() {
  // The animation word and the building animation word go together.
  SetSettingsU32(4 * kSettingsWordAnimation, SettingsU32(4 * kSettingsWordBuildingAnimation));
  LoadWaterImages();
  RedrawViews();
}

// Keeps the low two bits of the word: a stored 6 gives mode 2. Without engine settings the answer
// is 0, the window.
int CurrentMode() {
  return g_EngineSettings ? static_cast<int>(g_EngineSettings->word[kEngineSettingDisplayMode] & 3) : 0;
}

// Does its work only at depth index 0, the 16-bit choice. At the other depth the format is stored
// and the colour tables are left alone.
void FormatChanged() {
  if (ColourDepthIndex != 0) return;
  const DisplayModeEntry& e = ModeAvailability[0][CurrentMode()];
  BuildColourTables(e.redMask, e.greenMask, e.blueMask);
  UiForceFullRedraw();
}

// Radio buttons: each stores its value in the group's field.
struct Radio {
  uint32_t id;
  Field field;
  uint32_t value;
  void (*effect)();
};
// Rows with the same field make up one group. The refresh turns on the row whose value equals the
// field, so values must differ within a group.
const Radio kRadios[] = {
    {kSettingsAnimationOn, GameWord(kSettingsWordBuildingAnimation), 1, AnimationChanged},
    {kSettingsAnimationOff, GameWord(kSettingsWordBuildingAnimation), 0, AnimationChanged},
    {kSettingsFlagsLarge, GameWord(22), 2, RedrawViews},
    {kSettingsFlagsLarge + 1, GameWord(22), 1, RedrawViews},
    {kSettingsFlagsNone, GameWord(22), 0, RedrawViews},
    {kSettingsChimeFirst, GameU32(kChime), 0, nullptr},
    {kSettingsChimeFirst + 1, GameU32(kChime), 1, nullptr},
    {kSettingsChimeFirst + 2, GameU32(kChime), 2, nullptr},
    {kSettingsReportsFirst, GameU32(kReports), 0, nullptr},
    {kSettingsReportsFirst + 1, GameU32(kReports), 1, nullptr},
    {kSettingsReportsFirst + 2, GameU32(kReports), 2, nullptr},
    {kSettingsFormatFirst, EngineWord(kEngineSettingPixelFormat), 0, FormatChanged},
    {kSettingsFormatFirst + 1, EngineWord(kEngineSettingPixelFormat), 1, FormatChanged},
    {kSettingsFormatFirst + 2, EngineWord(kEngineSettingPixelFormat), 2, FormatChanged},
};

// Sliders: the detail words in the order of their controls (34915 up).
enum class SliderKind { kSpeed, kVolume, kDetail, kViewSize };
struct Slider {
  uint32_t id;
  SliderKind kind;
  Field field;
};
// The speed must stay the first row, because FollowGameSpeed takes kSliders[0]. Its field is
// passed over: the position comes from the running game and a move goes out through SendGameSpeed.
const Slider kSliders[] = {
    {kSettingsSpeed, SliderKind::kSpeed, GameWord(0)},
    {kSettingsSfxVolume, SliderKind::kVolume, EngineWord(kEngineSettingSfxVolume)},
    {kSettingsMusicVolume, SliderKind::kVolume, EngineWord(kEngineSettingMusicVolume)},
    {34915, SliderKind::kDetail, GameWord(2)},
    {34917, SliderKind::kDetail, GameWord(3)},
    {34919, SliderKind::kDetail, GameWord(7)},
    {34921, SliderKind::kDetail, GameWord(8)},
    {34923, SliderKind::kDetail, GameWord(6)},
    {34925, SliderKind::kDetail, GameWord(5)},
    {34927, SliderKind::kDetail, GameWord(9)},
    {34929, SliderKind::kDetail, GameWord(4)},
    {kSettingsViewSize, SliderKind::kViewSize, GameWord(kSettingsWordViewSize)},
};
// The water animation detail takes effect without a redraw.
constexpr uint32_t kDetailWithoutRedraw = 34929;
constexpr uint32_t kVolumeUnset = 0xFFFFFFFFu;

Window* g_Dialog = nullptr;
// A count of refreshes under way. Callbacks test it to tell the dialog's own messages from the
// player's; being a count, it stays up until the outermost refresh ends.
int g_Refreshing = 0;

// Does nothing while no dialog is open, so the helpers built on it may be called then.
void Send(uint32_t code, uint32_t id, uintptr_t b = 0, uint32_t c = 0) {
  if (g_Dialog) WindowSendMessage(g_Dialog, code, id, b, c);
}
void SetText(uint32_t id, const char* text) { Send(113, id, reinterpret_cast<uintptr_t>(text)); }
void Box(int32_t text) { ShowMessageBox(GetText(text), 1); }

// The value a slider stands at for its field.
int SliderPosition(const Slider& s) {
  if (s.kind == SliderKind::kSpeed) return static_cast<int>(g_GameState.game_speed);
  const uint32_t v = Get(s.field);
  // The unset mark and any value over 100 both stand at 100: a stored 250 shows as 100, and the
  // stored word itself is not changed here.
  if (s.kind == SliderKind::kVolume) return v == kVolumeUnset ? 100 : v > 100 ? 100 : static_cast<int>(v);
  return static_cast<int>(v);
}

void SliderLabel(const Slider& s) {
  const int v = SliderPosition(s);
  char number[32];
  char text[64];
  switch (s.kind) {
    case SliderKind::kSpeed:
      // The speed has a label id of its own, so this case sets its text and returns instead of
      // reaching the id arithmetic at the end.
      FormatNumber(number, sizeof number, 1, 20, 1, v);
      std::snprintf(text, sizeof text, "< %s >", number);
      SetText(kSettingsSpeedLabel, text);
      return;
    case SliderKind::kVolume:
      // The slider runs in hundredths, so a position of 75 is formatted as 0.75.
      FormatNumber(text, sizeof text, 4, 20, 1, v / 100.0);
      break;
    case SliderKind::kDetail:
      // A level above 5 takes the name of level 5: a stored 9 reads entry 6, not entry 10, which
      // belongs to the view sizes.
      std::snprintf(text, sizeof text, "%s", GetText(kDetailLabels[kLevelEntry + (v > 5 ? 5 : v)]));
      break;
    case SliderKind::kViewSize:
      std::snprintf(text, sizeof text, "%s", GetText(kDetailLabels[kViewSizeEntry + (v > 4 ? 4 : v)]));
      break;
  }
  // A volume's label has the id after its slider, a detail's or the view size's the id before:
  // slider 34915 gives 34915 + 1 - 2 = 34914.
  SetText(s.id + 1 - 2 * (s.kind == SliderKind::kDetail || s.kind == SliderKind::kViewSize), text);
}

void Check(uint32_t id, bool on) { Send(121, id, on ? 1 : 0); }

// The whole dialog is set again because one choice can move others: a preset changes the detail
// sliders, and a detail slider changes the preset.
void SaveAndRefresh() {
  SaveSettings();
  SettingsDialogRefresh();
}

// Reopens the display in its mode after the 800 x 600 or pan choice.
int Reopen(int depth, int mode) {
  // The flag is up for this one call and is lowered whether or not the call succeeds, so later
  // mode changes are not affected.
  g_DisplayForceReopen = 1;
  const int ok = SetDisplayMode(depth, mode, 0);
  g_DisplayForceReopen = 0;
  return ok;
}

// Either colour depth will do, since SmallScreenClicked turns to SetScreenMode when reopening
// fails.
bool ModeOffered(int mode) { return ModeAvailability[0][mode].available || ModeAvailability[1][mode].available; }

void FullScreenClicked(bool on) {
  // Off means the window; on takes the large or the small mode by the stored 800 x 600 choice.
  const int mode = !on ? 0 : SettingsU8(kSmallScreen) ? kSmallMode : kLargeMode;
  int ok;
  {
    // The hold lasts to the end of this block, so it is over before a message box opens or the
    // screen is updated.
    RepaintHold hold;
    ok = SetScreenMode(mode);
    // Runs on failure too: the clicked box has already changed and must go back to the mode in
    // force.
    SettingsDialogRefresh();
  }
  if (!ok) {
    Box(on ? kTextNoFullScreen : kTextNoWindow);
    return;
  }
  SaveSettings();
  UiUpdateScreen(1, 1);
}

void SmallScreenClicked(bool small) {
  const uint8_t was = SettingsU8(kSmallScreen);
  const int mode = CurrentMode();
  // Only a full screen needs the mode to be on offer; in a window the choice is not checked here.
  // On refusal nothing has been stored yet, and the refresh puts the box back.
  if (mode != 0 && !ModeOffered(small ? kSmallMode : kLargeMode)) {
    Box(small ? kTextNoSmall : kTextNoLarge);
    SettingsDialogRefresh();
    return;
  }
  // Stored before the reopening, which so runs with the new choice in the settings; the old byte
  // is kept to undo it on failure.
  SetSettingsU8(kSmallScreen, small ? 1 : 0);
  // A window is made again at its size; a full screen switches to the
  // chosen size in whichever depth has it.
  const int ok = mode == 0 ? Reopen(-1, 0) : Reopen(-1, small ? kSmallMode : kLargeMode) || SetScreenMode(small ? kSmallMode : kLargeMode);
  if (!ok) {
    // The display stays as it was, and so do the settings.
    SetSettingsU8(kSmallScreen, was);
    Box(small ? kTextNoSmall : kTextNoLarge);
    SettingsDialogRefresh();
    return;
  }
  SaveAndRefresh();
  UiUpdateScreen(1, 1);
}

void PanClicked(bool pan) {
  // Panning can be changed only while the 800 x 600 choice is on; otherwise the refresh returns
  // the box to its stored state.
  if (!SettingsU8(kSmallScreen)) {
    Box(kTextChooseSmallFirst);
    SettingsDialogRefresh();
    return;
  }
  const uint8_t was = SettingsU8(kPan);
  SetSettingsU8(kPan, pan ? 1 : 0);
  // In a window nothing is reopened and the choice is just stored. In full screen a failed
  // reopening puts the old byte back.
  if (CurrentMode() != 0 && !Reopen(-1, -1)) {
    SetSettingsU8(kPan, was);
    Box(kTextNoFullScreen);
    SettingsDialogRefresh();
    return;
  }
  SaveAndRefresh();
  UiUpdateScreen(1, 1);
}

void DepthClicked(int depth) {
  int ok;
  {
    RepaintHold hold;
    ok = SetColourDepth(depth);
    SettingsDialogRefresh();
  }
  if (!ok) {
    Box(depth == 0 ? kTextDepth16 : kTextDepth8);
    return;
  }
  SaveSettings();
  UiUpdateScreen(1, 1);
}

void PresetSelected(int row, int) {
  // The refresh selects a row in this list as well; without the first test that could apply the
  // preset and start another refresh.
  if (g_Refreshing || row < 0 || row >= kPresets) return;
  {
    RepaintHold hold;
    SettingsApplyDetailPreset(static_cast<uint32_t>(row));
  }
  SaveAndRefresh();
}

void AutosaveSelected(int row, int) {
  if (g_Refreshing || row < 0 || row >= kAutosaveChoices) return;
  // The row number is itself the stored value, 0 to 4.
  SetSettingsU32(kAutosave, static_cast<uint32_t>(row));
  SaveAndRefresh();
}

void TabClicked(int row, int item) {
  if (!g_Refreshing) SettingsTabSelect(row, item);
}

// Applies a toggle or radio button's new state; false when the id is none of them.
bool Apply(uint32_t id, bool checked) {
  for (const Toggle& t : kToggles)
    if (t.id == id) {
      // The field is stored before the effect runs, so an effect that redraws finds the new value.
      Put(t.field, checked ? 1 : 0);
      if (t.effect) t.effect(checked ? 1 : 0);
      SaveAndRefresh();
      return true;
    }
  for (const Radio& r : kRadios)
    if (r.id == id) {
      // A radio button reports only when it comes on.
      if (!checked) return true;
      // The order matters: AnimationChanged reads this field back to copy it, and would copy the
      // old value if it ran first.
      Put(r.field, r.value);
      if (r.effect) r.effect();
      SaveAndRefresh();
      return true;
    }
  // These choices change the display and may be refused, so their functions do their own saving
  // and messages instead of ending in SaveAndRefresh.
  switch (id) {
    case kSettingsFullScreen: FullScreenClicked(checked); return true;
    case kSettingsSmallScreen: SmallScreenClicked(checked); return true;
    case kSettingsPan: PanClicked(checked); return true;
    case kSettingsDepth16:
    case kSettingsDepth8:
      // Like the radio rows above, only the button that comes on acts; the one going off would
      // otherwise ask for the depth just left.
      if (checked) DepthClicked(id == kSettingsDepth16 ? 0 : 1);
      return true;
    default: return false;
  }
}

void FillList(uint32_t id, const int32_t* texts, int count, ListSelectCallback callback) {
  Send(149, id);
  for (int i = 0; i < count; ++i) Send(163, id, reinterpret_cast<uintptr_t>(GetText(texts[i])), static_cast<uint32_t>(i));
  Send(164, id);
  // Attached once the rows are in, and the window is new at each opening, so filling the list
  // cannot call it.
  Send(127, id, reinterpret_cast<uintptr_t>(callback));
}

void AddSwitch(uint16_t id, uint16_t group, int x, int y) {
  ToggleDesc d{};
  ControlDescPlace(&d, id, kControlToggleButton, 2, x, y, 315, 30);
  d.group = group;
  d.justify = 2;
  d.fontNumber = 2;
  d.textColour = 1;
  d.imageName = const_cast<char*>("eventset.imb");
  d.imageY = 4;
  d.uncheckedFrame = 2;
  d.checkedFrame = 3;
  // Empty at first: the refresh sets the wording of both switches made here, as it depends on
  // whether they are on.
  d.caption = "";
  // The text starts 33 in and is 282 wide, which fills the 315 of the control.
  d.textLeft = 33;
  d.textW = 282;
  d.textH = 30;
  if (ToggleButton* t = ToggleCreate(nullptr, &d)) WindowAddControl(g_Dialog, t);
}

// The switches and the autosave choice that the English and German texts
// have room for.
void AddLanguageControls() {
  // A group's number is the first group's plus the tab's row, so these controls belong to the
  // third and the first tab.
  const uint16_t game = kSettingsFirstGroup + 2, display = kSettingsFirstGroup;
  AddSwitch(kSettingsBankruptRemoval, game, 371, 318);
  if (TextEdit* name = AddTextLabel(g_Dialog, kSettingsAutosaveName, 319, 356, 80, 28, GetText(kTextAutosaveName), 2, 0, 1, 2))
    name->group = game;
  {
    // A drop-down of the five choices in the control kit's style.
    ListBoxDesc d{};
    ControlDescPlace(&d, kSettingsAutosave, kControlListBox, 4, 409, 356, 228, 33);
    d.group = game;
    d.fontNumber = 2;
    d.textColour = 1;
    d.imageName = const_cast<char*>("kitscrl.imb");
    d.settings = ListBoxSettings{kAutosaveChoices, 4, 4, 198, 18, 2, 0, 2, 0, 204, 0, 2, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    d.rowImageName = "kitlist.imb";
    if (ListBox* l = ListBoxCreate(nullptr, &d)) WindowAddControl(g_Dialog, l);
  }
  const Control* spare = WindowFindControl(g_Dialog, kSettingsSpare);
  // One row of 34 below the spare switch; if that control is absent, 162 stands in for its
  // position and the switch lands at 196.
  AddSwitch(kSettingsEdgeScroll, display, 371, (spare ? spare->y : 162) + 34);
  // Room for the fifth switch: the column closes up.
  const uint32_t moved[5] = {kSettingsFullScreen, kSettingsGrid, kSettingsSoftCursor, kSettingsSpare,
                             kSettingsEdgeScroll};
  // Each switch moves up 4 more than the one before: 4, 8, 12, 16, 20. The new one, set 34 below
  // the spare switch, ends 30 below it, exactly a switch's height. The list must therefore stay in
  // order from top to bottom.
  for (int i = 0; i < 5; ++i)
    if (Control* c = WindowFindControl(g_Dialog, moved[i])) c->y = static_cast<int16_t>(c->y - 4 * (i + 1));
}

}  // namespace

void SettingsTabSelect(int row, int) {
  if (!g_Dialog || row < 0 || row >= kTabs) return;
  for (int g = 0; g < kGroups; ++g)
    Send(g == row ? 111 : 144, static_cast<uint32_t>(kSettingsFirstGroup + g), kStateVisible);
  WindowInvalidate(g_Dialog);
  UiUpdateScreen(1, 0);
}

void SettingsSliderChanged(ScrollBar* bar, int value) {
  if (g_Refreshing || !bar) return;
  for (const Slider& s : kSliders) {
    if (s.id != bar->id) continue;
    switch (s.kind) {
      // The speed is sent, not stored here. If it has not changed by the refresh below, the bar
      // goes back to the old speed, and FollowGameSpeed moves it once the new one is in force.
      case SliderKind::kSpeed: SendGameSpeed(value); break;
      case SliderKind::kVolume:
        Put(s.field, static_cast<uint32_t>(value));
        // The two volume rows share a kind, so the id decides which output is set; the change is
        // heard without closing the dialog.
        if (s.id == kSettingsSfxVolume)
          SfxSetMasterVolume(value);
        else
          CdMusicSetVolume(value, -1, -1);
        break;
      case SliderKind::kDetail:
      case SliderKind::kViewSize:
        // A detail of its own makes the preset custom.
        SetSettingsU32(4 * kSettingsWordDetailPreset, 0);
        Put(s.field, static_cast<uint32_t>(value));
        // The layout is applied after the new size is stored and before the views are redrawn.
        if (s.kind == SliderKind::kViewSize) g_ViewNotify.ApplyMainViewLayout();
        if (s.id != kDetailWithoutRedraw) RedrawViews();
        break;
    }
    SaveAndRefresh();
    UiUpdateScreen(1, 0);
    return;
  }
}

void SettingsDialogRefresh() {
  if (!g_Dialog) return;
  RepaintHold hold;
  // Raised with g_Refreshing and lowered in reverse order at the end; a return added in between
  // would leave the sounds quiet and the dialog deaf to clicks.
  ++SfxQuietCount;
  ++g_Refreshing;
  for (const Slider& s : kSliders) {
    Send(102, s.id, static_cast<uintptr_t>(SliderPosition(s)));
    SliderLabel(s);
  }
  // The remainder keeps a stored value within the list's rows: a preset word of 7 selects row 1 of
  // six.
  Send(102, kSettingsPreset, static_cast<uintptr_t>(GameSettingsWord(kSettingsWordDetailPreset) % kPresets));
  Send(102, kSettingsAutosave, static_cast<uintptr_t>(SettingsU32(kAutosave) % kAutosaveChoices));
  for (const Toggle& t : kToggles) Check(t.id, Get(t.field) != 0);
  // Only the matching button gets a message, to come on; none is sent to turn the others of its
  // group off.
  for (const Radio& r : kRadios)
    if (Get(r.field) == r.value) Check(r.id, true);
  Check(ColourDepthIndex == 0 ? kSettingsDepth16 : kSettingsDepth8, true);
  Check(kSettingsFullScreen, CurrentMode() != 0);
  Check(kSettingsSmallScreen, SettingsU8(kSmallScreen) != 0);
  Check(kSettingsPan, SettingsU8(kPan) != 0);
  SetText(kSettingsBankruptRemoval, GetText(SettingsU8(kBankruptRemoval) ? kTextBankruptRemoved : kTextBankruptKept));
  SetText(kSettingsEdgeScroll, GetText(SettingsU8(kEdgeScroll) ? kTextEdgeScroll : kTextNoEdgeScroll));
  --g_Refreshing;
  --SfxQuietCount;
}

// The game's speed changes under the open dialog too (its keys, a peer's
// command, a command that runs after the slider's): the slider and its label
// follow it.
namespace {
// Called for each message the dialog gets outside a refresh, so it leaves early when the bar
// already stands at the game's speed, which spares a repaint.
void FollowGameSpeed() {
  if (!g_Dialog || g_Refreshing) return;
  const Slider& speed = kSliders[0];
  const Control* bar = UiFindControl(static_cast<int32_t>(speed.id));
  // The type is tested before the cast, since the id lookup returns a plain control.
  if (!bar || bar->type != kControlScrollBar ||
      static_cast<const ScrollBar*>(bar)->position == static_cast<uint32_t>(SliderPosition(speed)))
    return;
  RepaintHold hold;
  ++SfxQuietCount;
  // Without this, moving the bar could call SettingsSliderChanged and send the speed out again as
  // a new command.
  ++g_Refreshing;
  Send(102, speed.id, static_cast<uintptr_t>(SliderPosition(speed)));
  SliderLabel(speed);
  --g_Refreshing;
  --SfxQuietCount;
}
}  // namespace

int SettingsDialogProc(Window*, UiMessage* m) {
  // Keeps the game running under the dialog; it comes first, so a speed changed by the tick is
  // seen by FollowGameSpeed for the same message.
  GameTick();
  if (g_Refreshing) return 0;
  FollowGameSpeed();
  if (m->code == 203 && (m->a == kSettingsClose || m->a == kSettingsApply)) {
    // Painting is held from here until OpenSettingsDialog has destroyed the window and lowers the
    // count again.
    ++RepaintHoldCount;
    // Ends the modal run; m->a still holds the button's id, which becomes the result.
    m->code = 201;
    return 1;
  }
  if (m->code == 202) Apply(m->a, m->b != 0);
  return 0;
}

int OpenSettingsDialog() {
  Window* w = new Window;
  WindowInit(w);
  // A window that fails to load is destroyed here and the answer is 1, the same as for closing.
  if (!WindowLoad(w, 130, 98, kLayout)) {
    WindowDestroy(w, 1);
    return 1;
  }
  g_Dialog = w;
  FillList(kSettingsTabs, kTabTexts, kTabs, TabClicked);
  // Must come before the lists are filled and the refresh runs, as the autosave list and two of
  // the switches are made there.
  if (LanguageIndex == 0 || LanguageIndex == 1) AddLanguageControls();
  Send(145, kSettingsApply, kStateActive);
  for (const Slider& s : kSliders)
    Send(141, s.id, reinterpret_cast<uintptr_t>(&SettingsSliderChanged));
  FillList(kSettingsPreset, kDetailLabels + kPresetEntry, kPresets, PresetSelected);
  int32_t autosaveTexts[kAutosaveChoices];
  // The five choices take the consecutive texts 2903 to 2907.
  for (int i = 0; i < kAutosaveChoices; ++i) autosaveTexts[i] = kTextAutosaveFirst + i;
  FillList(kSettingsAutosave, autosaveTexts, kAutosaveChoices, AutosaveSelected);
  ++SfxQuietCount;
  // Selecting the first tab must not run TabClicked, so the group is shown by the direct call to
  // SettingsTabSelect below.
  ++g_Refreshing;
  Send(102, kSettingsTabs, 0);
  --g_Refreshing;
  SettingsTabSelect(0, 0);
  --SfxQuietCount;
  SettingsDialogRefresh();
  const uint32_t result = UiDoModal(w, SettingsDialogProc, 1, 0, 1, 0);
  UiRemoveWindow(w);
  WindowDestroy(w, 1);
  g_Dialog = nullptr;
  // Gives back the hold taken when a button ended the dialog; the test keeps the count from
  // falling below zero.
  if (RepaintHoldCount > 0) --RepaintHoldCount;
  UiUpdateScreen(1, 1);
  return result == kSettingsApply ? 0 : 1;
}

// The catalogue pages of the map settings dialog: the building kinds in use
// (8), the custom industry's production (11), both in the header, and the
// robbery level and robber gangs (12) in the game state.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "engine/draw/bitmap.h"
#include "engine/text/text_layout.h"
#include "platform/core/language.h"
#include "platform/core/resource_cache.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/game_file_header.h"
#include "screens/editor/editor_controls.h"
#include "screens/editor/map_settings_pages.h"
#include "screens/editor/map_settings_state.h"
#include "screens/tools/building_picture.h"
#include "sim/stations/cargo_type.h"
#include "ui/controls/control_base.h"
#include "ui/controls/list_box.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/buildings/building_kind_names.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_type.h"
#include "world/state/game_state.h"

namespace {

constexpr uint32_t kKindIcon = 33521, kKindYear = 33524, kKindPicture = 33527, kKindUsed = 33529,
                   kKindList = 33523;
constexpr int kKinds = 48;  // the rows: kinds 1..48
constexpr int32_t kModeTexts[8] = {1138, 1139, 1140, 1141, 1142, 1152, 1153, 1154};
constexpr int32_t kTextNotUsed = 478;
// Stands for "no cargo" both in the production slots and as the row value of the cargo list's
// first entry.
constexpr uint8_t kNoCargo = 127;
constexpr int kCargoChoices = 45;  // cargo 0..44
// Each id belongs to slot 0, and slot k adds k to it. Several groups lie exactly four apart
// (33601..33604, then 33605 on), so a fifth slot would run into the next group's ids.
constexpr uint32_t kFirstMode = 33601, kModeProduce = 33605, kConvertMark = 33613, kModeConvert = 33617,
                   kRateFrame = 33625, kRate = 33629, kRateLabel = 33633, kCargoList = 33650,
                   kSecondList = 33670;
constexpr uint32_t kRobberySlider = 33740, kRobberyReadout = 33742, kGangName = 33720, kGangYear = 33730;

Window* Win() { return g_MapSettings.window; }
GameFileHeader* Header() { return g_MapSettings.header; }
const char* T(int32_t id) { return GetText(id); }

// Indexed by the kind itself, not by the list row; row 0 is kind 1. There is no range check here,
// so callers must hold kind to 1..48.
IndustryTypeSetting& KindRecord(int kind) { return Header()->industry_types[kind]; }
// A reference into the header, so whatever is written through it changes the map's settings at
// once.
ProductionSlot& Slot(int k) { return Header()->kind28_row.slots[k]; }

// A cargo's name with its first letter upper-cased.
std::string CargoName(int cargo) {
  std::string name = T(g_CargoNameTexts[cargo]);
  if (!name.empty()) name[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(name[0])));
  return name;
}

// A drop-down list of the kit's combo style. Its open list shows six rows
// between two 4-pixel edges, 116 high: the kit's bar set of that height, so
// that the bar ends with the list instead of running down over the slots
// below.
void DropDown(Window* w, uint32_t id, int x, int y, int width, int height) {
  EditorList(w, id, x, y, width, height, "kitsb116.imb", 6, width - 30, 18, 4, 2, nullptr, "kitlist.imb");
}

}  // namespace

void MapSettingsBuildingKindsPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33501, x, y + 15, w, 16, T(464));
  EditorPicture(win, 33520, x + 30, y + 45, "trainbuy.imb", 12);
  EditorPicture(win, kKindIcon, x + 33, y + 48, "bpbuildi.imb", 0);
  EditorLabel(win, kKindYear, x + 36, y + 110, 156, 24, "1800");
  MapSettingsPictureFlag = 1;
  // Zero is no kind, and the check box handler ignores it, so nothing can be toggled until a row
  // has been selected.
  g_MapSettings.selectedKind = 0;
  BuildingPictureKind = -1;  // no kind chosen yet
  EditorPicture(win, kKindPicture, x + 210, y + 45, "", 0, 163, 94);
  WindowSendMessage(win, 128, kKindPicture, reinterpret_cast<uintptr_t>(&BuildingPictureDraw), 0);
  EditorCheckBox(win, kKindUsed, x + 24, y + 155, T(509), nullptr, false, 340, 31, 308 - 4, 0, 302);
  EditorPicture(win, 33522, x + 24, y + 216, "trainbuy.imb", 16);
  EditorList(win, kKindList, x + 30, y + 222, 329, 97, "tbmaplb.imb", 4, 294, 22);
  // Both callbacks are set before the rows are added and before row 0 is selected at the end.
  WindowSendMessage(win, 127, kKindList, reinterpret_cast<uintptr_t>(&MapSettingsPage8Select), 0);
  WindowSendMessage(win, 128, kKindList, reinterpret_cast<uintptr_t>(&MapSettingsPage8ListDraw), 0);
  // The rows carry no text of their own. MapSettingsPage8ListDraw composes each from the header
  // when it is drawn, so a changed record needs only a redraw and no refill.
  for (int i = 0; i < kKinds; ++i) WindowSendMessage(win, 163, kKindList, reinterpret_cast<uintptr_t>(""), 0);
  WindowSendMessage(win, 164, kKindList, 0, 0);
  WindowSendMessage(win, 102, kKindList, 0, 0);
}

// Makes the row's kind the current one, which the check box handler later reads from selectedKind,
// and brings the icon, picture, year and check box in line with it.
void MapSettingsPage8Select(int index, int) {
  Window* w = Win();
  if (!w || !Header() || index < 0 || index >= kKinds) return;
  // Must be matched by the decrement at the end; the early return stands before it so that the
  // count cannot stay raised.
  ++RepaintHoldCount;
  const int kind = index + 1;
  g_MapSettings.selectedKind = kind;
  BuildingPictureKind = kind;
  const int type = BuildingTypeOfKind(kind, 0);
  // A kind without a building type gives a negative index, which must not reach the table; picture
  // 0 is used then.
  WindowSendMessage(w, 110, kKindIcon, type >= 0 ? g_BuildingTypes[type].picture : 0, 0);
  WindowSendMessage(w, 150, kKindPicture, 0, 0);
  EditorSetNumber(w, kKindYear, 7, BuildingKindTable[kind].firstYear, false);
  // The box says "used" while the record stores "excluded", hence the inversion.
  WindowSendMessage(w, 121, kKindUsed, KindRecord(kind).excluded ? 0 : 1, 0);
  --RepaintHoldCount;
}

void MapSettingsPage8ListDraw(int, int index, const char*, int, int x, int y, int w, int h, int) {
  if (!Header() || index < 0 || index >= kKinds) return;
  const int kind = index + 1;
  const IndustryTypeSetting& r = KindRecord(kind);
  // A mode past the table shows no mode text (a map file's byte).
  const char* mode = r.third < 8 ? T(kModeTexts[r.third]) : "";
  char name[128];
  CopyBounded(name, T(BuildingKindNameText(kind)), sizeof name - 1);
  // The first part holds the name, with text 478 after it for an excluded kind, and the second
  // part holds the mode. The buffer is the dialog's shared scratch text, so it has to be drawn
  // before anything else composes into it.
  std::snprintf(g_MapSettings.text, sizeof g_MapSettings.text, "{[HJL]%s%s}{[HJR]%s}", name,
                r.excluded ? T(kTextNotUsed) : "", mode);
  Font* font = ControlLoadFont(2);
  if (!font) return;
  DrawText(font, &ScreenBitmap, g_MapSettings.text, x + 5, y, w - 10, h, 3, 2, 0, 0, 0, 0, 0, 0, 0);
  // The font is loaded for each row drawn, so each load that succeeds needs this release.
  ResRelease(font);
}

// Builds the controls of the four production slots without their current values;
// MapSettingsRefreshProduction selects the rows, sets the marks and shows or hides the controls
// according to the mode.
void MapSettingsProductionPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33600, x, y + 8, w, 16, T(510));
  for (uint32_t k = 0; k < 4; ++k) {
    // The slots are 99 pixels apart, so their tops lie at y + 30, y + 129, y + 228 and y + 327.
    const int t = y + 30 + 99 * static_cast<int>(k);
    DropDown(win, kCargoList + k, x + w - 241, t, 228, 33);
    // This extra first row moves every cargo down by one, so cargo c is row c + 1 here. The second
    // list has no such row, and there cargo c is row c. The refresh relies on this difference.
    WindowSendMessage(win, 163, kCargoList + k, reinterpret_cast<uintptr_t>(T(188)), kNoCargo);
    DropDown(win, kSecondList + k, x + w - 241, t + 38, 228, 33);
    for (int c = 0; c < kCargoChoices; ++c) {
      const std::string name = CargoName(c);
      FormatText(g_MapSettings.text, sizeof g_MapSettings.text, "%1 - %2", T(2308), name.c_str());
      // The row's value is the cargo number, so the choice does not depend on the row's position.
      WindowSendMessage(win, 163, kCargoList + k, reinterpret_cast<uintptr_t>(g_MapSettings.text),
                        static_cast<uint32_t>(c));
      std::snprintf(g_MapSettings.text, sizeof g_MapSettings.text, "%s - %s", T(193), name.c_str());
      WindowSendMessage(win, 163, kSecondList + k, reinterpret_cast<uintptr_t>(g_MapSettings.text),
                        static_cast<uint32_t>(c));
    }
    WindowSendMessage(win, 164, kCargoList + k, 0, 0);
    WindowSendMessage(win, 164, kSecondList + k, 0, 0);
    EditorPicture(win, kFirstMode + k, x + 11, t + 11, "trndbut.imb", 7);
    EditorLabel(win, 33609 + k, x + 29, t + 5, 115, 25, T(511));
    // The toggle has no caption and lies over the mark and label made just before, so that a click
    // on either reaches it.
    EditorToggle(win, kModeProduce + k, x + 11, t + 2, 135, 35, "", 0, 0, nullptr, false);
    EditorPicture(win, kConvertMark + k, x + 11, t + 49, "trndbut.imb", 6);
    EditorLabel(win, 33621 + k, x + 29, t + 43, 118, 25, T(513));
    EditorToggle(win, kModeConvert + k, x + 11, t + 40, 135, 35, "", 0, 0, nullptr, false);
    EditorLabel(win, kRateLabel + k, x + 150, t + 38, 150, 33, T(515), 2);
    EditorPicture(win, kRateFrame + k, x + 308, t + 38, "trainbuy.imb", 20);
    EditorField(win, kRate + k, x + 312, t + 42, 60, 25, 5, "", T(516));
  }
}

// Brings the four slots into a consistent state and then shows them. It writes to the header as
// well as reading it, so a call can change values that came from the map file.
void MapSettingsRefreshProduction() {
  Window* w = Win();
  if (!w || !Header()) return;
  MapSettingsHoldBegin();
  for (uint32_t k = 0; k < 4; ++k) {
    ProductionSlot& s = Slot(static_cast<int>(k));
    s.inputs[1].cargo = kNoCargo;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&s);
    // Together with the two memset calls this zeroes bytes 22 to 31 of the slot. The offsets are
    // raw, so a change to the layout of ProductionSlot would change which fields are cleared.
    bytes[22] = bytes[27] = 0;
    std::memset(bytes + 23, 0, 4);
    std::memset(bytes + 28, 0, 4);
    // Only 1 means producing; any other value is handled as converting.
    const bool produces = s.primary == 1;
    // Picture 7 marks the active mode and 6 the other one, so the two marks are always opposite.
    WindowSendMessage(w, 110, kFirstMode + k, produces ? 7 : 6, 0);
    WindowSendMessage(w, 110, kConvertMark + k, produces ? 6 : 7, 0);
    // A rate means something only when the slot produces a chosen cargo. Message 101 sets the
    // visible state and 145 clears it.
    const bool rateShown = produces && s.output != kNoCargo;
    for (uint32_t id : {kRateFrame + k, kRate + k, kRateLabel + k})
      WindowSendMessage(w, rateShown ? 101 : 145, id, kStateVisible, 0);
    WindowSendMessage(w, produces ? 145 : 101, kSecondList + k, kStateVisible, 0);
    if (produces) {
      // NaN has to be replaced before the clamp, since both comparisons below are false for it and
      // it would pass through.
      const float rate = s.rate == s.rate ? s.rate : 1.0f;  // NaN from a file: the least
      // The rate is held to 1..7: 0.5 becomes 1 and 12 becomes 7.
      s.rate = rate < 1.0f ? 1.0f : rate > 7.0f ? 7.0f : rate;
      s.inputs[0].unitsPerBatch = 0;
    } else {
      s.inputs[0].unitsPerBatch = 1;
      // Converting resets the rate, so a slot switched back to producing starts at 1 again instead
      // of at its earlier rate.
      s.rate = 1.0f;
    }
    // A cargo past the catalogue (a map file's byte) shows no row.
    const uint8_t cargo = s.output, second = s.inputs[0].cargo;
    // Cargo 5 selects row 6, no cargo selects row 0, and a value such as 60 gives -1.
    WindowSendMessage(w, 102, kCargoList + k,
                      static_cast<uintptr_t>(cargo == kNoCargo ? 0 : cargo < kCargoChoices ? cargo + 1 : -1), 0);
    // Without a "none" row, cargo 5 is row 5 here, and a slot with no input cargo shows row 0.
    WindowSendMessage(w, 102, kSecondList + k,
                      static_cast<uintptr_t>(second == kNoCargo ? 0 : second < kCargoChoices ? second : -1), 0);
    // The cast drops the fraction: a stored 2.5 is shown as 2, while the slot keeps 2.5.
    EditorSetNumber(w, kRate + k, 1, static_cast<int>(s.rate), false);
  }
  MapSettingsHoldEnd();
}

void MapSettingsOutlawsPage(int x, int y, int w, int) {
  Window* win = Win();
  EditorLabel(win, 33741, x, y + 15, w, 16, T(2299));
  // Limits only what is shown. A higher stored level stays in the game state until the slider is
  // moved. The slider's 401 positions match 0..400.
  const uint32_t level = g_GameState.yearly_level_target > 400 ? 400 : g_GameState.yearly_level_target;
  EditorSlider(win, kRobberySlider, x + 35, y + 35, "horsb_2.imb", 401, 10, T(2300), static_cast<int>(level));
  EditorLabel(win, kRobberyReadout, x + 15, y + 35, w - 50, 32, "", 3, 1);
  EditorSetNumber(win, kRobberyReadout, 7, level, false);
  WindowSendMessage(win, 141, kRobberySlider, reinterpret_cast<uintptr_t>(&MapSettingsPage12SliderChanged), 0);
  for (uint32_t k = 0; k < 4; ++k) {
    const int t = y + 90 + 80 * static_cast<int>(k);
    char number[8];
    std::snprintf(number, sizeof number, "%u", k + 1);
    FormatText(g_MapSettings.text, sizeof g_MapSettings.text, T(2301), number);
    EditorLabel(win, 33700 + k, x + 30, t + 6, w - 60, 16, g_MapSettings.text);
    EditorLabel(win, 33710 + k, x + 30, t + 20, 229, 16, T(227), 2);
    EditorPicture(win, 33715 + k, x + 30, t + 40, "trainbuy.imb", 11);
    const RobberGang& g = g_GameState.gangs[k];
    // Sized from the record's own field, so the copy follows if that field's length changes.
    char name[sizeof g.name];
    CopyBounded(name, g.name, sizeof name - 1);
    EditorField(win, kGangName + k, x + 34, t + 43, 221, 27, 20, name, T(2302));
    EditorLabel(win, 33735 + k, x + 262, t + 20, 115, 16, T(2303), 2);
    EditorPicture(win, 33725 + k, x + 285, t + 40, "trainbuy.imb", 20);
    char year[16] = "";
    // A first year of 0 means that none is set, and the field then stays blank.
    if (g.first_year) FormatNumber(year, sizeof year, 7, 15, 1, g.first_year);
    EditorField(win, kGangYear + k, x + 289, t + 43, 60, 27, 4, year, T(2304));
  }
}

// Writes the position straight into the game state, with no copy to confirm or discard here, and
// updates the readout under the same repaint hold.
void MapSettingsPage12SliderChanged(ScrollBar*, int position) {
  ++RepaintHoldCount;
  g_GameState.yearly_level_target = static_cast<uint32_t>(position);
  EditorSetNumber(Win(), kRobberyReadout, 7, position, false);
  --RepaintHoldCount;
}

// Handles code 202 for the controls of all three pages and returns true once one of them has taken
// the message. Without a header nothing is handled, not even the gang fields, although those live
// in the game state.
bool MapSettingsCataloguePagesHandle(UiMessage* m) {
  GameFileHeader* h = Header();
  if (!h || m->code != 202) return false;
  if (m->a == kKindUsed) {
    const int kind = g_MapSettings.selectedKind;
    // Flips the stored flag rather than reading the box, so the two agree only as long as the box
    // was set from the same record on selection.
    if (kind >= 1 && kind <= kKinds) KindRecord(kind).excluded = KindRecord(kind).excluded ? 0 : 1;
    WindowSendMessage(Win(), 150, kKindList, 0, 0);
    return true;
  }
  for (uint32_t k = 0; k < 4; ++k) {
    ProductionSlot& s = Slot(static_cast<int>(k));
    // Holds a cargo number only for messages from the two lists; the other branches do not use it.
    const uint8_t chosen = static_cast<uint8_t>(m->c & 0xFF);
    bool ours = true;
    if (m->a == kModeProduce + k) {
      s.primary = 1;
      s.inputs[0].cargo = kNoCargo;
    } else if (m->a == kModeConvert + k) {
      s.primary = 0;
      // A converting slot needs an input cargo, so cargo 7 is filled in when there is none; an
      // earlier choice is kept.
      if (s.inputs[0].cargo == kNoCargo) s.inputs[0].cargo = 7;
    } else if (m->a == kRate + k) {
      // The wide limits here are not the final ones: the refresh below brings the rate to 1..7, so
      // a typed 50 ends as 7.
      s.rate = static_cast<float>(EditorReadNumber(EditFieldText(Win(), kRate + k), 0, 99999));
    } else if (m->a == kCargoList + k) {
      // Only the list's own rows: none, or cargo 0..44.
      if (chosen == kNoCargo || chosen < kCargoChoices) s.output = chosen;
    } else if (m->a == kSecondList + k) {
      // No cargo (127) fails this test too, so the list cannot take the input cargo away.
      if (chosen < kCargoChoices) s.inputs[0].cargo = chosen;
    } else {
      ours = false;
    }
    if (ours) {
      // Each change goes through the refresh, which repairs dependent fields and switches the
      // controls to the new mode.
      MapSettingsRefreshProduction();
      return true;
    }
  }
  for (uint32_t k = 0; k < 4; ++k) {
    RobberGang& g = g_GameState.gangs[k];
    if (m->a == kGangName + k) {
      // Clears the whole field first, so that a shorter name leaves no letters of the old one
      // behind it.
      std::memset(g.name, 0, sizeof g.name);
      CopyBounded(g.name, EditFieldText(Win(), kGangName + k), sizeof g.name - 1);
      return true;
    }
    if (m->a == kGangYear + k) {
      int64_t v = EditorReadNumber(EditFieldText(Win(), kGangYear + k), -1, 100000);
      // Years before 1800 become 0, meaning none, and later ones stop at 2100: 1750 gives 0 and
      // 2500 gives 2100. The result fits the 16-bit field, and the edit field is then rewritten
      // from it.
      if (v < 1800) v = 0;
      if (v > 2100) v = 2100;
      g.first_year = static_cast<int16_t>(v);
      EditorSetNumber(Win(), kGangYear + k, 7, static_cast<double>(v), true);
      return true;
    }
  }
  return false;
}

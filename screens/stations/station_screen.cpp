/*
 * Shows the selected station as a background with building pictures on top, and turns the screen's
 * buttons into screen changes or game commands. g_StationShownBits holds the bits on display: the
 * builder fills it from the station without the purchase still pending, and the idle message later
 * adds that purchase with sound and dissolve. Renames and purchases are submitted as commands, so
 * the station record changes elsewhere. The builder must run again after the selection changes,
 * which StationScreenSelect takes care of.
 */
#include "screens/stations/station_screen.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "economy/company.h"
#include "engine/draw/bitmap.h"
#include "engine/sound/sfx.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "screens/dialogs/small_dialogs.h"
#include "screens/manager/screen_manager.h"
#include "screens/stations/station_buy.h"
#include "screens/stations/station_cargo_painter.h"
#include "screens/stations/station_pictures.h"
#include "sim/clock/sim_trace.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/stations/station.h"
#include "sim/stations/station_purchase.h"
#include "sim/trains/train.h"
#include "ui/controls/control_base.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/cursor.h"
#include "ui/ui_manager.h"
#include "ui/ui_messages.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

uint32_t g_StationShownBits = 0;

namespace {

constexpr int kHintStation = 7;
constexpr int32_t kTextNoTrain = 349, kTextNoCompany = 336;
constexpr const char* kPurchaseSound = "buybu61m.raw";
constexpr int kTransitionsOffWord = 29;

Window* ScreenWin() { return ScreenWindow(2); }

// A live station of the local company: the only kind the screen acts for.
Station* OwnStation(int32_t id) {
  Station* s = StationInService(id);
  if (!s || g_CurrentCompanyId <= 0 || s->owner != static_cast<uint32_t>(g_CurrentCompanyId)) return nullptr;
  return s;
}

// The station to draw. Ownership is not tested here, unlike in OwnStation, which guards the
// actions.
Station* Shown() {
  const int32_t id = g_SelectedStationId;
  if (id <= 0 || !StationIsLive(static_cast<uint32_t>(id))) return nullptr;
  Station* s = GetStation(static_cast<uint32_t>(id));
  return s->deleted ? nullptr : s;
}

void OkBox(int32_t text) { ShowMessageBox(GetText(text), 1); }

// Finds the sound by name without regard to case, comparing no more than the name field holds. The
// first match is played and its table index traced; without a match nothing happens.
void PlayPurchaseSound() {
  for (const SoundDesc& d : g_SoundDescs)
    if (d.name[0] && strncasecmp(d.name, kPurchaseSound, sizeof d.name) == 0) {
      SimTrace("StationPurchaseSound", static_cast<int32_t>(&d - g_SoundDescs));
      SfxPlay(&d, 0, 100, -1, 0);
      return;
    }
}

// The size and position are passed as zeros. A negative status means no status text, and a text of
// one character or less counts as none.
void AddPictureControl(Window* w, uint32_t id, int layer, const char* set, int32_t status) {
  const char* text = status >= 0 ? GetText(status) : nullptr;
  AddPicture(w, static_cast<uint16_t>(id), 0, 0, 0, 0, set, 0, layer, kStyleNoDragHandle | kStyleIgnoreClicks,
             text && std::strlen(text) > 1 ? text : nullptr);
}

// The next or previous station of the company in pool order, wrapping; 0
// when the walk comes back to the start.
int32_t Step(int32_t from, bool next) {
  if (!g_StationPool || from <= 0) return 0;
  uint32_t id = static_cast<uint32_t>(from);
  // The guard ends the walk after one step more than the pool has entries, even if the starting id
  // has left the pool and is never met again. With stations 3, 5 and 8, of which 5 is foreign,
  // next from 3 skips 5 and returns 8.
  for (uint32_t guard = PoolUsedCount(g_StationPool) + 1; guard > 0; --guard) {
    id = next ? PoolNextWrap(g_StationPool, id) : PoolPrevWrap(g_StationPool, id);
    if (!id || id == static_cast<uint32_t>(from)) return 0;
    if (OwnStation(static_cast<int32_t>(id))) return static_cast<int32_t>(id);
  }
  return 0;
}

void Rename() {
  Station* s = OwnStation(g_SelectedStationId);
  if (!s) return;
  CmdRenameStation c{};
  CommandInit(&c, kCmdRenameStation);
  c.station = static_cast<uint16_t>(s->id);
  const char* typed = EditTextOf(UiFindControl(kStationNameField));
  if (!typed) return;
  // strncpy leaves a name of 30 or more characters without a terminator, so the byte after the
  // last allowed one is set to zero below.
  std::strncpy(c.name, typed, kStationNameMax);
  c.name[kStationNameMax] = 0;
  // An unchanged name sends nothing.
  if (std::strncmp(c.name, s->name, sizeof s->name) == 0) return;
  CommandSubmit(&c.header);
}

// Nothing is changed here: the dialog leaves the chosen bits in StationBuyChosenBits and the
// command carries them. Only the id is kept across the dialog, since the pointer may be stale
// afterwards.
void Buy() {
  if (g_GameState.option_flags[kRuleStationImprovements] == 0) return OkBox(kTextStationRuleOff);
  Station* s = OwnStation(g_SelectedStationId);
  if (!s) return;
  const uint32_t id = s->id;
  if (!StationImprovementDialog(s)) return;
  // The world ran under the window: the station is looked up again, and
  // only a live station of the company gets the command.
  s = OwnStation(static_cast<int32_t>(id));
  if (!s || StationBuyChosenBits == 0) return;
  CmdBuyStationImprovements c{};
  CommandInit(&c, kCmdBuyStationImprovements);
  c.station = static_cast<int16_t>(id);
  c.improvements = StationBuyChosenBits;
  CommandSubmit(&c.header);
}

bool LiveOwnTrain(int32_t id) {
  if (id <= 0 || !TrainIsLive(static_cast<uint32_t>(id))) return false;
  return GetTrain(static_cast<uint32_t>(id))->owner == static_cast<uint32_t>(g_CurrentCompanyId);
}

// The selected train stays when it is a live train of the company;
// otherwise (none selected yet, as after loading a game, or one gone or of
// another company) the company's first train, or none.
void ToTrainScreen() {
  if (!LiveOwnTrain(g_SelectedTrainId)) {
    g_SelectedTrainId = 0;
    for (uint32_t id = g_TrainPool ? PoolFirst(g_TrainPool) : 0; id; id = PoolNext(g_TrainPool, id))
      if (LiveOwnTrain(static_cast<int32_t>(id))) {
        g_SelectedTrainId = static_cast<int32_t>(id);
        break;
      }
  }
  if (g_SelectedTrainId == 0) return OkBox(kTextNoTrain);
  SetScreen(3, 1);
}

void ToCompanyScreen() {
  const int32_t id = g_SelectedCompanyId;
  const bool live = id > 0 && CompanyIsLive(static_cast<uint32_t>(id));
  // A missing or dead selection becomes the first company in the pool, whether or not it is the
  // local one.
  if (!live) g_SelectedCompanyId = g_CompanyPool ? static_cast<int32_t>(PoolNthIndex(g_CompanyPool, 0)) : 0;
  if (g_SelectedCompanyId <= 0) return OkBox(kTextNoCompany);
  SetScreen(4, 1);
}

}  // namespace

// The old building pictures are deleted first, so the function can be called again at will without
// stacking duplicates. A bit's number fixes both its control and its status text: bit 14 becomes
// control 635 with text 1057.
void StationScreenShowBuildings() {
  Window* w = ScreenWin();
  if (!w) return;
  WindowDeleteControls(w, kStationPictureBase, kStationPictureBase + kStationPictureBits - 1, nullptr);
  Station* s = Shown();
  if (!s) return;
  const uint32_t bits = StationDisplayBits(s, g_StationShownBits);
  char name[40];
  // The pictures share layer -1, so the order of this table is the order in which they are added.
  // Bits with an empty name have no image and are skipped.
  for (uint8_t bit : kStationPictureOrder) {
    if (!(bits & (1u << bit)) || !kStationPictureNames[bit][0]) continue;
    StationPictureImageName(name, sizeof name, s, bit);
    AddPictureControl(w, kStationPictureBase + bit, -1, name, 1043 + bit);
  }
}

void StationScreenShowPictures() {
  Window* w = ScreenWin();
  if (!w) return;
  WindowDeleteControls(w, kStationBackground, kStationBackground, nullptr);
  Station* s = Shown();
  if (s) {
    char name[32];
    std::snprintf(name, sizeof name, "sdmbkg%d.imb", StationBackgroundNumber(s->scenery));
    // Layer -2 puts the background on a different layer from the buildings, which use -1, so
    // replacing the buildings alone leaves it in place.
    AddPictureControl(w, kStationBackground, -2, name, -1);
  }
  StationScreenShowBuildings();
}

// Rebuilds the whole picture for the current selection. The repaint hold covers the deleting and
// adding of controls, so no half-built picture is painted.
void StationScreenBuild() {
  Window* w = ScreenWin();
  if (!w) return;
  ++RepaintHoldCount;
  UiInvalidateScreen();
  Station* s = Shown();
  g_StationShownBits = 0;
  if (s) {
    // A station just placed shows its size being bought: the pending bit
    // joins the display copy at the first idle without a hold.
    const bool pending = PendingStationBuilding != 0;
    // The pending bits are masked out even if the station already has them. With improvements 12
    // and pending 8 the screen starts at 4, and AddStationBuilding later brings it to 12.
    g_StationShownBits = s->improvements & ~(pending ? PendingStationBuilding : 0u);
    WindowSendMessage(w, 128, kStationCargoPanel, reinterpret_cast<uintptr_t>(&StationCargoPanelDraw), 0);
    // One byte longer than the record's field, so a name that fills the field completely still
    // gets a terminator.
    char name[sizeof s->name + 1];
    std::memcpy(name, s->name, sizeof s->name);
    name[sizeof s->name] = 0;
    UiPostTextMessage(113, kStationNameField, name);
  } else {
    // One range covers the background, control 620, and the building pictures, 621 to 650, because
    // the ids are adjacent.
    WindowDeleteControls(w, kStationBackground, kStationPictureBase + kStationPictureBits - 1, nullptr);
  }
  if (s) StationScreenShowPictures();
  --RepaintHoldCount;
}

void StationScreenSelect(int32_t station) {
  if (station == g_SelectedStationId) return;
  g_SelectedStationId = station;
  ++RepaintHoldCount;
  StationScreenBuild();
  --RepaintHoldCount;
  UiUpdateScreen(1, 0);
}

// The order matters for the dissolve: the old picture is brought to the screen and captured, then
// the bits change and the new picture is captured, and only then does the transition run between
// the two. With transitions off, a nonzero settings word, one update replaces all of that.
void AddStationBuilding(uint32_t bits) {
  const bool transitions = GameSettingsWord(kTransitionsOffWord) == 0;
  if (transitions) {
    // Hidden before the first capture and shown after the dissolve, so the cursor is not part of
    // either picture.
    if (g_UiCursor) CursorHide(g_UiCursor, 0);
    UiUpdateScreen(1, 1);
    SnapshotBefore();
  }
  g_StationShownBits |= bits;
  StationScreenShowBuildings();
  PlayPurchaseSound();
  if (transitions) {
    UiUpdateScreen(0, 0);
    SnapshotAfter();
    SimTrace("DissolveTransition", 1000);
    DissolveTransition(1000);
    if (g_UiCursor) CursorShow(g_UiCursor, 0);
  } else {
    UiUpdateScreen(1, 0);
  }
}

int StationScreenProc(UiMessage* m) {
  switch (m->code) {
    case 0:
      if (PendingStationBuilding != 0 && RepaintHoldCount == 0) {
        // The pending bits are taken and cleared before the transition starts, so an idle message
        // handled meanwhile does not find them a second time.
        const uint32_t pending = PendingStationBuilding;
        PendingStationBuilding = 0;
        AddStationBuilding(pending);
      }
      ShowTutorialHint(kHintStation);
      return 1;
    case 202:
      // The name field reports the end of an edit.
      if (m->a != kStationNameField) return 1;
      Rename();
      return 0;
    case 203:
      // Buttons act when clicked (released over them).
      switch (m->a) {
        case kStationTrainButton: ToTrainScreen(); return 0;
        case kStationCompanyButton: ToCompanyScreen(); return 0;
        case kStationPlayerButton: SetScreen(5, 1); return 0;
        case kStationBuyButton: Buy(); return 0;
        case kStationPreviousButton:
        case kStationNextButton: {
          const int32_t to = Step(g_SelectedStationId, m->a == kStationNextButton);
          // Step returns 0 when the company has no other station; the screen then stays as it is.
          if (to) StationScreenSelect(to);
          return 0;
        }
        case kStationMapButton: SetScreen(1, 1); return 0;
        case kStationListButton: SetScreen(6, 1); return 0;
        default: return 1;
      }
    default: return 1;
  }
}

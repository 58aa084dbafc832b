/*
 * Runs a message box that edits a name, a biography and a portrait through one file-level working
 * copy. EditPlayerIdentityDialog fills that copy from a live player or from the settings, shows
 * the box, and writes the copy back only when the box returns the OK id. In between, the build
 * function reads the copy to create the controls and the filter updates it from their messages, so
 * the copy must be filled before the box opens. As there is one copy, two of these dialogs cannot
 * be open at once.
 */
#include "screens/players/player_identity.h"

#include <cstdio>
#include <cstring>

#include "economy/player.h"
#include "economy/player_edits.h"
#include "platform/core/language.h"
#include "scenario/settings.h"
#include "screens/dialogs/message_box.h"
#include "ui/controls/button.h"
#include "ui/controls/picture.h"
#include "ui/controls/text_edit.h"
#include "ui/ui_manager.h"
#include "ui/ui_repaint.h"
#include "ui/windows/window.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"

namespace {

constexpr int kOk = 102;
constexpr int kPortraits = 40;

// The working copies while the dialog is open.
struct Working {
  // The extra byte in both text buffers holds the terminator, so a full 30-character name still
  // ends in a zero.
  char name[kIdentityNameMax + 1];
  char biography[kIdentityBiographyMax + 1];
  int32_t index;  // 0-39: portrait index - 1; -1 the figure of nobody
};
Working g_Working;

// Accepts a source field that may have no terminator: strnlen stops at fromSize, and the precision
// limits the output to size - 1. With 31-byte buffers and a source full to the last byte, n is 31
// and 30 characters are copied.
void Copy(char* to, size_t size, const char* from, size_t fromSize) {
  const size_t n = strnlen(from, fromSize);
  std::snprintf(to, size, "%.*s", static_cast<int>(n < size ? n : size - 1), from);
}

// A stored portrait (1-40) as a working index. Portrait 0, the figure of
// nobody that goes with the first character's name, stays itself (as does a
// number beyond the set, shown as that figure), so the box shows the face the
// player has and OK alone does not hand it another character's.
int32_t IndexOf(uint32_t stored) { return PlayerPortraitShown(stored) - 1; }

void Label(Window* w, int x, int y, int lw, int lh, int32_t text) {
  TextEditDesc d{};
  ControlDescPlace(&d, 0, kControlTextEdit, 3, x, y, lw, lh);
  d.fontNumber = 2;
  d.textColour = 1;
  d.editable = 0;
  d.text = GetText(text);
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

// The text passed in is only the starting content. What the user types comes back through
// EditFieldCopy in the filter, which finds the field by this id.
void Field(Window* w, uint32_t id, int x, int y, int fw, int fh, int max, const char* text) {
  TextEditDesc d{};
  d.id = static_cast<uint16_t>(id);
  d.type = kControlTextEdit;
  d.layer = 4;
  d.x = static_cast<int16_t>(x);
  d.y = static_cast<int16_t>(y);
  d.w = static_cast<int16_t>(fw);
  d.h = static_cast<int16_t>(fh);
  d.imageColour = 0x7BDE;  // pale paper behind the typed text
  d.fontNumber = 2;
  d.textColour = 1;
  d.editable = 1;
  d.maxLength = static_cast<uint32_t>(max);
  d.text = text;
  if (TextEdit* e = EditCreate(nullptr, &d)) WindowAddControl(w, e);
}

// The pressed face is the frame after the normal one: 5 and 6 for back, 7 and 8 for forward.
void Arrow(Window* w, uint32_t id, int x, int y, int normal) {
  AddImageButton(w, static_cast<uint16_t>(id), x, y, 24, 24, "eagled.imb", static_cast<uint16_t>(normal),
                 static_cast<uint16_t>(normal + 1), nullptr, 4);
}

}  // namespace

void PlayerIdentityBoxBuild(Window* w, int x, int y, int width, int) {
  Label(w, 106, y + 10, 325, 12, 227);
  AddPicture(w, 0, 100, y + 26, 337, 31, "eagled.imb", 9, 3, kStyleIgnoreClicks);
  Field(w, kIdentityName, 106, y + 30, 325, 23, kIdentityNameMax, g_Working.name);
  Label(w, 106, y + 82, 325, 14, 2243);
  AddPicture(w, 0, 100, y + 98, 337, 127, "edextra.imb", 0, 3, kStyleIgnoreClicks);
  Field(w, kIdentityBiography, 106, y + 102, 325, 119, kIdentityBiographyMax, g_Working.biography);
  Label(w, x - 7, y + 284, 170, 37, 2244);
  // Frames are numbered like stored portraits, one above the working index, so index -1 shows
  // frame 0.
  AddPicture(w, kIdentityPortrait, 252, y + 254, 100, 100, "port_56.imb", g_Working.index + 1, 3,
             kStyleIgnoreClicks);
  Arrow(w, kIdentityPortraitBack, x + width - 100, y + 282, 5);
  Arrow(w, kIdentityPortraitForward, x + width - 70, y + 282, 7);
}

// Returns 0 for a message dealt with here and 1 for one the message box should go on to handle
// itself.
int PlayerIdentityBoxFilter(Window* w, UiMessage* m) {
  if (m->code == 202 && (m->a == kIdentityName || m->a == kIdentityBiography)) {
    if (m->a == kIdentityName)
      EditFieldCopy(w, kIdentityName, g_Working.name, sizeof g_Working.name);
    else
      EditFieldCopy(w, kIdentityBiography, g_Working.biography, sizeof g_Working.biography);
    return 0;
  }
  if (m->code == 203 && (m->a == kIdentityPortraitBack || m->a == kIdentityPortraitForward)) {
    // Adding 39 rather than subtracting 1 keeps the left side of % from going negative. Back from
    // 0 gives 39, and forward from 39 gives 80 % 40 = 0. From -1, back gives 38 and forward gives
    // 0, so after one arrow press the figure of nobody cannot be reached again.
    g_Working.index = (g_Working.index + (m->a == kIdentityPortraitBack ? kPortraits - 1 : kPortraits + 1)) % kPortraits;
    if (w) WindowSendMessage(w, 110, kIdentityPortrait, static_cast<uintptr_t>(g_Working.index + 1), 0);
    UiUpdateScreen(1, 0);
    return 0;
  }
  // OK takes what the fields hold, typed with or without Enter; a blank name
  // is refused over the box, which stays open on it.
  if (m->code == 203 && m->a == kOk) {
    EditFieldCopy(w, kIdentityName, g_Working.name, sizeof g_Working.name);
    EditFieldCopy(w, kIdentityBiography, g_Working.biography, sizeof g_Working.biography);
    // The refusal is a text number, with 0 meaning the name is accepted. Only the working copy has
    // changed by now, so a later Cancel still leaves the stored name alone.
    if (int32_t text = PlayerNameRefusal(g_Working.name)) {
      ShowMessageBox(GetText(text), 1);
      return 0;
    }
  }
  return 1;
}

int EditPlayerIdentityDialog(uint32_t id) {
  Player* player = nullptr;
  char* settings = g_GameSettings ? reinterpret_cast<char*>(g_GameSettings) : nullptr;
  if (id != 0) {
    player = LivePlayer(id);
    if (!PlayerIdentityEditAllowed(player, g_CurrentPlayerId)) return 0;
    Copy(g_Working.name, sizeof g_Working.name, player->name, sizeof player->name);
    Copy(g_Working.biography, sizeof g_Working.biography, player->biography, sizeof player->biography);
    g_Working.index = IndexOf(player->portrait);
  } else {
    // Without a settings block there is nothing to edit, so the box is not opened at all.
    if (!settings) return 0;
    Copy(g_Working.name, sizeof g_Working.name, settings + kSettingsPlayerName, kIdentityNameMax + 1);
    Copy(g_Working.biography, sizeof g_Working.biography, settings + kSettingsPlayerText, kIdentityBiographyMax + 1);
    // The settings are addressed as raw bytes, so the 16-bit number is copied out with memcpy,
    // which needs no alignment.
    uint16_t stored = 0;
    std::memcpy(&stored, settings + kSettingsPlayerCharacter, sizeof stored);
    g_Working.index = IndexOf(stored);
  }
  if (ShowMessageBox("", 2, -1, -1, nullptr, 0, 370, PlayerIdentityBoxBuild, PlayerIdentityBoxFilter) != kOk) return 0;
  if (id != 0) {
    // The world ran under the box: the player is looked up again.
    player = LivePlayer(id);
    // Permission is tested again too, since it may have changed while the box was open. This also
    // covers a player who is gone.
    if (!PlayerIdentityEditAllowed(player, g_CurrentPlayerId)) return 0;
    // The whole field is cleared first so that a shorter name leaves no tail of the old one
    // behind.
    std::memset(player->name, 0, sizeof player->name);
    std::memcpy(player->name, g_Working.name, strnlen(g_Working.name, kIdentityNameMax));
    std::memset(player->biography, 0, sizeof player->biography);
    std::memcpy(player->biography, g_Working.biography, strnlen(g_Working.biography, kIdentityBiographyMax));
    // Undoes IndexOf: -1 becomes 0 and 39 becomes 40, which fits the byte.
    player->portrait = static_cast<uint8_t>(g_Working.index + 1);
    return 1;
  }
  // The pointer is fetched again rather than trusted from before the box ran.
  settings = g_GameSettings ? reinterpret_cast<char*>(g_GameSettings) : nullptr;
  if (!settings) return 0;
  std::memset(settings + kSettingsPlayerName, 0, kIdentityNameMax + 1);
  std::memcpy(settings + kSettingsPlayerName, g_Working.name, strnlen(g_Working.name, kIdentityNameMax));
  std::memset(settings + kSettingsPlayerText, 0, kIdentityBiographyMax + 1);
  std::memcpy(settings + kSettingsPlayerText, g_Working.biography, strnlen(g_Working.biography, kIdentityBiographyMax));
  const uint16_t stored = static_cast<uint16_t>(g_Working.index + 1);
  std::memcpy(settings + kSettingsPlayerCharacter, &stored, sizeof stored);
  // Saving comes last, so the file receives the name, biography and portrait together.
  SaveSettings();
  return 1;
}

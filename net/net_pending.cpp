/*
 * Applies lobby messages to g_SessionRecord, the one record that the presets, the player limits,
 * the slots and the start all work on. LobbyRunPendingMessage checks a message before it changes
 * the record, and a changed set-up drops the ready marks, so the players must agree again to what
 * they will play. Where the map or the computer count changes, RebuildLobbySlots lays the slots
 * out anew and sets g_LobbySlotState, which must be 0 before a ready toggle is taken.
 * LobbyStartSequence starts the game from the same record; it does not ask LobbyAllReady, so its
 * caller has to.
 */
#include "net/net_pending.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/net_players.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/core/random.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "scenario/files/file_notices.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"

uint32_t g_LobbyChangeCount = 0;
int32_t g_LobbySlotState = 0;

namespace {

// Holds an id at most once, as a second ready message erases it. An id left by a departed player
// does not count, since LobbyAllReady walks the player table instead.
std::vector<uint32_t> g_ReadyIds;

struct Preset {
  uint8_t a, b, handicapA, handicapB;
};
// The last two rows give the same options byte, 2 | (2 << 3) = 18; only the handicaps tell them
// apart.
constexpr Preset kPresets[4] = {{0, 0, 9, 3}, {1, 1, 5, 5}, {2, 2, 3, 7}, {2, 2, 1, 9}};

// The player table is empty outside a network game, yet the local player still needs a slot.
int32_t Humans() { return std::max<int32_t>(1, NetGetPlayerCount()); }

}  // namespace

void LobbySetPreset(uint8_t preset) {
  SessionRecord& s = g_SessionRecord;
  s.preset = preset;
  if (preset < 4) {
    const Preset& p = kPresets[preset];
    // Bit 7 survives; bit 6 must go, because LobbyPresetCheck takes it for a departure from the
    // preset.
    s.options = static_cast<uint8_t>((s.options & 0x80) | p.a | (p.b << 3));
    s.handicap_a = p.handicapA;
    s.handicap_b = p.handicapB;
  }
  LobbyPresetCheck();
}

// Works one way only: values that happen to match a table row do not bring the preset back from 4.
void LobbyPresetCheck() {
  SessionRecord& s = g_SessionRecord;
  if (s.preset >= 4) return;
  const Preset& p = kPresets[s.preset];
  if ((s.options & 0x40) || s.handicap_a != p.handicapA || s.handicap_b != p.handicapB ||
      (s.options & 0x3F) != (p.a | (p.b << 3)))
    s.preset = 4;
}

bool LobbyCountsValid(int32_t humans, int32_t computers) {
  const uint8_t* l = g_SessionRecord.player_limits;
  return humans >= l[2] && humans <= l[3] && computers >= l[4] && computers <= l[5] && humans + computers >= l[0] &&
         humans + computers <= l[1];
}

bool LobbyPlayerReady(uint32_t id) { return std::find(g_ReadyIds.begin(), g_ReadyIds.end(), id) != g_ReadyIds.end(); }

bool LobbyAllReady() {
  const int32_t n = NetGetPlayerCount();
  if (n < 2) return true;
  for (int32_t i = 1; i <= n; ++i) {
    uint32_t id = 0;
    std::memcpy(&id, NetGetPlayer(i), 4);
    if (!LobbyPlayerReady(id)) return false;
  }
  return true;
}

void LobbyClearReady() { g_ReadyIds.clear(); }

void RebuildLobbySlots(int reset) {
  SessionRecord& s = g_SessionRecord;
  const int32_t humans = Humans();
  int32_t computers = s.computer_opponents;
  // The later clamps win. With 3 humans, 3 computers wanted, 1 to 3 allowed and a total of 2 to 4,
  // the total cuts the computers to 1. Too many humans for the map end at 0 computers, and the
  // check below then gives state 3.
  if (reset) {
    const uint8_t* l = s.player_limits;
    computers = std::min<int32_t>(std::max<int32_t>(computers, l[4]), l[5]);
    computers = std::min(computers, 32 - humans);
    computers = std::min<int32_t>(std::max<int32_t>(computers, l[0] - humans), l[1] - humans);
    computers = std::max(computers, 0);
    s.computer_opponents = static_cast<uint8_t>(computers);
  }
  g_LobbySlotState = LobbyCountsValid(humans, computers) ? 0 : 3;
  bool used[41] = {};
  for (int i = 0; i < 32; ++i) {
    SessionSlot& slot = s.slots[i];
    const bool human = i < humans, computer = !human && i < humans + computers;
    slot.human_index = static_cast<int8_t>(human ? i : -1);
    slot.computer_index = static_cast<int8_t>(computer ? i - humans : -1);
    slot.flags = (human || computer) ? kSessionSlotOccupied : 0;
    if (!(human || computer)) slot.character_row = 0;
    // Must come before the lookup, as used[] ends at row 40.
    if (slot.character_row > 40) slot.character_row = 0;
    // The first slot with a character keeps it; a later duplicate falls to 0 and draws again
    // below.
    if ((slot.flags & kSessionSlotOccupied) && slot.character_row && !used[slot.character_row])
      used[slot.character_row] = true;
    else
      slot.character_row = 0;
  }
  // A second pass, so that the kept characters of later slots are already marked and cannot be
  // drawn. Slot index and seed decide the draw, not the order in which messages arrived.
  for (int i = 0; i < humans + computers && i < 32; ++i) {
    SessionSlot& slot = s.slots[i];
    if (slot.character_row) continue;
    int free[40], count = 0;
    for (int row = 1; row <= 40; ++row)
      if (!used[row]) free[count++] = row;
    if (count == 0) break;
    slot.character_row = static_cast<uint8_t>(free[RandomFromSeed(s.seed + static_cast<uint32_t>(i), 0, count - 1)]);
    used[slot.character_row] = true;
  }
}

void LobbyRunPendingMessage(const GameCommand* c) {
  SessionRecord& s = g_SessionRecord;
  switch (c->type) {
    case kCmdLobbyPreset:
      if (c->size != sizeof(CmdLobbyPreset)) return;
      {
        const uint8_t p = reinterpret_cast<const CmdLobbyPreset*>(c)->preset;
        if (p > 4) return;
        LobbySetPreset(p);
      }
      LobbyClearReady();
      break;
    case kCmdLobbyAiCount: {
      if (c->size != sizeof(CmdLobbyAiCount)) return;
      const int32_t change = reinterpret_cast<const CmdLobbyAiCount*>(c)->change;
      const int32_t next = s.computer_opponents + change;
      if ((change != 1 && change != -1) || next < 0 || Humans() + next >= 32 || !LobbyCountsValid(Humans(), next))
        return;
      LobbyClearReady();
      s.computer_opponents = static_cast<uint8_t>(next);
      // No reset: the new count has just passed the limits, and occupied slots keep their
      // characters.
      RebuildLobbySlots(0);
      break;
    }
    case kCmdLobbyMapChoice: {
      if (c->size != sizeof(CmdLobbyMapChoice)) return;
      const uint8_t* choice = reinterpret_cast<const CmdLobbyMapChoice*>(c)->choice;
      // The title comes from a peer: it must name a file and stay terminated.
      char title[31];
      std::memcpy(title, choice, sizeof title);
      title[30] = 0;
      if (!SaveNameIsValid(title) || choice[31] > 1) return;
      LobbyClearReady();
      // This copies the raw choice, not the terminated title checked above, so the record's title
      // has to be ended again.
      std::memcpy(reinterpret_cast<uint8_t*>(&s) + 2, choice, 44);
      s.title[30] = 0;
      RebuildLobbySlots(1);
      break;
    }
    case kCmdLobbyOptions: {
      if (c->size != sizeof(CmdLobbyOptions)) return;
      const CmdLobbyOptions* o = reinterpret_cast<const CmdLobbyOptions*>(c);
      if (o->level_a > 2 || o->level_b > 2 || o->handicap_a < 1 || o->handicap_a > 9 || o->handicap_b < 1 ||
          o->handicap_b > 9)
        return;
      // Each level takes three bits: level_a 2 and level_b 1 give 2 | 8 = 10. The top two bits
      // stay.
      s.options = static_cast<uint8_t>((s.options & 0xC0) | o->level_a | (o->level_b << 3));
      s.handicap_a = o->handicap_a;
      s.handicap_b = o->handicap_b;
      LobbyClearReady();
      LobbyPresetCheck();
      break;
    }
    case kCmdLobbySession: {
      if (c->size != sizeof(CmdLobbySession)) return;
      SessionRecord r;
      // Checked in a local copy, so that a refused record leaves the current one whole. An empty
      // title passes, meaning no file is chosen yet.
      std::memcpy(&r, reinterpret_cast<const CmdLobbySession*>(c)->session, sizeof r);
      r.title[30] = 0;
      if ((r.title[0] && !SaveNameIsValid(r.title)) || r.saved_game > 1 || r.preset > 4 || r.handicap_a < 1 ||
          r.handicap_a > 9 || r.handicap_b < 1 || r.handicap_b > 9)
        return;
      s = r;
      LobbyClearReady();
      LobbyPresetCheck();
      // The computer count and the characters were not checked above; the reset brings them into
      // range.
      RebuildLobbySlots(1);
      break;
    }
    case kCmdLobbyReady: {
      if (c->size != sizeof(CmdLobbyReady)) return;
      const uint32_t id = reinterpret_cast<const CmdLobbyReady*>(c)->player;
      if (!NetFindPlayer(id) || g_LobbySlotState != 0) return;
      auto at = std::find(g_ReadyIds.begin(), g_ReadyIds.end(), id);
      if (at == g_ReadyIds.end())
        g_ReadyIds.push_back(id);
      else
        g_ReadyIds.erase(at);
      break;
    }
    default:
      return;
  }
  // Refused messages have returned before this point, so the count moves only for applied ones.
  ++g_LobbyChangeCount;
}

bool LobbyStartSequence() {
  SessionRecord& s = g_SessionRecord;
  char title[31];
  std::memcpy(title, s.title, sizeof title);
  title[30] = 0;
  InGameFlag = 1;
  SetRandomSeed(s.seed);
  bool started;
  if (s.saved_game) {
    if (g_FileNotices.setEditorMode) g_FileNotices.setEditorMode(0);
    started = LoadGame(title, 0);
  } else {
    started = StartScenario(title);
    if (started) g_GameFileHeader.campaign_game = 0;
  }
  // Done after a failed start too, so the players have to toggle ready again before another try.
  LobbyClearReady();
  ++g_LobbyChangeCount;
  // A file that could not be started leaves the lobby running its messages;
  // a start with no file chosen goes into the game as the start always did.
  if (!started && title[0]) InGameFlag = 0;
  return started || !title[0];
}

/*
 * Keeps the set-up of a game, g_SessionRecord, while players gather, and changes it through
 * commands. RunLobbyMessages takes each command off the queue and LobbyRunMessage checks it,
 * applies it and counts the change. A new file or a new number of computers leads to
 * RebuildLobbySlots, which places humans and computers in the 32 slots and then gives them
 * characters. The start table must be read before the slots are rebuilt, because positions and
 * characters come from it. A start command ends the run, and the start sequence follows once the
 * queue loop is over.
 */
#include "net/lobby.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "net/lobby_files.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/session_record.h"
#include "platform/core/random.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "sim/commands/command_sender.h"
#include "world/state/view_notify.h"

uint32_t g_LobbyChangeCount = 0;
// 0 lets players switch their ready mark; 3 means the players could not be placed, and
// kCmdLobbyReady is then refused.
int32_t g_LobbySlotState = 0;
LobbyStartTable g_LobbyStartTable;

namespace {

// Empty when no title is chosen or no file here has the record's checksum.
std::string g_FileName;

struct Preset {
  uint8_t a, b, handicapA, handicapB;
};
// The first two values go into the options byte, at bits 0 to 2 and 3 to 5: the third row gives 2
// | (2 << 3) = 18, with handicaps 3 and 7. Preset 4 has no row and means custom.
constexpr Preset kPresets[4] = {{0, 0, 9, 3}, {1, 1, 5, 5}, {2, 2, 3, 7}, {2, 2, 1, 9}};

// The flag counts too, so a network session with just one player in it still follows the network
// rules.
bool InNetwork() { return NetGetPlayerCount() > 1 || g_NetworkActive; }
int32_t Humans() { return std::max<int32_t>(1, NetGetPlayerCount()); }

// A title from a peer names one file: terminated, and a valid file name
// component (or empty: no file chosen).
bool TitleIsSafe(const char* title) {
  // Reads up to the NUL, so callers first make sure there is one. Separators, control characters
  // and a leading dot are refused; the unsigned cast lets bytes above 127 pass where char is
  // signed.
  if (!title[0]) return true;
  for (const char* c = title; *c; ++c)
    if (*c == '/' || *c == '\\' || static_cast<unsigned char>(*c) < 32 || *c == 127) return false;
  return title[0] != '.';
}

// A session record from a peer, checked whole before it is taken.
bool SessionRecordValid(const SessionRecord& r) {
  // The search for the NUL must come first, since TitleIsSafe reads until it finds one.
  if (std::memchr(r.title, 0, sizeof r.title) == nullptr || !TitleIsSafe(r.title)) return false;
  if (r.saved_game > 1 || r.preset > 4 || r.handicap_a < 1 || r.handicap_a > 9 || r.handicap_b < 1 ||
      r.handicap_b > 9 || (r.options & 7) > 2 || ((r.options >> 3) & 7) > 2 || r.computer_opponents > 31)
    return false;
  // Three pairs of least and most: all players, humans, computers. The largest total may not pass
  // the 32 slots.
  const uint8_t* l = r.player_limits;
  if (l[0] > l[1] || l[2] > l[3] || l[4] > l[5] || l[1] > 32) return false;
  for (const SessionSlot& s : r.slots) {
    if (s.character_row > 40) return false;
    // Only an occupied slot's indices name anyone: a set-up whose slots were
    // never placed (no map yet) keeps zeros there, and its seed must still
    // reach every machine.
    if (!(s.flags & kSessionSlotOccupied)) continue;
    // A negative index means no human in the slot and passes; any other must be below the number
    // of players, counted as at least one.
    if (s.human_index >= kNetMaxPlayers || (s.human_index >= 0 && s.human_index >= std::max(1, NetGetPlayerCount())))
      return false;
    if (s.computer_index >= 0 && s.computer_index >= r.computer_opponents) return false;
  }
  return true;
}

// The file of the record, found by checksum, and its start table.
void FindChosenFile() {
  // The table is emptied before the read, so a file that is not found cannot leave the former
  // map's positions in use.
  const SessionRecord& s = g_SessionRecord;
  g_FileName = s.title[0] ? FindGameFileByChecksum(s.file_checksum, s.saved_game) : std::string();
  g_LobbyStartTable = LobbyStartTable();
  if (!g_FileName.empty()) LobbyReadStartTable(g_FileName.c_str(), s.saved_game, &g_LobbyStartTable);
}

void Changed() { ++g_LobbyChangeCount; }

}  // namespace

// The pointer holds until g_FileName next changes, so do not keep it while lobby commands run.
const char* LobbyFileName() { return g_FileName.c_str(); }

// Keeps only the top bit of the options: 0xC9 with preset 0 becomes 0x80. Preset 4 leaves options
// and handicaps as they are.
void LobbySetPreset(uint8_t preset) {
  SessionRecord& s = g_SessionRecord;
  s.preset = preset;
  if (preset < 4) {
    const Preset& p = kPresets[preset];
    s.options = static_cast<uint8_t>((s.options & 0x80) | p.a | (p.b << 3));
    s.handicap_a = p.handicapA;
    s.handicap_b = p.handicapB;
  }
  LobbyPresetCheck();
}

// Works one way: a record that no longer matches its preset becomes custom, but a custom one is
// never turned back into a preset. Preset 1 needs option bits 1 | (1 << 3) = 9, handicaps of 5 and
// bit 0x40 clear.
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

bool LobbyPlayerReady(uint32_t id) {
  const NetPlayer* p = NetPlayerById(id);
  return p && (p->flags & kLobbyReady);
}

// With fewer than two players there is nobody to wait for. Player records are numbered from 1.
bool LobbyAllReady() {
  const int32_t n = NetGetPlayerCount();
  if (n < 2) return true;
  for (int32_t i = 1; i <= n; ++i)
    if (!(NetPlayerRecord(i)->flags & kLobbyReady)) return false;
  return true;
}

void LobbyClearReady() {
  for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) NetPlayerRecord(i)->flags &= static_cast<uint8_t>(~kLobbyReady);
}

void LobbyAddAi() {
  SessionRecord& s = g_SessionRecord;
  // Humans and computers together stay below 32: with one human, a thirtieth computer is taken and
  // the next refused.
  if (Humans() + s.computer_opponents + 1 >= 32) return;
  ++s.computer_opponents;
  RebuildLobbySlots(0);
}

void LobbyRemoveAi() {
  SessionRecord& s = g_SessionRecord;
  if (s.computer_opponents == 0) return;
  --s.computer_opponents;
  RebuildLobbySlots(0);
}

// Collects the rows from 1 to 40 that no occupied slot uses, held to those the map allows. If none
// of these is left, any unused row will do; 0 means there is none. The draw uses the record's
// seed.
uint8_t LobbyPickCharacter() {
  const SessionRecord& s = g_SessionRecord;
  bool used[41] = {};
  for (const SessionSlot& slot : s.slots)
    if ((slot.flags & kSessionSlotOccupied) && slot.character_row <= 40) used[slot.character_row] = true;
  // A table that allows no row at all counts as no restriction.
  const bool mapAllows = g_LobbyStartTable.known &&
                         std::any_of(g_LobbyStartTable.allowed + 1, g_LobbyStartTable.allowed + 41, [](uint8_t a) { return a != 0; });
  int free[40], count = 0;
  for (int row = 1; row <= 40; ++row)
    if (!used[row] && (!mapAllows || g_LobbyStartTable.allowed[row])) free[count++] = row;
  if (count == 0 && mapAllows)
    for (int row = 1; row <= 40; ++row)
      if (!used[row]) free[count++] = row;
  if (count == 0) return 0;
  return static_cast<uint8_t>(free[RandomFromSeed(s.seed, 0, count - 1)]);
}

// With fromMap, the map's rows first replace those of all slots, cut to 40. What follows touches
// occupied slots only.
void LobbyAssignCharacters(int fromMap) {
  SessionRecord& s = g_SessionRecord;
  if (fromMap && g_LobbyStartTable.known)
    for (int i = 0; i < 32; ++i) s.slots[i].character_row = std::min<uint8_t>(g_LobbyStartTable.character[i], 40);
  const bool network = InNetwork();
  for (int i = 0; i < 32; ++i) {
    SessionSlot& slot = s.slots[i];
    if (!(slot.flags & kSessionSlotOccupied)) continue;
    // In a network game the row comes from the slot number, without a draw: slot 5 gets row 6.
    // Computers get it even over the map's choice, humans only when they have none.
    if (network) {
      if (!slot.character_row || slot.computer_index >= 0) slot.character_row = static_cast<uint8_t>(i + 1);
    } else if (!slot.character_row) {
      // Stored at once, so the next pick sees this row as used.
      slot.character_row = LobbyPickCharacter();
    }
  }
}

namespace {

// Single player: each index without a slot goes to the first start position
// the table enables, in three passes: a free one meant for its kind, any
// free one, any without a player of its kind.
bool PlaceSinglePlayer(int32_t humans, int32_t computers) {
  SessionRecord& s = g_SessionRecord;
  const LobbyStartTable& t = g_LobbyStartTable;
  auto enabled = [&](int i) { return !t.known || t.enabled[i]; };
  auto meant = [&](int i, bool human) { return !t.known || (human ? t.forHuman[i] : t.forComputer[i]); };
  // A placement in the last pass may push out a player of the other kind, who then needs a new
  // slot. Rounds repeat until one changes nothing; after 99 the placing counts as failed.
  for (int round = 0; round < 99; ++round) {
    bool changed = false;
    for (SessionSlot& slot : s.slots) {
      if (!(slot.flags & kSessionSlotOccupied)) continue;
      // Frees the slots of players beyond the present counts; the others keep their positions.
      if (slot.human_index >= humans || slot.computer_index >= computers) {
        slot = SessionSlot{0, -1, -1, 0};
        changed = true;
      }
    }
    for (int kind = 0; kind < 2; ++kind) {
      const bool human = kind == 0;
      const int32_t count = human ? humans : computers;
      for (int32_t index = 0; index < count; ++index) {
        bool has = false;
        for (const SessionSlot& slot : s.slots)
          if ((slot.flags & kSessionSlotOccupied) && (human ? slot.human_index : slot.computer_index) == index) has = true;
        if (has) continue;
        int at = -1;
        for (int pass = 0; pass < 3 && at < 0; ++pass)
          for (int i = 0; i < 32 && at < 0; ++i) {
            const SessionSlot& slot = s.slots[i];
            const bool occupied = slot.flags & kSessionSlotOccupied;
            const bool ofKind = occupied && (human ? slot.human_index : slot.computer_index) >= 0;
            if (!enabled(i)) continue;
            // By the last pass no enabled position is free, so the slot taken holds the other
            // kind. A computer pushed out by a human is placed again later in this round, a human
            // pushed out by a computer in the next.
            if ((pass == 0 && !occupied && meant(i, human)) || (pass == 1 && !occupied) || (pass == 2 && !ofKind)) at = i;
          }
        // Every enabled position already holds a player of this kind.
        if (at < 0) return false;
        SessionSlot& slot = s.slots[at];
        // The character row is left alone, so a position keeps its character when its player
        // changes.
        slot.human_index = static_cast<int8_t>(human ? index : -1);
        slot.computer_index = static_cast<int8_t>(human ? -1 : index);
        slot.flags = kSessionSlotOccupied;
        changed = true;
      }
    }
    if (!changed) return true;
  }
  return false;
}

}  // namespace

// A network game fills the slots in order and ignores reset. A game alone keeps players where they
// are unless reset asks for a fresh start.
void RebuildLobbySlots(int reset) {
  SessionRecord& s = g_SessionRecord;
  const uint8_t* l = s.player_limits;
  const int32_t humans = Humans();
  int32_t computers = s.computer_opponents;
  if (InNetwork()) {
    // The slots stay as they were; only the state tells that the number of humans does not suit
    // the map.
    if (humans < l[2] || humans > l[3]) {
      g_LobbySlotState = 3;
      return;
    }
    g_LobbySlotState = 0;
    // Fits the computers to the total the map wants. With totals of 4 to 8, two humans and no
    // computers get 2 computers; three humans and 10 computers are cut to 5.
    computers = std::min<int32_t>(computers, std::max<int32_t>(0, l[1] - humans));
    computers = std::max<int32_t>(computers, l[0] - humans);
    computers = std::min(computers, 32 - humans);
    s.computer_opponents = static_cast<uint8_t>(std::max(computers, 0));
    computers = s.computer_opponents;
    // Humans come first, computers right after: two humans and three computers take slots 0 to 1
    // and 2 to 4, the latter with computer indices 0 to 2.
    for (int i = 0; i < 32; ++i) {
      SessionSlot& slot = s.slots[i];
      const bool human = i < humans, computer = !human && i < humans + computers;
      slot.human_index = static_cast<int8_t>(human ? i : -1);
      slot.computer_index = static_cast<int8_t>(computer ? i - humans : -1);
      slot.flags = (human || computer) ? kSessionSlotOccupied : 0;
      if (!(human || computer)) slot.character_row = 0;
    }
    LobbyAssignCharacters(1);
    return;
  }
  if (reset) {
    // The total is applied last, so it wins over the computers' own range. One human with 9
    // computers, where 1 to 7 computers and 2 to 4 players are allowed, gives 7 and then 3.
    computers = std::min<int32_t>(std::max<int32_t>(computers, l[4]), l[5]);
    computers = std::min(computers, 32 - humans);
    computers = std::min<int32_t>(std::max<int32_t>(computers, l[0] - humans), l[1] - humans);
    computers = std::max(computers, 0);
    s.computer_opponents = static_cast<uint8_t>(computers);
  }
  g_LobbySlotState = 0;
  // Counts outside the map's ranges leave the slots untouched.
  if (computers < l[4] || computers > l[5] || humans < l[2] || humans > l[3]) return;
  if (reset)
    for (SessionSlot& slot : s.slots) slot = SessionSlot{0, -1, -1, 0};
  if (!PlaceSinglePlayer(humans, computers)) {
    g_LobbySlotState = 3;
    return;
  }
  // The map's characters are copied only on a reset; otherwise rows already held stay.
  LobbyAssignCharacters(reset);
}

// Only guests report; the host is marked as having the file when the map choice is carried out.
// Bit 0 tells a saved game, bit 1 that the file is here, so a saved game that was found sends 3.
void LobbySendPlayerState(uint32_t checksum, int savedGame) {
  if (!g_NetworkActive || NetIsHost()) return;
  CmdLobbyPlayerState c{};
  CommandInit(&c, kCmdLobbyPlayerState);
  c.player = NetGetOwnPlayerId();
  c.file_checksum = checksum;
  const bool has = !FindGameFileByChecksum(checksum, savedGame).empty();
  c.bits = static_cast<uint8_t>((savedGame ? 1 : 0) | (has ? 2 : 0));
  CommandSubmit(&c.header);
}

// Each case checks the command's size before reading its fields. A refused command returns early
// and leaves the change count alone; an accepted one breaks out and reaches Changed.
void LobbyRunMessage(const GameCommand* c) {
  SessionRecord& s = g_SessionRecord;
  switch (c->type) {
    case kCmdPlayerLeft:
      if (c->size != sizeof(CmdPlayerLeft)) return;
      NetRemovePlayer(reinterpret_cast<const CmdPlayerLeft*>(c)->player);
      break;
    case kCmdLobbyPreset: {
      if (c->size != sizeof(CmdLobbyPreset)) return;
      const uint8_t p = reinterpret_cast<const CmdLobbyPreset*>(c)->preset;
      if (p > 4) return;
      LobbySetPreset(p);
      LobbyClearReady();
      break;
    }
    case kCmdLobbyAiCount: {
      if (c->size != sizeof(CmdLobbyAiCount)) return;
      const int32_t change = reinterpret_cast<const CmdLobbyAiCount*>(c)->change;
      // The new count is tested in full before the ready marks are cleared, so a refused step
      // disturbs nobody.
      const int32_t next = s.computer_opponents + change;
      if ((change != 1 && change != -1) || next < 0 || Humans() + next >= 32 || !LobbyCountsValid(Humans(), next))
        return;
      LobbyClearReady();
      if (change > 0)
        LobbyAddAi();
      else
        LobbyRemoveAi();
      break;
    }
    case kCmdLobbyMapChoice: {
      if (c->size != sizeof(CmdLobbyMapChoice)) return;
      const uint8_t* choice = reinterpret_cast<const CmdLobbyMapChoice*>(c)->choice;
      char title[31];
      std::memcpy(title, choice, sizeof title);
      // The title comes from a peer: it must name one file and stay terminated.
      if (!std::memchr(title, 0, sizeof title) || !TitleIsSafe(title) || choice[31] > 1) return;
      // The six limits follow the same pair rules as in SessionRecordValid, and are tested before
      // anything is copied.
      const uint8_t* l = choice + 38;
      if (l[0] > l[1] || l[2] > l[3] || l[4] > l[5] || l[1] > 32) return;
      LobbyClearReady();
      // Overwrites 44 bytes of the record from offset 2; the two bytes before them and all that
      // follows keep their values.
      std::memcpy(reinterpret_cast<uint8_t*>(&s) + 2, choice, 44);
      // The host chose the file, so it has it; the others say again.
      for (int32_t i = 1; i <= NetGetPlayerCount(); ++i) {
        NetPlayer* p = NetPlayerRecord(i);
        if (static_cast<int32_t>(p->id) == NetGetHostId())
          p->flags |= kLobbyStateKnown | kLobbyHasFile;
        else
          p->flags &= static_cast<uint8_t>(~kLobbyStateKnown);
      }
      // Must come after the copy, whose checksum it looks up, and before RebuildLobbySlots, which
      // reads the start table.
      FindChosenFile();
      LobbySendPlayerState(s.file_checksum, s.saved_game);
      RebuildLobbySlots(1);
      break;
    }
    case kCmdLobbySession: {
      if (c->size != sizeof(CmdLobbySession)) return;
      SessionRecord r;
      // Checked in a local copy, so that a bad record leaves the present one whole.
      std::memcpy(&r, reinterpret_cast<const CmdLobbySession*>(c)->session, sizeof r);
      if (!SessionRecordValid(r)) return;
      s = r;
      LobbyClearReady();
      // A record whose options differ from its preset shows as custom.
      LobbyPresetCheck();
      FindChosenFile();
      RebuildLobbySlots(1);
      LobbySendPlayerState(s.file_checksum, s.saved_game);
      break;
    }
    case kCmdLobbyOptions: {
      if (c->size != sizeof(CmdLobbyOptions)) return;
      const CmdLobbyOptions* o = reinterpret_cast<const CmdLobbyOptions*>(c);
      if (o->level_a > 2 || o->level_b > 2 || o->handicap_a < 1 || o->handicap_a > 9 || o->handicap_b < 1 ||
          o->handicap_b > 9)
        return;
      // Keeps the top two bits: 0x80 with levels 2 and 1 becomes 0x80 | 2 | 8 = 0x8A. If bit 0x40
      // is set, LobbyPresetCheck then makes the preset custom.
      s.options = static_cast<uint8_t>((s.options & 0xC0) | o->level_a | (o->level_b << 3));
      s.handicap_a = o->handicap_a;
      s.handicap_b = o->handicap_b;
      LobbyClearReady();
      LobbyPresetCheck();
      break;
    }
    case kCmdLobbyReady: {
      if (c->size != sizeof(CmdLobbyReady)) return;
      NetPlayer* p = NetPlayerById(reinterpret_cast<const CmdLobbyReady*>(c)->player);
      if (!p || g_LobbySlotState != 0) return;
      // The same command sets and takes back the mark, so carrying it out twice changes nothing in
      // the end.
      p->flags ^= kLobbyReady;
      break;
    }
    case kCmdLobbyPlayerState: {
      if (c->size != sizeof(CmdLobbyPlayerState)) return;
      const CmdLobbyPlayerState* m = reinterpret_cast<const CmdLobbyPlayerState*>(c);
      NetPlayer* p = NetPlayerById(m->player);
      // A state for another file is stale: it must not mark the player.
      if (!p || m->file_checksum != s.file_checksum || (m->bits & 1) != s.saved_game) return;
      // The old file mark is dropped first, so a player who no longer has the file loses it.
      p->flags = static_cast<uint8_t>((p->flags & ~kLobbyHasFile) | kLobbyStateKnown | ((m->bits & 2) ? kLobbyHasFile : 0));
      break;
    }
    default:
      return;
  }
  Changed();
}

void RunLobbyMessages() {
  static bool running = false;
  // A call made while a command is being carried out returns at once; the outer loop takes
  // whatever is queued.
  if (running) return;
  running = true;
  bool start = false;
  const uint32_t changes = g_LobbyChangeCount;
  {
    // Lasts to the end of the block, so the hold is gone before the screen update below.
    RepaintHold hold;
    while (const GameCommand* c = CommandQueueFirst()) {
      const uint32_t type = c->type;
      // Every machine keeps to the senders' rules as the host did; alone,
      // every command is this machine's own.
      if (NetGetPlayerCount() > 1 && !CommandActsForSender(c, CommandQueueFirstOrigin())) {
        CommandQueuePopFirst();
        continue;
      }
      if (type == kCmdLobbyStart) {
        // Commands behind the start stay in the queue. The start itself waits until the loop, the
        // hold and the running mark are done with.
        CommandQueuePopFirst();
        start = true;
        break;
      }
      LobbyRunMessage(c);
      // Popped only now, because c points at the queue's first command while LobbyRunMessage reads
      // it.
      CommandQueuePopFirst();
    }
  }
  running = false;
  if (g_LobbyChangeCount != changes) g_ViewNotify.NetLobbyChanged();
  g_ViewNotify.UiUpdateScreen(1, 0);
  if (start) LobbyStartSequence();
}

// Submits the whole record as one command; where it is carried out, it must pass
// SessionRecordValid like any other.
void LobbyBroadcastSession() {
  CmdLobbySession c{};
  CommandInit(&c, kCmdLobbySession);
  static_assert(sizeof c.session == sizeof g_SessionRecord, "the command carries the whole record");
  std::memcpy(c.session, &g_SessionRecord, sizeof c.session);
  CommandSubmit(&c.header);
}

// The lobby: setting up a game before it starts. Every change of the set-up
// (the session record) is a lobby message, a game command of types 1..9 run
// by RunLobbyMessages on every machine in the same order, checked as it runs.
#pragma once
#include <cstdint>

#include "world/state/net_queries.h"

struct GameCommand;

// Flags of a network player's record that the lobby keeps.
constexpr uint8_t kLobbyFileSent = 0x08;     // the host sent it the file
constexpr uint8_t kLobbyAtBarrier = 0x10;    // it reached the barrier
constexpr uint8_t kLobbyHasFile = 0x20;      // it holds the chosen file
constexpr uint8_t kLobbyStateKnown = 0x40;   // its file state arrived
constexpr uint8_t kLobbyReady = 0x80;        // it toggled ready

// Counts the lobby changes run so far: the set-up screen shows the set-up
// again when it moves.
extern uint32_t g_LobbyChangeCount;
// The validity of the slots: 0 valid, 3 the players do not fit the map.
extern int32_t g_LobbySlotState;
// The name (no extension) under which this machine holds the chosen file,
// found by its checksum; "" while it holds none.
const char* LobbyFileName();

// One lobby message as RunLobbyMessages runs it, after the sender rules:
// each is checked as it runs, on every machine, and one out of its range
// changes nothing. The start message is not run here (see
// LobbyStartSequence).
void LobbyRunMessage(const GameCommand* command);
// The difficulty percentage of the set-up options of the session record
// (levels A and B, the computer count and both handicaps).
int32_t ComputeLobbyDifficulty();
// Hands the current session record to every player as game command 5.
void LobbyBroadcastSession();

// The preset byte and the options and handicaps it implies; 4 keeps them.
void LobbySetPreset(uint8_t preset);
// Makes the preset 4 (custom) when the options or handicaps differ from it.
void LobbyPresetCheck();
// Humans and computers within the chosen map's limits.
bool LobbyCountsValid(int32_t humans, int32_t computers);
// Every player ready: alone always; in a session every player's flag 0x80.
bool LobbyAllReady();
bool LobbyPlayerReady(uint32_t id);
void LobbyClearReady();
// One computer more (while humans and computers stay below 32) or less
// (while there is one); each rebuilds the slots.
void LobbyAddAi();
void LobbyRemoveAi();
// Places the players into the map's start positions (see the state in
// g_LobbySlotState) and gives them characters.
void RebuildLobbySlots(int reset);
// Gives every occupied slot without a character one (fromMap: first the
// map's own start table's characters).
void LobbyAssignCharacters(int fromMap);
// A character row 1..40 for a single-player slot: one not yet used by an
// occupied slot and allowed by the map, drawn from the session seed; 0 when
// every row is used.
uint8_t LobbyPickCharacter();
// A client tells everyone whether it holds the file of that checksum and
// kind (lobby message 9).
void LobbySendPlayerState(uint32_t checksum, int savedGame);

// The start sequence of lobby message 6 on this machine: the file sent to
// the peers lacking it, the game seed from the record, then the map started
// or the saved game loaded (with the barrier). False when it could not
// start: in a network game the session is then ended on this machine with
// the reason shown; alone the lobby goes on.
bool LobbyStartSequence();

// The barrier of loading: with at least two players, waits until every
// player has reached it. Each wait ends after 90 s without progress: the
// host drops the players holding it up, a client leaves.
void WaitForAllPeers();
// The host sends the chosen file to every player lacking it; false when the
// file is not here (the game then does not start).
bool SendFileToPeers();
// A client waits for the chosen file; false when it did not come.
bool WaitForFile();

// The chosen map's start table, as the lobby places players: for each of
// the 32 positions the character it names, whether it is enabled and for
// which kind of player it is meant, and the 41 character rows the map
// allows. Read from the file found by checksum (lobby_files.h) when a map
// is chosen; unknown, every position takes anyone and every row is allowed.
struct LobbyStartTable {
  uint8_t character[32] = {};
  uint8_t enabled[32] = {};
  uint8_t forHuman[32] = {};
  uint8_t forComputer[32] = {};
  uint8_t allowed[41] = {};
  bool known = false;
};
extern LobbyStartTable g_LobbyStartTable;

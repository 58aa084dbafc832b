// What the world, the simulation and the companies ask of network play. They
// lie below it, so it is declared here, in their own layer, and the network
// layer answers it (net/); its headers include this one.
#pragma once
#include <cstdint>

// The players (net_players.cpp).
// Number of network players; 0 outside network play.
int32_t NetGetPlayerCount();
// The record of network player n (from 1): its first word is the player id;
// null outside 1..count.
const uint8_t* NetGetPlayer(int32_t n);
// The record with that id, or null.
const uint8_t* NetFindPlayer(uint32_t id);
uint32_t NetGetOwnPlayerId();
// Removes the first record with that id (nothing when there is none), with
// everything pending to and held from it; on the set-up screen the lobby is
// told, in a game the computer takes over the player's Player records and the
// departure is announced (text 2319).
void NetRemovePlayer(uint32_t id);

// The session (net_session.cpp).
// The hosted session id: non-zero while this machine hosts.
uint32_t NetIsHost();
// The host id of the current session entry; -1 while the current session is
// not in the list.
int32_t NetGetHostId();
// Leaves and closes the session: tells the others, frees everything.
void NetClose();
// Network housekeeping, driven by the idle pump: the transport poll, the
// host's batch, the delivery timers, keep-alives, probes and drops.
void NetPoll();
// Every 5000 ms stamps the players' ping times and broadcasts a ping.
void NetPingAll();
// The synchronisation record of a day end (net_synch.cpp).
void NetSendSynchRecord();
// Set while the host's history of world digests is in use; cleared when the
// session closes and by a resynchronisation (game command 43), so that the
// next check starts a fresh history.
extern int32_t g_NetSynchHistoryValid;

// Messages (net_message.cpp): the two that carry game commands.
// Destination meaning every other machine of the session.
constexpr uint32_t NetBroadcast = 0x7FFFFFCF;
constexpr uint32_t kNetMessageCommand = 7;  // one game command, client to host
constexpr uint32_t kNetMessageBatch = 8;    // a command batch, host to all
// Sends a message to one player or to NetBroadcast, in
// packets over the open transport; nothing is sent outside a session.
void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length);
// Acts on one complete message from sender (-1: an address of no player),
// which came from address (0 when delivered inside this machine). A message
// is a stranger's input: a body of the wrong length, a join from a player's
// address for another id, a reply nobody asked for or a host change nobody
// may make is dropped, and logged once per sender. Game commands are taken
// only by the host and only when their sender may send them; batches only
// from the host. The synch record, the file and the barrier marks (15..19)
// are taken from players only.
void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length, uint32_t address = 0);

// The lobby (lobby.cpp): runs the queued lobby commands (types 1..9) in
// order; the start command ends the pass. Re-entry does nothing.
void RunLobbyMessages();

// Chat and typed commands (chat.cpp).
// Removes every line.
void ChatClear();
// Drops the lines that arrived more than 14 s ago; repaints when one went
// and redraw is positive.
void ChatExpireLines(int redraw);
// Typed commands: only while fewer than two players are in the game (the
// one limit, also checked by the executor of the cash commands they submit).
bool TypedCommandsAllowed();
// A typed switch counts only in a game of at most one player: on the peers
// of a network game it would change the simulation of one machine.
bool TypedSwitchOn(int32_t value);
// The wrecks-off switch: trains almost never have incidents.
extern int32_t g_WrecksOff;
// The all-engines switch: the train purchase window offers every model.
extern int32_t g_AllEnginesOffered;

// Least forms of the lobby model the set-up screen needs before the
// session set-up is written (preset, computer count, map choice, options,
// ready toggles and the start, as lobby messages 2-8). What each does now
// and what replaces it is said by each name; the session set-up drops this
// file when it lands.
#pragma once
#include <cstdint>

struct GameCommand;

// Counts the lobby changes run so far; the set-up screen refreshes its
// controls when it moves (until the lobby's own notifications exist).
extern uint32_t g_LobbyChangeCount;
// The validity of the slots: 0 valid, 3 the players do not fit the map.
extern int32_t g_LobbySlotState;

// The preset byte and the options and handicaps it implies; 4 keeps them.
void LobbySetPreset(uint8_t preset);
// Makes the preset 4 (custom) when the options or handicaps differ from it.
void LobbyPresetCheck();
// Humans and computers within the chosen map's limits.
bool LobbyCountsValid(int32_t humans, int32_t computers);
// Every player ready: alone always; in a session every player toggled ready
// (kept here by id until the player records carry the flag).
bool LobbyAllReady();
bool LobbyPlayerReady(uint32_t id);
void LobbyClearReady();
// The slots: now the humans first, then the computers, in order, each with
// a character drawn from the session seed; the session set-up's placement
// by the map's start table replaces it.
void RebuildLobbySlots(int reset);
// Runs one lobby message of types 2-5 and 7-9 (9, the players' file states,
// is dropped for now: it needs the session's file exchange). Each is
// checked as it runs, on every machine: a message out of its range changes
// nothing.
void LobbyRunPendingMessage(const GameCommand* command);
// The start sequence of lobby message 6 on this machine: the game seed from
// the record, then the map started or the saved game loaded. Now without
// the file transfer to peers and the barrier, which the session set-up
// adds. False when the chosen file could not be started (the game flag is
// then cleared again, so the lobby goes on).
bool LobbyStartSequence();

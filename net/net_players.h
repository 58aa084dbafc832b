// The players of a network game: one record per machine of the session,
// kept in ascending id order so that every machine sees the same table.
#pragma once
#include <cstdint>

// Bytes of a player record; its first word is the player id (host order).
constexpr uint32_t kNetPlayerSize = 327;

// Number of network players; 0 outside network play.
int32_t NetGetPlayerCount();
// The record of network player n (from 1): its first word is the player id;
// null outside 1..count.
const uint8_t* NetGetPlayer(int32_t n);
// The record with that id, or null.
const uint8_t* NetFindPlayer(uint32_t id);
uint32_t NetGetOwnPlayerId();

// Adds a copy of a record (host order) after those with an equal or smaller id.
void NetAddPlayer(const uint8_t* record);
// Removes the first record with that id; nothing when there is none.
void NetRemovePlayer(uint32_t id);
// Forgets every record.
void NetClearPlayers();
// Liveness times: `heard` moves the last-heard time up to now (a later time
// is a grace period and stays); else the last-sent time becomes now.
void NetPlayerStamp(uint32_t id, bool heard, uint32_t now);
// A player is gone (left, silent, or taking no acknowledgements).
void NetPlayerLeft(uint32_t id);

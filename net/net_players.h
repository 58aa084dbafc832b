// The players of a network game: one record per machine of the session,
// kept in ascending id order so that every machine sees the same table.
#pragma once
#include <cstdint>

#include "net/net_records.h"
#include "world/state/net_queries.h"

// Bytes of a player record; its first word is the player id (host order).
constexpr uint32_t kNetPlayerSize = 327;

// The same records as the struct, for the session's own bookkeeping.
NetPlayer* NetPlayerRecord(int32_t n);
NetPlayer* NetPlayerById(uint32_t id);
// The id of the first player whose record holds that address; -1 when none.
int32_t NetPlayerByAddress(uint32_t address);

// Whether an id can be a player's: the packet layer hands a player's id on as
// a non-negative sender and every sender below 0 as a stranger, so an id
// with the top bit set would make each message of its machine a stranger's
// (and pass the one-player-per-address check). Drawn ids never reach it.
bool NetPlayerIdUsable(uint32_t id);
// Adds a copy of a record (host order) after those with an equal or smaller
// id, with fresh liveness times, and tells the lobby. 0 (nothing added) when
// the table holds kNetMaxPlayers already or the id is not usable.
int NetAddPlayer(const uint8_t* record);
// Forgets every record.
void NetClearPlayers();
// Liveness times: `heard` moves the last-heard time up to now (a later time
// is a grace period and stays); else the last-sent time becomes now.
void NetPlayerStamp(uint32_t id, bool heard, uint32_t now);
// Every player's last-sent, last-heard and last-probe times become now.
void NetPlayersRefreshTimes(uint32_t now);
// A player is gone (left, silent, or taking no acknowledgements). A leaving
// host hands over to the first other player in id order; with at most two
// players the record goes at once, else through game command 1 so that every
// machine removes it at the same minute.
void NetPlayerLeft(uint32_t id);
// Whether this machine submitted the leaving of that player, which has not run yet.
bool NetPlayerLeaving(uint32_t id);

// The synchronisation check of a network game: every machine condenses its
// world into a digest at fixed minutes of game time; the host compares the
// digests of one minute and answers a difference with a new random seed.
#pragma once
#include <cstdint>

#include "net/net_records.h"
#include "world/state/net_queries.h"

// Called with each record this machine makes (host order), before it is
// checked or sent: a headless peer logs its digests through it.
extern void (*g_NetSynchRecordMade)(const SynchRecord& record);

constexpr int kSynchHistoryEntries = 100;
constexpr uint32_t kSynchDigestBytes = 26;

struct SynchHistoryEntry {
  uint8_t used;
  uint8_t player;  // index into the player table, from 0
  uint32_t minute;
  uint8_t digest[kSynchDigestBytes];  // bytes 4..29 of the record, host order
};

// The host's history, in slot order.
const SynchHistoryEntry* NetSynchHistory();

// The world's digest: the low 16 bits of the game seed, the companies'
// money, the players' money, the trains' and the buildings' values (the
// fields of SynchRecord after its minute).
void WorldSyncDigest(uint8_t* out26);
// Called at every day end: on day 1 of a month, or every day with word 11
// of the engine settings, the host checks its own record and a client sends
// it to the host (message 15).
void NetSendSynchRecord();
// Compares a record (host order) with those of the same minute: a
// difference is printed, and where the money, trains, buildings (or with
// word 11 the seed) differ it is shown (text 2320 and the mask) and answered
// by NetSendResynch. Nothing with fewer than two players or for a sender
// outside the table.
void NetSynchCheck(uint32_t sender, const SynchRecord& record);
// Clears the history and submits game command 43 with a new seed.
void NetSendResynch();
// Message 15 from a peer: taken only from a player, with exactly 30 bytes,
// for a minute at which records are made and not past this host's horizon,
// once per player and minute; then NetSynchCheck.
void NetReceiveSynchRecord(int32_t sender, const uint8_t* body, uint32_t length);

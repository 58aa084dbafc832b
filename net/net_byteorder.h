// Host order to and from the little-endian order of the wire. Every routine
// is its own inverse and reverses bytes only on a big-endian host.
#pragma once
#include <cstdint>

#include "net/net_records.h"
#include "sim/commands/command_record.h"

uint32_t SwapU32(uint32_t v);
// The 16-bit value converted and sign-extended; callers keep the low 16 bits.
int32_t SwapI16(int16_t v);
// Moved bit for bit, never converted numerically.
float SwapF32(float v);
double SwapF64(double v);

// Copy src into dest (when they differ), then convert dest's numbers; src is
// never changed, so a record in use can be converted for sending. A null
// dest uses the routine's own buffer, valid until its next call. Addresses,
// the session id, flags and identity bytes travel as stored.
NetSessionInfo* SwapNetSessionInfo(NetSessionInfo* dest, const NetSessionInfo* src);
NetPlayer* SwapNetPlayer(NetPlayer* dest, const NetPlayer* src);
SynchRecord* SwapSynchRecord(SynchRecord* dest, const SynchRecord* src);
// Converts only the session record inside a lobby session command; its
// command header is SwapGameCommand's.
CmdLobbySession* SwapLobbySessionCommand(CmdLobbySession* dest, const CmdLobbySession* src);

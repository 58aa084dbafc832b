/*
 * Converts numbers between host and wire order; on a little-endian host the values pass through
 * unchanged. The record routines choose a destination, copy the record there and convert that copy
 * in place with SwapRecord.
 */
#include "net/net_byteorder.h"

#include <cstring>

#include "net/session_record.h"

uint32_t SwapU32(uint32_t v) { return cdv::kHostBigEndian ? cdv::ByteSwap32(v) : v; }

// The cast back to int16_t comes before widening and gives the sign: on a little-endian host
// 0xFFFE returns -2, not 65534.
int32_t SwapI16(int16_t v) {
  const uint16_t u = static_cast<uint16_t>(v);
  return static_cast<int16_t>(cdv::kHostBigEndian ? cdv::ByteSwap16(u) : u);
}

float SwapF32(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  u = SwapU32(u);
  std::memcpy(&v, &u, 4);
  return v;
}

double SwapF64(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  if (cdv::kHostBigEndian) u = cdv::ByteSwap64(u);
  std::memcpy(&v, &u, 8);
  return v;
}

namespace {

// When dest is src the copy is skipped and the record is converted in place; memmove also allows
// the two to overlap.
template <class T>
T* CopyAndSwap(T* dest, const T* src, T* own) {
  if (!dest) dest = own;
  if (dest != src) std::memmove(dest, src, sizeof(T));
  SwapRecord(*dest);
  return dest;
}

}  // namespace

NetSessionInfo* SwapNetSessionInfo(NetSessionInfo* dest, const NetSessionInfo* src) {
  static NetSessionInfo own;
  return CopyAndSwap(dest, src, &own);
}

NetPlayer* SwapNetPlayer(NetPlayer* dest, const NetPlayer* src) {
  static NetPlayer own;
  return CopyAndSwap(dest, src, &own);
}

SynchRecord* SwapSynchRecord(SynchRecord* dest, const SynchRecord* src) {
  static SynchRecord own;
  return CopyAndSwap(dest, src, &own);
}

CmdLobbySession* SwapLobbySessionCommand(CmdLobbySession* dest, const CmdLobbySession* src) {
  static CmdLobbySession own;
  if (!dest) dest = &own;
  if (dest != src) std::memmove(dest, src, sizeof(CmdLobbySession));
  static_assert(sizeof(dest->session) == sizeof(SessionRecord), "the command carries one session record");
  // Converted in a local record and copied back, so the command's other bytes keep their order.
  SessionRecord r;
  std::memcpy(&r, dest->session, sizeof r);
  SwapRecord(r);
  std::memcpy(dest->session, &r, sizeof r);
  return dest;
}

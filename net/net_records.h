// The records machines exchange: packet and message headers, player and
// session records, the synchronisation record. Byte-packed, little-endian on
// the wire; each has its byte-order routine here and its copying conversion
// in net_byteorder.h.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// Starts every packet; the payload follows.
struct NetPacketHeader {
  uint8_t length;    // payload bytes, 0..247
  uint8_t reserved;  // sent as 0
  uint16_t checksum;  // low 16 bits of Hash32 over the packet with this field 0
  uint16_t message_id;
  uint16_t index;  // of the packet within its message
};
// Starts every message (the concatenated payloads); the body follows.
struct NetMessageHeader {
  uint8_t type;  // 1..19
  uint8_t reserved;
  uint16_t packet_count;
};

struct NetPlayer {
  uint32_t id;
  uint8_t address[4];  // IPv4 as the socket layer holds it
  uint32_t record_version;
  uint32_t program_version;
  uint32_t round_trip;
  uint32_t ping_sent;
  uint32_t last_heard;
  uint32_t last_sent;
  uint32_t last_probe;
  uint32_t installation;
  uint16_t memory_mb;
  uint8_t flags;
  uint8_t identity[284];  // the player's name first
};

struct NetSessionInfo {
  uint8_t session_id[4];  // opaque, compared only for equality
  uint32_t host_id;
  uint8_t host_address[4];
  uint32_t player_count;
  char name[31];
};

struct SynchRecord {
  uint32_t minute;
  uint16_t seed;
  double company_money;
  double player_money;
  uint32_t train_value;
  uint32_t building_value;
};
#pragma pack(pop)

CDV_RECORD_SIZE(NetPacketHeader, 8);
CDV_RECORD_SIZE(NetMessageHeader, 4);
CDV_RECORD_SIZE(NetPlayer, 327);
CDV_FIELD_AT(NetPlayer, installation, 36);
CDV_FIELD_AT(NetPlayer, memory_mb, 40);
CDV_FIELD_AT(NetPlayer, flags, 42);
CDV_FIELD_AT(NetPlayer, identity, 43);
CDV_RECORD_SIZE(NetSessionInfo, 47);
CDV_FIELD_AT(NetSessionInfo, player_count, 12);
CDV_FIELD_AT(NetSessionInfo, name, 16);
CDV_RECORD_SIZE(SynchRecord, 30);
CDV_FIELD_AT(SynchRecord, company_money, 6);
CDV_FIELD_AT(SynchRecord, train_value, 22);
CDV_FIELD_AT(SynchRecord, building_value, 26);

inline void SwapRecord(NetPacketHeader& r) {
  CDV_SWAP(r, checksum);
  CDV_SWAP(r, message_id);
  CDV_SWAP(r, index);
}
inline void SwapRecord(NetMessageHeader& r) { CDV_SWAP(r, packet_count); }
inline void SwapRecord(NetPlayer& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, record_version);
  CDV_SWAP(r, program_version);
  CDV_SWAP(r, round_trip);
  CDV_SWAP(r, ping_sent);
  CDV_SWAP(r, last_heard);
  CDV_SWAP(r, last_sent);
  CDV_SWAP(r, last_probe);
  CDV_SWAP(r, installation);
  CDV_SWAP(r, memory_mb);
}
inline void SwapRecord(NetSessionInfo& r) {
  CDV_SWAP(r, host_id);
  CDV_SWAP(r, player_count);
}
inline void SwapRecord(SynchRecord& r) {
  CDV_SWAP(r, minute);
  CDV_SWAP(r, seed);
  CDV_SWAP(r, company_money);
  CDV_SWAP(r, player_money);
  CDV_SWAP(r, train_value);
  CDV_SWAP(r, building_value);
}

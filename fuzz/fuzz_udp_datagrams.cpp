// Datagrams on the game's port are a stranger's input: from three addresses
// (and this machine's own), they reach a machine that hosts a session, one
// that waits for its join to be accepted and then plays, or one that
// searches for sessions, over the in-memory wire. Whatever comes, no
// sanitizer report, the peer list within its 40 places, and nothing reaches
// the game but through the packet layer and its checks.
//
// Input: byte 0 picks the machine (0 hosting, 1 joining the first address's
// session, 2 searching, 3 hosting closed to joins); then records of a control
// byte, a u16 little-endian length and that many bytes. Control bits 0-1: the
// source (three addresses, or the machine's own); bits 2-4: the tag put in
// front ("srvq", "srvr", "srvj", "srja", "srjf", "data"; 6 and 7 none); bit 5:
// seal a "data" body as a packet (length byte and checksum made right); bits
// 6-7: 15-second steps to let pass before it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/net_transport.h"
#include "net/transport/udp_memory_wire.h"
#include "net/transport/udp_transport.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "tests/support/command_input.h"
#include "world/state/idle_pump.h"
#include "world/state/view_notify.h"

namespace {

const uint32_t kAddresses[4] = {0x0200000Au, 0x0300000Au, 0x0400000Au, 0x0100000Au};  // 10.0.0.2-4, own 10.0.0.1
const uint32_t kOwn = kAddresses[3];

struct Record {
  uint32_t from;
  uint32_t wait;
  std::vector<uint8_t> bytes;
};
std::vector<Record> g_Records;

void Parse(const uint8_t* data, size_t size) {
  static const char* const kTags[6] = {"srvq", "srvr", "srvj", "srja", "srjf", "data"};
  g_Records.clear();
  size_t at = 1;
  while (size - at >= 3) {
    const uint8_t control = data[at];
    size_t length = cdv::ReadLE16(data + at + 1);
    at += 3;
    if (length > size - at) length = size - at;
    Record r{kAddresses[control & 3], 15000u * (control >> 6), {}};
    const uint32_t tag = (control >> 2) & 7;
    if (tag < 6) r.bytes.assign(kTags[tag], kTags[tag] + 4);
    const size_t body = r.bytes.size();
    r.bytes.insert(r.bytes.end(), data + at, data + at + length);
    at += length;
    const size_t packet = r.bytes.size() - body;
    if (tag == 5 && (control & 0x20) && packet >= kNetPacketHeaderSize && packet <= kNetMaxPacket) {
      uint8_t* p = r.bytes.data() + body;
      p[0] = static_cast<uint8_t>(packet - kNetPacketHeaderSize);
      cdv::WriteLE16(p + 2, 0);
      cdv::WriteLE16(p + 2, static_cast<uint16_t>(Hash32(p, static_cast<uint32_t>(packet))));
    }
    g_Records.push_back(std::move(r));
  }
}

// Every record at once, as the first address's answer.
void Replay(UdpMemoryWire& wire, const UdpDatagram& d) {
  for (const Record& r : g_Records) wire.Write(r.from, d.from, r.bytes);
}

void Check() {
  if (UdpPeerListCount() > kUdpPeerListSize || NetGetPlayerCount() > 64 || NetGetSessionCount() > kUdpAnswerTableSize)
    __builtin_trap();
  if (NetLayer().HeldBytes() > kNetHeldBytesTotal) __builtin_trap();
}

// The waits of enumerating and joining poll every 50 ms of the null clock
// rather than every millisecond: the same datagrams, fewer empty polls.
int CoarseWaitUntil(uint32_t tick) {
  while (static_cast<int32_t>(BackendGetTicks() - tick) < 0) {
    IdlePump();
    NullBackendSetTicks(BackendGetTicks() + 50);
  }
  return static_cast<int>(BackendGetTicks());
}

void AddPeerPlayer(uint32_t id, uint32_t address) {
  uint8_t record[kNetPlayerSize] = {};
  std::memcpy(record, &id, 4);
  std::memcpy(record + 4, &address, 4);
  NetAddPlayer(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cdv_test;
  if (size < 1) return 0;
  StartCommandInputRun(true);
  Parse(data, size);
  g_ViewNotify.WaitUntil = CoarseWaitUntil;

  UdpMemoryWire wire(kOwn);
  UdpSetSocketApi(&wire);
  const int machine = data[0] & 3;
  if (NetOpen(kNetTransportUdp, machine == 2 && (data[0] & 4) ? "10.0.0.2" : "")) {
    if (machine == 0 || machine == 3) {
      UdpHost("CDV_Host");
      AddPeerPlayer(kInputClientId, kAddresses[1]);
      if (machine == 3) UdpCloseToJoins();
    } else if (machine == 1) {
      wire.AddPeer(kAddresses[0], [](UdpMemoryWire& w, const UdpDatagram& d) {
        if (d.bytes.size() == 4 && std::memcmp(d.bytes.data(), "srvj", 4) == 0) Replay(w, d);
      });
      NetSessionInfo session{};
      std::memcpy(session.host_address, &kAddresses[0], 4);
      if (UdpJoin(&session)) AddPeerPlayer(kInputHostId, kAddresses[0]);
    } else {
      wire.AddPeer(kAddresses[0], [](UdpMemoryWire& w, const UdpDatagram& d) {
        if (d.bytes.size() == 4 && std::memcmp(d.bytes.data(), "srvq", 4) == 0) Replay(w, d);
      });
      NetEnumerate();
    }
    Check();
    // Then every record once more, one poll each, as the session goes on.
    for (const Record& r : g_Records) {
      if (r.wait) {
        NullBackendSetTicks(BackendGetTicks() + r.wait);
        NetMaintenance();
      }
      wire.Write(r.from, kOwn, r.bytes);
      NetPoll();
      Check();
    }
    const uint8_t packet[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    UdpSendGamePacket(NetBroadcast, packet, sizeof packet);
  }
  g_GameState.clock = 0xFFFFFFF0u;
  CommandPumpQueue();
  ReleaseCommandInputWorld();
  UdpSetSocketApi(nullptr);
  return 0;
}

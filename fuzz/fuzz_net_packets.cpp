// Packets from the network are a stranger's input: cut into packets from the
// other player and from an address of no player, they go into a machine of a
// two-player session on the test transport. Whatever comes, no sanitizer
// report, held memory within its bounds, and nothing reaches the game but
// through ReceiveMessage's checks.
//
// Input: byte 0 bit 0 makes this machine the host (else a client); then
// records of a control byte, a u16 little-endian length and that many bytes.
// Control bit 0: from the other player (else from -1); bit 1: seal the bytes
// as a packet (length byte and checksum made right, so that the fuzzer gets
// past them); bits 4-7: half-seconds to let pass, with the maintenance run,
// before the packet.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/net_packets.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/commands/command_queue.h"
#include "tests/support/command_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cdv_test;
  if (size < 1) return 0;
  StartCommandInputRun(true);
  const bool host = data[0] & 1;
  OpenTestSession(host ? kInputHostId : kInputClientId);
  const int32_t other = static_cast<int32_t>(host ? kInputClientId : kInputHostId);

  std::vector<uint8_t> packet;
  size_t at = 1;
  while (size - at >= 3) {
    const uint8_t control = data[at];
    size_t length = cdv::ReadLE16(data + at + 1);
    at += 3;
    if (length > size - at) length = size - at;
    packet.assign(data + at, data + at + length);
    at += length;
    if (control >> 4) {
      NullBackendSetTicks(BackendGetTicks() + 500u * (control >> 4));
      NetMaintenance();
    }
    if ((control & 2) && packet.size() >= kNetPacketHeaderSize && packet.size() <= kNetMaxPacket) {
      packet[0] = static_cast<uint8_t>(packet.size() - kNetPacketHeaderSize);
      cdv::WriteLE16(&packet[2], 0);
      cdv::WriteLE16(&packet[2], static_cast<uint16_t>(Hash32(packet.data(), static_cast<uint32_t>(packet.size()))));
    }
    // Strangers come from one of four addresses.
    NetOnPacket((control & 1) ? other : -1, packet.data(), static_cast<uint32_t>(packet.size()),
                (control & 1) ? 0u : 0x0A000001u + ((control >> 2) & 3u));
    if (NetLayer().HeldBytes() > kNetHeldBytesTotal) __builtin_trap();
    NetTestTransportClear();
  }
  g_GameState.clock = 0xFFFFFFF0u;
  CommandPumpQueue();
  ReleaseCommandInputWorld();
  return 0;
}

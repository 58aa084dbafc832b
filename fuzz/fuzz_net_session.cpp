// Whole messages from the network are a stranger's input: messages of any
// type, length and sender, cut into sound packets, go into a machine of a
// three-player session on the test transport (a joining machine's table
// grows from them, a leaving one shrinks it, a new host takes the lock-step).
// Whatever comes, no sanitizer report, never more than 32 players and never
// two at one address.
//
// Input: byte 0 bit 0 makes this machine the host (else a client), bit 1
// starts the game (else the lobby); then records of a control byte, a type
// byte, a u16 little-endian length and that many body bytes. Control bits
// 0-1: from the other player, the third player, or one of two strangers;
// bits 4-7: half-seconds to let pass, with a network poll, before it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/net_fuzz_peer.h"
#include "net/chat.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_test_transport.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/commands/command_queue.h"
#include "tests/support/command_input.h"
#include "world/state/game_messages.h"

namespace {

using fuzz_net::AddRecord;
using fuzz_net::AddressOf;
using fuzz_net::Send;

constexpr uint32_t kThird = 0x70007;
constexpr uint32_t kStrangers[2] = {0x0A0000F1u, 0x0A0000F2u};

// Every player a usable id at an address of its own: an id the packet layer
// would hand on as a stranger's lets its machine add players without end.
bool OnePlayerPerAddress() {
  for (int32_t a = 1; a <= NetGetPlayerCount(); ++a) {
    if (!NetPlayerIdUsable(NetPlayerRecord(a)->id)) return false;
    for (int32_t b = 1; b < a; ++b)
      if (std::memcmp(NetPlayerRecord(a)->address, NetPlayerRecord(b)->address, 4) == 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace cdv_test;
  if (size < 1) return 0;
  StartCommandInputRun(data[0] & 2);
  const bool host = data[0] & 1;
  const uint32_t own = host ? kInputHostId : kInputClientId;
  const uint32_t other = host ? kInputClientId : kInputHostId;
  NetOpenLoopback(own, kInputHostId);
  AddRecord(own, kNetTestOwnAddress);
  AddRecord(other, AddressOf(other));
  AddRecord(kThird, AddressOf(kThird));
  const uint32_t from[4] = {AddressOf(other), AddressOf(kThird), kStrangers[0], kStrangers[1]};
  uint16_t nextId[4] = {1, 1, 1, 1};

  size_t at = 1;
  while (size - at >= 4) {
    const uint8_t control = data[at];
    const uint8_t type = data[at + 1];
    size_t length = cdv::ReadLE16(data + at + 2);
    at += 4;
    if (length > size - at) length = size - at;
    if (control >> 4) {
      NullBackendSetTicks(BackendGetTicks() + 500u * (control >> 4));
      NetPoll();
    }
    const int source = control & 3;
    Send(from[source], nextId[source]++, type, data + at, length);
    at += length;
    if (NetGetPlayerCount() > kNetMaxPlayers || !OnePlayerPerAddress()) __builtin_trap();
    NetTestTransportClear();
  }
  g_GameState.clock = 0xFFFFFFF0u;
  CommandPumpQueue();
  NetTestTransportClear();
  ReleaseCommandInputWorld();
  GameMessagesFreeAll();
  ChatClear();
  return 0;
}

// The set-up of a session from a stranger's bytes: synchronisation records,
// files, barrier marks and queries (messages 15..19) from the host, another
// player or a stranger, and lobby messages 1..9 (the start aside) as every
// machine runs them. Whatever comes, no sanitizer report, no file outside
// the game's folders, no player's own file written over, a set-up within its
// limits.
//
// Input: byte 0 bit 0 makes this machine the host (else a client), bit 1
// starts the game (else the lobby); then records of a control byte, a type
// byte, a u16 little-endian length and that many body bytes. Control bit 7:
// a lobby message of type 1 + (type mod 9) (6 becomes 5), else message
// 15 + (type mod 5); bits 0-1: from the host, the other player or a stranger.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/lobby.h"
#include "net/net_file_transfer.h"
#include "fuzz/net_fuzz_peer.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_session.h"
#include "net/net_synch.h"
#include "net/net_test_transport.h"
#include "net/session_record.h"
#include "platform/backend/backend_null.h"
#include "platform/core/byteorder.h"
#include "platform/core/random.h"
#include "platform/port/jorv_options.h"
#include "platform/port/jorv_paths.h"
#include "sim/commands/command_queue.h"
#include "sim/commands/command_record.h"
#include "world/state/game_messages.h"
#include "world/state/object_pools.h"

namespace {

using fuzz_net::AddRecord;
using fuzz_net::AddressOf;
using fuzz_net::Send;

constexpr uint32_t kHostId = 0x10001;
constexpr uint32_t kOtherId = 0x20002;
constexpr uint32_t kStranger = 0x0A0000F1u;
// The own checksum of the seed file in the corpus ("file_valley").
constexpr uint32_t kChecksum = 0xB9BA2565u;

void Init() {
  static bool done = false;
  if (done) return;
  done = true;
  char dir[] = "/tmp/cdv-fuzz-setup-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  setenv("HOME", dir, 1);
  jorv_init_names("cdv_demo", "1.54c Demo", "Cindervale");
  jorv_init_paths("cdv_demo");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  Init();
  if (!g_QueuedCommandPool) CommandPoolsCreate();
  InGameFlag = (data[0] & 2) ? 1 : 0;
  NullBackendSetTicks(100000);
  LibcRandomSeed(1);
  const bool host = data[0] & 1;
  const uint32_t own = host ? kHostId : kOtherId;
  const uint32_t other = host ? kOtherId : kHostId;
  NetOpenLoopback(own, kHostId);
  AddRecord(own, kNetTestOwnAddress);
  AddRecord(other, AddressOf(other));
  NetFileTransferReset(false);
  std::memset(&g_SessionRecord, 0, sizeof g_SessionRecord);
  std::memcpy(g_SessionRecord.title, "Valley", 6);
  g_SessionRecord.file_checksum = kChecksum;
  const uint8_t limits[6] = {1, 4, 1, 4, 0, 3};
  std::memcpy(g_SessionRecord.player_limits, limits, 6);
  LobbySetPreset(1);
  const uint32_t from[3] = {AddressOf(kHostId), AddressOf(kOtherId), kStranger};
  uint16_t nextId[3] = {1, 1, 1};

  size_t at = 1;
  while (size - at >= 4) {
    const uint8_t control = data[at];
    const uint8_t type = data[at + 1];
    size_t length = cdv::ReadLE16(data + at + 2);
    at += 4;
    if (length > size - at) length = size - at;
    if (control & 0x80) {
      uint32_t lobbyType = 1 + type % 9;
      if (lobbyType == kCmdLobbyStart) lobbyType = kCmdLobbySession;
      std::vector<uint8_t> c(kCommandHeaderSize + length);
      GameCommand header{lobbyType, static_cast<uint32_t>(c.size()), 0};
      std::memcpy(c.data(), &header, sizeof header);
      if (length) std::memcpy(&c[kCommandHeaderSize], data + at, length);
      LobbyRunMessage(reinterpret_cast<const GameCommand*>(c.data()));
    } else {
      const int source = (control & 3) % 3;
      Send(from[source], nextId[source]++, static_cast<uint8_t>(15 + type % 5), data + at, length);
    }
    at += length;
    const SessionRecord& s = g_SessionRecord;
    if (s.computer_opponents > 31 || s.preset > 4 || std::memchr(s.title, 0, sizeof s.title) == nullptr ||
        s.handicap_a < 1 || s.handicap_a > 9 || NetGetPlayerCount() > kNetMaxPlayers)
      __builtin_trap();
    NetTestTransportClear();
  }
  // What a file message wrote stays in the game's folder, under its own name.
  if (!NetReceivedFileName().empty()) {
    const std::string name = NetReceivedFileName();
    if (name.find('/') != std::string::npos || name.empty() || name[0] == '.') __builtin_trap();
    unlink((std::string(jorv_prefs_dir()) + "/maps/" + name + ".map").c_str());
    unlink((std::string(jorv_prefs_dir()) + "/games/" + name + ".gam").c_str());
  }
  NetClose();
  InGameFlag = 0;
  GameMessagesFreeAll();
  return 0;
}

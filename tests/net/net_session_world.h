// A session over the test transport seen from this machine, the other
// machines played by scripted peers. A peer builds its messages from the
// wire tables with its own small encoder (not the code under test) and hands
// the packets to the transport from its own address; what this machine sends
// is read back as whole messages. The null backend's clock stands still
// unless a test moves it, so minutes of silence pass in milliseconds.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "net/net_packets.h"
#include "net/net_players.h"
#include "net/net_records.h"
#include "net/net_session.h"
#include "net/net_test_transport.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_null.h"
#include "platform/core/engine_settings.h"
#include "platform/core/language.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "sim/commands/command_queue.h"
#include "tools/lib/datagen.h"
#include "tools/lib/lng_writer.h"
#include "world/state/game_messages.h"
#include "world/state/object_pools.h"
#include "world/state/view_notify.h"

namespace cdv_test {

using Bytes = std::vector<uint8_t>;

// Little-endian writers and readers of the peer's own encoder.
inline void Put16(Bytes& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// The address a scripted peer of that id has on the test transport.
// The kit's English texts as the game's language.
inline void UseKitTexts() {
  std::string lng, error;
  ASSERT_TRUE(LngFormat(DatagenLanguageTexts(), "", &lng, &error)) << error;
  FreeLanguage();
  g_Language = ParseLanguageText(lng.data(), static_cast<uint32_t>(lng.size()));
}

inline uint32_t AddressOf(uint32_t id) { return 0x0A000000u ^ id; }

// A player record on the wire (327 bytes): id, address, versions, the name.
inline Bytes PlayerBytes(uint32_t id, uint32_t address, uint32_t version = 9012, const char* name = "Peer") {
  Bytes r(327, 0);
  Put32(r, 0, id);
  std::memcpy(&r[4], &address, 4);
  Put32(r, 8, 9001);
  Put32(r, 12, version);
  std::memcpy(&r[43], name, std::strlen(name));
  return r;
}
// A session info on the wire (47 bytes).
inline Bytes SessionBytes(uint32_t session, uint32_t host, uint32_t hostAddress, const char* name = "Rails") {
  Bytes s(47, 0);
  std::memcpy(&s[0], &session, 4);
  Put32(s, 4, host);
  std::memcpy(&s[8], &hostAddress, 4);
  std::memcpy(&s[16], name, std::strlen(name));
  return s;
}
// A join reply: batch number, session, count, records.
inline Bytes JoinReplyBytes(uint32_t batch, const Bytes& session, const std::vector<Bytes>& players) {
  Bytes b(4 + session.size());
  Put32(b, 0, batch);
  std::copy(session.begin(), session.end(), b.begin() + 4);
  Bytes n(4);
  Put32(n, 0, static_cast<uint32_t>(players.size()));
  b.insert(b.end(), n.begin(), n.end());
  for (const Bytes& p : players) b.insert(b.end(), p.begin(), p.end());
  return b;
}
inline Bytes U32Body(uint32_t v) {
  Bytes b(4);
  Put32(b, 0, v);
  return b;
}

// Another machine of the session.
struct ScriptedPeer {
  uint32_t id;
  uint32_t address;
  uint16_t nextMessage = 1;

  explicit ScriptedPeer(uint32_t peerId, uint32_t from = 0) : id(peerId), address(from ? from : AddressOf(peerId)) {}

  // Cuts a message into packets as the wire table says and hands them over.
  void Send(uint8_t type, const Bytes& body = {}) {
    for (const Bytes& p : Packets(type, body)) Deliver(p);
  }
  void Deliver(const Bytes& p) { NetTestTransportDeliver(address, p.data(), static_cast<uint32_t>(p.size())); }
  std::vector<Bytes> Packets(uint8_t type, const Bytes& body = {}) {
    std::vector<Bytes> out;
    Bytes m(4 + body.size(), 0);
    m[0] = type;
    const size_t count = (m.size() + 246) / 247;
    Put16(m, 2, static_cast<uint32_t>(count));
    std::copy(body.begin(), body.end(), m.begin() + 4);
    const uint16_t messageId = nextMessage++;
    for (size_t i = 0; i < count; ++i) {
      const size_t at = i * 247, n = std::min<size_t>(247, m.size() - at);
      Bytes p(8 + n, 0);
      p[0] = static_cast<uint8_t>(n);
      Put16(p, 4, messageId);
      Put16(p, 6, static_cast<uint32_t>(i));
      std::copy(m.begin() + static_cast<std::ptrdiff_t>(at), m.begin() + static_cast<std::ptrdiff_t>(at + n), p.begin() + 8);
      Put16(p, 2, Hash32(p.data(), static_cast<uint32_t>(p.size())) & 0xFFFFu);
      out.push_back(std::move(p));
    }
    return out;
  }
};

// A message this machine sent.
struct Sent {
  uint32_t type;
  uint32_t destination;
  Bytes body;
};

class NetSessionWorld : public ::testing::Test {
 public:
  static constexpr uint32_t kOwn = 0x10001;
  static constexpr int kSetupScreen = 11;

  // What the presentation was told.
  struct Told {
    std::vector<std::vector<int32_t>> posts;  // UiPostMessage
    std::vector<int> boxes;                   // ShowMessageBox styles
    std::vector<std::string> boxTexts;
    int chatOpened = 0, chatClosed = 0, lobbyJoined = 0, lobbyLeft = 0;
    std::vector<std::pair<std::string, int32_t>> status;
    int screen = 0;
  };
  static Told told;

 protected:
  void SetUp() override {
    saved_ = g_ViewNotify;
    told = Told{};
    g_ViewNotify.UiPostMessage = [](int32_t code, int32_t a, int32_t b, int32_t c) {
      told.posts.push_back({code, a, b, c});
      return 1;
    };
    g_ViewNotify.ShowMessageBox = [](const char* text, int style, int, int) {
      told.boxes.push_back(style);
      told.boxTexts.push_back(text ? text : "");
      return 104;
    };
    g_ViewNotify.NetChatWindowOpen = [] { ++told.chatOpened; };
    g_ViewNotify.NetChatWindowClose = [] { ++told.chatClosed; };
    g_ViewNotify.NetLobbyPlayersChanged = [](int joined) { ++(joined ? told.lobbyJoined : told.lobbyLeft); };
    g_ViewNotify.UiSetStatusText = [](const char* text, int32_t priority, int, int, int32_t) {
      told.status.push_back({text ? text : "", priority});
    };
    g_ViewNotify.CurrentScreenMode = [] { return told.screen; };
    InitSettings();
    savedKeep_ = g_EngineSettings->word[kEngineSettingKeepSilentPeers];
    g_EngineSettings->word[kEngineSettingKeepSilentPeers] = 0;
    CommandPoolsCreate();
    NullBackendSetTicks(100000);
    LibcRandomSeed(7);
  }
  void TearDown() override {
    NetTestTransportSetPeer(nullptr);
    NetClose();
    NetLoopbackClear();
    CommandPoolsDestroy();
    InGameFlag = 0;
    GameMessagesFreeAll();
    g_EngineSettings->word[kEngineSettingKeepSilentPeers] = savedKeep_;
    g_ViewNotify = saved_;
  }

 public:
  // A session of this machine (kOwn) and the peers, hosted by host.
  static void Open(uint32_t host, const std::vector<uint32_t>& peers) {
    ASSERT_TRUE(NetOpenLoopback(kOwn, host));
    NetPlayer own{};
    own.id = kOwn;
    own.program_version = 9012;
    std::memcpy(own.address, &kNetTestOwnAddress, 4);
    NetAddPlayer(reinterpret_cast<const uint8_t*>(&own));
    for (uint32_t id : peers) AddPeerRecord(id);
  }
  static void AddPeerRecord(uint32_t id, uint32_t version = 9012) {
    NetPlayer p{};
    p.id = id;
    p.program_version = version;
    const uint32_t address = AddressOf(id);
    std::memcpy(p.address, &address, 4);
    NetAddPlayer(reinterpret_cast<const uint8_t*>(&p));
  }
  static std::vector<uint32_t> Ids() {
    std::vector<uint32_t> ids;
    for (int32_t n = 1; n <= NetGetPlayerCount(); ++n) ids.push_back(uint32_t{NetPlayerRecord(n)->id});
    return ids;
  }
  // Every message sent since the last call, as the addressed machines get it.
  static std::vector<Sent> Take() {
    std::vector<Sent> out;
    NetLoopbackMessage m;
    while (NetLoopbackTake(&m)) out.push_back({m.type, m.destination, m.body});
    return out;
  }
  // The same read off the wire by machines that stay silent: nothing is
  // acknowledged. Bodies of one-packet messages only.
  static std::vector<Sent> Silent() {
    std::vector<Sent> out;
    NetTestPacket p;
    while (NetTestTransportTake(&p))
      if (p.bytes.size() >= 12 && p.bytes[6] == 0 && p.bytes[7] == 0)
        out.push_back({p.bytes[8], p.destination, Bytes(p.bytes.begin() + 12, p.bytes.end())});
    return out;
  }
  static std::vector<Sent> Of(const std::vector<Sent>& all, uint32_t type) {
    std::vector<Sent> out;
    for (const Sent& s : all)
      if (s.type == type) out.push_back(s);
    return out;
  }
  // Moves the clock on in steps, polling as the idle pump would.
  static void Advance(uint32_t ms, uint32_t step = 100) {
    for (uint32_t t = 0; t < ms; t += step) {
      NullBackendSetTicks(BackendGetTicks() + step);
      NetPoll();
    }
  }

 private:
  ViewNotify saved_{};
  uint32_t savedKeep_ = 0;
};

inline NetSessionWorld::Told NetSessionWorld::told;

}  // namespace cdv_test

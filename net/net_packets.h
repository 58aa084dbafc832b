// Messages cut into checksummed packets of at most 255 bytes, reassembled on
// arrival and delivered once each; six types are made reliable with
// acknowledgements, status queries and selective resends.
//
// The layer is one object per machine (NetPacketLayer) that asks its machine
// through NetPacketMachine for the players, the transport and delivery. The
// game has one, reached through the free functions at the end, wired to the
// session; tests and benchmarks join two on a test link to play both ends.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "net/net_records.h"

struct RecordPool;

constexpr uint32_t kNetMaxPacket = 255;
constexpr uint32_t kNetMaxPayload = 247;
constexpr uint32_t kNetPacketHeaderSize = 8;
constexpr uint32_t kNetMessageHeaderSize = 4;
// The packet count and index are 16-bit; the count itself must fit.
constexpr uint32_t kNetMaxMessagePackets = 65535;
constexpr uint32_t kNetMaxMessageBytes = kNetMaxMessagePackets * kNetMaxPayload;

// Message types handled by this layer.
constexpr uint32_t kNetMessageAck = 1;
constexpr uint32_t kNetMessageResendRequest = 2;
constexpr uint32_t kNetMessageStatusQuery = 3;
constexpr uint32_t kNetMessageTypeCount = 19;

// Bounds on what a peer can make this machine keep. Held packets: a sender
// may have the largest message there is in flight and some more; a sender
// over it loses its oldest partial message. Pending reliable messages to one
// destination: past either bound the destination counts as gone.
constexpr uint32_t kNetHeldBytesPerSender = kNetMaxMessageBytes + (4u << 20);
constexpr uint32_t kNetHeldBytesTotal = 64u << 20;
constexpr uint32_t kNetPendingPerDestination = 4096;
constexpr uint32_t kNetPendingBytesPerDestination = kNetMaxMessageBytes + (8u << 20);
// Ids of one sender within this many of its newest are delivered once.
constexpr uint32_t kNetDeliveredWindow = 32768;
// Resends and status queries one maintenance pass may send.
constexpr uint32_t kNetResendsPerPass = 128;

bool NetTypeIsReliable(uint32_t type);

// Traffic counters, cleared when a session opens. Packet bytes count header
// and payload; raw bytes add the transport's per-packet overhead (0).
struct NetStats {
  uint32_t messages_sent, packets_sent, packet_bytes_sent, raw_bytes_sent, damaged_sent;
  uint32_t messages_received, packets_received, bad_received, packet_bytes_received, raw_bytes_received;
  uint32_t sample_start;
  uint32_t sample_packet_sent, sample_packet_received, sample_raw_sent, sample_raw_received;
  float packet_sent_rate, packet_received_rate, raw_sent_rate, raw_received_rate;
};

// The test settings of the settings file: simulated latency, damage and
// bandwidth levels, and the statistics overlay.
struct NetTestLevels {
  uint32_t latency = 0;    // 0..5
  uint32_t damage = 0;     // 0..6
  uint32_t bandwidth = 0;  // 0..4
  uint32_t statistics = 0;
};

// What the layer asks of the machine it runs on.
class NetPacketMachine {
 public:
  virtual ~NetPacketMachine() = default;
  virtual uint32_t OwnId() = 0;
  virtual bool IsPlayer(uint32_t id) = 0;
  virtual int32_t PlayerCount() = 0;
  virtual uint32_t PlayerId(int32_t n) = 0;  // 1..count
  // Liveness times of a player: `heard` moves its last-heard time up to now
  // (never back: a later value is a grace period); else its last-sent time
  // becomes now.
  virtual void StampPlayer(uint32_t id, bool heard, uint32_t now) = 0;
  // A player's last-heard time, when the machine keeps one.
  virtual bool PlayerHeardAt(uint32_t id, uint32_t* at) {
    (void)id, (void)at;
    return false;
  }
  virtual void Transmit(uint32_t destination, const uint8_t* packet, uint32_t length) = 0;
  virtual void Deliver(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length) = 0;
  // A destination that takes no acknowledgement of too much.
  virtual void PeerGone(uint32_t id) { (void)id; }
  virtual NetTestLevels Levels() { return {}; }
  virtual void ShowStats(const char* text) { (void)text; }
};

// Writes one packet (header, checksum, payload) into out, which has room for
// kNetPacketHeaderSize + length bytes; returns its size.
uint32_t NetBuildPacket(uint8_t* out, const uint8_t* payload, uint32_t length, uint16_t messageId, uint16_t index);

class NetPacketLayer {
 public:
  // The delayed packets go to *delayedPool when given (the world's pool of
  // them), else to a pool of the layer's own.
  explicit NetPacketLayer(NetPacketMachine* machine, RecordPool** delayedPool = nullptr);
  ~NetPacketLayer();
  NetPacketLayer(const NetPacketLayer&) = delete;
  NetPacketLayer& operator=(const NetPacketLayer&) = delete;

  void NetMessagesInit();
  void NetMessagesFree();
  bool Open() const { return open_; }

  void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length);
  void NetSendPacket(uint32_t destination, const uint8_t* bytes, uint32_t length, uint16_t messageId, uint16_t index);
  void NetStoreForResend(uint32_t destination, uint16_t messageId, const uint8_t* message, uint32_t length,
                         uint32_t packetCount);
  // source: the address the packet came from (0 when unknown), which tells
  // apart the partial messages of machines that are no player yet.
  void NetReceivePacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t source = 0);
  // While a message is delivered: the address its last packet came from.
  uint32_t DeliveringSource() const { return source_; }
  // While a player's message is delivered: its last-heard time before the
  // first packet of the message came. A message that proves not to be that
  // player's (another program at its address) must not count as hearing it.
  bool DeliveringHeardBefore(uint32_t* at) const {
    if (deliveringHeardKnown_) *at = deliveringHeard_;
    return deliveringHeardKnown_;
  }
  void NetMaintenance();
  void NetAckReceived(uint32_t messageId, int32_t sender);
  void NetResendRequested(const uint8_t* body, uint32_t length, int32_t sender);
  void NetSendStatusReply(uint32_t messageId, int32_t sender);
  void NetShowStats();
  // Forgets everything pending to and held from a player that left.
  void NetForgetPeer(uint32_t id);
  // Set while a transferred file is awaited: large partial messages show
  // their progress.
  void SetReceiveProgress(bool on) { receiveProgress_ = on; }

  const NetStats& Stats() const { return stats_; }
  void CountReceivedMessage() { ++stats_.messages_received, NetShowStats(); }
  // Reliable messages not yet acknowledged (all destinations) and their bytes.
  uint32_t PendingCount() const;
  uint64_t PendingBytes() const;
  // Partial messages held, and their cost in bytes (payloads and bitmaps).
  uint32_t PartialCount() const;
  uint64_t HeldBytes() const { return heldTotal_; }

 private:
  struct Tally {
    uint32_t count = 0;
    uint64_t bytes = 0;
  };
  struct SentSide {
    std::vector<uint8_t> message;
    std::vector<uint8_t> acked;
  };
  struct PartialSide {
    std::vector<uint64_t> bitmap;
    std::vector<uint8_t> payloads;  // kNetMaxPayload bytes a slot, arrival order
    std::vector<uint16_t> slotIndex;
  };

  uint16_t NetNextMessageId();
  void NetSendDelayed(uint32_t destination, const uint8_t* packet, uint32_t length);
  void NetFlushDelayed();
  uint32_t NetCountPackets(uint32_t partial) const;
  void NetDropPackets(uint32_t partial);
  void NetStorePacket(uint32_t partial, uint32_t index, const uint8_t* payload, uint32_t length);
  void NetCheckPartials();
  void NetResendUnacked();
  void NetForgetCompleted();
  void NetSampleRates();

  void BadPacket();
  void Complete(int32_t sender, uint16_t messageId, const uint8_t* message, uint32_t length, bool heardKnown,
                uint32_t heardBefore);
  uint32_t FindPartial(int32_t sender, uint16_t messageId) const;
  bool MakeRoom(int32_t sender, uint32_t keep, uint64_t cost);
  uint32_t Window(int32_t sender, bool make);
  bool AlreadyDelivered(uint32_t window, uint16_t messageId);
  void DeleteSent(uint32_t id);
  void* DelayedCopy(uint32_t id, void* set, bool assign);
  uint32_t Now() const;
  void SendControl(uint32_t type, uint32_t destination, uint16_t messageId);

  NetPacketMachine* machine_;
  RecordPool** delayedPool_;
  RecordPool* ownDelayed_ = nullptr;
  std::vector<void*> ownDelayedCopies_;
  RecordPool* sent_ = nullptr;
  RecordPool* completed_ = nullptr;
  RecordPool* held_ = nullptr;
  std::vector<SentSide> sentSide_;
  std::vector<PartialSide> partialSide_;
  std::vector<std::vector<uint64_t>> windowBits_;
  std::unordered_map<uint64_t, uint32_t> partialByKey_;
  std::unordered_map<uint32_t, Tally> pendingTo_;
  std::unordered_map<int32_t, uint64_t> heldFrom_;
  uint64_t heldTotal_ = 0;
  NetStats stats_{};
  bool open_ = false;
  bool inMaintenance_ = false;
  bool inShowStats_ = false;
  bool receiveProgress_ = false;
  uint32_t lastProgressShown_ = 0;
  uint16_t nextId_ = 0;
  uint32_t source_ = 0;
  bool deliveringHeardKnown_ = false;
  uint32_t deliveringHeard_ = 0;
  uint32_t lastPartials_ = 0, lastUnacked_ = 0, lastForget_ = 0, lastStatsShown_ = 0;
  uint32_t lastDue_ = 0, linkFree_ = 0;
};

// The game's layer, wired to the session: the Part's entry points.
NetPacketLayer& NetLayer();
void NetMessagesInit();
void NetMessagesFree();
// Sends a message to a player or to NetBroadcast; nothing outside a session.
void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length);
void NetSendPacket(uint32_t destination, const uint8_t* bytes, uint32_t length, uint16_t messageId, uint16_t index);
void NetStoreForResend(uint32_t destination, uint16_t messageId, const uint8_t* message, uint32_t length,
                       uint32_t packetCount);
// Every received game packet: sender is the player the transport found for
// its address, -1 for an address of no player.
void NetReceivePacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t source = 0);
// What transports call with each packet received: the sender found for its
// source address (-1 for an address of no player) and that address as the
// socket layer holds it (the checks of strangers' messages need it).
void NetOnPacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t address);
void NetMaintenance();
void NetAckReceived(uint32_t messageId, int32_t sender);
void NetResendRequested(const uint8_t* body, uint32_t length, int32_t sender);
void NetSendStatusReply(uint32_t messageId, int32_t sender);
void NetShowStats();
const NetStats& NetGetStats();

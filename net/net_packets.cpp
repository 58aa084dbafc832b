// Packets, reassembly and reliable delivery.
//
// A received packet is a stranger's input: every field is checked before it
// is used, and what a peer can make this machine hold is bounded. Reassembly
// keeps one entry per (sender, message id) with a bitmap of the indices held,
// so a packet costs the same whatever the size of its message. A reliable
// message is delivered once per sender and id while the id lies within that
// sender's newest kNetDeliveredWindow ids, not only for a few minutes.
#include "net/net_packets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "net/delayed_packet.h"
#include "net/net_message.h"
#include "net/net_session.h"
#include "platform/backend/backend.h"
#include "platform/core/byteorder.h"
#include "platform/core/language.h"
#include "platform/core/log.h"
#include "platform/core/pool.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/state/object_pools.h"

namespace {

constexpr int32_t kTextReceivingFile = 2687;  // "Receiving the game file: %1"

// Reliable: game command, command batch, new host, file transfer, barrier
// mark, file received.
constexpr uint8_t kReliable[20] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0};

// Damage chance per level in tenths of a per cent; latency in ms; link speed
// in bytes a second.
constexpr uint32_t kDamageTenths[7] = {0, 1, 10, 50, 100, 250, 500};
constexpr uint32_t kLatencyMs[6] = {0, 100, 300, 700, 1500, 3000};
constexpr uint32_t kLinkSpeed[5] = {999999, 14375, 5625, 2750, 1500};

constexpr uint32_t kPartialStaleMs = 1800000;
constexpr uint32_t kTouchQuietMs = 3000;
constexpr uint32_t kResendAfterMs = 3000;
// A partial message's cost beyond its payload slots and bitmap.
constexpr uint32_t kPartialOverhead = 64;
constexpr uint32_t kWindowWords = 65536 / 64;

struct NetSentMessage {
  uint32_t destination;
  uint32_t message_id;
  uint32_t length;
  uint32_t packet_count;
  uint32_t last_send;
};
// One per sender: the ids delivered among its newest kNetDeliveredWindow.
struct NetCompletedMessage {
  int32_t sender;
  uint32_t newest;
  uint32_t started;
  uint32_t time;
};
// One per partial message.
struct NetHeldPacket {
  int32_t sender;
  uint32_t source;  // the address of a sender that is no player; 0 for players
  uint32_t message_id;
  uint32_t first_arrival;
  uint32_t last_touch;
  uint32_t packet_count;  // 0 while packet 0 has not come
  uint32_t held;
  uint32_t max_index;
  int32_t short_index;  // the index of the one payload under 247 bytes; -1 none
  uint32_t short_length;
  uint32_t cost;
  uint32_t heard_known;  // the sender's last-heard time before this message's first packet
  uint32_t heard_before;
};

// Machines that are no player yet all arrive as sender -1: their partial
// messages are told apart by address, so that two joiners whose message ids
// coincide (or a stranger's forged piece) never mix into one message.
uint64_t PartialKey(int32_t sender, uint32_t source, uint16_t id) {
  if (sender < 0) return (uint64_t{1} << 63) | (static_cast<uint64_t>(source) << 16) | id;
  return (static_cast<uint64_t>(static_cast<uint32_t>(sender)) << 16) | id;
}

bool Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

bool TestBit(const std::vector<uint64_t>& bits, uint32_t i) {
  return i / 64 < bits.size() && ((bits[i / 64] >> (i % 64)) & 1);
}
void SetBit(std::vector<uint64_t>& bits, uint32_t i) { bits[i / 64] |= uint64_t{1} << (i % 64); }

// Clears n bits of a 65536-bit ring from `from` on.
void ClearRing(std::vector<uint64_t>& bits, uint32_t from, uint32_t n) {
  while (n) {
    from &= 0xFFFF;
    const uint32_t bit = from % 64;
    const uint32_t take = std::min(n, 64 - bit);
    const uint64_t mask = take == 64 ? ~uint64_t{0} : ((uint64_t{1} << take) - 1) << bit;
    bits[from / 64] &= ~mask;
    from += take;
    n -= take;
  }
}

void Report(const char* format, int a, int b) {
  std::printf(format, a, b);
  std::fflush(stdout);
}

}  // namespace

bool NetTypeIsReliable(uint32_t type) { return type < 20 && kReliable[type]; }

uint32_t NetBuildPacket(uint8_t* out, const uint8_t* payload, uint32_t length, uint16_t messageId, uint16_t index) {
  out[0] = static_cast<uint8_t>(length);
  out[1] = 0;
  cdv::WriteLE16(out + 2, 0);
  cdv::WriteLE16(out + 4, messageId);
  cdv::WriteLE16(out + 6, index);
  if (length) std::memcpy(out + kNetPacketHeaderSize, payload, length);
  const uint32_t size = kNetPacketHeaderSize + length;
  cdv::WriteLE16(out + 2, static_cast<uint16_t>(Hash32(out, size)));
  return size;
}

NetPacketLayer::NetPacketLayer(NetPacketMachine* machine, RecordPool** delayedPool)
    : machine_(machine), delayedPool_(delayedPool) {}

NetPacketLayer::~NetPacketLayer() {
  // The world's delayed packets are the world's to free.
  delete sent_;
  delete completed_;
  delete held_;
  if (ownDelayed_)
    for (void*& p : ownDelayedCopies_) std::free(p);
  delete ownDelayed_;
}

uint32_t NetPacketLayer::Now() const { return BackendGetTicks(); }

void NetPacketLayer::NetMessagesInit() {
  NetMessagesFree();
  stats_ = NetStats{};
  const uint32_t now = Now();
  stats_.sample_start = now;
  sent_ = new RecordPool(sizeof(NetSentMessage), 10, 10, 17, 1, 0);
  completed_ = new RecordPool(sizeof(NetCompletedMessage), 10, 10, 18, 1, 0);
  held_ = new RecordPool(sizeof(NetHeldPacket), 10, 50, 19, 1, 0);
  lastPartials_ = lastUnacked_ = lastForget_ = now;
  lastStatsShown_ = now - 500;
  lastDue_ = linkFree_ = now;
  nextId_ = 0;
  lastProgressShown_ = 0;
  open_ = true;
}

void NetPacketLayer::NetMessagesFree() {
  delete sent_;
  delete completed_;
  delete held_;
  sent_ = completed_ = held_ = nullptr;
  sentSide_.clear();
  partialSide_.clear();
  windowBits_.clear();
  partialByKey_.clear();
  pendingTo_.clear();
  heldFrom_.clear();
  heldTotal_ = 0;
  if (ownDelayed_) {
    for (void*& p : ownDelayedCopies_) std::free(p);
    ownDelayedCopies_.clear();
    PoolClear(ownDelayed_);
  }
  open_ = false;
}

uint32_t NetPacketLayer::PendingCount() const { return sent_ ? PoolUsedCount(sent_) : 0; }
uint64_t NetPacketLayer::PendingBytes() const {
  uint64_t n = 0;
  for (const auto& t : pendingTo_) n += t.second.bytes;
  return n;
}
uint32_t NetPacketLayer::PartialCount() const { return held_ ? PoolUsedCount(held_) : 0; }

uint16_t NetPacketLayer::NetNextMessageId() {
  if (nextId_ == 0) nextId_ = static_cast<uint16_t>(RandomRangeLibc(0, 1000));
  return nextId_++;
}

void NetPacketLayer::NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length) {
  if (!open_) return;
  ++stats_.messages_sent;
  NetShowStats();
  if (length > kNetMaxMessageBytes - kNetMessageHeaderSize) {
    // Its packet count would not fit the header's 16 bits.
    LogPrint("NetSendMessage: message too long", static_cast<int32_t>(type), static_cast<int32_t>(length));
    return;
  }
  const uint32_t total = kNetMessageHeaderSize + length;
  const uint32_t count = (length + 3) / kNetMaxPayload + 1;
  std::vector<uint8_t> message(total);
  message[0] = static_cast<uint8_t>(type);
  message[1] = 0;
  cdv::WriteLE16(&message[2], static_cast<uint16_t>(count));
  if (length) std::memcpy(&message[kNetMessageHeaderSize], body, length);
  const uint16_t id = NetNextMessageId();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t at = i * kNetMaxPayload;
    NetSendPacket(destination, &message[at], std::min(kNetMaxPayload, total - at), id, static_cast<uint16_t>(i));
  }
  if (NetTypeIsReliable(type)) NetStoreForResend(destination, id, message.data(), total, count);
}

void NetPacketLayer::NetStoreForResend(uint32_t destination, uint16_t messageId, const uint8_t* message,
                                       uint32_t length, uint32_t packetCount) {
  if (!open_) return;
  if (destination == NetBroadcast) {
    const uint32_t own = machine_->OwnId();
    std::vector<uint32_t> others;
    for (int32_t n = 1; n <= machine_->PlayerCount(); ++n)
      if (machine_->PlayerId(n) != own) others.push_back(machine_->PlayerId(n));
    for (uint32_t id : others) NetStoreForResend(id, messageId, message, length, packetCount);
    return;
  }
  Tally& tally = pendingTo_[destination];
  uint32_t index = 0;
  if (tally.count < kNetPendingPerDestination && tally.bytes + length <= kNetPendingBytesPerDestination) {
    NetSentMessage r{destination, messageId, length, packetCount, Now()};
    index = PoolAlloc(sent_, &r);
  }
  if (!index) {
    // A destination that has left this much unacknowledged is gone.
    LogPrint("NetStoreForResend: destination takes no acknowledgements", static_cast<int32_t>(destination));
    std::printf("Player %u takes no acknowledgements: gone\n", destination);
    machine_->PeerGone(destination);
    NetForgetPeer(destination);
    return;
  }
  if (sentSide_.size() < sent_->capacity) sentSide_.resize(sent_->capacity);
  sentSide_[index].message.assign(message, message + length);
  sentSide_[index].acked.assign(packetCount, 0);
  ++tally.count;
  tally.bytes += length;
}

void NetPacketLayer::DeleteSent(uint32_t id) {
  const NetSentMessage& r = *static_cast<NetSentMessage*>(PoolGet(sent_, id));
  auto t = pendingTo_.find(r.destination);
  if (t != pendingTo_.end()) {
    --t->second.count;
    t->second.bytes -= r.length;
    if (!t->second.count) pendingTo_.erase(t);
  }
  sentSide_[id] = SentSide{};
  PoolFree(sent_, id);
}

void NetPacketLayer::NetSendPacket(uint32_t destination, const uint8_t* bytes, uint32_t length, uint16_t messageId,
                                   uint16_t index) {
  if (!open_ || length > kNetMaxPayload) return;
  if (destination != NetBroadcast && !machine_->IsPlayer(destination)) return;
  const uint32_t now = Now();
  if (destination == NetBroadcast) {
    for (int32_t n = 1; n <= machine_->PlayerCount(); ++n) machine_->StampPlayer(machine_->PlayerId(n), false, now);
  } else {
    machine_->StampPlayer(destination, false, now);
  }
  uint8_t packet[kNetMaxPacket];
  uint32_t size = NetBuildPacket(packet, bytes, length, messageId, index);
  ++stats_.packets_sent;
  stats_.packet_bytes_sent += size;
  stats_.raw_bytes_sent += size;
  stats_.sample_packet_sent += size;
  stats_.sample_raw_sent += size;
  NetShowStats();

  const NetTestLevels levels = machine_->Levels();
  if (levels.damage && levels.damage < 7) {
    const int r = RandomRangeLibc(0, 1000);
    if (static_cast<uint32_t>(r) < kDamageTenths[levels.damage]) {
      const int p = RandomRangeLibc(0, 100);
      LogPrint("Intentional packet hose", p, static_cast<int32_t>(size));
      ++stats_.damaged_sent;
      if (p <= 49 || size < 4) return;
      if (p <= 74)
        packet[RandomRangeLibc(0, static_cast<int>(length) + 6)] = static_cast<uint8_t>(RandomRangeLibc(0, 255));
      else
        size -= static_cast<uint32_t>(RandomRangeLibc(1, static_cast<int>(length) + 6));
    }
  }
  if ((levels.latency && levels.latency < 6) || (levels.bandwidth && levels.bandwidth < 5))
    NetSendDelayed(destination, packet, size);
  else
    machine_->Transmit(destination, packet, size);
}

void* NetPacketLayer::DelayedCopy(uint32_t id, void* set, bool assign) {
  if (delayedPool_ && *delayedPool_) {
    if (assign) DelayedPacketCopy(id) = set;
    return DelayedPacketCopy(id);
  }
  if (ownDelayedCopies_.size() <= id) ownDelayedCopies_.resize(id + 1, nullptr);
  if (assign) ownDelayedCopies_[id] = set;
  return ownDelayedCopies_[id];
}

void NetPacketLayer::NetSendDelayed(uint32_t destination, const uint8_t* packet, uint32_t length) {
  const NetTestLevels levels = machine_->Levels();
  const uint32_t now = Now();
  const uint32_t latency = levels.latency < 6 ? kLatencyMs[levels.latency] : 0;
  uint32_t due = now + latency * static_cast<uint32_t>(RandomRangeLibc(50, 150)) / 100;
  // Never before the packet queued ahead of it: they leave in order.
  if (Later(lastDue_, due)) due = lastDue_;
  lastDue_ = due;
  RecordPool* pool = delayedPool_ && *delayedPool_ ? *delayedPool_ : nullptr;
  if (!pool) {
    if (!ownDelayed_) ownDelayed_ = new RecordPool(sizeof(DelayedPacket), 10, 10, 26, 1, 0);
    pool = ownDelayed_;
  }
  void* copy = std::malloc(length);
  if (!copy) return;
  std::memcpy(copy, packet, length);
  DelayedPacket d{destination, length, 0, due};
  const uint32_t id = PoolAlloc(pool, &d);
  if (!id) {
    std::free(copy);
    return;
  }
  static_cast<DelayedPacket*>(PoolGet(pool, id))->copy_ref = id;
  DelayedCopy(id, copy, true);
  NetFlushDelayed();
}

void NetPacketLayer::NetFlushDelayed() {
  RecordPool* pool = delayedPool_ && *delayedPool_ ? *delayedPool_ : ownDelayed_;
  if (!pool) return;
  const NetTestLevels levels = machine_->Levels();
  const uint32_t speed = levels.bandwidth && levels.bandwidth < 5 ? kLinkSpeed[levels.bandwidth] : 0;
  while (const uint32_t id = PoolFirst(pool)) {
    const DelayedPacket d = *static_cast<DelayedPacket*>(PoolGet(pool, id));
    const uint32_t now = Now();
    if (Later(d.due, now)) return;
    // The link is busy until its next free time: the next pass resumes.
    if (speed && Later(linkFree_, now)) return;
    void* copy = DelayedCopy(id, nullptr, false);
    DelayedCopy(id, nullptr, true);
    PoolFree(pool, id);
    if (copy) {
      machine_->Transmit(d.destination, static_cast<const uint8_t*>(copy), d.length);
      std::free(copy);
    }
    if (speed) linkFree_ = now + d.length * 1000 / speed;
  }
}

void NetPacketLayer::BadPacket() {
  ++stats_.bad_received;
  LogPrint("Bad Packet", static_cast<int32_t>(stats_.bad_received));
  std::printf("Bad packet...\n");
  std::fflush(stdout);
  NetShowStats();
}

uint32_t NetPacketLayer::FindPartial(int32_t sender, uint16_t messageId) const {
  auto it = partialByKey_.find(PartialKey(sender, sender < 0 ? source_ : 0, messageId));
  return it == partialByKey_.end() ? 0 : it->second;
}

uint32_t NetPacketLayer::NetCountPackets(uint32_t partial) const {
  return partial ? static_cast<const NetHeldPacket*>(PoolGet(held_, partial))->held : 0;
}

void NetPacketLayer::NetDropPackets(uint32_t partial) {
  const NetHeldPacket& h = *static_cast<NetHeldPacket*>(PoolGet(held_, partial));
  partialByKey_.erase(PartialKey(h.sender, h.source, static_cast<uint16_t>(h.message_id)));
  auto from = heldFrom_.find(h.sender);
  if (from != heldFrom_.end()) {
    from->second -= h.cost;
    if (!from->second) heldFrom_.erase(from);
  }
  heldTotal_ -= h.cost;
  partialSide_[partial] = PartialSide{};
  PoolFree(held_, partial);
}

bool NetPacketLayer::MakeRoom(int32_t sender, uint32_t keep, uint64_t cost) {
  // The sender's own oldest partial messages go first, then anyone's.
  for (int pass = 0; pass < 2; ++pass) {
    for (;;) {
      const uint64_t used = pass == 0 ? heldFrom_[sender] : heldTotal_;
      const uint64_t bound = pass == 0 ? kNetHeldBytesPerSender : kNetHeldBytesTotal;
      if (used + cost <= bound) break;
      uint32_t victim = 0;
      for (uint32_t id = PoolFirst(held_); id && !victim; id = PoolNext(held_, id))
        if (id != keep && (pass == 1 || static_cast<NetHeldPacket*>(PoolGet(held_, id))->sender == sender))
          victim = id;
      if (!victim) return false;
      LogPrint("NetReceivePacket: partial message dropped for room", static_cast<int32_t>(NetCountPackets(victim)));
      NetDropPackets(victim);
    }
  }
  return true;
}

void NetPacketLayer::NetStorePacket(uint32_t partial, uint32_t index, const uint8_t* payload, uint32_t length) {
  PartialSide& side = partialSide_[partial];
  NetHeldPacket& h = *static_cast<NetHeldPacket*>(PoolGet(held_, partial));
  SetBit(side.bitmap, index);
  const size_t at = side.payloads.size();
  side.payloads.resize(at + kNetMaxPayload);
  std::memcpy(&side.payloads[at], payload, length);
  side.slotIndex.push_back(static_cast<uint16_t>(index));
  if (h.held == 0 || index > h.max_index) h.max_index = index;
  ++h.held;
  if (length < kNetMaxPayload) {
    h.short_index = static_cast<int32_t>(index);
    h.short_length = length;
  }
}

void NetPacketLayer::NetReceivePacket(int32_t sender, const uint8_t* packet, uint32_t size, uint32_t source) {
  if (!open_) return;
  // Restored on every way out: a delivery may send, wait and receive again.
  struct SourceScope {
    uint32_t& at;
    uint32_t saved;
    ~SourceScope() { at = saved; }
  } scope{source_, source_};
  source_ = source;
  const uint32_t now = Now();
  uint32_t heardBefore = 0;
  bool heardKnown = false;
  if (sender >= 0 && machine_->IsPlayer(static_cast<uint32_t>(sender))) {
    heardKnown = machine_->PlayerHeardAt(static_cast<uint32_t>(sender), &heardBefore);
    machine_->StampPlayer(static_cast<uint32_t>(sender), true, now);
  }
  ++stats_.packets_received;
  stats_.packet_bytes_received += size;
  stats_.raw_bytes_received += size;
  stats_.sample_packet_received += size;
  stats_.sample_raw_received += size;
  NetShowStats();

  if (size < kNetPacketHeaderSize) {
    Report("Datasize is invalid (should be a < b): %d, %d\n", static_cast<int>(size), 8);
    return BadPacket();
  }
  const uint32_t length = packet[0];
  if (size != length + kNetPacketHeaderSize) {
    Report("Datasize is invalid (should be a = b): %d, %d\n", static_cast<int>(size), static_cast<int>(length + 8));
    return BadPacket();
  }
  if (length > kNetMaxPayload) {
    Report("Datasize is invalid (should be a <= b): %d, %d\n", static_cast<int>(length), static_cast<int>(kNetMaxPayload));
    return BadPacket();
  }
  {
    uint8_t copy[kNetMaxPacket];
    std::memcpy(copy, packet, size);
    const uint16_t stored = cdv::ReadLE16(copy + 2);
    cdv::WriteLE16(copy + 2, 0);
    const uint16_t computed = static_cast<uint16_t>(Hash32(copy, size));
    if (computed != stored) {
      Report("Checksum is invalid (should be 0x%x, but is 0x%x)\n", computed, stored);
      return BadPacket();
    }
  }
  const uint16_t id = cdv::ReadLE16(packet + 4);
  const uint32_t index = cdv::ReadLE16(packet + 6);
  const uint8_t* payload = packet + kNetPacketHeaderSize;

  // What the sender's code never makes: refused before anything is held.
  uint32_t count = 0;
  if (length == 0) {
    Report("Packet is invalid (empty payload): %d, %d\n", static_cast<int>(id), static_cast<int>(index));
    return BadPacket();
  }
  if (index == 0) {
    if (length < kNetMessageHeaderSize) {
      Report("Packet is invalid (first payload shorter than the message header): %d, %d\n", static_cast<int>(length), 4);
      return BadPacket();
    }
    count = cdv::ReadLE16(payload + 2);
    if (count == 0) {
      Report("Packet is invalid (packet count 0): %d, %d\n", static_cast<int>(id), 0);
      return BadPacket();
    }
  }
  if (index >= kNetMaxMessagePackets) {
    Report("Packet is invalid (index past any count): %d, %d\n", static_cast<int>(index), static_cast<int>(kNetMaxMessagePackets));
    return BadPacket();
  }

  uint32_t partial = FindPartial(sender, id);
  if (index == 0 && count == 1) {
    // A whole message in one packet; anything held under its id was not of it.
    if (partial) NetDropPackets(partial);
    return Complete(sender, id, payload, length, heardKnown, heardBefore);
  }

  if (partial) {
    NetHeldPacket& h = *static_cast<NetHeldPacket*>(PoolGet(held_, partial));
    h.last_touch = now;
    if (index == 0 && h.packet_count == 0) {
      if (h.max_index >= count || (h.short_index >= 0 && static_cast<uint32_t>(h.short_index) != count - 1)) {
        // The pieces held do not fit the count: none of them can be trusted.
        NetDropPackets(partial);
        Report("Packet is invalid (count disagrees with the pieces held): %d, %d\n", static_cast<int>(id), static_cast<int>(count));
        return BadPacket();
      }
      h.packet_count = count;
    } else if (index == 0 && h.packet_count != count) {
      Report("Packet is invalid (count disagrees with the pieces held): %d, %d\n", static_cast<int>(id), static_cast<int>(count));
      return BadPacket();
    }
  }
  const NetHeldPacket* h = partial ? static_cast<NetHeldPacket*>(PoolGet(held_, partial)) : nullptr;
  const uint32_t known = h ? h->packet_count : count;
  if (known) {
    if (index >= known) {
      Report("Packet is invalid (index at or past the packet count): %d, %d\n", static_cast<int>(index), static_cast<int>(known));
      return BadPacket();
    }
    if (index + 1 < known && length != kNetMaxPayload) {
      Report("Packet is invalid (short payload before the last): %d, %d\n", static_cast<int>(index), static_cast<int>(length));
      return BadPacket();
    }
  } else if (h) {
    // The count is still open: only the last piece may be short.
    const bool shortPiece = length < kNetMaxPayload;
    if ((shortPiece && ((h->short_index >= 0 && static_cast<uint32_t>(h->short_index) != index) ||
                        (h->held && h->max_index > index))) ||
        (!shortPiece && h->short_index >= 0 && index > static_cast<uint32_t>(h->short_index))) {
      Report("Packet is invalid (short payload before the last): %d, %d\n", static_cast<int>(index), static_cast<int>(length));
      return BadPacket();
    }
  }
  if (partial && TestBit(partialSide_[partial].bitmap, index)) return;  // a duplicate

  const uint32_t bitmapWords = known ? (known + 63) / 64 : index / 64 + 1;
  const uint32_t oldWords = partial ? static_cast<uint32_t>(partialSide_[partial].bitmap.size()) : 0;
  const uint64_t cost = kNetMaxPayload + (bitmapWords > oldWords ? (bitmapWords - oldWords) * 8u : 0u) +
                        (partial ? 0u : kPartialOverhead);
  if (!MakeRoom(sender, partial, cost)) {
    Report("Packet is invalid (sender holds too much): %d, %d\n", static_cast<int>(id), static_cast<int>(index));
    return BadPacket();
  }
  if (!partial) {
    NetHeldPacket r{sender, sender < 0 ? source_ : 0, id, now, now, count, 0, 0, -1, 0, 0, heardKnown, heardBefore};
    partial = PoolAlloc(held_, &r);
    if (!partial) return;
    if (partialSide_.size() < held_->capacity) partialSide_.resize(held_->capacity);
    partialSide_[partial] = PartialSide{};
    partialByKey_[PartialKey(sender, sender < 0 ? source_ : 0, id)] = partial;
  }
  PartialSide& side = partialSide_[partial];
  if (side.bitmap.size() < bitmapWords) side.bitmap.resize(bitmapWords, 0);
  static_cast<NetHeldPacket*>(PoolGet(held_, partial))->cost += static_cast<uint32_t>(cost);
  heldFrom_[sender] += cost;
  heldTotal_ += cost;
  NetStorePacket(partial, index, payload, length);

  const NetHeldPacket held = *static_cast<NetHeldPacket*>(PoolGet(held_, partial));
  if (held.packet_count && held.held == held.packet_count) {
    const uint32_t lastLength =
        held.short_index >= 0 && static_cast<uint32_t>(held.short_index) == held.packet_count - 1 ? held.short_length
                                                                                                 : kNetMaxPayload;
    const uint32_t total = (held.packet_count - 1) * kNetMaxPayload + lastLength;
    std::vector<uint8_t> message(total);
    const PartialSide& s = partialSide_[partial];
    for (size_t k = 0; k < s.slotIndex.size(); ++k) {
      const uint32_t at = s.slotIndex[k] * kNetMaxPayload;
      std::memcpy(&message[at], &s.payloads[k * kNetMaxPayload], std::min(kNetMaxPayload, total - at));
    }
    NetDropPackets(partial);
    return Complete(sender, id, message.data(), total, held.heard_known != 0, held.heard_before);
  }
  if (receiveProgress_ && held.held > 100 && held.held % 64 == 0 && held.held != lastProgressShown_) {
    lastProgressShown_ = held.held;
    const double fraction = held.packet_count ? static_cast<double>(held.held) / held.packet_count : 1.0;
    char number[32], text[256];
    FormatNumber(number, sizeof number, 4, 31, 1, fraction);
    // Not 2707: that text is the company book's bond link.
    FormatText(text, sizeof text, GetText(kTextReceivingFile), number);
    NetShowStatus(text);
    LogPrint(text);
  }
}

void NetPacketLayer::SendControl(uint32_t type, uint32_t destination, uint16_t messageId) {
  uint8_t body[2];
  cdv::WriteLE16(body, messageId);
  NetSendMessage(type, destination, body, 2);
}

uint32_t NetPacketLayer::Window(int32_t sender, bool make) {
  for (uint32_t id = PoolFirst(completed_); id; id = PoolNext(completed_, id))
    if (static_cast<NetCompletedMessage*>(PoolGet(completed_, id))->sender == sender) return id;
  if (!make) return 0;
  NetCompletedMessage r{sender, 0, 0, Now()};
  const uint32_t id = PoolAlloc(completed_, &r);
  if (!id) return 0;
  if (windowBits_.size() < completed_->capacity) windowBits_.resize(completed_->capacity);
  windowBits_[id].assign(kWindowWords, 0);
  return id;
}

bool NetPacketLayer::AlreadyDelivered(uint32_t window, uint16_t messageId) {
  NetCompletedMessage& w = *static_cast<NetCompletedMessage*>(PoolGet(completed_, window));
  std::vector<uint64_t>& bits = windowBits_[window];
  w.time = Now();
  if (!w.started) {
    w.started = 1;
    w.newest = messageId;
    SetBit(bits, messageId);
    return false;
  }
  const uint32_t ahead = static_cast<uint16_t>(messageId - w.newest);
  if (ahead != 0 && ahead < kNetDeliveredWindow) {
    // The oldest `ahead` ids leave the window behind the new newest.
    ClearRing(bits, w.newest + kNetDeliveredWindow, ahead);
    w.newest = messageId;
    SetBit(bits, messageId);
    return false;
  }
  if (TestBit(bits, messageId)) return true;
  SetBit(bits, messageId);
  return false;
}

void NetPacketLayer::Complete(int32_t sender, uint16_t messageId, const uint8_t* message, uint32_t length,
                              bool heardKnown, uint32_t heardBefore) {
  const uint32_t type = message[0];
  if (NetTypeIsReliable(type)) {
    if (sender < 0) return;  // reliable only between players
    SendControl(kNetMessageAck, static_cast<uint32_t>(sender), messageId);
  }
  // Strangers share one sender id; their messages (join requests) are not
  // told apart by id. Nor is a join request from a player's address: it may
  // come from a new program there whose ids run over the old one's, and a
  // repeated request is answered anyway.
  if (sender >= 0 && type != kNetMessageJoinRequest) {
    const uint32_t w = Window(sender, true);
    if (w && AlreadyDelivered(w, messageId)) return;
  }
  struct HeardScope {
    bool& known;
    uint32_t& at;
    bool savedKnown;
    uint32_t savedAt;
    ~HeardScope() { known = savedKnown, at = savedAt; }
  } scope{deliveringHeardKnown_, deliveringHeard_, deliveringHeardKnown_, deliveringHeard_};
  deliveringHeardKnown_ = heardKnown;
  deliveringHeard_ = heardBefore;
  machine_->Deliver(type, sender, message + kNetMessageHeaderSize, length - kNetMessageHeaderSize);
}

void NetPacketLayer::NetAckReceived(uint32_t messageId, int32_t sender) {
  if (!open_) return;
  for (uint32_t id = PoolFirst(sent_); id;) {
    const uint32_t next = PoolNext(sent_, id);
    const NetSentMessage& r = *static_cast<NetSentMessage*>(PoolGet(sent_, id));
    if (r.destination == static_cast<uint32_t>(sender) && r.message_id == (messageId & 0xFFFF)) DeleteSent(id);
    id = next;
  }
}

void NetPacketLayer::NetResendRequested(const uint8_t* body, uint32_t length, int32_t sender) {
  if (!open_ || length < 4 || sender < 0) return;
  const uint16_t messageId = cdv::ReadLE16(body);
  uint32_t bits = cdv::ReadLE16(body + 2);
  uint32_t found = 0;
  for (uint32_t id = PoolFirst(sent_); id && !found; id = PoolNext(sent_, id)) {
    const NetSentMessage& r = *static_cast<NetSentMessage*>(PoolGet(sent_, id));
    if (r.destination == static_cast<uint32_t>(sender) && r.message_id == messageId) found = id;
  }
  if (!found) return;
  NetSentMessage& r = *static_cast<NetSentMessage*>(PoolGet(sent_, found));
  r.last_send = Now();
  const NetSentMessage s = r;
  // Only as many flags as the message has packets and the body has bits.
  bits = std::min({bits, s.packet_count, (length - 4) * 8});
  SentSide& side = sentSide_[found];
  for (uint32_t i = 0; i < bits; ++i) side.acked[i] = (body[4 + i / 8] >> (i % 8)) & 1;
  for (uint32_t i = 0; i < s.packet_count; ++i) {
    if (sentSide_[found].acked[i]) continue;
    const uint32_t at = i * kNetMaxPayload;
    NetSendPacket(s.destination, &sentSide_[found].message[at], std::min(kNetMaxPayload, s.length - at), messageId,
                  static_cast<uint16_t>(i));
  }
  static_cast<NetSentMessage*>(PoolGet(sent_, found))->last_send = Now();
}

void NetPacketLayer::NetSendStatusReply(uint32_t messageId, int32_t sender) {
  if (!open_ || sender < 0) return;
  const uint16_t id = static_cast<uint16_t>(messageId);
  if (const uint32_t w = Window(sender, false)) {
    const NetCompletedMessage& r = *static_cast<NetCompletedMessage*>(PoolGet(completed_, w));
    const uint32_t ahead = static_cast<uint16_t>(id - r.newest);
    if (r.started && !(ahead != 0 && ahead < kNetDeliveredWindow) && TestBit(windowBits_[w], id))
      return SendControl(kNetMessageAck, static_cast<uint32_t>(sender), id);
  }
  uint32_t m = 0;
  std::vector<uint8_t> body(4, 0);
  if (const uint32_t partial = FindPartial(sender, id)) {
    NetHeldPacket& h = *static_cast<NetHeldPacket*>(PoolGet(held_, partial));
    h.last_touch = Now();
    if (h.held) m = h.max_index;
    const std::vector<uint64_t>& bits = partialSide_[partial].bitmap;
    body.resize(4 + (m + 8) / 8, 0);
    for (uint32_t k = 0; k < (m + 8) / 8; ++k)
      body[4 + k] = k / 8 < bits.size() ? static_cast<uint8_t>(bits[k / 8] >> (8 * (k % 8))) : 0;
  } else {
    body.resize(5, 0);
  }
  cdv::WriteLE16(&body[0], id);
  cdv::WriteLE16(&body[2], static_cast<uint16_t>(m + 1));
  body.push_back(0);
  body.push_back(0);
  NetSendMessage(kNetMessageResendRequest, static_cast<uint32_t>(sender), body.data(), static_cast<uint32_t>(body.size()));
}

void NetPacketLayer::NetForgetPeer(uint32_t peer) {
  if (!open_) return;
  for (uint32_t id = PoolFirst(sent_); id;) {
    const uint32_t next = PoolNext(sent_, id);
    if (static_cast<NetSentMessage*>(PoolGet(sent_, id))->destination == peer) DeleteSent(id);
    id = next;
  }
  for (uint32_t id = PoolFirst(held_); id;) {
    const uint32_t next = PoolNext(held_, id);
    if (static_cast<NetHeldPacket*>(PoolGet(held_, id))->sender == static_cast<int32_t>(peer)) NetDropPackets(id);
    id = next;
  }
  if (const uint32_t w = Window(static_cast<int32_t>(peer), false)) {
    windowBits_[w].clear();
    PoolFree(completed_, w);
  }
}

void NetPacketLayer::NetCheckPartials() {
  const uint32_t now = Now();
  for (uint32_t id = PoolFirst(held_); id;) {
    const uint32_t next = PoolNext(held_, id);
    const NetHeldPacket h = *static_cast<NetHeldPacket*>(PoolGet(held_, id));
    if (now - h.first_arrival > kPartialStaleMs || h.sender < 0 ||
        !machine_->IsPlayer(static_cast<uint32_t>(h.sender))) {
      NetDropPackets(id);
    } else if (now - h.last_touch > kTouchQuietMs) {
      NetSendStatusReply(h.message_id, h.sender);
    }
    id = next;
  }
}

void NetPacketLayer::NetResendUnacked() {
  const uint32_t now = Now();
  uint32_t sends = 0;
  for (uint32_t id = PoolFirst(sent_); id;) {
    const uint32_t next = PoolNext(sent_, id);
    const NetSentMessage r = *static_cast<NetSentMessage*>(PoolGet(sent_, id));
    if (!machine_->IsPlayer(r.destination)) {
      DeleteSent(id);
    } else if (now - r.last_send > kResendAfterMs) {
      if (sends == kNetResendsPerPass) return;
      ++sends;
      if (r.packet_count == 1)
        NetSendPacket(r.destination, sentSide_[id].message.data(), r.length, static_cast<uint16_t>(r.message_id), 0);
      else
        SendControl(kNetMessageStatusQuery, r.destination, static_cast<uint16_t>(r.message_id));
      static_cast<NetSentMessage*>(PoolGet(sent_, id))->last_send = now;
    }
    id = next;
  }
}

void NetPacketLayer::NetForgetCompleted() {
  // A window lives while its sender is a player: ids it delivered stay
  // delivered however late a replay comes.
  for (uint32_t id = PoolFirst(completed_); id;) {
    const uint32_t next = PoolNext(completed_, id);
    const int32_t sender = static_cast<NetCompletedMessage*>(PoolGet(completed_, id))->sender;
    if (!machine_->IsPlayer(static_cast<uint32_t>(sender))) {
      windowBits_[id].clear();
      PoolFree(completed_, id);
    }
    id = next;
  }
}

void NetPacketLayer::NetSampleRates() {
  const uint32_t now = Now();
  uint32_t elapsed = now - stats_.sample_start;
  if (elapsed < 1) elapsed = 1;
  const float seconds = static_cast<float>(elapsed) / 1000.0f;
  stats_.packet_sent_rate = static_cast<float>(stats_.sample_packet_sent) / seconds;
  stats_.packet_received_rate = static_cast<float>(stats_.sample_packet_received) / seconds;
  stats_.raw_sent_rate = static_cast<float>(stats_.sample_raw_sent) / seconds;
  stats_.raw_received_rate = static_cast<float>(stats_.sample_raw_received) / seconds;
  stats_.sample_packet_sent = stats_.sample_packet_received = stats_.sample_raw_sent = stats_.sample_raw_received = 0;
  stats_.sample_start = now;
}

void NetPacketLayer::NetMaintenance() {
  if (!open_ || inMaintenance_) return;
  inMaintenance_ = true;
  const uint32_t now = Now();
  if (now - lastPartials_ > 1999) {
    lastPartials_ = now;
    NetCheckPartials();
  }
  if (now - lastUnacked_ > 999) {
    lastUnacked_ = now;
    NetResendUnacked();
  }
  if (now - lastForget_ > 59999) {
    lastForget_ = now;
    NetForgetCompleted();
  }
  NetFlushDelayed();
  if (Now() - stats_.sample_start > 15000) {
    NetSampleRates();
    NetShowStats();
  }
  inMaintenance_ = false;
}

void NetPacketLayer::NetShowStats() {
  if (inShowStats_ || !machine_->Levels().statistics) return;
  const uint32_t now = Now();
  if (now - lastStatsShown_ <= 499) return;
  inShowStats_ = true;
  lastStatsShown_ = now;
  const NetStats& s = stats_;
  const struct {
    const char* label;
    double value;
  } lines[] = {{"Messages Sent:%s\n", static_cast<double>(s.messages_sent)},
               {"Packets Sent:%s\n", static_cast<double>(s.packets_sent)},
               {"Intentional Bad Packets Sent:%s\n", static_cast<double>(s.damaged_sent)},
               {"Packet Bytes Sent:%s\n", static_cast<double>(s.packet_bytes_sent)},
               {"Raw Bytes Sent:%s\n\n", static_cast<double>(s.raw_bytes_sent)},
               {"Messages Rcvd:%s\n", static_cast<double>(s.messages_received)},
               {"Packets Rcvd:%s\n", static_cast<double>(s.packets_received)},
               {"Bad Packets Rcvd:%s\n", static_cast<double>(s.bad_received)},
               {"Packet Bytes Rcvd:%s\n", static_cast<double>(s.packet_bytes_received)},
               {"Raw Bytes Rcvd:%s\n\n", static_cast<double>(s.raw_bytes_received)},
               {"Packet BPS:%s\n", static_cast<double>(s.packet_sent_rate) + static_cast<double>(s.packet_received_rate)},
               {"Raw BPS:%s", static_cast<double>(s.raw_sent_rate) + static_cast<double>(s.raw_received_rate)}};
  std::string text = "[n1][hjr]";
  for (const auto& line : lines) {
    char number[32], formatted[96];
    FormatNumber(number, sizeof number, 1, 31, 1, line.value);
    std::snprintf(formatted, sizeof formatted, line.label, number);
    text += formatted;
  }
  machine_->ShowStats(text.c_str());
  inShowStats_ = false;
}

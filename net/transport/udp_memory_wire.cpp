/*
 * Simulates a subnet in memory behind the socket interface. Datagrams from the machine and from
 * scripted peers both pass through Deliver, which queues those for the machine in inbox_, records
 * those for other addresses in peers_ and runs a peer's answer at once. A reply is therefore
 * already queued when SendTo returns, ready for Receive. The machine's queue fills only while its
 * socket is bound, so Open and Bind come before any Write meant for it.
 */
#include "net/transport/udp_memory_wire.h"

#include <cstring>

UdpMemoryWire::UdpMemoryWire(uint32_t machineAddress) : machine(machineAddress), ownAddress(machineAddress) {}

void UdpMemoryWire::AddPeer(uint32_t address, Answer answer) { peers_[address].answer = std::move(answer); }

const std::vector<UdpDatagram>& UdpMemoryWire::Received(uint32_t peer) const {
  static const std::vector<UdpDatagram> kNone;
  auto it = peers_.find(peer);
  return it == peers_.end() ? kNone : it->second.received;
}

void UdpMemoryWire::Deliver(const UdpDatagram& d) {
  const bool broadcast = d.to == kUdpBroadcastAddress;
  if ((broadcast || d.to == machine) && bound_) inbox_.push_back(d);
  // Answers may write again, and AddPeer may move the map's nodes: go by
  // address, one peer at a time.
  std::vector<uint32_t> reached;
  if (!broadcast && d.to != machine) reached.push_back(d.to);
  // A peer does not hear its own broadcast, while the machine does hear its own through the inbox
  // test above.
  for (auto& p : peers_)
    if (broadcast && p.first != d.from) reached.push_back(p.first);
  for (uint32_t address : reached) {
    // Indexing creates an entry for an address without a peer, so Received can still show what was
    // sent there.
    peers_[address].received.push_back(d);
    Answer answer = peers_[address].answer;
    if (answer) answer(*this, d);
  }
}

void UdpMemoryWire::Write(uint32_t from, uint32_t to, const std::vector<uint8_t>& bytes) {
  Deliver(UdpDatagram{from, to, bytes});
}

void UdpMemoryWire::Write(uint32_t from, const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> bytes(tag, tag + 4);
  bytes.insert(bytes.end(), body.begin(), body.end());
  Write(from, machine, bytes);
}

void UdpMemoryWire::ClearTraffic() {
  sent_.clear();
  inbox_.clear();
  // The peers and their answers stay; only what they received is dropped.
  for (auto& p : peers_) p.second.received.clear();
}

int UdpMemoryWire::Open() {
  // One socket at a time: a second Open fails until Close.
  if (failOpen || socket_ >= 0) return -1;
  ++openSockets;
  socket_ = nextSocket_++;
  return socket_;
}

bool UdpMemoryWire::EnableBroadcastNonBlocking(int s) { return s == socket_ && !failSetUp; }

bool UdpMemoryWire::Bind(int s, uint16_t port) {
  if (s != socket_ || failBind || port != kUdpPort) return false;
  bound_ = true;
  return true;
}

bool UdpMemoryWire::SendTo(int s, uint32_t address, uint16_t port, const uint8_t* bytes, uint32_t length) {
  if (s != socket_ || port != kUdpPort) return false;
  if (address == kUdpBroadcastAddress && failBroadcast) return false;
  UdpDatagram d{machine, address, std::vector<uint8_t>(bytes, bytes + length)};
  sent_.push_back(d);
  Deliver(d);
  return true;
}

int32_t UdpMemoryWire::Receive(int s, uint8_t* buffer, uint32_t capacity, uint32_t* from) {
  if (s != socket_ || inbox_.empty()) return -1;
  const UdpDatagram d = std::move(inbox_.front());
  inbox_.pop_front();
  // With 10 bytes waiting and a capacity of 4 this returns 4; the other 6 are lost, as the
  // datagram has already left the queue.
  const uint32_t n = d.bytes.size() < capacity ? static_cast<uint32_t>(d.bytes.size()) : capacity;
  if (n) std::memcpy(buffer, d.bytes.data(), n);
  *from = d.from;
  return static_cast<int32_t>(n);
}

void UdpMemoryWire::Close(int s) {
  if (s != socket_) return;
  socket_ = -1;
  bound_ = false;
  inbox_.clear();
  --openSockets;
}

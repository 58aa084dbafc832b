// An in-memory datagram wire in place of the system's sockets, for tests and
// fuzz targets: the one machine of this program (the transport under test)
// and scripted peers, each at an address, on one subnet with broadcast. As on
// a real subnet a broadcast reaches every machine and comes back to its
// sender, a datagram to an address nobody answers from is lost, and a datagram
// longer than the reader's buffer arrives cut.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "net/transport/udp_socket.h"

struct UdpDatagram {
  uint32_t from = 0;
  uint32_t to = 0;
  std::vector<uint8_t> bytes;
};

class UdpMemoryWire final : public UdpSocketApi {
 public:
  // Runs for each datagram a scripted peer gets, as it arrives.
  using Answer = std::function<void(UdpMemoryWire& wire, const UdpDatagram& datagram)>;

  explicit UdpMemoryWire(uint32_t machineAddress);

  // A scripted peer, with what it answers. Every address a datagram is sent
  // to keeps what it got; only peers get broadcasts and answer.
  void AddPeer(uint32_t address, Answer answer = nullptr);
  // What an address got, in order.
  const std::vector<UdpDatagram>& Received(uint32_t peer) const;
  // A datagram from any address to the machine (to = the machine's address
  // or broadcast, which the peers get too).
  void Write(uint32_t from, uint32_t to, const std::vector<uint8_t>& bytes);
  // The same to the machine: a four-letter tag and a body.
  void Write(uint32_t from, const char* tag, const std::vector<uint8_t>& body = {});
  // Datagrams waiting for the machine to read them.
  size_t Pending() const { return inbox_.size(); }
  // Every datagram the machine sent, in order.
  const std::vector<UdpDatagram>& Sent() const { return sent_; }
  void ClearTraffic();

  uint32_t machine;
  // What OwnAddress answers (the machine's address unless changed).
  uint32_t ownAddress;
  // Faults: making, setting up and binding the socket fail; sending to the
  // broadcast address fails as it does without a default route.
  bool failOpen = false, failSetUp = false, failBind = false, failBroadcast = false;
  // Sockets open now.
  int openSockets = 0;

  uint32_t OwnAddress() override { return ownAddress; }
  int Open() override;
  bool EnableBroadcastNonBlocking(int socket) override;
  bool Bind(int socket, uint16_t port) override;
  bool SendTo(int socket, uint32_t address, uint16_t port, const uint8_t* bytes, uint32_t length) override;
  int32_t Receive(int socket, uint8_t* buffer, uint32_t capacity, uint32_t* from) override;
  void Close(int socket) override;

 private:
  void Deliver(const UdpDatagram& d);
  struct Peer {
    Answer answer;
    std::vector<UdpDatagram> received;
  };
  std::map<uint32_t, Peer> peers_;
  std::deque<UdpDatagram> inbox_;
  std::vector<UdpDatagram> sent_;
  bool bound_ = false;
  int socket_ = -1;
  int nextSocket_ = 3;
};

// Every socket call of network play sits behind this interface: a datagram
// socket with broadcast, bound to the game's port, sending to an address and
// receiving with the source address. The game uses the system's sockets;
// tests and fuzz targets put an in-memory wire in their place
// (udp_memory_wire.h).
//
// Addresses are IPv4 addresses as the socket layer holds them (network byte
// order, as inet_addr gives them): opaque values, compared for equality only.
#pragma once
#include <cstdint>

constexpr uint16_t kUdpPort = 7242;
constexpr uint32_t kUdpBroadcastAddress = 0xFFFFFFFFu;  // 255.255.255.255
constexpr uint32_t kUdpNoAddress = 0xFFFFFFFFu;         // INADDR_NONE, as jorv_ gives it

class UdpSocketApi {
 public:
  virtual ~UdpSocketApi() = default;
  // The machine's own address for network play; kUdpNoAddress when none.
  virtual uint32_t OwnAddress() = 0;
  // A new IPv4 datagram socket; -1 when none could be made.
  virtual int Open() = 0;
  // Broadcast allowed and reads that never block; false when refused.
  virtual bool EnableBroadcastNonBlocking(int socket) = 0;
  // Binds the port on every interface.
  virtual bool Bind(int socket, uint16_t port) = 0;
  virtual bool SendTo(int socket, uint32_t address, uint16_t port, const uint8_t* bytes, uint32_t length) = 0;
  // The next pending datagram, cut to the capacity: its length (which a cut
  // datagram fills), its source in *from; -1 when none is pending.
  virtual int32_t Receive(int socket, uint8_t* buffer, uint32_t capacity, uint32_t* from) = 0;
  virtual void Close(int socket) = 0;
};

// The system's sockets.
UdpSocketApi& UdpSystemSockets();

/*
 * Carries out the socket interface with the system's IPv4 datagram calls. The one shared object
 * holds no state: the caller keeps the descriptor from Open and passes it to each later call.
 * Addresses go through unchanged in network byte order, while ports arrive in host order and are
 * converted here.
 */
#include "net/transport/udp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "net/transport/udp_address.h"

namespace {

class SystemSockets final : public UdpSocketApi {
 public:
  uint32_t OwnAddress() override { return UdpFindOwnAddress(); }

  int Open() override { return socket(AF_INET, SOCK_DGRAM, 0); }

  bool EnableBroadcastNonBlocking(int s) override {
    int on = 1;
    if (setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) return false;
    // The present flags are read first so that adding O_NONBLOCK keeps the others.
    const int flags = fcntl(s, F_GETFL, 0);
    return flags != -1 && fcntl(s, F_SETFL, flags | O_NONBLOCK) == 0;
  }

  bool Bind(int s, uint16_t port) override {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(s, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
  }

  bool SendTo(int s, uint32_t address, uint16_t port, const uint8_t* bytes, uint32_t length) override {
    sockaddr_in a;
    std::memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = address;
    // Anything but the full length counts as a failed send.
    return sendto(s, bytes, length, 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(length);
  }

  int32_t Receive(int s, uint8_t* buffer, uint32_t capacity, uint32_t* from) override {
    sockaddr_in a;
    socklen_t size = sizeof a;
    // A datagram longer than the buffer arrives cut; the rest is discarded.
    const ssize_t n = recvfrom(s, buffer, capacity, 0, reinterpret_cast<sockaddr*>(&a), &size);
    // On a non-blocking socket an empty queue ends here too, so -1 does not tell it from a real
    // error. 0 is a valid result, an empty datagram.
    if (n < 0) return -1;
    *from = size >= sizeof a && a.sin_family == AF_INET ? a.sin_addr.s_addr : kUdpNoAddress;
    return static_cast<int32_t>(n);
  }

  void Close(int s) override { close(s); }
};

}  // namespace

UdpSocketApi& UdpSystemSockets() {
  static SystemSockets sockets;
  return sockets;
}

/*
 * Picks the table of operations for a transport kind. Kind 0 and numbers outside the switch get a
 * table of stubs, so calling through it does nothing instead of jumping through a null pointer.
 */
#include "net/net_transport.h"

namespace {
int OpenNothing(const char*) { return 0; }
void Nothing() {}
int EnumerateNothing() { return 0; }
int HostNothing(const char*) { return 0; }
int JoinNothing(const NetSessionInfo*) { return 0; }
void SendNothing(uint32_t, const uint8_t*, uint32_t) {}

const NetTransportOps kNoTransport = {OpenNothing, Nothing,     EnumerateNothing,
                                      HostNothing, Nothing,     JoinNothing,
                                      SendNothing, Nothing,     Nothing};
}  // namespace

const NetTransportOps& NetTransportOpsFor(int32_t kind) {
  switch (kind) {
    case 1:
      return NetTestTransportOps();
    case 2:
      return UdpTransportOps();
    // Kinds 3 to 5 share one function, which needs the number to choose the table.
    case 3:
    case 4:
    case 5:
      return NullTransportOps(kind);
    default:
      return kNoTransport;
  }
}

#include "net/net_message.h"

#include <deque>

#include "net/net_session.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_sender.h"

namespace {
std::deque<NetLoopbackMessage> g_Loopback;
}  // namespace

void NetSendMessage(uint32_t type, uint32_t destination, const void* body, uint32_t length) {
  if (!g_NetworkActive || (type != kNetMessageCommand && type != kNetMessageBatch)) return;
  NetLoopbackMessage m;
  m.type = type;
  m.destination = destination;
  const uint8_t* bytes = static_cast<const uint8_t*>(body);
  m.body.assign(bytes, bytes + length);
  g_Loopback.push_back(std::move(m));
}

void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length) {
  if (type == kNetMessageCommand) {
    if (NetIsHost() && CommandAcceptedFromPeer(sender, body, length))
      CommandQueueForBatch(reinterpret_cast<const GameCommand*>(body));
  } else if (type == kNetMessageBatch) {
    if (sender >= 0 && sender == NetGetHostId()) CommandReceiveBatch(length, body);
  }
}

bool NetLoopbackTake(NetLoopbackMessage* out) {
  if (g_Loopback.empty()) return false;
  *out = std::move(g_Loopback.front());
  g_Loopback.pop_front();
  return true;
}

void NetLoopbackClear() { g_Loopback.clear(); }

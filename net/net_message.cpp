#include "net/net_message.h"

#include "net/net_packets.h"
#include "net/net_session.h"
#include "platform/core/byteorder.h"
#include "sim/commands/command_batch.h"
#include "sim/commands/command_sender.h"

void ReceiveMessage(uint32_t type, int32_t sender, const uint8_t* body, uint32_t length) {
  if (sender != static_cast<int32_t>(NetSessionOwnId())) NetLayer().CountReceivedMessage();
  switch (type) {
    case kNetMessageAck:
      if (length >= 2) NetAckReceived(cdv::ReadLE16(body), sender);
      break;
    case kNetMessageResendRequest:
      NetResendRequested(body, length, sender);
      break;
    case kNetMessageStatusQuery:
      if (length >= 2) NetSendStatusReply(cdv::ReadLE16(body), sender);
      break;
    case kNetMessageCommand:
      if (NetIsHost() && CommandAcceptedFromPeer(sender, body, length) && CommandPeerMayQueue(sender))
        CommandQueueForBatch(reinterpret_cast<const GameCommand*>(body),
                             CommandOrigin{static_cast<uint32_t>(sender), sender == NetGetHostId()});
      break;
    case kNetMessageBatch:
      if (sender >= 0 && sender == NetGetHostId()) CommandReceiveBatch(length, body);
      break;
    default:
      break;
  }
}

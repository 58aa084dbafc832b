// What the chat tests type and what they find sent: the chat messages a
// machine sent over the loopback transport, and lines as long as a chat
// line may be.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/net_message.h"
#include "net/net_test_transport.h"

namespace cdv_test {

struct SentChat {
  uint32_t destination;
  std::string body;  // as sent, its terminator included
};

// Takes every message waiting on the loopback transport; returns the chat
// messages among them in the order sent.
inline std::vector<SentChat> TakeSentChats() {
  std::vector<SentChat> sent;
  NetLoopbackMessage m;
  while (NetLoopbackTake(&m))
    if (m.type == kNetMessageChat) sent.push_back({m.destination, std::string(m.body.begin(), m.body.end())});
  return sent;
}

inline std::vector<std::string> SentChatBodies(const std::vector<SentChat>& sent) {
  std::vector<std::string> bodies;
  for (const SentChat& c : sent) bodies.push_back(c.body);
  return bodies;
}

// Two lines of the full 200 characters: ordinary words, and the widest
// capitals (which wrap into the most lines of a box).
inline std::vector<std::string> LongestChatLines() {
  std::vector<std::string> lines;
  for (const char* word : {"river crossing at noon ", "MWMWMWMW "}) {
    std::string line;
    while (line.size() < 200) line += word;
    line.resize(200);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace cdv_test

#include "sim/commands/command_byteorder.h"

#include <cstdio>
#include <cstring>

const uint8_t CommandLayoutTable[kGameCommandTypeCount + 1][kCommandLayoutColumns] = {
    {},
    {4},                           // 1 player left
    {1},                           // 2 lobby preset
    {1},                           // 3 lobby computer count
    {16},                          // 4 lobby map choice
    {},                            // 5 lobby session: its own conversion
    {1},                           // 6 lobby start
    {1, 1, 1, 1},                  // 7 lobby options
    {4},                           // 8 lobby ready
    {4, 4, 1},                     // 9 lobby player state
    {1, 2, 2, 2},                  // 10 clear area
    {1, 1},                        // 11 game speed
    {1, 4},                        // 12 company cash
    {1, 4},                        // 13 player cash
    {1, 1, 1, 1},                  // 14 share trade
    {1, 1},                        // 15 chairman resigns
    {1, 2},                        // 16 hire manager
    {1, 4},                        // 17 issue stock
    {1, 5},                        // 18 dividend
    {1},                           // 19 bankruptcy
    {1, 4, 1},                     // 20 issue bond
    {1, 2},                        // 21 repay bond
    {1, 2, 2, 2, 2, 2, 2, 1},      // 22 build track
    {1, 2, 2, 1, 1},               // 23 place building
    {2, 4},                        // 24 station improvements
    {1, 2, 1, 2},                  // 25 new train
    {2, 1},                        // 26 current stop
    {2, 1, 1},                     // 27 stop option A
    {2, 1, 1, 1, 1, 1, 1, 1},      // 28 stop consist
    {2, 1, 2, 2, 2},               // 29 add stop
    {2, 1},                        // 30 remove stop
    {2},                           // 31 delete train
    {2, 1},                        // 32 replace engine
    {2, 1},                        // 33 run mode
    {1, 1, 2},                     // 34 merger offer
    {4, 1, 1},                     // 35 merger vote
    {1, 1},                        // 36 chairman vote request
    {4, 1, 1},                     // 37 chairman vote
    {1, 31, 1, 4, 4},              // 38 found company
    {1, 31, 1},                    // 39 rename company
    {2, 31},                       // 40 rename station
    {2, 1},                        // 41 train speed
    {1, 1, 1, 4},                  // 42 territory access
    {4},                           // 43 resynch seed
    {2},                           // 44 route edited
    {1, 4, 1},                     // 45 buy or sell industry
    {1, 1},                        // 46 new chairman
    {2, 1, 1},                     // 47 stop option B
};

int CommandFieldWidth(uint8_t code) {
  switch (code) {
    case kFieldWord: return 2;
    case kFieldLong:
    case kFieldFloat: return 4;
    case kFieldMapBlock: return 44;
    case kFieldText: return 31;
    default: return 1;
  }
}

namespace {

// The session record of type 5 rides at byte 12; its multi-byte fields, as
// offsets within the command.
struct SessionField {
  uint32_t at, width;
};
constexpr SessionField kSessionFields[] = {{12 + 34, 2}, {12 + 36, 4}, {12 + 46, 4}};
constexpr uint32_t kSessionCommandSize = 194;

uint8_t g_Scratch[kCommandMaxSize];
uint8_t g_SessionScratch[kSessionCommandSize];

// Copies n bytes from s to d, reversing them on a big-endian host (the wire
// is little-endian); in place, only the reversal is done.
void ConvertBytes(uint8_t* d, const uint8_t* s, uint32_t n, bool multiByte) {
  if (d != s) std::memmove(d, s, n);
  if (multiByte && cdv::kHostBigEndian)
    for (uint32_t i = 0; i < n / 2; ++i) {
      uint8_t t = d[i];
      d[i] = d[n - 1 - i];
      d[n - 1 - i] = t;
    }
}

void ReportMismatch(int32_t payload, int32_t total, uint32_t type) {
  std::printf("Swap Error: size == %d\ntotal == %d\ntype == %d\n", payload, total, static_cast<int>(type));
}

}  // namespace

const GameCommand* SwapGameCommand(GameCommand* dest, const GameCommand* src) {
  const uint32_t type = src->type;
  if (type < 1 || type > kGameCommandTypeCount) return src;
  const uint32_t size = src->size;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);

  if (type == kCmdLobbySession) {
    uint8_t* d = dest ? reinterpret_cast<uint8_t*>(dest) : g_SessionScratch;
    uint32_t copied = size < kSessionCommandSize ? size : kSessionCommandSize;
    if (copied < kCommandHeaderSize) copied = kCommandHeaderSize;
    if (d != s) std::memmove(d, s, copied);
    for (const SessionField& f : kSessionFields)
      if (f.at + f.width <= size) ConvertBytes(d + f.at, d + f.at, f.width, true);
    return reinterpret_cast<const GameCommand*>(d);
  }

  // The scratch copy holds at most what a batch entry can carry.
  if (!dest && size > kCommandMaxSize) return src;
  uint8_t* d = dest ? reinterpret_cast<uint8_t*>(dest) : g_Scratch;
  if (d != s) std::memmove(d, s, kCommandHeaderSize);
  const int32_t payload = static_cast<int32_t>(size - kCommandHeaderSize);
  const uint8_t* row = CommandLayoutTable[type];

  int32_t total = 0;
  uint64_t at = kCommandHeaderSize;
  for (int i = 0; i < kCommandLayoutColumns && row[i] != kFieldEnd; ++i) {
    const uint8_t code = row[i];
    const uint32_t width = static_cast<uint32_t>(CommandFieldWidth(code));
    total += static_cast<int32_t>(width);
    if (at + width <= size) {
      const uint32_t o = static_cast<uint32_t>(at);
      if (code == kFieldMapBlock) {
        ConvertBytes(d + o, s + o, width, false);
        ConvertBytes(d + o + 32, d + o + 32, 2, true);
        ConvertBytes(d + o + 34, d + o + 34, 4, true);
      } else {
        ConvertBytes(d + o, s + o, width, code == kFieldWord || code == kFieldLong || code == kFieldFloat);
      }
    }
    at += width;
  }
  if (total == 0 && payload == 0) return reinterpret_cast<const GameCommand*>(d);
  if (total != payload) ReportMismatch(payload, total, type);
  return reinterpret_cast<const GameCommand*>(d);
}

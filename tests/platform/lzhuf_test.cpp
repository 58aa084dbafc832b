/*
 * Checks the compressor and decompressor against each other and against fixed bytes. Pack and
 * Unpack wrap the two calls with buffers of their own and check the returned sizes, so a round
 * trip is Unpack(Pack(data)). Noise, Text and Repeat make the inputs without outside data, which
 * keeps the results repeatable. Further tests cover output that does not fit, input that is cut
 * short, and the exact packed bytes.
 */
#include "platform/core/lzhuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& in) {
  // Noise can grow when packed, so the buffer gets three tenths more and 500 bytes on top: 5000
  // bytes get 5000 + 1500 + 500 = 7000. With too little room CompressBuffer returns 0, which the
  // check for the four header bytes catches.
  Bytes out(in.size() + in.size() * 3 / 10 + 500);
  uint32_t n = CompressBuffer(out.data(), static_cast<uint32_t>(out.size()), in.data(),
                              static_cast<uint32_t>(in.size()));
  EXPECT_GE(n, 4u);
  out.resize(n);
  return out;
}

Bytes Unpack(const Bytes& packed, uint32_t capacity) {
  Bytes out(capacity);
  int32_t n = DecompressBuffer(out.data(), capacity, packed.data(), static_cast<uint32_t>(packed.size()));
  EXPECT_GE(n, 0);
  // EXPECT does not leave the function, so an error result of -1 gets this far and would turn into
  // an enormous size.
  out.resize(n < 0 ? 0 : n);
  return out;
}

Bytes Noise(size_t n, uint32_t seed) {
  Bytes b(n);
  for (auto& c : b) {
    // Unsigned 32-bit arithmetic wraps the same way on every host, and the fixed values in the
    // last test depend on that. The byte comes from bits 16 to 23, since the low bits of such a
    // generator repeat after a short period.
    seed = seed * 1103515245u + 12345u;
    c = static_cast<uint8_t>(seed >> 16);
  }
  return b;
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes Repeat(const Bytes& unit, int times) {
  Bytes b;
  for (int i = 0; i < times; ++i) b.insert(b.end(), unit.begin(), unit.end());
  return b;
}

// 32-bit FNV-1a: the exclusive-or comes before the multiplication. It lets one number stand for a
// long packed stream.
uint32_t Fnv1a(const Bytes& b) {
  uint32_t h = 2166136261u;
  for (uint8_t c : b) h = (h ^ c) * 16777619u;
  return h;
}

TEST(Lzhuf, EmptyInputIsFourZeroBytes) {
  Bytes packed = Pack({});
  EXPECT_EQ(packed, Bytes({0, 0, 0, 0}));
  uint8_t sink = 0xAA;
  EXPECT_EQ(DecompressBuffer(&sink, 1, packed.data(), 4), 0);
  // The byte is still 0xAA, so unpacking a length of zero writes nothing even though there is room
  // for one byte.
  EXPECT_EQ(sink, 0xAA);
}

TEST(Lzhuf, RoundTrips) {
  struct Case {
    const char* name;
    Bytes data;
  } cases[] = {
      {"one byte", Text("Q")},
      {"short text", Text("The quick brown fox jumps over the lazy dog.")},
      {"noise", Noise(5000, 1)},
      {"long run", Bytes(10000, 'x')},
      {"zeros", Bytes(4097, 0)},
      // A period of 1500 makes matches reach back across the ring's wrap.
      {"repeated block longer than the ring", Repeat(Noise(1500, 7), 5)},
      {"leading spaces", Text("                                        after the spaces")},
      {"all byte values", [] {
         Bytes b;
         // Round 0 gives each byte value once. Later rounds multiply the index and keep the low
         // byte, so round 1 gives only even values, each twice.
         for (int r = 0; r < 40; ++r)
           for (int i = 0; i < 256; ++i) b.push_back(static_cast<uint8_t>(i * (r + 1)));
         return b;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = Pack(c.data);
    EXPECT_EQ(Unpack(packed, static_cast<uint32_t>(c.data.size())), c.data);
  }
}

// Enough symbols pass through the adaptive tree to force several rebuilds
// (the root count reaches 0x8000 every 32767 symbols).
TEST(Lzhuf, RoundTripsThroughTreeRebuilds) {
  Bytes data = Noise(120000, 99);
  // Position i keeps a remainder modulo 1 to 37: always 0 at i = 0, but 0 to 36 at i = 36. Small
  // values are therefore more frequent, which gives the tree uneven counts to work with.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(data[i] % (1 + i % 37));
  EXPECT_EQ(Unpack(Pack(data), static_cast<uint32_t>(data.size())), data);
}

TEST(Lzhuf, RunsCodeAsOneLiteralThenLongMatches) {
  // One literal then 99 bytes in matches of at most 30: four matches.
  Bytes packed = Pack(Bytes(100, 'x'));
  // Four bytes of header, and ten for the five codes.
  EXPECT_LE(packed.size(), 4u + 10u);
  // Thirty leading spaces match the ring's initial contents: a single match.
  Bytes spaces = Pack(Bytes(30, ' '));
  EXPECT_LE(spaces.size(), 4u + 3u);
  EXPECT_EQ(Unpack(spaces, 30), Bytes(30, ' '));
}

TEST(Lzhuf, StopsAtCapacity) {
  Bytes data = Noise(1000, 3);
  Bytes packed = Pack(data);
  // A full output buffer is a normal end: the result is the first 100 bytes and not an error,
  // unlike input that runs out.
  Bytes part = Unpack(packed, 100);
  EXPECT_EQ(part, Bytes(data.begin(), data.begin() + 100));
}

TEST(Lzhuf, TruncatedStreamIsAnError) {
  Bytes data = Noise(2000, 5);
  Bytes packed = Pack(data);
  Bytes out(data.size());
  // Cuts of 0 and 3 do not even hold the header; 4 holds a header that promises 2000 bytes with no
  // codes after it; the last one lacks a single byte.
  for (uint32_t cut : {0u, 3u, 4u, 10u, static_cast<uint32_t>(packed.size() / 2),
                       static_cast<uint32_t>(packed.size() - 1)}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(DecompressBuffer(out.data(), static_cast<uint32_t>(out.size()), packed.data(), cut), -1);
  }
}

TEST(Lzhuf, CompressionRefusesToOverrunItsDestination) {
  Bytes data = Noise(3000, 11);
  uint32_t full = static_cast<uint32_t>(Pack(data).size());
  for (uint32_t capacity : {0u, 3u, 4u, 100u, full - 1}) {
    SCOPED_TRACE(capacity);
    // Sixteen guard bytes follow the stated capacity. They have to keep 0xEE even when packing
    // fails, while bytes below the capacity may have been written.
    Bytes out(capacity + 16, 0xEE);
    EXPECT_EQ(CompressBuffer(out.data(), capacity, data.data(), static_cast<uint32_t>(data.size())), 0u);
    for (size_t i = capacity; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE);
  }
  // One byte less was refused above, so the limit is exact: a buffer of just the packed size is
  // enough.
  Bytes exact(full);
  EXPECT_EQ(CompressBuffer(exact.data(), full, data.data(), static_cast<uint32_t>(data.size())), full);
}

// The same bytes on every host: a stream packed on one machine is unpacked on
// another, and the big-endian build checks these values too.
TEST(Lzhuf, PackedBytesAreTheSameOnEveryHost) {
  Bytes text = Text("Railways join the cities; the cities feed the railways. ");
  Bytes mixed = Repeat(text, 20);
  Bytes noise = Noise(3000, 42);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  Bytes packed = Pack(mixed);
  EXPECT_EQ(packed.size(), 3180u);
  EXPECT_EQ(Fnv1a(packed), 3806977423u);
  // The stream opens with the unpacked length, lowest byte first: 0x38 is 56, the length of the
  // sentence with its final blank. The 39 bytes of codes after it make 43 in all.
  EXPECT_EQ(Pack(text),
            Bytes({0x38, 0x00, 0x00, 0x00, 0x1A, 0x29, 0x31, 0x34, 0x3F, 0xE2, 0x41, 0x3B, 0xF4, 0x19, 0x1B,
                   0xF0, 0x9B, 0x6E, 0x1E, 0x18, 0x16, 0xE9, 0x2B, 0xD1, 0xB1, 0xA7, 0x5B, 0x74, 0x0F, 0x84,
                   0x0B, 0xD4, 0x5D, 0x97, 0x31, 0x66, 0xB0, 0x36, 0x75, 0xB0, 0x16, 0xFD, 0xAF}));
}

}  // namespace

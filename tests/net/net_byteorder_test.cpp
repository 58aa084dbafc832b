// The wire is little-endian whatever the host: each record's table gives the
// wire bytes of its fields and the host values they stand for, the same
// table on both byte orders. Fields that travel as stored keep their bytes.
#include "net/net_byteorder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/session_record.h"

namespace {

// Tests the Swap functions of the network records in both directions. Each record test lists Field
// rows, WireBytes lays these out as wire bytes, and CheckRecord loads them into the record type,
// swaps them to host form, compares the listed fields and swaps back. The wire bytes are made by
// shifts and the host values read by memcpy, so the tables do not depend on the machine's byte
// order. The scalar swaps are checked directly, from literal bytes.
enum class Kind { Int, Float64, Stored };

// Offsets count bytes from the start of the record and need not be aligned. A Stored field may be
// wider than the eight bytes value can hold; an Int must have a width HostInt reads: 2, 4 or 8.
struct Field {
  size_t at;
  size_t width;
  Kind kind;
  uint64_t value;  // Int: the host value; Stored: the bytes as a little-endian number
  double real;     // Float64
};

// The wire bytes of a record laid out by its table: numbers little-endian,
// stored fields as given, every other byte a pattern.
std::vector<uint8_t> WireBytes(size_t size, const std::vector<Field>& fields) {
  std::vector<uint8_t> wire(size);
  // Bytes no row covers get 0xA5, 0xA2, 0xAB and so on, so a swap that drops one of them fails the
  // whole-record compare on the way back.
  for (size_t i = 0; i < size; ++i) wire[i] = static_cast<uint8_t>(0xA5 ^ (i * 7));
  for (const Field& f : fields) {
    uint64_t v = f.value;
    if (f.kind == Kind::Float64) std::memcpy(&v, &f.real, 8);
    // Past eight bytes a field is filled with zeros, as a shift by 64 or more is undefined. A
    // 12-byte field thus gets eight bytes of value and four zeros.
    for (size_t i = 0; i < f.width; ++i) wire[f.at + i] = i < 8 ? static_cast<uint8_t>(v >> (8 * i)) : 0;
  }
  return wire;
}

// Widens without sign, so 0xFFFFFFF0 in four bytes compares equal to the table's value. Any width
// other than 2 or 4 reads eight bytes, which is why one-byte fields are listed as Stored.
uint64_t HostInt(const uint8_t* p, size_t width) {
  switch (width) {
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    case 4: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
    default: {
      uint64_t v;
      std::memcpy(&v, p, 8);
      return v;
    }
  }
}

template <class T>
void CheckRecord(T* (*swap)(T*, const T*), const std::vector<Field>& fields) {
  const std::vector<uint8_t> wire = WireBytes(sizeof(T), fields);
  T fromWire;
  std::memcpy(&fromWire, wire.data(), sizeof(T));
  const T untouched = fromWire;
  T host;
  EXPECT_EQ(swap(&host, &fromWire), &host);
  EXPECT_EQ(std::memcmp(&fromWire, &untouched, sizeof(T)), 0) << "the source stays as it was";
  const uint8_t* h = reinterpret_cast<const uint8_t*>(&host);
  for (const Field& f : fields) {
    SCOPED_TRACE(testing::Message() << "field at " << f.at);
    switch (f.kind) {
      case Kind::Int: EXPECT_EQ(HostInt(h + f.at, f.width), f.value); break;
      case Kind::Float64: {
        double d;
        std::memcpy(&d, h + f.at, 8);
        EXPECT_EQ(d, f.real);
        break;
      }
      case Kind::Stored: EXPECT_EQ(std::memcmp(h + f.at, wire.data() + f.at, f.width), 0); break;
    }
  }
  // Back to the wire: the same bytes, in place and through the own buffer.
  T back = host;
  // Source and destination are one object here, so the swap must not depend on a field it has
  // already overwritten.
  swap(&back, &back);
  EXPECT_EQ(std::memcmp(&back, wire.data(), sizeof(T)), 0);
  const T* own = swap(nullptr, &host);
  EXPECT_NE(own, &host);
  EXPECT_EQ(std::memcmp(own, wire.data(), sizeof(T)), 0);
}

TEST(NetByteOrder, ScalarsFromWireBytes) {
  struct Row {
    uint8_t wire[2];
    int32_t host;
  } const i16[] = {{{0xFF, 0xFE}, -257}, {{0x01, 0x00}, 1}, {{0x00, 0x80}, -32768}, {{0xFF, 0x7F}, 32767}};
  for (const Row& r : i16) {
    int16_t raw;
    std::memcpy(&raw, r.wire, 2);
    // FF FE is 0xFEFF low byte first: 65279 unsigned, 65279 - 65536 = -257 signed, so a lost sign
    // fails here.
    EXPECT_EQ(SwapI16(raw), r.host);
  }
  const uint8_t u32Wire[4] = {0x78, 0x56, 0x34, 0x12};
  uint32_t u;
  std::memcpy(&u, u32Wire, 4);
  EXPECT_EQ(SwapU32(u), 0x12345678u);
  EXPECT_EQ(SwapU32(SwapU32(u)), u);

  const uint8_t f32Wire[4] = {0x00, 0x00, 0xC0, 0x3F};
  float f;
  std::memcpy(&f, f32Wire, 4);
  EXPECT_EQ(SwapF32(f), 1.5f);
  // Low byte first this is 0xC002000000000000: sign set, exponent 1024 - 1023 = 1, significand
  // 1.125, hence -2.25.
  const uint8_t f64Wire[8] = {0, 0, 0, 0, 0, 0, 0x02, 0xC0};
  double d;
  std::memcpy(&d, f64Wire, 8);
  EXPECT_EQ(SwapF64(d), -2.25);
}

TEST(NetByteOrder, PlayerRecord) {
  std::vector<Field> fields = {
      {0, 4, Kind::Int, 0x7D001F40, 0},   {4, 4, Kind::Stored, 0x0201A8C0, 0},  {8, 4, Kind::Int, 9001, 0},
      {12, 4, Kind::Int, 9012, 0},        {16, 4, Kind::Int, 37, 0},            {20, 4, Kind::Int, 0x01020304, 0},
      {24, 4, Kind::Int, 0xFFFFFFF0, 0},  {28, 4, Kind::Int, 123456, 0},        {32, 4, Kind::Int, 7, 0},
      {36, 4, Kind::Int, 0x00C0FFEE, 0},  {40, 2, Kind::Int, 512, 0},           {42, 1, Kind::Stored, 0x60, 0},
      {43, 4, Kind::Stored, 0x00656F5A, 0}, {323, 4, Kind::Stored, 0x11223344, 0}};
  CheckRecord(SwapNetPlayer, fields);
}

TEST(NetByteOrder, SessionInfo) {
  CheckRecord(SwapNetSessionInfo, {{0, 4, Kind::Stored, 0x12345678, 0},
                                   {4, 4, Kind::Int, 0x3E800FA0, 0},
                                   {8, 4, Kind::Stored, 0x0A00000A, 0},
                                   {12, 4, Kind::Int, 5, 0},
                                   {16, 9, Kind::Stored, 0x736F485F564443ull, 0}});
}

// The doubles sit at 6 and 14, off their natural alignment, and 4000000000 is past the signed
// 32-bit range.
TEST(NetByteOrder, SynchRecord) {
  CheckRecord(SwapSynchRecord, {{0, 4, Kind::Int, 483840, 0},
                                {4, 2, Kind::Int, 0xBEEF, 0},
                                {6, 8, Kind::Float64, 0, 1.5},
                                {14, 8, Kind::Float64, 0, -2.25},
                                {22, 4, Kind::Int, 4000000000u, 0},
                                {26, 4, Kind::Int, 17, 0}});
}

TEST(NetByteOrder, LobbySessionCommandTurnsOnlyItsSessionRecord) {
  // The command header is SwapGameCommand's: it travels as it stands here.
  CheckRecord(SwapLobbySessionCommand, {{0, 12, Kind::Stored, 0x0102030405060708ull, 0},
                                        {12, 1, Kind::Stored, 3, 0},
                                        {12 + 34, 2, Kind::Int, 1900, 0},
                                        {12 + 36, 4, Kind::Int, 0xCAFEF00D, 0},
                                        {12 + 46, 4, Kind::Int, 20260101, 0},
                                        {12 + 50, 4, Kind::Stored, 0x05052A0B, 0},
                                        {12 + 54, 8, Kind::Stored, 0x8001FF0280020301ull, 0}});
}

TEST(NetByteOrder, PacketAndMessageHeaders) {
  // T cannot be deduced from a lambda, so it is named and the lambda converts to the function
  // pointer. It gives the in-place SwapRecord the form CheckRecord calls, with a static buffer for
  // a null destination.
  CheckRecord<NetPacketHeader>(
      [](NetPacketHeader* d, const NetPacketHeader* s) {
        static NetPacketHeader own;
        if (!d) d = &own;
        *d = *s;
        SwapRecord(*d);
        return d;
      },
      {{0, 1, Kind::Stored, 247, 0}, {2, 2, Kind::Int, 0xABCD, 0}, {4, 2, Kind::Int, 1001, 0}, {6, 2, Kind::Int, 2, 0}});
}

}  // namespace

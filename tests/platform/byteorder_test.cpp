/*
 * Checks that packed records are saved in little-endian order field by field, and that the raw
 * read and write helpers agree on that order. The sample record mixes widths, arrays and nested
 * records at unaligned offsets; its SwapRecord overloads name the fields to convert, and the
 * result is compared with bytes built by hand.
 */
#include "platform/core/byteorder.h"

#include <gtest/gtest.h>

#include "tests/support/record_bytes.h"

namespace {

#pragma pack(push, 1)
struct SampleInner {
  uint16_t a;
  int8_t b;
};
struct SampleRecord {
  uint8_t tag;
  uint32_t count;  // at an odd offset, as saved records have them
  int16_t delta;
  double amount;
  float rate;
  uint16_t list[2];
  SampleInner inner[2];
  char name[3];
};
#pragma pack(pop)
// Packing leaves no gaps: 1 + 4 + 2 + 8 + 4 + 4 + 2 * 3 + 3 = 32, which puts amount at 7 and inner
// at 23.
CDV_RECORD_SIZE(SampleInner, 3);
CDV_RECORD_SIZE(SampleRecord, 32);
CDV_FIELD_AT(SampleRecord, count, 1);
CDV_FIELD_AT(SampleRecord, amount, 7);
CDV_FIELD_AT(SampleRecord, inner, 23);

void SwapRecord(SampleInner& r) { CDV_SWAP(r, a); }
// A multi-byte field left out here would keep the machine's own order. tag and name are single
// bytes and need no swap.
void SwapRecord(SampleRecord& r) {
  CDV_SWAP(r, count);
  CDV_SWAP(r, delta);
  CDV_SWAP(r, amount);
  CDV_SWAP(r, rate);
  CDV_SWAP(r, list);
  CDV_SWAP(r, inner);
}

}  // namespace

TEST(ByteOrder, PackedRecordSavesLittleEndian) {
  SampleRecord r{};
  r.tag = 0xAB;
  r.count = 0x01020304;
  r.delta = -2;
  r.amount = 1.5;
  r.rate = 0.25f;
  r.list[0] = 0x1122;
  r.list[1] = 0x3344;
  r.inner[0] = {0x5566, -1};
  r.inner[1] = {0x7788, 2};
  r.name[0] = 'A';
  r.name[1] = 'B';
  r.name[2] = 0;
  std::vector<uint8_t> want = cdv_test::LeBytes()
                                  .u8(0xAB)
                                  .u32(0x01020304)
                                  .u16(0xFFFE)
                                  .f64(1.5)
                                  .f32(0.25f)
                                  .u16(0x1122)
                                  .u16(0x3344)
                                  .u16(0x5566)
                                  .u8(0xFF)
                                  .u16(0x7788)
                                  .u8(2)
                                  .text("AB", 3);
  EXPECT_TRUE(cdv_test::RecordSavesAs(r, want));
}

TEST(ByteOrder, RawHelpers) {
  uint8_t buf[8];
  cdv::WriteLE32(buf, 0xDEADBEEF);
  EXPECT_EQ(buf[0], 0xEF);
  EXPECT_EQ(buf[3], 0xDE);
  EXPECT_EQ(cdv::ReadLE32(buf), 0xDEADBEEFu);
  cdv::WriteLE16(buf, 0x1234);
  EXPECT_EQ(cdv::ReadLE16(buf), 0x1234);
  cdv::WriteLEDouble(buf, -3.25);
  EXPECT_EQ(cdv::ReadLEDouble(buf), -3.25);
  // -3.25 is -1.625 * 2, so its top byte is 0xC0.
  EXPECT_EQ(buf[7], 0xC0);  // sign and exponent byte last
}

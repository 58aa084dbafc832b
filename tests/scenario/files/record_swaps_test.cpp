// The file's names of the byte-order routines: each is its own inverse, and
// the field swaps turn host order into little-endian.
#include "scenario/files/record_swaps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Fills a T with a byte pattern, swaps it twice in place and compares the raw bytes. Since memcpy
// writes straight over the object, T must be trivially copyable.
template <class T>
bool SelfInverse(void (*swap)(T&)) {
  std::vector<uint8_t> bytes(sizeof(T));
  // The multiplier is odd, so values repeat only after 256 bytes: 11, 48, 85, and 14 at i = 7,
  // where 270 wraps. Neighbouring bytes differ, so a byte left in the wrong place shows up.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
  std::unique_ptr<T> record(new T);
  std::memcpy(record.get(), bytes.data(), sizeof(T));
  swap(*record);
  swap(*record);
  // Compares the whole object, so padding and fields that a routine leaves alone must survive too.
  return std::memcmp(record.get(), bytes.data(), sizeof(T)) == 0;
}

}  // namespace

TEST(RecordSwaps, EachRoutineIsItsOwnInverse) {
  EXPECT_TRUE(SelfInverse(SwapGameFileHeader));
  EXPECT_TRUE(SelfInverse(SwapGameOptions));
  EXPECT_TRUE(SelfInverse(ViewStateSwap));
  EXPECT_TRUE(SelfInverse(SwapGameState));
  // T is given explicitly here, which selects the SwapRecord that takes a SessionRecord&.
  EXPECT_TRUE(SelfInverse<SessionRecord>(SwapRecord));
  EXPECT_TRUE(SelfInverse(SwapCellObject));
  EXPECT_TRUE(SelfInverse(SwapStation));
  EXPECT_TRUE(SelfInverse(SwapPlayer));
  EXPECT_TRUE(SelfInverse(SwapCompany));
  EXPECT_TRUE(SelfInverse(SwapTrainUnit));
  EXPECT_TRUE(SelfInverse(SwapBuilding));
  EXPECT_TRUE(SelfInverse(SwapEffectParticle));
  EXPECT_TRUE(SelfInverse(SwapServiceLink));
  EXPECT_TRUE(SelfInverse(SwapCargoLot));
  EXPECT_TRUE(SelfInverse(SwapTrackTrainEntry));
  EXPECT_TRUE(SelfInverse(SwapTrackPiece));
  EXPECT_TRUE(SelfInverse(SwapTrain));
  EXPECT_TRUE(SelfInverse(SwapCity));
  EXPECT_TRUE(SelfInverse(SwapTerritory));
  EXPECT_TRUE(SelfInverse(SwapRouteStop));
}

// A value stored in host order and swapped reads back as little-endian.
TEST(RecordSwaps, FieldSwapsGiveLittleEndian) {
  uint16_t a = 0x1234;
  uint32_t b = 0x12345678u;
  uint64_t c = 0x0102030405060708ull;
  SwapEndian16(&a);
  SwapEndian32(&b);
  SwapEndian64(&c);
  // Passes when memory holds 34 12, whatever the host order.
  EXPECT_EQ(cdv::ReadLE16(&a), 0x1234);
  EXPECT_EQ(cdv::ReadLE32(&b), 0x12345678u);
  EXPECT_EQ(cdv::ReadLE64(&c), 0x0102030405060708ull);
  RouteStop stop{};
  stop.station = 0x0102;
  SwapRouteStop(stop);
  // Reads the first two bytes of the struct, so station must stay at offset 0; they should be 02
  // 01.
  EXPECT_EQ(cdv::ReadLE16(&stop), 0x0102);
}

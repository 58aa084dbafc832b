/*
 * Checks the exact bytes PoolSave writes, what PoolLoad restores from them, and which blocks it
 * refuses. Sample builds one small pool and SampleBytes spells out its saved form by hand, so the
 * format is pinned independently of the code that writes it. Saved and Load carry bytes through
 * memory file slots, and most tests either compare those bytes or spoil a copy before loading it.
 * File slots and the log level are global state, so the fixture sets up the slots before each test
 * and closes them and resets the level after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/file_slot.h"
#include "platform/core/log.h"
#include "platform/core/pool.h"
#include "tests/support/game_dirs.h"
#include "tests/support/record_bytes.h"

namespace {

using cdv_test::LeBytes;
using Bytes = std::vector<uint8_t>;

// Saves into a memory file and returns its bytes.
Bytes Saved(const RecordPool& p, uint32_t size) {
  // The buffer belongs to the slot, so its bytes are copied out before the slot is released.
  int s = FileSlotOpen("pool", kFileSlotNewMemory, 16, 0);
  EXPECT_EQ(PoolSave(&p, s, size), 0);
  uint8_t* buf;
  uint32_t len;
  FileSlotGetBuffer(s, &buf, &len);
  Bytes out(buf, buf + len);
  FileSlotRelease(s);
  return out;
}

// Loads bytes through a memory file.
int Load(RecordPool* p, const Bytes& bytes, uint32_t size) {
  int s = FileSlotOpen("pool", kFileSlotNewMemory, 16, 0);
  FileSlotWrite(s, bytes.data(), static_cast<uint32_t>(bytes.size()));
  FileSlotClose(s, 0);
  // Reopening under the same name reads back what was just written, so the write slot has to be
  // closed first.
  s = FileSlotOpen("pool", kFileSlotReopenMemory, 0, 0);
  int rc = PoolLoad(p, s, size);
  FileSlotRelease(s);
  return rc;
}

// A linked pool of 3-byte records: 1 and 3 in use, 2 freed.
struct Sample {
  // Arguments are record size, initial count, grow count, type id, linked and lowest-first.
  RecordPool pool{3, 5, 4, 7, 1, 0};
  Sample() {
    const uint8_t a[3] = {0x11, 0x12, 0x13}, b[3] = {0x21, 0x22, 0x23}, c[3] = {0x31, 0x32, 0x33};
    PoolAlloc(&pool, a);
    PoolAlloc(&pool, b);
    PoolAlloc(&pool, c);
    PoolFree(&pool, 2);
  }
};

// Field order: capacity, record size, linked, initial count, hint, grow count, used count, type
// id, then 16-bit head and tail, 36 bytes in all. The bitmap follows, with a set bit meaning free:
// 0xF5 is 11110101, so only slots 1 and 3 are in use.
LeBytes SampleHeader(uint32_t savedSize) {
  return LeBytes().u32(5).u32(savedSize).u32(1).u32(5).u32(3).u32(4).u32(2).u32(7).u16(1).u16(3).u8(0xF5);
}

LeBytes SampleLinks(LeBytes b) {
  for (uint16_t n : {0, 3, 3, 0, 0}) b.u16(n);  // next; slot 2 keeps its stale link
  for (uint16_t p : {0, 0, 1, 1, 0}) b.u16(p);  // prev
  return b;
}

// Only records in use are stored, in slot order, so freed slot 2 contributes no bytes between 0x13
// and 0x31.
Bytes SampleBytes() {
  return SampleLinks(SampleHeader(3).u8(0x11).u8(0x12).u8(0x13).u8(0x31).u8(0x32).u8(0x33));
}

class PoolSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { FileSlotsInit(); }
  void TearDown() override {
    FileSlotsCloseAll();
    g_LogLevel = 0;
  }
  cdv_test::GameDirs dirs_;
};

TEST_F(PoolSaveTest, SavedFormByteForByte) {
  Sample s;
  EXPECT_EQ(Saved(s.pool, 0), SampleBytes());
  // A larger size pads every record with zeros and is the saved size.
  Bytes padded = SampleLinks(SampleHeader(5).u8(0x11).u8(0x12).u8(0x13).zeros(2).u8(0x31).u8(0x32).u8(0x33).zeros(2));
  EXPECT_EQ(Saved(s.pool, 5), padded);
  // A plain pool has no links.
  RecordPool plain(2, 3, 1, 9, 0, 0);
  const uint8_t r[2] = {0xAB, 0xCD};
  PoolAlloc(&plain, r);
  EXPECT_EQ(Saved(plain, 0), (Bytes)LeBytes().u32(3).u32(2).u32(0).u32(3).u32(1).u32(1).u32(1).u32(9).u16(0).u16(0)
                                 .u8(0xFD).u8(0xAB).u8(0xCD));
}

TEST_F(PoolSaveTest, RoundTripKeepsEverythingButTheFreeBytes) {
  Sample s;
  // Apart from the record size, which has to match, the constructor values differ from the
  // sample's, so the values expected below can only come from the block.
  RecordPool back(3, 2, 2, 0, 0, 1);
  ASSERT_EQ(Load(&back, Saved(s.pool, 0), 0), 0);
  EXPECT_EQ(back.capacity, 5u);
  EXPECT_EQ(back.recordSize, 3u);
  EXPECT_EQ(back.initialCount, 5u);
  EXPECT_EQ(back.growCount, 4u);
  EXPECT_EQ(back.hint, 3u);
  EXPECT_EQ(back.usedCount, 2u);
  EXPECT_EQ(back.typeId, 7u);
  EXPECT_EQ(back.linked, 1u);
  EXPECT_EQ(back.lowestFirst, 1u);  // stays as constructed
  EXPECT_EQ(back.head, 1u);
  EXPECT_EQ(back.tail, 3u);
  EXPECT_EQ(back.freeBits[0], 0xF5);
  // Ten bytes are five 16-bit links, so the stale links of free slot 2 are compared too.
  EXPECT_EQ(std::memcmp(back.next, s.pool.next, 10), 0);
  EXPECT_EQ(std::memcmp(back.prev, s.pool.prev, 10), 0);
  EXPECT_EQ(std::memcmp(PoolGet(&back, 1), PoolGet(&s.pool, 1), 3), 0);
  EXPECT_EQ(std::memcmp(PoolGet(&back, 3), PoolGet(&s.pool, 3), 3), 0);
  const uint8_t zeros[3] = {};
  EXPECT_EQ(std::memcmp(PoolGet(&back, 2), zeros, 3), 0);
  // Allocation goes on from the saved hint as it would have before saving.
  EXPECT_EQ(PoolAlloc(&back, nullptr), PoolAlloc(&s.pool, nullptr));
  EXPECT_EQ(back.tail, 4u);
}

TEST_F(PoolSaveTest, OlderSmallerRecordsAreZeroExtended) {
  Sample s;
  RecordPool wide(5, 1, 1, 0, 1, 0);
  // The caller names the saved size, 3, which lets the load accept records narrower than the
  // pool's 5 bytes.
  ASSERT_EQ(Load(&wide, Saved(s.pool, 0), 3), 0);
  EXPECT_EQ(wide.recordSize, 5u);
  const uint8_t first[5] = {0x11, 0x12, 0x13, 0, 0};
  EXPECT_EQ(std::memcmp(PoolGet(&wide, 1), first, 5), 0);
}

std::string LogFile(const cdv_test::GameDirs& dirs) {
  std::ifstream in(dirs.Prefs("cdv.log"), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(PoolSaveTest, RecordSizeDiagnostics) {
  g_LogLevel = 2;
  LogSetFileName("cdv.log");
  LogStart();
  Sample s;
  RecordPool other(5, 1, 1, 0, 1, 0);
  EXPECT_EQ(Load(&other, Saved(s.pool, 0), 0), -1);  // records of another size are refused
  EXPECT_EQ(other.recordSize, 5u);
  RecordPool sizeless(0, 1, 1, 0, 1, 0);
  EXPECT_EQ(Load(&sizeless, Saved(s.pool, 0), 0), 0);  // a pool without a size of its own adopts the saved one
  EXPECT_EQ(sizeless.recordSize, 3u);
  Bytes noSize = SampleBytes();
  // Offset 4 holds the saved record size.
  cdv::WriteLE32(&noSize[4], 0);
  RecordPool third(3, 1, 1, 0, 1, 0);
  EXPECT_EQ(Load(&third, noSize, 0), -1);
  // One line for each load above, in order; the FA2 lines give the saved size and then the pool's.
  EXPECT_EQ(LogFile(dirs_), "------------------\n\nFA2           3           5\nFA1           0           3\nFA2           0           3");
}

TEST_F(PoolSaveTest, CorruptBlocksAreRefusedAndLeaveThePoolReset) {
  struct Case {
    const char* what;
    std::function<void(Bytes&)> spoil;
    uint32_t size = 0;
  };
  // Captures by copy because the returned lambda outlives the parameters.
  auto at32 = [](size_t off, uint32_t v) { return [=](Bytes& b) { cdv::WriteLE32(&b[off], v); }; };
  auto at16 = [](size_t off, uint16_t v) { return [=](Bytes& b) { cdv::WriteLE16(&b[off], v); }; };
  // The links start after the 36-byte header, one bitmap byte and two 3-byte records; prev follows
  // five 2-byte next entries. Slot n's link is at 2n from either start, so next + 6 is slot 3's,
  // and writing 1 there turns 1, 3, end into 1, 3, 1.
  const size_t next = 37 + 6, prev = next + 10;
  const Case cases[] = {
      {"capacity 0", at32(0, 0)},
      {"capacity above 65536", at32(0, 65537)},
      {"capacity larger than the block", at32(0, 9)},
      {"capacity and record size beyond every bound", [](Bytes& b) {
         // 65536 records of 2^20 bytes come to 2^36, more than a 32-bit size can hold.
         cdv::WriteLE32(&b[0], 65536);
         cdv::WriteLE32(&b[4], 1u << 20);
       }},
      {"record size 0", at32(4, 0)},
      {"record size other than the caller's", [](Bytes&) {}, 2},
      {"record size other than the pool's", at32(4, 4)},
      {"caller's size above the pool's record size", [](Bytes& b) { cdv::WriteLE32(&b[4], 4); }, 4},
      {"initial count 0", at32(12, 0)},
      {"hint at the capacity", at32(16, 5)},
      {"grow count 0", at32(20, 0)},
      {"used count above the bitmap's", at32(24, 3)},
      {"used count below the bitmap's", at32(24, 1)},
      {"head a free slot", at16(32, 2)},
      {"head beyond the capacity", at16(32, 9)},
      {"tail not the end of the chain", at16(34, 1)},
      {"link beyond the capacity", at16(next + 2, 7)},
      {"stale link beyond the capacity", at16(next + 4, 700)},
      {"chain into itself", at16(next + 2, 1)},
      {"cycle through two records", at16(next + 6, 1)},
      {"back link wrong", at16(prev + 6, 0)},
      {"chain leaves the records in use", at16(next + 2, 2)},
      {"cut in the header", [](Bytes& b) { b.resize(20); }},
      {"cut in the records", [](Bytes& b) { b.resize(40); }},
      {"cut in the links", [](Bytes& b) { b.resize(b.size() - 1); }},
      {"empty", [](Bytes& b) { b.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = SampleBytes();
    c.spoil(bytes);
    // Built with its own capacity and type id and given one record, so the checks below can tell a
    // reset to the constructed state from a pool left untouched or half loaded.
    RecordPool p(3, 6, 2, 11, 0, 0);
    PoolAlloc(&p, nullptr);
    EXPECT_EQ(Load(&p, bytes, c.size), -1);
    EXPECT_EQ(p.capacity, 6u);
    EXPECT_EQ(p.usedCount, 0u);
    EXPECT_EQ(p.recordSize, 3u);
    EXPECT_EQ(p.linked, 0u);
    EXPECT_EQ(p.typeId, 11u);
    EXPECT_EQ(PoolAlloc(&p, nullptr), 1u);
  }
}

TEST_F(PoolSaveTest, ASizelessPoolIsBoundedAllTheSame) {
  Bytes huge = LeBytes().u32(65536).u32(1u << 20).u32(0).u32(1).u32(0).u32(1).u32(0).u32(0).u16(0).u16(0);
  // 8193 is the bitmap size for 65536 slots, 65536 / 8 + 1. With every slot free and no links the
  // block is complete as it stands, so its length alone gives no reason to refuse it.
  huge.resize(huge.size() + 8193, 0xFF);
  RecordPool p(0, 1, 1, 0, 0, 0);
  EXPECT_EQ(Load(&p, huge, 0), -1);
  EXPECT_EQ(p.capacity, 1u);
}

TEST_F(PoolSaveTest, FreeBitsOfSlotZeroAndBeyondTheCapacityAreForced) {
  Bytes bytes = SampleBytes();
  // 0x14 is 00010100, which leaves only bits 2 and 4 free. Forcing bits 0 and 5 to 7 gives 0xF5,
  // and only then does the bitmap agree with the header's used count of 2.
  bytes[36] = 0x14;  // slot 0 and bits 5..7 marked in use
  RecordPool p(3, 1, 1, 0, 0, 0);
  ASSERT_EQ(Load(&p, bytes, 0), 0);
  EXPECT_EQ(p.freeBits[0], 0xF5);
  EXPECT_TRUE(PoolSlotIsEmpty(&p, 0));
  EXPECT_EQ(PoolNthUsedIndex(&p, 0), 1);
}

TEST_F(PoolSaveTest, SaveRefusesASizeBelowTheRecordSize) {
  Sample s;
  int slot = FileSlotOpen("pool", kFileSlotNewMemory, 16, 0);
  EXPECT_EQ(PoolSave(&s.pool, slot, 2), -1);
  // The refusal comes before anything is written, so no partial header is left in the file.
  EXPECT_EQ(FileSlotLength(slot), 0u);
}

}  // namespace

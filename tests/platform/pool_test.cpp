#include "platform/core/pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/net_session.h"

namespace {

struct NetworkPlay {
  explicit NetworkPlay(uint32_t on) { g_NetworkActive = on; }
  ~NetworkPlay() { g_NetworkActive = 0; }
};

std::vector<uint32_t> LinkedOrder(const RecordPool& p) {
  std::vector<uint32_t> out;
  for (uint32_t i = PoolFirst(&p); i && out.size() <= p.usedCount; i = PoolNext(&p, i)) out.push_back(i);
  return out;
}

std::vector<uint32_t> LinkedOrderBackwards(const RecordPool& p) {
  std::vector<uint32_t> out;
  for (uint32_t i = PoolLast(&p); i && out.size() <= p.usedCount; i = PoolPrev(&p, i)) out.insert(out.begin(), i);
  return out;
}

TEST(RecordPool, FirstAllocationsAndGrowth) {
  RecordPool p(8, 10, 5, 3, 0, 0);
  EXPECT_EQ(p.capacity, 10u);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 1u);
  for (uint32_t i = 2; i <= 9; ++i) EXPECT_EQ(PoolAlloc(&p, nullptr), i);
  EXPECT_EQ(p.capacity, 10u);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 10u);
  EXPECT_EQ(p.capacity, 15u);
  EXPECT_EQ(PoolUsedCount(&p), 10u);
  EXPECT_TRUE(PoolSlotIsEmpty(&p, 0));
  EXPECT_TRUE(PoolSlotIsEmpty(&p, 11));
  EXPECT_TRUE(PoolSlotIsEmpty(&p, 1000));
  EXPECT_FALSE(PoolSlotIsEmpty(&p, 10));
}

TEST(RecordPool, AllocationScanFollowsTheHint) {
  struct Case {
    const char* what;
    uint32_t network, lowestFirst;
    uint32_t allocated;  // slots 1..allocated are taken first
    uint32_t freed;
    uint32_t expect;
    uint32_t capacityAfter;
    uint32_t size = 10;  // slots made at first
  };
  const Case cases[] = {
      {"outside network play the scan starts after the hint", 0, 1, 3, 2, 4, 10},
      {"network play, lowest-free-first pool", 1, 1, 3, 2, 2, 10},
      {"network play, pool without lowest-free-first", 1, 0, 3, 2, 4, 10},
      {"the scan wraps to 1", 0, 0, 9, 5, 5, 10},
      {"the hint slot is not examined", 0, 0, 9, 9, 10, 20},
      {"the wrapped scan passes over full stretches", 0, 0, 39, 29, 29, 40, 40},
      {"lowest-free-first passes over full stretches", 1, 1, 39, 17, 17, 40, 40},
      {"the wrapped scan passes over long full stretches", 0, 0, 199, 150, 150, 200, 200},
      {"lowest-free-first passes over long full stretches", 1, 1, 199, 130, 130, 200, 200},
      {"the wrapped scan passes over many full blocks", 0, 0, 4999, 4100, 4100, 5000, 5000},
      {"lowest-free-first passes over many full blocks", 1, 1, 4999, 4097, 4097, 5000, 5000},
      {"a full pool of many blocks grows", 0, 0, 4999, 0, 5000, 5010, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkPlay net(c.network);
    RecordPool p(4, c.size, 10, 1, 1, c.lowestFirst);
    for (uint32_t i = 1; i <= c.allocated; ++i) ASSERT_EQ(PoolAlloc(&p, nullptr), i);
    PoolFree(&p, c.freed);
    EXPECT_EQ(PoolAlloc(&p, nullptr), c.expect);
    EXPECT_EQ(p.capacity, c.capacityAfter);
    EXPECT_EQ(p.hint, c.expect);
  }
}

// 128 slots end on a block boundary: the free bits past the capacity sit in
// the next block, which the scan must not take for a free slot.
TEST(RecordPool, AFullPoolEndingOnABlockBoundaryGrows) {
  RecordPool p(4, 128, 10, 1, 1, 0);
  for (uint32_t i = 1; i <= 127; ++i) ASSERT_EQ(PoolAlloc(&p, nullptr), i);
  PoolFree(&p, 50);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 50u);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 128u);
  EXPECT_EQ(p.capacity, 138u);
}

TEST(RecordPool, InitialDataIsCopiedAndGetAddressesRecords) {
  RecordPool p(6, 4, 2, 0, 0, 0);
  const uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  uint32_t a = PoolAlloc(&p, data);
  uint32_t b = PoolAlloc(&p, nullptr);
  EXPECT_EQ(PoolGet(&p, 0), nullptr);
  EXPECT_EQ(std::memcmp(PoolGet(&p, a), data, 6), 0);
  EXPECT_EQ(static_cast<uint8_t*>(PoolGet(&p, b)) - static_cast<uint8_t*>(PoolGet(&p, a)), 6);
}

TEST(RecordPool, FreeingUnlinksAndKeepsTheOrder) {
  RecordPool p(4, 10, 10, 1, 1, 0);
  for (int i = 0; i < 5; ++i) PoolAlloc(&p, nullptr);
  PoolFree(&p, 1);  // the head
  EXPECT_EQ(PoolFirst(&p), 2u);
  PoolFree(&p, 3);  // the middle
  PoolFree(&p, 5);  // the tail
  EXPECT_EQ(LinkedOrder(p), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(LinkedOrderBackwards(p), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(PoolLast(&p), 4u);
  // A new record goes to the tail even when it takes a low slot.
  PoolFree(&p, 4);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 6u);
  EXPECT_EQ(LinkedOrder(p), (std::vector<uint32_t>{2, 6}));
  PoolFree(&p, 2);
  PoolFree(&p, 6);
  EXPECT_EQ(PoolFirst(&p), 0u);
  EXPECT_EQ(PoolLast(&p), 0u);
  EXPECT_EQ(PoolUsedCount(&p), 0u);
}

TEST(RecordPool, FreeingWhatIsNotInUseChangesNothing) {
  RecordPool p(4, 4, 4, 1, 1, 0);
  PoolAlloc(&p, nullptr);
  PoolAlloc(&p, nullptr);
  PoolFree(&p, 2);
  for (uint32_t bad : {0u, 2u, 3u, 4u, 70000u}) PoolFree(&p, bad);
  EXPECT_EQ(PoolUsedCount(&p), 1u);
  EXPECT_EQ(LinkedOrder(p), (std::vector<uint32_t>{1}));
}

TEST(RecordPool, WrappingNeighbours) {
  RecordPool p(4, 10, 10, 1, 1, 0);
  for (int i = 0; i < 3; ++i) PoolAlloc(&p, nullptr);
  EXPECT_EQ(PoolNextWrap(&p, 3), 1u);
  EXPECT_EQ(PoolNextWrap(&p, 1), 2u);
  EXPECT_EQ(PoolPrevWrap(&p, 1), 3u);
  EXPECT_EQ(PoolPrevWrap(&p, 2), 1u);
}

TEST(RecordPool, NthInLinkedOrderFromEitherEnd) {
  RecordPool p(4, 4, 4, 1, 1, 0);
  EXPECT_EQ(PoolNthIndex(&p, 0), 0u);
  EXPECT_EQ(PoolGetNth(&p, 0), nullptr);
  for (int i = 0; i < 9; ++i) PoolAlloc(&p, nullptr);
  PoolFree(&p, 2);
  PoolFree(&p, 7);
  std::vector<uint32_t> order = LinkedOrder(p);
  for (uint32_t n = 0; n < order.size(); ++n) {
    EXPECT_EQ(PoolNthIndex(&p, n), order[n]) << n;
    EXPECT_EQ(PoolGetNth(&p, n), PoolGet(&p, order[n]));
  }
}

TEST(RecordPool, NthUsedInIndexOrder) {
  RecordPool p(4, 10, 10, 1, 0, 0);
  for (int i = 0; i < 6; ++i) PoolAlloc(&p, nullptr);
  PoolFree(&p, 2);
  PoolFree(&p, 5);
  EXPECT_EQ(PoolNthUsedIndex(&p, 0), 1);
  EXPECT_EQ(PoolNthUsedIndex(&p, 1), 3);
  EXPECT_EQ(PoolNthUsedIndex(&p, 3), 6);
  EXPECT_EQ(PoolNthUsedIndex(&p, PoolUsedCount(&p)), -1);
  EXPECT_EQ(PoolGetNthUsed(&p, PoolUsedCount(&p)), nullptr);
  EXPECT_EQ(PoolGetNthUsed(&p, 2), PoolGet(&p, 4));
}

// The cursor must answer exactly as the rescanning form, whatever the loop does
// to the pool between steps.
TEST(RecordPool, CursorAnswersAsTheRescan) {
  RecordPool p(4, 8, 8, 1, 1, 0);
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t m) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % m;
  };
  for (int i = 0; i < 40; ++i) PoolAlloc(&p, nullptr);
  for (int round = 0; round < 30; ++round) {
    PoolCursor c;
    for (uint32_t n = 0; n < PoolUsedCount(&p) + 1; ++n) {
      ASSERT_EQ(PoolCursorNthUsedIndex(&c, &p, n), PoolNthUsedIndex(&p, n)) << "round " << round << " n " << n;
      uint32_t what = next(10);
      if (what == 0) {
        int32_t i = PoolNthUsedIndex(&p, next(PoolUsedCount(&p) + 1));
        if (i > 0) PoolFree(&p, static_cast<uint32_t>(i));
      } else if (what == 1) {
        PoolAlloc(&p, nullptr);
      } else if (what == 2 && n > 0) {
        n -= 1;  // ask for the same n again
      }
    }
  }
}

TEST(RecordPool, CursorWalkWithoutChanges) {
  RecordPool p(4, 100, 100, 1, 0, 0);
  for (int i = 0; i < 60; ++i) PoolAlloc(&p, nullptr);
  for (uint32_t i = 1; i <= 60; i += 3) PoolFree(&p, i);
  PoolCursor c;
  std::vector<void*> viaCursor, viaRescan;
  for (uint32_t n = 0; n < PoolUsedCount(&p); ++n) {
    viaCursor.push_back(PoolCursorGetNthUsed(&c, &p, n));
    viaRescan.push_back(PoolGetNthUsed(&p, n));
  }
  EXPECT_EQ(viaCursor, viaRescan);
  EXPECT_EQ(PoolCursorGetNthUsed(&c, &p, PoolUsedCount(&p)), nullptr);
}

TEST(RecordPool, BitmapBytes) {
  EXPECT_EQ(PoolBitmapBytes(7), 1u);
  EXPECT_EQ(PoolBitmapBytes(8), 2u);
  EXPECT_EQ(PoolBitmapBytes(50), 7u);
  // Bits past the capacity read as free.
  RecordPool p(1, 7, 1, 0, 0, 0);
  EXPECT_EQ(p.freeBits[0], 0xFF);
  for (int i = 0; i < 6; ++i) PoolAlloc(&p, nullptr);
  EXPECT_EQ(p.freeBits[0], 0x81);
}

TEST(RecordPool, ResetAndClear) {
  RecordPool p(4, 5, 5, 1, 1, 0);
  for (int i = 0; i < 12; ++i) PoolAlloc(&p, nullptr);
  PoolReset(&p);
  EXPECT_EQ(p.capacity, 5u);
  EXPECT_EQ(p.usedCount, 0u);
  EXPECT_EQ(p.hint, 0u);
  EXPECT_EQ(p.head, 0u);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 1u);
  PoolClear(&p);
  EXPECT_EQ(p.capacity, 0u);
  EXPECT_EQ(p.records, nullptr);
  EXPECT_TRUE(PoolSlotIsEmpty(&p, 1));
}

TEST(RecordPool, NeverHandsOutAnIndexAbove65535) {
  RecordPool p(1, 65000, 1000, 1, 1, 0);
  for (uint32_t i = 1; i <= 65535; ++i) ASSERT_EQ(PoolAlloc(&p, nullptr), i);
  EXPECT_EQ(p.capacity, kPoolMaxCapacity);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 0u);
  EXPECT_EQ(PoolUsedCount(&p), 65535u);
  EXPECT_EQ(PoolLast(&p), 65535u);
  PoolFree(&p, 300);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 300u);
  // The hint slot is the only free one and the pool cannot grow: it is taken.
  PoolFree(&p, 300);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 300u);
  EXPECT_EQ(PoolLast(&p), 300u);
  EXPECT_EQ(PoolAlloc(&p, nullptr), 0u);
}

}  // namespace

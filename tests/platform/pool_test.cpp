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

// Everything PoolSave writes of a pool, as fields.
struct PoolImage {
  uint32_t capacity, hint, usedCount;
  uint16_t head, tail;
  std::vector<uint8_t> bits;
  std::vector<uint16_t> next, prev;
  bool operator==(const PoolImage& o) const {
    return capacity == o.capacity && hint == o.hint && usedCount == o.usedCount && head == o.head &&
           tail == o.tail && bits == o.bits && next == o.next && prev == o.prev;
  }
};
PoolImage ImageOf(const RecordPool& p) {
  PoolSettle(&p);
  PoolImage im{p.capacity, p.hint, p.usedCount, p.head, p.tail, {}, {}, {}};
  im.bits.assign(p.freeBits, p.freeBits + PoolBitmapBytes(p.capacity));
  if (p.linked) {
    im.next.assign(p.next, p.next + p.capacity);
    im.prev.assign(p.prev, p.prev + p.capacity);
  }
  return im;
}

TEST(RecordPool, AllocAndFreeLeavesWhatAnAllocationAndAFreeLeave) {
  struct Case {
    const char* what;
    uint32_t linked, network, size, taken;  // slots 1..taken in use
    uint32_t freed;                         // then this one freed (0: none)
  };
  const Case cases[] = {
      {"an empty linked pool", 1, 0, 10, 0, 0},
      {"a linked pool in use", 1, 0, 10, 5, 3},
      {"a linked pool whose tail was freed", 1, 0, 10, 5, 5},
      {"a full linked pool grows", 1, 0, 10, 9, 0},
      {"an unlinked pool", 0, 0, 10, 4, 2},
      {"lowest free first in network play", 1, 1, 10, 6, 2},
      {"the scan wraps", 1, 0, 10, 9, 4},
      {"a pool of every index takes the hint slot", 1, 0, 65000, 65535, 65535},
      {"a pool of every index in use refuses", 1, 0, 65000, 65535, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NetworkPlay net(c.network);
    RecordPool a(4, c.size, 10, 1, c.linked, 1), b(4, c.size, 10, 1, c.linked, 1);
    for (RecordPool* p : {&a, &b}) {
      for (uint32_t i = 1; i <= c.taken; ++i) ASSERT_EQ(PoolAlloc(p, nullptr), i);
      if (c.freed) PoolFree(p, c.freed);
    }
    const uint32_t id = PoolAlloc(&a, nullptr);
    if (id) PoolFree(&a, id);
    EXPECT_EQ(PoolAllocAndFree(&b), id);
    EXPECT_TRUE(ImageOf(a) == ImageOf(b));
    EXPECT_EQ(PoolAlloc(&a, nullptr), PoolAlloc(&b, nullptr));
    EXPECT_TRUE(ImageOf(a) == ImageOf(b));
  }
}

// Outside network play an allocation takes the first free slot after the
// hint, else the first one from slot 1, else grows the pool; checked against
// that rule, slot by slot, over a random mix of allocations and frees on
// pools whose capacity ends inside a 64-slot block and on its boundary.
TEST(RecordPool, AllocationTakesTheFirstFreeSlotAfterTheHint) {
  uint32_t seed = 777;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (uint32_t size : {50u, 64u, 128u, 300u}) {
    SCOPED_TRACE(size);
    RecordPool p(4, size, 7, 1, 1, 1);
    auto expected = [&p]() {
      const uint32_t cap = p.capacity, hint = p.hint < cap ? p.hint : cap;
      for (uint32_t i = hint + 1; i < cap; ++i)
        if (PoolSlotIsEmpty(&p, i)) return i;
      for (uint32_t i = 1; i < hint; ++i)
        if (PoolSlotIsEmpty(&p, i)) return i;
      return cap;  // none: the pool grows
    };
    for (int step = 0; step < 4000; ++step) {
      const uint32_t what = draw(100);
      if (what < 50) {
        const uint32_t want = expected();
        ASSERT_EQ(PoolAlloc(&p, nullptr), want) << "step " << step;
      } else if (what < 60) {
        const uint32_t want = expected();
        ASSERT_EQ(PoolAllocAndFree(&p), want) << "step " << step;
      } else {
        PoolFree(&p, 1 + draw(p.capacity - 1));
      }
    }
  }
}

// Round trips by the batch leave what as many single ones leave, and count
// the ones that got an index: on twin pools, linked or not, in and out of
// network play, through a random mix of allocations and frees (free slots
// dense and sparse, hints anywhere, growth on the way), and on a pool of
// every index in use.
TEST(RecordPool, AllocAndFreeTimesIsAllocAndFreeRepeated) {
  uint32_t seed = 4242;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (uint32_t linked : {0u, 1u}) {
    RecordPool a(4, 50, 20, 1, linked, 1), b(4, 50, 20, 1, linked, 1);
    for (int step = 0; step < 3000; ++step) {
      NetworkPlay net(step % 1000 >= 800);
      const uint32_t what = draw(100);
      if (what < 40) {
        ASSERT_EQ(PoolAlloc(&a, nullptr), PoolAlloc(&b, nullptr));
      } else if (what < 80) {
        const uint32_t index = 1 + draw(a.capacity - 1);
        PoolFree(&a, index);
        PoolFree(&b, index);
      } else {
        const uint32_t count = 1 + draw(draw(4) ? 8 : 150);
        uint32_t got = 0;
        for (uint32_t n = 0; n < count; ++n) got += PoolAllocAndFree(&a) != 0;
        ASSERT_EQ(PoolAllocAndFreeTimes(&b, count), got) << "step " << step;
        ASSERT_TRUE(ImageOf(a) == ImageOf(b)) << "step " << step;
        ASSERT_EQ(a.changeCount, b.changeCount);
      }
    }
  }
  RecordPool full(4, 65000, 10, 1, 1, 1);
  for (uint32_t i = 1; i <= 65535; ++i) ASSERT_EQ(PoolAlloc(&full, nullptr), i);
  EXPECT_EQ(PoolAllocAndFreeTimes(&full, 3), 0u);
  PoolFree(&full, 65535);  // the hint slot: the last one left to try
  EXPECT_EQ(PoolAllocAndFreeTimes(&full, 3), 3u);
  EXPECT_EQ(full.hint, 65535u);
}

// A batch takes a short way when it is one trip whose slot lies in the rest
// of the hint's 64-slot block, or in network play when the lowest free bound
// names a free slot: at the edges of those ways (the block's end, the
// capacity, a hint at or past it, an emptied pool's leftover links, a bound
// on a slot in use or past the capacity) it leaves what the general way and
// as many single trips leave, for batches of one and of several.
TEST(RecordPool, ShortWaysOfTheBatchAreTheGeneralTrips) {
  struct Case {
    const char* what;
    uint32_t linked, network, size, taken;  // slots 1..taken in use
    uint32_t freed;                         // then slots freed-freed+1.. (0: none)
    uint32_t freedCount, hint;              // and the hint set (or as left)
  };
  constexpr uint32_t kAsLeft = 0x80000000u;
  const Case cases[] = {
      {"an empty linked pool", 1, 0, 200, 0, 0, 0, kAsLeft},
      {"an empty unlinked pool", 0, 0, 200, 0, 0, 0, kAsLeft},
      {"an emptied pool's slot with links left in it", 1, 0, 200, 5, 1, 5, 0},
      {"the next slot after the hint", 1, 0, 200, 100, 40, 3, 39},
      {"a slot further on in the block", 1, 0, 200, 100, 60, 1, 40},
      {"the hint ends a block", 1, 0, 200, 100, 64, 2, 63},
      {"the hint's block has nothing after it", 1, 0, 200, 100, 70, 1, 60},
      {"the first slot, after hint 0", 1, 0, 200, 10, 1, 1, 0},
      {"the hint is the last slot", 1, 0, 200, 10, 5, 1, 199},
      {"the hint is past the capacity", 1, 0, 200, 10, 5, 1, 205},
      {"the hint is the largest number", 1, 0, 200, 10, 5, 1, 0xFFFFFFFFu},
      {"the block's free bits run past the capacity", 1, 0, 70, 69, 0, 0, 68},
      {"the capacity ends the hint's block", 1, 0, 64, 63, 0, 0, 62},
      {"a full pool grows", 1, 0, 10, 9, 0, 0, kAsLeft},
      {"lowest free first in network play", 1, 1, 200, 100, 20, 3, 10},
      {"lowest free first, in an emptied pool", 1, 1, 200, 5, 1, 5, 0},
      {"lowest free first, the bound on a slot in use", 1, 1, 200, 100, 0, 0, kAsLeft},
      {"lowest free first, a full pool grows", 1, 1, 10, 9, 0, 0, kAsLeft},
      {"lowest free first, unlinked", 0, 1, 200, 100, 20, 3, 10},
      {"unlinked, in use", 0, 0, 200, 100, 40, 3, 39},
  };
  for (const Case& c : cases) {
    for (uint32_t count : {0u, 1u, 2u, 5u}) {
      SCOPED_TRACE(testing::Message() << c.what << ", count " << count);
      NetworkPlay net(c.network);
      RecordPool a(4, c.size, 10, 1, c.linked, 1), b(4, c.size, 10, 1, c.linked, 1),
          g(4, c.size, 10, 1, c.linked, 1);
      for (RecordPool* p : {&a, &b, &g}) {
        for (uint32_t i = 1; i <= c.taken; ++i) ASSERT_EQ(PoolAlloc(p, nullptr), i);
        for (uint32_t i = 0; i < c.freedCount; ++i) PoolFree(p, c.freed + i);
        if (c.hint != kAsLeft) p->hint = c.hint;
      }
      uint32_t got = 0;
      for (uint32_t n = 0; n < count; ++n) got += PoolAllocAndFree(&a) != 0;
      EXPECT_EQ(PoolAllocAndFreeTimes(&b, count), got);
      EXPECT_EQ(PoolAllocAndFreeTimesAnyWay(&g, count), got);
      EXPECT_TRUE(ImageOf(a) == ImageOf(b));
      EXPECT_TRUE(ImageOf(a) == ImageOf(g));
      EXPECT_EQ(b.changeCount, a.changeCount);
      EXPECT_EQ(b.lowFree, a.lowFree);
    }
  }
}

// The same on pools of several sizes whose free slots run from dense to a
// few, with the hint anywhere (a used slot, past the capacity) and free
// slots' links holding leftovers, and with batches that go round the free
// slots many times: the batch's walk over the bitmap against single trips.
TEST(RecordPool, AllocAndFreeTimesWalksAsSingleTrips) {
  uint32_t seed = 99;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (uint32_t size : {50u, 64u, 200u, 700u}) {
    for (uint32_t linked : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " linked " << linked);
      RecordPool a(4, size, 30, 1, linked, 1), b(4, size, 30, 1, linked, 1);
      uint32_t fill = 50;  // how often a step allocates, in percent
      for (int step = 0; step < 2500; ++step) {
        if (step % 250 == 0) fill = 10 + draw(90);
        NetworkPlay net(step % 500 >= 450);
        const uint32_t what = draw(100);
        if (what < fill * 7 / 10) {
          const uint32_t want = PoolAlloc(&a, nullptr);
          ASSERT_EQ(PoolAlloc(&b, nullptr), want);
        } else if (what < 70) {
          const uint32_t index = 1 + draw(a.capacity - 1);
          PoolFree(&a, index);
          PoolFree(&b, index);
        } else if (what < 75) {
          // A loaded pool's leftovers: a hint anywhere, stale links.
          const uint32_t hint = draw(a.capacity + 3);
          a.hint = b.hint = hint;
          if (linked) {
            const uint32_t i = 1 + draw(a.capacity - 1);
            const uint16_t v = static_cast<uint16_t>(draw(a.capacity));
            a.next[i] = b.next[i] = v;
            a.prev[i] = b.prev[i] = static_cast<uint16_t>(v + 1);
          }
        } else {
          const uint32_t count = 1 + (draw(3) ? draw(6) : draw(3 * a.capacity));
          uint32_t got = 0;
          for (uint32_t n = 0; n < count; ++n) got += PoolAllocAndFree(&a) != 0;
          ASSERT_EQ(PoolAllocAndFreeTimes(&b, count), got) << "step " << step;
          ASSERT_TRUE(ImageOf(a) == ImageOf(b)) << "step " << step;
          const uint32_t changes = a.changeCount, low = a.lowFree;
          ASSERT_EQ(b.changeCount, changes) << "step " << step;
          ASSERT_EQ(b.lowFree, low) << "step " << step;
        }
      }
    }
  }
}

// Batches left owed one after another, over many times round the free
// slots, are walked when anything reads or changes what they leave: an
// allocation, a free, a freed slot's links, a growth, a batch that cannot
// wait (network play, fewer than two free slots) and the fields themselves;
// each against as many single trips made at once, linked or not, also with
// an order whose ends a load left unusual.
TEST(RecordPool, OwedTripsAreWalkedBeforeTheyAreRead) {
  uint32_t seed = 31337;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (uint32_t size : {50u, 64u, 300u}) {
    for (uint32_t linked : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " linked " << linked);
      RecordPool a(4, size, 30, 1, linked, 1), b(4, size, 30, 1, linked, 1);
      uint32_t lastFreed = 0;
      for (int step = 0; step < 3000; ++step) {
        NetworkPlay net(step % 600 >= 570);
        const uint32_t what = draw(100);
        if (what < 50) {
          // Batches in a row, owed while they can wait.
          const uint32_t count = draw(4) ? draw(7) : draw(4 * a.capacity);
          uint32_t got = 0;
          for (uint32_t n = 0; n < count; ++n) got += PoolAllocAndFree(&a) != 0;
          ASSERT_EQ(PoolAllocAndFreeTimes(&b, count), got) << "step " << step;
          ASSERT_EQ(b.changeCount, a.changeCount) << "step " << step;
        } else if (what < 62) {
          ASSERT_EQ(PoolAlloc(&b, nullptr), PoolAlloc(&a, nullptr)) << "step " << step;
        } else if (what < 74) {
          lastFreed = 1 + draw(a.capacity - 1);
          PoolFree(&a, lastFreed);
          PoolFree(&b, lastFreed);
        } else if (what < 80) {
          if (linked && lastFreed < a.capacity) {
            ASSERT_EQ(PoolNext(&b, lastFreed), PoolNext(&a, lastFreed)) << "step " << step;
            ASSERT_EQ(PoolPrev(&b, lastFreed), PoolPrev(&a, lastFreed)) << "step " << step;
          }
        } else if (what < 83) {
          const uint32_t n = 1 + draw(40);
          PoolGrow(&a, n);
          PoolGrow(&b, n);
        } else if (what < 86) {
          // Fill up to one free slot or none: later batches cannot wait.
          while (a.usedCount + 2 < a.capacity) ASSERT_EQ(PoolAlloc(&b, nullptr), PoolAlloc(&a, nullptr));
        } else if (what < 88 && linked && a.usedCount > 1) {
          // The tail's link left pointing on, as a load may leave it.
          const uint16_t v = static_cast<uint16_t>(1 + draw(a.capacity - 1));
          PoolSettle(&b);
          a.next[a.tail] = b.next[b.tail] = v;
        } else {
          ASSERT_TRUE(ImageOf(a) == ImageOf(b)) << "step " << step;
        }
      }
      EXPECT_TRUE(ImageOf(a) == ImageOf(b));
    }
  }
}

// Small steps of growth reuse spare storage: the slots, records, links and
// free bits come out as in a pool made at the final size.
TEST(RecordPool, GrowingASlotAtATimeKeepsEverything) {
  RecordPool grown(4, 1, 1, 1, 1, 0), made(4, 1001, 1, 1, 1, 0);
  for (uint32_t i = 1; i <= 1000; ++i) {
    const uint8_t data[4] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 7, 9};
    ASSERT_EQ(PoolAlloc(&grown, data), i);
    ASSERT_EQ(PoolAlloc(&made, data), i);
    ASSERT_EQ(grown.capacity, i + 1);
  }
  for (uint32_t i : {1u, 500u, 1000u}) {
    PoolFree(&grown, i);
    PoolFree(&made, i);
  }
  EXPECT_TRUE(ImageOf(grown) == ImageOf(made));
  for (uint32_t i = 1; i <= 1000; ++i)
    if (!PoolSlotIsEmpty(&made, i)) { ASSERT_EQ(std::memcmp(PoolGet(&grown, i), PoolGet(&made, i), 4), 0) << i; }
  EXPECT_EQ(LinkedOrder(grown), LinkedOrder(made));
  // The scan wraps to the freed slots before the pool grows again.
  for (uint32_t want : {1u, 500u, 1000u, 1001u}) {
    EXPECT_EQ(PoolAlloc(&grown, nullptr), want);
    EXPECT_EQ(PoolAlloc(&made, nullptr), want);
  }
  EXPECT_TRUE(ImageOf(grown) == ImageOf(made));
}

// The bound that lowest-free-first allocation starts its search from must
// never pass a free slot: every allocation in network play takes exactly the
// lowest free index, whatever mix of allocations, frees, allocate-and-frees,
// single-player stretches and resets came before. A twin pool that
// allocates and frees where the first allocates-and-frees ends the same.
TEST(RecordPool, LowestFirstAlwaysTakesTheLowestFreeSlot) {
  RecordPool p(4, 50, 30, 1, 1, 1), twin(4, 50, 30, 1, 1, 1);
  uint32_t seed = 12345;
  auto draw = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  auto lowestFree = [&p]() {
    for (uint32_t i = 1; i < p.capacity; ++i)
      if (PoolSlotIsEmpty(&p, i)) return i;
    return p.capacity;  // none: the pool grows by one step
  };
  for (int step = 0; step < 20000; ++step) {
    const uint32_t network = step % 3000 < 2500;
    NetworkPlay net(network);
    const uint32_t what = draw(100);
    if (what < 45) {
      const uint32_t expect = lowestFree();
      const uint32_t got = PoolAlloc(&p, nullptr);
      ASSERT_EQ(PoolAlloc(&twin, nullptr), got);
      if (network) { ASSERT_EQ(got, expect) << "step " << step; }
    } else if (what < 55) {
      const uint32_t expect = lowestFree();
      const uint32_t got = PoolAllocAndFree(&p);
      ASSERT_EQ(PoolAlloc(&twin, nullptr), got);
      PoolFree(&twin, got);
      if (network) { ASSERT_EQ(got, expect) << "step " << step; }
    } else if (what < 99) {
      const uint32_t index = 1 + draw(p.capacity - 1);
      PoolFree(&p, index);
      PoolFree(&twin, index);
    } else if (draw(20) == 0) {
      PoolReset(&p);
      PoolReset(&twin);
    }
    if (step % 500 == 0) { ASSERT_TRUE(ImageOf(p) == ImageOf(twin)) << "step " << step; }
  }
  EXPECT_TRUE(ImageOf(p) == ImageOf(twin));
}

}  // namespace

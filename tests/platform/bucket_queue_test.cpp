/*
 * Tests a priority queue that keeps fixed-size records in growing storage: a key divided by the
 * bucket width, the fourth constructor argument, picks the bucket, and 16-bit indexes link that
 * bucket's records in ascending key order. Put inserts through the queue's own call, while At and
 * Chain read the stored records and heads directly, so the links themselves are checked. Index 0
 * means no record: it ends a chain, answers a search that finds nothing and reports a refused
 * insert.
 */
#include "platform/core/bucket_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The route search's record form: key, next, then the caller's data.
struct Node {
  uint32_t key;
  uint16_t next;
  uint16_t tag;
  uint32_t data[2];
};
static_assert(sizeof(Node) == 16, "route search records are 16 bytes");

// The link starts as 0xFFFF, so a chain ends properly only if the insert overwrites it.
uint16_t Put(BucketQueue& q, uint32_t key, uint16_t tag = 0) {
  Node n = {key, 0xFFFF, tag, {0, 0}};
  return BucketQueueInsert(&q, &n);
}
const Node& At(BucketQueue& q, uint16_t index) { return *static_cast<const Node*>(BucketQueueGet(&q, index)); }

// Keys of a bucket's chain from its head.
std::vector<uint32_t> Chain(BucketQueue& q, uint32_t bucket) {
  std::vector<uint32_t> keys;
  for (uint16_t i = q.bucketHeads[bucket]; i; i = At(q, i).next) keys.push_back(At(q, i).key);
  return keys;
}

TEST(BucketQueueTest, ConstructionAllocatesZeroedArrays) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  EXPECT_EQ(q.recordCapacity, 1000u);
  EXPECT_EQ(q.bucketCount, 1000u);
  EXPECT_EQ(q.lastIndex, 0u);
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 0), 0);
}

TEST(BucketQueueTest, ChainsKeepAscendingKeysWithTheNewestEqualFirst) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  // With a width of 4, keys 8 to 11 share bucket 2. The order 9, 8, 11 tries an empty chain, a new
  // head and a new tail.
  uint16_t i9 = Put(q, 9), i8 = Put(q, 8), i11 = Put(q, 11);
  EXPECT_EQ(Chain(q, 2), (std::vector<uint32_t>{8, 9, 11}));
  EXPECT_EQ(q.bucketHeads[2], i8);
  EXPECT_EQ(At(q, i9).next, i11);
  EXPECT_EQ(At(q, i11).next, 0);
  uint16_t second9 = Put(q, 9, 7);
  EXPECT_EQ(At(q, i8).next, second9);
  EXPECT_EQ(At(q, second9).next, i9);
  EXPECT_EQ(At(q, second9).tag, 7);
  uint16_t second8 = Put(q, 8);
  EXPECT_EQ(q.bucketHeads[2], second8);
}

TEST(BucketQueueTest, FirstAtOrAfterScansForward) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  uint16_t i = Put(q, 29);  // bucket 7
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 5), i);
  // Key 28 falls in bucket 7 together with 29, while 32 starts bucket 8, past the only record.
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 28), i);
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 32), 0);
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 4000000), 0);
}

TEST(BucketQueueTest, BucketsGrowPastTheFarthestKey) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  uint16_t i = Put(q, 4 * 1500 + 1);
  EXPECT_EQ(q.bucketCount, 1600u);
  EXPECT_EQ(q.bucketHeads[1500], i);
}

TEST(BucketQueueTest, RemoveRelinksTheChain) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  uint16_t a = Put(q, 8), b = Put(q, 9), c = Put(q, 10), last = q.lastIndex;
  BucketQueueRemove(&q, a);
  EXPECT_EQ(q.bucketHeads[2], b);
  BucketQueueRemove(&q, c);
  EXPECT_EQ(Chain(q, 2), (std::vector<uint32_t>{9}));
  // Removing the newest record does not move lastIndex back, and the next insert scans from there.
  EXPECT_EQ(q.lastIndex, last);
  BucketQueueRemove(&q, c);  // already free: nothing changes
  EXPECT_EQ(Chain(q, 2), (std::vector<uint32_t>{9}));
  BucketQueueRemove(&q, b);
  EXPECT_EQ(q.bucketHeads[2], 0);
  EXPECT_EQ(At(q, b).key, 0u);
}

TEST(BucketQueueTest, FreeSlotsAreReusedAfterTheLastIndex) {
  BucketQueue q(16, 10, 10, 4, 10);
  for (uint32_t k = 1; k <= 5; ++k) Put(q, k);  // indexes 1..5
  BucketQueueRemove(&q, 2);
  BucketQueueRemove(&q, 5);
  EXPECT_EQ(Put(q, 20), 6);  // the scan starts after the last index
  for (int i = 7; i <= 9; ++i) Put(q, 20);
  EXPECT_EQ(Put(q, 20), 2);  // wraps round to the start
  EXPECT_EQ(Put(q, 20), 5);
}

TEST(BucketQueueTest, RecordsGrowWhenFull) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  for (uint32_t k = 1; k <= 999; ++k) ASSERT_EQ(Put(q, k), k);
  EXPECT_EQ(Put(q, 5000), 1000);
  EXPECT_EQ(q.recordCapacity, 2000u);
}

TEST(BucketQueueTest, NeverMoreThan65535Records) {
  BucketQueue q(16, 1000, 1000, 4, 1000);
  // The keys run from 1 to 1024, so a bucket of four keys gets at most 256 records and its chain
  // stays short.
  for (uint32_t k = 1; k <= 65535; ++k) ASSERT_EQ(Put(q, k / 64 + 1), k);
  // Steps of 1000 would reach 66000. The capacity stops at 65536 because 65535 is the highest
  // index a uint16_t holds.
  EXPECT_EQ(q.recordCapacity, 65536u);
  EXPECT_EQ(Put(q, 3), 0);  // full: refused, nothing changed
  EXPECT_EQ(q.recordCapacity, 65536u);
  BucketQueueRemove(&q, 100);
  EXPECT_EQ(Put(q, 3), 100);
  BucketQueueRemove(&q, 65535);
  EXPECT_EQ(Put(q, 3), 65535);  // the last index's own slot, at the limit
}

TEST(BucketQueueTest, ClearAndResetStartAfresh) {
  BucketQueue q(16, 100, 50, 4, 10);
  Put(q, 5);
  BucketQueueClear(&q);
  EXPECT_EQ(q.recordCapacity, 0u);
  EXPECT_EQ(q.bucketCount, 0u);
  BucketQueueReset(&q);
  EXPECT_EQ(q.recordCapacity, 100u);
  EXPECT_EQ(q.bucketCount, 10u);
  EXPECT_EQ(Put(q, 5), 1);
}

TEST(BucketQueueTest, EmptyStartGrowsToItsFirstSlot) {
  // A 6-byte record is just the key and the link. With no capacity, no growth step and no buckets,
  // the first insert has to make room for both arrays.
  BucketQueue q(6, 0, 0, 1, 0);
  uint32_t rec[2] = {3, 0};
  EXPECT_EQ(BucketQueueInsert(&q, rec), 1);
  EXPECT_EQ(BucketQueueFirstAtOrAfter(&q, 0), 1);
}

}  // namespace

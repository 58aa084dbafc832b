// Priority queue of the track route search: fixed-size records, each starting
// with a u32 key (0 = free slot) and, at offset 4, a u16 next index, chained per bucket of
// key / divisor in ascending key order. Indexes are 16-bit, 0 meaning none, so
// a queue holds at most 65535 records.
#pragma once
#include <cstdint>

struct BucketQueue {
  uint32_t lastIndex = 0;
  uint32_t recordSize = 0;
  uint32_t initialRecordCount = 0;
  uint32_t growCount = 0;
  uint32_t recordCapacity = 0;
  uint32_t divisor = 0;
  uint32_t initialBucketCount = 0;
  uint32_t bucketCount = 0;
  uint8_t* records = nullptr;
  uint16_t* bucketHeads = nullptr;

  BucketQueue(uint32_t recordSize, uint32_t initialRecordCount, uint32_t growCount, uint32_t divisor,
              uint32_t initialBucketCount);
  ~BucketQueue();
  BucketQueue(const BucketQueue&) = delete;
  BucketQueue& operator=(const BucketQueue&) = delete;
};

constexpr uint32_t kBucketQueueMaxSlots = 65536;  // slot 0 included

void BucketQueueInit(BucketQueue* queue, uint32_t recordSize, uint32_t initialRecordCount, uint32_t growCount,
                     uint32_t divisor, uint32_t initialBucketCount);
void BucketQueueDestroy(BucketQueue* queue);
void BucketQueueClear(BucketQueue* queue);
void BucketQueueReset(BucketQueue* queue);
// Growth stops at 65536 slots; false when nothing could be added.
bool BucketQueueGrowRecords(BucketQueue* queue, uint32_t n);
bool BucketQueueGrowBuckets(BucketQueue* queue, uint32_t n);
// The new record's index, or 0 when the queue is full (65535 records) or out of
// memory; the queue is then unchanged.
uint16_t BucketQueueInsert(BucketQueue* queue, const void* record);
void BucketQueueRemove(BucketQueue* queue, uint16_t index);
void* BucketQueueGet(BucketQueue* queue, uint16_t index);
uint16_t BucketQueueFirstAtOrAfter(const BucketQueue* queue, uint32_t key);

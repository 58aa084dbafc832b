// Bucket queue of the route search. Keys grow slowly during a search, so the
// minimum is found by a forward scan of bucket heads from the last key taken.
#include "platform/core/bucket_queue.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps records in one growable array and links them by index rather than by pointer, so the array
// may move when it grows. Insert picks the bucket from the key, takes a free slot and links it in
// key order; BucketQueueFirstAtOrAfter scans the bucket heads, and Remove unlinks a record and
// zeroes its key. Added memory must be zeroed, because a zero key marks a free slot and a zero
// head an empty bucket. Records therefore need non-zero keys.
constexpr uint32_t kNextOffset = 4;

uint8_t* Slot(const BucketQueue* q, uint32_t index) {
  return q->records + static_cast<size_t>(index) * q->recordSize;
}
uint32_t KeyAt(const BucketQueue* q, uint32_t index) {
  uint32_t key;
  // Copied bytewise because recordSize need not keep records aligned.
  std::memcpy(&key, Slot(q, index), sizeof key);
  return key;
}
void SetKey(const BucketQueue* q, uint32_t index, uint32_t key) { std::memcpy(Slot(q, index), &key, sizeof key); }
uint16_t NextAt(const BucketQueue* q, uint32_t index) {
  uint16_t next;
  std::memcpy(&next, Slot(q, index) + kNextOffset, sizeof next);
  return next;
}
void SetNext(const BucketQueue* q, uint32_t index, uint16_t next) {
  std::memcpy(Slot(q, index) + kNextOffset, &next, sizeof next);
}

// Grows a heap array from `count` to `count + n` elements of `size` bytes, the
// new ones zeroed; false (array untouched) when the size is out of reach.
bool GrowArray(void** array, uint64_t count, uint64_t n, uint64_t size) {
  uint64_t bytes = (count + n) * size;
  // Dividing back detects a product that wrapped in 64 bits; the last test matters where size_t is
  // narrower.
  if (size == 0 || bytes / size != count + n || bytes > SIZE_MAX) return false;
  void* grown = std::realloc(*array, static_cast<size_t>(bytes));
  if (!grown) return false;
  std::memset(static_cast<uint8_t*>(grown) + count * size, 0, static_cast<size_t>(n * size));
  *array = grown;
  return true;
}

// Searches onward from the last slot filled, then from the start: with lastIndex 5 and capacity 8
// it tries 6, 7, then 1 to 4. Slot 5 itself is not tried; 0 means none was found.
uint32_t FindFreeSlot(const BucketQueue* q) {
  for (uint32_t i = q->lastIndex + 1; i < q->recordCapacity; ++i)
    if (KeyAt(q, i) == 0) return i;
  for (uint32_t i = 1; i < q->lastIndex && i < q->recordCapacity; ++i)
    if (KeyAt(q, i) == 0) return i;
  return 0;
}

}  // namespace

BucketQueue::BucketQueue(uint32_t recordSize, uint32_t initialRecordCount, uint32_t growCount, uint32_t divisor,
                         uint32_t initialBucketCount) {
  BucketQueueInit(this, recordSize, initialRecordCount, growCount, divisor, initialBucketCount);
}

BucketQueue::~BucketQueue() { BucketQueueDestroy(this); }

// Overwrites the array pointers without freeing them, so the queue must not hold arrays yet.
void BucketQueueInit(BucketQueue* queue, uint32_t recordSize, uint32_t initialRecordCount, uint32_t growCount,
                     uint32_t divisor, uint32_t initialBucketCount) {
  queue->lastIndex = 0;
  queue->recordSize = recordSize;
  queue->initialRecordCount = initialRecordCount;
  queue->growCount = growCount;
  queue->recordCapacity = 0;
  queue->divisor = divisor;
  queue->initialBucketCount = initialBucketCount;
  queue->bucketCount = 0;
  queue->records = nullptr;
  queue->bucketHeads = nullptr;
  BucketQueueReset(queue);
}

void BucketQueueDestroy(BucketQueue* queue) { BucketQueueClear(queue); }

void BucketQueueClear(BucketQueue* queue) {
  std::free(queue->records);
  std::free(queue->bucketHeads);
  queue->records = nullptr;
  queue->bucketHeads = nullptr;
  queue->recordCapacity = 0;
  queue->bucketCount = 0;
}

// Adds the initial sizes to what is there, so only a cleared queue starts empty. A failed growth
// is tolerated, since Insert grows on demand.
void BucketQueueReset(BucketQueue* queue) {
  BucketQueueGrowRecords(queue, queue->initialRecordCount);
  BucketQueueGrowBuckets(queue, queue->initialBucketCount);
  queue->lastIndex = 0;
}

bool BucketQueueGrowRecords(BucketQueue* queue, uint32_t n) {
  uint32_t room = kBucketQueueMaxSlots - queue->recordCapacity;
  // Growth is cut to the limit: at 65000 slots a request for 1000 adds 536.
  if (n > room) n = room;
  if (n == 0) return false;
  void* records = queue->records;
  if (!GrowArray(&records, queue->recordCapacity, n, queue->recordSize)) return false;
  queue->records = static_cast<uint8_t*>(records);
  queue->recordCapacity += n;
  return true;
}

bool BucketQueueGrowBuckets(BucketQueue* queue, uint32_t n) {
  if (n == 0 || n > UINT32_MAX - queue->bucketCount) return false;
  void* heads = queue->bucketHeads;
  if (!GrowArray(&heads, queue->bucketCount, n, sizeof(uint16_t))) return false;
  queue->bucketHeads = static_cast<uint16_t*>(heads);
  queue->bucketCount += n;
  return true;
}

uint16_t BucketQueueInsert(BucketQueue* queue, const void* record) {
  uint32_t key;
  std::memcpy(&key, record, sizeof key);
  uint32_t b = key / queue->divisor;
  if (b >= queue->bucketCount) {
    // Leaves 100 spare buckets: for bucket 250 with 200 present, 150 are added, making 350.
    uint64_t n = static_cast<uint64_t>(b) - queue->bucketCount + 100;
    if (n > UINT32_MAX || !BucketQueueGrowBuckets(queue, static_cast<uint32_t>(n))) return 0;
  }

  uint32_t index = FindFreeSlot(queue);
  if (index == 0) {
    // The new record takes the first slot past the old end, but not slot 0, which means "none". An
    // empty array therefore needs two slots, and growCount is raised to that if smaller.
    index = queue->recordCapacity ? queue->recordCapacity : 1;
    uint32_t need = index + 1 - queue->recordCapacity;
    uint32_t grow = queue->growCount > need ? queue->growCount : need;
    if (index >= kBucketQueueMaxSlots) {
      // At the 16-bit limit the slot at the last index is the only one left to try.
      if (queue->lastIndex == 0 || KeyAt(queue, queue->lastIndex) != 0) return 0;
      index = queue->lastIndex;
    } else if (!BucketQueueGrowRecords(queue, grow) || queue->recordCapacity <= index) {
      return 0;
    }
  }

  uint16_t next = 0;
  uint16_t head = queue->bucketHeads[b];
  if (head == 0) {
    queue->bucketHeads[b] = static_cast<uint16_t>(index);
  } else {
    uint32_t prev = 0, cur = head;
    // Stops at the first key not below the new one, so a record goes in front of its equals: 7
    // into 5, 7, 9 becomes the second of four.
    while (cur && KeyAt(queue, cur) < key) {
      prev = cur;
      cur = NextAt(queue, cur);
    }
    next = static_cast<uint16_t>(cur);
    if (prev == 0)
      queue->bucketHeads[b] = static_cast<uint16_t>(index);
    else
      SetNext(queue, prev, static_cast<uint16_t>(index));
  }
  std::memcpy(Slot(queue, index), record, queue->recordSize);
  // Must follow the copy, which overwrites the link with the caller's bytes.
  SetNext(queue, index, next);
  queue->lastIndex = index;
  return static_cast<uint16_t>(index);
}

// Removing a free slot does nothing. The key must be the one inserted, because it selects the
// bucket to search.
void BucketQueueRemove(BucketQueue* queue, uint16_t index) {
  uint32_t key = KeyAt(queue, index);
  if (key == 0) return;
  uint32_t b = key / queue->divisor;
  uint16_t next = NextAt(queue, index);
  if (queue->bucketHeads[b] == index) {
    queue->bucketHeads[b] = next;
  } else {
    for (uint32_t cur = queue->bucketHeads[b]; cur; cur = NextAt(queue, cur)) {
      if (NextAt(queue, cur) == index) {
        SetNext(queue, cur, next);
        break;
      }
    }
  }
  SetKey(queue, index, 0);
}

// The pointer holds only until an insertion or growth moves the array.
void* BucketQueueGet(BucketQueue* queue, uint16_t index) { return Slot(queue, index); }

// Looks at whole buckets, so the head may lie below `key`: with divisor 10, key 27 can return a
// record with key 21. The record stays queued.
uint16_t BucketQueueFirstAtOrAfter(const BucketQueue* queue, uint32_t key) {
  for (uint32_t b = key / queue->divisor; b < queue->bucketCount; ++b)
    if (queue->bucketHeads[b]) return queue->bucketHeads[b];
  return 0;
}

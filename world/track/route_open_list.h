// The open list of the track route search: the core's bucket queue widened
// to 32-bit indexes (a whole-map search holds more than 65535 entries) and
// kept between searches, so that a search after warm-up allocates nothing.
//
// The search takes entries in the core queue's order: the lowest key first
// and, among equal keys, the one inserted last. Keys inserted are never below
// the key last taken (every step costs at least 1), so the first non-empty
// bucket at or after it holds the minimum. With one bucket per key, each
// bucket is a stack: the same order, with no chain walk on insertion.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

struct RouteOpenEntry {
  uint32_t cost;  // the key, at least 1
  uint32_t next;  // the bucket's link, 0 at its end; the free list's link when unused
  uint16_t x, y;
  uint8_t entrySide;
  uint8_t bridgeKind;
  uint8_t waterStage;
  uint8_t unused;
};
static_assert(sizeof(RouteOpenEntry) == 16, "open entries pack into 16 bytes");

class RouteOpenList {
 public:
  RouteOpenList() : entries_(1) {}

  // Empties the list, keeping its storage.
  void Reset() {
    if (lowKey_ <= highKey_)
      std::memset(&heads_[lowKey_], 0, (static_cast<size_t>(highKey_) - lowKey_ + 1) * sizeof heads_[0]);
    lowKey_ = UINT32_MAX;
    highKey_ = 0;
    used_ = 1;
    free_ = 0;
  }

  // Frees the storage.
  void Release() {
    std::vector<RouteOpenEntry>(1).swap(entries_);
    std::vector<uint32_t>().swap(heads_);
    lowKey_ = UINT32_MAX;
    highKey_ = 0;
    used_ = 1;
    free_ = 0;
  }

  void Insert(const RouteOpenEntry& entry) {
    const uint32_t key = entry.cost;
    if (key >= heads_.size()) GrowHeads(key);
    uint32_t index = free_;
    if (index) {
      free_ = entries_[index].next;
    } else {
      index = used_++;
      if (index == entries_.size()) entries_.emplace_back();
    }
    RouteOpenEntry& slot = entries_[index];
    slot = entry;
    slot.next = heads_[key];
    heads_[key] = index;
    if (key < lowKey_) lowKey_ = key;
    if (key > highKey_) highKey_ = key;
  }

  // Index of the entry to take next among keys at or after key; 0 when none.
  uint32_t FirstAtOrAfter(uint32_t key) const {
    for (uint32_t k = key < lowKey_ ? lowKey_ : key; k <= highKey_; ++k)
      if (heads_[k]) return heads_[k];
    return 0;
  }

  const RouteOpenEntry& Get(uint32_t index) const { return entries_[index]; }

  // Takes out an entry that FirstAtOrAfter returned (the head of its bucket).
  void RemoveFirst(uint32_t index) {
    RouteOpenEntry& slot = entries_[index];
    heads_[slot.cost] = slot.next;
    slot.next = free_;
    free_ = index;
  }

 private:
  void GrowHeads(uint32_t key) {
    size_t size = heads_.size() < 1024 ? 1024 : heads_.size();
    while (size <= key) size *= 2;
    heads_.resize(size, 0);
  }

  std::vector<RouteOpenEntry> entries_;  // slot 0 unused: index 0 means none
  std::vector<uint32_t> heads_;          // by key
  uint32_t lowKey_ = UINT32_MAX;         // range of keys inserted since the last reset
  uint32_t highKey_ = 0;
  uint32_t used_ = 1;  // slots ever used since the last reset
  uint32_t free_ = 0;  // slots given back
};

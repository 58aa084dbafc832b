#include "sim/trains/train_memo.h"

#include <vector>

#include "world/state/object_pools.h"

namespace {
std::vector<TrainMemo> g_TrainMemos;
}  // namespace

TrainMemo* TrainMemoOf(uint32_t trainId) {
  if (!g_TrainPool || trainId >= g_TrainPool->capacity) return nullptr;
  if (trainId >= g_TrainMemos.size()) g_TrainMemos.resize(trainId + 1);
  return &g_TrainMemos[trainId];
}

void TrainMemosClear() {
  g_TrainMemos.clear();
  g_TrainMemos.shrink_to_fit();
}

#include "sim/trains/train_memo.h"

std::vector<TrainMemo> g_TrainMemos;
const unsigned char kNoModifierTable[2 * kModifierKinds] = {};

TrainMemo* TrainMemoGrown(uint32_t trainId) {
  if (trainId >= g_TrainMemos.size()) g_TrainMemos.resize(trainId + 1);
  return &g_TrainMemos[trainId];
}

void TrainMemosClear() {
  g_TrainMemos.clear();
  g_TrainMemos.shrink_to_fit();
}

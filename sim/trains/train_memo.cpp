/*
 * Stores the trains' memos in one vector indexed by train id, which grows when a higher id first
 * asks.
 */
#include "sim/trains/train_memo.h"

#include <cstdio>
#include <cstdlib>

std::vector<TrainMemo> g_TrainMemos;
bool g_TrainVerifyKept = false;
const unsigned char kNoModifierTable[2 * kModifierKinds] = {};

// Growing may move the vector, so a memo pointer obtained earlier must not be used after this
// call.
TrainMemo* TrainMemoGrown(uint32_t trainId) {
  if (trainId >= g_TrainMemos.size()) g_TrainMemos.resize(trainId + 1);
  return &g_TrainMemos[trainId];
}

void TrainMemosClear() {
  g_TrainMemos.clear();
  g_TrainMemos.shrink_to_fit();
}

void TrainKeptDiffers(const char* what, uint32_t trainId) {
  std::fprintf(stderr, "train %u: the kept %s differs from the plain one\n", trainId, what);
  std::abort();
}

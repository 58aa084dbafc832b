// Linked into every test program: each step a test plays also computes the
// results trains keep across steps the plain way, and a difference aborts.
#include "sim/trains/train_memo.h"

namespace {
const bool kKeptResultsChecked = (g_TrainVerifyKept = true);
}  // namespace

#include "sim/train_life.h"

#include "world/object_pools.h"

// Frees the record only; its units and route go with the train code.
void TrainDelete(uint32_t id) {
  if (TrainIsLive(id)) PoolFree(g_TrainPool, id);
}

// No statistics are kept until trains earn revenue.
void TrainResetStatistics(Train* train) { (void)train; }

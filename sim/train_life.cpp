#include "sim/train_life.h"

#include "world/object_pools.h"

// Lowers the owner's train count and frees the record; its units, route,
// track claims and write-off go with the train code.
void TrainDelete(uint32_t id) {
  if (!TrainIsLive(id)) return;
  Train* t = GetTrain(id);
  if (CompanyIsLive(t->owner) && GetCompany(t->owner)->train_count > 0) --GetCompany(t->owner)->train_count;
  PoolFree(g_TrainPool, id);
}

// No statistics are kept until trains earn revenue.
void TrainResetStatistics(Train* train) { (void)train; }

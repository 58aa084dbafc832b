#include "sim/train.h"

#include "world/object_pools.h"

// Lowers the owner's train count and frees the record; the units, the track
// claims and the write-off follow when trains run on the map.
void TrainDelete(uint32_t id) {
  if (!TrainIsLive(id)) return;
  Train* t = GetTrain(id);
  if (CompanyIsLive(t->owner) && GetCompany(t->owner)->train_count > 0) --GetCompany(t->owner)->train_count;
  PoolFree(g_TrainPool, id);
}

// The settings are stored. Until train movement, the train screens and
// vehicle units exist, no priority is recomputed, no screen is refreshed,
// map option 3 does not force option B, a train left without stops is not
// halted, and engines are not replaced.
#include "sim/train_commands.h"

#include <cstdlib>
#include <cstring>

#include "sim/train.h"
#include "sim/train_route.h"
#include "world/object_pools.h"

int TrainIsStopped(const Train* train) {
  if (train->halted) {
    switch (train->halt_state) {
      case 2: case 3: case 4: case 6: case 9: return 1;
      default: break;
    }
  }
  return train->being_built;
}

void TrainSetRunMode(Train* train, uint8_t mode) {
  if (train->crashed || train->broken_down || train->out_of_service) return;
  train->run_mode = mode;
}

void TrainSetSpeedSetting(Train* train, float percent) { train->speed_setting = percent; }

void TrainSetStopOptionA(Train* train, uint32_t index, uint8_t value) {
  RouteStop* stop = TrainGetStop(train, index);
  stop->flags = static_cast<uint8_t>((stop->flags & 0x3F) | ((value & 3) << 6));
}

void TrainSetStopOptionB(Train* train, uint32_t index, uint8_t value) {
  RouteStop* stop = TrainGetStop(train, index);
  stop->flags = static_cast<uint8_t>((stop->flags & 0xCF) | ((value & 3) << 4));
}

void TrainRemoveStop(Train* train, uint32_t index) {
  const uint32_t count = train->stop_count;
  if (index >= count) return;
  const int32_t i = static_cast<int32_t>(index);
  if (i == train->current_stop && count > 1)
    TrainSetCurrentStop(train, static_cast<int32_t>((index + 1) % count), 1);
  if (i < train->current_stop) --train->current_stop;
  RouteStop* stops = TrainGetStop(train, 0);
  std::memmove(stops + index, stops + index + 1, (count - index - 1) * sizeof(RouteStop));
  train->stop_count = static_cast<uint8_t>(count - 1);
  if (train->stop_count == 0) {
    FreeAndClear(&TrainStopArray(train->id));
    train->current_stop = -1;
  }
}

void TrainReplaceEngine(Train*, uint32_t, int) {}

uint32_t TrainOrdinal(const Train* train) {
  uint32_t n = 0;
  for (uint32_t id = PoolFirst(g_TrainPool); id; id = PoolNext(g_TrainPool, id)) {
    if (id == train->id) return n;
    if (GetTrain(id)->owner == train->owner) ++n;
  }
  return 0;
}

// No train breaks down, crashes or is robbed until train incidents exist:
// the roll does nothing.
#include "sim/train_incidents.h"

void TrainIncidentRoll(Train*) {}

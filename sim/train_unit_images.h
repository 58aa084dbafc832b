// Images held by a train unit.
#pragma once

struct TrainUnit;

void TrainUnitReleaseImages(TrainUnit* unit);

// Images held by a train unit: the units of one vehicle row share its image
// sets, loaded for the first holder and released after the last.
#pragma once

struct TrainUnit;

void TrainUnitAcquireImages(TrainUnit* unit);
// A release without a holder leaves everything as it is.
void TrainUnitReleaseImages(TrainUnit* unit);

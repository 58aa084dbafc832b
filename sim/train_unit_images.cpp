/*
 * Releasing a unit's images does nothing here and leaves it unchanged.
 */
#include "sim/train_unit_images.h"

void TrainUnitReleaseImages(TrainUnit* unit) { (void)unit; }

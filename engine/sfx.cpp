// Least form: the sound device is not opened yet.
#include "engine/sfx.h"

void SfxOpen() {}
void SfxClose() {}
void SfxHousekeep() {}

// Least form: no world is ever made yet.
#include "world/world_life.h"

void WorldFree() {}

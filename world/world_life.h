// Release of the world at shutdown.
#pragma once

void WorldFree();

/*
 * Passes the drive count and drive names straight from SDL.
 */
#include <SDL/SDL.h>

#include "platform/backend/backend_cd.h"

int BackendCdNumDrives() { return SDL_CDNumDrives(); }
const char* BackendCdName(int drive) { return SDL_CDName(drive); }

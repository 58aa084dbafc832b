/*
 * Hands each OpenGL function lookup to SDL and returns its answer.
 */
#include <SDL/SDL.h>

#include "platform/backend/backend_gl.h"

void* BackendGlGetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

/*
 * Finds no OpenGL function: each lookup gives null, whatever the name.
 */
#include "platform/backend/backend_gl.h"

void* BackendGlGetProcAddress(const char*) { return nullptr; }

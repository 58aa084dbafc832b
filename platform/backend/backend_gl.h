// OpenGL entry points, looked up by name through the backend.
#pragma once

// Null when the display has no OpenGL or does not know the name.
void* BackendGlGetProcAddress(const char* name);

// The construction tools of the main screen.
#pragma once
#include <cstdint>

// Switches the construction tool; mode 0 with 0, -1, -1, -1, -1 cancels it.
void SetBuildTool(int32_t mode, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t p5);

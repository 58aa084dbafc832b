// The layout constructor of each control class.
#pragma once
#include <cstdint>

#include "ui/windows/win_layout.h"

// Null for a class without one (the movie until it exists), which a layout
// then builds as a plain control.
ControlLayoutConstructor ControlClassLoader(uint32_t type);

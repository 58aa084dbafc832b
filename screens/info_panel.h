// The info panel of the main screen.
#pragma once
#include <cstdint>

void InfoPanelShow(int32_t page, int32_t id, int32_t redraw, int32_t force);

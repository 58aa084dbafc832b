/*
 * Defines the shared pixel state, starting in palette format without tables.
 */
#include "platform/core/pixel_convert.h"

uint32_t PixelFormat = kFormatPalette;
ChannelShift ChannelShiftTables[3];
uint8_t* g_Palette = nullptr;
uint8_t* g_InverseCube = nullptr;
int g_WantedPalette = 0;
int g_LoadedPalette = -1;

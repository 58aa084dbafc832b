// Colour tables of the display: the five global shade tables, the terrain
// flat colours and noise tiles, the green-to-red ramp and the named interface
// colours, all in the current pixel format.
#pragma once
#include <cstdint>

// Shade table k (0 darken strongly, 1 darken slightly, 2 light haze, 3 dark
// haze, 4 grey), indexed by a screen pixel: 65536 words in 16-bit mode, 256
// bytes in 8-bit mode; null until ShadeTablesAlloc.
constexpr int kGlobalShadeTables = 5;
extern void* GlobalShadeTables[kGlobalShadeTables];
extern uint8_t GlobalShadeTablesIn8Bit;

constexpr int kFlatColourRows = 236;
constexpr int kFlatColoursPerRow = 32;
// 236 rows of 32 screen pixels (words, or bytes in 8-bit mode).
extern void* FlatColourTable;
extern uint8_t FlatColourTableIn8Bit;  // the depth FlatColourTable holds
constexpr int kNoiseTiles = 19;
// 19 tiles of 32 x 32 screen pixels (words, or bytes in 8-bit mode).
extern void* NoiseTiles;

struct UiColours {
  uint32_t lightGreen, lightBlue, green, slate, darkGrey, darkRed, sage;
  uint32_t orange[11];
  uint32_t grey[9];  // levels 31, 27, ..., 3, 0
  uint32_t black;
  uint32_t chart[32];
};
extern UiColours g_UiColours;
// Red (0) through yellow (31) to green (63).
extern uint32_t GreenRedRamp[64];
// The full-screen mode the flat colours are loaded for (mode 3 has 8-bit
// colours of its own); the screen switch keeps it.
extern int FlatColourScreenMode;

// (Re)allocates the five shade tables for the current depth and computes them.
void ShadeTablesAlloc();
void ShadeTablesCompute();
// Reloads the flat-colour table and noise tiles when the depth, palette or
// pixel format changed since the last call.
void ShadeTablesRebuild();
void FlatColourTableLoad();
void NoiseTilesBuild();
void BuildUiColours();
void BuildGreenRedRamp();
// Makes colour 0 of every loaded terrain image set read as 0.
void TerrainImagesClearColourZero();
// Called by ShadeTablesAlloc and FlatColourTableLoad; nothing to do yet.
void ShadeTablesHook();
void FlatColourTableHook();
// Frees the tables (engine stop and tests).
void DisplayColoursFree();

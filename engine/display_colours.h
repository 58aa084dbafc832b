// Colour tables of the display: shade tables, the green-to-red ramp and the
// named interface colours, for the current pixel format.
#pragma once

// (Re)allocates and recomputes the five shade tables for the current depth.
void ShadeTablesAlloc();
// Reloads the flat-colour table and noise tiles when the depth, palette or
// pixel format changed since the last call.
void ShadeTablesRebuild();
void BuildUiColours();
void BuildGreenRedRamp();
// Makes colour 0 of every loaded terrain image set read as 0.
void TerrainImagesClearColourZero();

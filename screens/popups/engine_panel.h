// The engine information panel that the purchase window shows beside its
// list: the model's data sheet at a load. This is its least form: it keeps
// the vehicle type and the load, and draws the model's name and price; the
// full data sheet with the speed table comes with the information pop-ups.
#pragma once
#include <cstdint>

// The load the panel draws the speed table for: 5..100 in steps of 5.
extern int32_t g_EnginePanelLoad;
// The vehicle type shown (-1 none).
extern int32_t g_EnginePanelType;

// Draw callback of the panel's picture control.
void EngineInfoPanelDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void EnginePanelSetType(int32_t vehicleType);
// Clamps to 5..100 and asks for a repaint of the panel.
void EnginePanelSetLoad(int32_t load);
// Forgets the shown type and what was loaded for it.
void EnginePanelRelease();
// The load a year starts the panel at: up to 1829 10, 1830-1849 20,
// 1850-1879 30, 1880-1909 40, from 1910 50.
int32_t EnginePanelLoadByYear(int32_t year);

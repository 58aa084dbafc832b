// What a right press asks of the game: the information pop-up of the
// object a control stands for, else the control's help box; and what a
// point of the main map view is.
#pragma once
#include <cstddef>

// 1 when the press was taken (a pop-up opened or nothing is to open), 0 to
// let the help box show. row: the list row under the pointer, -1 none.
int OpenInfoPopupForControl(int x, int y, int controlId, int row);
// The text, or text 450 when there is none, in a help box beside (x, y);
// nothing while a movie plays.
void ShowControlHelpBox(int x, int y, const char* helpText);
// The pop-up of the object drawn at a point of the main view, else the
// description of the cell under it.
void ShowMapPointInfo(int x, int y);
// The description of cell (x, y) as the help box shows it.
void MapCellDescription(int cellX, int cellY, char* out, size_t size);

// The name of a terrain class (the language texts of the land kinds).
const char* TerrainClassName(int terrainClass);

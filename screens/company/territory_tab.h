// The book's territory tab: the territories as a list with the rights held,
// a map by the company's access class, a map by its standing; and the
// rights box that buys a territory's rights (command 42).
#pragma once
#include <cstdint>

struct Bitmap;
struct Window;
struct UiMessage;

// The territory tab's view (a byte of the saved game state): 0 list, 1
// access map, 2 measure map; any other value in a file reads as 0.
int32_t TerritoryView();
void SetTerritoryView(int32_t view);

// The territory whose rights box is open.
extern int32_t TerritoryBoxTerritory;

void DrawTerritoryPage(Bitmap* page, int originX, int originY, int p, int x, int y, int w, int h);
// Draws the map into the page box and makes hot spot 1621 over it (at the
// page's screen origin).
void DrawTerritoryMap(Bitmap* page, int originX, int originY, int x, int y, int w, int h);
void DrawTerritorySwatch(Bitmap* page, int x, int y, uint32_t colour, int pattern);
// Whether hatch pattern n paints pixel (u, v).
bool TerritoryPatternAdmits(int pattern, int u, int v);
// Opens the rights box of the list's row (0-based among the shown).
void ShowTerritoryBuyBox(int32_t row);
void TerritoryBuyBoxBuild(Window* window, int x, int y, int w, int h);
int TerritoryBuyBoxFilter(Window* window, UiMessage* msg);

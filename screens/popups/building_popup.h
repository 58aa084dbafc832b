// The building and industry pop-up: the building's picture, owner, value and
// price where industries are traded (with a buy or sell button), and its
// recipes of this year as stacks of cars; in the map editor two controls
// that edit the building's control byte. A station building opens the
// station pop-up instead.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Window;

// At (x, y) or centred for -1, -1; help non-zero opens the help style box.
void OpenBuildingPopup(int32_t x, int32_t y, int32_t building, int32_t help, const char* text, int32_t allowTrade);
void BuildingPopupBuild(Window* window, int x, int y, int w, int h);
int BuildingPopupFilter(Window* window, UiMessage* msg);
void BuildingPopupDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);
void DrawCargoStack(int cargo, int count, int x, int y, int w, int h);

// The production allowance typed into field 136: at most three digits are
// read; anything not a number, or negative, gives 0; above 127 gives 127.
int BuildingAllowanceFromText(const char* text);
// The rating text of a building level: 2466 + min(5, max(0, (level - 50) div 25)).
int BuildingLevelText(int level);
// A producer's amount as shown: one decimal when its fraction lies strictly
// between 0.1 and 0.9, else the whole part; and the cars drawn for it.
void BuildingAmountText(float amount, char* out, unsigned size);
int BuildingAmountCars(float amount);

// The pop-up's state while open (subject -1 when none), for tests.
struct BuildingPopupState {
  int32_t subject;
  int32_t help;
  bool offered, canBuy, canSell;
  int nesting;
};
const BuildingPopupState& BuildingPopupNow();

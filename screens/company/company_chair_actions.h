// The company book's chairmanship, manager and editor actions on the
// selected company.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// The hiring cost of each candidate as the manager box shows it.
extern int32_t ManagerHireCost[2];

// The manager box of the selected company.
void ShowManagerBox();
void ManagerBoxBuild(Window* window, int x, int y, int w, int h);
int ManagerBoxFilter(Window* window, UiMessage* msg);

// Runs link 2702, 2704, 2708-2711, 2713, 2717 or 2718; the handler's result.
int CompanyChairAction(int32_t link);

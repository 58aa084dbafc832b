// The company list screen (mode 8): one tall row per company in play with
// its logo, name, five years of revenue and net profit and its balance sheet.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

void CompanyListScreenBuild();
int CompanyListScreenProc(UiMessage* msg);
void CompanyListRowDraw(int listId, int index, const char* text, int company, int x, int y, int w, int h, int selected);
void CompanyListRowClick(int index, int value);
// A header picture clicked: the four header pictures turn to show column n
// first.
void CompanyListHeaderClick(int n);

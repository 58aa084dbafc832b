// The finance tab's dialogs on the selected company: share issue and
// buy-back, bond issue and repayment, and the dividend box.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

// The dividend a share being chosen while the dividend box is open.
extern float DividendChoice;

void IssueStockDialog();
void BuyBackStockDialog();
void IssueBondDialog();
void RepayBondDialog(int32_t bond);
void DividendDialog();

// The dividend box's controls, its raise and lower buttons, its two figures.
void DividendBoxBuild(Window* window, int x, int y, int w, int h);
int DividendBoxFilter(Window* window, UiMessage* msg);
void DividendBoxUpdateTexts();

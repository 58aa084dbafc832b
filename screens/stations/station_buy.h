// The station improvement purchase window ("buildbuy.win"): the rows the
// shown station can still get, ticked or highlighted, with the highlighted
// row's picture, description and price, the total and the cash; money and
// room for a bigger station building are checked by the purchase's own
// limits (sim/stations/station_purchase.h), the same the command meets.
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct ListBox;
struct Station;
struct Window;

enum StationBuyControl : uint32_t {
  kStationBuyList = 3301,
  kStationBuyButtonBuy = 3305,
  kStationBuyButtonCancel = 3306,
  kStationBuyInfo = 3307,
  kStationBuyPicture = 3308,
  kStationBuyCheckBase = 3340,  // + row
};

// The bits chosen when the window closed (0: nothing).
extern uint32_t StationBuyChosenBits;
// The check state of each row while the window is open.
extern uint32_t StationBuyChecks[30];
// The highlighted row (-1 none).
extern int32_t StationBuyHighlighted;

// Opens the window for the station; 1 when bits were chosen (in
// StationBuyChosenBits), else 0. Nothing to buy: text 347, 0.
int32_t StationImprovementDialog(Station* station);

int StationBuyProc(Window* window, UiMessage* msg);
void StationBuyRowDraw(int listId, int index, const char* text, int item, int x, int y, int w, int h, int selected);
void StationBuyRowCreate(ListBox* list, int index, int item, int x, int y, int w, int h);
void StationBuyRowDelete(ListBox* list, int index, int item);
void StationBuyHighlight(int index, int item);
void StationBuyInfoDraw(int id, int a, int b, int c, int x, int y, int w, int h, int d);

// The train purchase window ("trainbuy.win"): the engine models offered now,
// oldest first, the highlighted model's data sheet at a load, and the money
// check that the command meets again when it runs (sim/trains/train_purchase.h).
#pragma once
#include <cstdint>

#include "ui/ui_message.h"

struct Window;

enum TrainBuyControl : uint32_t {
  kTrainBuyList = 1701,
  kTrainBuyButtonBuy = 1705,
  kTrainBuyButtonCancel = 1706,
  kTrainBuyPanel = 1707,
  kTrainBuyLoadUp = 131,
  kTrainBuyLoadDown = 132,
};

// The model chosen when the window closed (-1 none); the row last clicked
// while it is open (-1 after).
extern int32_t TrainBuyChosen;
extern int32_t TrainBuyHighlighted;

int TrainBuyProc(Window* window, UiMessage* msg);
void TrainBuyRowDraw(int listId, int index, const char* text, int item, int x, int y, int w, int h, int selected);
void TrainBuySelect(int index, int item);

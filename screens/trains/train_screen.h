// The train screens.
#pragma once
#include <cstdint>

#include "world/state/selections.h"

// The purchase window for a new train (train 0) or a train's new engine;
// non-zero when something was bought.
int32_t TrainBuyDialog(uint32_t train, int32_t value);
// Engine class (0 steam, 1 diesel, 2 electric) of the engine the purchase
// window bought last.
extern int32_t g_TrainBuyEngineClass;
// Makes the train the train screen's train.
void SelectTrainInPanel(int32_t train, int32_t flag);
// Refreshes the shown train's stop list, route view, consist and header
// after its route changed; repaints when redraw is set.
void RefreshTrainPanel(int32_t redraw);
// Refills the route stop list, keeping its selection when asked.
void RefreshTrainStopList(int32_t redraw, int32_t keep);
// Invalidates the train list of the train list screen, redrawing it when
// asked.
void TrainListScreenRefresh(int32_t invalidate, int32_t redraw);

// The purchase window is not built yet: nothing is bought. The screen's train
// is the selected train until the screen exists.
#include "screens/trains/train_screen.h"

#include "world/state/selections.h"

int32_t g_TrainBuyEngineClass = 0;

int32_t TrainBuyDialog(uint32_t, int32_t) { return 0; }
void SelectTrainInPanel(int32_t train, int32_t) { g_SelectedTrainId = train; }

// Nothing to refresh until the train screen's stop list and route view exist.
void RefreshTrainPanel(int32_t) {}
void RefreshTrainStopList(int32_t, int32_t) {}

// Nothing to refresh until the train list screen exists.
void TrainListScreenRefresh(int32_t, int32_t) {}

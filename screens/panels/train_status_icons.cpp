#include "screens/panels/train_status_icons.h"

// Nothing is drawn until the side panel's icons exist.
void DrawTrainStatusIcons(Train*, int, int) {}

#include "screens/popups/building_popup.h"

// Nothing is opened until the pop-up's window exists.
void OpenBuildingPopup(int32_t, int32_t, int32_t, int32_t, const char*, int32_t) {}

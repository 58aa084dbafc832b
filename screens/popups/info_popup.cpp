#include "screens/popups/info_popup.h"

// Nothing is opened until the pop-up's window exists.
void OpenEngineInfoPopup(int, int, int, int, const char*) {}

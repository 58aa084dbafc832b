// Declines every right click and shows no help box until the information
// pop-ups are written.
#include "screens/popups/info_popup.h"

int OpenInfoPopupForControl(int, int, int) { return 0; }
void ShowControlHelpBox(int, int, const char*) {}
// Nothing is opened until the pop-up's window exists.
void OpenEngineInfoPopup(int, int, int, int, const char*) {}

// Least form: nothing to show yet.
#include "screens/info_popup.h"

int OpenInfoPopupForControl(int, int, int) { return 0; }
void ShowControlHelpBox(int, int, const char*) {}

#include "ui/ui_repaint.h"

int32_t g_RepaintHold = 0;

void UiUpdateScreen(int hookFlag, int invalidateAll) {
  (void)hookFlag;
  (void)invalidateAll;
}

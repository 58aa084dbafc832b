#include "ui/ui_repaint.h"

int32_t RepaintHoldCount = 0;

void UiUpdateScreen(int hookFlag, int invalidateAll) {
  (void)hookFlag;
  (void)invalidateAll;
}

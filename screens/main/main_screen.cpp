#include "screens/main/main_screen.h"

int32_t g_TickSuppressCount = 0;

void ApplyMainViewLayout() {}

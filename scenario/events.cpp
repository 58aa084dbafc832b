// Event conditions are not evaluated yet: firing does nothing until the
// condition language and the event effects exist.
#include "scenario/events.h"

char* g_ScenarioEndText = nullptr;

void EventsFire(int32_t) {}

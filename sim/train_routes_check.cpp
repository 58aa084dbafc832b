// Until route stops exist there is no stop to check or path to re-plan: only
// the flag is lowered.
#include "sim/train_routes_check.h"

int32_t g_RoutesNeedValidation = 0;

void TrainsValidateAllRoutes() { g_RoutesNeedValidation = 0; }
void TrainsMarkRoutesDirty() {}

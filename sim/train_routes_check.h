// Checks of every train's route after the world changed under it.
#pragma once
#include <cstdint>

// Raised when train movement finds a route that needs checking; the next
// movement step validates all routes.
extern int32_t g_RoutesNeedValidation;

// Validates the route of every train in pool order and lowers the flag.
void TrainsValidateAllRoutes();
// Flags every train's path for re-planning.
void TrainsMarkRoutesDirty();

/*
 * Defines the one scope shared by all callers, starting with no goal and no company.
 */
#include "world/track_route.h"

RouteSearchScope g_RouteSearchScope;

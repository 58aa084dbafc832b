// The track route search. This part holds what a search publishes for the
// step rules and cell prices it calls while it runs.
#pragma once
#include <cstdint>

struct Company;

struct RouteSearchScope {
  int32_t goalX = -1;  // the goal cell, both -1 outside a search
  int32_t goalY = -1;
  int32_t company = 0;  // the searching company and its record, 0 and null outside
  Company* companyRecord = nullptr;
  int32_t territoryRestricted = 0;  // the company may use only territories it has rights in
  int32_t margin = 0;               // every cell a rule looks at lies on the map: no bounds tests
};

extern RouteSearchScope g_RouteSearchScope;

// Cities growing and shrinking in the yearly industry and city pass, the
// production sums of a city and the search for a station site near it.
// (EconomyUpdateIndustriesCities, the pass itself, is declared in city.h.)
#pragma once
#include <cstdint>

struct City;

// Set by the growth chat command, cleared with the world: doubles the house
// target of towns. Not saved.
extern int32_t g_CityGrowthBoost;

// One city's growth over the elapsed minutes; forced fills it to its target.
void CityUpdateGrowth(City* city, uint32_t elapsed, int32_t forced);
// Counts houses (h) and other buildings (b) with their size weights (w), and
// stores the city's production sums and house count.
void CityIndustryProduction(City* city, int32_t* h, int32_t* b, int32_t* w);
// The city's buildings of each kind, counted in bytes.
void CityCountBuildingsByKind(const City* city, uint8_t counts[53]);
// One new house (houses set, normal economy) or other building.
bool CityPlaceBuilding(City* city, int32_t houses);
bool CityPlaceBuildingOfKind(City* city, int32_t kind);
// Ground-feature class 0..2 and slope class 0..2 of a site.
void SiteTerrainClasses(int32_t x, int32_t y, int32_t* featureClass, int32_t* slopeClass);
// Destroys the city's weakest unowned house (houses set) or other building;
// true when one was destroyed.
bool CityRemoveBuilding(City* city, int32_t houses);
// A station site of the largest size that fits near the centre across a
// track line in direction d; false when none.
bool CityFindStationSite(const City* city, int32_t company, int32_t d, int32_t smallest, int32_t largest,
                         int32_t* x, int32_t* y, int32_t* orientation, int32_t* size);

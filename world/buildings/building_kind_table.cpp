/*
 * Keeps one row per building kind that says where the kind may stand and how it weighs, built from
 * shared defaults plus a list of exceptions. A reset writes the usual values into all 53 rows
 * first and then lays the exceptions over them, so a kind without an entry differs from the
 * defaults in its sound alone. The table is one mutable global that is zeroed at program start,
 * and a zeroed row refuses every terrain class, so the reset has to run before the rows are read.
 */
#include "world/buildings/building_kind_table.h"

#include <cstring>

namespace {

const uint8_t kSounds[53] = {60, 65,  51, 64, 57, 52, 48, 50, 68, 46, 67, 67, 48, 70, 56,  71, 53, 45,
                             0,  57,  59, 49, 43, 58, 54, 63, 68, 44, 69, 67, 67, 61, 47,  67, 55, 62,
                             62, 66, 120, 0,  0,  0,  119, 118, 0,  121, 122, 123, 0, 0, 0, 0, 0};

// Terrain classes refused by most kinds, and by the kinds that also keep off
// the dry and the high ground.
const int kUsualRefused[] = {8, 9, 10, 11, 18, -1};
const int kFarmRefused[] = {1, 2, 8, 9, 10, 11, 12, 18, -1};
// Class 18 is missing here, the only difference from the usual list, so a kind with this list may
// stand on it.
const int kPortRefused[] = {8, 9, 10, 11, -1};
const int kNoneRefused[] = {-1};

// Since -1 means keep, an exception can set a field to 0 but not to a negative number.
struct KindDiff {
  int kind;
  int flag, sizeWeight, firstYear, featureLow, featureHigh, slopeLow, slopeHigh;  // -1 keeps the usual value
  const int* refused;  // null keeps the usual list
};

// Kind 16, for example, ends with size weight 3, feature classes 0 to 1, slope class 0 only and
// the farm list, while its first year stays 1800.
const KindDiff kDiffs[] = {
    {0, 0, 0, -1, -1, -1, -1, -1, kNoneRefused},
    {1, -1, 3, 1910, -1, -1, -1, -1, nullptr},
    {2, -1, -1, 1900, -1, -1, -1, -1, nullptr},
    {4, -1, -1, 1910, -1, -1, -1, -1, nullptr},
    {5, -1, -1, 1856, -1, -1, -1, -1, nullptr},
    {6, -1, -1, -1, 0, 0, -1, -1, kFarmRefused},
    {7, -1, -1, 1884, -1, -1, -1, -1, nullptr},
    {8, -1, -1, 1905, -1, -1, -1, -1, nullptr},
    {9, -1, -1, -1, -1, -1, 1, 2, nullptr},
    {10, -1, 3, -1, -1, -1, 0, 2, nullptr},
    {11, -1, 3, -1, 0, 1, -1, -1, nullptr},
    {12, -1, -1, -1, 0, 1, -1, -1, kFarmRefused},
    {13, -1, -1, 1881, -1, -1, -1, -1, nullptr},
    {14, -1, -1, 1890, -1, -1, -1, -1, nullptr},
    {15, -1, -1, 1905, -1, -1, -1, -1, nullptr},
    {16, -1, 3, -1, 0, 1, 0, 0, kFarmRefused},
    {17, -1, -1, 1884, -1, -1, -1, -1, nullptr},
    {18, 0, 1, -1, -1, -1, -1, -1, nullptr},
    {19, -1, -1, -1, -1, -1, 0, 2, nullptr},
    {20, -1, -1, 1950, -1, -1, 0, 0, nullptr},
    {21, -1, -1, -1, 1, 2, 0, 2, nullptr},
    {24, -1, 4, 1950, -1, -1, -1, -1, nullptr},
    {25, -1, -1, 1890, -1, -1, -1, -1, nullptr},
    {26, -1, -1, 1860, -1, -1, 0, 0, nullptr},
    {28, -1, -1, -1, -1, -1, -1, -1, kPortRefused},
    {29, -1, 3, -1, 0, 1, -1, -1, nullptr},
    {30, -1, 3, 1900, -1, -1, -1, -1, kFarmRefused},
    {32, -1, 4, 1856, -1, -1, -1, -1, nullptr},
    {33, -1, 3, -1, -1, -1, -1, -1, kFarmRefused},
    {35, -1, -1, 1900, -1, -1, -1, -1, nullptr},
    {37, -1, -1, 1950, -1, -1, -1, -1, nullptr},
    {38, 0, -1, -1, -1, -1, -1, -1, nullptr},
    {39, 0, -1, -1, -1, -1, -1, -1, nullptr},
    {43, 0, -1, -1, -1, -1, -1, -1, nullptr},
    {44, 0, -1, -1, -1, -1, -1, -1, nullptr},
    {47, 0, -1, -1, -1, -1, -1, -1, nullptr},
    {48, 0, -1, -1, -1, -1, -1, -1, nullptr},
};

// Every class is allowed again first, so a second call replaces the earlier list instead of adding
// to it. The list must end in a negative entry and hold classes below 19, because each one is used
// as an index unchecked.
void SetRefused(BuildingKindRow& row, const int* refused) {
  std::memset(row.allowedTerrain, 1, sizeof row.allowedTerrain);
  for (const int* c = refused; *c >= 0; ++c) row.allowedTerrain[*c] = 0;
}

}  // namespace

BuildingKindRow BuildingKindTable[53];

void BuildingKindTableReset() {
  for (int k = 0; k < 53; ++k) {
    BuildingKindRow& row = BuildingKindTable[k];
    row.sound = kSounds[k];
    row.flag = 1;
    row.weightPercent = 100;
    row.secondPercent = 100;
    row.sizeWeight = 2;
    row.firstYear = 1800;
    row.featureClassLow = 0;
    row.featureClassHigh = 2;
    row.slopeClassLow = 0;
    row.slopeClassHigh = 1;
    SetRefused(row, kUsualRefused);
  }
  for (const KindDiff& d : kDiffs) {
    BuildingKindRow& row = BuildingKindTable[d.kind];
    if (d.flag >= 0) row.flag = static_cast<uint8_t>(d.flag);
    if (d.sizeWeight >= 0) row.sizeWeight = static_cast<uint16_t>(d.sizeWeight);
    if (d.firstYear >= 0) row.firstYear = d.firstYear;
    if (d.featureLow >= 0) row.featureClassLow = static_cast<int8_t>(d.featureLow);
    if (d.featureHigh >= 0) row.featureClassHigh = static_cast<int8_t>(d.featureHigh);
    if (d.slopeLow >= 0) row.slopeClassLow = static_cast<int8_t>(d.slopeLow);
    if (d.slopeHigh >= 0) row.slopeClassHigh = static_cast<int8_t>(d.slopeHigh);
    if (d.refused) SetRefused(row, d.refused);
  }
}

/*
 * Finds the city nearest to a point and makes up station names from a city's name. The names come
 * from six text patterns, and the city's name_suffix_bits record which ones are used up. A new
 * name takes the lowest free pattern, or a fallback text once none is left, and the city's name is
 * formatted into it.
 */
#include <cmath>
#include <cstring>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "world/towns/city.h"
#include "world/state/game_data_access.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/terrain/terrain_class.h"

namespace {
constexpr int32_t kStationNameText = 1034;  // slots 0..5
// Text 1043 is also the first station improvement's title, so a town whose
// six slots are taken names further stations by a text of its own.
constexpr int32_t kStationNameFallback = 4040;
constexpr int kStationNameSlots = 6;
constexpr size_t kStationNameLength = 30;

bool LabelOnLand(const City* city) {
  const MapCell* cell = g_MapCells ? MapCellOnMap(city->x, city->y) : nullptr;
  return cell && TerrainClassOfType(MapCellTerrain(*cell)) != kTerrainWater;
}
}  // namespace

// Compares whole-number distances, so cities equally far away go to the lowest id. The result is
// -1 when no city qualifies within 99998.
int32_t NearestCity(int32_t x, int32_t y) {
  if (!g_CityPool) return -1;
  int32_t best = -1, bestDistance = 99999;
  const uint32_t end = g_CityPool->capacity;
  for (uint32_t id = 1; id < end; ++id) {
    if (!CityIsLive(id)) continue;
    const City* c = GetCity(id);
    if (!(c->kind == 0 || (c->kind == 2 && AlternateEconomy() && LabelOnLand(c)))) continue;
    const double dx = static_cast<double>(x) - c->x, dy = static_cast<double>(y) - c->y;
    const int32_t d = SaturateToInt(std::sqrt(dx * dx + dy * dy));
    if (d < bestDistance) {
      bestDistance = d;
      best = static_cast<int32_t>(id);
    }
  }
  return best;
}

void CityMakeStationName(City* city, char* name, int32_t x, int32_t y) {
  const int32_t radius = CityRadiusTable[city->size_class < 5 ? city->size_class : 4];
  const float d = DistanceF(static_cast<float>(x), static_cast<float>(y), city->x, city->y);
  const bool near = d < static_cast<float>(radius + 1);
  int32_t text = kStationNameFallback;
  // Slot 0 is kept for sites closer than radius + 1. With bits 000011 a near site takes slot 2:
  // the bits become 000111 and the text is 1036. A far site starts at slot 1.
  for (int i = near ? 0 : 1; i < kStationNameSlots; ++i) {
    if (city->name_suffix_bits & (1u << i)) continue;
    city->name_suffix_bits = static_cast<uint8_t>(city->name_suffix_bits | (1u << i));
    text = kStationNameText + i;
    break;
  }
  char cityName[sizeof city->name + 1];
  CopyBounded(cityName, city->name, sizeof city->name);
  char formatted[256];
  FormatText(formatted, sizeof formatted, GetText(text), cityName);
  CopyBounded(name, formatted, kStationNameLength);
}

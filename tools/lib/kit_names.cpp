/*
 * Walks the program's static tables and collects the item names that belong to their usable rows,
 * mostly by calling the program's own name functions. The list functions build a fresh vector on
 * every call and share nothing but those tables, so KitTablesInit has to run before the building
 * and vehicle lists are taken. Several lists keep the row, rotation or style beside the name,
 * which lets a caller get back to the table entry. KitAllNames calls the list functions one after
 * another and merges their names into one list without repeats.
 */
#include "tools/lib/kit_names.h"

#include <cstring>
#include <set>

#include "economy/company.h"
#include "engine/text/font_table.h"
#include "engine/pack_item_names.h"
#include "engine/sound/sound_desc.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/vehicle_type.h"
#include "ui/cursor_table.h"
#include "world/buildings/building_type.h"
#include "world/map/rotation_images.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_images.h"

// The building and vehicle lists pass over a row with an empty name or prefix without any error,
// so a table that is not filled yet shows up as missing names, not as a failure.
void KitTablesInit() {
  BuildingTypesInit();
  VehicleTablesInit();
}

std::vector<KitBuildingSet> KitBuildingSets() {
  std::vector<KitBuildingSet> out;
  for (int t = 0; t < kBuildingTypeCount; ++t) {
    if (g_BuildingTypes[t].name[0] == 0) continue;
    const bool station = g_BuildingTypes[t].kind == 0;
    // The style letters are a string, so one is taken off the size for its terminator. A station
    // type gives 2 detail levels x 4 rotations x styles entries, another type just 8.
    const int styles = station ? static_cast<int>(sizeof kStationStyleLetters) - 1 : 1;
    for (int low = 0; low < 2; ++low)
      for (int r = 0; r < 4; ++r)
        for (int style = 0; style < styles; ++style) {
          char name[64];
          // The name is written anew for every style because the station branch below overwrites
          // its sixth character in place.
          BuildingImageFileName(name, sizeof name, t, r, 0, low != 0);
          // The map view names station sets by their style letter.
          if (station && name[5] != 0) name[5] = kStationStyleLetters[style];
          out.push_back({name, t, r, style, low != 0});
        }
  }
  return out;
}

std::vector<KitVehicleSet> KitVehicleSets() {
  std::vector<KitVehicleSet> out;
  for (int v = 0; v < kVehicleTypeCount; ++v) {
    if (g_VehicleTypes[v].prefix[0] == 0) continue;
    for (int r = 0; r < 4; ++r) {
      char name[32];
      VehicleImageFileName(name, sizeof name, v, r);
      out.push_back({name, v, r});
    }
  }
  return out;
}

std::vector<KitFeatureSet> KitFeatureSets() {
  std::vector<KitFeatureSet> out;
  // Kind 0 is left out. The file name counts rotations from 1 while the stored rotation counts
  // from 0, so rotation 3 of a kind ends in "4.imb".
  for (int k = 1; k < 14; ++k)
    for (int r = 0; r < 4; ++r) out.push_back({std::string(kGroundFeatureImageNames[k]) + std::to_string(r + 1) + ".imb", k, r});
  return out;
}

std::vector<KitSound> KitSounds() {
  std::vector<KitSound> out;
  for (int i = 0; i < kSoundDescCount; ++i) {
    // The length is capped at the field's size, as a name that fills the field has no terminator.
    // The test below drops empty names and names made only of spaces; other names keep their
    // spaces.
    std::string name(g_SoundDescs[i].name, strnlen(g_SoundDescs[i].name, sizeof g_SoundDescs[i].name));
    if (name.find_first_not_of(' ') == std::string::npos) continue;
    out.push_back({name, i});
  }
  return out;
}

std::vector<std::pair<int, std::string>> KitSharedImages() {
  std::vector<std::pair<int, std::string>> out;
  std::set<std::string> seen;
  for (int i = 0; i < kSharedImageCount; ++i) {
    const char* n = g_SharedImages[i].name;
    // The order matters: null is ruled out before the first character is read, and only a usable
    // name enters the set.
    if (!n || !*n || !seen.insert(n).second) continue;
    out.push_back({i, n});
  }
  return out;
}

std::vector<std::string> KitLogoSets() {
  std::vector<std::string> out;
  for (int slot = 0; slot < kLogoSlots; ++slot) {
    char name[32];
    CompanyLogoImageName(name, sizeof name, slot);
    out.push_back(name);
  }
  return out;
}

std::vector<std::pair<int, std::string>> KitImprovementSets() {
  std::vector<std::pair<int, std::string>> out;
  for (int row = 0; row < kStationImprovementCount; ++row) {
    if (!g_StationImprovements[row].present) continue;
    char name[32];
    StationImprovementImageName(name, sizeof name, row);
    out.push_back({row, name});
  }
  return out;
}

std::vector<std::string> KitCursorSets() {
  std::vector<std::string> out = {kCursorSpriteSetName};
  for (int id = 0; id < kCursorCount; ++id) {
    char name[32];
    HardwareCursorImageName(name, sizeof name, id);
    out.push_back(name);
  }
  return out;
}

std::vector<std::string> KitPaletteItems() {
  std::vector<std::string> out;
  for (int n = 0; n < kPaletteItemCount; ++n) {
    char pal[32], cube[32];
    PaletteItemName(pal, sizeof pal, n);
    InverseCubeItemName(cube, sizeof cube, n);
    out.push_back(pal);
    out.push_back(cube);
  }
  return out;
}

std::vector<std::string> KitFlatColourItems() {
  std::vector<std::string> out = {kFlatColour16Name};
  for (int v = 1; v <= 2; ++v) {
    char name[32];
    FlatColour8Name(name, sizeof name, v);
    out.push_back(name);
  }
  return out;
}

std::vector<std::string> KitFontItems() {
  std::vector<std::string> out;
  for (int n = 0; n < kFontCount; ++n) {
    char name[32];
    FontItemName(name, sizeof name, n);
    out.push_back(name);
  }
  // Starts at 1, so font 0 gives its item above but no glyph set.
  for (int n = 1; n < kFontCount; ++n) out.push_back(kFontMetrics[n].glyphSet);
  return out;
}

std::vector<std::string> KitTerrainSets() {
  std::vector<std::string> out = {kGroundImageName, kTrackImageName, kDoubleTrackImageName, kTerritoryImageName};
  for (const char* n : kPlainWaterImageNames) out.push_back(n);
  for (const char* n : kAnimatedWaterImageNames) out.push_back(n);
  for (const char* n : kStrataImageNames) out.push_back(n);
  return out;
}

std::vector<std::string> KitAllNames() {
  std::vector<std::string> all;
  std::set<std::string> seen;
  // The set only answers whether a name was seen; the vector keeps the order of first appearance,
  // so the result follows the order of the calls below.
  auto add = [&](const std::string& n) {
    if (seen.insert(n).second) all.push_back(n);
  };
  for (const std::string& n : KitTerrainSets()) add(n);
  for (const auto& s : KitSharedImages()) add(s.second);
  for (const KitBuildingSet& b : KitBuildingSets()) add(b.name);
  for (const KitVehicleSet& v : KitVehicleSets()) add(v.name);
  for (const KitFeatureSet& f : KitFeatureSets()) add(f.name);
  for (const std::string& n : KitLogoSets()) add(n);
  for (const auto& s : KitImprovementSets()) add(s.second);
  for (const std::string& n : KitCursorSets()) add(n);
  for (const std::string& n : KitFontItems()) add(n);
  for (const std::string& n : KitPaletteItems()) add(n);
  for (const std::string& n : KitFlatColourItems()) add(n);
  for (const KitSound& s : KitSounds()) add(s.name);
  return all;
}

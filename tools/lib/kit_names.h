// Every pack item name the program can ask for, gathered from the program's
// own tables and name functions (never typed here): the generator writes an
// item for each, and the tests look each up in the generated pack.
//
// The game's static tables must be set up first (KitTablesInit).
#pragma once
#include <string>
#include <vector>

// Sets up the building and vehicle tables the names come from.
void KitTablesInit();

struct KitBuildingSet {
  std::string name;
  int type;
  int rotation;  // 0..3
  int style;     // index into the station style letters, 0 for other kinds
  bool lowDetail;
};
struct KitVehicleSet {
  std::string name;
  int row;
  int rotation;
};
struct KitFeatureSet {
  std::string name;
  int kind;  // 1..13
  int rotation;
};
struct KitSound {
  std::string name;
  int row;
};

std::vector<KitBuildingSet> KitBuildingSets();
std::vector<KitVehicleSet> KitVehicleSets();
std::vector<KitFeatureSet> KitFeatureSets();
std::vector<KitSound> KitSounds();
// Shared image table entries (index and name; the empty entry is left out,
// a name used twice is listed once, at its first index).
std::vector<std::pair<int, std::string>> KitSharedImages();
std::vector<std::string> KitLogoSets();
std::vector<std::pair<int, std::string>> KitImprovementSets();  // row, name
std::vector<std::string> KitCursorSets();                       // sprites, then hardware 0..23
std::vector<std::string> KitPaletteItems();                     // palettes and cubes 0..8
std::vector<std::string> KitFlatColourItems();
std::vector<std::string> KitFontItems();                        // "font0.dat".."font10.dat" and glyph sets
std::vector<std::string> KitTerrainSets();                      // terrain, water and strata

// All of the above (without colour tables, whose numbers the images name),
// each once, in a fixed order.
std::vector<std::string> KitAllNames();

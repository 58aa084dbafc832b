// The project's own data set: the main pack "data/cdv.pk2", the language
// file "default2.lng" and the loose files (splash picture, window icon,
// movies), written into an installation directory. Every item and text in it
// is made here by code, named from the program's own tables; each part of
// the game that reads a new kind of item or text adds it here.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tools/lib/lng_writer.h"
#include "tools/lib/pack_writer.h"

// A named item of the pack.
struct DatagenItem {
  std::string name;
  std::string bytes;
};

enum class DatagenKind { kImageSet, kColourTable, kPalette, kInverseCube, kFlatColours, kFont, kSound, kLayout };

// An item of the main pack and how to make it: tests make only the items
// they read.
struct DatagenEntry {
  std::string name;
  DatagenKind kind;
  std::function<std::string()> build;
};

// Every item of the main pack, in a fixed order; building them gives the
// same bytes on every run and build. Images name only the colour tables
// kArtPaletteWorld and kArtPaletteControls, which the catalogue holds.
std::vector<DatagenEntry> DatagenCatalogue();
// Which entries to build; the others are stored under their names with no
// bytes (tests that only look items up need no art).
using DatagenFilter = std::function<bool(const DatagenEntry&)>;
inline bool DatagenBuildAll(const DatagenEntry&) { return true; }
inline bool DatagenNamesOnly(const DatagenEntry&) { return false; }

// The catalogue built (as far as the filter says).
std::vector<DatagenItem> DatagenMainPackNamedItems(const DatagenFilter& build = DatagenBuildAll);
std::vector<PackWriterItem> DatagenMainPackItems(const DatagenFilter& build = DatagenBuildAll);
// The English texts of "default2.lng", by id.
// A list of the kit's language texts; unlessNamed: its texts are taken only
// where no list before it names the id.
struct DatagenTextList {
  const char* name;
  std::vector<LngEntry> texts;
  bool unlessNamed;
};
// The kit's lists in the order the language file gathers them.
std::vector<DatagenTextList> DatagenKitTextLists();
std::vector<LngEntry> DatagenLanguageTexts();

// Loose files relative to the installation directory ("splash.bmp",
// "icon.bmp", "anim/<name>.mjpg"). The movies with pictures are left out when
// the tools have no JPEG compressor; note says so.
std::vector<DatagenItem> DatagenLooseFiles(std::string* note);

// Writes dir/data/cdv.pk2, dir/default2.lng, the loose files, the scenario
// map, the campaigns' maps and the tutorial's saved game (kit_map.h,
// kit_campaign_maps.h, kit_tutorial.h; they replace any world in play) (dir
// is made when missing; nothing above it is). Every file is written whole
// under a temporary name and renamed, so a failure leaves older files intact.
// Returns false with the reason, naming the file or folder, in error.
bool DatagenWrite(const std::string& dir, std::string* error, const DatagenFilter& build = DatagenBuildAll);

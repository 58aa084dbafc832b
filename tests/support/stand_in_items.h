// The smallest well-formed bytes for pack items a names-only data kit leaves
// empty, for tests that start the game's data without drawing anything: image
// sets of no images, colour tables of no tables, flat colours of black, a
// black palette with its cube, and layouts of no controls.
#pragma once
#include <strings.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/text/font_table.h"
#include "tools/lib/datagen.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/win_writer.h"

namespace cdv_test {

inline bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != std::tolower(static_cast<unsigned char>(tail[i])))
      return false;
  return true;
}

inline std::string StandInBytes(const std::string& name) {
  std::string lower;
  for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  if (EndsWithNoCase(lower, ".imb")) return std::string(4, '\0');
  if (lower.rfind("palt", 0) == 0) return std::string(4, '\0') + std::string(35, '\xFF');
  if (lower == "flatc16.dat") return std::string(4 + 2 * 7552, '\0');
  if (lower.rfind("flatc8", 0) == 0) return std::string(4 + 7552, '\0');
  if (lower.rfind("defaul", 0) == 0 && EndsWithNoCase(lower, ".pal")) return std::string(768, '\0');
  if (lower.rfind("rgbto8", 0) == 0) return std::string(32768, '\0');
  if (EndsWithNoCase(lower, ".win")) return WinEncode(WinLayout{});
  return "";
}

// The main pack of the data kit by names only, its empty items of the kinds
// above filled in.
inline std::vector<PackWriterItem> StandInMainPackItems() {
  std::vector<PackWriterItem> out;
  for (const DatagenItem& i : DatagenMainPackNamedItems(DatagenNamesOnly))
    // No layouts: a screen whose layout is missing is not made, and a test
    // that wants one names it.
    if (!EndsWithNoCase(i.name, ".win"))
      out.push_back(PackWriterNamed(i.name, i.bytes.empty() ? StandInBytes(i.name) : i.bytes));
  return out;
}

// The data kit's items by name (any case): always the fonts with their
// glyph sets and the colour tables the images name.
inline std::vector<PackWriterItem> KitPackItemsBuilt(const std::vector<std::string>& names) {
  auto wanted = [&](const DatagenEntry& e) {
    if (e.kind == DatagenKind::kFont || e.kind == DatagenKind::kColourTable) return true;
    for (int n = 1; n < kFontCount; ++n)
      if (strcasecmp(e.name.c_str(), kFontMetrics[n].glyphSet) == 0) return true;
    for (const std::string& n : names)
      if (strcasecmp(e.name.c_str(), n.c_str()) == 0) return true;
    return false;
  };
  // Every other image set is there, empty: screens hold their sets whether
  // a test draws them or not.
  std::vector<PackWriterItem> items;
  for (const DatagenEntry& e : DatagenCatalogue()) {
    if (wanted(e))
      items.push_back(PackWriterNamed(e.name, e.build()));
    else if (e.kind == DatagenKind::kImageSet)
      items.push_back(PackWriterNamed(e.name, StandInBytes(e.name)));
  }
  return items;
}

}  // namespace cdv_test

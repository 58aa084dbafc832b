// The data kit's main pack by names only (stand-in items, see
// stand_in_items.h) with the real glyph sets of every font number and the
// world colour table they are drawn through, in a temporary installation
// folder: for tests whose code loads fonts by number (map views pick their
// label fonts by zoom) and whatever else by name.
#pragma once
#include <string>
#include <vector>

#include "engine/pack_item_names.h"
#include "engine/text/font_table.h"
#include "platform/core/pack.h"
#include "tests/support/game_dirs.h"
#include "tests/support/stand_in_items.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/pack_writer.h"

// The kit's plain colour table item (kit_colour_table.cpp).
std::string KitPlainColourTableItem();

namespace cdv_test {

class FontPack {
 public:
  FontPack() {
    std::vector<PackWriterItem> items = StandInMainPackItems();
    auto put = [&items](const PackWriterItem& item) {
      for (PackWriterItem& i : items)
        if (i.id == item.id) {
          i = item;
          return;
        }
      items.push_back(item);
    };
    for (int n = 1; n < kFontCount; ++n) put(PackWriterNamed(kFontMetrics[n].glyphSet, ArtFontGlyphSet(n)));
    char table[32];
    ColourTableItemName(table, sizeof table, static_cast<int>(kArtPaletteWorld));
    put(PackWriterNamed(table, KitPlainColourTableItem()));
    ok_ = PackWriterSave(dirs_.Data() + "/data/cdv.pk2", items);
    PackOpenAll();
  }
  ~FontPack() { PackCloseAll(); }
  FontPack(const FontPack&) = delete;
  FontPack& operator=(const FontPack&) = delete;
  bool ok() const { return ok_; }

 private:
  GameDirs dirs_;
  bool ok_ = false;
};

}  // namespace cdv_test

/*
 * Makes terrain pictures in memory and hangs them in the global image lists, so that tests can
 * draw ground without an installed pack. Load decodes the colour table, turns each wanted art set
 * into an ImageList, stores it by slot and finally derives the flat colours from the lists. The
 * object owns the lists and the table data while the globals only point at them, so Release clears
 * the globals before it frees anything. Two loaded objects at once would overwrite each other's
 * pointers.
 */
#include "tests/support/ground_art.h"

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/display/pixel_format.h"
#include "engine/display_colours.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/palette_writer.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

// The kit's plain colour table item (its header repeats the display's sizes).
std::string KitPlainColourTableItem();

namespace cdv_test {

void UseKitPalette() {
  const std::vector<PaletteRgb> palette = PaletteMake(1);
  // Both encodings come from one palette, because the cube leads from colours back to indexes in
  // that same palette.
  const std::string rgb = PaletteEncode(palette), cube = InverseCubeEncode(palette);
  PaletteSet(reinterpret_cast<const uint8_t*>(rgb.data()), reinterpret_cast<const uint8_t*>(cube.data()), 98);
}

namespace {

// The sets installed: -1 the land list (also the overlays' list 0), 100 + n
// strata n, else a terrain list.
struct Wanted {
  const char* name;
  int slot;
};
const Wanted kWanted[] = {{kGroundImageName, -1},
                          {kTrackImageName, kTerrainImagesTrack},
                          {kDoubleTrackImageName, kTerrainImagesDoubleTrack},
                          {kTerritoryImageName, kTerrainImagesTerritory},
                          {kPlainWaterImageNames[0], kTerrainImagesRiver},
                          {kPlainWaterImageNames[1], kTerrainImagesOcean},
                          {kStrataImageNames[0], 100},
                          {kStrataImageNames[1], 101},
                          {kStrataImageNames[2], 102},
                          {kStrataImageNames[3], 103},
                          {kStrataImageNames[4], 104}};

// The animated water style, in place of the plain water.
const Wanted kAnimatedWater[] = {{kAnimatedWaterImageNames[0], kTerrainImagesRiver},
                                 {kAnimatedWaterImageNames[1], kTerrainImagesOcean},
                                 {kAnimatedWaterImageNames[2], kTerrainImagesBeach}};

// Only the sets installed here are made, once: the kit's art is slow to make
// on an emulated processor.
const std::vector<ArtSet>& Art() {
  // Built on the first call and kept until the program ends, which lets Load hold plain pointers
  // to the elements.
  static const std::vector<ArtSet> art = [] {
    std::vector<std::string> names;
    for (const Wanted& w : kWanted) names.push_back(w.name);
    return ArtTerrainSets(names);
  }();
  return art;
}
const std::vector<ArtSet>& AnimatedWaterArt() {
  // Kept apart from Art() so that runs with plain water never pay for making these sets.
  static const std::vector<ArtSet> art = [] {
    std::vector<std::string> names;
    for (const Wanted& w : kAnimatedWater) names.push_back(w.name);
    return ArtTerrainSets(names);
  }();
  return art;
}

}  // namespace

// Makes the plain sets ahead of time, so the cost does not fall in the first Load; the animated
// water is still made on demand.
void GroundArt::Prepare() { Art(); }

bool GroundArt::Load(bool eight, bool animatedWater) {
  // Lets Load be called again on the same object: the old lists and table data are freed before
  // new ones take their place.
  Release();
  const std::string bytes = KitPlainColourTableItem();
  char error[200];
  if (!ShadeTableDecode(&table_, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                        error, sizeof error))
    return false;
  std::vector<Wanted> wanted(std::begin(kWanted), std::end(kWanted));
  std::vector<const ArtSet*> sets;
  for (const ArtSet& s : Art()) sets.push_back(&s);
  if (animatedWater) {
    // The animated sets go at the end because river and ocean then get assigned twice and the
    // later list stays in the slot. The plain lists remain in sets_ and are freed with the rest.
    wanted.insert(wanted.end(), std::begin(kAnimatedWater), std::end(kAnimatedWater));
    for (const ArtSet& s : AnimatedWaterArt()) sets.push_back(&s);
  }
  for (const Wanted& w : wanted)
    for (const ArtSet* set : sets) {
      const ArtSet& s = *set;
      if (s.name != w.name) continue;
      const std::string imb = ImbEncode(s.images);
      ImageList* list = new ImageList{};
      if (!ImageListDecode(reinterpret_cast<const uint8_t*>(imb.data()), static_cast<uint32_t>(imb.size()), list, error,
                           sizeof error)) {
        // This list is not in sets_ yet, so it must be deleted here; those decoded earlier stay
        // there for the next Release.
        delete list;
        return false;
      }
      sets_.push_back(list);
      // Each image points into this object's own table_, so the object must outlive any drawing
      // with these lists.
      for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = &table_;
      ImageListClearColourZero(list);
      if (w.slot < 0)
        g_SharedImages[0].images = g_TerrainImageLists.lists[kTerrainImagesGround] = list;  // land and overlays
      else if (w.slot >= 100)
        StrataImageLists[w.slot - 100] = list;
      else
        g_TerrainImageLists.lists[w.slot] = list;
    }
  // Has to follow the loop, since it samples the ground and ocean lists installed there.
  BuildFlatColours(eight);
  return true;
}

void GroundArt::Release() {
  for (int i = 0; i < 8; ++i) g_TerrainImageLists.lists[i] = nullptr;
  g_SharedImages[0].images = nullptr;
  for (auto& list : StrataImageLists) list = nullptr;
  for (ImageList* list : sets_) {
    // The table belongs to this object and is freed separately below, so the images drop their
    // links before they are destroyed.
    for (uint32_t i = 0; i < list->imageCount; ++i) list->images[i].colourTable = nullptr;
    ImageListDestroy(list, 0);
    delete list;
  }
  sets_.clear();
  ShadeTableFreeData(&table_);
  std::free(FlatColourTable);
  // Cleared so that the next free, here or in BuildFlatColours, gets a null pointer and does
  // nothing.
  FlatColourTable = nullptr;
}

// Flat ramps per terrain picture: the middle texel of its ground image (of
// the ocean image for water) through each light row.
void GroundArt::BuildFlatColours(bool eight) {
  std::free(FlatColourTable);
  const size_t bytes = eight ? 1 : 2;
  // Zeroed memory, so a picture that fill skips keeps a ramp of zeros.
  FlatColourTable = std::calloc(static_cast<size_t>(kFlatColourRows) * kFlatColoursPerRow, bytes);
  FlatColourTableIn8Bit = eight ? 1 : 0;
  auto fill = [&](int p, Image* image) {
    ImageSequence* seq = image ? ImageGetSequence(image, 0, 0) : nullptr;
    if (p < 0 || p >= kFlatColourRows || !seq) return;
    // Texel 2080, at row 32 and column 32 of a picture 64 texels wide; its value is an index into
    // the shade rows.
    const uint8_t texel = static_cast<const uint8_t*>(seq->frames[0].pixels)[32 * 64 + 32];
    for (int l = 0; l < 32; ++l) {
      const void* row = ShadeTableGetFor(&table_, l, eight);
      // Each picture takes 32 consecutive entries, one per light row: picture 3 at light 5 is
      // entry 101.
      if (eight)
        static_cast<uint8_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint8_t*>(row)[texel];
      else
        static_cast<uint16_t*>(FlatColourTable)[p * 32 + l] = static_cast<const uint16_t*>(row)[texel];
    }
  };
  ImageList* ground = g_SharedImages[0].images;
  for (int p = 0; p < kFlatColourRows; ++p) fill(p, ground ? ImageListGet(ground, static_cast<uint32_t>(p)) : nullptr);
  ImageList* ocean = g_TerrainImageLists.lists[kTerrainImagesOcean];
  // Runs after the ground pass so that water ramps replace what it wrote. The texel comes from
  // ocean image p + waterImageOffset, but the ramp is stored under p itself.
  for (int t = 0; t < kTerrainTypeCount; ++t) {
    if (TerrainTypeClass[t] != kTerrainWater || !ocean) continue;
    const int p = TerrainTypePicture[t];
    fill(p, ImageListGet(ocean, static_cast<uint32_t>(p + g_TerrainImageLists.waterImageOffset)));
  }
}

}  // namespace cdv_test

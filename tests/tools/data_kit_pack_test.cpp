// The generated pack as the program sees it: every name the program's
// tables can ask for is in it, its colour tables keep the colour rules the
// engine relies on, its pictures are well formed and the same on every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/company.h"
#include "engine/text/font_table.h"
#include "engine/pack_item_names.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/pack.h"
#include "sim/stations/station_improvement.h"
#include "sim/trains/vehicle_type.h"
#include "tests/support/game_dirs.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/colour_table_writer.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/datagen.h"
#include "tools/lib/imb_decoder.h"
#include "tools/lib/palette_writer.h"
#include "ui/cursor_table.h"
#include "world/buildings/building_type.h"
#include "world/map/rotation_images.h"
#include "world/state/shared_images.h"
#include "world/terrain/terrain_class.h"
#include "world/terrain/terrain_images.h"

namespace {

std::map<std::string, DatagenEntry> Catalogue() {
  std::map<std::string, DatagenEntry> byName;
  for (const DatagenEntry& e : DatagenCatalogue()) byName.emplace(e.name, e);
  return byName;
}

// Every name the program's tables and name functions can form, walked here
// from those tables themselves.
std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  char n[64];
  for (const char* s : {kGroundImageName, kTrackImageName, kDoubleTrackImageName, kTerritoryImageName}) names.push_back(s);
  for (const char* s : kPlainWaterImageNames) names.push_back(s);
  for (const char* s : kAnimatedWaterImageNames) names.push_back(s);
  for (const char* s : kStrataImageNames) names.push_back(s);
  for (const SharedImage& s : g_SharedImages)
    if (s.name && *s.name) names.push_back(s.name);
  for (int t = 0; t < kBuildingTypeCount; ++t)
    for (int r = 0; r < 4; ++r)
      for (int low = 0; low < 2; ++low)
        for (int style = 0; style < 6; ++style) {
          BuildingImageFileName(n, sizeof n, t, r, style, low != 0);
          names.push_back(n);
          // The map view's loader names a station's sets by every style letter.
          if (g_BuildingTypes[t].kind == 0) {
            n[5] = kStationStyleLetters[style];
            names.push_back(n);
          }
        }
  for (int v = 0; v < kVehicleTypeCount; ++v)
    for (int r = 0; r < 4; ++r) {
      VehicleImageFileName(n, sizeof n, v, r);
      names.push_back(n);
    }
  for (int k = 1; k < 14; ++k)
    for (int r = 1; r <= 4; ++r) names.push_back(std::string(kGroundFeatureImageNames[k]) + std::to_string(r) + ".imb");
  for (int slot = 0; slot < kLogoSlots; ++slot) {
    CompanyLogoImageName(n, sizeof n, slot);
    names.push_back(n);
  }
  for (int row = 0; row < kStationImprovementCount; ++row)
    if (g_StationImprovements[row].present) {
      StationImprovementImageName(n, sizeof n, row);
      names.push_back(n);
    }
  names.push_back(kCursorSpriteSetName);
  for (int id = 0; id < kCursorCount; ++id) {
    HardwareCursorImageName(n, sizeof n, id);
    names.push_back(n);
  }
  for (int f = 0; f < kFontCount; ++f) {
    FontItemName(n, sizeof n, f);
    names.push_back(n);
    if (kFontMetrics[f].glyphSet) names.push_back(kFontMetrics[f].glyphSet);
  }
  for (int p = 0; p < kPaletteItemCount; ++p) {
    PaletteItemName(n, sizeof n, p);
    names.push_back(n);
    InverseCubeItemName(n, sizeof n, p);
    names.push_back(n);
  }
  names.push_back(kFlatColour16Name);
  for (int v = 1; v <= 2; ++v) {
    FlatColour8Name(n, sizeof n, v);
    names.push_back(n);
  }
  for (const SoundDesc& d : g_SoundDescs) {
    std::string s(d.name, strnlen(d.name, sizeof d.name));
    if (s.find_first_not_of(' ') != std::string::npos) names.push_back(s);
  }
  return names;
}

TEST(DataKit, EveryNameTheProgramCanAskForIsInThePack) {
  const std::map<std::string, DatagenEntry> catalogue = Catalogue();
  // No two items share a pack id.
  std::set<uint32_t> ids;
  for (const auto& e : catalogue) EXPECT_TRUE(ids.insert(PackHashName(e.first.c_str())).second) << e.first;
  cdv_test::GameDirs dirs;
  std::string error;
  ASSERT_TRUE(DatagenWrite(dirs.Data(), &error, DatagenNamesOnly)) << error;
  PackOpenAll();
  const std::vector<std::string> names = ProgramNames();
  EXPECT_GT(names.size(), 3000u);
  for (const std::string& name : names) {
    EXPECT_TRUE(PackHasItemNamed(name.c_str())) << name;
    EXPECT_EQ(catalogue.count(name), 1u) << name;
  }
  // Every colour table an image can name.
  char table[32];
  for (uint32_t p : {kArtPaletteWorld, kArtPaletteControls}) {
    ColourTableItemName(table, sizeof table, static_cast<int>(p));
    EXPECT_TRUE(PackHasItemNamed(table)) << table;
  }
  PackCloseAll();
}

uint16_t Word(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

// RGB555 as the 16-bit formats hold it.
uint16_t To565(uint16_t c) { return static_cast<uint16_t>(((c << 1) & 0xFFC0) | (c & 31)); }

TEST(DataKit, ColourRulesHoldForEveryTableInEveryFormat) {
  std::map<std::string, std::string> items;
  std::vector<std::string> tables, cubes;
  for (const DatagenEntry& e : DatagenCatalogue()) {
    if (e.kind == DatagenKind::kImageSet || e.kind == DatagenKind::kSound || e.kind == DatagenKind::kLayout) continue;
    items[e.name] = e.build();
    if (e.kind == DatagenKind::kColourTable) tables.push_back(e.name);
    if (e.kind == DatagenKind::kInverseCube) cubes.push_back(e.name);
  }
  ASSERT_EQ(cubes.size(), 9u);
  ASSERT_EQ(tables.size(), 2u);
  // The cubes name only free indices: no picture writes 0, the hit-test 254
  // or another reserved index.
  for (const std::string& c : cubes) {
    const std::string& cube = items[c];
    ASSERT_EQ(cube.size(), 32768u) << c;
    for (size_t i = 0; i < cube.size(); ++i) {
      const uint8_t v = static_cast<uint8_t>(cube[i]);
      ASSERT_TRUE(v >= 10 && v <= 245) << c << " entry " << i << " is " << int(v);
    }
  }
  for (int p = 0; p < kPaletteItemCount; ++p) {
    char name[32];
    PaletteItemName(name, sizeof name, p);
    ASSERT_EQ(items[name].size(), 768u);
    EXPECT_EQ(items[name].substr(0, 3), std::string(3, '\0')) << "entry 0 is black";
  }
  const std::vector<uint16_t> master = ArtMasterColours();
  for (const std::string& t : tables) {
    SCOPED_TRACE(t);
    const std::string& b = items[t];
    ASSERT_EQ(b.size(), 4u + 35u + 35u * 512u);
    EXPECT_EQ(Word(b, 0), 35);
    for (int i = 0; i < 35; ++i) EXPECT_EQ(static_cast<uint8_t>(b[4 + i]), i);
    for (int row = 0; row < 35; ++row)
      for (int i = 0; i < 256; ++i) {
        const uint16_t c = Word(b, 39 + (static_cast<size_t>(row) * 256 + i) * 2);
        ASSERT_NE(c, 0) << row << "/" << i;                                  // RGB555
        ASSERT_NE(c, (31 << 10) | (24 << 5) | 1) << row << "/" << i;
        ASSERT_NE(To565(c), 0) << row << "/" << i;                           // RGB565
        ASSERT_NE(To565(c), 0xFE01) << row << "/" << i;
        for (const std::string& cu : cubes) {                                // 8-bit
          const uint8_t v = static_cast<uint8_t>(items[cu][c]);
          ASSERT_TRUE(v >= 10 && v <= 245);
        }
      }
    // Row 16 holds the plain colours, a light ramp around it.
    for (int i = 1; i < 256; ++i) {
      const uint16_t plain = Word(b, 39 + (16 * 256 + i) * 2);
      EXPECT_EQ(plain, master[i] == 0 ? 1 : master[i]) << i;
      const uint16_t dark = Word(b, 39 + (0 * 256 + i) * 2), light = Word(b, 39 + (31 * 256 + i) * 2);
      EXPECT_LE((dark >> 5) & 31, (plain >> 5) & 31) << i;
      EXPECT_GE((light >> 5) & 31, (plain >> 5) & 31) << i;
    }
  }
  // The control kit greys row 11 and brightens row 20.
  char kit[32];
  ColourTableItemName(kit, sizeof kit, kArtPaletteControls);
  for (int i = 1; i < 256; ++i) {
    const uint16_t grey = Word(items[kit], 39 + (11 * 256 + i) * 2);
    EXPECT_TRUE(((grey >> 10) & 31) == ((grey >> 5) & 31) && ((grey >> 5) & 31) == (grey & 31)) << i;
  }
  // Flat colours: 236 rows of 32 in every form, under the same rules.
  const std::string& flat16 = items[kFlatColour16Name];
  ASSERT_EQ(flat16.size(), 4u + 7552u * 2u);
  for (size_t i = 0; i < 7552; ++i) {
    const uint16_t c = Word(flat16, 4 + i * 2);
    ASSERT_NE(c, 0);
    ASSERT_NE(To565(c), 0xFE01);
  }
  for (int v = 1; v <= 2; ++v) {
    char name[32];
    FlatColour8Name(name, sizeof name, v);
    ASSERT_EQ(items[name].size(), 4u + 7552u);
    for (size_t i = 4; i < items[name].size(); ++i) {
      const uint8_t x = static_cast<uint8_t>(items[name][i]);
      ASSERT_TRUE(x >= 10 && x <= 245);
    }
  }
}

// An 8-bit flat colour, read in the palette of the screen that shows it (the
// map screen's palette 1 for file 1, the train screen's palette 2 for file 2),
// is the 16-bit colour to within about a step of the palette's colour cube: the far
// view and the overview map show light ground light and grey ground grey.
TEST(DataKit, EightBitFlatColoursMatchTheirScreensPalette) {
  std::map<std::string, std::string> items;
  char flat1[32], flat2[32], pal1[32], pal2[32];
  FlatColour8Name(flat1, sizeof flat1, 1);
  FlatColour8Name(flat2, sizeof flat2, 2);
  PaletteItemName(pal1, sizeof pal1, 1);
  PaletteItemName(pal2, sizeof pal2, 2);
  const std::set<std::string> wanted = {kFlatColour16Name, flat1, flat2, pal1, pal2};
  for (const DatagenEntry& e : DatagenCatalogue())
    if (wanted.count(e.name)) items[e.name] = e.build();
  ASSERT_EQ(items.size(), wanted.size());
  const std::string& flat16 = items[kFlatColour16Name];
  const struct {
    const char* flat;
    const char* palette;
  } shown[] = {{flat1, pal1}, {flat2, pal2}};
  for (const auto& s : shown) {
    const std::string& flat8 = items[s.flat];
    const std::string& palette = items[s.palette];
    for (size_t i = 0; i < 7552; ++i) {
      const uint16_t c = Word(flat16, 4 + i * 2);
      const int want[3] = {(c >> 10) & 31, (c >> 5) & 31, c & 31};
      const size_t index = static_cast<uint8_t>(flat8[4 + i]);
      for (int k = 0; k < 3; ++k) {
        const int got = static_cast<uint8_t>(palette[index * 3 + static_cast<size_t>(k)]) >> 3;
        ASSERT_LE(std::abs(got - want[k]), 6) << s.flat << " entry " << i << " channel " << k << ": index " << index << " want " << want[0] << "," << want[1] << "," << want[2];
      }
    }
  }
}

// Crop fields (grain, cotton, cane: classes 9-11) keep a colour of their own
// beside meadow (class 6, the ground of a new map) in both 8-bit flat colour
// files, at the light of flat ground (16) and the slopes around it, so the
// overview map and the far view show the fields in 8-bit as they do in 16.
TEST(DataKit, EightBitCropFieldsStandApartFromMeadow) {
  std::map<std::string, std::string> items;
  char flat1[32], flat2[32];
  FlatColour8Name(flat1, sizeof flat1, 1);
  FlatColour8Name(flat2, sizeof flat2, 2);
  for (const DatagenEntry& e : DatagenCatalogue())
    if (e.name == flat1 || e.name == flat2) items[e.name] = e.build();
  ASSERT_EQ(items.size(), 2u);
  TerrainTablesInit();
  auto row = [](int cls) { return static_cast<size_t>(TerrainTypePicture[g_TerrainClasses[cls].groupStart[0]] & 0xFFFF); };
  constexpr int kMeadow = 6;
  for (const auto& [name, flat] : items)
    for (int crop : {9, 10, 11})
      for (size_t light = 12; light <= 20; ++light)
        EXPECT_NE(static_cast<uint8_t>(flat[4 + row(crop) * 32 + light]),
                  static_cast<uint8_t>(flat[4 + row(kMeadow) * 32 + light]))
            << name << " class " << crop << " light " << light;
}

// The colour index most of a frame's pixels have (drawn with colour i as
// red i, so that run-length frames count as well as plain ones).
int MostCommonIndex(const ImbFrame& frame) {
  std::vector<uint8_t> colours(768, 0);
  for (int i = 0; i < 256; ++i) colours[static_cast<size_t>(i) * 3] = static_cast<uint8_t>(i);
  const uint8_t tint[3] = {0, 0, 0};
  RgbPicture picture(static_cast<int>(frame.width) + frame.x, static_cast<int>(frame.height) + frame.y);
  if (!ImbDrawFrame(frame, colours, tint, 0, 0, &picture)) return -1;
  int counts[256] = {};
  for (size_t i = 0; i < picture.rgb.size(); i += 3) ++counts[picture.rgb[i]];
  counts[0] = 0;  // nothing drawn
  int best = 0;
  for (int i = 1; i < 256; ++i)
    if (counts[i] > counts[best]) best = i;
  return best;
}

// A terrain class looks the same wherever the game shows it: its ground
// pictures, its swatch in the editor's paint panel (kinds 0-8 and 12-18 in
// that order) and the flat colours of the far view and the overview map all
// come from one colour ramp, the class's own.
TEST(DataKit, EachTerrainClassHasOneLook) {
  const std::map<std::string, DatagenEntry> c = Catalogue();
  std::vector<ImbImage> ground, swatches;
  std::string error;
  ASSERT_TRUE(ImbDecode(c.at(kGroundImageName).build(), &ground, &error)) << error;
  ASSERT_TRUE(ImbDecode(c.at("bpterrn.imb").build(), &swatches, &error)) << error;
  const std::string flat = c.at(kFlatColour16Name).build();
  const std::vector<std::vector<uint16_t>> ramps = ColourTableRows(ArtMasterColours(), ColourTableStyle::kPlain);
  TerrainTablesInit();
  for (int cls = 0; cls < kTerrainClassCount; ++cls) {
    SCOPED_TRACE(cls);
    const int ramp = ArtTerrainClassLook(cls).ramp;
    const int picture = TerrainTypePicture[g_TerrainClasses[cls].groupStart[0]] & 0xFFFF;
    ASSERT_LT(static_cast<size_t>(picture), ground.size());
    const ImbImage& g = ground[static_cast<size_t>(picture)];
    EXPECT_EQ(MostCommonIndex(g.sequences[g.sequenceIndex[0][0]].frames[0]) >> 4, ramp) << "ground";
    if (cls <= 8 || cls >= 12) {
      const ImbImage& sw = swatches[static_cast<size_t>(20 + (cls <= 8 ? cls : cls - 3))];
      EXPECT_EQ(MostCommonIndex(sw.sequences[sw.sequenceIndex[0][0]].frames[0]) >> 4, ramp) << "swatch";
    }
    // The master colour the picture's flat row was made from.
    ASSERT_LT(static_cast<size_t>(picture), 236u);
    int source = -1;
    for (int m = 1; m < 256 && source < 0; ++m) {
      bool same = true;
      for (int y = 0; y < 32 && same; ++y) same = ramps[y][m] == Word(flat, 4 + (static_cast<size_t>(picture) * 32 + y) * 2);
      if (same) source = m;
    }
    EXPECT_EQ(source >> 4, ramp) << "flat colours";
  }
}

// Checks a set's form: it decodes, every frame draws without a fault, its
// images name the pack's tables, and the frames of each level are drawn for
// that level or a lower one (shrunk by the blitters).
void ExpectWellFormed(const std::string& name, const std::string& bytes, std::vector<ImbImage>* out) {
  SCOPED_TRACE(name);
  std::string error;
  ASSERT_TRUE(ImbDecode(bytes, out, &error)) << error;
  ASSERT_FALSE(out->empty());
  std::vector<uint8_t> colours(768, 100);
  const uint8_t tint[3] = {1, 2, 3};
  for (const ImbImage& im : *out) {
    EXPECT_TRUE(im.palette == kArtPaletteWorld || im.palette == kArtPaletteControls);
    for (const ImbSequence& s : im.sequences)
      for (const ImbFrame& f : s.frames) {
        RgbPicture canvas(static_cast<int>(f.width) + 2, static_cast<int>(f.height) + 2);
        ASSERT_TRUE(ImbDrawFrame(f, colours, tint, 1 - f.x, 1 - f.y, &canvas));
        EXPECT_TRUE(f.flags & kImbFlag8Bit);
      }
    for (int level = 0; level < 6; ++level)
      for (int layer = 0; layer < 2; ++layer) {
        if (!(im.layerFlags >> layer & 1)) continue;
        for (const ImbFrame& f : im.sequences[im.sequenceIndex[level][layer]].frames) EXPECT_LE(f.level, level);
      }
  }
}

TEST(DataKit, SetsOfEveryKindAreWellFormedAndFollowTheirTables) {
  const std::map<std::string, DatagenEntry> c = Catalogue();
  std::vector<ImbImage> images;
  auto check = [&](const std::string& name) {
    auto it = c.find(name);
    ASSERT_NE(it, c.end()) << name;
    ExpectWellFormed(name, it->second.build(), &images);
  };
  // Terrain: plain squares of 64 >> level at every level; water animated.
  check(kGroundImageName);
  for (const ImbImage& im : images)
    for (int level = 0; level < 6; ++level) {
      const ImbFrame& f = im.sequences[im.sequenceIndex[level][0]].frames[0];
      EXPECT_EQ(f.encoding, kImbEncodingPlain);
      EXPECT_EQ(f.width, 64u >> level);
      EXPECT_EQ(f.height, 64u >> level);
      EXPECT_EQ(f.level, static_cast<uint32_t>(level));
    }
  // The animated ocean, river and beach list their pictures frame after
  // frame, as the map paint picks them: 16 frames of the water class's 4
  // plain pictures, 5 of 18 river pieces, 32 of 8 beach pieces.
  check(kAnimatedWaterImageNames[1]);
  const TerrainClass& water = g_TerrainClasses[kTerrainWater];
  EXPECT_EQ(water.plainEnd - water.groupStart[0], 4);
  EXPECT_EQ(images.size(), 16u * 4u);
  for (const ImbImage& im : images) EXPECT_EQ(im.sequences[0].frames.size(), 1u);
  check(kAnimatedWaterImageNames[0]);
  EXPECT_EQ(images.size(), 5u * 18u);
  check(kAnimatedWaterImageNames[2]);
  EXPECT_EQ(images.size(), 32u * 8u);
  check(kStrataImageNames[0]);
  EXPECT_EQ(images[0].sequences[0].frames[0].width, 128u);
  // Sprites: run-length, drawn for levels 0-2.
  char n[64];
  BuildingImageFileName(n, sizeof n, 0, 0, 0, false);
  check(n);
  EXPECT_EQ(images.size(), 4u);  // a station: the building and three parts
  for (int level = 0; level < 3; ++level) {
    const ImbFrame& f = images[0].sequences[images[0].sequenceIndex[level][0]].frames[0];
    EXPECT_EQ(f.encoding, kImbEncodingRle);
    EXPECT_EQ(f.level, static_cast<uint32_t>(level));
  }
  BuildingImageFileName(n, sizeof n, 25, 2, 0, true);
  check(n);
  VehicleImageFileName(n, sizeof n, 0, 1);
  check(n);
  EXPECT_EQ(images.size(), g_VehicleTypes[0].halfFrames ? 4u : 8u);
  check("treoak_1.imb");
  EXPECT_EQ(images.size(), 32u);
  // The route map's sets: 78 station symbols of one size drawn from their
  // corner (the map sizes every symbol by image 1), train symbols 9-24 by
  // heading, and drag frames 7, 11 and 33 among the compact side views (one
  // per vehicle-type row).
  check("statnsym.imb");
  ASSERT_EQ(images.size(), 78u);
  const ImbFrame& one = images[1].sequences[0].frames[0];
  for (const ImbImage& im : images) {
    const ImbFrame& f = im.sequences[0].frames[0];
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(f.width, one.width);
    EXPECT_EQ(f.height, one.height);
  }
  check("tdmisc.imb");
  EXPECT_EQ(images.size(), 29u);  // the route map's symbols, then the stop rows' option B pictures 25-28
  check("side05_0.imb");
  EXPECT_EQ(images.size(), static_cast<size_t>(kVehicleTypeCount));
  // Map object sets stay below 256 images (the draw list keeps a byte).
  for (const auto& shared : g_SharedImages)
    if (shared.name && *shared.name && std::strcmp(shared.name, kGroundImageName) != 0) {
      check(shared.name);
      EXPECT_LT(images.size(), 256u) << shared.name;
    }
  // Cursors: sprites of the table's sizes; hardware pictures of 0, 1, 2.
  check(kCursorSpriteSetName);
  ASSERT_EQ(images.size(), static_cast<size_t>(kCursorCount));
  for (int id = 0; id < kCursorCount; ++id) {
    const ImbFrame& f = images[id].sequences[0].frames[0];
    if (kCursorRows[id].width == 0) continue;
    // Placed from the sprite's corner (the pointer less the hot spot), inside
    // the table's rectangle, which is all the cursor saves and restores.
    EXPECT_GE(f.x, 0) << id;
    EXPECT_GE(f.y, 0) << id;
    EXPECT_LE(f.x + static_cast<int>(f.width), +kCursorRows[id].width) << id;
    EXPECT_LE(f.y + static_cast<int>(f.height), +kCursorRows[id].height) << id;
  }
  HardwareCursorImageName(n, sizeof n, 18);
  check(n);
  const ImbFrame& hw = images[0].sequences[0].frames[0];
  EXPECT_EQ(hw.encoding, kImbEncodingPlain);
  EXPECT_EQ(hw.width, 32u);
  EXPECT_EQ(hw.height, 32u);
  std::set<int> values(hw.data.begin(), hw.data.end());
  EXPECT_EQ(values, (std::set<int>{0, 1, 2}));
  // The control kit: button faces, toggles, list images 0-11, scroll bar
  // images 0-5 with the combo box's 6-11, backgrounds.
  const size_t kitCounts[5] = {8, 4, 12, 12, 4};
  for (int k = 0; k < 5; ++k) {
    check(kArtControlKitNames[k]);
    EXPECT_EQ(images.size(), kitCounts[k]) << kArtControlKitNames[k];
    if (k != 3 || images.size() < 12) continue;
    // The closed box and its button fill the combo box; the open list's top,
    // rows and bottom span it.
    const int want[6][2] = {{kArtComboBoxW - kArtComboButtonW, kArtComboH}, {kArtComboButtonW, kArtComboH},
                            {kArtComboButtonW, kArtComboH},                  {kArtComboBoxW, kArtComboEdgeH},
                            {kArtComboBoxW, kArtComboRowH},                  {kArtComboBoxW, kArtComboEdgeH}};
    for (int i = 0; i < 6; ++i) {
      const ImbFrame& f = images[static_cast<size_t>(6 + i)].sequences[0].frames[0];
      EXPECT_EQ(f.x + static_cast<int>(f.width), want[i][0]) << 6 + i;
      EXPECT_EQ(f.y + static_cast<int>(f.height), want[i][1]) << 6 + i;
    }
  }
}

TEST(DataKit, GlyphSetsFitTheirFonts) {
  const std::map<std::string, DatagenEntry> c = Catalogue();
  for (int font = 1; font < kFontCount; ++font) {
    const FontMetrics& m = kFontMetrics[font];
    SCOPED_TRACE(m.glyphSet);
    std::vector<ImbImage> glyphs;
    ExpectWellFormed(m.glyphSet, c.at(m.glyphSet).build(), &glyphs);
    ASSERT_EQ(glyphs.size(), static_cast<size_t>(kFontGlyphCount));
    for (int g = 0; g < kFontGlyphCount; ++g) {
      const ImbFrame& ink = glyphs[g].sequences[0].frames[0];
      EXPECT_EQ(ink.height, m.height) << g;
      EXPECT_EQ(ink.y, -(m.height - 1)) << g;
      EXPECT_EQ(glyphs[g].layerFlags, 3u);
      // A slanted glyph has its whole advance for its strokes and leans out
      // past it by a column every three rows.
      if (font == kScriptFont) {
        EXPECT_EQ(ink.width, kScriptGlyphWidths[g] ? kScriptGlyphWidths[g] + (m.height - 1) / 3 : 0) << g;
      }
    }
    if (m.capitalsOnly) {
      EXPECT_EQ(glyphs['e' - 32].sequences[0].frames[0].data, glyphs['E' - 32].sequences[0].frames[0].data);
    }
  }
}

TEST(DataKit, TwoRunsGiveTheSameBytes) {
  // One item of every kind, and the animated smoke and the cursors, built
  // twice from fresh catalogues.
  auto sample = [](std::set<DatagenKind>* seen, const DatagenEntry& e) {
    return seen->insert(e.kind).second || e.name == g_SharedImages[1].name || e.name == kCursorSpriteSetName;
  };
  std::set<DatagenKind> seen;
  std::vector<std::string> first;
  for (const DatagenEntry& e : DatagenCatalogue())
    if (sample(&seen, e)) first.push_back(e.build());
  seen.clear();
  size_t k = 0;
  for (const DatagenEntry& e : DatagenCatalogue()) {
    if (sample(&seen, e)) {
      EXPECT_EQ(e.build(), first.at(k++)) << e.name;
    }
  }
  EXPECT_EQ(k, first.size());
  std::string note;
  std::vector<DatagenItem> a = DatagenLooseFiles(&note), b = DatagenLooseFiles(&note);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].bytes, b[i].bytes) << a[i].name;
}

TEST(DataKit, AFolderThatCannotBeWrittenIsNamedAndOlderFilesStayWhole) {
  cdv_test::GameDirs dirs;
  cdv_test::TempDir t;
  t.Write("plain", "a file, not a folder");
  std::string error;
  EXPECT_FALSE(DatagenWrite(t.File("plain/set"), &error, DatagenNamesOnly));
  EXPECT_NE(error.find(t.File("plain/set")), std::string::npos) << error;
#ifdef CDV_TOOLS_HAVE_JPEG
  // A data set whose movie folder is a file: the pack and texts are written
  // whole, the movie's path is named, and the file in its way is untouched.
  t.Write("set/anim", "in the way");
  error.clear();
  EXPECT_FALSE(DatagenWrite(t.File("set"), &error, DatagenNamesOnly));
  EXPECT_NE(error.find(t.File("set/anim/")), std::string::npos) << error;
  EXPECT_EQ(t.Read("set/anim"), "in the way");
  EXPECT_EQ(t.Read("set/data/cdv.pk2"), PackWriterBuild(DatagenMainPackItems(DatagenNamesOnly)));
#endif
}

}  // namespace

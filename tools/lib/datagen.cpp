/*
 * Makes the game's data set and writes it under one folder. DatagenCatalogue lists the main pack
 * as names paired with closures, so no item is made until its build is called;
 * DatagenMainPackNamedItems runs the closures the filter lets through, and DatagenMainPackItems
 * wraps the results for the pack writer. DatagenLanguageTexts gathers the language file from fixed
 * texts and the kit's lists, and DatagenLooseFiles makes pictures, credits and movies.
 * DatagenWrite drives these in turn, then adds the maps and the tutorial game, and stops at the
 * first failure.
 */
#include "tools/lib/datagen.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include "core/files.h"
#include "economy/company.h"
#include "engine/text/font_table.h"
#include "engine/loose_files.h"
#include "engine/pack_item_names.h"
#include "engine/sound/sound_desc.h"
#include "platform/core/text_ids.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station_improvement.h"
#include "tools/lib/art_canvas.h"
#include "tools/lib/art_company.h"
#include "tools/lib/art_dialogs.h"
#include "tools/lib/art_popups.h"
#include "tools/lib/art_mainwin.h"
#include "tools/lib/art_market.h"
#include "tools/lib/art_movie.h"
#include "tools/lib/art_campaign.h"
#include "tools/lib/kit_campaign_maps.h"
#include "tools/lib/kit_campaign_texts.h"
#include "tools/lib/win_campaign.h"
#include "tools/lib/kit_yearend_texts.h"
#include "tools/lib/art_setup.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_stations.h"
#include "tools/lib/art_tools.h"
#include "tools/lib/art_trains.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/art_ui.h"
#include "tools/lib/colour_table_writer.h"
#include "tools/lib/kit_cargo_names.h"
#include "tools/lib/kit_company_texts.h"
#include "tools/lib/kit_founding_texts.h"
#include "tools/lib/kit_company_action_texts.h"
#include "tools/lib/kit_stock_texts.h"
#include "tools/lib/kit_dialog_texts.h"
#include "tools/lib/kit_character_texts.h"
#include "tools/lib/kit_economy_texts.h"
#include "tools/lib/kit_era_texts.h"
#include "tools/lib/kit_popup_texts.h"
#include "tools/lib/kit_map.h"
#include "tools/lib/kit_tutorial.h"
#include "tools/lib/kit_chat_texts.h"
#include "tools/lib/kit_setup_texts.h"
#include "tools/lib/image_file_writer.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/kit_panel_texts.h"
#include "tools/lib/kit_transport_texts.h"
#include "tools/lib/kit_station_texts.h"
#include "tools/lib/kit_editor_texts.h"
#include "tools/lib/win_editor.h"
#include "tools/lib/win_places.h"
#include "tools/lib/kit_train_texts.h"
#include "tools/lib/kit_tool_texts.h"
#include "tools/lib/palette_writer.h"
#include "tools/lib/smjpeg_writer.h"
#include "tools/lib/sound_writer.h"
#include "tools/lib/win_company.h"
#include "tools/lib/win_dialogs.h"
#include "tools/lib/win_popups.h"
#include "tools/lib/win_chat.h"
#include "tools/lib/win_setup.h"
#include "tools/lib/win_stations.h"
#include "tools/lib/win_tools.h"
#include "tools/lib/win_trains.h"
#include "tools/lib/win_files.h"
#include "tools/lib/art_files.h"
#include "tools/lib/kit_editor_texts.h"
#include "tools/lib/kit_file_texts.h"
#include "tools/lib/win_mainwin.h"
#include "tools/lib/win_market.h"
#include "tools/lib/win_writer.h"

namespace {

const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthLong[12] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};

// Picture sheets of the screen sets of the shared table, sized by the family
// their names tell: portraits, side panels, newspapers, campaign pages.
struct SheetLook {
  int count, w, h, ramp;
};
SheetLook SheetFor(const std::string& name) {
  // rfind from position 0 can match at the start alone, so this is a prefix test that does not
  // search the rest of the name.
  auto starts = [&](const char* p) { return name.rfind(p, 0) == 0; };
  // Must come before the general portrait case: a name that starts with port and contains 14 gets
  // 14 x 16 pictures here, and would otherwise take the 56 x 64 of the next line.
  if (starts("port") && name.find("14") != std::string::npos) return {64, 14, 16, kRampSand};
  if (starts("port") || starts("playr")) return {64, 56, 64, kRampSand};
  if (starts("side")) return {96, 64, 48, kRampSlate};
  if (starts("paper")) return {64, 120, 80, kRampSnow};
  if (starts("camp")) return {64, 120, 80, kRampGold};
  return {96, 48, 32, kRampSlate};
}

}  // namespace

// Entries keep the order of the steps below. The closures hold copies of names, numbers and
// descriptors, since they run after this function has returned. Image sets and glyph sets are
// entered once per name through done; the other kinds are appended without that check.
std::vector<DatagenEntry> DatagenCatalogue() {
  KitTablesInit();
  std::vector<DatagenEntry> c;
  std::set<std::string> done;
  auto addSet = [&](const std::string& name, std::function<std::vector<ImbImage>()> images) {
    // The first call for a name wins and later ones are dropped, so moving a loop can change which
    // function draws a set that two loops name.
    if (!done.insert(name).second) return;
    c.push_back({name, DatagenKind::kImageSet, [images] { return ImbEncode(images()); }});
  };
  for (const std::string& name : KitTerrainSets())
    addSet(name, [name] {
      // ArtTerrainSets takes a list, so it is asked for this one name; if it returns nothing, the
      // entry encodes an empty list of pictures instead of reading sets[0].
      std::vector<ArtSet> sets = ArtTerrainSets({name});
      return sets.empty() ? std::vector<ImbImage>{} : std::move(sets[0].images);
    });
  for (const std::string& name : ArtPopupSetNames()) addSet(name, [name] { return ArtPopupSet(name); });
  for (const std::string& name : ArtCampaignSetNames()) addSet(name, [name] { return ArtCampaignSet(name); });
  // Pairs of number and name from the shared table. A name may turn up again in the family loops
  // further down, where addSet then leaves the entry made here in place.
  for (const auto& shared : KitSharedImages()) {
    const std::string name = shared.second;
    const int index = shared.first;
    if (name.rfind("fill", 0) == 0) {  // the fill textures
      addSet(name, [] { return ArtFillTextures(); });
      continue;
    }
    // The name is offered to one family after another, and an empty answer passes it on, so the
    // order decides when two families know a name. ArtSharedSprites goes by number instead. If
    // that gives nothing either, a picture sheet sized by SheetFor from the name is drawn.
    addSet(name, [name, index] {
      std::vector<ImbImage> sprites = ArtTrainSet(name);
      if (sprites.empty()) sprites = ArtStationSet(name);
      if (sprites.empty()) sprites = ArtDialogSet(name);
      if (sprites.empty()) sprites = ArtCompanySet(name);
      if (sprites.empty()) sprites = ArtMarketSet(name);
      if (sprites.empty() && name == kArtSetupSetName) sprites = ArtSetupSet();
      if (sprites.empty()) sprites = ArtSharedSprites(index);
      if (sprites.empty()) {
        const SheetLook l = SheetFor(name);
        sprites = ArtPictureSheet(name, l.count, l.w, l.h, l.ramp);
      }
      return sprites;
    });
  }
  for (const KitBuildingSet& b : KitBuildingSets()) addSet(b.name, [b] { return ArtBuildingSet(b).images; });
  for (const KitVehicleSet& v : KitVehicleSets()) addSet(v.name, [v] { return ArtVehicleSet(v).images; });
  for (const KitFeatureSet& f : KitFeatureSets()) addSet(f.name, [f] { return ArtFeatureSet(f).images; });
  {
    const std::vector<std::string> logos = KitLogoSets();
    for (size_t slot = 0; slot < logos.size(); ++slot) addSet(logos[slot], [slot] { return ArtLogoSet(static_cast<int>(slot)); });
  }
  for (const auto& imp : KitImprovementSets()) {
    const int row = imp.first;
    addSet(imp.second, [row] {
      // strnlen caps the code at 7 characters, so a code with no terminating zero among them is
      // still read no further.
      return ArtImprovement(row, std::string(g_StationImprovements[row].code, strnlen(g_StationImprovements[row].code, 7)));
    });
  }
  {
    const std::vector<std::string> cursors = KitCursorSets();
    // Entry 0 is the sprite set and the rest are hardware cursors, whose own numbers start at 0:
    // cursors[1] is made by ArtHardwareCursor(0). The list must hold at least one name, as
    // cursors[0] is read without a size test.
    addSet(cursors[0], [] { return ArtCursorSprites(); });
    for (size_t id = 1; id < cursors.size(); ++id) addSet(cursors[id], [id] { return ArtHardwareCursor(static_cast<int>(id - 1)); });
  }
  // A font item is stored with no bytes even when the filter lets it be built.
  for (int n = 0; n < kFontCount; ++n) {
    char name[32];
    FontItemName(name, sizeof name, n);
    c.push_back({name, DatagenKind::kFont, [] { return std::string(); }});  // the name only selects the number
  }
  // Starts at 1, so font 0 adds no glyph set here. Fonts that share a glyph set give one entry,
  // made from the lowest n that names it. The result of ArtFontGlyphSet is taken as the item's
  // bytes, which is why this does not go through addSet and its ImbEncode.
  for (int n = 1; n < kFontCount; ++n)
    if (done.insert(kFontMetrics[n].glyphSet).second)
      c.push_back({kFontMetrics[n].glyphSet, DatagenKind::kImageSet, [n] { return ArtFontGlyphSet(n); }});
  // A build makes the whole kit and keeps one of its sets, so the names must stand in the same
  // order as the sets of ArtControlKit.
  for (int k = 0; k < 5; ++k)
    addSet(kArtControlKitNames[k], [k] { return ArtControlKit()[static_cast<size_t>(k)].images; });
  for (const ArtBarSize& s : kArtBarSizes) addSet(ArtBarSetName(s), [s] { return ArtBarSet(s); });
  // Layouts go straight into the list without asking done, so nothing here would drop a second
  // entry of the same name.
  c.push_back({kWinGalleryName, DatagenKind::kLayout, [] { return WinEncode(WinGalleryLayout()); }});
  // A dialog set already entered from the shared table is skipped here; that entry reaches
  // ArtDialogSet too, but after the train and station functions have given nothing.
  for (const std::string& name : ArtDialogSetNames()) addSet(name, [name] { return ArtDialogSet(name); });
  for (const std::string& name : ArtToolSetNames()) addSet(name, [name] { return ArtToolSet(name); });
  c.push_back({kWinMessageBoxName, DatagenKind::kLayout, [] { return WinEncode(WinMessageBoxLayout()); }});
  c.push_back({kWinHelpBoxName, DatagenKind::kLayout, [] { return WinEncode(WinHelpBoxLayout()); }});
  c.push_back({kWinNewspaperName, DatagenKind::kLayout, [] { return WinEncode(WinNewspaperLayout()); }});
  for (const std::string& name : ArtCompanySetNames()) addSet(name, [name] { return ArtCompanySet(name); });
  c.push_back({kWinCompanyBookName, DatagenKind::kLayout, [] { return WinEncode(WinCompanyBookLayout()); }});
  c.push_back({kWinCompanyListName, DatagenKind::kLayout, [] { return WinEncode(WinCompanyListLayout()); }});
  c.push_back({kWinYearEndName, DatagenKind::kLayout, [] { return WinEncode(WinYearEndLayout()); }});
  c.push_back({kWinWinLoseName, DatagenKind::kLayout, [] { return WinEncode(WinWinLoseLayout()); }});
  c.push_back({kWinHiscoreName, DatagenKind::kLayout, [] { return WinEncode(WinHiscoreLayout()); }});
  // k picks both the name and the layout, so the names must stay in the order WinMovieLayout
  // counts in.
  for (int k = 0; k < 3; ++k)
    c.push_back({kWinMovieNames[k], DatagenKind::kLayout, [k] { return WinEncode(WinMovieLayout(k)); }});
  c.push_back({kWinCreditsName, DatagenKind::kLayout, [] { return WinEncode(WinCreditsLayout()); }});
  c.push_back({kWinCampaignName, DatagenKind::kLayout, [] { return WinEncode(WinCampaignLayout()); }});
  c.push_back({kWinSetupName, DatagenKind::kLayout, [] { return WinEncode(WinSetupLayout()); }});
  c.push_back({kWinChatName, DatagenKind::kLayout, [] { return WinEncode(WinChatLayout()); }});
  for (const std::string& name : ArtStationSetNames()) addSet(name, [name] { return ArtStationSet(name); });
  c.push_back({kWinStationDetailName, DatagenKind::kLayout, [] { return WinEncode(WinStationDetailLayout()); }});
  c.push_back({kWinStationListName, DatagenKind::kLayout, [] { return WinEncode(WinStationListLayout()); }});
  c.push_back({kWinStationBuyName, DatagenKind::kLayout, [] { return WinEncode(WinStationBuyLayout()); }});
  c.push_back({kWinMapSettingsName, DatagenKind::kLayout, [] { return WinEncode(WinMapSettingsLayout()); }});
  c.push_back({kWinEventSettingsName, DatagenKind::kLayout, [] { return WinEncode(WinEventSettingsLayout()); }});
  for (const std::string& name : ArtTrainSetNames()) addSet(name, [name] { return ArtTrainSet(name); });
  c.push_back({kWinTrainDetailName, DatagenKind::kLayout, [] { return WinEncode(WinTrainDetailLayout()); }});
  c.push_back({kWinTrainListName, DatagenKind::kLayout, [] { return WinEncode(WinTrainListLayout()); }});
  c.push_back({kWinTrainBuyName, DatagenKind::kLayout, [] { return WinEncode(WinTrainBuyLayout()); }});
  c.push_back({kWinPlaceDialogName, DatagenKind::kLayout, [] { return WinEncode(WinPlaceDialogLayout()); }});
  for (const std::string& name : WinBuilderPanelNames())
    c.push_back({name, DatagenKind::kLayout, [name] { return WinEncode(WinBuilderPanelLayout(name)); }});
  addSet(kArtFileWindowsName, [] { return ArtFileWindows(); });
  c.push_back({kWinFileRequesterName, DatagenKind::kLayout, [] { return WinEncode(WinFileRequesterLayout()); }});
  c.push_back({kWinFileMenuName, DatagenKind::kLayout, [] { return WinEncode(WinFileMenuLayout()); }});
  c.push_back({kWinSettingsName, DatagenKind::kLayout, [] { return WinEncode(WinSettingsLayout()); }});
  for (const std::string& name : ArtMainWindowSetNames()) addSet(name, [name] { return ArtMainWindowSet(name); });
  c.push_back({kWinMainWindowName, DatagenKind::kLayout, [] { return WinEncode(WinMainWindowLayout()); }});
  for (const std::string& name : ArtMarketSetNames()) addSet(name, [name] { return ArtMarketSet(name); });
  c.push_back({kWinStockName, DatagenKind::kLayout, [] { return WinEncode(WinStockLayout()); }});
  c.push_back({kWinPlayerDetailName, DatagenKind::kLayout, [] { return WinEncode(WinPlayerDetailLayout()); }});
  c.push_back({kWinPlayerListName, DatagenKind::kLayout, [] { return WinEncode(WinPlayerListLayout()); }});
  // The two colour tables share their base colours and differ in style: the one for the controls
  // gets the greyed row 11 and the brightened row 20.
  for (uint32_t p : {kArtPaletteWorld, kArtPaletteControls}) {
    char name[32];
    ColourTableItemName(name, sizeof name, static_cast<int>(p));
    c.push_back({name, DatagenKind::kColourTable, [p] {
                   return ColourTableItem(ArtMasterColours(), p == kArtPaletteControls ? ColourTableStyle::kControlKit
                                                                                       : ColourTableStyle::kPlain);
                 }});
  }
  // Palettes and their cubes; a cube is searched once and shared.
  auto cube = std::make_shared<std::map<int, std::string>>();
  // The copies of this lambda in the entries below share one map, which the shared pointer keeps
  // alive after the function returns. The return type is spelled out so that callers get a
  // reference to the stored cube and not to a temporary copy; std::map leaves its elements in
  // place when others are added, so earlier references stay valid. Nothing locks the map, so
  // entries that use it have to be built one at a time.
  auto cubeOf = [cube](int n) -> const std::string& {
    auto it = cube->find(n);
    if (it == cube->end()) it = cube->emplace(n, InverseCubeEncode(PaletteMake(n))).first;
    return it->second;
  };
  // Palette n and cube n both start from PaletteMake(n), so a cube's indices fit the palette
  // stored beside it as long as PaletteMake gives the same result on each call.
  for (int n = 0; n < kPaletteItemCount; ++n) {
    char pal[32], cub[32];
    PaletteItemName(pal, sizeof pal, n);
    InverseCubeItemName(cub, sizeof cub, n);
    c.push_back({pal, DatagenKind::kPalette, [n] { return PaletteEncode(PaletteMake(n)); }});
    c.push_back({cub, DatagenKind::kInverseCube, [n, cubeOf] { return cubeOf(n); }});
  }
  // Flat colours: row r, for terrain picture r, is the light ramp of the
  // master colour that picture's ground shows (so the far view and the
  // overview map show the colours of the textures). The 8-bit files hold
  // indices into the palette of the screen that shows them, since a palette's
  // own ramp differs from another's: the first serves the map screen, the
  // second the train screen.
  auto flat = [](int variant, const std::function<const std::string&(int)>& cubes) {
    // The plain style keeps rows 0 to 31 an unbroken ramp; the control kit's would put a grey row
    // 11 and a brightened row 20 in between.
    const std::vector<std::vector<uint16_t>> ramps = ColourTableRows(ArtMasterColours(), ColourTableStyle::kPlain);
    const std::vector<uint8_t> pictures = ArtGroundPictureColours();
    std::vector<uint16_t> flat16;
    std::vector<uint8_t> flat8;
    for (int r = 0; r < kFlatColourRows; ++r) {
      // A picture beyond the end of the list takes master colour r + 1. That is at most 236, for
      // the last row 235, and so stays inside the 256 colours of a ramp row.
      const size_t colour = static_cast<size_t>(r) < pictures.size() ? pictures[static_cast<size_t>(r)] : r + 1;
      // Column y is light level y, so column 16 holds the plain colour. The 236 rows of 32 give
      // 7552 entries: 4 + 7552 * 2 = 15108 bytes in the 16-bit file and 4 + 7552 = 7556 in an
      // 8-bit one.
      for (int y = 0; y < kFlatColourColumns; ++y) flat16.push_back(ramps[y][colour]);
    }
    // The 16-bit file holds the colours themselves, so it is done before a cube is asked for and
    // perhaps searched.
    if (variant == 0) return FlatColourEncode16(flat16);
    const std::string& cb = cubes(FlatColour8Palette(variant));
    // The RGB555 word is the position in the cube and the byte found there the palette index, so
    // the cube must hold 32768 bytes, one for each 15-bit colour. The mask keeps the position in
    // that range.
    for (uint16_t col : flat16) flat8.push_back(static_cast<uint8_t>(cb[col & 0x7FFF]));
    return FlatColourEncode8(flat8);
  };
  c.push_back({kFlatColour16Name, DatagenKind::kFlatColours, [flat, cubeOf] { return flat(0, cubeOf); }});
  // FlatColour8Palette maps 1 to 1 and 2 to 2, so these files share the cubes of palettes 1 and 2
  // with the cube items, whichever is built first.
  for (int v = 1; v <= 2; ++v) {
    char name[32];
    FlatColour8Name(name, sizeof name, v);
    c.push_back({name, DatagenKind::kFlatColours, [flat, cubeOf, v] { return flat(v, cubeOf); }});
  }
  for (const KitSound& s : KitSounds()) {
    const int row = s.row;
    const std::string name = s.name;
    c.push_back({name, DatagenKind::kSound, [name, row] {
                   // The program's own sound table gives the rate and the bits, read when the item
                   // is built, so the sound agrees with its row. row must be a valid index of
                   // g_SoundDescs.
                   const SoundDesc& d = g_SoundDescs[row];
                   return SoundEncode(SoundSynth(name, row, d.rate), d.bits);
                 }});
  }
  return c;
}

std::vector<DatagenItem> DatagenMainPackNamedItems(const DatagenFilter& build) {
  std::vector<DatagenItem> items;
  // An entry the filter turns down stays in the list with empty bytes, so names and order do not
  // depend on the filter.
  for (const DatagenEntry& e : DatagenCatalogue()) items.push_back({e.name, build(e) ? e.build() : std::string()});
  return items;
}

std::vector<PackWriterItem> DatagenMainPackItems(const DatagenFilter& build) {
  std::vector<PackWriterItem> out;
  for (const DatagenItem& i : DatagenMainPackNamedItems(build)) out.push_back(PackWriterNamed(i.name, i.bytes));
  return out;
}

// The last value of a list is unlessNamed. Order matters for lists that set it: a text that two of
// them name comes from the earlier one. Lists with false are added in full, even after a list that
// holds the same id.
std::vector<DatagenTextList> DatagenKitTextLists() {
  // The book's texts, and the screens' own, come after the texts of the
  // services they show, where no other part of the kit names them already.
  return {{"dialog", KitDialogTexts(), false},       {"founding", KitFoundingTexts(), false},
          {"company action", KitCompanyActionTexts(), false}, {"company", KitCompanyTexts(), true},
          {"transport", KitTransportTexts(), false}, {"setup", KitSetupTexts(), false},
          {"chat", KitChatTexts(), false},           {"station", KitStationTexts(), true},
          {"popup", KitPopupTexts(), true},          {"train", KitTrainTexts(), true},
          {"tool", KitToolTexts(), true},            {"panel", KitPanelTexts(), true},
          {"stock", KitStockTexts(), true},          {"file", KitFileTexts(), true},
          {"year end", KitYearEndTexts(), true},     {"editor", KitEditorTexts(), true},
          {"campaign", KitCampaignTexts(), true},     {"character", KitCharacterTexts(), false},
          {"economy", KitEconomyTexts(), false},     {"era", KitEraTexts(), false}};
}

std::vector<LngEntry> DatagenLanguageTexts() {
  std::vector<LngEntry> t = {
      {kTextAm, "AM"},
      {kTextPm, "PM"},
      {kTextInsertDisc, "Please put the Cindervale disc in the drive."},
      {kTextGamePaused, "Game paused"},
      {kTextGameSpeed, "Game speed: %1"},
      {kTextLineBreak, "\n"},
      {kTextEllipsis, "..."},
      {kTextScreenshotDeep, "shot%1.pcx"},
      {kTextScreenshot8, "shot8_%1.pcx"},
      {kTextGaugeOut, "Out"},
      {kTextGaugeIn, "In"},
      {kTextCityStationMark, " *"},
      {kTextWaypointLabel, "Waypoint"},
  };
  // The texts of the fatal stops and warnings, as the program has them built in.
  for (const BuiltInText& b : kBuiltInTexts) t.push_back({b.id, b.text});
  static const char* const kSpeedNames[10] = {"Slowest", "Very slow", "Slow", "Normal", "Brisk",
                                              "Fast",    "Faster",    "Very fast", "Fastest", "Flat out"};
  // Speeds count from 1, so the base id itself gets no text here: base + 1 is Slowest and base +
  // 10 is Flat out.
  for (int speed = 1; speed <= 10; ++speed) t.push_back({kTextSpeedNameBase + speed, kSpeedNames[speed - 1]});
  for (int m = 1; m <= 12; ++m) {
    t.push_back({kTextMonthShortBase + m, kMonthShort[m - 1]});
    t.push_back({kTextMonthLongBase + m, kMonthLong[m - 1]});
  }
  // Cargo ids come from two tables instead of a base number, and the flag asks KitCargoName for
  // the form that goes with the second table.
  for (int kind = 0; kind < kCargoTypeCount; ++kind) {
    t.push_back({g_CargoNameTexts[kind], KitCargoName(kind, false)});
    t.push_back({g_CargoNameTextsAlt[kind], KitCargoName(kind, true)});
  }
  // The test looks at all of t gathered so far, the fixed texts above included. As t grows during
  // the loop, an id repeated inside one unlessNamed list is also taken once, with its first text.
  for (const DatagenTextList& list : DatagenKitTextLists())
    for (const LngEntry& e : list.texts)
      if (!list.unlessNamed || std::none_of(t.begin(), t.end(), [&](const LngEntry& o) { return o.id == e.id; }))
        t.push_back(e);
  // The names a new company takes in turn, and the forms that name a
  // computer's company after the larger city of its first network.
  static const char* const kCompanyNames[kCompanyDefaultNames] = {
      "Cindervale Railway",     "Ashmoor Line",           "Emberfield Rail",       "Kestrel Valley Line",
      "Hollow Oak Railway",     "Brackenridge Rail",      "Saltmarsh Line",        "Ironwell Railway",
      "Copperdale Line",        "Greystone Rail",         "Mistral Coast Line",    "Thornbury Railway",
      "Larkspur Line",          "Redwater Rail",          "Highmere Railway",      "Cobalt Hills Line",
      "Westerfold Rail",        "Amberley Railway",       "Duskwood Line",         "Silverbeck Rail",
      "Fenwick Railway",        "Stonebridge Line",       "Harrowgate Rail",       "Willowmere Railway",
      "Blackheath Line",        "Marrowby Rail",          "Oakhaven Railway",      "Pinecrest Line",
      "Ravensholm Rail",        "Sunderby Railway",       "Tallowcreek Line",      "Umberfield Rail",
      "Valewind Railway",       "Wrenford Line",          "Yarrowdale Rail",       "Brightwater Railway",
      "Coldharbour Line",       "Deepford Rail",          "Elmstead Railway",      "Foxglove Line",
  };
  // Unlike speeds and months these ids count from 0, so the base id itself is the first name. The
  // array's size is kCompanyDefaultNames: raising the constant without adding names would leave
  // null pointers at the end.
  for (int i = 0; i < kCompanyDefaultNames; ++i) t.push_back({kCompanyDefaultNameText + i, kCompanyNames[i]});
  t.push_back({kCompanyNameEastText, "%1 Eastern"});
  t.push_back({kCompanyNameWestText, "%1 Western"});
  t.push_back({kCompanyNameSouthText, "%1 Southern"});
  t.push_back({kCompanyNameNorthText, "%1 Northern"});
  t.push_back({kCompanyNameFormText, "%1 Railway"});
  t.push_back({kCompanyNameOtherFormText, "%1 Rail Road"});
  return t;
}

// note may be null. It is written when the JPEG compressor is missing; otherwise the caller's
// string stays as it was.
std::vector<DatagenItem> DatagenLooseFiles(std::string* note) {
  std::vector<DatagenItem> files;
  ArtPictureRgb splash = ArtSplashPicture();
  files.push_back({kSplashFileName, BmpEncode24(splash.rgb, splash.width, splash.height)});
  ArtPictureRgb icon = ArtIconPicture();
  files.push_back({kWindowIconFileName, BmpEncode24(icon.rgb, icon.width, icon.height)});
  char movie[64];
  // The name is formatted ahead of the branches below because both the movie file and the note
  // about leaving it out use it.
  std::snprintf(movie, sizeof movie, kMovieFileFormat, kDiscMovieName);
  files.push_back({kCreditsFileName, ArtCreditsText()});
  // Sound alone needs no picture compressor.
  for (const ArtShortMovieRow& row : kArtShortMovies) {
    // A row without video goes in even where there is no compressor; one with video is passed
    // over.
    if (row.video && !JpegAvailable()) continue;
    char name[64];
    std::snprintf(name, sizeof name, kMovieFileFormat, row.name);
    files.push_back({name, SmjpegEncode(ArtShortMovie(row.video))});
  }
  if (JpegAvailable()) {
    for (bool won : {true, false}) {
      char name[64];
      std::snprintf(name, sizeof name, kMovieFileFormat, won ? kArtScenarioWonMovie : kArtScenarioLostMovie);
      files.push_back({name, SmjpegEncode(ArtScenarioEndMovie(won))});
    }
    files.push_back({movie, SmjpegEncode(ArtMovie())});
  } else if (note) {
    *note = std::string("no JPEG compressor: ") + movie + " and the scenario end's movies left out";
  }
  return files;
}

// Files written before a failing step stay on disk; there is no rollback of the whole set.
bool DatagenWrite(const std::string& dir, std::string* error, const DatagenFilter& build) {
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot write " + what;
    return false;
  };
  // dir is the generator's own output folder; saving the pack makes dir/data.
  if (!cdv::MakeOwnFolder((dir + "/").c_str())) return fail(dir);
  // The filter reaches the pack alone: with DatagenNamesOnly the pack gets empty items, while
  // texts, loose files, maps and the tutorial are still made in full.
  if (!PackWriterSave(dir + "/data/cdv.pk2", DatagenMainPackItems(build))) return fail(dir + "/data/cdv.pk2");
  // The writer is handed error itself, so this returns without fail, which would overwrite the
  // reason.
  if (!LngWriteFile(dir + "/default2.lng", DatagenLanguageTexts(), "Cindervale English texts", error)) return false;
  std::string note;
  for (const DatagenItem& f : DatagenLooseFiles(&note)) {
    const std::string path = dir + "/" + f.name;
    // A name can carry a folder, as the movies' do, so the folder is made before the save. A
    // failure of either step is reported with the full path.
    if (!cdv::MakeOwnFolder(path.c_str()) || !cdv::SaveWholeFile(path, f.bytes)) return fail(path);
  }
  // A missing compressor does not fail the run: the note goes to stderr and the work continues.
  if (!note.empty()) std::fprintf(stderr, "cdv_datagen: %s\n", note.c_str());
  // The scenario map and the campaigns' maps, made by the game's own map code.
  std::vector<std::pair<std::string, KitMapDesc>> maps = {{KitScenarioMapPath(), KitScenarioMapDesc()}};
  // Adds kKitCampaigns * kKitCampaignScenarios maps behind the scenario map. All descriptions are
  // gathered before the first map is built.
  for (int c = 0; c < kKitCampaigns; ++c)
    for (int s = 0; s < kKitCampaignScenarios; ++s)
      maps.push_back({KitCampaignMapPath(c, s), KitCampaignMapDesc(c, s)});
  for (const auto& m : maps) {
    std::string bytes;
    // Building a map replaces the world in play, so each one is turned into bytes and saved before
    // the next is begun.
    if (!KitMapBytes(m.second, &bytes, error)) return false;
    const std::string path = dir + "/" + m.first;
    if (!cdv::MakeOwnFolder(path.c_str()) || !cdv::SaveWholeFile(path, bytes)) return fail(path);
  }
  // The tutorial's saved game, made and saved by the game's own code.
  std::string tutorial;
  if (!KitTutorialGameBytes(&tutorial, error)) return false;
  const std::string path = dir + "/" + KitTutorialGamePath();
  if (!cdv::MakeOwnFolder(path.c_str()) || !cdv::SaveWholeFile(path, tutorial)) return fail(path);
  return true;
}

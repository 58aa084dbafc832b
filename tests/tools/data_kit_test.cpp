#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "core/files.h"
#include "economy/company.h"
#include "platform/core/byteorder.h"
#include "platform/core/language.h"
#include "platform/core/pack.h"
#include "platform/core/textformat.h"
#include "scenario/events/event_firing.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/campaign/campaign.h"
#include "tests/support/game_dirs.h"
#include "tests/support/temp_dir.h"
#include "tools/lib/art_mainwin.h"
#include "tools/lib/art_sprites.h"
#include "tools/lib/art_terrain.h"
#include "tools/lib/datagen.h"
#include "tools/lib/imb_decoder.h"
#include "tools/lib/kit_map.h"
#include "tools/lib/kit_names.h"
#include "tools/lib/kit_tutorial.h"
#include "tools/lib/pack_writer.h"
#include "tools/lib/win_mainwin.h"
#include "world/buildings/building.h"
#include "world/map/map_grid.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"
#include "world/state/world_life.h"
#include "world/terrain/terrain_images.h"

namespace {

TEST(PackWriter, LayoutOfDirectoryAndData) {
  std::string pack = PackWriterBuild({{0x11223344u, "ab"}, {0x55667788u, "cde"}});
  ASSERT_EQ(pack.size(), 4u + 24u + 5u);
  const char* p = pack.data();
  EXPECT_EQ(cdv::ReadLE32(p), 2u);
  EXPECT_EQ(cdv::ReadLE32(p + 4), 0x11223344u);
  EXPECT_EQ(cdv::ReadLE32(p + 8), 0u);
  EXPECT_EQ(cdv::ReadLE32(p + 12), 2u);
  EXPECT_EQ(cdv::ReadLE32(p + 16), 0x55667788u);
  EXPECT_EQ(cdv::ReadLE32(p + 20), 2u);
  EXPECT_EQ(cdv::ReadLE32(p + 24), 3u);
  EXPECT_EQ(pack.substr(28), "abcde");
  EXPECT_EQ(PackWriterNamed("abc", "").id, 4125415494u);
  EXPECT_EQ(PackWriterNamed("abc", "", true).id, 143847u);
}

#ifdef CDV_PACK_TOOL
TEST(PackTool, BuildsTheSamePackAsTheLibrary) {
  cdv_test::TempDir dir;
  dir.Write("in/First.DAT", "first bytes");
  dir.Write("in/other", "second bytes");
  std::string cmd = std::string(CDV_PACK_TOOL) + " " + dir.File("out/t.pk2") + " " + dir.File("in/First.DAT") +
                    " --alt renamed.imb=" + dir.File("in/other");
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(dir.Read("out/t.pk2"), PackWriterBuild({PackWriterNamed("First.DAT", "first bytes"),
                                                    PackWriterNamed("renamed.imb", "second bytes", true)}));
  std::string missing = std::string(CDV_PACK_TOOL) + " " + dir.File("x.pk2") + " " + dir.File("none") + " 2>/dev/null";
  EXPECT_NE(std::system(missing.c_str()), 0);
  EXPECT_FALSE(dir.Exists("x.pk2"));
}

// Input that is no regular file is refused with a message and a failing
// status, and nothing is written; an output folder is made only when its
// parent exists.
TEST(PackTool, RefusesInputThatIsNoFileAndMakesNoFoldersAboveItsOwn) {
  cdv_test::TempDir dir;
  dir.Write("in/folder/inside", "x");
  dir.Write("in/file", "bytes");
  struct Case {
    std::string out, in, message;
  } cases[] = {
      {"a.pk2", dir.File("in/folder"), "cannot read " + dir.File("in/folder") + ": not a regular file"},
      {"b.pk2", "/dev/zero", "cannot read /dev/zero: not a regular file"},
      {"c.pk2", dir.File("in/none"), "cannot read " + dir.File("in/none") + ": missing"},
      {"deep/er/d.pk2", dir.File("in/file"), dir.File("deep/er")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    std::string cmd = std::string(CDV_PACK_TOOL) + " " + dir.File(c.out) + " " + c.in + " 2>" + dir.File("err");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_NE(dir.Read("err").find(c.message), std::string::npos) << dir.Read("err");
    EXPECT_FALSE(dir.Exists(c.out));
  }
  EXPECT_FALSE(dir.Exists("deep"));
  // Its own folder is made.
  std::string cmd = std::string(CDV_PACK_TOOL) + " " + dir.File("own/e.pk2") + " " + dir.File("in/file");
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(dir.Exists("own/e.pk2"));
}

// Past the file-size limit the tool fails with a message and leaves no
// file; the signal does not kill it.
TEST(PackTool, AWriteBeyondTheFileSizeLimitFailsCleanly) {
  cdv_test::TempDir dir;
  dir.Write("in/big", std::string(200000, 'x'));
  dir.Write("out/f.pk2", "old");
  std::string cmd = "ulimit -f 8; exec " + std::string(CDV_PACK_TOOL) + " " + dir.File("out/f.pk2") + " " +
                    dir.File("in/big") + " 2>" + dir.File("err");
  const int status = std::system(("sh -c '" + cmd + "'").c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1) << dir.Read("err");
  EXPECT_EQ(dir.Read("out/f.pk2"), "old");
}
#endif

// The generated data set is what start-up looks for: the main pack under
// "./data" of the installation directory and the English texts beside it.
TEST(Datagen, WritesADataSetTheGameOpens) {
  cdv_test::GameDirs dirs;
  std::string error;
  // Names only: this test looks items up; the art has tests of its own.
  ASSERT_TRUE(DatagenWrite(dirs.Data(), &error, DatagenNamesOnly)) << error;
  for (const char* loose : {"splash.bmp", "icon.bmp"}) {
    std::string bytes;
    EXPECT_TRUE(cdv::ReadRegularFile(dirs.Data(loose), &bytes)) << loose;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << loose;
  }
  PackOpenAll();
  EXPECT_EQ(PackOpenCount(), 1);
  // Ground-feature sets of every view rotation.
  for (const char* name : {"treoak_1.imb", "scrub__2.imb", "trecoff3.imb", "city__4.imb"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(PackHasItemNamed(name));
  }
  PackCloseAll();

  LoadLanguage();
  for (int id : {12, 2840, 2841, 2930, 2933, 2935, 2937, 2938, 2939, 2940, 2941, 3999}) {
    SCOPED_TRACE(id);
    ASSERT_LT(static_cast<uint32_t>(id), g_Language->count);
    EXPECT_NE(g_Language->texts[id], nullptr);
  }
  EXPECT_STREQ(GetText(1426), "Jan");
  EXPECT_STREQ(GetText(1437), "Dec");
  EXPECT_STREQ(GetText(1441), "January");
  EXPECT_STREQ(GetText(1452), "December");
  char text[256];
  FormatText(text, sizeof text, GetText(2937), "font1.dat", "42");
  EXPECT_STREQ(text, "The data item font1.dat (number 42) is in none of the data packs.");
  FormatText(text, sizeof text, GetText(2939), "cdv_tsc.cfg");
  EXPECT_STREQ(text, "Could not open file 'cdv_tsc.cfg'");
  // Every company a new game founds has a name: the default names fit the
  // record's 30 characters, and each name form puts the city in.
  std::set<std::string> names;
  for (int i = 0; i < kCompanyDefaultNames; ++i) {
    const std::string name = GetText(kCompanyDefaultNameText + i);
    EXPECT_FALSE(name.empty()) << i;
    EXPECT_LE(name.size(), 30u) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kCompanyDefaultNames));
  for (int id : {kCompanyNameEastText, kCompanyNameWestText, kCompanyNameSouthText, kCompanyNameNorthText,
                 kCompanyNameFormText, kCompanyNameOtherFormText}) {
    FormatText(text, sizeof text, GetText(id), "Ashby");
    EXPECT_NE(std::string(text).find("Ashby"), std::string::npos) << id;
    EXPECT_GT(std::strlen(text), std::strlen("Ashby")) << id;
  }
  FreeLanguage();
}

// Stations and their lists take their towns' names: no two towns of the
// kit's map share one.
TEST(KitMap, EveryTownHasANameOfItsOwn) {
  std::string bytes, error;
  ASSERT_TRUE(KitScenarioMapBytes(&bytes, &error)) << error;
  // Where the game finds it: reads look along the game's folders.
  cdv_test::GameDirs dirs;
  ASSERT_TRUE(dirs.PutData(KitScenarioMapPath(), bytes));
  ASSERT_TRUE(ReadGameFile(KitScenarioMapPath().c_str(), 0)) << GameFileLastError();
  std::set<std::string> names;
  const uint32_t towns = PoolUsedCount(g_CityPool);
  for (uint32_t id = PoolFirst(g_CityPool); id; id = PoolNext(g_CityPool, id)) names.insert(GetCity(id)->name);
  WorldClear();
  EXPECT_GE(towns, 9u);
  EXPECT_EQ(names.size(), towns);
}

// The tutorial's saved game, as the data set carries it, loads through the
// game's own loader as the tutorial: its map size, its first months of 1870,
// the player and one computer rival, the two landmarks the hints look for and
// its lessons as request events.
TEST(KitTutorial, ItsSavedGameLoadsAsTheTutorial) {
  std::string bytes, error;
  ASSERT_TRUE(KitTutorialGameBytes(&bytes, &error)) << error;
  cdv_test::GameDirs dirs;
  ASSERT_TRUE(dirs.PutData(KitTutorialGamePath(), bytes));
  ASSERT_TRUE(LoadGame(kTutorialGameName, 0)) << GameFileLastError();
  EXPECT_EQ(g_LoadedGame, 1);
  EXPECT_EQ(g_MapWidth, 300);
  EXPECT_EQ(g_MapHeight, 300);
  // Copies: gtest binds references, and the records are packed.
  EXPECT_EQ(static_cast<int32_t>(g_GameState.date.year), 1870);
  EXPECT_LE(static_cast<int32_t>(g_GameState.date.month), 2);
  EXPECT_EQ(static_cast<int32_t>(g_GameState.tutorial), 0);
  EXPECT_EQ(static_cast<int32_t>(g_GameFileHeader.campaign_game), 0);
  ASSERT_EQ(ActivePlayerCount(), 2u);
  EXPECT_EQ(static_cast<uint32_t>(ActivePlayerNth(0)->human), 1u);
  EXPECT_EQ(static_cast<uint32_t>(ActivePlayerNth(1)->human), 0u);
  EXPECT_EQ(g_CurrentPlayerId, static_cast<int32_t>(ActivePlayerNth(0)->id));
  EXPECT_GT(PoolUsedCount(g_CityPool), 9u);
  struct Landmark {
    uint32_t id;
    int32_t x, y;
  } const kLandmarks[] = {{138, 228, 204}, {139, 229, 209}};
  for (const Landmark& m : kLandmarks) {
    const Building* b = LiveBuilding(m.id);
    ASSERT_NE(b, nullptr) << m.id;
    EXPECT_EQ(static_cast<int32_t>(b->x), m.x) << m.id;
    EXPECT_EQ(static_cast<int32_t>(b->y), m.y) << m.id;
  }
  std::vector<std::string> lessons;
  for (uint32_t n = 0; const EventRecord* e = EventNth(n); ++n) {
    EXPECT_EQ(static_cast<uint32_t>(e->trigger_type), static_cast<uint32_t>(kTriggerRequest)) << n;
    lessons.push_back(EventTextsOfRecord(e)->texts[0]);
  }
  ASSERT_EQ(lessons.size(), 2u);
  EXPECT_EQ(lessons[0].rfind("Welcome to the tutorial", 0), 0u) << lessons[0];
  EXPECT_NE(lessons[1].find("Found your company"), std::string::npos) << lessons[1];
  WorldClear();
  // Made the same on every run.
  std::string again;
  ASSERT_TRUE(KitTutorialGameBytes(&again, &error)) << error;
  EXPECT_TRUE(again == bytes);
}

}  // namespace

// The side panel turns its layout button between frames 2-3 (tall lists)
// and 4-5 (short): each face fills the button, so its caption lies on it.
TEST(KitMainWindow, TheLayoutButtonsFacesFillTheButton) {
  const WinLayout layout = WinMainWindowLayout();
  const WinControl* button = nullptr;
  for (const WinControl& c : layout.controls)
    if (c.desc.id == 222) button = &c;
  ASSERT_NE(button, nullptr);
  const std::vector<ImbImage> faces = ArtMainWindowSet(button->image);
  ASSERT_GE(faces.size(), 6u) << button->image;
  for (int frame = 2; frame <= 5; ++frame) {
    const ImbFrame& f = faces[static_cast<size_t>(frame)].sequences.at(0).frames.at(0);
    EXPECT_EQ(f.width, static_cast<uint32_t>(button->desc.w)) << "frame " << frame;
    EXPECT_EQ(f.height, static_cast<uint32_t>(button->desc.h)) << "frame " << frame;
  }
}

// The info panel's pages draw image 0 of its background set under their
// contents (the plain page as its picture, which is hit by its pixels): the
// image is as big as each page control that names the set and draws every
// pixel of it.
TEST(KitMainWindow, TheInfoPanelsBackgroundFillsThePanel) {
  std::string bytes;
  for (const DatagenEntry& e : DatagenCatalogue())
    if (e.kind == DatagenKind::kImageSet && e.name == "brbase.imb") bytes = e.build();
  ASSERT_FALSE(bytes.empty()) << "brbase.imb is not in the kit";
  std::vector<ImbImage> set;
  std::string error;
  ASSERT_TRUE(ImbDecode(bytes, &set, &error)) << error;
  ASSERT_FALSE(set.empty());
  ASSERT_FALSE(set[0].sequences.empty());
  ASSERT_FALSE(set[0].sequences[0].frames.empty());
  const ImbFrame& f = set[0].sequences[0].frames[0];
  int pages = 0;
  for (const WinControl& c : WinMainWindowLayout().controls) {
    if (c.image != "brbase.imb") continue;
    ++pages;
    EXPECT_EQ(f.x, 0);
    EXPECT_EQ(f.y, 0);
    EXPECT_EQ(f.width, static_cast<uint32_t>(c.desc.w)) << c.desc.id;
    EXPECT_EQ(f.height, static_cast<uint32_t>(c.desc.h)) << c.desc.id;
  }
  EXPECT_GE(pages, 2);  // the plain page and the followed one
  // Drawn on black and on white alike: no pixel left clear.
  const std::vector<uint8_t> colours(768, 128);
  const uint8_t tint[3] = {0, 0, 0};
  RgbPicture dark(static_cast<int>(f.width), static_cast<int>(f.height)),
      light(static_cast<int>(f.width), static_cast<int>(f.height));
  std::fill(light.rgb.begin(), light.rgb.end(), 255);
  ASSERT_TRUE(ImbDrawFrame(f, colours, tint, 0, 0, &dark));
  ASSERT_TRUE(ImbDrawFrame(f, colours, tint, 0, 0, &light));
  EXPECT_TRUE(dark.rgb == light.rgb);
}

// Every logo slot's file holds that slot's logo, also a file another table
// of the kit names (slot 0's is a shared set as well).
TEST(KitLogos, EachSlotsFileHoldsItsLogo) {
  const std::vector<std::string> names = KitLogoSets();
  std::map<std::string, std::string> built;
  for (const DatagenEntry& e : DatagenCatalogue())
    if (e.kind == DatagenKind::kImageSet && e.name.rfind("brlogo", 0) == 0) built[e.name] = e.build();
  for (size_t slot = 0; slot < names.size(); ++slot) {
    ASSERT_TRUE(built.count(names[slot])) << names[slot];
    EXPECT_TRUE(built[names[slot]] == ImbEncode(ArtLogoSet(static_cast<int>(slot)))) << names[slot];
  }
}

// Every track picture keeps its bed in the frame drawn at each zoom: a
// plain square the rasterizer can use there, with drawn texels wherever
// the full-size picture has any.
TEST(KitTrack, EveryPictureKeepsItsBedAtEveryZoom) {
  const std::vector<ArtSet> sets = ArtTerrainSets({kTrackImageName, kDoubleTrackImageName});
  ASSERT_EQ(sets.size(), 2u);
  for (const ArtSet& set : sets)
    for (size_t i = 0; i < set.images.size(); ++i) {
      const ImbImage& image = set.images[i];
      auto frameAt = [&image](int level) -> const ImbFrame& {
        return image.sequences[static_cast<size_t>(image.sequenceIndex[level][0])].frames[0];
      };
      auto drawn = [](const ImbFrame& f) {
        return std::count_if(f.data.begin(), f.data.end(), [](char c) { return c != 0; });
      };
      if (drawn(frameAt(0)) == 0) continue;  // a frame number the world never draws
      for (int level = 1; level < 6; ++level) {
        const ImbFrame& f = frameAt(level);
        ASSERT_LE(f.level, static_cast<uint32_t>(level));
        ASSERT_EQ(f.width, 64u >> f.level);
        EXPECT_GT(drawn(f), 0) << set.name << " picture " << i << " level " << level;
      }
    }
}

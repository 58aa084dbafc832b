// The file requester: which files it offers (the folder rule, player
// ranges, campaign files, names the loader would refuse, damaged and old
// files), their order, the searches by title, checksum and default map, and
// the window played as a player plays it: a name typed and saved, a file
// picked and loaded, a refused name answered in place, a cancel, the year
// steps and the size note.
#include "screens/files/file_requester.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "net/lobby_files.h"
#include "platform/core/language.h"
#include "scenario/files/game_file_header_read.h"
#include "screens/files/file_menu.h"
#include "tests/scenario/legacy/legacy_writer.h"
#include "tests/screens/files/file_screens_world.h"
#include "tests/support/list_bar.h"
#include "tests/support/world_hash.h"
#include "world/state/game_messages.h"
#include "world/state/game_state.h"
#include "world/state/selections.h"

namespace {

using cdv_test::ControlText;
using cdv_test::PlayerScript;

class FileRequester : public cdv_test::FileScreens {};

std::vector<std::string> ListedNames(int mode) {
  std::vector<std::string> out;
  for (const RequesterEntry& e : BuildFileList(mode)) out.push_back(e.file_name);
  return out;
}

TEST_F(FileRequester, FolderRule) {
  const struct {
    const char* name;
    const char* folder;
  } cases[] = {{"a.MaP", "maps"}, {"a.mp2", "maps"}, {"a.map", "maps"}, {"a.gm2", "games"},
               {"a.gam", "games"}, {"ap", "maps"},   {"a.pz", "maps"},  {"a", "games"}};
  for (const auto& c : cases) EXPECT_STREQ(GameFileFolder(c.name), c.folder) << c.name;
  SaveAsMap("Hills");
  ASSERT_EQ(std::rename(MapPath("Hills").c_str(), MapPath("Hills", ".MaP").c_str()), 0);
  Save("Run");
  EXPECT_TRUE(GameFileExists("Hills.MaP", 1, 0));
  EXPECT_TRUE(GameFileExists("Run.gm2", 1, 0));
  EXPECT_TRUE(GameFileExists("games/Run.gm2", 0, 0));
  EXPECT_FALSE(GameFileExists("Run.gm2", 0, 0));
  EXPECT_FALSE(GameFileExists("Hills.gm2", 1, 0));
  for (const char* unsafe : {"../games/Run.gm2", "/etc/passwd", "games/Run.gm2"})
    EXPECT_FALSE(GameFileExists(unsafe, 1, 0)) << unsafe;
}

// Which saves each mode offers: a game for one or two network players, a
// campaign save, and maps (whose player range the editor does not look at).
TEST_F(FileRequester, AcceptanceByPlayersAndCampaign) {
  GameFileHeader h{};
  h.valid = 1;
  h.player_limits[2] = 1;
  h.player_limits[3] = 2;
  const struct {
    int players;
    uint8_t campaign;
    int mode;
    bool listed;
  } cases[] = {
      {0, 0, kRequesterLoadGame, true},       {2, 0, kRequesterLoadGame, true},
      {3, 0, kRequesterLoadGame, false},      {3, 0, kRequesterSetupMaps, true},
      {3, 0, kRequesterEditorMap, true},      {1, 0, kRequesterCampaignLoad, false},
      {1, 1, kRequesterCampaignLoad, true},   {1, 1, kRequesterCampaignSave, true},
      {1, 1, kRequesterSaveGame, false},      {1, 1, kRequesterLoadGame, false},
      {1, 1, kRequesterSetupGames, false},    {1, 1, kRequesterSetupScenarios, false},
      {1, 1, kRequesterSetupNetGames, false}, {1, 1, kRequesterSetupMaps, true},
      {1, 1, kRequesterEditorMap, true},
  };
  for (const auto& c : cases) {
    Players(c.players);
    h.campaign_game = c.campaign;
    EXPECT_EQ(FileEntryAcceptable(h, c.mode), c.listed) << c.players << " players, campaign " << int{c.campaign}
                                                        << ", mode " << c.mode;
  }
  h.valid = 0;
  EXPECT_FALSE(FileEntryAcceptable(h, kRequesterEditorMap));
  // The same rules on saved files.
  Players(0);
  Save("Pair", 1, 2);
  Save("Campaign run");
  Put8(GamePath("Campaign run"), 34556, 1);
  EXPECT_EQ(ListedNames(kRequesterLoadGame), std::vector<std::string>{"Pair"});
  EXPECT_EQ(ListedNames(kRequesterCampaignLoad), std::vector<std::string>{"Campaign run"});
  Players(3);
  EXPECT_TRUE(ListedNames(kRequesterLoadGame).empty());
}

// Titles sort ignoring case, equal titles in the order listed; a file the
// loader would not open, or cannot read, is not offered.
TEST_F(FileRequester, OrderAndWhatIsLeftOut) {
  Save("b2");
  Save("b1");
  Save("a1");
  PutText(GamePath("b2"), 4, "beta");
  PutText(GamePath("b1"), 4, "Alpha");
  PutText(GamePath("a1"), 4, "beta");
  // Written by hand or by other programs: the game never lists these.
  const std::vector<uint8_t> bytes = Bytes(GamePath("a1"));
  ASSERT_FALSE(bytes.empty());
  for (const char* other : {".hidden.gm2", "notes.gmx", "0123456789012345678901234567890.gm2"})
    ASSERT_TRUE(cdv::SaveWholeFile(ui_->dirs().Prefs(std::string("games/") + other), bytes.data(), bytes.size()));
  ASSERT_TRUE(cdv::SaveWholeFile(GamePath("cut"), bytes.data(), 5000));
  std::vector<uint8_t> newer = bytes;
  cdv::WriteLE32(newer.data(), kGameFileVersion + 1);
  ASSERT_TRUE(cdv::SaveWholeFile(GamePath("newer"), newer.data(), newer.size()));
  ASSERT_TRUE(cdv::SaveWholeFile(GamePath("empty"), "", 0));
  const std::vector<RequesterEntry> list = BuildFileList(kRequesterLoadGame);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[0].header.name, "Alpha");
  EXPECT_STREQ(list[1].file_name, "a1");
  EXPECT_STREQ(list[2].file_name, "b2");
  // A name in two folders is the file the loader opens: listed once.
  ASSERT_TRUE(cdv::MakeOwnFolder(ui_->dirs().Data("games/x.gm2").c_str()));
  ASSERT_TRUE(cdv::SaveWholeFile(ui_->dirs().Data("games/b1.gm2"), bytes.data(), bytes.size()));
  EXPECT_EQ(BuildFileList(kRequesterLoadGame).size(), 3u);
}

// Header texts end within their fields, whatever the file holds there.
TEST_F(FileRequester, TextsAreCutAtTheirFields) {
  Save("Long");
  const std::string fill(400, 'x');
  PutBytes(GamePath("Long"), 4, fill.data(), 31);
  PutBytes(GamePath("Long"), 602, fill.data(), 301);
  GameFileHeader h{};
  ASSERT_TRUE(ReadFileHeader("Long.gm2", &h));
  EXPECT_EQ(std::string(h.name), std::string(30, 'x'));
  EXPECT_EQ(std::string(h.description), std::string(300, 'x'));
}

// An old-layout save is listed with its flags where the current layout has
// them.
TEST_F(FileRequester, OldLayoutIsListedWithItsFlags) {
  Save("Now");
  std::vector<uint8_t> current = Bytes(GamePath("Now"));
  ASSERT_FALSE(current.empty());
  const cdv_test::LegacyFile old = cdv_test::WriteLegacyFile(current, 9020, g_MapWidth, g_MapHeight);
  ASSERT_TRUE(cdv::SaveWholeFile(GamePath("Then", ".gam"), old.bytes.data(), old.bytes.size()));
  std::remove(GamePath("Now").c_str());
  const std::vector<RequesterEntry> list = BuildFileList(kRequesterLoadGame);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_STREQ(list[0].file_name, "Then");
  EXPECT_STREQ(list[0].header.name, "Now");
  EXPECT_EQ(list[0].header.valid, 1);
  EXPECT_EQ(list[0].header.campaign_game, 0);
  EXPECT_EQ(uint32_t{list[0].header.version}, kGameFileVersion);
  EXPECT_EQ(uint32_t{list[0].header.player_limits[3]}, 2u);
}

TEST_F(FileRequester, SearchesByTitleAndChecksum) {
  Save("Spring");
  const uint32_t spring = GameFileLastHash();
  Save("Autumn");
  const uint32_t autumn = GameFileLastHash();
  ASSERT_NE(spring, autumn);
  EXPECT_EQ(FindFileByTitle("SPRING", 1), "Spring");
  EXPECT_EQ(FindFileByTitle("Winter", 1), "");
  EXPECT_EQ(FindFileByTitle("Spring", 0), "");
  std::string name;
  ASSERT_FALSE((name = FindGameFileByChecksum(autumn, 1)).empty());
  EXPECT_EQ(name, "Autumn");
  ASSERT_FALSE((name = FindGameFileByChecksum(spring, 1)).empty());
  EXPECT_EQ(name, "Spring");
  EXPECT_EQ(FindGameFileByChecksum(spring ^ 1, 1), "");
  EXPECT_EQ(FindGameFileByChecksum(spring, 0), "");
}

// Text 98's map (".mp2" before ".map"), else the first acceptable ".mp2",
// then ".map".
TEST_F(FileRequester, DefaultScenarioMap) {
  EXPECT_EQ(FindDefaultScenarioMap(), "");
  SaveAsMap("Zed", ".map");
  EXPECT_EQ(FindDefaultScenarioMap(), "Zed");
  SaveAsMap("Yarrow");
  EXPECT_EQ(FindDefaultScenarioMap(), "Yarrow");
  const std::string base = GetText(98);
  SaveAsMap(base, ".map");
  EXPECT_EQ(FindDefaultScenarioMap(), base);
  SaveAsMap(base);
  Put8(MapPath(base), 34557, 0);  // the ".mp2" is the one looked at, and it is not listed
  EXPECT_EQ(FindDefaultScenarioMap(), "Yarrow");
}

// The editor's save asks for the map's name in the words of any save, not
// of a game's.
TEST_F(FileRequester, SavingAMapAsksForANameNotAGames) {
  g_MapEditorFlag = 1;
  std::string prompt;
  PlayerScript p;
  p.Until([] { return Open(kFileList); })
      .Do([&] {
        const Control* name = UiFindControl(kFileName);
        prompt = name && name->statusText ? name->statusText : "";
      })
      .Click(kFileClose);
  MenuSaveGame();
  ASSERT_TRUE(p.Run());
  g_MapEditorFlag = 0;
  EXPECT_EQ(prompt, GetText(2345));
  EXPECT_EQ(prompt.find("game"), std::string::npos) << prompt;
}

// Saving: the name field starts with text 29 and nothing chosen; a name the
// saver would refuse is answered in the requester, which stays open; the
// typed name is saved.
TEST_F(FileRequester, TypedNameIsSavedAndARefusedOneAnsweredInPlace) {
  Save("Old one");
  std::memset(g_GameFileHeader.name, 0, sizeof g_GameFileHeader.name);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Until([] { return Open(kFileList); })
      .Do([] {
        EXPECT_EQ(Selected(kFileList), -1);
        EXPECT_EQ(ControlText(kFileName), GetText(29));
        EXPECT_TRUE(Active(kFileAccept));
      })
      .Click(kFileName)
      .Type(".secret")
      .Key(13)
      .Do([] { EXPECT_TRUE(Open(kFileList)); })
      .Click(kFileName)
      .Type("Second line")
      .Key(13);
  MenuSaveGame();
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find(".secret"), std::string::npos);
  EXPECT_FALSE(Open(kFileList));
  GameFileHeader h{};
  ASSERT_TRUE(ReadFileHeader("Second line.gm2", &h));
  EXPECT_STREQ(h.name, "Second line");
  EXPECT_FALSE(GameFileExists(".secret.gm2", 1, 0));
}

// How the name being typed ends decides what is saved: Return and a press
// on either OK save the name at once, the press on Cancel closes without a
// file, Escape keeps the requester open with nothing written.
TEST_F(FileRequester, TheNameBeingTypedIsSavedByReturnOrTheFirstPressOnOk) {
  const struct {
    const char* name;
    uint32_t key;     // ends the edit when not 0
    uint32_t button;  // pressed while the edit runs when not 0
    bool saved;
    bool leftOpen;
  } cases[] = {
      {"By return", 13, 0, true, false},
      {"By ok", 0, kFileAccept, true, false},
      {"By other ok", 0, kFileAcceptOther, true, false},
      {"By cancel", 0, kFileClose, false, false},
      {"By escape", 27, 0, false, true},
  };
  for (const auto& c : cases) {
    std::memset(g_GameFileHeader.name, 0, sizeof g_GameFileHeader.name);
    bool leftOpen = false;
    PlayerScript p;
    p.Until([] { return Open(kFileList); }).Click(kFileName).Type(c.name);
    if (c.key) p.Key(c.key);
    if (c.button) p.Click(c.button);
    p.Do([&] {
      // Still open: closed here, so that the case fails rather than waits.
      leftOpen = Open(kFileList);
      int x = 0, y = 0;
      if (leftOpen && cdv_test::ControlCentre(kFileClose, &x, &y)) PlayerScript::ClickAt(x, y, 1);
    });
    MenuSaveGame();
    ASSERT_TRUE(p.Run()) << c.name;
    EXPECT_FALSE(Open(kFileList)) << c.name;
    EXPECT_EQ(leftOpen, c.leftOpen) << c.name;
    EXPECT_EQ(GameFileExists((std::string(c.name) + ".gm2").c_str(), 1, 0), c.saved) << c.name;
  }
}

// A name of spaces only is answered in the requester as a refused one is,
// and nothing is written: its row would be blank in every list.
TEST_F(FileRequester, ABlankNameIsAnsweredInPlace) {
  Save("Old one");
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Until([] { return Open(kFileList); })
      .Click(kFileName)
      .Type("   ")
      .Key(13)
      .Do([] { EXPECT_TRUE(Open(kFileList)); })
      .Click(kFileClose);
  MenuSaveGame();
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(p.boxes().size(), 1u);
  EXPECT_NE(p.boxes()[0].find("spaces"), std::string::npos) << p.boxes()[0];
  EXPECT_EQ(ListedNames(kRequesterLoadGame), std::vector<std::string>{"Old one"});
}

// A copy of a save kept under another file name carries the same title:
// saving the game again offers the game's own file, never the copy, which
// stays as it was.
TEST_F(FileRequester, SavingAgainOffersTheGamesOwnFileNotACopy) {
  Save("Alpha");
  const std::vector<uint8_t> copy = Bytes(GamePath("Alpha"));
  ASSERT_TRUE(cdv::SaveWholeFile(GamePath("Alpha-old"), copy.data(), copy.size()));
  g_GameState.loads_this_year = 5;
  PlayerScript p;
  p.Until([] { return Open(kFileList); })
      .Do([] {
        EXPECT_EQ(Selected(kFileList), 0);
        EXPECT_EQ(ControlText(kFileName), "Alpha");
      })
      .Click(kFileAccept);
  MenuSaveGame();
  ASSERT_TRUE(p.Run());
  EXPECT_STREQ(g_GameFileHeader.name, "Alpha");
  EXPECT_EQ(Bytes(GamePath("Alpha-old")), copy);
  EXPECT_NE(Bytes(GamePath("Alpha")), copy);
}

// Loading: the file picked is loaded; cancel loads nothing.
TEST_F(FileRequester, PickedFileLoadsAndCancelKeepsTheGame) {
  g_GameState.loads_this_year = 7;
  Save("Alpha");
  g_GameState.loads_this_year = 9;
  Save("beta");
  {
    PlayerScript p;
    p.Until([] { return Open(kFileList); })
        .Do([] { EXPECT_EQ(Selected(kFileList), 1); })  // the game loaded now: "beta"
        .Click(kFileClose);
    MenuLoadGame();
    ASSERT_TRUE(p.Run());
    // The world ran on under the requester; the game is the one it was.
    EXPECT_STREQ(g_GameFileHeader.name, "beta");
    EXPECT_EQ(uint32_t{g_GameState.loads_this_year}, 9u);
  }
  PlayerScript p;
  p.Until([] { return Open(kFileList); });
  ClickRow(p, kFileList, 0).Do([] { EXPECT_EQ(ControlText(kFileName), "Alpha"); }).Click(kFileAccept);
  MenuLoadGame();
  ASSERT_TRUE(p.Run());
  EXPECT_STREQ(g_GameFileHeader.name, "Alpha");
  EXPECT_EQ(uint32_t{g_GameState.loads_this_year}, 7u);
}

// The repeat key repeats the game's last message, and after a load says that
// the loaded game has none: never a message of the game played before.
TEST_F(FileRequester, AfterALoadTheRepeatKeyHasNothingOfTheGameBefore) {
  Save("Alpha");
  const std::string before = "The bridge at Ashford is open.";
  QueueGameMessage(before.c_str(), 0, -1, -1, -1, -1);
  {
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Until([] { return g_GameMessageHead == nullptr && ModalDepth == 0; }).Key('d', 4);
    ASSERT_TRUE(p.Run());
    EXPECT_EQ(p.boxes(), (std::vector<std::string>{before, before}));
  }
  {
    PlayerScript p;
    p.Until([] { return Open(kFileList); });
    ClickRow(p, kFileList, 0).Click(kFileAccept);
    MenuLoadGame();
    ASSERT_TRUE(p.Run());
    ASSERT_STREQ(g_GameFileHeader.name, "Alpha");
  }
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Key('d', 4);
  ASSERT_TRUE(p.Run());
  EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(2246)});
}

// The picture: the list, the chosen file's thumbnail, size and description.
TEST_F(FileRequester, Picture) {
  GameFileHeader& h = g_GameFileHeader;
  std::snprintf(h.description, sizeof h.description, "%s", "A valley of two towns and a river.");
  Save("Valley run");
  std::memset(h.description, 0, sizeof h.description);
  Save("Another");
  // A thumbnail of bands, so that its place and colours show.
  for (int y = 0; y < kFileThumbnailSide; ++y)
    for (int x = 0; x < kFileThumbnailSide; ++x)
      Put16(GamePath("Valley run"), 903 + 2 * (y * kFileThumbnailSide + x),
            static_cast<uint16_t>(((x / 20) * 5) << 10 | ((y / 20) * 5) << 5 | 16));
  Put16(GamePath("Valley run"), 561, 400);
  Put16(GamePath("Valley run"), 563, 320);
  std::snprintf(h.name, sizeof h.name, "%s", "Valley run");
  // In 16-bit colour, then on an 8-bit screen.
  for (const char* picture : {"file_requester", "file_requester_8bit"}) {
    SCOPED_TRACE(picture);
    if (std::string(picture) == "file_requester_8bit") {
      cdv_test::UseEightBitScreen();
      FillBox(&ScreenBitmap, 0, 0, 1024, 768, Rgb5ToPixel(4, 6, 8), 0, 0, 0, 0, 0);
    }
    PlayerScript p;
    p.Until([] { return Open(kFileList); })
        .Do([] {
          EXPECT_EQ(Selected(kFileList), 1);
          EXPECT_NE(ControlText(kFileSize).find("400"), std::string::npos);
        })
        .Picture(picture)
        .Click(kFileClose);
    FileRequesterRun(kRequesterLoadGame, nullptr, nullptr);
    ASSERT_TRUE(p.Run());
  }
}

// A page of rows lies inside the list's box: the last row of a long list
// is not cut by its lower edge.
TEST_F(FileRequester, APageOfRowsFitsInTheList) {
  for (int i = 0; i < 20; ++i) Save("Run " + std::to_string(10 + i));
  uint32_t bottom = 0, rows = 0, height = 0;
  PlayerScript p;
  p.Until([] { return Open(kFileList); })
      .Do([&] {
        const ListBox* l = static_cast<const ListBox*>(UiFindControl(kFileList));
        const ListBoxSettings& s = l->s;
        rows = s.rowsPerPage;
        bottom = s.rowsTop + rows * (s.rowH + s.rowGap) - s.rowGap;
        height = static_cast<uint32_t>(l->h);
        // More files than rows: the bar shows, as high as the list.
        ASSERT_TRUE(l->bar);
        EXPECT_TRUE(ControlIsVisible(l->bar));
        cdv_test::ExpectBarFitsList(l->id);
      })
      .Picture("file_requester_many_files")
      .Click(kFileClose);
  MenuLoadGame();
  ASSERT_TRUE(p.Run());
  EXPECT_GE(rows, 10u);
  EXPECT_LE(bottom, height);
}

// The map size shows text 2343, and text 2344 from 128000 cells, up to the
// largest size a header can state (whose cell count passes 32 bits).
TEST_F(FileRequester, LargeMapNote) {
  const struct {
    const char* name;
    uint16_t w, h;
    const char* shown;
    bool note;
  } cases[] = {{"Narrow", 399, 320, "399", false}, {"Vast", 65535, 65535, "65,535", true}, {"Wide", 400, 320, "400", true}};
  for (const auto& c : cases) {
    Save(c.name);
    Put16(GamePath(c.name), 561, c.w);
    Put16(GamePath(c.name), 563, c.h);
  }
  const std::string note = std::string(GetText(2344)).substr(0, 8);
  PlayerScript p;
  p.Until([] { return Open(kFileList); });
  for (int row = 0; row < 3; ++row)
    ClickRow(p, kFileList, row).Do([&c = cases[row], note] {
      EXPECT_NE(ControlText(kFileSize).find(c.shown), std::string::npos) << c.name;
      EXPECT_EQ(ControlText(kFileSize).find(note) != std::string::npos, c.note) << c.name;
    });
  p.Click(kFileClose);
  EXPECT_EQ(FileRequesterRun(kRequesterLoadGame, nullptr, nullptr), 0);
  ASSERT_TRUE(p.Run());
}

}  // namespace

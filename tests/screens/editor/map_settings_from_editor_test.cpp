// The map settings dialog reached as a map maker reaches it: the editor's
// tool bar button, a change on a page, OK, and the saved map carries it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_dialog.h"
#include "screens/main/status_bar.h"
#include "tests/screens/editor/map_settings_fixture.h"
#include "tests/screens/main/main_screen_game.h"

namespace {

using cdv_test::PlayerScript;

// Built on the main screen's fixture, not on MapSettingsGame, because the dialog has to be reached
// through the tool bar.
class EditorMapSettings : public cdv_test::MainScreenGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = cdv_test::MainWindowItems();
    // The dialog's art comes on top of the main window's items; a page used here that needs more
    // art needs its name added to this list.
    for (const char* n : {"mapset.win", "mapset.imb", "trainbuy.imb", "trndbut.imb", "horsb_2.imb", "eventset.imb",
                          "buttu61m.raw", "buttd61m.raw", "scrol61m.raw", "scro261m.raw"})
      items.push_back(n);
    return items;
  }
};

TEST_F(EditorMapSettings, TheToolBarButtonOpensItAndTheSavedMapCarriesTheChange) {
  SetMainScreenEditorMode(1);
  PlayerScript p;
  p.Click(211).Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; });
  cdv_test::MapSettingsGame::TypeInto(p, 33509, "1875");
  // Waits for the dialog to be gone, so that the save below sees the header as OK left it.
  p.Click(kMapSettingsOk).Until([] { return ModalDepth == 0 && g_MapSettings.window == nullptr; });
  ASSERT_TRUE(p.Run());
  SetMainScreenEditorMode(0);
  ASSERT_TRUE(SaveMap("editor"));
  std::ifstream in(ui_->dirs().Prefs("maps/editor.mp2"), std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(file.size(), sizeof(GameFileHeader));
  // The year is stored low byte first: 1875 is 7 * 256 + 83, so 83 stands at 34185 and 7 at 34186.
  EXPECT_EQ(file[34185] | file[34186] << 8, 1875);
}

}  // namespace

// The map settings dialog played by script on a headless game: the kit's
// layout and art of the dialog, the header of the new world.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_dialog.h"
#include "tests/support/headless_game.h"
#include "tools/lib/art_ui.h"
#include "ui/controls/list_box.h"
#include "ui/ui_manager.h"

namespace cdv_test {

class MapSettingsGame : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MessageBoxItems();
    for (const char* n : {"mapset.win", "mapset.imb", "trainbuy.imb", "trndbut.imb", "horsb_2.imb", "kitbutt.imb",
                          "kitscrl.imb", "kitlist.imb", "eventset.imb", "tbbuillb.imb", "eventset.win",
                          "tbeffelb.imb", "horsb_1.imb", "buttu61m.raw", "buttd61m.raw", "scrol61m.raw",
                          "scro261m.raw"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);  // the bars made to their lists
    return items;
  }

 public:
  // Waits for the dialog, then clicks the page list's row of page p.
  static void ShowPage(PlayerScript& p, int page) {
    p.Until([] { return g_MapSettings.window != nullptr && ModalDepth == 1; }).Do([page] {
      ListBox* list = static_cast<ListBox*>(UiFindControl(kMapSettingsPageList));
      ASSERT_NE(list, nullptr);
      for (size_t row = 0; row < list->ids.size(); ++row)
        if (list->ids[row] == page) {
          const int x = list->window->x + list->x + 6 + static_cast<int>(list->s.rowW) / 2;
          const int y = list->window->y + list->y + static_cast<int>(list->s.rowsTop) +
                        static_cast<int>(row) * static_cast<int>(list->s.rowH + list->s.rowGap) +
                        static_cast<int>(list->s.rowH) / 2;
          PlayerScript::ClickAt(x, y, 1);
        }
    });
  }
  // Clicks row `row` of a list (it must be on the list's page).
  static void ClickRow(uint32_t id, int row) {
    ListBox* list = static_cast<ListBox*>(UiFindControl(static_cast<int32_t>(id)));
    ASSERT_NE(list, nullptr);
    const int x = list->window->x + list->x + static_cast<int>(list->s.rowsLeft) + 40;
    const int y = list->window->y + list->y + static_cast<int>(list->s.rowsTop) +
                  (row - list->top) * static_cast<int>(list->s.rowH + list->s.rowGap) +
                  static_cast<int>(list->s.rowH) / 2;
    PlayerScript::ClickAt(x, y, 1);
  }
  // Clicks a field, clears it, types the text and presses Enter.
  static void TypeInto(PlayerScript& p, uint32_t id, const std::string& text) {
    p.Click(static_cast<int32_t>(id)).Key('u', 4).Type(text).Key(13);
  }
  // The header's bytes, for comparing.
  static std::vector<uint8_t> HeaderBytes() {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&g_GameFileHeader);
    return std::vector<uint8_t>(b, b + sizeof g_GameFileHeader);
  }
};

}  // namespace cdv_test

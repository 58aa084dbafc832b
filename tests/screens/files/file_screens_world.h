// The headless game of the file screens: the kit's requester and menu
// layouts with the control kit's art, files saved by the game itself into
// the temporary preferences folder (uncompressed, so that a test can set a
// header field the way another game or version would have written it), and
// the requester or menu run from the test body while a player script feeds
// its input through the real message loop.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "net/net_players.h"
#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "platform/port/jorv_config.h"
#include "scenario/files/game_file.h"
#include "scenario/files/saving.h"
#include "scenario/game_file_header.h"
#include "tests/support/headless_game.h"
#include "tools/lib/art_ui.h"
#include "ui/controls/list_box.h"
#include "ui/controls/scroll_bar.h"

namespace cdv_test {

class FileScreens : public HeadlessGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MessageBoxItems();
    for (const char* n : {"filerq.win", "fileopt.win", "filewin.imb", "kitbutt.imb", "kitscrl.imb", "kitlist.imb",
                          "defaul4.pal", "rgbto84.dat", "defaul5.pal", "rgbto85.dat", "defaul6.pal", "rgbto86.dat"})
      items.push_back(n);
    for (const std::string& n : ArtBarSetNames()) items.push_back(n);
    return items;
  }
  void SetUp() override {
    HeadlessGame::SetUp();
    jorv_insertconfig("compress", "0");
    std::memset(&g_GameFileHeader, 0, sizeof g_GameFileHeader);
    std::memset(&g_GameOptions, 0, sizeof g_GameOptions);
  }
  void TearDown() override {
    NetClearPlayers();
    FileSlotsCloseAll();
    jorv_remove_config("compress");
    HeadlessGame::TearDown();
  }
  // Where a saved game or map of that name is written.
  std::string GamePath(const std::string& name, const char* ext = ".gm2") const {
    return ui_->dirs().Prefs("games/" + name + ext);
  }
  std::string MapPath(const std::string& name, const char* ext = ".mp2") const {
    return ui_->dirs().Prefs("maps/" + name + ext);
  }
  // A game saved as the player saves one, then its header as a game that
  // allows one or two players (the current world has none).
  void Save(const std::string& name, uint32_t least = 1, uint32_t most = 2) {
    ASSERT_TRUE(SaveGame(name.c_str(), 0)) << name;
    Put32(GamePath(name), 344, least);
    Put32(GamePath(name), 348, most);
  }
  void SaveAsMap(const std::string& name, const char* ext = ".mp2") {
    ASSERT_TRUE(SaveMap(name.c_str())) << name;
    if (std::string(ext) != ".mp2") {
      ASSERT_EQ(std::rename(MapPath(name).c_str(), MapPath(name, ext).c_str()), 0);
    }
    Put32(MapPath(name, ext), 344, 1);
    Put32(MapPath(name, ext), 348, 4);
  }
  static void PutBytes(const std::string& path, size_t at, const void* bytes, size_t n) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good()) << path;
    f.seekp(static_cast<std::streamoff>(at));
    f.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
  }
  static void Put32(const std::string& path, size_t at, uint32_t v) {
    uint8_t b[4];
    cdv::WriteLE32(b, v);
    PutBytes(path, at, b, 4);
  }
  static void Put16(const std::string& path, size_t at, uint16_t v) {
    const uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    PutBytes(path, at, b, 2);
  }
  static void Put8(const std::string& path, size_t at, uint8_t v) { PutBytes(path, at, &v, 1); }
  static void PutText(const std::string& path, size_t at, const std::string& text) {
    PutBytes(path, at, text.c_str(), text.size() + 1);
  }
  static std::vector<uint8_t> Bytes(const std::string& path) {
    std::string s;
    if (!cdv::ReadRegularFile(path, &s)) return {};
    return std::vector<uint8_t>(s.begin(), s.end());
  }
  // Network players present: n records with ids 1..n.
  static void Players(int n) {
    NetClearPlayers();
    for (int i = 1; i <= n; ++i) {
      uint8_t record[kNetPlayerSize] = {};
      const uint32_t id = static_cast<uint32_t>(i);
      std::memcpy(record, &id, 4);
      NetAddPlayer(record);
    }
  }
  static bool Open(uint32_t id) { return UiFindControl(static_cast<int32_t>(id)) != nullptr; }
  static int32_t Rows(uint32_t id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    return c ? static_cast<int32_t>(static_cast<const ListBox*>(c)->ids.size()) : -1;
  }
  static std::vector<std::string> Titles(uint32_t id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    std::vector<std::string> out;
    if (!c) return out;
    const ListBox* l = static_cast<const ListBox*>(c);
    for (size_t i = 0; i < l->ids.size(); ++i) out.push_back(l->texts[i] ? l->texts[i] : "");
    return out;
  }
  static int32_t Selected(uint32_t id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    return c ? static_cast<const ListBox*>(c)->selected : -2;
  }
  static bool Active(uint32_t id) {
    const Control* c = UiFindControl(static_cast<int32_t>(id));
    return c && (c->state & kStateActive);
  }
  // A click on row n of a list (its rows start 4 pixels in, 20 apart).
  static PlayerScript& ClickRow(PlayerScript& p, uint32_t list, int row, int times = 1) {
    return p.Do([list, row, times] {
      const Control* c = UiFindControl(static_cast<int32_t>(list));
      if (!c) {
        ADD_FAILURE() << "no list " << list;
        return;
      }
      const int x = c->window->x + c->x + 20, y = c->window->y + c->y + 4 + 20 * row + 8;
      for (int k = 0; k < times; ++k) PlayerScript::ClickAt(x, y, 1);
    });
  }
};

}  // namespace cdv_test

// The pages of the map settings dialog over world records and catalogues:
// events, players, the switch lists, building kinds, the custom industry
// and the outlaws, each driven as a map maker does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "economy/character_table.h"
#include "economy/player.h"
#include "platform/core/image_list.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "scenario/events/event_record.h"
#include "scenario/events/event_texts.h"
#include "scenario/game_file_header.h"
#include "screens/editor/map_settings_dialog.h"
#include "screens/editor/map_settings_pages.h"
#include "sim/trains/engine_model.h"
#include "world/buildings/production_table.h"
#include "tests/screens/editor/map_settings_fixture.h"
#include "tests/support/list_bar.h"
#include "ui/controls/button.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/controls/scroll_bar.h"
#include "ui/controls/toggle_button.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

using cdv_test::ControlText;
using cdv_test::PlayerScript;

// Two players stand in the pool before each test, and the first is the current one. Tests that
// count players start from these two.
class MapSettingsPages : public cdv_test::MapSettingsGame {
 protected:
  std::vector<std::string> Items() const override {
    std::vector<std::string> items = MapSettingsGame::Items();
    for (const char* n : {"port_56.imb", "bpbuildi.imb", "tbmaplb.imb", "kittogl.imb"}) items.push_back(n);
    return items;
  }
  void SetUp() override {
    MapSettingsGame::SetUp();
    // The order matters: row 3 of the character table becomes players_[0] and row 7 players_[1].
    // The players page is expected to list them in the same order, the first as "0) " and the name
    // of row 3.
    for (int row : {3, 7}) {
      const uint32_t id = PlayerCreate(g_CharacterTable[row].portrait, GetText(g_CharacterTable[row].name_text),
                                       nullptr, static_cast<int8_t>(row));
      players_.push_back(id);
    }
    SetCurrentPlayer(static_cast<int32_t>(players_[0]));
  }

 public:
  std::vector<uint32_t> players_;
  // Runs the dialog with the script, closed by OK at its end.
  static void RunWithOk(PlayerScript& p) {
    // Steps are only queued on the script and are played while OpenMapSettingsDialog runs, so OK
    // has to be queued last and before the call. Variables that steps capture by reference are
    // filled when this returns, not earlier. Done then tells whether the script got through its
    // steps.
    p.Click(kMapSettingsOk);
    EXPECT_TRUE(OpenMapSettingsDialog(&g_GameFileHeader));
    EXPECT_TRUE(p.Done());
  }
  // Call it from a step, while the list's page is shown; the control is not checked for null. The
  // texts are copied into strings, so they can be compared after the dialog has closed.
  static std::vector<std::string> ListTexts(uint32_t id) {
    std::vector<std::string> texts;
    for (char* t : static_cast<ListBox*>(UiFindControl(static_cast<int32_t>(id)))->texts) texts.push_back(t);
    return texts;
  }
};

// Fills a local record, puts it in the event pool and returns its id there. The local one is
// destroyed at once, so the pool's event must not lean on its strings.
uint32_t AddEvent(const char* message, const char* note) {
  EventRecord e;
  EventInit(&e);
  EventTextsOfRecord(&e)->texts[0] = message;
  EventTextsOfRecord(&e)->texts[3] = note;
  const uint32_t id = EventAddToPool(&e);
  EventDestroy(&e, 0);
  return id;
}

TEST_F(MapSettingsPages, TheEventListNamesEachEventAndDeletesTheChosenOne) {
  // The three events cover the ways a row gets its name. A one-letter note "F" gives way to the
  // message, one letter in both gives text 261, and the longer note "Autumn fair" wins over the
  // message "Harvest".
  const uint32_t a = AddEvent("Flood in the valley", "F");
  AddEvent("X", "Y");
  AddEvent("Harvest", "Autumn fair");
  std::vector<std::string> before, after;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ShowPage(p, 2);
  // No row is clicked before the delete, so the chosen event is the first one, a. The list is read
  // on both sides of the click within one run of the dialog.
  p.Do([&] { before = ListTexts(33544); }).Click(33551).Do([&] { after = ListTexts(33544); });
  RunWithOk(p);
  EXPECT_EQ(before, (std::vector<std::string>{"Flood in the valley", GetText(261), "Autumn fair"}));
  EXPECT_EQ(after, (std::vector<std::string>{GetText(261), "Autumn fair"}));
  EXPECT_FALSE(EventIsLive(a));
  EXPECT_EQ(g_EventPool->usedCount, 2u);
}

TEST_F(MapSettingsPages, ANewEventWithThePoolFullIsRefusedWhole) {
  uint32_t full = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ShowPage(p, 2);
  // Filled once the page is shown: its list need not hold them all.
  p.Do([&] {
    while (PoolHasRoom(g_EventPool, 1)) PoolAlloc(g_EventPool, nullptr);
    // The count is taken when no slot is left. The same count after the run shows that the refused
    // event neither took a slot nor freed one.
    full = g_EventPool->usedCount;
  });
  p.Click(33549);
  RunWithOk(p);
  EXPECT_EQ(p.boxes(), std::vector<std::string>{GetText(3394)});
  EXPECT_EQ(g_EventPool->usedCount, full);
}

TEST_F(MapSettingsPages, EditAndDeleteWithoutAnEventShowText371) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ShowPage(p, 2);
  // The pool holds no event here, so nothing can be chosen, and each of the two clicks must bring
  // its own box.
  p.Click(33550).Click(33551);
  RunWithOk(p);
  EXPECT_EQ(p.boxes(), (std::vector<std::string>{GetText(371), GetText(371)}));
}

TEST_F(MapSettingsPages, ThePlayersPageAddsRemovesAndGuardsTheFirstPlayer) {
  std::vector<std::string> texts;
  uint32_t modeBoth = 0;
  // Neither of the two modes is on for the second player, a state the page has to read as both;
  // the checks on modeBoth and on the stored switches rest on it.
  GetPlayer(players_[1])->slot_switches[1] = GetPlayer(players_[1])->slot_switches[2] = 0;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ShowPage(p, 3);
  p.Picture("map_settings_page3");
  // The first player of the pool can be no computer player.
  p.Click(33560).Click(33563);
  // Read before the add, so two rows are expected although a third player comes later.
  p.Do([&] { texts = ListTexts(33552); });
  p.Click(33553);  // add: a third player
  // ClickRow works out the place from the list as it is at that moment, so it has to run inside a
  // step. Called while the script is being built, it would find no dialog. Row 1 is the second
  // player.
  p.Do([&] { ClickRow(33552, 1); });
  p.Do([&] { modeBoth = static_cast<ToggleButton*>(UiFindControl(33564))->checked; });
  TypeInto(p, 33577, "lots");
  // Row 2 is the player just added. Going to it also leaves the second player's cash field, and
  // its removal brings the count back to two.
  p.Do([&] { ClickRow(33552, 2); });
  p.Click(33554);  // remove the last: the new last is chosen
  RunWithOk(p);
  ASSERT_EQ(p.boxes().size(), 2u);
  EXPECT_EQ(p.boxes()[0], GetText(2290));
  EXPECT_EQ(p.boxes()[1], GetText(2291));
  const Player* first = GetPlayer(players_[0]);
  EXPECT_EQ(first->slot_switches[0], 0);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], std::string("0) ") + GetText(g_CharacterTable[3].name_text));
  EXPECT_EQ(modeBoth, 1u);
  const Player* second = GetPlayer(players_[1]);
  EXPECT_EQ(second->slot_switches[1], 1) << "both 0 is stored as both";
  EXPECT_EQ(second->slot_switches[2], 1);
  // The plus gives the macro a plain value in place of a reference to the field.
  EXPECT_EQ(+second->cash, 0.0) << "cash that is not a number";
  EXPECT_EQ(ActivePlayerCount(), 2u);
  EXPECT_EQ(g_MapSettings.header, nullptr);
}

TEST_F(MapSettingsPages, CancelKeepsAnAddedPlayerAndEventButNotTheHeader) {
  // Taken before the dialog opens, to be compared byte for byte after Cancel.
  const std::vector<uint8_t> header = HeaderBytes();
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  ShowPage(p, 3);
  p.Click(33553);
  ShowPage(p, 2);
  // The event dialog opens over this one, so the depth goes from 1 to 2 and back. Without the
  // second wait, Cancel could be clicked while the upper dialog is still open.
  p.Click(33549).Until([] { return ModalDepth == 2; }).Click(33805).Until([] { return ModalDepth == 1; });
  p.Click(kMapSettingsCancel);
  // Opened directly, since RunWithOk would queue an OK and expect true.
  EXPECT_FALSE(OpenMapSettingsDialog(&g_GameFileHeader));
  EXPECT_TRUE(p.Done());
  // The two players of SetUp and the added one: players and events live in their pools, which
  // Cancel does not roll back.
  EXPECT_EQ(ActivePlayerCount(), 3u);
  EXPECT_EQ(g_EventPool->usedCount, 1u);
  // The summary of the players is the header's and goes with Cancel.
  EXPECT_EQ(HeaderBytes(), header);
}

TEST_F(MapSettingsPages, RemovingTheCurrentPlayerMakesTheChosenOneCurrent) {
  // Undoes the choice of SetUp, so that the player removed below, row 1, is the current one.
  SetCurrentPlayer(static_cast<int32_t>(players_[1]));
  PlayerScript p;
  ShowPage(p, 3);
  p.Do([&] { ClickRow(33552, 1); });
  p.Click(33554);
  RunWithOk(p);
  EXPECT_EQ(ActivePlayerCount(), 1u);
  EXPECT_EQ(g_CurrentPlayerId, static_cast<int32_t>(players_[0]));
}

TEST_F(MapSettingsPages, EnginePresetsCountAndTheListMakesTogglesForVisibleRowsOnly) {
  std::string count;
  std::vector<uint32_t> toggles;
  int expected = 0;
  // Adds 1 for each model whose first preset is exactly 1. This is the number the page's count
  // text has to contain after the preset button is clicked.
  for (int i = 0; i < kEngineModelCount; ++i) expected += g_EngineModels[i].presets[0] == 1;
  PlayerScript p;
  ShowPage(p, 7);
  p.Click(33584).Do([&] {
    count = ControlText(33582);
    // Toggles have the ids 35200 plus the row, so taking 35200 off leaves the row number. With
    // many models in the list, only rows 0 to 4 may have a control; the walk over the window's
    // chain would find a toggle made for a hidden row too.
    for (Control* c = g_MapSettings.window->firstControl; c; c = c->next)
      if (c->id >= 35200 && c->id < 35300) toggles.push_back(c->id - 35200);
  });
  p.Picture("map_settings_page7");
  RunWithOk(p);
  for (int i = 0; i < kEngineModelCount; ++i) EXPECT_EQ(g_GameState.engine_enabled[i], g_EngineModels[i].presets[0]);
  // The number is looked for anywhere in the text, so the words around it may change with the
  // language.
  EXPECT_NE(count.find(std::to_string(expected)), std::string::npos) << count;
  EXPECT_EQ(toggles, (std::vector<uint32_t>{0, 1, 2, 3, 4}));
}

TEST_F(MapSettingsPages, CharacterPresetsLeaveRowZeroAndARuleUncheckedIsSwitchedOff) {
  std::string before, after;
  // Row 0 is set to 0 beforehand and must still be 0 afterwards; the loop below therefore starts
  // at row 1.
  g_GameFileHeader.characters_allowed[0] = 0;
  PlayerScript p;
  ShowPage(p, 4);
  p.Click(33595);
  ShowPage(p, 9);
  // The text is read after each of the two clicks, once for each state of the toggle, and has to
  // differ. The stored flag runs against the toggle: unchecked is 1.
  p.Click(35100).Do([&] { before = ControlText(33579); }).Click(35100).Do([&] { after = ControlText(33579); });
  RunWithOk(p);
  EXPECT_EQ(g_GameFileHeader.characters_allowed[0], 0);
  for (int r = 1; r < kCharacterCount; ++r)
    EXPECT_EQ(g_GameFileHeader.characters_allowed[r], g_CharacterTable[r].group == 2 ? 1 : 0) << r;
  EXPECT_EQ(g_GameState.option_flags[0], 1) << "unchecked: the restriction is off";
  EXPECT_NE(before, after);
}

TEST_F(MapSettingsPages, BuildingKindsSwitchAndTheirModeBytesStay) {
  g_GameFileHeader.industry_types[1].third = 9;  // past the mode table
  std::string row;
  PlayerScript p;
  ShowPage(p, 8);
  p.Click(33529).Do([&] {
    // Calls the list's draw routine directly for row 0, which leaves the row's text in
    // g_MapSettings.text. It is copied in the same step, before another row can be drawn over it.
    MapSettingsPage8ListDraw(33523, 0, "", 0, 0, 0, 294, 22, 0);
    row = g_MapSettings.text;
  });
  RunWithOk(p);
  // Nothing stands after the right-hand mark {[HJR], as the value 9 has no mode text. The last
  // check wants the 9 itself kept, not brought into range.
  EXPECT_EQ(row, std::string("{[HJL]") + GetText(921) + GetText(478) + "}{[HJR]}") << "no mode text past the table";
  EXPECT_EQ(g_GameFileHeader.industry_types[1].excluded, 1);
  EXPECT_EQ(+g_GameFileHeader.industry_types[1].third, 9u);
}

// The chosen kind's icon is shown whole in its frame, as the place
// dialog shows it, not cut to a corner of it.
TEST_F(MapSettingsPages, TheBuildingKindsIconIsShownWhole) {
  int32_t shown[2] = {0, 0}, frame[4] = {0, 0, 0, 0};
  PlayerScript p;
  ShowPage(p, 8);
  p.Do([&] {
    Picture* icon = static_cast<Picture*>(UiFindControl(33521));
    // A failed ASSERT here leaves only this step's function; the script and the test go on. The
    // sizes would then both stay 0 and compare equal, but the test has already failed.
    ASSERT_NE(icon, nullptr);
    Image* image = ImageListGet(icon->imageSet, static_cast<uint32_t>(icon->frame));
    ASSERT_NE(image, nullptr);
    ImageFrameBounds(frame, image, 0);
    shown[0] = icon->w;
    shown[1] = icon->h;
  });
  p.Picture("map_settings_page8");
  RunWithOk(p);
  EXPECT_EQ(shown[0], frame[2]);
  EXPECT_EQ(shown[1], frame[3]);
}

TEST_F(MapSettingsPages, TheCustomIndustrysRatesAndModes) {
  struct Row {
    const char* typed;
    float rate;
  };
  // Rates are held between 1 and 7: "12" comes down to 7, "0" goes up to 1 and "3" stays. The last
  // entry does not fit in 32 bits and must still end at 7, not wrap round to some other number.
  const Row rows[] = {{"12", 7.0f}, {"0", 1.0f}, {"3", 3.0f}, {"99999999999", 7.0f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    // Set anew for each entry, so that no run depends on what the one before it stored.
    g_GameFileHeader.kind28_row.slots[0].primary = 1;
    g_GameFileHeader.kind28_row.slots[0].output = 4;
    PlayerScript p;
    ShowPage(p, 11);
    TypeInto(p, 33629, r.typed);
    RunWithOk(p);
    EXPECT_FLOAT_EQ(+g_GameFileHeader.kind28_row.slots[0].rate, r.rate);
  }
  PlayerScript p;
  ShowPage(p, 11);
  p.Picture("map_settings_page11");
  // This click concerns slots[1], while the rates above were typed for slots[0]. It has to leave a
  // first input of cargo 7 with one unit per batch, and 127 in the second.
  p.Click(33618);
  RunWithOk(p);
  const ProductionSlot& s = g_GameFileHeader.kind28_row.slots[1];
  EXPECT_EQ(s.primary, 0);
  EXPECT_EQ(s.inputs[0].cargo, 7);
  EXPECT_EQ(s.inputs[0].unitsPerBatch, 1);
  EXPECT_EQ(s.inputs[1].cargo, 127);
}

// The custom industry's cargo lists, opened as the map maker opens them,
// show their scroll bar as high as the open list: no bar runs down over the
// slots below.
TEST_F(MapSettingsPages, TheCargoListsOpenWithTheirBarAsHighAsTheList) {
  PlayerScript p;
  ShowPage(p, 11);
  for (uint32_t id : {33650u, 33670u}) {
    if (id == 33670u) p.Click(33617);  // the second cargo's list shows in mode 0
    // The id is captured by value, because the step is played after the loop variable is gone.
    p.Do([id] {
      ListBox* l = static_cast<ListBox*>(UiFindControl(static_cast<int32_t>(id)));
      ASSERT_TRUE(l && l->dropButton);
      // Control places are relative to their window, so the window's corner is added; half the
      // width and height aim at the middle of the button.
      PlayerScript::ClickAt(l->window->x + l->dropButton->x + l->dropButton->w / 2,
                            l->window->y + l->dropButton->y + l->dropButton->h / 2, 1);
    });
    p.Do([id] {
      const ListBox* l = static_cast<ListBox*>(UiFindControl(static_cast<int32_t>(id)));
      // The open list is a control of its own with its own id, and the bar is measured against
      // that one, not against the closed box.
      ASSERT_TRUE(l && l->dropList);
      cdv_test::ExpectBarFitsList(static_cast<int32_t>(l->dropList->id));
    });
    // A second click on the same button shuts the list before the next one is opened.
    p.Do([id] {
      const ListBox* l = static_cast<ListBox*>(UiFindControl(static_cast<int32_t>(id)));
      PlayerScript::ClickAt(l->window->x + l->dropButton->x + l->dropButton->w / 2,
                            l->window->y + l->dropButton->y + l->dropButton->h / 2, 1);
    });
  }
  RunWithOk(p);
}

// OK and Cancel both rebuild the production tables from the header as it
// then stands: the custom industry's row follows a kept change, and a
// cancelled one leaves it as it was.
TEST_F(MapSettingsPages, TheProductionTablesFollowTheHeaderAfterOkAndCancel) {
  for (const uint32_t closing : {kMapSettingsCancel, kMapSettingsOk}) {
    SCOPED_TRACE(closing);
    // Table and header start equal at 127 in both rounds, so a 5 left by one round cannot pass for
    // the result of the other.
    g_ProductionTable[0][28].slots[2].output = 127;
    g_GameFileHeader.kind28_row.slots[2].output = 127;
    PlayerScript p;
    ShowPage(p, 11);
    // The header is changed directly, in place of typing on the page. With Cancel it goes back to
    // 127 and the rebuilt table with it; with OK both keep 5.
    p.Do([] { g_GameFileHeader.kind28_row.slots[2].output = 5; });
    p.Click(closing);
    // The result is not compared, as it depends on which button closed the dialog.
    OpenMapSettingsDialog(&g_GameFileHeader);
    EXPECT_TRUE(p.Done());
    EXPECT_EQ(g_ProductionTable[0][28].slots[2].output, closing == kMapSettingsOk ? 5 : 127);
  }
}

TEST_F(MapSettingsPages, GangYearsAreBoundedAndTheLevelAndNameStored) {
  struct Row {
    const char* typed;
    int16_t year;
    const char* shown;
  };
  // "1799" and "-7" lie too low: they are stored as 0 and the field is shown empty. "2500" is cut
  // to 2100, and the field shows the cut year. "1850" passes unchanged.
  const Row rows[] = {{"1799", 0, ""}, {"2500", 2100, "2100"}, {"1850", 1850, "1850"}, {"-7", 0, ""}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.typed);
    // An empty text is a valid result here, so the start value is a mark that no entry expects; it
    // shows when the step below never ran.
    std::string shown = "?";
    PlayerScript p;
    ShowPage(p, 12);
    TypeInto(p, 33731, r.typed);
    // Read in a step of its own after Enter, when the field has been written anew from the stored
    // year.
    p.Do([&] { shown = ControlText(33731); });
    RunWithOk(p);
    EXPECT_EQ(+g_GameState.gangs[1].first_year, r.year);
    EXPECT_EQ(shown, r.shown);
  }
  PlayerScript p;
  ShowPage(p, 12);
  // The name field belongs to gangs[0], while the year typed above went to gangs[1].
  TypeInto(p, 33720, "Ash Creek Gang");
  p.Do([] { ScrollBarSetPos(static_cast<ScrollBar*>(UiFindControl(33740)), 400, 1); });
  RunWithOk(p);
  EXPECT_STREQ(g_GameState.gangs[0].name, "Ash Creek Gang");
  EXPECT_EQ(+g_GameState.yearly_level_target, 400u);
}

// The events page's heading stands above the window: a switch to the page
// paints it at once, and a switch away leaves the screen as drawn whole.
TEST_F(MapSettingsPages, TheEventsHeadingAboveTheWindowIsPaintedWithItsPage) {
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  // Page 2 comes first, then page 0, so the heading is checked once when it appears and once when
  // it has to vanish.
  for (int page : {2, 0}) {
    ShowPage(p, page);
    p.Do([page] {
      SCOPED_TRACE(page);
      EXPECT_EQ(UiFindControl(33522) != nullptr, page == 2);
      EXPECT_TRUE(cdv_test::ScreenIsPaintedWhole());
    });
  }
  RunWithOk(p);
}

// Every page's list lies inside the frame drawn for it, so that no row is
// written over the frame's edge or the parchment below it.
TEST_F(MapSettingsPages, EveryListLiesInsideItsFrame) {
  struct Framed {
    int page;
    uint32_t list, frame;
  };
  // Ids are used again from page to page: 33523 is the frame on page 2 but the list on page 8. A
  // pair can therefore be looked up only while its own page is shown.
  const Framed framed[] = {{2, 33544, 33523}, {3, 33552, 33522}, {4, 33590, 33522}, {5, 33587, 33522},
                           {7, 33581, 33522}, {8, 33523, 33522}, {9, 33578, 33522}};
  PlayerScript p;
  for (const Framed& f : framed) {
    ShowPage(p, f.page);
    p.Do([f] {
      // The trace is set inside the step, since the step runs long after the loop that queued it
      // has moved on.
      SCOPED_TRACE(f.page);
      const Control* list = UiFindControl(static_cast<int32_t>(f.list));
      const Control* frame = UiFindControl(static_cast<int32_t>(f.frame));
      ASSERT_NE(list, nullptr);
      ASSERT_NE(frame, nullptr);
      // Touching edges are allowed: a list exactly as large as its frame passes.
      EXPECT_GE(list->x, frame->x);
      EXPECT_GE(list->y, frame->y);
      EXPECT_LE(list->x + list->w, frame->x + frame->w);
      EXPECT_LE(list->y + list->h, frame->y + frame->h);
    });
  }
  RunWithOk(p);
}

// The reviewed pages again on an 8-bit screen: 0, 3, 7, 11 and the event
// dialog's effects page.
TEST_F(MapSettingsPages, ThePagesOnAnEightBitScreen) {
  cdv_test::ScreenInFormat(kFormatPalette);
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  for (int page : {0, 3, 7, 11}) {
    ShowPage(p, page);
    p.Picture("map_settings_page" + std::to_string(page) + "_8bit");
  }
  ShowPage(p, 2);
  p.Click(33549).Until([] { return ModalDepth == 2; }).Do([] {
    // Looks for the row by its id, 3, and sends the window the list's message 102 with that row's
    // number, so no click position has to be worked out.
    ListBox* list = static_cast<ListBox*>(UiFindControl(33801));
    for (size_t row = 0; row < list->ids.size(); ++row)
      if (list->ids[row] == 3) WindowSendMessage(list->window, 102, 33801, row, 0);
  });
  p.Picture("event_settings_effects_8bit").Click(33806).Until([] { return ModalDepth == 1; });
  RunWithOk(p);
  // Puts the 16-bit format back after the dialog has closed.
  cdv_test::ScreenInFormat(kFormatRgb565);
}

}  // namespace

// The purchase window played as a player: a train bought end to end, the
// filler row that cannot be chosen, the load buttons' limits, and the
// refusals that open no window or keep it open.
#include "screens/trains/train_buy.h"

#include <gtest/gtest.h>

#include "net/chat.h"
#include "net/net_players.h"
#include "platform/core/language.h"
#include "platform/core/textformat.h"
#include "screens/popups/engine_panel.h"
#include "sim/trains/train_life.h"
#include "sim/trains/train_purchase.h"
#include "tests/screens/trains/train_screen_world.h"
#include "tests/support/list_bar.h"
#include "ui/controls/list_box.h"
#include "ui/controls/picture.h"
#include "ui/ui_manager.h"
#include "ui/windows/window.h"
#include "world/towns/territory.h"

namespace {

using cdv_test::PlayerScript;

// The main screen's buy button, standing in on the list screen: key B opens
// the window from inside the real message loop.
int BuyKeyHandler(UiMessage* m) {
  if (m->code == 7 && m->b == 'b') {
    TrainBuyDialog(0, 0);
    return 0;
  }
  return TrainListScreenProc(m);
}

class TrainBuy : public cdv_test::TrainScreens {
 protected:
  void SetUp() override {
    TrainScreens::SetUp();
    g_ScreenRows[7].handler = BuyKeyHandler;
  }
  void TearDown() override {
    g_ScreenRows[7].handler = TrainListScreenProc;
    TrainScreens::TearDown();
  }
  static bool Open() { return UiFindControl(kTrainBuyList) != nullptr; }
  static ListBox* List() { return static_cast<ListBox*>(UiFindControl(kTrainBuyList)); }
  // The player's way in: the train list's screen, then 'b'; every box on
  // the way is answered OK.
  static PlayerScript& OpenWindow(PlayerScript& p) {
    p.AnswerEveryBox([](const std::string&) { return 104; });
    return p.Do([] { SetScreen(7, 1); }).Key('b').Until(Open);
  }
};

TEST_F(TrainBuy, ABoughtTrainReachesTheWorldWithTheChosenModel) {
  Cash(5e6);
  int listed = 0;
  int32_t first = -1;
  PlayerScript p;
  OpenWindow(p)
      .Do([&] {
        listed = ListBoxCount(List());
        first = TrainBuyHighlighted;
      })
      .Picture("train_buy")
      .Click(kTrainBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  EXPECT_FALSE(Open());
  ASSERT_GT(listed, 0);
  ASSERT_GE(first, 0);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(CommandType(0), uint32_t{kCmdCreateTrain});
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdCreateTrain>(0).engine_model), first);
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdCreateTrain>(0).company), static_cast<int64_t>(company));
  // The command ran here: the company has the train.
  ASSERT_EQ(PoolUsedCount(g_TrainPool), 1u);
  const Train* t = GetTrain(PoolFirst(g_TrainPool));
  EXPECT_EQ(static_cast<int64_t>(t->owner), static_cast<int64_t>(company));
  EXPECT_EQ(TrainGetEngineModel(t), first);
}

// The window's own backdrop covers it whole, every control lies on it, and
// the engine panel holds the sheet's text and the load buttons: over the
// map nothing of the window may stand on bare ground.
TEST_F(TrainBuy, EveryControlLiesOnTheWindowsOwnBackdrop) {
  Cash(5e6);
  PlayerScript p;
  OpenWindow(p).Do([] {
    const Window* w = List()->window;
    ASSERT_NE(w, nullptr);
    const Picture* back = nullptr;
    for (Control* c = w->firstControl; c; c = c->next) {
      SCOPED_TRACE(c->id);
      EXPECT_GE(c->x, 0);
      EXPECT_GE(c->y, 0);
      EXPECT_LE(c->x + c->w, w->w);
      EXPECT_LE(c->y + c->h, w->h);
      if (c->layer < 0 && c->type == kControlPicture) back = static_cast<const Picture*>(c);
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 0);
    EXPECT_EQ(back->y, 0);
    Image* image = back->imageSet ? ImageListGet(back->imageSet, static_cast<uint32_t>(back->frame)) : nullptr;
    ASSERT_NE(image, nullptr);
    EXPECT_GE(ImageWidth(image, 0), w->w);
    EXPECT_GE(ImageHeight(image, 0), w->h);
    const Control* panel = UiFindControl(kTrainBuyPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_GE(panel->w, 2 * kEngineSheetTextX + kEngineSheetTextW);
    for (uint32_t id : {kTrainBuyLoadUp, kTrainBuyLoadDown}) {
      const Control* b = UiFindControl(id);
      ASSERT_NE(b, nullptr);
      EXPECT_GE(b->x, panel->x);
      EXPECT_LE(b->x + b->w, panel->x + panel->w);
      EXPECT_LE(b->y + b->h, panel->y + panel->h);
    }
  }).Click(kTrainBuyButtonCancel);
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

// Seven models fill the list; an eighth brings a filler row, which cannot be
// chosen: the model highlighted before stays.
// The window in 8-bit colour over the list screen, under its palette.
TEST_F(TrainBuy, TheWindowInEightBitColour) {
  cdv_test::UseEightBitScreen();
  Cash(5e6);
  PlayerScript p;
  OpenWindow(p).Picture("train_buy_8bit").Click(kTrainBuyButtonCancel);
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

TEST_F(TrainBuy, TheFillerRowCannotBeChosen) {
  Cash(5e6);
  int rows = 0, models = 0;
  int32_t after = -1, before = -1;
  PlayerScript p;
  p.AnswerEveryBox([](const std::string&) { return 104; });
  p.Do([] { g_GameState.free_edit = 1; })
      .Do([] { SetScreen(7, 1); })
      .Key('b')
      .Until(Open)
      .Do([&] {
        rows = ListBoxCount(List());
        for (int i = 0; i < rows; ++i) models += List()->ids[static_cast<size_t>(i)] >= 0;
        before = TrainBuyHighlighted;
        ListBoxSelectNotify(List(), rows - 1);
        after = TrainBuyHighlighted;
      })
      .Click(kTrainBuyLoadUp)
      .Click(kTrainBuyButtonCancel);
  ASSERT_TRUE(p.Run());
  g_GameState.free_edit = 0;
  ASSERT_GT(models, 7);
  EXPECT_EQ(rows, models + 1);
  EXPECT_EQ(List() == nullptr, true);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(commands().empty());
}

TEST_F(TrainBuy, LoadButtonsStopAtTheirLimits) {
  Cash(5e6);
  PlayerScript p;
  OpenWindow(p).Do([] { EXPECT_EQ(EnginePanelNow().load, 40u); });
  for (int i = 0; i < 14; ++i) p.Click(kTrainBuyLoadUp);
  p.Do([] { EXPECT_EQ(EnginePanelNow().load, 100u); });
  for (int i = 0; i < 22; ++i) p.Click(kTrainBuyLoadDown);
  p.Do([] { EXPECT_EQ(EnginePanelNow().load, 5u); }).Click(kTrainBuyButtonCancel);
  ASSERT_TRUE(p.Run());
  EXPECT_TRUE(commands().empty());
}

// The all-engines switch typed alone offers every model, also outside its
// years; with two players in the game it counts for nothing.
TEST_F(TrainBuy, TheTypedAllEnginesSwitchOffersEveryModelOnlyAlone) {
  struct Case {
    const char* name;
    int32_t typed;
    uint32_t players;
    bool every;
  };
  const Case cases[] = {
      {"not typed", 0, 0, false},
      {"typed alone", 1, 0, true},
      {"typed, two players", 1, 2, false},
  };
  Cash(5e6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (uint32_t id = 1; id <= c.players; ++id) {
      NetPlayer record{};
      record.id = id;
      ASSERT_EQ(NetAddPlayer(reinterpret_cast<const uint8_t*>(&record)), 1);
    }
    g_AllEnginesOffered = c.typed;
    int models = 0;
    PlayerScript p;
    OpenWindow(p)
        .Do([&] {
          for (int i = 0; i < ListBoxCount(List()); ++i) models += List()->ids[static_cast<size_t>(i)] >= 0;
        })
        .Click(kTrainBuyButtonCancel);
    ASSERT_TRUE(p.Run());
    TypedSwitchesClear();
    NetClearPlayers();
    EXPECT_GT(models, 0);
    EXPECT_EQ(models == kEngineModelCount, c.every) << models;
    EXPECT_TRUE(commands().empty());
  }
}

// The price on the sheet is what buying the train takes from the cash, also
// where the trains' territory has its own price rule.
TEST_F(TrainBuy, TheSheetsPriceIsWhatTheTrainCosts) {
  static Territory territory;
  territory = Territory{};
  territory.modifiers[26] = 50;  // trains half as dear again
  ASSERT_EQ(PoolAlloc(g_TerritoryPool, &territory), 1u);
  Cash(5e6);
  const double before = CompanyBalanceItem(GetCompany(company), kBalanceCash);
  std::string sheet;
  PlayerScript p;
  OpenWindow(p)
      .Do([&] { sheet = EngineSheetText(EnginePanelNow().type); })
      .Click(kTrainBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  ASSERT_EQ(PoolUsedCount(g_TrainPool), 1u);
  char paid[64];
  FormatMoney(paid, sizeof paid, 2, 11, before - CompanyBalanceItem(GetCompany(company), kBalanceCash));
  EXPECT_NE(sheet.find(std::string(paid) + "}"), std::string::npos) << paid << " in " << sheet;
}

// A model whose last year passes while the window is open leaves the list;
// Buy then takes nothing until the player picks one of the models left,
// and with none left the window says so and closes.
TEST_F(TrainBuy, AModelWithdrawnUnderTheWindowLeavesTheList) {
  Cash(5e6);
  int32_t withdrawn = -1, picked = -1;
  bool listedAfter = true;
  PlayerScript p;
  OpenWindow(p)
      .Do([&] {
        withdrawn = TrainBuyHighlighted;
        ASSERT_GE(withdrawn, 0);
        SetDate(g_VehicleTypes[g_EngineModels[withdrawn].engineVehicleType].lastYear + 1);
      })
      .Click(kTrainBuyButtonBuy)
      .Do([&] {
        EXPECT_TRUE(Open());
        ASSERT_NE(List(), nullptr);
        listedAfter = false;
        for (int32_t id : List()->ids) listedAfter |= id == withdrawn;
        EXPECT_EQ(TrainBuyHighlighted, -1);
        EXPECT_EQ(EnginePanelNow().type, -1);
        ASSERT_GT(ListBoxCount(List()), 0);
        ListBoxSelectNotify(List(), 0);
        picked = TrainBuyHighlighted;
      })
      .Click(kTrainBuyButtonBuy);
  ASSERT_TRUE(p.Run());
  EXPECT_FALSE(listedAfter);
  EXPECT_FALSE(Open());
  ASSERT_GE(picked, 0);
  EXPECT_NE(picked, withdrawn);
  ASSERT_EQ(commands().size(), 1u);
  EXPECT_EQ(static_cast<int64_t>(Sent<CmdCreateTrain>(0).engine_model), picked);
  for (const std::string& box : p.boxes()) ADD_FAILURE() << "a box: " << box;
  commands().clear();
  RouteEditedFlag = 0;  // the new train's route is announced by the screens it was shown on

  // Every model gone: text 355, and the window closes without a choice.
  struct Restore {
    bool enabled[kEngineModelCount];
    Restore() {
      for (int n = 0; n < kEngineModelCount; ++n) enabled[n] = g_EngineModels[n].enabled != 0;
    }
    ~Restore() {
      for (int n = 0; n < kEngineModelCount; ++n) g_EngineModels[n].enabled = enabled[n] ? 1 : 0;
    }
  } restore;
  PlayerScript q;
  OpenWindow(q)
      .Do([] {
        for (int n = 0; n < kEngineModelCount; ++n) g_EngineModels[n].enabled = 0;
      })
      .Click(kTrainBuyButtonBuy);
  ASSERT_TRUE(q.Run());
  EXPECT_FALSE(Open());
  EXPECT_TRUE(commands().empty());
  ASSERT_EQ(q.boxes().size(), 1u);
  EXPECT_NE(q.boxes()[0].find(GetText(kTextTrainNoModel)), std::string::npos);
}

// A new engine is priced where the train runs: the sheet shows and the money
// check asks what fitting the engine charges, also where the train's
// territory has a price rule the trains' starting territory lacks.
TEST_F(TrainBuy, ANewEnginesPriceIsWhatItCostsWhereTheTrainRuns) {
  static Territory territories[2];
  territories[0] = Territory{};
  territories[1] = Territory{};
  territories[1].modifiers[26] = 50;  // trains half as dear again
  ASSERT_EQ(PoolAlloc(g_TerritoryPool, &territories[0]), 1u);
  ASSERT_EQ(PoolAlloc(g_TerritoryPool, &territories[1]), 2u);
  const uint32_t t = BuyTrain(ModelOfClass(0));
  ASSERT_NE(t, 0u);
  GetTrain(t)->territory = 2;
  g_SelectedTrainId = static_cast<int32_t>(t);
  // With cash for the price where the train runs, and with cash only for
  // the starting territory's lower price.
  for (const bool enough : {true, false}) {
    SCOPED_TRACE(enough);
    double before = 0, here = 0;
    std::string sheet;
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(3, 1); })
        .Click(kTrainRowReplace + 0)
        .Until(Open)
        .Do([&] {
          const int model = TrainBuyHighlighted;
          here = TrainEnginePrice(model, static_cast<int32_t>(company), 2);
          const double start = TrainEnginePrice(model, static_cast<int32_t>(company), 1);
          ASSERT_GT(here, start);
          GetCompany(company)->balance[kBalanceCash] = enough ? 5e6 : (here + start) / 2;
          before = CompanyBalanceItem(GetCompany(company), kBalanceCash);
          sheet = EngineSheetText(EnginePanelNow().type);
        })
        .Click(kTrainBuyButtonBuy);
    if (!enough) p.Do([] { EXPECT_TRUE(Open()); }).Click(kTrainBuyButtonCancel);
    ASSERT_TRUE(p.Run());
    char price[64];
    FormatMoney(price, sizeof price, 2, 11, here);
    EXPECT_NE(sheet.find(std::string(price) + "}"), std::string::npos) << price << " in " << sheet;
    int refused = 0;
    for (const std::string& box : p.boxes()) refused += box.find(GetText(kTextTrainCashShort)) != std::string::npos;
    if (enough) {
      // The command ran here: the cash paid the price shown.
      ASSERT_EQ(commands().size(), 1u);
      EXPECT_EQ(CommandType(0), uint32_t{kCmdReplaceEngine});
      char paid[64];
      FormatMoney(paid, sizeof paid, 2, 11, before - CompanyBalanceItem(GetCompany(company), kBalanceCash));
      EXPECT_STREQ(paid, price);
      EXPECT_EQ(refused, 0);
    } else {
      EXPECT_EQ(refused, 1);
      EXPECT_TRUE(commands().empty());
    }
    commands().clear();
  }
}

// Each refusal in an OK box, nothing sent; short of the price the window
// stays open.
TEST_F(TrainBuy, RefusalsSendNothing) {
  struct Case {
    const char* name;
    int32_t text;
    bool opens;
  };
  const Case cases[] = {
      {"no cash", kTextTrainNoCash, false},
      {"cash below the price", kTextTrainCashShort, true},
      {"one station", kTextTrainTooFewStations, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Company* co = GetCompany(company);
    co->balance[kBalanceCash] = c.text == kTextTrainNoCash ? 0.0 : c.text == kTextTrainCashShort ? 10.0 : 5e6;
    if (c.text == kTextTrainTooFewStations) GetStation(stationB)->deleted = 1, PoolFree(g_StationPool, stationB);
    PlayerScript p;
    p.AnswerEveryBox([](const std::string&) { return 104; });
    p.Do([] { SetScreen(7, 1); }).Key('b');
    if (c.opens) p.Until(Open).Click(kTrainBuyButtonBuy).Do([] { EXPECT_TRUE(Open()); }).Click(kTrainBuyButtonCancel);
    ASSERT_TRUE(p.Run());
    int found = 0;
    for (const std::string& box : p.boxes()) found += box.find(GetText(c.text)) != std::string::npos;
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(PoolUsedCount(g_TrainPool), 0u);
  }
}


// Free building and the map editor ask no money of a train: with none in the
// till the window opens and the train is bought, in the window as in the
// command that buys it.
TEST_F(TrainBuy, WithoutCashFreeBuildingAndTheMapEditorStillBuy) {
  const struct {
    const char* name;
    uint32_t freeEdit;
    int32_t editor;
  } cases[] = {{"free building", 1, 0}, {"the map editor", 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    commands().clear();
    GetCompany(company)->balance[kBalanceCash] = 0.0;
    const uint32_t trains = PoolUsedCount(g_TrainPool);
    g_GameState.free_edit = c.freeEdit;
    g_MapEditorFlag = c.editor;
    PlayerScript p;
    OpenWindow(p).Click(kTrainBuyButtonBuy);
    const bool ran = p.Run();
    g_GameState.free_edit = 0;
    g_MapEditorFlag = 0;
    ASSERT_TRUE(ran);
    for (const std::string& box : p.boxes()) EXPECT_EQ(box.find(GetText(kTextTrainNoCash)), std::string::npos) << box;
    // Leaving the last case's new train on its screen may send its own word.
    size_t bought = 0;
    for (size_t i = 0; i < commands().size(); ++i) bought += CommandType(i) == uint32_t{kCmdCreateTrain};
    EXPECT_EQ(bought, 1u);
    EXPECT_EQ(PoolUsedCount(g_TrainPool), trains + 1);
  }
}

}  // namespace

namespace {

// Each train screen's list has its scroll bar as high as the list: the
// detail's stops, the company's trains and the engines to buy.
TEST_F(TrainBuy, EachTrainListsBarIsAsHighAsTheList) {
  Cash(5e6);
  const int model = ModelOfClass(0);
  ASSERT_GE(model, 0);
  g_SelectedTrainId = static_cast<int32_t>(BuyTrain(model));
  cdv_test::ExpectBarsFitOpenedLists({
      {"stops", [](PlayerScript& p) { p.Do([] { SetScreen(3, 1); }); }, 730, 0},
      {"trains", [](PlayerScript& p) { p.Do([] { SetScreen(7, 1); }); }, 1301, 0},
      {"engines", [](PlayerScript& p) { p.Do([] { SetScreen(7, 1); }).Key('b').Until(Open); }, kTrainBuyList,
       kTrainBuyButtonCancel},
  });
}

}  // namespace

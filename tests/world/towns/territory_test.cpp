/*
 * Exercises the territory records of a world: defaults and the id limit, how an access change
 * spreads to sub-territories and companies, land counts, the busy cursor of a flood, and the
 * settings dialog. Each test starts without territories, so the first ones added get ids 1, 2, 3
 * in order, and several expectations rest on that. Access is kept twice: as open flags on the
 * territory and as bits in a company's block for that territory. The dialog tests call the press
 * handler directly with control ids and typed text, so they need no screen.
 */
#include "world/towns/territory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "sim/trains/train_route.h"
#include "tests/world/towns/city_world.h"
#include "ui/cursor.h"
#include "world/state/game_state.h"
#include "world/state/rosters.h"
#include "world/towns/territory_dialog.h"
#include "world/towns/territory_tiles.h"

namespace {

class Territories : public CityWorld {
 protected:
  // The loop asks for entry 0 again after each deletion, because the next remaining territory then
  // takes that place.
  void SetUp() override {
    CityWorld::SetUp();
    // A fresh world may come with its default territory: start from none.
    while (TerritoryNth(0)) DeleteTerritory(TerritoryNth(0)->id);
  }
  // AddTerritory makes a main territory, so main has to be cleared as well as the parent set.
  static uint32_t Sub(uint32_t parent) {
    const uint32_t id = AddTerritory();
    GetTerritory(id)->main = 0;
    GetTerritory(id)->parent = static_cast<uint8_t>(parent);
    return id;
  }
  // A pool record alone does not put a company in play; it must also join the active roster.
  static uint32_t InPlay() {
    const uint32_t id = AddCompany(0);
    EXPECT_TRUE(ActiveCompanyAdd(id));
    return id;
  }
};

TEST_F(Territories, DefaultsAndTheIdLimit) {
  const uint32_t first = AddTerritory();
  ASSERT_EQ(first, 1u);
  const Territory* t = GetTerritory(first);
  EXPECT_STREQ(t->name, "Unnamed Town Of Longer Name");
  // The three flags are added up, so 3 means that each is set as long as they hold only 0 or 1.
  EXPECT_EQ(t->shown + t->main + t->sub_option, 3);
  EXPECT_EQ(t->parent, 1);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(t->open[k], 1);
    EXPECT_EQ(+t->access_price[k], 50);
    EXPECT_EQ(t->for_sale[k], 1);
  }
  EXPECT_EQ(t->restricted, 0);
  EXPECT_EQ(+t->starting_standing, 0);
  for (uint32_t id = 2; id <= 31; ++id) EXPECT_EQ(AddTerritory(), id);
  // Id 32 has no room in the company blocks or the cell byte's counts.
  EXPECT_EQ(AddTerritory(), 0u);
  EXPECT_EQ(PoolUsedCount(g_TerritoryPool), 31u);
  DeleteTerritory(5);
  // Deleting 5 leaves 30 in use, and the next territory fills that gap, which brings the count
  // back to 31.
  EXPECT_EQ(AddTerritory(), 5u);  // a refused id does not hold the free ones back
  EXPECT_EQ(PoolUsedCount(g_TerritoryPool), 31u);
}

TEST_F(Territories, ShownAndChildLists) {
  const uint32_t a = AddTerritory(), b = AddTerritory();
  const uint32_t s1 = Sub(a), s2 = Sub(a);
  GetTerritory(b)->shown = 0;
  // These lookups count from 1, unlike TerritoryNth, which counts from 0. The plain pair takes
  // main territories only, so with b hidden just a is left; the Any form also takes
  // sub-territories, so s1 comes second after a.
  EXPECT_EQ(CountShownTerritories(), 1);
  EXPECT_EQ(ShownTerritoryNth(1)->id, a);
  EXPECT_EQ(ShownTerritoryNth(2), nullptr);
  EXPECT_EQ(ShownTerritoryNthAny(2)->id, s1);
  // Territory a has id 1 and a parent field of 1, yet it is not counted as its own child: only s1
  // and s2 are.
  EXPECT_EQ(ChildTerritoryCount(a), 2);
  EXPECT_EQ(ChildTerritoryNth(2, a)->id, s2);
  EXPECT_EQ(ChildTerritoryNth(3, a), nullptr);
  EXPECT_EQ(ChildTerritoryCount(b), 0);
  GetTerritory(a)->loads_this_year = 9;
  TerritoryYearReset(GetTerritory(a));
  EXPECT_EQ(+GetTerritory(a)->loads_this_year, 0);
}

TEST_F(Territories, AccessToAMainTerritoryReachesItsSubTerritories) {
  const uint32_t main = AddTerritory(), other = AddTerritory();
  const uint32_t s1 = Sub(main), s2 = Sub(main);
  const uint32_t c1 = InPlay(), c2 = InPlay();
  // Company 0 addresses the territory itself, so the open flags change. The track bit goes with
  // open[1] and the train bit with open[0].
  SetTerritoryAccess(GetTerritory(main), kAccessTrack, 0, 0, 0);
  for (uint32_t t : {main, s1, s2}) {
    EXPECT_EQ(GetTerritory(t)->open[1], 0) << t;
    EXPECT_EQ(GetCompany(c2)->territories[t].access, 0) << t;
  }
  // Naming a company changes only that company's bits, in the main territory and both of its
  // sub-territories; c2 and the unrelated territory keep 0.
  SetTerritoryAccess(GetTerritory(main), kAccessTrack | kAccessStations, 1, static_cast<int32_t>(c1), 0);
  for (uint32_t t : {main, s1, s2}) {
    EXPECT_EQ(GetTerritory(t)->open[1], 0) << t;  // one company: open flags stay
    EXPECT_EQ(GetCompany(c1)->territories[t].access, kAccessTrack | kAccessStations) << t;
    EXPECT_EQ(GetCompany(c2)->territories[t].access, 0) << t;
  }
  EXPECT_EQ(GetCompany(c1)->territories[other].access, 0);
  // A sub-territory passes nothing upwards.
  SetTerritoryAccess(GetTerritory(s1), kAccessTrains, 1, 0, 0);
  EXPECT_EQ(GetTerritory(s1)->open[0], 1);
  EXPECT_EQ(GetCompany(c2)->territories[main].access, 0);
}

TEST_F(Territories, RoutesAreValidatedOnlyWhenTheTrainBitChanges) {
  const uint32_t t = AddTerritory();
  const uint32_t c = InPlay();
  struct Step {
    int32_t bit, on;
    bool validated;
  } steps[] = {
      {kAccessTrains, 1, true},   // 0 -> 1
      {kAccessTrains, 1, false},  // already set
      {kAccessTrack, 1, false},   // not the train bit
      {kAccessTrains | kAccessTrack, 0, true},
      {kAccessTrains, 0, false},
  };
  // The flag is raised before each step, and finding it 0 afterwards is the sign that validation
  // ran. In the fourth step both bits are set and get cleared together, so the train bit goes from
  // 1 to 0 and validation runs; in the fifth it is already 0 and nothing runs.
  for (const Step& s : steps) {
    g_RoutesNeedValidation = 1;
    SetTerritoryAccess(GetTerritory(t), s.bit, s.on, static_cast<int32_t>(c), 0);
    EXPECT_EQ(g_RoutesNeedValidation == 0, s.validated) << s.bit << " " << s.on;
  }
  // The flag is a global, so it is left lowered for the tests that follow.
  g_RoutesNeedValidation = 0;
}

TEST_F(Territories, LandCellsLeaveOutWater) {
  const uint32_t a = AddTerritory(), b = AddTerritory();
  // Every cell is first taken out of its territory, so that only the cells assigned below count
  // for a and b.
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) g_MapCells[i].territory = 0;
  for (int32_t x = 0; x < 10; ++x) MapCellAt(x, 0)->territory = static_cast<uint8_t>(a);
  for (int32_t x = 0; x < 5; ++x) MapCellAt(x, 1)->territory = static_cast<uint8_t>(b);
  MapCellAt(20, 20)->territory = 200;  // damaged: counted nowhere
  SetClass(0, 0, kTerrainWater);
  SetClass(1, 0, 8);  // only water is left out
  CountTerritoryTiles();
  // Territory a has 10 cells less one of water, so 9. The world total leaves out that water cell
  // and the damaged one, 2500 - 2 = 2498, and does include the cells of territory 0.
  EXPECT_EQ(GetTerritory(a)->land_cells, 9u);
  EXPECT_EQ(GetTerritory(b)->land_cells, 5u);
  EXPECT_EQ(g_GameState.land_cells, static_cast<uint32_t>(g_MapWidth * g_MapHeight - 2));
}

TEST_F(Territories, FloodOfATerritoryWithoutCellsLeavesNoBusyCursor) {
  const uint32_t a = AddTerritory();
  for (int32_t i = 0; i < g_MapWidth * g_MapHeight; ++i) g_MapCells[i].territory = 0;
  // No cell carries the id here, so the flood finds nothing to start from; the second call has one
  // cell at (4,4). Both ways out must bring the busy level back to 0.
  FloodTerritory(GetTerritory(a), 3);
  EXPECT_EQ(CursorBusyLevel(g_UiCursor), 0);
  MapCellAt(4, 4)->territory = static_cast<uint8_t>(a);
  FloodTerritory(GetTerritory(a), 3);
  EXPECT_EQ(CursorBusyLevel(g_UiCursor), 0);
}

TEST_F(Territories, DialogControls) {
  const uint32_t first = AddTerritory(), second = AddTerritory();
  const uint32_t sub = Sub(first);
  // The ids are now 1 for first, 2 for second and 3 for sub, and the parent numbers typed below
  // rely on that.
  ASSERT_EQ(sub, PoolUsedCount(g_TerritoryPool));  // the last: never a parent, as a loaded world has none
  Territory* t = GetTerritory(second);
  struct Press {
    int32_t control;
    const char* text;
    int32_t refusal;
  };
  // Presses are applied in order to the same record, the second territory. As parent, 4 does not
  // exist and 3 is the sub-territory, both refused with 2390; 2 is the territory itself, refused
  // with 2391; 1 is taken.
  const Press presses[] = {
      {kTerritoryPriceEdit + 0, "1500", 0},      {kTerritoryPriceEdit + 1, "40000000", 0},
      {kTerritoryPriceEdit + 2, "-5000", 0},     {kTerritoryPriceEdit + 3, "99999999999999999999", 0},
      {kTerritoryStandingEdit, "37", 0},         {kTerritoryOpenToggle + 2, nullptr, 0},
      {kTerritoryForSaleToggle + 3, nullptr, 0}, {kTerritoryRestrictedToggle, nullptr, 0},
      {kTerritoryMainToggle, nullptr, 0},        {kTerritoryParentEdit, "4", 2390},
      {kTerritoryParentEdit, "3", 2390},         {kTerritoryParentEdit, "2", 2391},
      {kTerritoryParentEdit, "1", 0},
  };
  for (const Press& p : presses) EXPECT_EQ(TerritoryDialogPress(t, p.control, p.text), p.refusal) << p.control;
  // Typed prices are kept in whole thousands from 0 to 32000: 1500 becomes 1, 40000000 would be
  // 40000 and is capped, -5000 becomes 0, and a number too long for an integer ends at the cap.
  EXPECT_EQ(+t->access_price[0], 1);
  EXPECT_EQ(+t->access_price[1], 32000);
  EXPECT_EQ(+t->access_price[2], 0);
  EXPECT_EQ(+t->access_price[3], 32000);
  // The standing is stored times 100, so 37 gives 3700. A typed 101 is not refused but stored as
  // 0.
  EXPECT_EQ(+t->starting_standing, 3700);
  EXPECT_EQ(t->open[2], 0);
  EXPECT_EQ(t->for_sale[3], 0);
  EXPECT_EQ(t->restricted, 1);
  EXPECT_EQ(t->main, 0);
  EXPECT_EQ(t->parent, first);
  EXPECT_EQ(TerritoryDialogPress(t, kTerritoryStandingEdit, "101"), 0);
  EXPECT_EQ(+t->starting_standing, 0);
  // Territory 1 stays main; a main territory with sub-territories too.
  EXPECT_EQ(TerritoryDialogPress(GetTerritory(first), kTerritoryMainToggle, nullptr), 2392);
  // The presses above made the second territory a sub-territory, so it is set back to main by hand
  // and given a child before the toggle is tried.
  GetTerritory(sub)->parent = static_cast<uint8_t>(second);
  t->main = 1;
  EXPECT_EQ(TerritoryDialogPress(t, kTerritoryMainToggle, nullptr), 2393);
  EXPECT_EQ(t->main, 1);

  EXPECT_TRUE(TerritoryDialogRebuildsAfter(kTerritoryMainToggle));
  EXPECT_TRUE(TerritoryDialogRebuildsAfter(kTerritoryPriceEdit));
  EXPECT_FALSE(TerritoryDialogRebuildsAfter(kTerritoryName));
  EXPECT_FALSE(TerritoryDialogRebuildsAfter(kTerritoryOpenToggle + 3));
  EXPECT_FALSE(TerritoryDialogRebuildsAfter(kTerritoryForSaleToggle));
}

TEST_F(Territories, CancelRestoresEveryField) {
  Territory* t = GetTerritory(AddTerritory());
  Territory before;
  // The raw bytes are copied and later compared, so a field added to Territory is covered without
  // touching this test.
  std::memcpy(&before, t, sizeof before);
  TerritoryDialogBegin(t);
  TerritoryDialogPress(t, kTerritoryName, "Northern Reach");
  TerritoryDialogPress(t, kTerritoryPriceEdit, "7000");
  EXPECT_STREQ(t->name, "Northern Reach");
  // Result 103 puts back the record as it was at Begin, while 102 below keeps the edits.
  TerritoryDialogEnd(t, 103);
  EXPECT_EQ(std::memcmp(t, &before, sizeof before), 0);
  TerritoryDialogBegin(t);
  TerritoryDialogPress(t, kTerritoryName, "Northern Reach");
  TerritoryDialogEnd(t, 102);
  EXPECT_STREQ(t->name, "Northern Reach");
  // With no screen to show the box it answers as cancelled: nothing changes.
  EXPECT_FALSE(EditTerritoryDialog(t));
  EXPECT_STREQ(t->name, "Northern Reach");
}

}  // namespace

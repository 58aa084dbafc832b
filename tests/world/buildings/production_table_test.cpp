/*
 * Checks the production table, which holds one row per industry kind in each of two variants, and
 * the start-up step that adapts it to the file header. The first fixture resets the table and
 * tests the yearly stock lists, the byte layout and the rules that the rows keep. The derived
 * fixture writes choices and a scenario row into the header, then calls IndustryTablesInit and
 * reads the table back. Header bytes and the date must be set before that call, as it works from
 * them.
 */
#include "world/buildings/production_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "sim/stations/cargo_type.h"
#include "world/state/game_data_access.h"
#include "tests/world/state/static_data_world.h"
#include "world/buildings/industry_tables.h"

namespace {

class ProductionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    CargoTypesInit();
    ProductionTableReset();
  }
  StaticDataWorld world_;
  // The date goes first, because the yearly update takes only the kind and reads the year from the
  // game.
  static void UpdateAll(int year) {
    StaticDataWorld::SetDate(year, 1);
    for (int k = 0; k < kProductionKinds; ++k) IndustryTypeYearUpdate(k);
  }
  static std::vector<int> Stock(int variant, int kind) {
    std::vector<int> v;
    for (int i = 0; i < kStockEntries; ++i) v.push_back(g_ProductionTable[variant][kind].stockCargo[i]);
    return v;
  }
  // Entry i belongs to the cargo at entry i of Stock. A figure too large for its byte wraps: 9999
  // is 39 x 256 + 15 and reads back as 15.
  static std::vector<int> Demand(int variant, int kind) {
    std::vector<int> v;
    for (int i = 0; i < kStockEntries; ++i) v.push_back(g_ProductionTable[variant][kind].stockDemand[i]);
    return v;
  }
};

TEST_F(ProductionTable, StockListsByYearInBothVariants) {
  // Demand adds up over the running slots: cargo 21 of kind 5 has 3 in 1905 and 1935, when one
  // slot takes it, and 6 in 1915, when two do.
  struct Case { int year, variant, kind; std::vector<int> stock, demand; } cases[] = {
      // caner: slots 0 and 1 still run in 1915, slots 2 and 3 have started; 21 from two slots once
      {1915, 0, 5, {21, 6, 28, 20, 127, 127, 127, 127}, {6, 0, 6, 0, 0, 0, 0, 0}},
      {1935, 0, 5, {21, 20, 28, 127, 127, 127, 127, 127}, {3, 0, 3, 0, 0, 0, 0, 0}},
      {1905, 0, 5, {21, 6, 28, 127, 127, 127, 127, 127}, {3, 0, 3, 0, 0, 0, 0, 0}},
      {1915, 1, 5, {21, 20, 28, 37, 127, 127, 127, 127}, {3, 0, 3, 1, 0, 0, 0, 0}},
      // airpt: demand figures of 9999 keep their low byte
      {1900, 0, 47, {39, 40, 127, 127, 127, 127, 127, 127}, {15, 15, 0, 0, 0, 0, 0, 0}},
      {1900, 1, 47, {39, 40, 127, 127, 127, 127, 127, 127}, {15, 15, 0, 0, 0, 0, 0, 0}},
      // elect before and after 1960
      {1950, 0, 14, {18, 30, 127, 127, 127, 127, 127, 127}, {4, 4, 0, 0, 0, 0, 0, 0}},
      {1960, 0, 14, {18, 30, 127, 127, 127, 127, 127, 127}, {4, 4, 0, 0, 0, 0, 0, 0}},
      // weapf: 3 + half demand truncated
      {1912, 0, 46, {6, 31, 20, 127, 127, 127, 127, 127}, {4, 0, 2, 0, 0, 0, 0, 0}},
      {1900, 0, 0, {127, 127, 127, 127, 127, 127, 127, 127}, {0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The years also run backwards, 1935 before 1905, so each update has to rebuild the lists and
    // not add to what the last one left.
    UpdateAll(c.year);
    EXPECT_EQ(Stock(c.variant, c.kind), c.stock) << c.year << " kind " << c.kind << " variant " << c.variant;
    EXPECT_EQ(Demand(c.variant, c.kind), c.demand) << c.year << " kind " << c.kind << " variant " << c.variant;
  }
}

TEST_F(ProductionTable, InputsKnowTheirStockPosition) {
  UpdateAll(1915);
  const ProductionRow& caner = g_ProductionTable[0][5];
  // The 1915 list is 21, 6, 28, 20. Slot 0 takes 21 and 6, so positions 0 and 1; slot 1 takes 28
  // and the 6 already listed, so 2 and 1; slot 3 takes 28 and 20, so 2 and 3.
  const int expected[4][2] = {{0, 1}, {2, 1}, {0, 3}, {2, 3}};
  for (int s = 0; s < 4; ++s)
    for (int i = 0; i < 2; ++i) EXPECT_EQ(+caner.slots[s].inputs[i].stockIndex, expected[s][i]) << s << "," << i;
}

TEST_F(ProductionTable, RowsAddressableByTheirByteOffsets) {
  const uint8_t* v0 = reinterpret_cast<const uint8_t*>(g_ProductionTable[0]);
  // 53 rows of 144 bytes. A new field or padding in the row would shift the offsets below.
  EXPECT_EQ(sizeof g_ProductionTable[0], 7632u);
  // Copies the bytes because a rate lies 6 bytes into its slot and need not be aligned for a
  // float: 144 x 18 + 6 = 2598.
  auto f32 = [](const uint8_t* p) {
    float f;
    std::memcpy(&f, p, 4);
    return f;
  };
  // Houses: rates of slots 0, 2 and 3 at table offsets 2598, 2662 and 2694.
  EXPECT_EQ(f32(v0 + 2598), 0.5f);
  EXPECT_EQ(f32(v0 + 2662), 0.4f);
  EXPECT_EQ(f32(v0 + 2694), 0.2f);
  // Output of a slot: 5 + 144 kind + 32 slot.
  EXPECT_EQ(v0[5], 127);
  EXPECT_EQ(v0[5 + 144 * 1], 20);
  EXPECT_EQ(v0[5 + 144 * 18 + 32], 1);
  const uint8_t* v1 = reinterpret_cast<const uint8_t*>(g_ProductionTable[1]);
  EXPECT_EQ(v1[5 + 144 * 18 + 32 * 2], 39);
}

TEST_F(ProductionTable, EveryRowKeepsTheTableInvariants) {
  for (int v = 0; v < 2; ++v)
    for (int k = 0; k < kProductionKinds; ++k)
      for (int s = 0; s < kProductionSlots; ++s) {
        const ProductionSlot& slot = g_ProductionTable[v][k].slots[s];
        SCOPED_TRACE(testing::Message() << "variant " << v << " kind " << k << " slot " << s);
        EXPECT_TRUE(slot.output < kCargoTypeCount || slot.output == kCargoNone);
        for (const ProductionInput& in : slot.inputs) EXPECT_TRUE(in.cargo < kCargoCounted || in.cargo == kCargoNone);
        // A slot that is not primary must use up at least one unit of some input to make its
        // output; a primary slot may produce from nothing.
        if (slot.primary == 0 && slot.output != kCargoNone) {
          EXPECT_TRUE(slot.inputs[0].unitsPerBatch >= 1 || slot.inputs[1].unitsPerBatch >= 1);
        }
      }
  // These kinds are the same byte for byte in both variants, so an edit to one variant's row has
  // to be repeated in the other.
  for (int k : {0, 47, 48, 49, 50, 51, 52})
    EXPECT_EQ(std::memcmp(&g_ProductionTable[0][k], &g_ProductionTable[1][k], sizeof(ProductionRow)), 0) << k;
}

class IndustryTables : public ProductionTable {
 protected:
  // Writes one 32-byte slot into the header's row only; the table changes when IndustryTablesInit
  // takes the row over.
  static void PutScenarioSlot(int slot, uint8_t primary, uint8_t output, uint8_t input1, uint8_t input2) {
    ProductionSlot s{};
    // These years do not survive the takeover. If they did, no slot would run in 1960 and the
    // stock list would stay empty.
    s.firstYear = 1700;
    s.lastYear = 1750;
    s.primary = primary;
    s.output = output;
    s.rate = 2.0f;
    // The closing 3.0 is what the demand list adds up: 3 for a cargo used by one slot, 6 for one
    // used by two.
    s.inputs[0] = {input1, 1, 0.0f, 0, 3.0f};
    s.inputs[1] = {input2, 1, 0.0f, 0, 1.0f};
    std::memcpy(FileHeaderBlock() + kHeaderKind28Row + 32 * slot, &s, sizeof s);
  }
};

TEST_F(IndustryTables, HouseRatesFollowTheProductionChoice) {
  struct Case { uint8_t choice; float slot3, slot0, slot2; } cases[] = {
      {0, 0.4f, 0.6f, 0.5f}, {1, 0.3f, 0.5f, 0.4f}, {2, 0.2f, 0.5f, 0.4f}, {5, 0.2f, 0.5f, 0.4f}};
  for (const Case& c : cases) {
    FileHeaderBlock()[kHeaderProductionChoice] = c.choice;
    // The table is not reset between cases, so the rates must be set afresh on each call: slot 0
    // has to fall from 0.6 back to 0.5 after choice 0.
    IndustryTablesInit();
    const ProductionRow& houses = g_ProductionTable[0][18];
    EXPECT_EQ(+houses.slots[3].rate, c.slot3) << int(c.choice);
    EXPECT_EQ(+houses.slots[0].rate, c.slot0) << int(c.choice);
    EXPECT_EQ(+houses.slots[2].rate, c.slot2) << int(c.choice);
  }
}

TEST_F(IndustryTables, ElectrificationPriceFollowsTheConstructionChoice) {
  // Choice 0 comes after two cases at 5000, so the base price of 8000 has to be restored, not just
  // left alone.
  struct Case { uint8_t choice; int32_t price; } cases[] = {{1, 6000}, {2, 5000}, {7, 5000}, {0, 8000}, {3, 8000}};
  for (const Case& c : cases) {
    FileHeaderBlock()[kHeaderConstructionChoice] = c.choice;
    IndustryTablesInit();
    EXPECT_EQ(g_TrackElectrificationBase, c.price) << int(c.choice);
  }
}

TEST_F(IndustryTables, ScenarioRowReplacesPortRow) {
  PutScenarioSlot(0, 0, 7, 11, 12);            // goods from cotton: 1800
  PutScenarioSlot(1, 1, 17, 24, 127);          // primary: only the output's year counts
  PutScenarioSlot(2, 0, 10, 24, 127);          // delivery: the input's year counts too
  PutScenarioSlot(3, 0, 200, 250, 127);        // bytes naming no cargo mean none
  // Late enough for the slots that start in 1950 to be running, so that their inputs reach the
  // stock list.
  StaticDataWorld::SetDate(1960, 1);
  IndustryTablesInit();
  const ProductionRow& row = g_ProductionTable[0][28];
  const int16_t first[4] = {1800, 1950, 1950, 1800};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(+row.slots[s].firstYear, first[s]) << s;
    EXPECT_EQ(+row.slots[s].lastYear, 9999) << s;
    // The second input is dropped even where the header names one: slot 0 was given 12, which is
    // also missing from the stock list below.
    EXPECT_EQ(+row.slots[s].inputs[1].cargo, kCargoNone) << s;
  }
  EXPECT_EQ(+row.slots[3].output, kCargoNone);
  EXPECT_EQ(+row.slots[3].inputs[0].cargo, kCargoNone);
  // Slot 0 brings 11; slots 1 and 2 both bring 24, which is listed once with demand 3 + 3 = 6.
  EXPECT_EQ(Stock(0, 28), (std::vector<int>{11, 24, 127, 127, 127, 127, 127, 127}));
  EXPECT_EQ(Demand(0, 28), (std::vector<int>{3, 6, 0, 0, 0, 0, 0, 0}));
}

TEST_F(IndustryTables, AlternateEconomyOnlyUpdatesTheYear) {
  FileHeaderBlock()[kHeaderAlternateEconomy] = 1;
  // In the normal economy these two choices would give a rate of 0.6 and a price of 5000; here
  // both must have no effect.
  FileHeaderBlock()[kHeaderProductionChoice] = 0;
  FileHeaderBlock()[kHeaderConstructionChoice] = 2;
  // The price is a global that other tests change too, so it needs a known value first.
  g_TrackElectrificationBase = 8000;
  PutScenarioSlot(0, 0, 7, 11, 12);
  StaticDataWorld::SetDate(1900, 1);
  IndustryTablesInit();
  EXPECT_EQ(+g_ProductionTable[0][18].slots[0].rate, 0.5f);
  EXPECT_EQ(g_TrackElectrificationBase, 8000);
  EXPECT_EQ(+g_ProductionTable[0][28].slots[0].output, 7);
  // Only slot 0 was written to the header, so the 12 in slot 1 shows that the table's own row was
  // kept.
  EXPECT_EQ(+g_ProductionTable[0][28].slots[1].inputs[0].cargo, 12);
  EXPECT_EQ(Stock(0, 28), (std::vector<int>{11, 12, 127, 127, 127, 127, 127, 127}));
  EXPECT_EQ(Stock(1, 28), (std::vector<int>{11, 12, 37, 127, 127, 127, 127, 127}));
}

}  // namespace

// The objects of a cell's list as draw-list items: train-unit keys and
// layers, company flags, building shades, overview texts and city labels.
#include "render/objects/cell_objects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "economy/company.h"
#include "platform/core/language.h"
#include "platform/core/pool.h"
#include "render/draw_list/draw_list.h"
#include "render/ground_features.h"
#include "render/map_view.h"
#include "render/objects/overview_texts.h"
#include "render/objects/track_objects.h"
#include "render/paint/map_paint.h"
#include "render/render_cache.h"
#include "scenario/settings.h"
#include "sim/stations/cargo_type.h"
#include "sim/stations/station.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "sim/trains/vehicle_type.h"
#include "tests/render/map_draw_fixture.h"
#include "tests/world/world_test_fixture.h"
#include "world/buildings/building.h"
#include "world/buildings/building_sprites.h"
#include "world/buildings/building_type.h"
#include "world/buildings/production_table.h"
#include "world/map/cell_object.h"
#include "world/map/map_cell.h"
#include "world/map/map_grid.h"
#include "world/map/rotation_images.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/selections.h"
#include "world/state/shared_images.h"
#include "world/towns/city.h"
#include "world/track/track.h"

namespace {

// Fixture that paints the objects of one map cell into g_DrawList and lets a test read the
// resulting items. The helpers write company, train, building, station and unit records straight
// into the object pools, zeroed except for the fields a test needs, and link the map objects into
// a cell's list. Image sets are placeholder pointers, so a test may compare items but must not
// draw them.
class CellObjects : public cdv_test::MapDrawTest {
 protected:
  void SetUp() override {
    MapDrawTest::SetUp();
    SetRandomSeed(12345);
    MakeWorld(50, 50);
    RebuildRotationCache(0);
    // Both structures are zeroed first so that nothing carries over from an earlier test. Company
    // flags, name labels and the industry overview therefore start switched off, and a test that
    // needs one turns it on itself.
    g_Paint = {};
    g_PaintSwitches = {};
    g_PaintSwitches.particles_and_trains = g_PaintSwitches.buildings = g_PaintSwitches.buildings_or_overview = true;
    // This is the shade a building gets when neither its highlight nor its preview class chooses
    // another; the shade test expects this same 16.
    g_PaintSwitches.building_shade = 16;
    ASSERT_TRUE(DrawQueueBegin());
    // The real pointers are saved before the second loop overwrites them, because TearDown puts
    // back exactly what is in saved_.
    for (int i = 0; i < kSharedImageCount; ++i) saved_[i] = g_SharedImages[i].images;
    for (int i = 0; i < kSharedImageCount; ++i) g_SharedImages[i].images = FakeList();
    saved_editor_ = g_MapEditorFlag;
    saved_company_ = g_CurrentCompanyId;
  }
  // The list is emptied while the queue is still open, since its text items own heap strings. The
  // placeholder image pointers are then taken out of the global tables, so that no later test can
  // find and draw one.
  void TearDown() override {
    ClearList();
    DrawQueueEnd();
    for (int i = 0; i < kSharedImageCount; ++i) g_SharedImages[i].images = saved_[i];
    // Slot 0 is the one AddTrain fills for its vehicle type, and [0][0] the one AddBuilding fills,
    // so clearing these slots for every type removes all that the helpers put there.
    for (auto& row : g_VehicleTypeImageSets) row[0] = nullptr;
    for (auto& type : g_BuildingTypeImageSets) type[0][0] = nullptr;
    g_MapEditorFlag = saved_editor_;
    g_CurrentCompanyId = saved_company_;
    MapPickMode = 0;
    FreeLanguage();
    MapDrawTest::TearDown();
  }
  // Only compared, never drawn.
  static ImageList* FakeList() { return reinterpret_cast<ImageList*>(&g_DrawList); }

  // Everything but the logo slot stays zero. Tests tell companies apart by the returned id and
  // recognise a drawn flag by its logo.
  static uint32_t AddCompany(uint8_t logo) {
    const uint32_t id = PoolAlloc(g_CompanyPool, nullptr);
    std::memset(GetCompany(id), 0, sizeof(Company));
    GetCompany(id)->logo_slot = logo;
    return id;
  }
  // Finds the first vehicle type with a non-empty prefix, or -1 if there is none. AddTrain uses
  // the result directly as an index, so it needs the vehicle table to hold at least one such type.
  static int VehicleRow() {
    for (int v = 0; v < kVehicleTypeCount; ++v)
      if (g_VehicleTypes[v].prefix[0]) return v;
    return -1;
  }
  // A train of n units on cell (x, y), the first unit its lead.
  static uint32_t AddTrain(int32_t x, int32_t y, uint32_t owner, int n) {
    const int row = VehicleRow();
    g_VehicleTypeImageSets[row][0] = FakeList();
    const uint32_t tid = PoolAlloc(g_TrainPool, nullptr);
    Train* train = GetTrain(tid);
    std::memset(train, 0, sizeof *train);
    train->id = tid;
    train->owner = owner;
    uint32_t previous = 0;
    // Units are spaced 8 sub-cell steps apart, at sub_x 10, 18, 26 and so on. passed_x is x for
    // the first two units and x - 1 from the third on, which gives the depth-key test units on
    // both sides of its rule.
    for (int i = 0; i < n; ++i) {
      TrainUnit u{};
      u.vehicle_type = static_cast<uint8_t>(row);
      u.x = static_cast<int16_t>(x), u.y = static_cast<int16_t>(y), u.sub_x = 10 + 8 * i, u.sub_y = 32;
      u.passed_x = static_cast<int16_t>(x - (i > 1)), u.passed_y = static_cast<int16_t>(y);
      u.train = static_cast<int16_t>(tid);
      u.prev = static_cast<uint16_t>(previous);
      const uint32_t id = PoolAlloc(g_TrainUnitPool, &u);
      // The id is known only after the allocation, so it is written into the pooled record rather
      // than into the local u.
      GetTrainUnit(id)->id = static_cast<int16_t>(id);
      // previous is still 0 only on the first pass, so the first unit becomes the lead and the
      // later ones just link back through prev.
      if (!previous) GetTrain(tid)->lead_unit = id;
      previous = id;
      CellObjectInsert(*MapCellAt(x, y), kCellObjectTrainUnit, id);
    }
    return tid;
  }
  // A building record of a type standing on (x, y) alone.
  static uint32_t AddBuilding(int32_t x, int32_t y, int type, uint32_t owner) {
    const uint32_t id = PoolAlloc(g_BuildingPool, nullptr);
    Building* b = GetBuilding(id);
    // The helper returns a value, and GoogleTest's ASSERT macros work only in void functions, so a
    // failed allocation is reported with ADD_FAILURE and an early return.
    if (!b) {
      ADD_FAILURE() << "no building record";
      return id;
    }
    std::memset(b, 0, sizeof *b);
    b->id = static_cast<uint16_t>(id);
    b->type = static_cast<uint8_t>(type);
    b->kind = g_BuildingTypes[type].kind;
    b->x = static_cast<int16_t>(x), b->y = static_cast<int16_t>(y);
    // The front cell is the building's own cell in all four rotations, so painting (x, y) finds
    // the building there whatever its type's real footprint is.
    for (int r = 0; r < 4; ++r) b->front_x[r] = static_cast<int16_t>(x), b->front_y[r] = static_cast<int16_t>(y);
    b->owner = static_cast<uint16_t>(owner);
    g_BuildingTypeImageSets[type][0][0] = FakeList();
    CellObjectInsert(*MapCellAt(x, y), kCellObjectBuilding, id);
    return id;
  }
  // The building must already exist, because the link is written both ways: the station stores the
  // building and the building stores the station. The station goes into the list of its own cell,
  // which may differ from the building's, so a test can paint the two separately.
  static uint32_t AddStation(int32_t x, int32_t y, uint32_t building) {
    const uint32_t id = PoolAlloc(g_StationPool, nullptr);
    Station* st = GetStation(id);
    std::memset(st, 0, sizeof *st);
    st->id = id;
    st->building = building;
    st->x = x, st->y = y;
    GetBuilding(building)->station = static_cast<uint16_t>(id);
    CellObjectInsert(*MapCellAt(x, y), kCellObjectStation, id);
    return id;
  }
  // Each comparison yields 0 or 1, so the sum is the number of items matching both the object kind
  // and the depth key.
  static int Count(uint8_t objectKind, uint32_t key) {
    int n = 0;
    for (int i = 0; i < g_DrawList.count; ++i)
      n += g_DrawList.items[i].object_kind == objectKind && g_DrawList.items[i].depth_key == key;
    return n;
  }
  // Company flags are recognised by depth key 1 alone, whatever their object kind. Smoke, by
  // contrast, carries key 2, and the building pieces counted in these tests carry key 0.
  static int Flags() {
    int n = 0;
    for (int i = 0; i < g_DrawList.count; ++i) n += g_DrawList.items[i].depth_key == 1;
    return n;
  }
  // Painting appends to the list, so a test calls this between paints to count only the latest
  // one. Text items own their strings and must be freed before the count is reset, or the pointers
  // would be lost.
  static void ClearList() {
    for (int i = 0; i < g_DrawList.count; ++i)
      if (g_DrawList.items[i].kind == kDrawItemText) std::free(g_DrawList.items[i].text);
    g_DrawList.count = 0;
  }
  ImageList* saved_[kSharedImageCount];
  int32_t saved_editor_ = 0, saved_company_ = 0;
};

TEST_F(CellObjects, UnitKeysCarryTheHighlightAndTheLeadsPosition) {
  const uint32_t tid = AddTrain(10, 10, 0, 3);
  PaintObjectsOf(10, 10);
  ASSERT_EQ(3, g_DrawList.count);
  // Units 0 and 1 passed the lead's cell: 256 below their plain keys; unit 2
  // did not. State 0 puts the value 1 in bits 30-31.
  for (int i = 0; i < 3; ++i) {
    const DrawItem& it = g_DrawList.items[i];
    const TrainUnit* u = GetTrainUnit(it.object_id);
    // Rebuilds the key without the lead's adjustment from the unit's position in 64ths of a cell.
    // For unit 1 that is x = 10 * 64 + 18 = 658 and y = 10 * 64 + 32 = 672.
    const uint32_t plain = TrainUnitDepthKey(0, 10 * 64 + u->sub_x, 10 * 64 + u->sub_y, tid * 37u, 0, u->heading);
    EXPECT_EQ(1u, it.depth_key >> 30);
    // passed_x is 10 for units 0 and 1 and 9 for unit 2, so the first two must lie 256 below the
    // plain key and the third must equal it.
    EXPECT_EQ(u->passed_x == 10 ? plain - 256 : plain, it.depth_key) << i;
    EXPECT_EQ(0, it.layer_bits);
  }
  // A broken-down train is drawn checkered with bit 29 set.
  ClearList();
  GetTrain(tid)->broken_down = 1;
  PaintObjectsOf(10, 10);
  for (int i = 0; i < g_DrawList.count; ++i) {
    EXPECT_EQ(4, g_DrawList.items[i].layer_bits);
    // The shift binds tighter than the &, so this tests bit 29 by itself.
    EXPECT_TRUE(g_DrawList.items[i].depth_key >> 29 & 1);
  }
}

TEST_F(CellObjects, CompanyFlagsOneHideTheLocalCompanysTrainsAndStationsOnly) {
  const uint32_t mine = AddCompany(3), theirs = AddCompany(7);
  g_CurrentCompanyId = static_cast<int32_t>(mine);
  AddTrain(10, 10, mine, 2);
  AddTrain(12, 10, theirs, 2);
  // Each station stands one row below its house, so painting (20, 21) or (24, 21) counts the
  // station's flag without anything the house might add.
  const uint32_t myStationHouse = AddBuilding(20, 20, 16, mine);
  AddStation(20, 21, myStationHouse);
  const uint32_t theirStationHouse = AddBuilding(24, 20, 16, theirs);
  AddStation(24, 21, theirStationHouse);
  AddBuilding(30, 30, 57, mine);  // an industry the local company owns
  // With flags 1 the local company's train and station lose their flag, while the other company's
  // keep theirs and so does the local company's industry. With 2 the local ones show as well, and
  // with 0 none do. A two-unit train still counts as one flag.
  const struct {
    int32_t flags;
    int x, y, expected;
  } cases[] = {{1, 10, 10, 0}, {1, 12, 10, 1}, {1, 20, 21, 0}, {1, 24, 21, 1}, {1, 30, 30, 1},
               {2, 10, 10, 1}, {2, 20, 21, 1}, {0, 12, 10, 0},  {0, 30, 30, 0}};
  for (const auto& c : cases) {
    ClearList();
    g_PaintSwitches.company_flags = c.flags;
    PaintObjectsOf(c.x, c.y);
    EXPECT_EQ(c.expected, Flags()) << c.flags << " at " << c.x << "," << c.y;
  }
  // The flag shows the owner's logo, one per train (over its lead unit).
  ClearList();
  g_PaintSwitches.company_flags = 1;
  PaintObjectsOf(12, 10);
  for (int i = 0; i < g_DrawList.count; ++i)
    if (g_DrawList.items[i].depth_key == 1) { EXPECT_EQ(7, g_DrawList.items[i].image_index); }
}

TEST_F(CellObjects, BuildingShadesFollowHighlightThenPreviewClass) {
  const uint32_t id = AddBuilding(10, 10, 26, 0);  // a house without smoke
  // Preview classes 1, 2 and 3 give shades 33, 34 and 32, and class 7 falls back to the fixture's
  // 16. In the last row highlight 34 is used as the shade itself and wins over preview 3, which
  // alone would give 32.
  const struct {
    uint8_t highlight, preview, shade;
  } cases[] = {{0, 0, 16}, {0, 1, 33}, {0, 2, 34}, {0, 3, 32}, {0, 7, 16}, {34, 3, 34}};
  for (const auto& c : cases) {
    ClearList();
    GetBuilding(id)->highlight = c.highlight;
    GetBuilding(id)->preview = c.preview;
    PaintObjectsOf(10, 10);
    ASSERT_EQ(1, g_DrawList.count);
    EXPECT_EQ(c.shade, g_DrawList.items[0].shade) << int(c.preview);
  }
}

TEST_F(CellObjects, ChimneysSmokeAtTheTypesEffectPoints) {
  // The steel mill has three effect points.
  const uint32_t id = AddBuilding(10, 10, 57, 0);
  PaintObjectsOf(10, 10);
  ASSERT_EQ(1 + 3, g_DrawList.count);
  const DrawItem& building = g_DrawList.items[0];
  // Item 0 is the building, so smoke item i belongs to emitter i - 1. The check therefore also
  // fixes the order in which the effect points are queued.
  for (int i = 1; i < 4; ++i) {
    const DrawItem& smoke = g_DrawList.items[i];
    int32_t dx, dy;
    ASSERT_TRUE(DecorationOffset(g_BuildingEffectPoints[g_BuildingTypes[57].emitters[i - 1]], 0, &dx, &dy));
    EXPECT_EQ(building.x + dx, smoke.x);
    EXPECT_EQ(building.y + dy, smoke.y);
    EXPECT_EQ(2u, smoke.depth_key);
    EXPECT_EQ(kDrawObjectEffect, smoke.object_kind);
    EXPECT_EQ(0, smoke.shadow);
  }
  (void)id;
}

TEST_F(CellObjects, PartLayoutsDrawTwoPiecesBackFirst) {
  for (int type : {89, 119, 120, 121}) {
    const BuildingPartLayout* l = BuildingPartLayoutOf(type);
    ASSERT_NE(nullptr, l) << type;
    for (int r = 0; r < 4; ++r) {
      // Piece 0 is the back one: its offset down the screen may not exceed that of piece 1, so
      // queuing the pieces in index order puts the back first.
      EXPECT_LE(l->dy[r][0], l->dy[r][1]) << type << " " << r;
      EXPECT_NE(l->image[r][0], l->image[r][1]);
    }
  }
  // A type without a part layout is drawn as a single picture, and the lookup reports that with
  // null.
  EXPECT_EQ(nullptr, BuildingPartLayoutOf(25));
  AddBuilding(10, 10, 119, 0);
  PaintObjectsOf(10, 10);
  EXPECT_EQ(2, Count(kDrawObjectBuilding, 0));
}

TEST_F(CellObjects, AnIndustryWithNothingToShowGetsNoText) {
  g_PaintSwitches.industry_overview = true;
  const uint32_t id = AddBuilding(10, 10, 57, 0);
  // With no cargo in use there is nothing to list, so the text function returns null and the paint
  // must queue no text item for it.
  std::memset(g_GameState.cargo_in_use, 0, sizeof g_GameState.cargo_in_use);
  EXPECT_EQ(nullptr, IndustryOverviewText(GetBuilding(id), false));
  PaintObjectsOf(10, 10);
  for (int i = 0; i < g_DrawList.count; ++i) EXPECT_NE(kDrawItemText, g_DrawList.items[i].kind);
  // With its cargo in use it is labelled once the overview panel shows it.
  std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
  ClearList();
  PaintObjectsOf(10, 10);
  for (int i = 0; i < g_DrawList.count; ++i) EXPECT_NE(kDrawItemText, g_DrawList.items[i].kind);
  // Both tables must be set for a label: the paint just above had its cargo in use but no overview
  // flags, and still produced no text.
  std::memset(g_GameState.overview_cargo_flags, 1, sizeof g_GameState.overview_cargo_flags);
  ClearList();
  PaintObjectsOf(10, 10);
  int labels = 0;
  for (int i = 0; i < g_DrawList.count; ++i) labels += g_DrawList.items[i].kind == kDrawItemText;
  EXPECT_EQ(1, labels);
}

TEST_F(CellObjects, OverviewTextsGrowWithLongCargoNames) {
  // Every cargo named with 30 letters: a town station's list passes 200 bytes.
  g_Language = new LanguageTable{};
  // The count has to exceed every cargo text id used below. calloc leaves the remaining entries
  // null, so only the cargo names exist.
  g_Language->count = 4000;
  g_Language->texts = static_cast<char**>(std::calloc(g_Language->count, sizeof(char*)));
  for (int c = 0; c < kCargoTypeCount; ++c)
    for (int32_t id : {g_CargoNameTexts[c], g_CargoNameTextsAlt[c]}) {
      // 31 bytes hold the 30 letters and the terminator. Both name variants of a cargo are filled,
      // so the length of the result does not depend on which one is chosen.
      g_Language->texts[id] = static_cast<char*>(std::malloc(31));
      std::memset(g_Language->texts[id], 'a' + c % 26, 30);
      g_Language->texts[id][30] = 0;
    }
  std::memset(g_GameState.cargo_in_use, 1, sizeof g_GameState.cargo_in_use);
  std::memset(g_GameState.overview_cargo_flags, 1, sizeof g_GameState.overview_cargo_flags);
  g_GameState.date.year = 1800;
  // A station on the stack is enough, since the text function receives the record directly and
  // nothing is painted.
  Station st{};
  st.town = 1;
  char* text = StationOverviewText(&st, false);
  ASSERT_NE(nullptr, text);
  const std::string s(text);
  std::free(text);
  EXPECT_GT(s.size(), 200u);
  EXPECT_EQ('}', s.back());
  // The first line is the first cargo's name, 30 times 'a', with its first letter capitalised: one
  // 'A' and 29 'a' after the colour code.
  EXPECT_EQ("{[C10]A" + std::string(29, 'a') + "}", s.substr(0, s.find('\n')));
}

TEST_F(CellObjects, AnAreaIsNamedOnlyInTheEditor) {
  g_PaintSwitches.name_labels = true;
  const uint32_t id = PoolAlloc(g_CityPool, nullptr);
  City* city = GetCity(id);
  ASSERT_NE(city, nullptr);
  std::memset(city, 0, sizeof *city);
  city->id = static_cast<uint16_t>(id);
  std::strcpy(city->name, "Holloway");
  CellObjectInsert(*MapCellAt(10, 10), kCellObjectCity, id);
  // Kind 1 is the area: it shows nothing in play, but a label in colour 6 and a symbol in the
  // editor. Kinds 0 and 2 are labelled in play too, in colours 4 and 0, and kind 0 gains its
  // symbol only in the editor.
  const struct {
    uint8_t kind;
    int32_t editor;
    int labels, symbols;
    uint8_t colour;
  } cases[] = {{1, 0, 0, 0, 0}, {1, 1, 1, 1, 6}, {0, 0, 1, 0, 4}, {2, 0, 1, 0, 0}, {0, 1, 1, 1, 4}};
  for (const auto& c : cases) {
    ClearList();
    city->kind = c.kind;
    g_MapEditorFlag = c.editor;
    PaintObjectsOf(10, 10);
    int labels = 0, symbols = 0;
    for (int i = 0; i < g_DrawList.count; ++i) {
      const DrawItem& it = g_DrawList.items[i];
      if (it.kind == kDrawItemText) {
        ++labels;
        EXPECT_STREQ("Holloway", it.text);
        EXPECT_EQ(c.colour, it.text_colour);
      }
      if (it.object_kind == kDrawObjectCitySymbol) {
        ++symbols;
        EXPECT_EQ(c.kind, it.image_index);
        EXPECT_EQ(id, it.object_id);
      }
    }
    EXPECT_EQ(c.labels, labels) << int(c.kind) << " " << c.editor;
    EXPECT_EQ(c.symbols, symbols) << int(c.kind) << " " << c.editor;
  }
  // A pending connection bonus follows the name.
  ClearList();
  city->kind = 0;
  g_MapEditorFlag = 0;
  city->connection_bonus = 50000;
  char* text = CityLabelText(city, false);
  // Only the first 10 characters are compared, the name plus " (", which leaves the format of the
  // amount open here.
  EXPECT_EQ(0, std::strncmp(text, "Holloway (", 10)) << text;
  std::free(text);
}

// The city a station under the pointer or the station tool's preview serves
// is marked: its label carries text 2916 and turns colour 0.
int32_t g_TestHoveredBuilding = 0, g_TestToolCity = 0;

TEST_F(CellObjects, ALabelMarksTheCityAStationServes) {
  g_Language = new LanguageTable{};
  // The table must reach past index 2916, the one text this test fills in.
  g_Language->count = 3000;
  g_Language->texts = static_cast<char**>(std::calloc(g_Language->count, sizeof(char*)));
  g_Language->texts[2916] = static_cast<char*>(std::malloc(8));
  std::strcpy(g_Language->texts[2916], " *");
  // The installed queries come back however the test ends.
  struct Restore {
    // These initialisers run when restore is constructed, so they must come before the two
    // assignments below; afterwards they would save the test's own lambdas.
    int32_t (*hover)() = MapPaintHoveredBuilding;
    int32_t (*tool)() = MapPaintStationToolCity;
    ~Restore() {
      MapPaintHoveredBuilding = hover, MapPaintStationToolCity = tool;
      g_TestHoveredBuilding = g_TestToolCity = 0;
    }
  } restore;
  // The hooks are plain function pointers, so the lambdas cannot capture anything and read the two
  // globals that each case sets.
  MapPaintHoveredBuilding = [] { return g_TestHoveredBuilding; };
  MapPaintStationToolCity = [] { return g_TestToolCity; };
  g_PaintSwitches.name_labels = true;
  uint32_t cities[2];
  for (int i = 0; i < 2; ++i) {
    cities[i] = PoolAlloc(g_CityPool, nullptr);
    City* city = GetCity(cities[i]);
    std::memset(city, 0, sizeof *city);
    city->id = static_cast<uint16_t>(cities[i]);
    std::strcpy(city->name, i == 0 ? "Holloway" : "Marsh End");
  }
  // Only the first city is linked into a cell, so each paint yields one label. The second exists
  // to be served by the other station and must leave that label unmarked.
  CellObjectInsert(*MapCellAt(10, 10), kCellObjectCity, cities[0]);
  // A station of each city, and a house.
  uint32_t stationBuildings[2];
  for (int i = 0; i < 2; ++i) {
    stationBuildings[i] = AddBuilding(20 + 4 * i, 20, 16, 0);
    GetStation(AddStation(20 + 4 * i, 21, stationBuildings[i]))->city = cities[i];
  }
  int house = -1;
  for (int t = 24; t < kBuildingTypeCount && house < 0; ++t)
    if (g_BuildingTypes[t].kind != 0) house = t;
  ASSERT_GE(house, 0);
  const uint32_t houseId = AddBuilding(30, 30, house, 0);
  // The house is given the first station's id although it is not that station's building. Hovering
  // it must still leave Holloway unmarked, so a station link alone is not enough.
  GetBuilding(houseId)->station = GetBuilding(stationBuildings[0])->station;
  // Either source is sufficient: hovering Marsh End's station while the tool serves Holloway still
  // marks Holloway. Kind 2 has colour 0 even when unmarked, so in the last row it is the missing "
  // *" that shows no mark was made.
  const struct {
    uint8_t kind;
    int32_t hovered, toolCity;
    const char* text;
    uint8_t colour;
  } cases[] = {
      {0, 0, 0, "Holloway", 4},
      {0, static_cast<int32_t>(stationBuildings[0]), 0, "Holloway *", 0},
      {0, static_cast<int32_t>(stationBuildings[1]), 0, "Holloway", 4},
      {0, static_cast<int32_t>(houseId), 0, "Holloway", 4},
      {0, 0, static_cast<int32_t>(cities[0]), "Holloway *", 0},
      {0, 0, static_cast<int32_t>(cities[1]), "Holloway", 4},
      {0, static_cast<int32_t>(stationBuildings[1]), static_cast<int32_t>(cities[0]), "Holloway *", 0},
      // Only towns are marked.
      {2, static_cast<int32_t>(stationBuildings[0]), static_cast<int32_t>(cities[0]), "Holloway", 0},
  };
  for (const auto& c : cases) {
    ClearList();
    GetCity(cities[0])->kind = c.kind;
    g_TestHoveredBuilding = c.hovered;
    g_TestToolCity = c.toolCity;
    PaintObjectsOf(10, 10);
    int labels = 0;
    for (int i = 0; i < g_DrawList.count; ++i) {
      const DrawItem& it = g_DrawList.items[i];
      if (it.kind != kDrawItemText) continue;
      ++labels;
      EXPECT_STREQ(c.text, it.text) << c.hovered << " " << c.toolCity;
      EXPECT_EQ(c.colour, it.text_colour) << c.hovered << " " << c.toolCity;
    }
    EXPECT_EQ(1, labels);
  }
  // A station building being torn down marks nothing.
  ClearList();
  GetCity(cities[0])->kind = 0;
  g_TestHoveredBuilding = static_cast<int32_t>(stationBuildings[0]), g_TestToolCity = 0;
  // The building keeps its link to the station; only the deleted flag changes, so the lost mark
  // must come from that flag.
  GetStation(GetBuilding(stationBuildings[0])->station)->deleted = 1;
  PaintObjectsOf(10, 10);
  ASSERT_EQ(1, g_DrawList.count);
  EXPECT_STREQ("Holloway", g_DrawList.items[0].text);

  // A pending bonus follows in thousands.
  GetCity(cities[0])->connection_bonus = 50000;
  // Cutting the mark text to an empty string means that passing true below adds nothing, and the
  // expected label ends right after the bonus: 50000 is shown as $50K.
  g_Language->texts[2916][0] = 0;
  char* bonus = CityLabelText(GetCity(cities[0]), true);
  EXPECT_STREQ("Holloway ($50K)", bonus);
  std::free(bonus);

  // The label's buffer grows with its text: a full name, a bonus and a long
  // mark pass 100 bytes whole.
  std::free(g_Language->texts[2916]);
  g_Language->texts[2916] = static_cast<char*>(std::malloc(121));
  std::memset(g_Language->texts[2916], '*', 120);
  g_Language->texts[2916][120] = 0;
  City* city = GetCity(cities[0]);
  // Fills the name to its full capacity and leaves the last byte for the terminator.
  std::memset(city->name, 'h', sizeof city->name - 1);
  city->name[sizeof city->name - 1] = 0;
  city->connection_bonus = 2000000000u;
  for (bool mark : {false, true}) {
    char* text = CityLabelText(city, mark);
    ASSERT_NE(nullptr, text);
    const std::string s(text);
    std::free(text);
    // The prefix is sizeof name - 1 letters plus the two characters " (", hence sizeof name + 1
    // characters in all.
    EXPECT_EQ(std::string(sizeof city->name - 1, 'h') + " (", s.substr(0, sizeof city->name + 1));
    if (mark) {
      EXPECT_GT(s.size(), 100u);
      // The last 121 characters are the bonus's closing bracket and the 120 stars, which shows
      // that the mark comes after the bonus and is not cut short.
      EXPECT_EQ(")" + std::string(120, '*'), s.substr(s.size() - 121));
    } else {
      EXPECT_EQ(')', s.back());
    }
  }
}

}  // namespace

#include "world/map/cell_object.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <tuple>
#include <vector>

#include "platform/core/pool.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"

namespace {

class CellLists : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MapGridCreate(50, 60));
    MapGridResetContent();
    WorldPoolsCreate();
  }
  void TearDown() override {
    WorldPoolsDestroy();
    MapGridFree();
  }
  MapCell& cell() { return *MapCellAt(3, 4); }

  std::vector<std::pair<int, uint32_t>> List(const MapCell& c) {
    std::vector<std::pair<int, uint32_t>> out;
    for (uint16_t id = c.object_head; id; id = GetCellObject(id)->next)
      out.push_back({GetCellObject(id)->kind, static_cast<uint32_t>(GetCellObject(id)->ref)});
    return out;
  }
  bool BuildingFlag(const MapCell& c) { return (c.b2 & kCellBuilding) != 0; }
  void RunOfChanges();
};

using Nodes = std::vector<std::pair<int, uint32_t>>;

}  // namespace

TEST_F(CellLists, KeepKindOrderWithOlderNodesFirst) {
  CellObjectInsert(cell(), 2, 21);
  CellObjectInsert(cell(), 5, 51);
  CellObjectInsert(cell(), 3, 31);
  CellObjectInsert(cell(), 2, 22);
  EXPECT_EQ(List(cell()), (Nodes{{5, 51}, {3, 31}, {2, 21}, {2, 22}}));
  EXPECT_TRUE(BuildingFlag(cell()));
}

TEST_F(CellLists, FindAndContainsWalkFromTheHead) {
  EXPECT_EQ(CellObjectFind(cell(), 4), nullptr);
  CellObjectInsert(cell(), 4, 7);
  CellObjectInsert(cell(), 4, 8);
  ASSERT_NE(CellObjectFind(cell(), 4), nullptr);
  EXPECT_EQ(+CellObjectFind(cell(), 4)->ref, 7u);
  EXPECT_TRUE(CellObjectContains(cell(), 4, 8));
  EXPECT_FALSE(CellObjectContains(cell(), 3, 8));
}

TEST_F(CellLists, RemovalKeepsTheBuildingFlagTrue) {
  CellObjectInsert(cell(), 3, 1);
  CellObjectInsert(cell(), 3, 2);
  CellObjectInsert(cell(), 1, 9);
  CellObjectRemove(cell(), 3, 1);
  EXPECT_TRUE(BuildingFlag(cell()));
  CellObjectRemove(cell(), 3, 7);  // not in the list
  EXPECT_EQ(List(cell()), (Nodes{{3, 2}, {1, 9}}));
  EXPECT_TRUE(BuildingFlag(cell()));
  CellObjectRemove(cell(), 3, 2);
  EXPECT_FALSE(BuildingFlag(cell()));
  EXPECT_EQ(List(cell()), (Nodes{{1, 9}}));
}

TEST_F(CellLists, RemovingAbsentPairChangesNothing) {
  CellObjectInsert(cell(), 2, 5);
  uint32_t used = PoolUsedCount(g_CellObjectPool);
  CellObjectRemove(cell(), 3, 5);
  CellObjectRemove(cell(), 2, 6);
  EXPECT_EQ(List(cell()), (Nodes{{2, 5}}));
  EXPECT_FALSE(BuildingFlag(cell()));
  EXPECT_EQ(PoolUsedCount(g_CellObjectPool), used);
}

TEST_F(CellLists, RemovingTheHeadPromotesItsSuccessor) {
  CellObjectInsert(cell(), 5, 1);
  uint16_t second = CellObjectInsert(cell(), 2, 2);
  CellObjectRemove(cell(), 5, 1);
  EXPECT_EQ(+cell().object_head, second);
}

TEST_F(CellLists, RemoveNodeById) {
  CellObjectInsert(cell(), 4, 1);
  uint16_t node = CellObjectInsert(cell(), 3, 2);
  CellObjectRemoveNode(cell(), 999);
  CellObjectRemoveNode(cell(), node);
  EXPECT_EQ(List(cell()), (Nodes{{4, 1}}));
  EXPECT_FALSE(BuildingFlag(cell()));
  EXPECT_FALSE(CellObjectIsLive(node));
}

TEST_F(CellLists, RemoveKindTakesTheObjectOffEveryCell) {
  MapCell& other = *MapCellAt(49, 59);
  CellObjectInsert(cell(), 3, 11);
  CellObjectInsert(cell(), 3, 12);
  CellObjectInsert(cell(), 2, 40);
  CellObjectInsert(other, 3, 11);
  CellObjectInsert(other, 3, 13);
  CellObjectRemoveKind(cell(), 3);
  EXPECT_EQ(List(cell()), (Nodes{{2, 40}}));
  EXPECT_FALSE(BuildingFlag(cell()));
  EXPECT_EQ(List(other), (Nodes{{3, 13}}));
  EXPECT_TRUE(BuildingFlag(other));
}

TEST_F(CellLists, RemoveEverywhereVisitsTheWholeMap) {
  for (int32_t y : {0, 59})
    for (int32_t x : {0, 49}) CellObjectInsert(*MapCellAt(x, y), 4, 77);
  CellObjectInsert(*MapCellAt(0, 0), 4, 78);
  CellObjectRemoveEverywhere(4, 77);
  EXPECT_EQ(List(*MapCellAt(0, 0)), (Nodes{{4, 78}}));
  EXPECT_EQ(+MapCellAt(49, 59)->object_head, 0);
  EXPECT_EQ(PoolUsedCount(g_CellObjectPool), 1u);
}

TEST_F(CellLists, InsertSurvivesPoolGrowth) {
  // 100 slots at first: the insert that grows the pool links correctly.
  for (uint32_t i = 0; i < 150; ++i) CellObjectInsert(cell(), 1, i);
  CellObjectInsert(cell(), 3, 500);
  std::vector<std::pair<int, uint32_t>> list = List(cell());
  ASSERT_EQ(list.size(), 151u);
  EXPECT_EQ(list.front(), (std::pair<int, uint32_t>{3, 500}));
  EXPECT_EQ(list.back(), (std::pair<int, uint32_t>{1, 149}));
}

TEST_F(CellLists, AFullPoolRefusesAndKeepsTheList) {
  CellObjectInsert(cell(), 5, 1);
  CellObjectInsert(cell(), 1, 2);
  CellObject filler{1, 0, 0};
  while (PoolAlloc(g_CellObjectPool, &filler) != 0) {
  }
  EXPECT_EQ(CellObjectInsert(cell(), 3, 9), 0);
  EXPECT_EQ(List(cell()), (Nodes{{5, 1}, {1, 2}}));
  EXPECT_FALSE(BuildingFlag(cell()));
}

// An object that ends the moment it is placed leaves by the short way what
// an insertion and removal of its pair leave: the list, the building flag
// (refreshed whether or not it was right), and the node pool's hint,
// growth and use, for lists with and without buildings, with the pair
// already listed (the long way), and with a pool that must grow or is full.
TEST_F(CellLists, InsertAndRemoveLeavesWhatInsertThenRemoveLeave) {
  struct Case {
    const char* what;
    Nodes nodes;  // listed first, in this order
    bool flag;    // the building flag then set or cleared by hand
    uint32_t fill;  // more nodes on another cell first: 1 up to the capacity, 2 every index
  };
  const Case cases[] = {
      {"an empty list", {}, false, 0},
      {"an empty list claiming a building", {}, true, 0},
      {"a building the flag misses", {{3, 4}}, false, 0},
      {"a station, a building and a unit", {{4, 1}, {3, 2}, {2, 3}}, true, 0},
      {"units and another particle, a stale flag", {{2, 3}, {2, 4}, {1, 8}}, true, 0},
      {"the pair already listed", {{3, 2}, {1, 7}}, true, 0},
      {"the pair listed behind another particle", {{1, 6}, {1, 7}, {1, 7}}, false, 0},
      {"the pool must grow", {{3, 2}}, false, 1},
      {"the pool is full", {{2, 2}}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<uint64_t>> states;
    for (int shortWay = 0; shortWay < 2; ++shortWay) {
      TearDown();
      SetUp();
      for (const auto& [kind, ref] : c.nodes) CellObjectInsert(cell(), static_cast<uint8_t>(kind), ref);
      if (c.flag)
        cell().b2 |= kCellBuilding;
      else
        cell().b2 &= static_cast<uint8_t>(~kCellBuilding);
      const CellObject filler{2, 9, 0};
      if (c.fill == 1)
        while (g_CellObjectPool->usedCount + 1 < g_CellObjectPool->capacity) PoolAlloc(g_CellObjectPool, &filler);
      if (c.fill == 2)
        while (PoolAlloc(g_CellObjectPool, &filler)) {
        }
      if (shortWay) {
        CellObjectInsertAndRemove(cell(), 1, 7);
      } else {
        CellObjectInsert(cell(), 1, 7);
        CellObjectRemove(cell(), 1, 7);
      }
      std::vector<uint64_t> state;
      for (const auto& [kind, ref] : List(cell())) state.push_back((uint64_t{static_cast<uint8_t>(kind)} << 32) | ref);
      const RecordPool& p = *g_CellObjectPool;
      for (uint64_t v : {uint64_t{cell().b2}, uint64_t{p.hint}, uint64_t{p.capacity}, uint64_t{p.usedCount}})
        state.push_back(v);
      for (uint32_t i = 0; i < PoolBitmapBytes(p.capacity); ++i) state.push_back(p.freeBits[i]);
      states.push_back(state);
    }
    EXPECT_EQ(states[0], states[1]);
  }
}

// Inserts made one after another through a run put their nodes where plain
// inserts (each walking the list) put them, on lists with nodes after the
// kind's place, with the run moving between cells, and with a full pool
// refusing in the middle.
TEST_F(CellLists, InsertsThroughARunMatchPlainInserts) {
  struct Case {
    const char* what;
    Nodes nodes;  // listed first, in this order
    std::vector<std::pair<int, int>> inserts;  // (cell 0 or 1, kind)
    bool fillAfterFirst;  // every index in use after the first insert
  };
  const Case cases[] = {
      {"an empty list", {}, {{0, 1}, {0, 1}, {0, 1}}, false},
      {"units, a building and particles", {{3, 1}, {2, 2}, {1, 3}}, {{0, 1}, {0, 1}, {0, 1}}, false},
      {"a node of a lower kind behind", {{2, 2}, {0, 4}}, {{0, 1}, {0, 1}, {0, 1}}, false},
      {"kinds that differ", {{3, 1}, {1, 3}}, {{0, 1}, {0, 2}, {0, 1}, {0, 2}}, false},
      {"two cells in turn", {{2, 2}}, {{0, 1}, {1, 1}, {0, 1}, {1, 1}, {0, 1}}, false},
      {"a full pool", {{2, 2}}, {{0, 1}, {0, 1}, {0, 1}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Nodes> lists;
    for (int throughRun = 0; throughRun < 2; ++throughRun) {
      TearDown();
      SetUp();
      MapCell* cells[2] = {&cell(), MapCellAt(7, 8)};
      for (const auto& [kind, ref] : c.nodes)
        for (MapCell* m : cells) CellObjectInsert(*m, static_cast<uint8_t>(kind), ref);
      CellObjectRun run;
      uint32_t ref = 100;
      for (const auto& [at, kind] : c.inserts) {
        if (throughRun)
          CellObjectInsert(*cells[at], static_cast<uint8_t>(kind), ++ref, &run);
        else
          CellObjectInsert(*cells[at], static_cast<uint8_t>(kind), ++ref);
        const CellObject filler{2, 9, 0};
        if (c.fillAfterFirst && ref == 101)
          while (PoolAlloc(g_CellObjectPool, &filler)) {
          }
      }
      lists.push_back(List(*cells[0]));
      lists.push_back(List(*cells[1]));
    }
    EXPECT_EQ(lists[0], lists[2]);
    EXPECT_EQ(lists[1], lists[3]);
  }
}

// A removal leaves the building flag as a refresh after it would (a building
// listed anywhere but the removed node), whatever the order of the list (a
// loaded one need not keep the kinds sorted) and the flag before: every list
// of up to four particles and buildings, each node removed in turn.
TEST_F(CellLists, RemovalRefreshesTheFlagAsAWalkFromTheHeadWould) {
  for (int length = 1; length <= 4; ++length)
    for (int kinds = 0; kinds < (1 << length); ++kinds)
      for (int target = 0; target < length; ++target)
        for (bool flag : {false, true}) {
          MapCell& c = cell();
          while (c.object_head) CellObjectRemoveNode(c, c.object_head);
          // Linked by hand, in the order given (the insert would sort them).
          Nodes nodes;
          uint16_t last = 0;
          for (int n = 0; n < length; ++n) {
            const uint8_t kind = (kinds >> n & 1) ? kCellObjectBuilding : kCellObjectParticle;
            const CellObject node{kind, static_cast<uint32_t>(n + 1), 0};
            const uint16_t id = static_cast<uint16_t>(PoolAlloc(g_CellObjectPool, &node));
            ASSERT_NE(id, 0);
            if (last)
              GetCellObject(last)->next = id;
            else
              c.object_head = id;
            last = id;
            if (n != target) nodes.push_back({kind, static_cast<uint32_t>(n + 1)});
          }
          if (flag)
            c.b2 |= kCellBuilding;
          else
            c.b2 &= static_cast<uint8_t>(~kCellBuilding);
          const uint8_t kind = (kinds >> target & 1) ? kCellObjectBuilding : kCellObjectParticle;
          CellObjectRemove(c, kind, static_cast<uint32_t>(target + 1));
          SCOPED_TRACE(testing::Message() << "length " << length << " kinds " << kinds << " target " << target);
          EXPECT_EQ(List(c), nodes);
          EXPECT_EQ(BuildingFlag(c), CellObjectFind(c, kCellObjectBuilding) != nullptr);
        }
}

namespace {

// A cell's list as the plain walks leave it: nodes (id, kind, ref) in order,
// and the building flag.
struct PlainList {
  std::vector<std::tuple<uint16_t, int, uint32_t>> nodes;
  bool flag = false;

  bool HoldsBuilding() const {
    for (const auto& n : nodes)
      if (std::get<1>(n) == kCellObjectBuilding) return true;
    return false;
  }
  void Insert(uint16_t id, int kind, uint32_t ref) {
    if (!id) return;
    size_t at = 0;
    while (at < nodes.size() && std::get<1>(nodes[at]) >= kind) ++at;
    nodes.insert(nodes.begin() + static_cast<std::ptrdiff_t>(at), {id, kind, ref});
    if (kind == kCellObjectBuilding) flag = true;
  }
  // Takes the first node the test accepts, then refreshes the flag; false
  // (and nothing changed) when none is.
  template <class Match>
  bool RemoveFirst(Match match) {
    for (size_t i = 0; i < nodes.size(); ++i)
      if (match(nodes[i])) {
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(i));
        flag = HoldsBuilding();
        return true;
      }
    return false;
  }
  bool Remove(int kind, uint32_t ref) {
    return RemoveFirst([&](const auto& n) { return std::get<1>(n) == kind && std::get<2>(n) == ref; });
  }
};

}  // namespace

// Long runs of every change a list can have (inserts of every kind, plain
// and through runs, removals of listed and absent pairs and nodes, removals
// of a kind everywhere, objects that end at once) leave each list and flag
// where walks from the head leave them, on cells that share a slot of the
// memory of where lists end and on cells that do not; alone, and in network
// play, where a freed node's id is the next one handed out.
TEST_F(CellLists, ListsAfterLongRunsOfChangesAreWhatWalksMake) {
  for (const uint32_t network : {0u, 1u}) {
    SCOPED_TRACE(network ? "network play" : "alone");
    g_NetworkActive = network;
    RunOfChanges();
    g_NetworkActive = 0;
  }
}

void CellLists::RunOfChanges() {
  TearDown();
  ASSERT_TRUE(MapGridCreate(200, 100));  // more cells than the memory has slots
  MapGridResetContent();
  WorldPoolsCreate();
  const int32_t cellIndexes[] = {5, 5 + 16384, 777, 777 + 16384, 9000};
  std::vector<MapCell*> cells;
  for (int32_t i : cellIndexes) cells.push_back(&g_MapCells[i]);
  std::vector<PlainList> plain(cells.size());
  std::mt19937 random(83);
  auto pick = [&random](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  auto checkAll = [&](int step) {
    for (size_t c = 0; c < cells.size(); ++c) {
      std::vector<std::tuple<uint16_t, int, uint32_t>> listed;
      for (uint16_t id = cells[c]->object_head; id; id = GetCellObject(id)->next)
        listed.push_back({id, GetCellObject(id)->kind, static_cast<uint32_t>(GetCellObject(id)->ref)});
      ASSERT_EQ(listed, plain[c].nodes) << "step " << step << " cell " << c;
      ASSERT_EQ(BuildingFlag(*cells[c]), plain[c].flag) << "step " << step << " cell " << c;
    }
  };
  // Mostly particles; now and then a kind below them all, which no list of
  // the game holds.
  const uint8_t kinds[] = {1, 1, 1, 1, 1, 1, 2, 2, 3, 4, 5};
  for (int step = 0; step < 6000; ++step) {
    const uint32_t c = pick(static_cast<uint32_t>(cells.size()));
    MapCell& cell = *cells[c];
    PlainList& list = plain[c];
    const uint8_t kind = pick(60) ? kinds[pick(sizeof kinds)] : 0;
    const uint32_t ref = 1 + pick(8);
    // Lists of up to about 30 nodes, as smoky cells have.
    switch (list.nodes.size() > 30 ? 4 : pick(20)) {
      case 0: {  // a node by id, listed or not
        uint16_t target = static_cast<uint16_t>(1 + pick(60));
        if (!list.nodes.empty() && pick(2)) target = std::get<0>(list.nodes[pick(static_cast<uint32_t>(list.nodes.size()))]);
        CellObjectRemoveNode(cell, target);
        list.RemoveFirst([target](const auto& n) { return std::get<0>(n) == target; });
        break;
      }
      case 1:  // an object that ends at once (a new one: its pair is not listed)
        CellObjectInsertAndRemove(cell, kind, 100 + static_cast<uint32_t>(step));
        list.flag = list.HoldsBuilding();
        break;
      case 2: {  // a run of inserts on one cell
        CellObjectRun run;
        const uint8_t runKind = pick(3) ? static_cast<uint8_t>(kCellObjectParticle) : kind;
        for (uint32_t n = 1 + pick(4); n > 0; --n) list.Insert(CellObjectInsert(cell, runKind, ref, &run), runKind, ref);
        break;
      }
      case 3:
        if (pick(10) == 0) {  // every node of a kind, and its object everywhere
          CellObjectRemoveKind(cell, kind);
          for (;;) {
            size_t at = 0;
            while (at < list.nodes.size() && std::get<1>(list.nodes[at]) != kind) ++at;
            if (at == list.nodes.size()) break;
            const uint32_t gone = std::get<2>(list.nodes[at]);
            list.nodes.erase(list.nodes.begin() + static_cast<std::ptrdiff_t>(at));
            if (gone)
              for (size_t i = 0; i < plain.size(); ++i) plain[i].Remove(kind, gone);
            list.flag = list.HoldsBuilding();
          }
          break;
        }
        [[fallthrough]];
      case 4:
      case 5:
      case 6:
      case 7:
      case 8: {  // a listed pair mostly, the oldest particle often
        int k = kind;
        uint32_t r = ref;
        if (!list.nodes.empty() && pick(4)) {
          const auto& n = list.nodes[pick(static_cast<uint32_t>(list.nodes.size()))];
          k = std::get<1>(n);
          r = std::get<2>(n);
        }
        CellObjectRemove(cell, static_cast<uint8_t>(k), r);
        list.Remove(k, r);
        break;
      }
      default:
        list.Insert(CellObjectInsert(cell, kind, ref), kind, ref);
    }
    checkAll(step);
    if (HasFatalFailure()) return;
  }
}

// A list rewritten elsewhere is walked again, even where its head and the
// node that ended it before still look as they did: after the node pool is
// replaced (a load or a reset) and after the grid is emptied.
TEST_F(CellLists, ListsRewrittenElsewhereAreWalkedAgain) {
  for (const bool newPool : {false, true}) {
    SCOPED_TRACE(newPool ? "the pool replaced" : "the grid emptied");
    TearDown();
    SetUp();
    MapCell& c = cell();
    const uint16_t head = CellObjectInsert(c, kCellObjectTrainUnit, 1);
    const uint16_t end = CellObjectInsert(c, kCellObjectParticle, 2);
    ASSERT_EQ(end, head + 1);
    if (newPool) {
      WorldPoolsDestroy();
      WorldPoolsCreate();
      const CellObject unit{kCellObjectTrainUnit, 1, 0}, particle{kCellObjectParticle, 2, 0};
      ASSERT_EQ(PoolAlloc(g_CellObjectPool, &unit), head);
      ASSERT_EQ(PoolAlloc(g_CellObjectPool, &particle), end);
    } else {
      MapGridResetContent();  // the nodes stay in the pool
    }
    // The old head again, now followed by another node; the old end still
    // live and last, but on another list.
    const CellObject other{kCellObjectParticle, 5, 0};
    MapCellAt(9, 9)->object_head = end;
    const uint16_t third = static_cast<uint16_t>(PoolAlloc(g_CellObjectPool, &other));
    GetCellObject(head)->next = third;
    c.object_head = head;
    CellObjectInsert(c, kCellObjectParticle, 3);
    EXPECT_EQ(List(c), (Nodes{{kCellObjectTrainUnit, 1}, {kCellObjectParticle, 5}, {kCellObjectParticle, 3}}));
    EXPECT_EQ(List(*MapCellAt(9, 9)), (Nodes{{kCellObjectParticle, 2}}));
  }
}

// The node that ended a list, removed, and handed at once to the end of
// another list (network play hands out the lowest free id), is not taken
// for the first list's end: the next insert there goes after its own last
// node.
TEST_F(CellLists, AnEndRemovedAndHandedToAnotherListIsNotFollowed) {
  g_NetworkActive = 1;
  MapCell& other = *MapCellAt(9, 9);
  CellObjectInsert(cell(), kCellObjectTrainUnit, 1);
  const uint16_t end = CellObjectInsert(cell(), kCellObjectParticle, 2);
  CellObjectRemove(cell(), kCellObjectParticle, 2);
  EXPECT_EQ(CellObjectInsert(other, kCellObjectParticle, 3), end);
  CellObjectInsert(cell(), kCellObjectParticle, 4);
  g_NetworkActive = 0;
  EXPECT_EQ(List(cell()), (Nodes{{kCellObjectTrainUnit, 1}, {kCellObjectParticle, 4}}));
  EXPECT_EQ(List(other), (Nodes{{kCellObjectParticle, 3}}));
}

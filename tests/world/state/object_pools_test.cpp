/*
 * Checks the record pools that hold the world's objects and the commands under way, and the
 * functions that delete from them. One table-driven helper tests size, growth, order and reuse for
 * each pool. The remaining tests build small scenes by hand, with chains linked by id through the
 * records and the map cells, delete something and look at what is left. Two rules run through
 * them: id 0 means no record, and a pointer to a record may go stale when its pool grows.
 */
#include "world/state/object_pools.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "net/net_session.h"
#include "world/map/map_grid.h"

namespace {

// The map is made before the pools and freed after them, so map cells exist for as long as records
// can refer to them.
class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MapGridCreate(50, 50));
    MapGridResetContent();
    WorldPoolsCreate();
  }
  void TearDown() override {
    WorldPoolsDestroy();
    MapGridFree();
  }
  // Starts a record of the given type with all bytes 0, so its links and ids refer to nothing
  // until a test fills them in.
  template <class T>
  static uint32_t Alloc(RecordPool* pool) {
    T blank;
    std::memset(&blank, 0, sizeof blank);
    return PoolAlloc(pool, &blank);
  }
};

struct PoolCase {
  RecordPool** pool;
  // The type number only labels failures here. The last two values are flags that switch on the
  // checks for order and for reuse.
  uint32_t size, initial, grow, type, linked, lowest;
};

// Each pool behaves as made: records of its size side by side, room for its
// initial count before the first growth and its grow count at each growth,
// records walked in the order they were made when linked, and in network play
// a freed low id given out again first when it is lowest-free-first.
template <size_t N>
void ExpectPoolsBehaveAsMade(const PoolCase (&cases)[N]) {
  // A guard object rather than plain assignments, because a failed fatal assertion below returns
  // early and would leave network play switched on for later tests.
  struct NetworkPlay {
    NetworkPlay() { g_NetworkActive = 1; }
    ~NetworkPlay() { g_NetworkActive = 0; }
  } network;
  for (const PoolCase& s : cases) {
    SCOPED_TRACE(s.type);
    RecordPool* p = *s.pool;
    ASSERT_NE(p, nullptr);
    std::vector<uint32_t> ids;
    // The address of slot 1 serves as a marker: if the pool grew and moved its storage, the
    // address would change.
    const uint8_t* before = static_cast<const uint8_t*>(PoolGet(p, 1));
    // Starts at 1 because one place of the initial count is not available for records: a pool made
    // with 30 holds 29 before it grows.
    for (uint32_t i = 1; i < s.initial; ++i) ids.push_back(PoolAlloc(p, nullptr));
    EXPECT_EQ(PoolGet(p, 1), before) << "the initial records fit without growing";
    if (ids.size() >= 2) {
      EXPECT_EQ(static_cast<uint8_t*>(PoolGet(p, ids[1])) - static_cast<uint8_t*>(PoolGet(p, ids[0])),
                static_cast<ptrdiff_t>(s.size));
    }
    uint32_t capacity = p->capacity;
    // The pool is full now, so this allocation must cause exactly one growth, which for stations
    // adds 10 places.
    ids.push_back(PoolAlloc(p, nullptr));
    EXPECT_EQ(p->capacity, capacity + s.grow);
    if (s.linked) {
      std::vector<uint32_t> walked;
      for (uint32_t id = PoolFirst(p); id; id = PoolNext(p, id)) walked.push_back(id);
      EXPECT_EQ(walked, ids);
    }
    PoolFree(p, ids[0]);
    // Pools without the lowest-free rule may give out any id here, so the result is compared only
    // when the flag is set.
    uint32_t again = PoolAlloc(p, nullptr);
    if (s.lowest) {
      EXPECT_EQ(again, ids[0]);
    }
    while (PoolUsedCount(p)) PoolFree(p, static_cast<uint32_t>(PoolNthUsedIndex(p, 0)));
  }
}

}  // namespace

TEST_F(WorldFixture, WorldPoolsBehaveAsTheirTableMakesThem) {
  const PoolCase cases[] = {
      {&g_StationPool, 1223, 30, 10, 5, 1, 1},       {&g_TrainPool, 333, 50, 10, 1, 1, 1},
      {&g_PlayerPool, 1398, 3, 2, 3, 1, 1},          {&g_CompanyPool, 20102, 2, 2, 4, 1, 1},
      {&g_TrainUnitPool, 79, 50, 50, 7, 0, 1},       {&g_BuildingPool, 159, 50, 20, 8, 1, 1},
      {&g_EffectParticlePool, 35, 50, 20, 9, 1, 1},  {&g_CellObjectPool, 7, 100, 200, 2, 0, 1},
      {&g_CargoLotPool, 21, 100, 200, 11, 0, 1},     {&g_TrackTrainEntryPool, 5, 100, 200, 12, 0, 1},
      {&g_TrackPiecePool, 36, 100, 200, 13, 0, 1},   {&g_ServiceLinkPool, 14, 100, 200, 10, 0, 1},
      {&g_CityPool, 180, 10, 10, 14, 1, 1},          {&g_SavedTileStatePool, 7, 100, 100, 15, 0, 1},
      {&g_NewsStoryPool, 377, 20, 10, 20, 1, 1},     {&g_EventPool, 866, 5, 5, 21, 1, 1},
      {&g_MergerVotePool, 74, 5, 5, 22, 1, 1},       {&g_ChairmanVotePool, 72, 5, 5, 23, 1, 1},
      {&g_TerritoryPool, 788, 3, 2, 24, 1, 1},
  };
  // A fatal failure inside the helper only leaves the helper. This wrapper also ends the test, so
  // it does not go on to destroy and inspect pools in an unknown state.
  ASSERT_NO_FATAL_FAILURE(ExpectPoolsBehaveAsMade(cases));
  WorldPoolsDestroy();
  for (const PoolCase& s : cases) EXPECT_EQ(*s.pool, nullptr);
}

TEST(CommandPools, BehaveAsTheirTableMakesThemAndFreeTheirCopies) {
  CommandPoolsCreate();
  const PoolCase cases[] = {
      {&g_QueuedCommandPool, 4, 10, 10, 16, 1, 0},
      {&g_HeldBatchPool, 8, 10, 10, 25, 1, 0},
      {&g_OutgoingCommandPool, 4, 10, 10, 16, 1, 0},
      {&g_DelayedPacketPool, 16, 1, 5, 26, 1, 0},
  };
  ASSERT_NO_FATAL_FAILURE(ExpectPoolsBehaveAsMade(cases));
  // Deleting each record frees its heap copy (the leak checker would notice);
  // deleting again, or deleting id 0, does nothing.
  uint32_t q = PoolAlloc(g_QueuedCommandPool, nullptr);
  // The accessor gives the pointer field itself, so it can be assigned. From here on the record
  // owns the block, and deleting the record frees it.
  QueuedCommandBuffer(q) = std::malloc(40);
  uint32_t o = PoolAlloc(g_OutgoingCommandPool, nullptr);
  OutgoingCommandBuffer(o) = std::malloc(12);
  uint32_t h = PoolAlloc(g_HeldBatchPool, nullptr);
  HeldBatchCopy(h) = std::malloc(30);
  uint32_t d = PoolAlloc(g_DelayedPacketPool, nullptr);
  DelayedPacketCopy(d) = std::malloc(64);
  EXPECT_EQ(QueuedCommandNth(0), GetQueuedCommand(q));
  DeleteQueuedCommand(q);
  DeleteOutgoingCommand(o);
  DeleteHeldBatch(h);
  DeleteDelayedPacket(d);
  // The field is cleared along with the free, and the accessor can still read it on a dead record.
  EXPECT_EQ(QueuedCommandBuffer(q), nullptr);
  EXPECT_EQ(DelayedPacketCopy(d), nullptr);
  EXPECT_FALSE(QueuedCommandIsLive(q));
  DeleteQueuedCommand(q);
  DeleteDelayedPacket(0);
  EXPECT_EQ(PoolUsedCount(g_QueuedCommandPool), 0u);
  // A copy still held when the pools go is freed with them.
  DelayedPacketCopy(PoolAlloc(g_DelayedPacketPool, nullptr)) = std::malloc(8);
  CommandPoolsDestroy();
  EXPECT_EQ(g_DelayedPacketPool, nullptr);
}

TEST_F(WorldFixture, GettersGiveNullForIdZero) {
  EXPECT_EQ(GetStation(0), nullptr);
  EXPECT_EQ(GetTrain(0), nullptr);
  EXPECT_EQ(GetPlayer(0), nullptr);
  EXPECT_EQ(GetCompany(0), nullptr);
  EXPECT_EQ(GetTrainUnit(0), nullptr);
  EXPECT_EQ(GetBuilding(0), nullptr);
  EXPECT_EQ(GetEffectParticle(0), nullptr);
  EXPECT_EQ(GetCellObject(0), nullptr);
  EXPECT_EQ(GetCargoLot(0), nullptr);
  EXPECT_EQ(GetTrackTrainEntry(0), nullptr);
  EXPECT_EQ(GetTrackPiece(0), nullptr);
  EXPECT_EQ(GetServiceLink(0), nullptr);
  EXPECT_EQ(GetCity(0), nullptr);
  EXPECT_EQ(GetSavedTileState(0), nullptr);
  EXPECT_EQ(GetNewsStory(0), nullptr);
  EXPECT_EQ(GetEvent(0), nullptr);
  EXPECT_EQ(GetMergerVote(0), nullptr);
  EXPECT_EQ(GetChairmanVote(0), nullptr);
  EXPECT_EQ(GetTerritory(0), nullptr);
}

TEST_F(WorldFixture, IsLiveRefusesZeroFreedAndOutOfRangeIds) {
  uint32_t a = Alloc<City>(g_CityPool);
  uint32_t b = Alloc<City>(g_CityPool);
  EXPECT_TRUE(CityIsLive(a));
  EXPECT_FALSE(CityIsLive(0));
  // Far beyond the pool's capacity, so the check must compare the id with the range before it
  // looks at a slot.
  EXPECT_FALSE(CityIsLive(60000));
  DeleteCity(a);
  EXPECT_FALSE(CityIsLive(a));
  EXPECT_TRUE(CityIsLive(b));
  // Deleting a dead id or id 0 changes nothing.
  DeleteCity(a);
  DeleteCity(0);
  DeleteStation(0);
  DeleteStation(12345);
  // Within the room of the pool but never allocated, unlike 12345 above, which is out of range.
  DeleteCargoLot(7);
  EXPECT_EQ(PoolUsedCount(g_CityPool), 1u);
}

TEST_F(WorldFixture, PositionalAccessorsFollowTheLinkedOrder) {
  uint32_t ids[6];
  for (uint32_t& id : ids) id = Alloc<Territory>(g_TerritoryPool);
  // Each record carries its own id, so the walk by position can tell which record it reached.
  for (uint32_t id : ids) GetTerritory(id)->id = id;
  // Removes the head of the list and one from the middle, the two kinds of unlinking. The new
  // record must come last even if it takes over a freed slot.
  DeleteTerritory(ids[0]);
  DeleteTerritory(ids[3]);
  uint32_t fresh = Alloc<Territory>(g_TerritoryPool);
  GetTerritory(fresh)->id = fresh;
  const uint32_t want[] = {ids[1], ids[2], ids[4], ids[5], fresh};
  ASSERT_EQ(PoolUsedCount(g_TerritoryPool), 5u);
  for (uint32_t n = 0; n < 5; ++n) EXPECT_EQ(+TerritoryNth(n)->id, want[n]) << n;
}

TEST_F(WorldFixture, GrowthMovesTheRecords) {
  uint32_t first = Alloc<Company>(g_CompanyPool);
  Company* before = GetCompany(first);
  // The pool starts with room for 2, so four companies force it to grow. The old pointer is only
  // compared, not read; code that allocates must fetch its record pointers again afterwards.
  for (int i = 0; i < 3; ++i) Alloc<Company>(g_CompanyPool);
  EXPECT_NE(GetCompany(first), before);
}

TEST_F(WorldFixture, NetworkPlayFillsTheLowestFreeSlot) {
  for (int i = 0; i < 3; ++i) Alloc<Station>(g_StationPool);
  // Ids begin at 1, so this frees the lowest of the three, and the next allocation has to return
  // it.
  PoolFree(g_StationPool, 1);
  g_NetworkActive = 1;
  EXPECT_EQ(Alloc<Station>(g_StationPool), 1u);
  g_NetworkActive = 0;
}

TEST_F(WorldFixture, DeletingAParticleOrPlacedUnitLeavesItsCell) {
  uint32_t p = Alloc<EffectParticle>(g_EffectParticlePool);
  GetEffectParticle(p)->x = 4;
  GetEffectParticle(p)->y = 7;
  CellObjectInsert(*MapCellAt(4, 7), kCellObjectParticle, p);
  uint32_t u = Alloc<TrainUnit>(g_TrainUnitPool);
  GetTrainUnit(u)->x = 4;
  GetTrainUnit(u)->y = 7;
  // This flag, not the coordinates, tells the delete that the unit is listed in a cell.
  GetTrainUnit(u)->placed = 1;
  CellObjectInsert(*MapCellAt(4, 7), kCellObjectTrainUnit, u);
  DeleteEffectParticle(p);
  EXPECT_FALSE(CellObjectContains(*MapCellAt(4, 7), kCellObjectParticle, p));
  EXPECT_TRUE(CellObjectContains(*MapCellAt(4, 7), kCellObjectTrainUnit, u));
  DeleteTrainUnit(u);
  // The particle went first and left the unit's entry alone, so the cell is empty only now.
  EXPECT_EQ(+MapCellAt(4, 7)->object_head, 0);
  EXPECT_FALSE(TrainUnitIsLive(u));
}

TEST_F(WorldFixture, AnUnplacedUnitIsNotLookedForOnTheMap) {
  uint32_t u = Alloc<TrainUnit>(g_TrainUnitPool);
  // No cell has these coordinates. The flag stays 0 from the blank record, so the delete must not
  // try to reach one.
  GetTrainUnit(u)->x = -1;
  GetTrainUnit(u)->y = -1;
  DeleteTrainUnit(u);
  EXPECT_FALSE(TrainUnitIsLive(u));
}

namespace {
// A building served by two stations, with a lot in its stock counted at both.
struct CargoScene {
  uint32_t building, stationA, stationB;
};
// Sets up records by hand instead of through the game's own functions. Each link is put at the
// front of the building's chain, so station B's link comes first. The waiting counters of 3 are
// plain starting values and do not follow from the number of lots made.
CargoScene MakeScene() {
  CargoScene s;
  Building b;
  std::memset(&b, 0, sizeof b);
  s.building = PoolAlloc(g_BuildingPool, &b);
  GetBuilding(s.building)->id = static_cast<uint16_t>(s.building);
  Station st;
  std::memset(&st, 0, sizeof st);
  s.stationA = PoolAlloc(g_StationPool, &st);
  s.stationB = PoolAlloc(g_StationPool, &st);
  for (uint32_t station : {s.stationA, s.stationB}) {
    GetStation(station)->id = station;
    ServiceLink link{static_cast<uint16_t>(s.building), static_cast<uint16_t>(station), 1,
                     GetBuilding(s.building)->link_head, 0};
    GetBuilding(s.building)->link_head = PoolAlloc(g_ServiceLinkPool, &link);
    GetStation(station)->waiting[5] = 3;
  }
  return s;
}
// Puts the lot at the front of the building's chain and leaves the station counters alone. Kind 5
// matches the counter that the scene fills.
uint32_t MakeLot(const CargoScene& s) {
  CargoLot lot;
  std::memset(&lot, 0, sizeof lot);
  lot.kind = 5;
  lot.source = static_cast<uint16_t>(s.building);
  lot.next_of_source = GetBuilding(s.building)->lot_head;
  uint32_t id = PoolAlloc(g_CargoLotPool, &lot);
  GetBuilding(s.building)->lot_head = static_cast<uint16_t>(id);
  return id;
}
}  // namespace

// The counters follow where the lot is, not whether it was ever picked up.
TEST_F(WorldFixture, DeletingALotLowersTheCountersOfItsPlaceOnly) {
  enum Place { kStock, kWaitingNeverPicked, kWaitingPickedUp, kOnACar };
  struct Case {
    Place place;
    // Expected counters at stations A and B, both starting from 3. A lot in stock counts at each
    // station that serves the building, a waiting lot only where it waits, and a carried lot
    // nowhere.
    int a, b;
  } cases[] = {{kStock, 2, 2}, {kWaitingNeverPicked, 2, 3}, {kWaitingPickedUp, 2, 3}, {kOnACar, 3, 3}};
  for (const Case& c : cases) {
    WorldPoolsDestroy();
    WorldPoolsCreate();
    CargoScene s = MakeScene();
    uint32_t lot = MakeLot(s);
    uint32_t other = MakeLot(s);
    Station* a = GetStation(s.stationA);
    if (c.place == kWaitingNeverPicked || c.place == kWaitingPickedUp) {
      // Both wait at station A, the deleted one behind the other.
      for (uint32_t id : {lot, other}) GetCargoLot(id)->waiting_at = static_cast<uint16_t>(s.stationA);
      // Station A's chain runs from the other lot to the deleted one, so the delete has to find
      // the lot before it and clear that link.
      GetCargoLot(other)->next_waiting = static_cast<uint16_t>(lot);
      a->lot_head = static_cast<uint16_t>(other);
    }
    // The pickup station is B while the lot waits at A. If the delete went by the pickup station,
    // B's counter would fall instead.
    if (c.place != kStock && c.place != kWaitingNeverPicked)
      GetCargoLot(lot)->pickup_station = static_cast<uint16_t>(s.stationB);
    if (c.place == kOnACar) GetCargoLot(lot)->carrier = static_cast<uint16_t>(Alloc<TrainUnit>(g_TrainUnitPool));
    DeleteCargoLot(lot);
    a = GetStation(s.stationA);
    EXPECT_FALSE(CargoLotIsLive(lot));
    EXPECT_EQ(+GetBuilding(s.building)->lot_head, other);
    if (c.place == kWaitingNeverPicked || c.place == kWaitingPickedUp) {
      EXPECT_EQ(+a->lot_head, other);
      EXPECT_EQ(+GetCargoLot(other)->next_waiting, 0);
    }
    EXPECT_EQ(+a->waiting[5], c.a) << c.place;
    EXPECT_EQ(+GetStation(s.stationB)->waiting[5], c.b) << c.place;
  }
}

TEST_F(WorldFixture, DeletingACarriedLotClearsOnlyItsOwnCarrierField) {
  CargoScene s = MakeScene();
  uint32_t lot = MakeLot(s);
  uint32_t unit = Alloc<TrainUnit>(g_TrainUnitPool);
  GetCargoLot(lot)->carrier = static_cast<uint16_t>(unit);
  GetCargoLot(lot)->pickup_station = static_cast<uint16_t>(s.stationA);
  GetTrainUnit(unit)->cargo_lot = lot;
  // Names the unit as its carrier, but the unit points to the first lot. Deleting it must
  // therefore not empty the unit's field.
  uint32_t stale = MakeLot(s);
  GetCargoLot(stale)->carrier = static_cast<uint16_t>(unit);
  GetCargoLot(stale)->pickup_station = static_cast<uint16_t>(s.stationB);

  DeleteCargoLot(stale);
  EXPECT_EQ(+GetTrainUnit(unit)->cargo_lot, lot);
  DeleteCargoLot(lot);
  EXPECT_EQ(+GetTrainUnit(unit)->cargo_lot, 0u);
  // Picked-up lots were counted at no station any more.
  EXPECT_EQ(+GetStation(s.stationA)->waiting[5], 3);
  EXPECT_EQ(+GetBuilding(s.building)->lot_head, 0);
}

TEST_F(WorldFixture, DeletesRunTheirOwnersCleanUp) {
  Station st;
  std::memset(&st, 0, sizeof st);
  uint32_t s = PoolAlloc(g_StationPool, &st);
  GetStation(s)->id = s;
  GetStation(s)->x = 9;
  GetStation(s)->y = 9;
  CellObjectInsert(*MapCellAt(9, 9), kCellObjectStation, s);
  // The cell records a station twice, in its object list and in this bit, and the delete must undo
  // both.
  MapCellAt(9, 9)->b6 |= kCellStation;
  DeleteStation(s);
  EXPECT_FALSE(StationIsLive(s));
  EXPECT_EQ(CellObjectFind(*MapCellAt(9, 9), kCellObjectStation), nullptr);
  EXPECT_EQ(MapCellAt(9, 9)->b6 & kCellStation, 0);

  City c;
  std::memset(&c, 0, sizeof c);
  uint32_t city = PoolAlloc(g_CityPool, &c);
  GetCity(city)->id = static_cast<uint16_t>(city);
  GetCity(city)->x = 2;
  GetCity(city)->y = 3;
  CellObjectInsert(*MapCellAt(2, 3), kCellObjectCity, city);
  DeleteCity(city);
  EXPECT_EQ(+MapCellAt(2, 3)->object_head, 0);
}

TEST(FreeAndClear, FreesOnceAndClears) {
  char* p = static_cast<char*>(std::malloc(5));
  FreeAndClear(&p);
  EXPECT_EQ(p, nullptr);
  // The pointer is null by now, so a second call has nothing to free.
  FreeAndClear(&p);
}

// A building's production: its stock of cargo lots, the timed production of
// its slots, production on delivery, its input stock, the yearly performance
// with the owner's industry income, the resets, its value and its sound.
#pragma once
#include <cstdint>

struct Building;
struct CargoLot;
struct Station;

// Lots a slot may hold waiting before new ones are lost (map option 1 lifts it).
constexpr int kLotCap = 50;
// Production factor by the game's economy state 0..4.
extern const float kEconomyProductionFactor[5];

// Set by a chat command of a single-player game: timed production runs at
// twice the rate. Releasing the world clears it.
extern int32_t g_FastProduction;

// One lot of the cargo in the building's stock, counted at its stations.
void CargoLotCreate(Building* building, int cargo);
// The first slot of the building's kind whose output is the cargo; -1 when none.
int CargoSlotOfBuilding(const Building* building, int cargo);
// The timed production rate of a slot now, in lots a year.
double BuildingProductionRate(const Building* building, int slot);
// The timed production of the building's four slots; with the flag and
// something produced, recomputes its stations.
void BuildingProduceTimed(Building* building, int recompute);
// For its life (one pass of timed production over the buildings, in which no
// modifier, territory, economy state or date changes), the factor of a
// territory's production of a cargo is read once.
class BuildingProductionPass {
 public:
  BuildingProductionPass();
  ~BuildingProductionPass();
  BuildingProductionPass(const BuildingProductionPass&) = delete;
  BuildingProductionPass& operator=(const BuildingProductionPass&) = delete;

 private:
  bool was_;
};
// Books one delivered lot of the cargo and runs production on delivery.
void AddCargoDelivery(Building* building, int cargo);
// Recounts the building's waiting lots from its lot list, sets its rating and
// reserved value; with the flag, recomputes its stations.
void BuildingRecountStock(Building* building, int recompute, int unused);
// Recomputes supply and demand of every station linked to the building.
void BuildingRecomputeStations(Building* building);
// The station of the building's n-th link (newest first); null past the end.
Station* BuildingNthLink(const Building* building, int n, int32_t* distance);
// Takes a lot out of the building's lot list; returns the lot.
CargoLot* BuildingUnlinkCargoLot(Building* building, uint32_t lotId);
// Starts the four production timers, each a random part of an interval early.
void BuildingInitProductionTimers(Building* building);
// The yearly performance, rating and owner income.
void BuildingYearEndPerformance(Building* building);
// After the year end: clears the year's deliveries and production counts.
void BuildingYearReset(Building* building);
// Starts the building's production figures over at a new game date.
void BuildingDateReset(Building* building);
// After the kind's stock list was rebuilt for a new year: each stock value
// moves to its cargo's new entry, and a cargo no longer taken loses its
// stock. `before` is the list the values were kept by (8 entries).
void BuildingKeepStockByCargo(Building* building, const uint8_t* before);
// The year update of every kind's stock list (IndustryTypeYearUpdate) with
// every building's stock kept by cargo.
void IndustryYearUpdateKeepingStock();
// What the company would pay for the building: an industry without owner at
// the type's cost and the company's modifier, else its stored value.
uint32_t BuildingValue(uint32_t building, int32_t company);
// Starts the kind's ambient sound looping, or changes its volume.
void PlayBuildingSound(Building* building, int volume);
void StopBuildingSound(Building* building);
// Called for every building on every frame while the map screen is shown.
void BuildingFrameHook(Building* building);
// Called for every building by the industry and city pass.
void BuildingEconomyHook(Building* building);

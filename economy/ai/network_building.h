// How a computer company builds its railway: a first pair of stations facing
// each other between two promising cities, then connections from its track
// to the best cities near it. Every choice is priced by a dry run first.
#pragma once
#include <cstdint>
#include <vector>

// Off in play. On, the computer players read the towns, stations and
// buildings afresh wherever they reuse what they read once while they only
// price: the plain form, against which tests check the fast one.
extern bool g_AiPlainWalks;

// Grows the current company's network; true when something was built.
bool AiExpandNetwork();
// Founds a network for the current company (or, planOnly, only finds
// whether a pair could be built, changing nothing); nonzero on success.
int32_t AiFoundNetwork(int32_t planOnly);
// Whether a first pair could be built anywhere, for no company in particular.
int32_t AiCanFoundNetwork();
// Links the city to the current company's nearest track; cost (may be null)
// receives the price of a dry run.
bool AiConnectCity(uint32_t cityId, int32_t dryRun, int32_t* cost);
// A station near the city joined by track to (x, y).
bool AiBuildCityStation(uint32_t cityId, int32_t x, int32_t y, int32_t smallest, int32_t largest, int32_t dryRun,
                        int32_t* cost);
// Two stations facing each other in cities A and B with the track between.
bool AiBuildCityPair(uint32_t cityA, uint32_t cityB, int32_t dryRun, int32_t* cost);
// Track for the current company between two cells (a dry run prices it).
bool AiLayTrack(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dryRun, int32_t* cost);
// The station size the city supports and the size worth building there.
void AiCityStationSize(uint32_t cityId, int32_t* sizeByCity, int32_t* sizeToBuild);
// AiCityStationSize for many towns while no building changes (the company
// only prices): the counted buildings are gathered once, by column, and a
// town looks only at the columns within its reach.
class AiStationSizeCounter {
 public:
  AiStationSizeCounter();
  void Sizes(uint32_t cityId, int32_t* sizeByCity, int32_t* sizeToBuild) const;
  struct Building {
    int32_t x, y, weight;
  };

 private:
  // Column x's buildings are [columnStart_[x], columnStart_[x + 1]).
  std::vector<uint32_t> columnStart_;
  std::vector<Building> buildings_;
};
// Distance from (x, y) to the nearest station of the home network; 99999
// when it has none.
int32_t AiDistanceToNetwork(int32_t x, int32_t y);
// The distance a pair of towns DistanceI apart counts in the first pair's
// score (near pairs count farther); 0 when they never form a first pair.
int32_t AiPairDistance(int32_t d);

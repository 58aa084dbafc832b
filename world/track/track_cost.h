// What a cell of new track costs, by the sides of the cell a route uses.
#pragma once
#include <cstdint>

// P: one half piece of single track, from the cell centre to one side.
extern int32_t g_TrackPieceCost;
// E: electrifying a piece.
extern int32_t g_TrackElectrificationCost;

// Sets P and E for a company building in a territory.
void TrackSetCellPrices(int32_t company, int32_t territory);

// Prices cell (x, y) for a route using sides sideA and sideB of it (-1 for
// none: the ends of a route use one side), with the route's bridge kind and
// water stage there, for the track-building settings (company, single track,
// electrified, bridge type) and the current P and E. extra is the part of the
// cost that changes track already there. Either output may be null.
void TrackCellCost(int32_t x, int32_t y, int32_t sideA, int32_t sideB, int32_t bridgeKind, int32_t waterStage,
                   int32_t* cost, int32_t* extra);
// The same for the given settings, with P and E set for the company in the
// cell's territory; the settings are put back afterwards, P and E stay.
void TrackCellCostFor(int32_t x, int32_t y, int32_t sideA, int32_t sideB, int32_t bridgeKind, int32_t waterStage,
                      int32_t* cost, int32_t* extra, int32_t company, int32_t singleTrack, int32_t electrified,
                      int32_t bridgeType);

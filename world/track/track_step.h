// Where new track may go: the rules for one step of track from a cell into
// its neighbour, the probes that classify a step against rivers and open
// water, and whether a company may start or end new track at a cell.
#pragma once
#include <cstdint>

// Bridge kinds of a step (see TrackBridgeKind); 2, 4 and 7 lie in the river.
inline bool TrackBridgeKindIsSpan(int32_t k) { return k == 2 || k == 4 || k == 7; }
// The kind a bridge gives the next cell of a route: 1 then 2 then 3, 4 then
// 5, 6 then 7; 0 after its last cell (or none), where the next step is
// classified afresh.
inline int32_t TrackBridgeKindCarried(int32_t k) { return k == 1 || k == 2 || k == 4 || k == 6 ? k + 1 : 0; }

// May track leave (x, y) by side d into the neighbour? otherSide is the side
// the route entered (x, y) by; useEndTable selects the shapes without
// T-junctions; bridgeKind and waterStage are the route's at (x, y). Reads the
// published state of the running route search (goal, company, margin).
bool TrackStepAllowed(int32_t x, int32_t y, int32_t d, int32_t otherSide, int32_t useEndTable,
                      int32_t ignorePreview, int32_t bridgeKind, int32_t waterStage);
// Whether a span may leave a river cell by d: r is the cell's river
// neighbours (TileRiverNeighbours), m the exits the cell's track would have.
// A step out of a river cell that this refuses is refused in every case.
bool TrackRiverSpanAllows(uint8_t r, uint8_t m, int32_t d);
// The same test for a company outside a search.
bool TrackStepAllowedFor(int32_t company, int32_t x, int32_t y, int32_t d, int32_t otherSide, int32_t useEndTable,
                         int32_t ignorePreview, int32_t bridgeKind, int32_t waterStage);

// The cell's track (built, and preview unless ignored) runs along d.
bool TrackPieceOnLine(int32_t x, int32_t y, int32_t d, int32_t ignorePreview);
// The edge neighbours of a river cell that are river cells, as an exit mask.
uint8_t TileRiverNeighbours(int32_t x, int32_t y);
// How a step from (x, y) by d meets a river: 0 not at all; 1 into a river
// cell along an edge direction, 2 out of it (the span), 3 the cell after;
// 4 out of a river cell by a corner whose edges it touches, 5 the cell after;
// 6 into a river cell by a corner whose opposite edges it touches, 7 out of
// a river cell by a corner it does not touch.
int32_t TrackBridgeKind(int32_t x, int32_t y, int32_t d);
// 2 when the cell is water, 1 when the cell ahead is, 3 when the cell behind
// is, else 0: a span over open water reads 1, 2 ... 2, 3.
int32_t TrackWaterStage(int32_t x, int32_t y, int32_t d);

// May the company start or end new track at the cell?
bool TrackMayBuildAt(int32_t company, int32_t x, int32_t y);

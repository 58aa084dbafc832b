// What the construction tools may do in this game: the scenario's switches
// for track, stations, the bulldozer, train purchase and the stock market,
// and the building types only free-edit places. The toolbar asks before it
// offers a tool; the executor asks again when the command runs, on every
// peer, so a peer's command is taken only as far as the toolbar allows.
#pragma once
#include <cstdint>

// Game option bytes (game state option_flags) that switch a tool on.
enum ToolEnableFlag : int {
  kToolEnableStockMarket = 2,
  kToolEnableTrains = 12,
  kToolEnableTrack = 13,
  kToolEnableStations = 14,
  kToolEnableBulldozer = 26,
};
// The first building type that is not a station building; 24 to 121 are
// placed only in free-edit.
constexpr int32_t kFirstFreeEditBuildingType = 24;

// The bulldozer's brush radii, by its size setting; a clearing is of one.
extern const int32_t ClearBrushSizes[5];
bool ClearBrushRadius(int32_t radius);

// The scenario allows the tool.
bool ToolEnabled(ToolEnableFlag flag);
// The map editor or the free-edit game option is on.
bool ConstructionFreeEdit();
// A clearing, a track build and a building placement the toolbar would
// offer for the company (0: no company, only in free-edit).
bool ClearAreaAllowed(int32_t company);
bool BuildTrackAllowed(int32_t company);
bool PlaceBuildingAllowed(int32_t company, int32_t buildingType);
// The track panel's choices for the company's track: electrified track once
// the company may buy an electric engine; bridges of the types of the era (1,
// up to 2 from era 2 and 3 from era 3). Type 0 lays no bridge at all: the
// route search then refuses every bridge.
bool TrackElectrificationOffered(int32_t company);
bool TrackBridgeTypeOffered(int32_t bridgeType);
// The price of a building type for the company at the cell: its cost times
// the company's building-cost modifier there, in single precision, cut.
int32_t BuildingPlacementPrice(int32_t company, int32_t buildingType, int32_t x, int32_t y);
// The company's cash covers a construction's price (cash equal to it is
// enough); free edit and the map editor ask no money. The track tool asks it
// of its dry run's quote before it sends a build, the executor of the build's
// price when it runs.
bool ConstructionAffordable(int32_t company, int32_t price);
// ConstructionAffordable of the building's price there. The type is one
// PlaceBuildingAllowed takes.
bool PlaceBuildingAffordable(int32_t company, int32_t buildingType, int32_t x, int32_t y);

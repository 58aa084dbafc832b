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

// The scenario allows the tool.
bool ToolEnabled(ToolEnableFlag flag);
// The map editor or the free-edit game option is on.
bool ConstructionFreeEdit();
// A clearing, a track build and a building placement the toolbar would
// offer for the company (0: no company, only in free-edit).
bool ClearAreaAllowed(int32_t company);
bool BuildTrackAllowed(int32_t company);
bool PlaceBuildingAllowed(int32_t company, int32_t buildingType);

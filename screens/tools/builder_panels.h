// The builder panels: while a construction tool other than select is
// current, a panel window at (282, 522) offers the tool's choices (brush
// size, terrain or building type, station size, look and orientation, track
// options and line mode, tree kind, territory, overview sub-mode and cargo),
// marks the current one and turns presses into SetBuildTool calls.
#pragma once
#include <cstdint>

struct UiMessage;
struct Window;

// The open panel's window (null none) and its number (0 none).
extern Window* BuilderPanelWindow;
extern int32_t BuilderPanelNumber;

// Opens panel n (1-9, 11), closing the current one; 0 (or 10) closes it.
void ShowBuilderPanel(int32_t panel);
// Sets the open panel's controls from the tool state.
void BuilderPanelRefresh();
// The panel's presses (202) and clicks (203): 0 when consumed, 1 to pass on.
int BuilderPanelCommand(UiMessage* msg);
// Shows the mark of each choice button that holds the panel's value.
void PanelChoiceMarkers();

// The track panel's twelve arrangements: (extended layout) x 6 + (class-2
// engine available) x 3 + era - 1; eleven rows each, in screen coordinates,
// for the control ids below (each moves with id + 1).
struct TrackPanelRow {
  int16_t x, y, w, h;
  uint8_t shown;
};
extern const TrackPanelRow kTrackPanelRows[12][11];
extern const uint16_t kTrackPanelIds[11];
void TrackPanelLayout(Window* window);

// The territory panel's list (4301): the shown territories and a last row
// making a new one; a press selects one for the brush.
void TerritoryListFill();
void TerritoryPanelSelect(int row, int item);
// A press on the placement list (2601): building types by data + 24, the
// place kinds -1..-3, river -4, ground flag -5, tile mark -6.
void BuildingListSelect(int row, int data);

// The overview panel's cargo grid: the cargo of each button row, and per
// cargo type the shown (bit 0) and highlighted-while-pressed (bit 1) flags,
// kept in the game state (saved with the game).
constexpr int kOverviewCargoKinds = 44;
extern int32_t OverviewCargoRows[kOverviewCargoKinds];
extern int32_t OverviewCargoRowCount;
extern uint8_t* const OverviewCargoFlags;
// The grid's rows and row height for n cargo types in play.
int OverviewCargoGridRows(int n);
int OverviewCargoRowHeight(int n);
void OverviewCargoPanelFill();
void OverviewCargoGridBuild();
void OverviewCargoGridClear();
void OverviewCargoRefresh();
void OverviewCargoToggle(int row);
void OverviewCargoPress(int id, int pointer, int pressed);

// The station cargo painter: a station's supplied and demanded cargo as car
// pictures with amounts, overflowing into text columns, and its two revenue
// tallies. One painter in three layouts:
//   screen  - the station detail screen's panel (680) and the station list's
//             rows (1201); the list draws the station's name as a title;
//   compact - a side-panel row: supplies only, small cars;
//   pop-up  - the station information pop-up: demands under supplies.
// Callers that hold the draw callback slot pick the layout through the
// switch below (set around the call, never left set); code that draws
// directly (the pop-up) calls PaintStationCargo with the layout.
//
// Images: the screen and pop-up layouts draw large cars from "side08_2.imb"
// and small ones from "side06_5.imb", the compact one both from
// "side05_0.imb"; tally icons are "mwlist.imb" frame 0. The caller holds
// those shared sets (a set not loaded is left out of the picture).
#pragma once
#include <cstdint>

struct Station;

enum class StationCargoLayout : uint8_t { kScreen, kCompact, kPopup };

// The layout switch of the draw callbacks: compact (the side panel's row
// painter sets it); else screen.
extern int32_t StationCargoCompactLayout;
// The station the train screen's station panel shows (0 none); the train
// screen sets it, and a row callback there given station -1 paints it.
extern int32_t StationCargoTrainPanelStation;
// The game option that shows demand amounts instead of a single car per
// demanded kind. Its saved byte is not placed in the game state yet, so the
// option holds for the run and starts off.
extern uint8_t StationDemandAmountsShown;

// A station name as it is drawn: names come from peers, so the characters
// that open or close mark-up are shown as brackets, never obeyed.
void StationNameAsText(char* name);

// How a section of n kinds is laid out with at most k picture kinds and r
// rows per text column: columns of text, kinds with pictures, picture columns.
struct StationCargoColumns {
  int32_t textColumns;    // a: at least 1 (1 without overflow)
  int32_t pictureKinds;   // m: kinds drawn as pictures
  int32_t columnSlots;    // k = min(K, n): the picture columns' share of the width
  bool overflow;          // n > K: kinds m..n-1 go to the text columns
};
StationCargoColumns StationCargoColumnsFor(int32_t n, StationCargoLayout layout);

// The revenue tally's icons: q whole icons and the rows of the last one
// drawn (partial 0-6: a partial icon loses its top 6 - partial rows).
struct StationTallyIcons {
  int32_t icons;
  int32_t partial;
};
StationTallyIcons StationTallyIconsFor(int32_t value, StationCargoLayout layout);

// Paints the station into (x, y, w, h) of the screen bitmap, clipped to the
// box. onStationList: the screen layout's section width of the station list
// (385 instead of 405), and the title drawn; the detail screen shows the
// name in its own field. Nothing for a null or deleted station.
void PaintStationCargo(const Station* station, StationCargoLayout layout, bool onStationList, int x, int y, int w,
                       int h);

// The draw callback of a list row (message 128 of a list box): item is the
// station id. On the station list the screen layout; elsewhere the layout
// the switch chooses. A station of -1 is the train panel's station on the
// train screen (mode 3) and draws nothing anywhere else.
void PaintStationCargoText(int controlId, int row, const char* text, int station, int x, int y, int w, int h,
                           int selected);
// The draw callback of a picture area (message 128 of a picture): the
// station detail screen's cargo panel, always the selected station.
void StationCargoPanelDraw(int controlId, int a, int b, int c, int x, int y, int w, int h, int d);

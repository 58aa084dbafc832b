// The main view, the map size and the current player and company as saved
// with games and maps, between the game options and the game state.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

struct ViewState {
  uint32_t words[16];
};
CDV_RECORD_SIZE(ViewState, 64);

// Words: 0-6 the main view's data (mode, zoom, centre x, centre y, width,
// height, rotation), 7 and 8 the map size, 9 and 10 the current player and
// company; 11-15 are kept as a file gave them.
enum : int {
  kViewWordZoom = 1,
  kViewWordCentreX = 2,
  kViewWordCentreY = 3,
  kViewWordRotation = 6,
  kViewWordMapWidth = 7,
  kViewWordMapHeight = 8,
  kViewWordPlayer = 9,
  kViewWordCompany = 10,
};

inline void SwapRecord(ViewState& r) { CDV_SWAP(r, words); }
inline void ViewStateSwap(ViewState& r) { SwapRecord(r); }

// Fills words 0 to 10 from the main view, the map size and the current
// player and company (words 0-6 are 0 without a main view).
void ViewStateCapture(ViewState& state);
// Gives the main view the saved rotation (0..3), zoom (2..7), centre and
// mode; unless keepPlayer is set, makes the saved player and company current
// (ids that are not live become none).
void ViewStateRestore(const ViewState& state, int keepPlayer);

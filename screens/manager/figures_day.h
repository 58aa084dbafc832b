// The game day a screen's figures were drawn on. A box that closes over part
// of a list repaints only that part, from the world as it stands then; a
// screen whose figures move with the world draws them anew once a game day,
// so that no part of it lags a day or a month behind the rest.
#pragma once
#include <cstdint>

#include "world/state/calendar.h"
#include "world/state/game_state.h"

inline uint32_t FiguresDay() { return g_GameState.clock / kMinutesPerDay; }

// True when a later game day has begun than *drawnDay, which then follows.
inline bool FiguresDayChanged(uint32_t* drawnDay) {
  const uint32_t today = FiguresDay();
  if (today == *drawnDay) return false;
  *drawnDay = today;
  return true;
}

/*
 * Holds the one game state block and resets it by clearing every byte, then giving chosen fields
 * their starting values.
 */
#include "world/state/game_state.h"

#include <cstring>

#include "platform/core/random.h"
#include "world/state/calendar.h"

GameState g_GameState;

void GameStateReset() {
  GameState& g = g_GameState;
  std::memset(&g, 0, sizeof g);
  g.world_running = 1;
  SetDateRecord(&g.start_date, 1830, 1, 1, 0, 0);
  g.game_speed = 3;
  g.follow_page = -1;
  g.follow_id = -1;
  // Filling with byte value 1 sets each flag to 1, as this array and the next two hold single
  // bytes.
  std::memset(g.manager_flags, 1, sizeof g.manager_flags);
  std::memset(g.engine_enabled, 1, sizeof g.engine_enabled);
  std::memset(g.option_flags, 1, sizeof g.option_flags);
  g.share_fee_rate = 0.03f;
  g.trading_scale = 100.0f;
  g.bond_rating_minimum = 5.0f;
  g.word497 = 2;
  g.train_name_counter = static_cast<uint16_t>(Random(0, 4));
  g.founding_counter = static_cast<uint32_t>(Random(0, 1000));
  g.resume_speed = 3;
  // The minima start above the maxima, so the box begins empty.
  g.track_bounds[0] = 9999;
  g.track_bounds[1] = 9999;
  g.track_bounds[2] = -1;
  g.track_bounds[3] = -1;
  g.yearly_level_target = 20;
  g.yearly_speed = 10;
}

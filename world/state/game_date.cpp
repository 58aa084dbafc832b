#include "world/state/game_date.h"

#include "economy/company.h"
#include "economy/ai/ai_players.h"
#include "economy/player.h"
#include "scenario/game_file_header.h"
#include "sim/clock/game_tick.h"
#include "sim/trains/train_life.h"
#include "world/buildings/building_kind_table.h"
#include "world/buildings/building_production.h"
#include "world/state/calendar.h"
#include "world/towns/city.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/view_notify.h"

namespace {

template <class T, class F>
void ForEachInPool(RecordPool* pool, F f) {
  if (!pool) return;
  for (uint32_t n = 0; T* r = static_cast<T*>(PoolGetNth(pool, n)); ++n) f(r);
}

}  // namespace

void SetGameDate(const DateRecord& date) {
  GameState& g = g_GameState;
  g.date = date;
  g.clock = static_cast<uint32_t>(DateRecordToMinutes(date));
  g.start_date = g.date;
  // A new date starts a steady economy: state 2 with the prime rate of 8 %,
  // not the 7 % that state 2 gives once the walk moves.
  g.economy_state = 2;
  g.economy_step_date = g.date;
  g.economy_trend = 0;
  g.prime_rate = 0.08f;
  g.economy_momentum = 0;
  g.price_level = static_cast<float>(g_GameFileHeader.price_percent / 100.0);
  g.calendar_walk_date = g.date;
  g.unread_news = 0;
  g.last_step_ms = 0;
  g.accumulated_ms = 0;
  FrameTickResetPacing();
  g.last_economy_pass = g.clock;
  // What the buildings take follows the new year at once, as at a year end:
  // a game started in another year than its map's would else keep the
  // map's year's stock lists until its first year end.
  IndustryYearUpdateKeepingStock();

  ForEachInPool<Company>(g_CompanyPool, CompanyInitFinance);
  ForEachInPool<Player>(g_PlayerPool, [](Player* p) { PlayerScheduleDecision(p); });
  ForEachInPool<Train>(g_TrainPool, TrainResetStatistics);
  ForEachInPool<Building>(g_BuildingPool, BuildingDateReset);
  ForEachInPool<City>(g_CityPool, CityResetForDate);
  ForEachLiveFromTop(g_TrackPiecePool, [](uint32_t id) {
    TrackPiece* piece = GetTrackPiece(id);
    piece->traffic_year = 0;
    piece->traffic_last_year = 0;
  });

  for (int n = 0; n < 66; ++n) g.engine_available[n] = EngineModelAvailable(n, 0) ? 1 : 0;
  const int32_t year = g.date.year;
  g.industry_kind_available[0] = year >= 1800 ? 1 : 0;
  for (int k = 1; k <= 52; ++k) g.industry_kind_available[k] = year >= BuildingKindTable[k].firstYear ? 1 : 0;
  if (g_ViewNotify.CurrentScreenMode() == 1) g_ViewNotify.DrawStatusDate();
}

// The block of game-wide state saved with every game and map.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "sim/trains/route_stop.h"
#include "world/state/date_record.h"

#pragma pack(push, 1)
// An outlaw gang of the scenario: it robs trains from its first year on while
// it has a name and is not caught.
struct RobberGang {
  char name[21];
  uint8_t flags;  // bit 0 caught, bit 1 named (active)
  int16_t first_year;
};

// The year-end report's data, with the fields whose byte order matters.
struct YearEndReportData {
  uint32_t words1434[4];
  double values1450[2];
  uint32_t word1466;
  double values1470[2];
  uint32_t word1486;
  uint8_t byte1490;
  double values1491[2];
  uint16_t half1507;
  double value1509;
  uint8_t bytes1517[4104];
  uint32_t words5621[73];
  double values5913[720];
  uint32_t words11673[33];
  double values11805[320];
};

struct GameState {
  uint32_t world_running;
  uint32_t last_step_ms;
  uint32_t accumulated_ms;
  uint32_t clock;
  DateRecord date;
  DateRecord calendar_walk_date;
  uint32_t calendar_walk_clock;
  DateRecord start_date;
  uint32_t game_speed;
  uint32_t InfoPanelLock;
  int32_t follow_page;
  int32_t follow_id;
  RouteStop route_clipboard[12];
  uint32_t route_clipboard_count;
  uint32_t station_name_counter;
  uint8_t unlisted230[3];
  float price_level;
  uint8_t cargo_in_use[46];
  uint8_t industry_kind_available[53];
  uint8_t manager_flags[47];
  uint8_t engine_enabled[66];
  uint8_t option_flags[32];
  float share_fee_rate;
  float trading_scale;
  float prime_rate;
  float bond_rating_minimum;
  uint32_t word497;
  uint32_t last_economy_pass;
  uint8_t building_available[44];
  uint16_t train_name_counter;
  uint32_t economy_counter;
  uint32_t building_counter;
  uint32_t economy_state;
  int32_t economy_trend;
  DateRecord economy_step_date;
  int32_t economy_momentum;
  uint32_t company_count;
  uint16_t company_ids[36];
  uint32_t player_count;
  uint16_t player_ids[32];
  uint32_t founding_counter;
  uint8_t unread_news;
  uint32_t news_serial;
  uint32_t resume_speed;
  int16_t modifiers[350];
  YearEndReportData year_end;
  uint32_t loads_this_year;
  uint32_t load_distance_this_year;
  uint32_t load_speed_this_year;
  uint32_t loads_lifetime;
  uint32_t load_distance_lifetime;
  uint32_t load_speed_lifetime;
  uint32_t track_cells;
  uint32_t single_track_cells;
  uint32_t double_track_cells;
  uint32_t electric_track_cells;
  uint8_t engine_available[66];
  uint8_t money_toggle;
  uint8_t scenario_result;
  uint8_t scenario_end_handled;
  uint8_t margin_checks;        // option level B above 1
  uint8_t share_selling;        // option level B above 1
  uint8_t share_buying;         // option level B not 0
  uint8_t company_year_end;     // option level B not 0
  uint8_t cargo_delivery;       // option level A above 1
  uint8_t production_option;    // option level A equal to 0
  uint8_t option_level;         // option level A
  uint8_t company_screen_setting;
  uint32_t free_edit;
  int32_t track_bounds[4];  // min x, min y, max x, max y
  uint32_t variables[4];
  uint32_t yearly_level_target;
  RobberGang gangs[4];
  int16_t yearly_level;  // the robbery rate in percent
  uint32_t land_cells;
  uint8_t yearly_speed;
  uint8_t manager_employer[40];  // per manager row: low byte of the employing company id, 0 free
  uint8_t kind_announced[53];    // per building kind: its first building was announced
  uint8_t unlisted14718[168];
  RouteStop stop_template;
  uint32_t multiplayer;
  uint8_t unlisted14904[60];
};
#pragma pack(pop)
CDV_RECORD_SIZE(RobberGang, 24);
CDV_FIELD_AT(RobberGang, flags, 21);
CDV_RECORD_SIZE(YearEndReportData, 12931);
CDV_FIELD_AT(YearEndReportData, values11805, 11805 - 1434);
CDV_RECORD_SIZE(GameState, 14964);
CDV_FIELD_AT(GameState, route_clipboard, 54);
CDV_FIELD_AT(GameState, price_level, 233);
CDV_FIELD_AT(GameState, share_fee_rate, 481);
CDV_FIELD_AT(GameState, building_available, 505);
CDV_FIELD_AT(GameState, company_count, 577);
CDV_FIELD_AT(GameState, player_count, 653);
CDV_FIELD_AT(GameState, modifiers, 734);
CDV_FIELD_AT(GameState, year_end, 1434);
CDV_FIELD_AT(GameState, loads_this_year, 14365);
CDV_FIELD_AT(GameState, engine_available, 14405);
CDV_FIELD_AT(GameState, free_edit, 14482);
CDV_FIELD_AT(GameState, gangs, 14522);
CDV_FIELD_AT(GameState, yearly_level, 14618);
CDV_FIELD_AT(GameState, manager_employer, 14625);
CDV_FIELD_AT(GameState, kind_announced, 14665);
CDV_FIELD_AT(GameState, stop_template, 14886);
CDV_FIELD_AT(GameState, multiplayer, 14900);

inline void SwapRecord(RobberGang& r) { CDV_SWAP(r, first_year); }

inline void SwapRecord(YearEndReportData& r) {
  CDV_SWAP(r, words1434);
  CDV_SWAP(r, values1450);
  CDV_SWAP(r, word1466);
  CDV_SWAP(r, values1470);
  CDV_SWAP(r, word1486);
  CDV_SWAP(r, values1491);
  CDV_SWAP(r, half1507);
  CDV_SWAP(r, value1509);
  CDV_SWAP(r, words5621);
  CDV_SWAP(r, values5913);
  CDV_SWAP(r, words11673);
  CDV_SWAP(r, values11805);
}

inline void SwapRecord(GameState& r) {
  CDV_SWAP(r, world_running);
  CDV_SWAP(r, last_step_ms);
  CDV_SWAP(r, accumulated_ms);
  CDV_SWAP(r, clock);
  CDV_SWAP(r, date);
  CDV_SWAP(r, calendar_walk_date);
  CDV_SWAP(r, calendar_walk_clock);
  CDV_SWAP(r, start_date);
  CDV_SWAP(r, game_speed);
  CDV_SWAP(r, InfoPanelLock);
  CDV_SWAP(r, follow_page);
  CDV_SWAP(r, follow_id);
  CDV_SWAP(r, route_clipboard);
  CDV_SWAP(r, route_clipboard_count);
  CDV_SWAP(r, station_name_counter);
  CDV_SWAP(r, price_level);
  CDV_SWAP(r, share_fee_rate);
  CDV_SWAP(r, trading_scale);
  CDV_SWAP(r, prime_rate);
  CDV_SWAP(r, bond_rating_minimum);
  CDV_SWAP(r, word497);
  CDV_SWAP(r, last_economy_pass);
  CDV_SWAP(r, train_name_counter);
  CDV_SWAP(r, economy_counter);
  CDV_SWAP(r, building_counter);
  CDV_SWAP(r, economy_state);
  CDV_SWAP(r, economy_trend);
  CDV_SWAP(r, economy_step_date);
  CDV_SWAP(r, economy_momentum);
  CDV_SWAP(r, company_count);
  CDV_SWAP(r, company_ids);
  CDV_SWAP(r, player_count);
  CDV_SWAP(r, player_ids);
  CDV_SWAP(r, founding_counter);
  CDV_SWAP(r, news_serial);
  CDV_SWAP(r, resume_speed);
  CDV_SWAP(r, modifiers);
  CDV_SWAP(r, year_end);
  CDV_SWAP(r, loads_this_year);
  CDV_SWAP(r, load_distance_this_year);
  CDV_SWAP(r, load_speed_this_year);
  CDV_SWAP(r, loads_lifetime);
  CDV_SWAP(r, load_distance_lifetime);
  CDV_SWAP(r, load_speed_lifetime);
  CDV_SWAP(r, track_cells);
  CDV_SWAP(r, single_track_cells);
  CDV_SWAP(r, double_track_cells);
  CDV_SWAP(r, electric_track_cells);
  CDV_SWAP(r, free_edit);
  CDV_SWAP(r, track_bounds);
  CDV_SWAP(r, variables);
  CDV_SWAP(r, yearly_level_target);
  CDV_SWAP(r, gangs);
  CDV_SWAP(r, yearly_level);
  CDV_SWAP(r, land_cells);
  CDV_SWAP(r, stop_template);
  CDV_SWAP(r, multiplayer);
}

extern GameState g_GameState;

// Clears the block and gives it the values of a new world; the fields that
// the date setting, the cargo update and the scenario start fill are left 0.
void GameStateReset();

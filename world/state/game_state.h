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

// The year-end report's data: the current company's figures, the companies
// ranked by revenue and by net profit, the players by net worth, ten years of
// history per ranked row (entry k is year - k) and the report events' text.
constexpr uint32_t kYearEndCompanies = 36;
constexpr uint32_t kYearEndPlayers = 32;
constexpr uint32_t kYearEndHistory = 10;
constexpr uint32_t kYearEndTextSize = 4101;
constexpr double kYearEndNotFounded = 12343.0;  // a history year before the company existed

struct YearEndReportData {
  uint32_t valid;  // 1 once built
  uint32_t year;
  uint32_t years;       // years of history shown, at most 9
  uint32_t company_id;  // 0 none
  double revenue;
  double net_profit;
  uint32_t grade;  // 0-12
  double figure;   // the chairman's salary
  double bonus;    // shown only when not 0
  uint32_t four;   // always 4
  uint8_t economy_state;
  double haulage;       // company statistic 9
  double per_unit;      // freight income over statistic 9
  int16_t average_load;  // company statistic 11
  double figure_change;
  uint8_t manager_a;  // 255 none; odd years only
  uint8_t manager_b;
  uint8_t controls;  // the current player holds every share
  char text[kYearEndTextSize];
  uint32_t company_count;
  uint32_t by_revenue[kYearEndCompanies];
  uint32_t by_profit[kYearEndCompanies];
  double revenue_history[kYearEndCompanies][kYearEndHistory];
  double profit_history[kYearEndCompanies][kYearEndHistory];
  uint32_t player_count;
  uint32_t by_worth[kYearEndPlayers];
  double worth_history[kYearEndPlayers][kYearEndHistory];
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
  uint8_t overview_cargo_flags[44];  // the overview panel's shown (bit 0) and held (bit 1) cargo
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
  uint8_t tutorial;  // the tutorial began in this game
  uint8_t unlisted14905[59];
};
#pragma pack(pop)
CDV_RECORD_SIZE(RobberGang, 24);
CDV_FIELD_AT(RobberGang, flags, 21);
CDV_RECORD_SIZE(YearEndReportData, 12931);
CDV_FIELD_AT(YearEndReportData, grade, 32);
CDV_FIELD_AT(YearEndReportData, economy_state, 56);
CDV_FIELD_AT(YearEndReportData, average_load, 73);
CDV_FIELD_AT(YearEndReportData, manager_a, 83);
CDV_FIELD_AT(YearEndReportData, text, 86);
CDV_FIELD_AT(YearEndReportData, company_count, 4187);
CDV_FIELD_AT(YearEndReportData, revenue_history, 4479);
CDV_FIELD_AT(YearEndReportData, player_count, 10239);
CDV_FIELD_AT(YearEndReportData, worth_history, 10371);
CDV_RECORD_SIZE(GameState, 14964);
CDV_FIELD_AT(GameState, route_clipboard, 54);
CDV_FIELD_AT(GameState, price_level, 233);
CDV_FIELD_AT(GameState, share_fee_rate, 481);
CDV_FIELD_AT(GameState, overview_cargo_flags, 505);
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
CDV_FIELD_AT(GameState, tutorial, 14904);

inline void SwapRecord(RobberGang& r) { CDV_SWAP(r, first_year); }

inline void SwapRecord(YearEndReportData& r) {
  CDV_SWAP(r, valid);
  CDV_SWAP(r, year);
  CDV_SWAP(r, years);
  CDV_SWAP(r, company_id);
  CDV_SWAP(r, revenue);
  CDV_SWAP(r, net_profit);
  CDV_SWAP(r, grade);
  CDV_SWAP(r, figure);
  CDV_SWAP(r, bonus);
  CDV_SWAP(r, four);
  CDV_SWAP(r, haulage);
  CDV_SWAP(r, per_unit);
  CDV_SWAP(r, average_load);
  CDV_SWAP(r, figure_change);
  CDV_SWAP(r, company_count);
  CDV_SWAP(r, by_revenue);
  CDV_SWAP(r, by_profit);
  CDV_SWAP(r, revenue_history);
  CDV_SWAP(r, profit_history);
  CDV_SWAP(r, player_count);
  CDV_SWAP(r, by_worth);
  CDV_SWAP(r, worth_history);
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

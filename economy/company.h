// The company record with its bonds, per-territory blocks and accounts.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "world/state/date_record.h"

#pragma pack(push, 1)
struct CompanyBond {
  int32_t amount;
  uint32_t maturity_year;
  float interest_rate;
};

struct CompanyTerritoryBlock {
  uint8_t access;  // 1 trains, 2 track, 4 building purchase, 8 stations
  int16_t goodwill;
  uint16_t track_cells;
  uint16_t loads_in_year;
  uint16_t loads_in_life;
  uint16_t loads_in_by_origin[32];
  uint16_t loads_in_by_cargo_life[44];
  uint16_t loads_in_by_cargo_year[44];
  uint16_t loads_out_year;
  uint16_t loads_out_life;
  uint16_t loads_out_by_destination[32];
  uint16_t loads_out_by_cargo_life[44];
  uint16_t loads_out_by_cargo_year[44];
};

struct Company {
  uint32_t id;
  char name[31];
  uint32_t chairman;
  uint32_t train_count;
  uint8_t logo_slot;
  int32_t shares_outstanding;
  float dividend;
  float trading_pressure;
  float dividends_paid_this_year;
  float launch_price;
  uint32_t bond_count;
  CompanyBond bonds[20];
  int32_t chairman_salary;
  int32_t overhead;
  int32_t manager;
  int32_t candidate_manager[2];
  int32_t founding_year;
  uint32_t last_merger_attempt;
  uint32_t spare336;
  uint32_t train_planning_stamp;
  int32_t bankruptcy_year;
  int32_t record_delivery;
  DateRecord last_stock_issue;
  uint32_t surplus_flag;
  uint32_t dividend_year;
  uint32_t active;
  uint32_t station_count;
  uint32_t home_station;
  uint32_t home_network;
  uint32_t next_decision_minute;
  uint32_t track_cells;
  uint32_t single_track_cells;
  uint32_t double_track_cells;
  uint32_t electrified_cells;
  uint32_t loads_this_year;
  uint32_t load_miles_this_year;
  uint32_t speed_sum_this_year;
  uint32_t loads_lifetime;
  uint32_t load_miles_lifetime;
  uint32_t speed_sum_lifetime;
  uint32_t home_network_stations;
  int16_t modifiers[350];
  int32_t chairman_rating;
  int16_t last_bonus_year;
  uint16_t chairman_since;
  int16_t last_board_warning_year;
  int32_t bonus_paid_this_year;
  uint8_t logo_dialog_open;
  CompanyTerritoryBlock territories[32];
  int32_t variables[4];
  int32_t goodwill;
  uint8_t track_access_everywhere;
  uint8_t train_access_everywhere;
  uint32_t manager_check_year;
  int32_t track_min_x;
  int32_t track_min_y;
  int32_t track_max_x;
  int32_t track_max_y;
  uint16_t train_planning_year;
  uint16_t train_replacement_year;
  uint8_t named;
  float margin_factor;
  uint32_t industry_buying_stamp;
  uint32_t value_stamp;
  double cached_value;
  uint32_t founding_minute;
  int32_t track_cells_remaining;
  uint8_t best_engine_flag;
  uint8_t spare16997[17];
  float independence;
  float value_without_dividends;
  float share_price;
  float month_end_price;
  double income_year[13];
  double income_history[10][13];
  double income_lifetime[13];
  double balance[8];
  double balance_history[10][8];
  double statistics_history[10][14];
};
#pragma pack(pop)
CDV_RECORD_SIZE(CompanyBond, 12);
CDV_RECORD_SIZE(CompanyTerritoryBlock, 493);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_in_by_origin, 9);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_in_by_cargo_life, 73);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_in_by_cargo_year, 161);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_out_year, 249);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_out_by_destination, 253);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_out_by_cargo_life, 317);
CDV_FIELD_AT(CompanyTerritoryBlock, loads_out_by_cargo_year, 405);
CDV_RECORD_SIZE(Company, 20102);
CDV_FIELD_AT(Company, chairman, 35);
CDV_FIELD_AT(Company, logo_slot, 43);
CDV_FIELD_AT(Company, shares_outstanding, 44);
CDV_FIELD_AT(Company, bond_count, 64);
CDV_FIELD_AT(Company, bonds, 68);
CDV_FIELD_AT(Company, chairman_salary, 308);
CDV_FIELD_AT(Company, candidate_manager, 320);
CDV_FIELD_AT(Company, spare336, 336);
CDV_FIELD_AT(Company, record_delivery, 348);
CDV_FIELD_AT(Company, last_stock_issue, 352);
CDV_FIELD_AT(Company, surplus_flag, 358);
CDV_FIELD_AT(Company, active, 366);
CDV_FIELD_AT(Company, home_network_stations, 426);
CDV_FIELD_AT(Company, modifiers, 430);
CDV_FIELD_AT(Company, chairman_rating, 1130);
CDV_FIELD_AT(Company, last_bonus_year, 1134);
CDV_FIELD_AT(Company, bonus_paid_this_year, 1140);
CDV_FIELD_AT(Company, logo_dialog_open, 1144);
CDV_FIELD_AT(Company, territories, 1145);
CDV_FIELD_AT(Company, variables, 16921);
CDV_FIELD_AT(Company, goodwill, 16937);
CDV_FIELD_AT(Company, track_access_everywhere, 16941);
CDV_FIELD_AT(Company, manager_check_year, 16943);
CDV_FIELD_AT(Company, track_min_x, 16947);
CDV_FIELD_AT(Company, train_planning_year, 16963);
CDV_FIELD_AT(Company, named, 16967);
CDV_FIELD_AT(Company, margin_factor, 16968);
CDV_FIELD_AT(Company, cached_value, 16980);
CDV_FIELD_AT(Company, founding_minute, 16988);
CDV_FIELD_AT(Company, track_cells_remaining, 16992);
CDV_FIELD_AT(Company, best_engine_flag, 16996);
CDV_FIELD_AT(Company, spare16997, 16997);
CDV_FIELD_AT(Company, independence, 17014);
CDV_FIELD_AT(Company, month_end_price, 17026);
CDV_FIELD_AT(Company, income_year, 17030);
CDV_FIELD_AT(Company, income_history, 17134);
CDV_FIELD_AT(Company, income_lifetime, 18174);
CDV_FIELD_AT(Company, balance, 18278);
CDV_FIELD_AT(Company, balance_history, 18342);
CDV_FIELD_AT(Company, statistics_history, 18982);

inline void SwapRecord(CompanyBond& r) {
  CDV_SWAP(r, amount);
  CDV_SWAP(r, maturity_year);
  CDV_SWAP(r, interest_rate);
}

inline void SwapRecord(CompanyTerritoryBlock& r) {
  CDV_SWAP(r, goodwill);
  CDV_SWAP(r, track_cells);
  CDV_SWAP(r, loads_in_year);
  CDV_SWAP(r, loads_in_life);
  CDV_SWAP(r, loads_in_by_origin);
  CDV_SWAP(r, loads_in_by_cargo_life);
  CDV_SWAP(r, loads_in_by_cargo_year);
  CDV_SWAP(r, loads_out_year);
  CDV_SWAP(r, loads_out_life);
  CDV_SWAP(r, loads_out_by_destination);
  CDV_SWAP(r, loads_out_by_cargo_life);
  CDV_SWAP(r, loads_out_by_cargo_year);
}

inline void SwapRecord(Company& r) {
  CDV_SWAP(r, id);
  CDV_SWAP(r, chairman);
  CDV_SWAP(r, train_count);
  CDV_SWAP(r, shares_outstanding);
  CDV_SWAP(r, dividend);
  CDV_SWAP(r, trading_pressure);
  CDV_SWAP(r, dividends_paid_this_year);
  CDV_SWAP(r, launch_price);
  CDV_SWAP(r, bond_count);
  CDV_SWAP(r, bonds);
  CDV_SWAP(r, chairman_salary);
  CDV_SWAP(r, overhead);
  CDV_SWAP(r, manager);
  CDV_SWAP(r, candidate_manager);
  CDV_SWAP(r, founding_year);
  CDV_SWAP(r, last_merger_attempt);
  CDV_SWAP(r, spare336);
  CDV_SWAP(r, train_planning_stamp);
  CDV_SWAP(r, bankruptcy_year);
  CDV_SWAP(r, record_delivery);
  CDV_SWAP(r, last_stock_issue);
  CDV_SWAP(r, surplus_flag);
  CDV_SWAP(r, dividend_year);
  CDV_SWAP(r, active);
  CDV_SWAP(r, station_count);
  CDV_SWAP(r, home_station);
  CDV_SWAP(r, home_network);
  CDV_SWAP(r, next_decision_minute);
  CDV_SWAP(r, track_cells);
  CDV_SWAP(r, single_track_cells);
  CDV_SWAP(r, double_track_cells);
  CDV_SWAP(r, electrified_cells);
  CDV_SWAP(r, loads_this_year);
  CDV_SWAP(r, load_miles_this_year);
  CDV_SWAP(r, speed_sum_this_year);
  CDV_SWAP(r, loads_lifetime);
  CDV_SWAP(r, load_miles_lifetime);
  CDV_SWAP(r, speed_sum_lifetime);
  CDV_SWAP(r, home_network_stations);
  CDV_SWAP(r, modifiers);
  CDV_SWAP(r, chairman_rating);
  CDV_SWAP(r, last_bonus_year);
  CDV_SWAP(r, chairman_since);
  CDV_SWAP(r, last_board_warning_year);
  CDV_SWAP(r, bonus_paid_this_year);
  CDV_SWAP(r, territories);
  CDV_SWAP(r, variables);
  CDV_SWAP(r, goodwill);
  CDV_SWAP(r, manager_check_year);
  CDV_SWAP(r, track_min_x);
  CDV_SWAP(r, track_min_y);
  CDV_SWAP(r, track_max_x);
  CDV_SWAP(r, track_max_y);
  CDV_SWAP(r, train_planning_year);
  CDV_SWAP(r, train_replacement_year);
  CDV_SWAP(r, margin_factor);
  CDV_SWAP(r, industry_buying_stamp);
  CDV_SWAP(r, value_stamp);
  CDV_SWAP(r, cached_value);
  CDV_SWAP(r, founding_minute);
  // Little-endian like every other field, so that a file reads the same on
  // every host.
  CDV_SWAP(r, track_cells_remaining);
  CDV_SWAP(r, independence);
  CDV_SWAP(r, value_without_dividends);
  CDV_SWAP(r, share_price);
  CDV_SWAP(r, month_end_price);
  CDV_SWAP(r, income_year);
  CDV_SWAP(r, income_history);
  CDV_SWAP(r, income_lifetime);
  CDV_SWAP(r, balance);
  CDV_SWAP(r, balance_history);
  CDV_SWAP(r, statistics_history);
}

constexpr int kLogoSlots = 41;
constexpr uint8_t kLogoUnset = 255;
constexpr int32_t kDefaultCapital = 500000;

// Founds a company: a new pool record set up by CompanyInit. A chairman of -1
// stands for the local player, 0 for none; logoSlot -1 picks a free slot at
// random; a null nameFormat takes the next default name; capital -1 is
// 500000. Returns the new id, 0 when the pool or the roster is full.
uint32_t CompanyCreate(int32_t chairman, int32_t logoSlot, const char* nameFormat, int32_t capital);
void CompanyInit(Company* company, uint32_t id, int32_t chairman, int32_t logoSlot, const char* nameFormat,
                 int32_t capital);

// Free logo slots among the 41; a slot is taken by every company in play
// whose logo dialog is closed.
int32_t CompanyPickFreeSlot();
// The n-th free slot (n from 1) counted from slot 0; 0 when fewer are free.
int32_t CompanyPickFreeSlotFrom(int32_t n);

// A manager row for the company to hire or consider: start >= 0 is the first
// row tried, -1 a random one. -1 when no row can be offered.
int32_t CompanyPickManager(Company* company, int32_t start);
// Hires a free manager; nothing for a row outside 0..39 or one employed.
void CompanyHireManager(Company* company, int32_t row, int chargeFee);
// The yearly salary the company would pay the manager row (its salary
// modifier applied); 0 for a row outside 0..39.
int32_t CompanyManagerSalary(const Company* company, int32_t row);
// What hiring the manager row costs the company, the amount hiring posts:
// that salary in whole thousands; 0 for a row outside 0..39.
int32_t CompanyManagerHireCost(const Company* company, int32_t row);
void CompanyApplyManagerBonuses(Company* company, int32_t row, int remove);
// The manager's employer in the game state: low byte of a company id, 0 free.
uint8_t ManagerEmployer(int32_t row);

// Hands the chair to a player (0: nobody); the leaving chairman's rating
// pays for a short tenure.
void CompanySetChairman(Company* company, int32_t player);

// Re-bases dates, launch price and this year's figures on the date a
// scenario has just set.
void CompanyInitFinance(Company* company);
void CompanyInitTerritoryAccess(Company* company);
void CompanyUpdateAllTerritoryFlags(Company* company);
void CompaniesUpdateAllTerritoryFlags();

// Default company names: language texts taken in turn by a game-wide counter.
constexpr int32_t kCompanyDefaultNameText = 1321;
constexpr int32_t kCompanyDefaultNames = 40;
// Name forms for a network's two cities, "%1" the larger city: the smaller
// lies east, west, south or north of it; the two forms used otherwise.
constexpr int32_t kCompanyNameEastText = 2281, kCompanyNameWestText = 2282, kCompanyNameSouthText = 2283,
                  kCompanyNameNorthText = 2284, kCompanyNameFormText = 2285, kCompanyNameOtherFormText = 2286;

// Names a company after the two cities of its first network. A language
// without the name forms leaves the larger city's name rather than none.
void CompanyNameFromCities(Company* company, uint32_t cityA, uint32_t cityB);
int32_t CompanyCountTrainsOfClass(const Company* company, int engineClass);

// Position in the companies-in-play roster (the index of every player's
// holding in it), -1 when not in play.
int32_t CompanyListIndex(const Company* company);

// Removal for one company, or every company in play when company is below 1,
// optionally only in one territory (0: everywhere).
void CompaniesRemoveTrains(int32_t company, int32_t territory, int flag);
void CompaniesRemoveTrack(int32_t company, int32_t territory, int remove);
void CompaniesRemoveStations(int32_t company, int32_t territory, int destroy);
void CompaniesRemoveIndustries(int32_t company, int32_t territory, int flag);
void CompanyRemoveTrains(Company* company, int32_t territory, int flag);
void CompanyRemoveTrack(Company* company, int32_t territory, int remove);
void CompanyRemoveStations(Company* company, int32_t territory, int destroy);
void CompanyReleaseIndustries(Company* company, int32_t territory, int flag);

// Takes a company out of play; its record and history stay for reports.
void CompanyLiquidate(Company* company, int destroyAssets);
// The pool's delete hook: takes the company out of the roster and the lists.
void CompanyDelete(Company* company);

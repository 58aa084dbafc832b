// The first blocks of game and map files: the header, which also describes
// the loaded map or game while a world exists, and the game options of the
// campaign, which travel with every saved game.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"
#include "world/buildings/production_table.h"

constexpr uint32_t kGameFileVersion = 9032;

#pragma pack(push, 1)
// How one industry kind takes part in the scenario.
struct IndustryTypeSetting {
  uint8_t excluded;  // 1: the kind does not occur
  uint32_t rate;     // scarcity percent, kept by the city code
  uint32_t third;
};

struct GameFileHeader {
  uint32_t version;
  char name[31];
  char start_map[301];          // map the running game was started from
  uint32_t player_limits[6];    // least/most players, humans, computers
  uint8_t player_summary[32][5];  // character row and four slot switches
  uint8_t characters_allowed[41];
  uint16_t map_width;
  uint16_t map_height;
  uint8_t levels[4];            // 565 running costs, 567/568 industry constants
  uint8_t unlisted569[2];
  char map_name[31];
  char description[301];
  uint16_t picture[117 * 117];  // preview, x1r5g5b5
  uint16_t picture_more[2952];  // where the schematic picture runs on
  int32_t start_year;
  int32_t earliest_year;  // 0: none
  int32_t latest_year;    // 0: none
  uint8_t old_industry_settings[342];
  uint32_t price_percent;
  uint8_t map_options[4];
  float price_rate;
  uint32_t file_hash;
  uint8_t picture_kind;    // 0 colour preview, 1 schematic
  uint8_t campaign_game;
  uint8_t valid;
  uint8_t fixed_consist;
  uint8_t economy_freeze;
  uint8_t quiet_finance;   // no stock-split news, no economy announcements
  uint8_t customs_free;
  uint8_t territory_mode;  // also silences economy announcements
  ProductionRow kind28_row;
  IndustryTypeSetting industry_types[53];
  uint32_t alternate_day;  // parameter of the day-and-time date display
  uint8_t alternate_economy;
  uint8_t ai_expansion_level;
  uint8_t ai_finance_level;
  uint8_t flag_bytes[2];
  uint8_t reserved[21];
};

// The campaign's choices and progress.
struct GameOptions {
  uint32_t difficulty;
  uint8_t best_results[18];
  int32_t scenario_index;
  uint32_t autosave;
  int32_t last_result;
  uint32_t campaign_words[3];
  uint8_t slots[15];
  uint8_t campaign_kind;
  uint8_t unrestricted;
  uint8_t spare[71];
};
#pragma pack(pop)
CDV_RECORD_SIZE(IndustryTypeSetting, 9);
CDV_FIELD_AT(IndustryTypeSetting, rate, 1);
CDV_FIELD_AT(IndustryTypeSetting, third, 5);
CDV_RECORD_SIZE(GameFileHeader, 35214);
CDV_FIELD_AT(GameFileHeader, name, 4);
CDV_FIELD_AT(GameFileHeader, start_map, 35);
CDV_FIELD_AT(GameFileHeader, player_limits, 336);
CDV_FIELD_AT(GameFileHeader, player_summary, 360);
CDV_FIELD_AT(GameFileHeader, characters_allowed, 520);
CDV_FIELD_AT(GameFileHeader, map_width, 561);
CDV_FIELD_AT(GameFileHeader, levels, 565);
CDV_FIELD_AT(GameFileHeader, map_name, 571);
CDV_FIELD_AT(GameFileHeader, description, 602);
CDV_FIELD_AT(GameFileHeader, picture, 903);
CDV_FIELD_AT(GameFileHeader, picture_more, 28281);
CDV_FIELD_AT(GameFileHeader, start_year, 34185);
CDV_FIELD_AT(GameFileHeader, old_industry_settings, 34197);
CDV_FIELD_AT(GameFileHeader, price_percent, 34539);
CDV_FIELD_AT(GameFileHeader, map_options, 34543);
CDV_FIELD_AT(GameFileHeader, price_rate, 34547);
CDV_FIELD_AT(GameFileHeader, file_hash, 34551);
CDV_FIELD_AT(GameFileHeader, picture_kind, 34555);
CDV_FIELD_AT(GameFileHeader, valid, 34557);
CDV_FIELD_AT(GameFileHeader, economy_freeze, 34559);
CDV_FIELD_AT(GameFileHeader, quiet_finance, 34560);
CDV_FIELD_AT(GameFileHeader, territory_mode, 34562);
CDV_FIELD_AT(GameFileHeader, kind28_row, 34563);
CDV_FIELD_AT(GameFileHeader, industry_types, 34707);
CDV_FIELD_AT(GameFileHeader, alternate_day, 35184);
CDV_FIELD_AT(GameFileHeader, alternate_economy, 35188);
CDV_FIELD_AT(GameFileHeader, flag_bytes, 35191);
CDV_FIELD_AT(GameFileHeader, reserved, 35193);
CDV_RECORD_SIZE(GameOptions, 134);
CDV_FIELD_AT(GameOptions, scenario_index, 22);
CDV_FIELD_AT(GameOptions, campaign_words, 34);
CDV_FIELD_AT(GameOptions, slots, 46);
CDV_FIELD_AT(GameOptions, campaign_kind, 61);
CDV_FIELD_AT(GameOptions, unrestricted, 62);

inline void SwapRecord(IndustryTypeSetting& r) {
  CDV_SWAP(r, rate);
  CDV_SWAP(r, third);
}

inline void SwapRecord(GameFileHeader& r) {
  CDV_SWAP(r, version);
  CDV_SWAP(r, player_limits);
  CDV_SWAP(r, map_width);
  CDV_SWAP(r, map_height);
  // A schematic picture is bytes and is stored as it stands; only the
  // colour preview is made of 16-bit pixels. The kind is a byte, the same in
  // both orders, so the routine stays its own inverse.
  if (r.picture_kind == 0) {
    CDV_SWAP(r, picture);
    CDV_SWAP(r, picture_more);
  }
  CDV_SWAP(r, start_year);
  CDV_SWAP(r, earliest_year);
  CDV_SWAP(r, latest_year);
  CDV_SWAP(r, price_percent);
  CDV_SWAP(r, price_rate);
  CDV_SWAP(r, file_hash);
  CDV_SWAP(r, kind28_row);
  CDV_SWAP(r, industry_types);
  CDV_SWAP(r, alternate_day);
}

inline void SwapRecord(GameOptions& r) {
  CDV_SWAP(r, difficulty);
  CDV_SWAP(r, scenario_index);
  CDV_SWAP(r, autosave);
  CDV_SWAP(r, last_result);
  CDV_SWAP(r, campaign_words);
}

// The file's names for the two routines.
inline void SwapGameFileHeader(GameFileHeader& r) { SwapRecord(r); }
inline void SwapGameOptions(GameOptions& r) { SwapRecord(r); }

// Held in host order for the whole run; a new world gives the header its
// defaults.
extern GameFileHeader g_GameFileHeader;
extern GameOptions g_GameOptions;

// Clears the options block and sets the defaults of a campaign start.
void GameSettingsReset(uint32_t mode, uint8_t level);

// A start year held to the map's own earliest and latest years (where set)
// and to the calendar's 1800..2100: the set-up's year step and every
// machine's game start hold the year alike.
int32_t StartYearWithinMap(const GameFileHeader& header, int32_t year);

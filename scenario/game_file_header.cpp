/*
 * Defines the header and options blocks that saving and loading share, resets the options and
 * bounds a start year.
 */
#include "scenario/game_file_header.h"

#include <cstring>
#include <initializer_list>

GameFileHeader g_GameFileHeader;
GameOptions g_GameOptions;

void GameSettingsReset(uint32_t mode, uint8_t level) {
  GameOptions& o = g_GameOptions;
  std::memset(&o, 0, sizeof o);
  o.difficulty = mode;
  o.scenario_index = -1;
  for (int slot : {0, 5, 9, 12, 14}) o.slots[slot] = 1;
  o.campaign_kind = level;
}

int32_t StartYearWithinMap(const GameFileHeader& header, int32_t year) {
  // Copied out: the header is packed.
  const int32_t earliest = header.earliest_year, latest = header.latest_year;
  if (earliest && year < earliest) year = earliest;
  if (latest && year > latest) year = latest;
  // Applied last, so it overrides the map's limits: with latest_year 1750, a year of 1900 becomes
  // 1750, then 1800.
  return year < 1800 ? 1800 : year > 2100 ? 2100 : year;
}

/*
 * Pins the byte layout of the saved GameState block from three sides: where each listed field sits
 * in memory, what GameStateReset writes, and which bytes chosen field values become. The two
 * content tests build the expected block by absolute offset in a little-endian LeImage, so they
 * don't lean on the struct they check. A field moved, resized or given a new default therefore has
 * to be changed here too, in the offset table and in the images.
 */
#include "world/game_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"

// Stringizing the member gives the failure message its name, so each table row states the name
// once.
#define FIELD(name, off) {#name, offsetof(GameState, name), off}

TEST(GameState, FieldsSitAtTheirSavedOffsets) {
  struct Field {
    const char* name;
    size_t at, want;
  } fields[] = {
      FIELD(world_running, 0), FIELD(last_step_ms, 4), FIELD(accumulated_ms, 8), FIELD(clock, 12),
      FIELD(date, 16), FIELD(calendar_walk_date, 22), FIELD(calendar_walk_clock, 28), FIELD(start_date, 32),
      FIELD(game_speed, 38), FIELD(followed_object, 42), FIELD(info_page, 46), FIELD(info_id, 50),
      FIELD(route_clipboard, 54), FIELD(route_clipboard_count, 222), FIELD(station_name_counter, 226),
      FIELD(price_level, 233), FIELD(cargo_in_use, 237), FIELD(industry_kind_available, 283),
      FIELD(manager_flags, 336), FIELD(engine_enabled, 383), FIELD(option_flags, 449),
      FIELD(share_fee_rate, 481), FIELD(trading_scale, 485), FIELD(prime_rate, 489),
      FIELD(bond_rating_minimum, 493), FIELD(word497, 497), FIELD(last_economy_pass, 501),
      FIELD(building_available, 505), FIELD(train_name_counter, 549), FIELD(economy_counter, 551),
      FIELD(building_counter, 555), FIELD(economy_state, 559), FIELD(economy_trend, 563),
      FIELD(economy_step_date, 567), FIELD(economy_momentum, 573), FIELD(company_count, 577),
      FIELD(company_ids, 581), FIELD(player_count, 653), FIELD(player_ids, 657), FIELD(founding_counter, 721),
      FIELD(unread_news, 725), FIELD(news_serial, 726), FIELD(executor_word, 730), FIELD(modifiers, 734),
      FIELD(year_end, 1434), FIELD(loads_this_year, 14365), FIELD(load_distance_this_year, 14369),
      FIELD(load_speed_this_year, 14373), FIELD(loads_lifetime, 14377), FIELD(load_distance_lifetime, 14381),
      FIELD(load_speed_lifetime, 14385), FIELD(track_cells, 14389), FIELD(single_track_cells, 14393),
      FIELD(double_track_cells, 14397), FIELD(electric_track_cells, 14401), FIELD(engine_available, 14405),
      FIELD(money_toggle, 14471), FIELD(scenario_result, 14472), FIELD(scenario_end_handled, 14473),
      FIELD(margin_checks, 14474), FIELD(share_selling, 14475), FIELD(share_buying, 14476),
      FIELD(company_year_end, 14477), FIELD(cargo_delivery, 14478), FIELD(production_option, 14479),
      FIELD(option_level, 14480), FIELD(company_screen_setting, 14481), FIELD(free_edit, 14482),
      FIELD(track_bounds, 14486), FIELD(variables, 14502), FIELD(yearly_level_target, 14518),
      FIELD(goals, 14522), FIELD(yearly_level, 14618), FIELD(land_cells, 14620), FIELD(yearly_speed, 14624),
      FIELD(manager_employer, 14625), FIELD(stop_template, 14886), FIELD(multiplayer, 14900),
  };
  for (const Field& f : fields) EXPECT_EQ(f.at, f.want) << f.name;
  // Covers the tail, which the table can't: its last entry starts at 14900, and the block runs on
  // to 14964.
  EXPECT_EQ(sizeof(GameState), 14964u);
}

TEST(GameState, NewWorldDefaultsInTheSavedForm) {
  // A nonzero fill first, so that a byte the reset fails to write shows up as 0xAB instead of
  // passing as a default 0.
  std::memset(&g_GameState, 0xAB, sizeof g_GameState);
  GameStateReset();
  GameState saved;
  std::memcpy(&saved, &g_GameState, sizeof saved);
  // Works on the copy, so the live global stays in host byte order.
  SwapRecord(saved);
  std::vector<uint8_t> got(sizeof saved);
  std::memcpy(got.data(), &saved, sizeof saved);

  // The two counters drawn at random lie in their ranges; the rest of the
  // block is exactly the table of defaults, every other byte 0.
  uint16_t names = cdv::ReadLE16(&got[549]);
  uint32_t founding = cdv::ReadLE32(&got[721]);
  EXPECT_LE(names, 4);
  EXPECT_LE(founding, 1000u);
  // Once their ranges are checked, the random counters are blanked to match the zeros in the
  // expected image, and the rest can be compared exactly.
  std::memset(&got[549], 0, 2);
  std::memset(&got[721], 0, 4);

  cdv_test::LeImage want(14964);
  want.u32(0, 1).u16(32, 1830).u8(34, 1).u8(35, 1).u32(38, 3).u32(46, 0xFFFFFFFF).u32(50, 0xFFFFFFFF);
  // The three runs of ones are back to back: 336 + 47 = 383, 383 + 66 = 449, and 449 + 32 = 481,
  // where share_fee_rate begins.
  for (int i = 0; i < 47; ++i) want.u8(336 + i, 1);
  for (int i = 0; i < 66; ++i) want.u8(383 + i, 1);
  for (int i = 0; i < 32; ++i) want.u8(449 + i, 1);
  want.f32(481, 0.03f).f32(485, 100.0f).f32(493, 5.0f).u32(497, 2).u32(730, 3);
  want.u32(14486, 9999).u32(14490, 9999).u32(14494, 0xFFFFFFFF).u32(14498, 0xFFFFFFFF);
  want.u32(14518, 20).u8(14624, 10);
  std::vector<uint8_t> expected = want;
  EXPECT_TRUE(got == expected) << cdv_test::HexDiff(got, expected);
}

TEST(GameState, SavedFormOfScatteredFields) {
  GameState* g = new GameState;
  // Every field not set below must save as 0, since the expected image names just the bytes that
  // differ.
  std::memset(g, 0, sizeof *g);
  g->clock = 885427200u;
  g->date = {1830, 1, 1, 0, 0};
  // The last element of an array proves both its stride and its length: entry 11 starts at 54 + 14
  // * 11 = 208, its waypoint_y is at 220, and the array ends at 222, where route_clipboard_count
  // begins.
  g->route_clipboard[11].waypoint_y = 0x0102;
  g->price_level = 1.25f;
  g->economy_step_date.year = 1900;
  g->company_ids[35] = 0x0304;
  g->player_ids[0] = 7;
  g->modifiers[349] = -99;
  g->year_end.value1509 = -1.5;
  g->year_end.words5621[72] = 0x05060708;
  // Element 319 lies at 11805 + 8 * 319 = 14357 and ends at 14365, the offset of loads_this_year.
  g->year_end.values11805[319] = 3.25;
  g->track_bounds[2] = -1;
  // Goals are 24 bytes apart, so goal 3 starts at 14522 + 72 = 14594, with flags at 14612 and
  // value at 14616.
  g->goals[3].flags = 2;
  g->goals[3].value = 0x090A;
  g->yearly_level = -3;
  g->stop_template.station = 0x0B0C;
  g->multiplayer = 1;
  cdv_test::LeImage want(14964);
  // Negative values appear as two's complement of the field's width: -99 in 16 bits is 0xFF9D, -3
  // is 0xFFFD.
  want.u32(12, 885427200u).u16(16, 1830).u8(18, 1).u8(19, 1).u16(54 + 14 * 11 + 12, 0x0102).f32(233, 1.25f)
      .u16(567, 1900).u16(581 + 70, 0x0304).u16(657, 7).u16(734 + 698, 0xFF9D).f64(1509, -1.5)
      .u32(5621 + 288, 0x05060708).f64(14364 - 7, 3.25).u32(14494, 0xFFFFFFFF).u32(14522 + 72 + 18, 2)
      .u16(14616, 0x090A).u16(14618, 0xFFFD).u16(14886, 0x0B0C).u32(14900, 1);
  EXPECT_TRUE(cdv_test::RecordSavesAs(*g, want));
  delete g;
}

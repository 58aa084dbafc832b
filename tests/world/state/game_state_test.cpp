/*
 * Pins down the byte layout of the global state block and the values it holds after a reset. The
 * compile-time list fixes where each named field starts. The two tests then convert a block to its
 * saved little-endian form and compare it with an image built from plain offsets. A field that
 * moves or changes size therefore fails here before it can make saved games unreadable.
 */
#include "world/state/game_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"

// The saved offsets of the block, checked by the compiler (the header asserts
// only those that its own code reads at fixed offsets).
CDV_FIELD_AT(GameState, world_running, 0);
CDV_FIELD_AT(GameState, last_step_ms, 4);
CDV_FIELD_AT(GameState, accumulated_ms, 8);
CDV_FIELD_AT(GameState, clock, 12);
CDV_FIELD_AT(GameState, date, 16);
// The date before it takes six bytes, 16 to 21, and the next field follows with no gap.
CDV_FIELD_AT(GameState, calendar_walk_date, 22);
CDV_FIELD_AT(GameState, calendar_walk_clock, 28);
CDV_FIELD_AT(GameState, start_date, 32);
CDV_FIELD_AT(GameState, game_speed, 38);
CDV_FIELD_AT(GameState, InfoPanelLock, 42);
CDV_FIELD_AT(GameState, follow_page, 46);
CDV_FIELD_AT(GameState, follow_id, 50);
CDV_FIELD_AT(GameState, route_clipboard, 54);
CDV_FIELD_AT(GameState, route_clipboard_count, 222);
CDV_FIELD_AT(GameState, station_name_counter, 226);
// An odd offset for a float: the block is packed, so fields can't be assumed to be aligned.
CDV_FIELD_AT(GameState, price_level, 233);
CDV_FIELD_AT(GameState, cargo_in_use, 237);
CDV_FIELD_AT(GameState, industry_kind_available, 283);
// The distances to the next fields give the lengths of these byte arrays: 47 here, then 66 engines
// and 32 options, the same counts the defaults test loops over.
CDV_FIELD_AT(GameState, manager_flags, 336);
CDV_FIELD_AT(GameState, engine_enabled, 383);
CDV_FIELD_AT(GameState, option_flags, 449);
CDV_FIELD_AT(GameState, share_fee_rate, 481);
CDV_FIELD_AT(GameState, trading_scale, 485);
CDV_FIELD_AT(GameState, prime_rate, 489);
CDV_FIELD_AT(GameState, bond_rating_minimum, 493);
CDV_FIELD_AT(GameState, word497, 497);
CDV_FIELD_AT(GameState, last_economy_pass, 501);
CDV_FIELD_AT(GameState, overview_cargo_flags, 505);
CDV_FIELD_AT(GameState, train_name_counter, 549);
CDV_FIELD_AT(GameState, economy_counter, 551);
CDV_FIELD_AT(GameState, building_counter, 555);
CDV_FIELD_AT(GameState, economy_state, 559);
CDV_FIELD_AT(GameState, economy_trend, 563);
CDV_FIELD_AT(GameState, economy_step_date, 567);
CDV_FIELD_AT(GameState, economy_momentum, 573);
CDV_FIELD_AT(GameState, company_count, 577);
// Room for 36 ids of two bytes each, which ends exactly at 653.
CDV_FIELD_AT(GameState, company_ids, 581);
CDV_FIELD_AT(GameState, player_count, 653);
CDV_FIELD_AT(GameState, player_ids, 657);
CDV_FIELD_AT(GameState, founding_counter, 721);
CDV_FIELD_AT(GameState, unread_news, 725);
CDV_FIELD_AT(GameState, news_serial, 726);
CDV_FIELD_AT(GameState, resume_speed, 730);
// 350 entries of two bytes fill the space up to 1434, so 349 is the last valid kind.
CDV_FIELD_AT(GameState, modifiers, 734);
CDV_FIELD_AT(GameState, year_end, 1434);
CDV_FIELD_AT(GameState, loads_this_year, 14365);
CDV_FIELD_AT(GameState, load_distance_this_year, 14369);
CDV_FIELD_AT(GameState, load_speed_this_year, 14373);
CDV_FIELD_AT(GameState, loads_lifetime, 14377);
CDV_FIELD_AT(GameState, load_distance_lifetime, 14381);
CDV_FIELD_AT(GameState, load_speed_lifetime, 14385);
CDV_FIELD_AT(GameState, track_cells, 14389);
CDV_FIELD_AT(GameState, single_track_cells, 14393);
CDV_FIELD_AT(GameState, double_track_cells, 14397);
CDV_FIELD_AT(GameState, electric_track_cells, 14401);
CDV_FIELD_AT(GameState, engine_available, 14405);
CDV_FIELD_AT(GameState, money_toggle, 14471);
CDV_FIELD_AT(GameState, scenario_result, 14472);
CDV_FIELD_AT(GameState, scenario_end_handled, 14473);
CDV_FIELD_AT(GameState, margin_checks, 14474);
CDV_FIELD_AT(GameState, share_selling, 14475);
CDV_FIELD_AT(GameState, share_buying, 14476);
CDV_FIELD_AT(GameState, company_year_end, 14477);
CDV_FIELD_AT(GameState, cargo_delivery, 14478);
CDV_FIELD_AT(GameState, production_option, 14479);
CDV_FIELD_AT(GameState, option_level, 14480);
CDV_FIELD_AT(GameState, company_screen_setting, 14481);
CDV_FIELD_AT(GameState, free_edit, 14482);
CDV_FIELD_AT(GameState, track_bounds, 14486);
CDV_FIELD_AT(GameState, variables, 14502);
CDV_FIELD_AT(GameState, yearly_level_target, 14518);
CDV_FIELD_AT(GameState, gangs, 14522);
CDV_FIELD_AT(GameState, yearly_level, 14618);
CDV_FIELD_AT(GameState, land_cells, 14620);
CDV_FIELD_AT(GameState, yearly_speed, 14624);
CDV_FIELD_AT(GameState, manager_employer, 14625);
// Its 14 bytes are as many as one entry of the route clipboard takes.
CDV_FIELD_AT(GameState, stop_template, 14886);
CDV_FIELD_AT(GameState, multiplayer, 14900);

TEST(GameState, NewWorldDefaultsInTheSavedForm) {
  // A nonzero fill makes each byte that the reset forgets show up in the comparison.
  std::memset(&g_GameState, 0xAB, sizeof g_GameState);
  GameStateReset();
  GameState saved;
  // The conversion works in place, so it is done on a copy and the live block keeps the byte order
  // of the machine.
  std::memcpy(&saved, &g_GameState, sizeof saved);
  SwapRecord(saved);
  std::vector<uint8_t> got(sizeof saved);
  std::memcpy(got.data(), &saved, sizeof saved);

  // The two counters drawn at random lie in their ranges; the rest of the
  // block is exactly the table of defaults, every other byte 0.
  uint16_t names = cdv::ReadLE16(&got[549]);
  uint32_t founding = cdv::ReadLE32(&got[721]);
  EXPECT_LE(names, 4);
  EXPECT_LE(founding, 1000u);
  // With the random counters blanked, all the remaining bytes can be compared exactly.
  std::memset(&got[549], 0, 2);
  std::memset(&got[721], 0, 4);

  cdv_test::LeImage want(14964);
  want.u32(0, 1).u16(32, 1830).u8(34, 1).u8(35, 1).u32(38, 3).u32(46, 0xFFFFFFFF).u32(50, 0xFFFFFFFF);
  for (int i = 0; i < 47; ++i) want.u8(336 + i, 1);
  for (int i = 0; i < 66; ++i) want.u8(383 + i, 1);
  for (int i = 0; i < 32; ++i) want.u8(449 + i, 1);
  // The prime rate at 489 is missing from the list, because a reset leaves it at 0 until a game
  // date or an economy state sets it.
  want.f32(481, 0.03f).f32(485, 100.0f).f32(493, 5.0f).u32(497, 2).u32(730, 3);
  // The first two limits start high and the last two at -1, so the bounds enclose no cell at
  // first.
  want.u32(14486, 9999).u32(14490, 9999).u32(14494, 0xFFFFFFFF).u32(14498, 0xFFFFFFFF);
  want.u32(14518, 20).u8(14624, 10);
  std::vector<uint8_t> expected = want;
  EXPECT_TRUE(got == expected) << cdv_test::HexDiff(got, expected);
}

TEST(GameState, SavedFormOfScatteredFields) {
  GameState* g = new GameState;
  // Clears the bytes of unnamed fields too, since the image expects 0 wherever nothing is written.
  std::memset(g, 0, sizeof *g);
  g->clock = 885427200u;
  g->date = {1830, 1, 1, 0, 0};
  // Last elements are used for several arrays, because a wrong length or element size would shift
  // them. This one lands at 54 + 14 * 11 + 12 = 220, the last two bytes before the count at 222.
  g->route_clipboard[11].waypoint_y = 0x0102;
  g->price_level = 1.25f;
  g->economy_step_date.year = 1900;
  g->company_ids[35] = 0x0304;
  g->player_ids[0] = 7;
  // Saved as two's complement in 16 bits: -99 becomes 0xFF9D at 734 + 698.
  g->modifiers[349] = -99;
  g->year_end.figure_change = -1.5;
  g->year_end.by_profit[35] = 0x05060708;
  // The last double of the year-end part takes bytes 14357 to 14364, right up to the next field at
  // 14365.
  g->year_end.worth_history[31][9] = 3.25;
  g->track_bounds[2] = -1;
  // Each gang takes 24 bytes, so number 3 starts at 14522 + 72 and its flags lie 21 bytes further
  // on.
  g->gangs[3].flags = 2;
  g->gangs[3].first_year = 0x090A;
  g->yearly_level = -3;
  g->stop_template.station = 0x0B0C;
  g->multiplayer = 1;
  cdv_test::LeImage want(14964);
  want.u32(12, 885427200u).u16(16, 1830).u8(18, 1).u8(19, 1).u16(54 + 14 * 11 + 12, 0x0102).f32(233, 1.25f)
      .u16(567, 1900).u16(581 + 70, 0x0304).u16(657, 7).u16(734 + 698, 0xFF9D).f64(1509, -1.5)
      .u32(5621 + 288, 0x05060708).f64(14364 - 7, 3.25).u32(14494, 0xFFFFFFFF).u8(14522 + 72 + 21, 2)
      .u16(14616, 0x090A).u16(14618, 0xFFFD).u16(14886, 0x0B0C).u32(14900, 1);
  EXPECT_TRUE(cdv_test::RecordSavesAs(*g, want));
  delete g;
}

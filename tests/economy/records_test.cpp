/*
 * Pins the saved byte layout of the company, player and vote records. Each record starts zeroed,
 * gets a few telling values and must save as an image built from explicit offsets and a total
 * size; the last test then checks which spans the byte order routines swap. The two views must
 * agree, so a field that moves, grows or changes type has to be followed in the image, the size
 * and the span list alike.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "economy/votes/chairman_vote.h"
#include "economy/company.h"
#include "economy/votes/merger_vote.h"
#include "economy/player.h"
#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"

using cdv_test::LeImage;
using cdv_test::RecordSavesAs;

using cdv_test::Zeroed;

TEST(EconomyRecords, CompanySavedForm) {
  Company* c = new Company(Zeroed<Company>());
  c->id = 2;
  std::strcpy(c->name, "Ferrous Line");
  c->logo_slot = 255;
  c->dividend = 0.5f;
  // The last element of an array is set on purpose, since its offset depends on both the start and
  // the stride: bond 19 lies at 68 + 12 x 19 = 296, its rate 8 bytes further.
  c->bonds[19].amount = -100000;
  c->bonds[19].interest_rate = 0.05f;
  c->last_stock_issue.year = 1800;
  c->last_stock_issue.day = 1;
  c->modifiers[349] = -99;
  c->territories[31].access = 0x0F;
  c->territories[31].goodwill = -10000;
  // Cargo 43 is the last field of the last territory: block 31 starts at 1145 + 493 x 31 = 16428,
  // and 405 + 86 = 491 leaves just these two bytes of its 493.
  c->territories[31].loads_out_by_cargo_year[43] = 0x0102;
  c->goodwill = 5000;
  c->track_min_x = 9999;
  c->named = 1;
  c->margin_factor = 1.0f;
  c->cached_value = 123456.75;
  c->track_cells_remaining = 0x01020304;
  c->spare16997[16] = 0xAA;
  // The final double of the record: 20094 + 8 gives the full size of 20102.
  c->statistics_history[9][13] = -2.5;
  LeImage want(20102);
  // Negative values appear as two's complement of the field's width: -100000 is 0xFFFE7960 in 32
  // bits, -99 is 0xFF9D in 16. Goodwill takes 16 bits in a territory but 32 for the company.
  want.u32(0, 2).text(4, "Ferrous Line").u8(43, 255).f32(48, 0.5f).u32(68 + 12 * 19, 0xFFFE7960)
      .f32(68 + 12 * 19 + 8, 0.05f).u16(352, 1800).u8(355, 1).u16(430 + 2 * 349, 0xFF9D)
      .u8(1145 + 493 * 31, 0x0F).u16(1146 + 493 * 31, 0xD8F0).u16(1145 + 493 * 31 + 405 + 86, 0x0102)
      .u32(16937, 5000).u32(16947, 9999).u8(16967, 1).f32(16968, 1.0f).f64(16980, 123456.75)
      .u32(16992, 0x01020304).u8(17013, 0xAA).f64(20094, -2.5);
  EXPECT_TRUE(RecordSavesAs(*c, want));
  delete c;
}

TEST(EconomyRecords, PlayerSavedForm) {
  Player p = Zeroed<Player>();
  p.id = 1;
  p.active = 1;
  std::strcpy(p.name, "Ada Merrow");
  std::strcpy(p.biography, "Engineer");
  p.session_player = -1;
  p.cash = 1e6;
  p.history[9].holdings_value = 0.125;
  p.holdings[35] = -200;
  p.modifiers[0] = 25;
  p.character_row = -1;
  p.slot_switches[3] = 1;
  p.variables[3] = -4;
  p.user_id = 0xDEADBEEF;
  p.companies_founded = 2;
  LeImage want(1398);
  // History entries are pairs of doubles, so the holdings value of year 9 sits at 307 + 16 x 9 + 8
  // = 459. Many offsets are odd, which holds only while the record is packed.
  want.u32(0, 1).u32(4, 1).text(8, "Ada Merrow").text(39, "Engineer").u32(294, 0xFFFFFFFF)
      .f64(298, 1e6).f64(307 + 16 * 9 + 8, 0.125).u32(467 + 4 * 35, 0xFFFFFF38).u16(619, 25)
      .u8(1327, 0xFF).u8(1331, 1).u32(1344, 0xFFFFFFFC).u32(1357, 0xDEADBEEF).u32(1365, 2);
  EXPECT_TRUE(RecordSavesAs(p, want));
}

TEST(EconomyRecords, VoteSavedForms) {
  ChairmanVote v = Zeroed<ChairmanVote>();
  v.id = 0x01020304;
  v.company = 5;
  v.candidate = 0x0607;
  v.answered[0] = 1;
  v.yes[31] = 1;
  // Two flag arrays of 32 bytes follow the header, so yes[31] is byte 8 + 32 + 31 = 71, the last
  // one. The merger vote's header is two bytes longer, which moves it to 73.
  EXPECT_TRUE(RecordSavesAs(v, LeImage(72).u32(0, 0x01020304).u16(4, 5).u16(6, 0x0607).u8(8, 1).u8(71, 1)));

  MergerVote m = Zeroed<MergerVote>();
  m.id = 3;
  m.offering = 1;
  m.target = 0x0203;
  m.price = 0x0405;
  m.yes[31] = 1;
  EXPECT_TRUE(RecordSavesAs(m, LeImage(74).u32(0, 3).u16(4, 1).u16(6, 0x0203).u16(8, 0x0405).u8(73, 1)));
}

// The multi-byte fields of each record, as the file format lists them (the
// company's track allowance little-endian like the rest).
TEST(EconomyRecords, ByteOrderRoutinesSwapExactlyTheMultiByteFields) {
  using cdv_test::ByteSpan;
  using cdv_test::SwapsExactly;
  // Each of the 32 territory blocks: an access byte, then 246 u16.
  std::vector<ByteSpan> blocks;
  // The u16 run starts at 1146, one past the access byte; 1 + 246 x 2 = 493 is the stride.
  for (size_t k = 0; k < 32; ++k)
    for (size_t j = 0; j < 246; ++j) blocks.push_back({1146 + 493 * k + 2 * j, 2});
  // Single-byte fields must stay out of the list: the gaps at 43 and 16967 are the logo slot and
  // the named flag.
  EXPECT_TRUE(SwapsExactly<Company>(
      "u32 0; 2 u32 35-42; 77 u32 44-351; DateRecord 352; 18 u32 358-429; 350 u16 430-1129; u32 1130;"
      "3 u16 1134-1139; u32 1140; 5 u32 16921-16940; 5 u32 16943-16962; 2 u16 16963-16966;"
      "3 u32 16968-16979; f64 16980; 2 u32 16988-16995; 4 f32 17014-17029; 384 f64 17030-20101",
      blocks));
  EXPECT_TRUE(SwapsExactly<Player>(
      "2 u32 0-7; 2 u32 290-297; f64 298; 20 f64 307-466; 38 u32 467-618; 350 u16 619-1318; 2 u32 1319-1326;"
      "6 u32 1332-1355; 3 u32 1357-1368"));
  EXPECT_TRUE(SwapsExactly<ChairmanVote>("u32 0; 2 u16 4-7"));
  EXPECT_TRUE(SwapsExactly<MergerVote>("u32 0; 3 u16 4-9"));
}

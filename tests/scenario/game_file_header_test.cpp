/*
 * Pins the byte layout of saved records from two sides. The first test checks which offsets the
 * byte-order routines swap; the other two fill or reset a record and compare its saved form with a
 * little-endian image built by hand. Offsets are written out as numbers, so a field that moves
 * fails here instead of shifting the expectation along with it.
 */
#include "scenario/game_file_header.h"

#include <gtest/gtest.h>

#include <memory>

#include "net/session_record.h"
#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"
#include "world/state/view_state.h"

TEST(GameFileHeader, ByteOrderRoutinesSwapExactlyTheFileFormatsNumbers) {
  // The production row: four slots with 16-bit fields at 0 and 2 and 32-bit
  // ones at 6, 12, 17, 23 and 28; each industry setting: u32 at 1 and 5.
  std::vector<cdv_test::ByteSpan> more;
  // Slots lie 32 bytes apart and the last number ends at 28 + 4 = 32, so slot 3 begins at 34563 +
  // 96 = 34659.
  for (size_t k = 0; k < 4; ++k) {
    const size_t at = 34563 + 32 * k;
    for (size_t off : {0, 2}) more.push_back({at + off, 2});
    for (size_t off : {6, 12, 17, 23, 28}) more.push_back({at + off, 4});
  }
  // 53 settings of 9 bytes fill 34707 to 35183, so the u32 at 35184 follows without a gap.
  for (size_t k = 0; k < 53; ++k)
    for (size_t off : {1, 5}) more.push_back({34707 + 9 * k + off, 4});
  // A colour preview (picture kind 0) is 16-bit pixels; a schematic (any
  // other kind) is bytes and stays as it stands.
  EXPECT_TRUE(cdv_test::SwapsExactly<GameFileHeader>(
      "u32 0; 6 u32 336-359; 2 u16 561-564; 16641 u16 903-34184; 3 u32 34185-34196; u32 34539; "
      "2 u32 34547-34554; u32 35184",
      more, {{34555, 0}}));
  EXPECT_TRUE(cdv_test::SwapsExactly<GameFileHeader>(
      "u32 0; 6 u32 336-359; 2 u16 561-564; 3 u32 34185-34196; u32 34539; 2 u32 34547-34554; u32 35184", more,
      {{34555, 1}}));
  EXPECT_TRUE(cdv_test::SwapsExactly<GameOptions>("u32 0; 6 u32 22-45"));
  EXPECT_TRUE(cdv_test::SwapsExactly<ViewState>("16 u32 0-63"));
  EXPECT_TRUE(cdv_test::SwapsExactly<SessionRecord>("u16 34; u32 36; u32 46"));
}

TEST(GameFileHeader, SavedFormOfTheFieldsANewWorldSets) {
  std::unique_ptr<GameFileHeader> h(new GameFileHeader(cdv_test::Zeroed<GameFileHeader>()));
  h->version = kGameFileVersion;
  h->map_width = 300;
  // Its two bytes differ, so a reversed byte order would show.
  h->map_height = 0x0102;
  h->start_year = 1830;
  h->earliest_year = -1;
  h->price_percent = 100;
  h->price_rate = 0.005f;
  h->file_hash = 0xA1B2C3D4;
  h->picture[1] = 0x7C1F;
  // From here the last element of each array is set, so a wrong element size or count shows in its
  // offset: setting 52 must land at 34707 + 468 = 35175.
  h->picture_more[2951] = 0x8001;
  h->kind28_row.slots[3].firstYear = 1800;
  h->kind28_row.slots[3].rate = 2.5f;
  h->kind28_row.slots[3].inputs[1].demand = 1.0f;
  h->industry_types[52].excluded = 1;
  h->industry_types[52].rate = 100;
  h->industry_types[52].third = 2;
  h->alternate_day = 364;
  h->alternate_economy = 1;
  cdv_test::LeImage want(35214);
  want.u32(0, 9032).u16(561, 300).u16(563, 0x0102).u16(905, 0x7C1F).u16(34183, 0x8001).u32(34185, 1830)
      .u32(34189, 0xFFFFFFFF).u32(34539, 100).f32(34547, 0.005f).u32(34551, 0xA1B2C3D4)
      .u16(34563 + 96, 1800).f32(34563 + 96 + 6, 2.5f).f32(34563 + 96 + 28, 1.0f)
      .u8(34707 + 9 * 52, 1).u32(34707 + 9 * 52 + 1, 100).u32(34707 + 9 * 52 + 5, 2).u32(35184, 364)
      .u8(35188, 1);
  EXPECT_TRUE(cdv_test::RecordSavesAs(*h, want));
}

TEST(GameFileHeader, CampaignOptionsDefaults) {
  // A leftover the reset must overwrite: no byte of the expected image is 7.
  g_GameOptions.autosave = 7;
  GameSettingsReset(2, 3);
  cdv_test::LeImage want(134);
  // The first argument lands in the u32 at 0, the second in the byte at 61.
  want.u32(0, 2).u32(22, 0xFFFFFFFF).u8(46, 1).u8(51, 1).u8(55, 1).u8(58, 1).u8(60, 1).u8(61, 3);
  EXPECT_TRUE(cdv_test::RecordSavesAs(g_GameOptions, want));
}

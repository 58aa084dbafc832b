/*
 * Fixes the byte layout of the world's saved records, so that a moved, resized or reordered field
 * fails here before it makes saves unreadable. The first tests fill a record and compare its saved
 * bytes with a list built by hand, in sequence for small records and by offset for large ones. The
 * last test checks the byte-order routines against a table of multi-byte fields. A layout change
 * therefore has to be made in the record, its swap routine and both kinds of expectation.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"
#include "world/buildings/building.h"
#include "world/map/cell_object.h"
#include "world/towns/city.h"
#include "world/state/date_record.h"
#include "world/state/game_state.h"
#include "world/map/map_cell.h"
#include "world/buildings/service_link.h"
#include "world/towns/territory.h"
#include "world/track/track.h"

using cdv_test::LeBytes;
using cdv_test::LeImage;
using cdv_test::RecordSavesAs;

using cdv_test::Zeroed;

TEST(WorldRecords, DateRecordSavedForm) {
  // Six bytes: a 16-bit year, then one byte each for month, day, hour and minute.
  DateRecord d{1830, 1, 1, 0, 0};
  EXPECT_TRUE(RecordSavesAs(d, LeBytes().u16(1830).u8(1).u8(1).u8(0).u8(0)));
}

TEST(WorldRecords, TrackPieceSavedForm) {
  TrackPiece t = Zeroed<TrackPiece>();
  t.exits = 0x11;
  t.owner = 3;
  t.train_list = 0x0102;
  // Index 1 rather than 0 also pins the element size: the array starts at 7, so this element lands
  // at 7 + 2 = 9.
  t.holder[1] = 0x0304;
  t.grade = -120;
  t.book_value = 0x0506;
  // Four different bytes, so a swapped or shifted write cannot match by chance.
  t.traffic_last_year = 0x0708090A;
  t.flags = 0x11;
  // The piece starts zeroed, so only the offsets named below carry a value. The 32-bit field at 31
  // is unaligned, which holds only while the record has no padding.
  LeImage want(36);
  want.u8(0, 0x11).u8(2, 3).u16(3, 0x0102).u16(9, 0x0304).u8(18, 0x88).u16(21, 0x0506)
      .u32(31, 0x0708090A).u8(35, 0x11);
  EXPECT_TRUE(RecordSavesAs(t, want));
}

TEST(WorldRecords, ServiceLinkAndCellObjectSavedForms) {
  // -8 saves as the 16-bit two's complement 0xFFF8. The two 32-bit fields follow directly at
  // offsets 6 and 10.
  ServiceLink l{0x0102, 0x0304, -8, 0x05060708, 0x090A0B0C};
  EXPECT_TRUE(RecordSavesAs(l, LeBytes().u16(0x0102).u16(0x0304).u16(0xFFF8).u32(0x05060708).u32(0x090A0B0C)));
  // Seven bytes in all, with the 32-bit value straight after the leading byte.
  CellObject o{5, 0x0000BEEF, 0x0102};
  EXPECT_TRUE(RecordSavesAs(o, LeBytes().u8(5).u32(0xBEEF).u16(0x0102)));
}

TEST(WorldRecords, CitySavedForm) {
  City c = Zeroed<City>();
  c.id = 4;
  c.min_x = -1;
  c.production = 7.0f;
  std::strcpy(c.name, "Harrowgate");
  c.size_class = 2;
  c.growth_percent = 100;
  c.deliveries_out = 0x0102;
  c.random_factor = -20;
  c.growth_level = -2;
  // The last of 53 weights: 74 + 52 * 2 = 178, which ends the 180-byte record.
  c.kind_weights[52] = 100;
  // Negative values show each field's width: min_x -1 is 0xFFFF, random_factor -20 is 0xFFEC,
  // while growth_level -2 takes the single byte 0xFE.
  LeImage want(180);
  want.u16(0, 4).u16(8, 0xFFFF).f32(18, 7.0f).text(22, "Harrowgate").u8(44, 2).u32(46, 100)
      .u16(64, 0x0102).u16(70, 0xFFEC).u8(73, 0xFE).u16(178, 100);
  EXPECT_TRUE(RecordSavesAs(c, want));
}

TEST(WorldRecords, BuildingSavedForm) {
  Building b = Zeroed<Building>();
  b.id = 0x0102;
  b.type = 121;
  b.front_y[3] = -1;
  b.max_y = 499;
  b.link_head = 0x01020304;
  b.link_count = -1;
  b.reserved56 = 0x0A0B0C0D;
  b.reserved_value = 1.0f;
  b.saved_tiles = 0x0E0F;
  b.last_production[3] = 0x11121314;
  // The last of eight floats: 107 + 7 * 4 = 135, right before the waiting counts at 139.
  b.stock[7] = 12.5f;
  b.waiting[0] = -3;
  b.value = 250000;
  b.control = 0xFF;
  // last_production[3] sits at 83 + 3 * 4 = 95, and control is the final byte, so a size change
  // anywhere before it shows up.
  LeImage want(159);
  want.u16(0, 0x0102).u8(6, 121).u16(24, 0xFFFF).u16(44, 499).u32(47, 0x01020304).u8(51, 0xFF)
      .u32(56, 0x0A0B0C0D).f32(71, 1.0f).u16(80, 0x0E0F).u32(95, 0x11121314).f32(135, 12.5f)
      .u16(139, 0xFFFD).u32(153, 250000).u8(158, 0xFF);
  EXPECT_TRUE(RecordSavesAs(b, want));
}

TEST(WorldRecords, TerritorySavedForm) {
  Territory t = Zeroed<Territory>();
  t.id = 1;
  std::strcpy(t.name, "Lowlands");
  t.parent = 1;
  t.variables[3] = 0x01020304;
  t.access_price[3] = 50;
  t.for_sale[0] = 1;
  t.land_cells = 2500;
  t.reserved76 = 0x0506;
  t.loads_lifetime = 0x0708090A;
  // 88 + 349 * 2 = 786, the last word of the record; -99 saves as 0xFF9D.
  t.modifiers[349] = -99;
  LeImage want(788);
  want.u32(0, 1).text(4, "Lowlands").u8(42, 1).u32(55, 0x01020304).u16(65, 50).u8(68, 1)
      .u32(72, 2500).u16(76, 0x0506).u32(84, 0x0708090A).u16(786, 0xFF9D);
  EXPECT_TRUE(RecordSavesAs(t, want));
}

TEST(WorldRecords, SavedTileStateSavedForm) {
  // Terrain type 671 with rotation 3 travels as one little-endian word: its
  // low byte (terrain bits 1-0 and the rotation) first, then terrain >> 2.
  SavedTileState s{-9, 0, 0xF3, 671 << 6 | 3 << 4, 0x0102};
  // The word is 0xA7F0: 0xF0 goes first, then 0xA7, which is 167. The signed offset -9 becomes
  // 0xF7.
  EXPECT_TRUE(RecordSavesAs(s, LeBytes().u8(0xF7).u8(0).u8(0xF3).u8(0xF0).u8(167).u16(0x0102)));
}

// The multi-byte fields of each saved record, as the file format lists them
// (every one little-endian, the territory's word at 76 and the goal flags of
// the game state included).
TEST(WorldRecords, ByteOrderRoutinesSwapExactlyTheMultiByteFields) {
  using cdv_test::SwapsExactly;
  // An entry is an optional count, a type and an offset, or the first and last byte of a run.
  // Single-byte fields are left out, since swapping must not touch them.
  EXPECT_TRUE(SwapsExactly<DateRecord>("u16 0"));
  EXPECT_TRUE(SwapsExactly<SavedMapCell>("u16 0; u16 4; u16 7"));
  EXPECT_TRUE(SwapsExactly<SavedVertexHeight>("i16 0"));
  EXPECT_TRUE(SwapsExactly<SavedTileState>("u16 3; u16 5"));
  EXPECT_TRUE(SwapsExactly<CellObject>("u32 1; u16 5"));
  // For example, 3 u32 23-34 covers the twelve bytes of three 32-bit fields, the last being
  // traffic_last_year at 31.
  EXPECT_TRUE(SwapsExactly<TrackPiece>("u16 3; 2 u16 7-10; 2 u16 19-22; 3 u32 23-34"));
  EXPECT_TRUE(SwapsExactly<ServiceLink>("3 u16 0-5; 2 u32 6-13"));
  EXPECT_TRUE(SwapsExactly<City>("8 u16 0-15; f32 18; 4 u32 46-61; 2 u16 62-65; u32 66; u16 70; 53 u16 74-179"));
  EXPECT_TRUE(SwapsExactly<Building>(
      "3 u16 0-5; 19 u16 8-45; u32 47; 2 u16 52-55; u32 56; 3 u16 60-65; u32 66; f32 71; 2 u16 75-78; u16 80;"
      "4 u32 83-98; 8 f32 107-138; 4 u16 139-146; f32 147; u16 151; u32 153"));
  EXPECT_TRUE(SwapsExactly<Territory>("u32 0; 4 u32 43-58; 4 u16 59-66; u32 72; 4 u16 76-83; u32 84; 350 u16 88-787"));
  // Nested records are named by type and swapped by their own rules. A RouteStop takes 14 bytes:
  // twelve fill 54 to 221, and the single one at 14886 ends where the field at 14900 begins.
  EXPECT_TRUE(SwapsExactly<GameState>(
      "4 u32 0-15; DateRecord 16; DateRecord 22; u32 28; DateRecord 32; 4 u32 38-53; 12 RouteStop 54-221;"
      "2 u32 222-229; f32 233; 6 u32 481-504; u16 549; 4 u32 551-566; DateRecord 567; 2 u32 573-580;"
      "36 u16 581-652; u32 653; 32 u16 657-720; u32 721; 2 u32 726-733; 350 u16 734-1433; 4 u32 1434-1449;"
      "2 f64 1450-1465; u32 1466; 2 f64 1470-1485; u32 1486; 2 f64 1491-1506; u16 1507; f64 1509;"
      "73 u32 5621-5912; 720 f64 5913-11672; 33 u32 11673-11804; 320 f64 11805-14364; 10 u32 14365-14404;"
      "10 u32 14482-14521; u16 14544; u16 14568; u16 14592;"
      "2 u16 14616-14619; u32 14620; RouteStop 14886; u32 14900"));
}

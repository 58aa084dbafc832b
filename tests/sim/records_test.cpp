/*
 * Checks the byte layout in which the simulation's records are saved. The layout tests set chosen
 * fields of a record and compare it with an expected little-endian image, built either by absolute
 * offset or by appending the fields in order. The last test names the byte spans the swap routines
 * must reverse, so a field that moves or changes size has to be changed in both places. No test
 * depends on records made by another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "sim/stations/cargo_lot.h"
#include "sim/trains/effect_particle.h"
#include "sim/trains/route_stop.h"
#include "sim/stations/station.h"
#include "sim/trains/track_train_entry.h"
#include "sim/trains/train.h"
#include "sim/trains/train_unit.h"
#include "tests/support/le_image.h"
#include "tests/support/record_bytes.h"
#include "tests/support/swap_spans.h"

using cdv_test::LeImage;
using cdv_test::RecordSavesAs;

using cdv_test::Zeroed;

TEST(SimRecords, StationSavedForm) {
  // Starting from zero gives the fields not set below a known value, so the whole image can be
  // compared and not only the chosen offsets.
  Station s = Zeroed<Station>();
  s.id = 7;
  s.x = -3;
  std::strcpy(s.name, "Alder Junction");
  s.network = 0x0102;
  // Index 43 is the last of 44 entries: it sits at 97 + 2 x 43 = 183 and ends right before supply
  // at 185, so a wrong array length would show.
  s.waiting[43] = 0xBEEF;
  s.supply[0] = 2.5f;
  s.demand[1] = 1;
  s.planning_demand[43] = -1.25f;
  s.sharing_companies = 3;
  s.lots_received = 0x1234;
  s.lot_head = 0x4321;
  // The last reserved byte lands at 1217 + 5 = 1222, the final byte of the 1223, which ties down
  // the record's end.
  s.reserved1217[5] = 9;
  LeImage want(1223);
  // Negative integers are expected as two's complement: x = -3 becomes 0xFFFFFFFD. The last
  // planning_demand entry is at 1021 + 4 x 43 = 1193.
  want.u32(0, 7).u32(10, 0xFFFFFFFD).text(26, "Alder Junction").u16(87, 0x0102)
      .u16(97 + 2 * 43, 0xBEEF).f32(185, 2.5f).u8(405 + 1, 1).f32(1021 + 4 * 43, -1.25f)
      .u32(1201, 3).u16(1209, 0x1234).u16(1214, 0x4321).u8(1222, 9);
  EXPECT_TRUE(RecordSavesAs(s, want));
}

TEST(SimRecords, TrainSavedForm) {
  Train t = Zeroed<Train>();
  t.lead_unit = 0x01020304;
  t.current_stop = -1;
  t.ring_capacity = 32;
  // A negative value with a zero low half: -65536 is 0xFFFF0000, so swapped halves or bytes would
  // not match.
  t.speed = -65536;
  t.foreign_owners[3] = 0x0A0B;
  t.claimed_front = -1;
  t.speed_setting = 85.0f;
  t.repair_until = 0x11223344;
  t.last_transfer_station = 0x5566;
  t.last_transfer_minute = 0x778899AA;
  t.revenue_history[11] = 0xCAFEBABE;
  t.revenue_life[3] = 42;
  LeImage want(333);
  // Array elements are found from the array's start: foreign_owners[3] at 130 + 2 x 3 = 136,
  // revenue_history[11] at 269 + 4 x 11 = 313. The last revenue_life word at 329 fills the record
  // to its 333rd byte.
  want.u32(0, 0x01020304).u8(60, 0xFF).u32(89, 32).u32(105, 0xFFFF0000).u16(136, 0x0A0B)
      .u16(149, 0xFFFF).f32(219, 85.0f).u32(238, 0x11223344).u16(245, 0x5566)
      .u32(247, 0x778899AA).u32(269 + 44, 0xCAFEBABE).u32(329, 42);
  EXPECT_TRUE(RecordSavesAs(t, want));
}

TEST(SimRecords, TrainUnitSavedForm) {
  TrainUnit u = Zeroed<TrainUnit>();
  u.prev = 3;
  u.x = -1;
  u.piece_length = 64 * 65536;
  u.entry_side = 127;
  u.serial = 0xABCD;
  // The two halves differ, so the test notices if the 32-bit lot reference is cut to 16 bits or
  // its halves are exchanged.
  u.cargo_lot = 0x00010002;
  u.last_puff_minute = 0x01020304;
  u.probe_depth = 2;
  u.clearance_y = -5;
  LeImage want(79);
  // The same -1 pattern has a different width per field: x takes two bytes here, and clearance_y =
  // -5 is 0xFFFB, also two bytes.
  want.u16(0, 3).u16(9, 0xFFFF).u32(19, 64 * 65536).u8(35, 127).u16(43, 0xABCD)
      .u32(45, 0x00010002).u32(61, 0x01020304).u16(69, 2).u16(74, 0xFFFB);
  EXPECT_TRUE(RecordSavesAs(u, want));
}

TEST(SimRecords, EffectParticleSavedForm) {
  EffectParticle p = Zeroed<EffectParticle>();
  p.kind = 1;
  p.frame = 255;
  p.x = 300;
  p.y = 0x0102;
  p.height = -7;
  p.start_sub_x = -2;
  p.made_minute = 885427200u;
  p.rate_frames = 3.5f;
  LeImage want(35);
  // height is a 16-bit field (-7 is 0xFFF9), while start_sub_x is a single byte (-2 is 0xFE).
  want.u8(0, 1).u8(1, 255).u16(3, 300).u16(5, 0x0102).u16(9, 0xFFF9).u8(11, 0xFE)
      .u32(15, 885427200u).f32(31, 3.5f);
  EXPECT_TRUE(RecordSavesAs(p, want));
}

TEST(SimRecords, TrackTrainEntryAndCargoLotSavedForms) {
  TrackTrainEntry e{6, 0x0203, 0x0405};
  // Appending without gaps states that the record is packed: the 16-bit fields follow the single
  // byte directly, at offsets 1 and 3.
  EXPECT_TRUE(RecordSavesAs(e, cdv_test::LeBytes().u8(6).u16(0x0203).u16(0x0405)));

  CargoLot lot = Zeroed<CargoLot>();
  lot.kind = 43;
  lot.source = 0x0102;
  lot.carrier = 9;
  lot.created = 0x0A0B0C0D;
  lot.waiting_at = 0x1112;
  lot.next_waiting = 0x1314;
  // The zeros hold the places of fields left unset; dropping one would shift everything after it.
  // The sizes add up to 21 bytes.
  EXPECT_TRUE(RecordSavesAs(lot, cdv_test::LeBytes()
                                     .u8(43).u16(0x0102).u16(0).u16(9).u32(0x0A0B0C0D).u32(0)
                                     .u16(0).u16(0x1112).u16(0x1314)));
}

TEST(SimRecords, RouteStopSavedForm) {
  RouteStop s = Zeroed<RouteStop>();
  s.station = 0x0102;
  s.car_count = 2;
  s.flags = 0x08;
  // The last of six entries; the five before it are the zeros in the expected bytes.
  s.car_list[5] = 255;
  s.waypoint_x = 400;
  s.waypoint_y = 0x0304;
  EXPECT_TRUE(RecordSavesAs(s, cdv_test::LeBytes()
                                   .u16(0x0102).u8(2).u8(0x08).zeros(5).u8(255).u16(400).u16(0x0304)));
}

// The multi-byte fields of each saved record, as the file format lists them
// (every one little-endian, also the station's lot head, the lot's waiting
// list, the unit's puff minute and clearance cell and the train's last
// delivery and revenue words).
TEST(SimRecords, ByteOrderRoutinesSwapExactlyTheMultiByteFields) {
  using cdv_test::SwapsExactly;
  // A span reads as count, type and inclusive byte range, or just the first byte for a single
  // field: 44 u16 97-184 covers 88 bytes. Single-byte fields are left out, such as demand from
  // 405, because they have no byte order.
  EXPECT_TRUE(SwapsExactly<Station>(
      "2 u32 0-7; 4 u32 10-25; 6 u32 57-80; u32 83; u16 87; 2 u32 89-96; 44 u16 97-184; 44 f32 185-360;"
      "88 f32 449-800; 88 f32 845-1196; 2 u32 1197-1204; 3 u16 1205-1210; u16 1214"));
  EXPECT_TRUE(SwapsExactly<Train>(
      "3 u32 0-11; 3 u32 43-54; 2 u32 61-68; 7 u32 89-116; u16 117; u32 119; 3 u16 123-128; 8 u16 130-145;"
      "2 u16 149-152; 2 u16 158-161; u32 162; u16 169; 4 u32 171-186; u16 189; 3 u32 191-202; 2 u16 203-206;"
      "4 f32 207-222; u16 223; 3 u32 225-236; u32 238; u16 245; u32 247; 20 u32 253-332"));
  EXPECT_TRUE(SwapsExactly<TrainUnit>(
      "4 u16 0-7; 5 u16 9-18; 4 u32 19-34; u32 38; u16 43; u32 45; u16 50; u32 52; u32 57; 2 u32 61-68;"
      "u16 69; 2 u16 72-75"));
  EXPECT_TRUE(SwapsExactly<EffectParticle>("2 u16 3-6; u16 9; u16 13; u32 15; 4 f32 19-34"));
  EXPECT_TRUE(SwapsExactly<TrackTrainEntry>("2 u16 1-4"));
  EXPECT_TRUE(SwapsExactly<CargoLot>("3 u16 1-6; 2 u32 7-14; 3 u16 15-20"));
  EXPECT_TRUE(SwapsExactly<RouteStop>("RouteStop 0"));
}

/*
 * Pins the saved layout of map cells, covered-tile records and vertex heights, and what is lost
 * between memory and the saved form. The cell tests pack fields into shared bytes, convert to the
 * saved type and compare bytes or fields. Loads go into a cell that already holds other bits,
 * which shows what a load overwrites and what it leaves.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/record_bytes.h"
#include "world/map/map_cell.h"

namespace {
MapCell Blank() {
  MapCell c;
  std::memset(&c, 0, sizeof c);
  return c;
}
}  // namespace

TEST(MapCell, SavedAsTenBytesWithTerrainWordHighByteFirst) {
  MapCell c = Blank();
  MapCellSetTerrain(c, 671);
  // 671 is 0xA7 << 2 | 3, so byte 0 holds 0xA7 and the top two bits of b1 hold 3 (0xC0); the two
  // flags make b1 0xC9.
  c.b1 |= kCellRiver | kCellEditorTag;
  c.b2 = 0x25;
  c.b3 = 0x5F;
  c.object_head = 0x0102;
  c.b6 = 0x83;
  c.track_piece = 0x0304;
  c.territory = 31;
  c.shade = 17;
  SavedMapCell s;
  MapCellToSaved(c, s);
  // Bytes 0 and 1 go out as one little-endian word whose high byte is byte 0.
  EXPECT_TRUE(cdv_test::RecordSavesAs(
      s, cdv_test::LeBytes().u8(0xC9).u8(0xA7).u8(0x25).u8(0x5F).u16(0x0102).u8(0x83).u16(0x0304).u8(31)));

  MapCell back;
  // The 0xEE fill shows that a load writes bytes 0 to 14 itself: shade is not in the record, so
  // nothing stale may survive there.
  std::memset(&back, 0xEE, sizeof back);
  MapCellFromSaved(back, s);
  EXPECT_EQ(MapCellTerrain(back), 671);
  EXPECT_EQ(std::memcmp(&back, &c, 10), 0);
  for (int i = 10; i < 15; ++i) EXPECT_EQ(reinterpret_cast<uint8_t*>(&back)[i], 0) << i;
}

TEST(MapCell, TerrainTypeKeepsOtherBitsOfByteOne) {
  MapCell c = Blank();
  c.b1 = 0x3F;
  MapCellSetTerrain(c, 672);
  EXPECT_EQ(MapCellTerrain(c), 672);
  EXPECT_EQ(c.b1 & 0x3F, 0x3F);
}

TEST(SavedTileState, EncodesAndRestoresTheCoveredTerrain) {
  MapCell c = Blank();
  MapCellSetTerrain(c, 672);
  c.b1 |= 0x20;  // rotation 2
  c.b2 = 0x1D;   // building flag over ground kind 13
  c.b3 = 0x37;   // ground flag and density 23
  SavedTileState s;
  SavedTileStateFromCell(s, c, -9, 3, 0x0102);
  EXPECT_EQ(s.dx, -9);
  EXPECT_EQ(s.dy, 3);
  // Ground kind 13 is the low nibble and density 23 & 15 = 7 the high one; the building and ground
  // flags are not stored.
  EXPECT_EQ(s.ground, 0x7D);
  EXPECT_EQ(+s.terrain, 672 << 6 | 2 << 4);
  EXPECT_EQ(+s.next, 0x0102);

  // These flags belong to the covered cell, so the restore has to merge around them.
  MapCell covered = Blank();
  covered.b1 = kCellRiver;
  covered.b2 = 0x10;
  covered.b3 = 0x3F;
  SavedTileStateRestoreCell(s, covered);
  EXPECT_EQ(MapCellTerrain(covered), 672);
  EXPECT_EQ(covered.b1 & kCellRotationMask, 0x20);
  EXPECT_EQ(covered.b1 & kCellRiver, kCellRiver);
  EXPECT_EQ(covered.b2, 0x1D);
  // Density 23 comes back as 7: only its low four bits were kept.
  EXPECT_EQ(covered.b3 & kCellDensityMask, 7);
  EXPECT_EQ(covered.b3 & 0x20, 0x20);
}

TEST(VertexHeight, SavedAsItsHeightLittleEndian) {
  VertexHeight v{-255, 31};
  EXPECT_TRUE(cdv_test::RecordSavesAs(VertexHeightToSaved(v), cdv_test::LeBytes().u16(0xFF01)));
  VertexHeight top{510, 9};
  EXPECT_TRUE(cdv_test::RecordSavesAs(VertexHeightToSaved(top), cdv_test::LeBytes().u8(0xFE).u8(0x01)));
  VertexHeight back = VertexHeightFromSaved(SavedVertexHeight{510});
  EXPECT_EQ(+back.height, 510);
  EXPECT_EQ(back.shade, 0);
}

/*
 * Packs map cells into two saved forms and unpacks them: the whole cell, and just the terrain and
 * ground feature that a building covers. Bytes 0 and 1 are joined by shifts, not copied as memory,
 * so the word has the same value whatever the host's byte order.
 */
#include "world/map/map_cell.h"

#include <cstring>

void MapCellToSaved(const MapCell& cell, SavedMapCell& out) {
  out.terrain_word = static_cast<uint16_t>((cell.b0 << 8) | cell.b1);
  out.b2 = cell.b2;
  out.b3 = cell.b3;
  out.object_head = cell.object_head;
  out.b6 = cell.b6;
  out.track_piece = cell.track_piece;
  out.territory = cell.territory;
}

void MapCellFromSaved(MapCell& cell, const SavedMapCell& in) {
  std::memset(&cell, 0, sizeof cell);
  cell.b0 = static_cast<uint8_t>(in.terrain_word >> 8);
  cell.b1 = static_cast<uint8_t>(in.terrain_word);
  cell.b2 = in.b2;
  cell.b3 = in.b3;
  cell.object_head = in.object_head;
  cell.b6 = in.b6;
  cell.track_piece = in.track_piece;
  cell.territory = in.territory;
}

void SavedTileStateFromCell(SavedTileState& out, const MapCell& cell, int dx, int dy, uint16_t next) {
  out.dx = static_cast<int8_t>(dx);
  out.dy = static_cast<int8_t>(dy);
  // Kind 5 with density 9 packs to 0x95.
  out.ground = static_cast<uint8_t>((cell.b2 & kCellGroundKindMask) | ((cell.b3 & 0x0F) << 4));
  // The low half of byte 1 (editor tag, flow, river) is left out: bytes 0x12 and 0x5B give 0x1250.
  out.terrain = static_cast<uint16_t>((cell.b0 << 8) | (cell.b1 & 0xF0));
  out.next = next;
}

void SavedTileStateRestoreCell(const SavedTileState& saved, MapCell& cell) {
  // Bits outside the masks keep what the cell holds now, so the building and track flags are not
  // touched.
  cell.b2 = static_cast<uint8_t>((cell.b2 & ~kCellGroundKindMask) | (saved.ground & 0x0F));
  cell.b3 = static_cast<uint8_t>((cell.b3 & ~kCellDensityMask) | (saved.ground >> 4));
  cell.b0 = static_cast<uint8_t>(saved.terrain >> 8);
  cell.b1 = static_cast<uint8_t>((cell.b1 & 0x0F) | (saved.terrain & 0xF0));
}

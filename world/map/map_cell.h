// The records of the map grid: the cell, the vertex height and the saved
// terrain of a cell under a building.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// Bytes 0 to 9 are saved; the overlay list head and the shade live only in
// memory. The overlay head is a pointer of the renderer, so its four bytes
// here are never used: the list heads are kept in a side array per cell.
struct MapCell {
  uint8_t b0;  // terrain type bits 9-2
  uint8_t b1;  // terrain bits 1-0 in 7-6, rotation 5-4, editor tag 3, flow 2-1, river 0
  uint8_t b2;  // river bridge 7, drawn singly 6, track 5, building 4, ground feature 3-0
  uint8_t b3;  // water span 6, ground flag 5, density 4-0
  uint16_t object_head;
  uint8_t b6;  // overlays 7, preview 6, obstacle 4, edge 3, feature 2, station 1, flat 0
  uint16_t track_piece;
  uint8_t territory;
  uint8_t overlay_ref[4];
  uint8_t shade;
};

struct VertexHeight {
  int16_t height;  // -255..510
  uint8_t shade;
};

// The saved form of a cell's bytes 0 to 9: bytes 0 and 1 travel as one
// 16-bit word with byte 0 as its high byte.
struct SavedMapCell {
  uint16_t terrain_word;
  uint8_t b2;
  uint8_t b3;
  uint16_t object_head;
  uint8_t b6;
  uint16_t track_piece;
  uint8_t territory;
};

// The saved form of a vertex: its height only.
struct SavedVertexHeight {
  int16_t height;
};

struct SavedTileState {
  int8_t dx;
  int8_t dy;
  uint8_t ground;    // feature kind in bits 3-0, density bits 3-0 in bits 7-4
  uint16_t terrain;  // terrain type in bits 15-6, transition rotation in bits 5-4
  uint16_t next;
};
#pragma pack(pop)
CDV_RECORD_SIZE(MapCell, 15);
CDV_FIELD_AT(MapCell, object_head, 4);
CDV_FIELD_AT(MapCell, b6, 6);
CDV_FIELD_AT(MapCell, track_piece, 7);
CDV_FIELD_AT(MapCell, territory, 9);
CDV_FIELD_AT(MapCell, overlay_ref, 10);
CDV_FIELD_AT(MapCell, shade, 14);
CDV_RECORD_SIZE(VertexHeight, 3);
CDV_RECORD_SIZE(SavedMapCell, 10);
CDV_FIELD_AT(SavedMapCell, object_head, 4);
CDV_FIELD_AT(SavedMapCell, track_piece, 7);
CDV_RECORD_SIZE(SavedVertexHeight, 2);
CDV_RECORD_SIZE(SavedTileState, 7);
CDV_FIELD_AT(SavedTileState, terrain, 3);
CDV_FIELD_AT(SavedTileState, next, 5);

inline void SwapRecord(SavedMapCell& r) {
  CDV_SWAP(r, terrain_word);
  CDV_SWAP(r, object_head);
  CDV_SWAP(r, track_piece);
}

inline void SwapRecord(SavedVertexHeight& r) { CDV_SWAP(r, height); }

inline void SwapRecord(SavedTileState& r) {
  CDV_SWAP(r, terrain);
  CDV_SWAP(r, next);
}

// Cell byte masks.
constexpr uint8_t kCellRiver = 0x01;         // byte 1
constexpr uint8_t kCellEditorTag = 0x08;     // byte 1
constexpr uint8_t kCellRotationMask = 0x30;  // byte 1
constexpr uint8_t kCellGroundKindMask = 0x0F;  // byte 2
constexpr uint8_t kCellBuilding = 0x10;      // byte 2
constexpr uint8_t kCellTrack = 0x20;         // byte 2
constexpr uint8_t kCellRiverBridge = 0x80;   // byte 2
constexpr uint8_t kCellDensityMask = 0x1F;   // byte 3
constexpr uint8_t kCellGroundFlag = 0x20;    // byte 3
constexpr uint8_t kCellWaterSpan = 0x40;     // byte 3
constexpr uint8_t kCellFlat = 0x01;          // byte 6
constexpr uint8_t kCellStation = 0x02;       // byte 6
constexpr uint8_t kCellTrackPreview = 0x40;  // byte 6

inline uint16_t MapCellTerrain(const MapCell& c) {
  return static_cast<uint16_t>(c.b0 * 4 + (c.b1 >> 6));
}
inline void MapCellSetTerrain(MapCell& c, uint16_t type) {
  c.b0 = static_cast<uint8_t>(type >> 2);
  c.b1 = static_cast<uint8_t>((c.b1 & 0x3F) | ((type & 3) << 6));
}

// Bytes 0 to 9 of a cell in host order for saving, and back; loading clears
// the memory-only bytes.
void MapCellToSaved(const MapCell& cell, SavedMapCell& out);
void MapCellFromSaved(MapCell& cell, const SavedMapCell& in);
inline SavedVertexHeight VertexHeightToSaved(const VertexHeight& v) { return SavedVertexHeight{v.height}; }
inline VertexHeight VertexHeightFromSaved(const SavedVertexHeight& s) { return VertexHeight{s.height, 0}; }

// Encodes a cell's terrain and ground feature under a building and puts it
// back when the building goes.
void SavedTileStateFromCell(SavedTileState& out, const MapCell& cell, int dx, int dy, uint16_t next);
void SavedTileStateRestoreCell(const SavedTileState& saved, MapCell& cell);

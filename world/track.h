// The track record of one map cell.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
// Holds the built track and the planned preview of one cell side by side, with the trains on it,
// its costs and its traffic. The layout is packed and its offsets are checked below, so a field
// can't be moved or resized freely.
struct TrackPiece {
  uint8_t exits;          // TrackExitMask of the built track
  uint8_t preview_exits;
  uint8_t owner;
  uint16_t train_list;    // first TrackTrainEntry
  uint8_t span;           // water-span bits
  uint8_t unused6;
  // The second slot counts only on double track.
  uint16_t holder[2];     // trains holding track 0 and track 1
  uint8_t holder_entry[2];
  uint8_t holder_exit[2];
  uint8_t mast;
  uint8_t bridge_picture;
  uint8_t bridge_type;
  int8_t grade;
  uint16_t preview_cost;  // units of 8 dollars
  // A value of 25 stands for 200 dollars; 16 bits reach 524280.
  uint16_t book_value;    // units of 8 dollars
  uint32_t traffic_life;
  uint32_t traffic_year;
  uint32_t traffic_last_year;
  uint8_t flags;
};
#pragma pack(pop)
CDV_RECORD_SIZE(TrackPiece, 36);
CDV_FIELD_AT(TrackPiece, train_list, 3);
CDV_FIELD_AT(TrackPiece, span, 5);
CDV_FIELD_AT(TrackPiece, holder, 7);
CDV_FIELD_AT(TrackPiece, holder_entry, 11);
CDV_FIELD_AT(TrackPiece, holder_exit, 13);
CDV_FIELD_AT(TrackPiece, mast, 15);
CDV_FIELD_AT(TrackPiece, bridge_type, 17);
CDV_FIELD_AT(TrackPiece, grade, 18);
CDV_FIELD_AT(TrackPiece, preview_cost, 19);
CDV_FIELD_AT(TrackPiece, book_value, 21);
CDV_FIELD_AT(TrackPiece, traffic_life, 23);
CDV_FIELD_AT(TrackPiece, traffic_last_year, 31);
CDV_FIELD_AT(TrackPiece, flags, 35);

// Reverses the multi-byte fields; single bytes have no byte order.
inline void SwapRecord(TrackPiece& r) {
  CDV_SWAP(r, train_list);
  CDV_SWAP(r, holder);
  CDV_SWAP(r, preview_cost);
  CDV_SWAP(r, book_value);
  CDV_SWAP(r, traffic_life);
  CDV_SWAP(r, traffic_year);
  CDV_SWAP(r, traffic_last_year);
}

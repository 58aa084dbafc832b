// The track record of one map cell, and the operations that make, change and
// delete it while keeping the track counters of the game, the companies and
// the territories.
#pragma once
#include <cstdint>

#include "platform/core/byteorder.h"

#pragma pack(push, 1)
struct TrackPiece {
  uint8_t exits;          // TrackExitMask of the built track
  uint8_t preview_exits;
  uint8_t owner;
  uint16_t train_list;    // first TrackTrainEntry
  uint8_t span;           // water-span bits (kTrackSpan...)
  uint8_t counted;        // kTrackCounted
  uint16_t holder[2];     // trains holding track 0 and track 1
  uint8_t holder_entry[2];
  uint8_t holder_exit[2];
  uint8_t mast;
  uint8_t bridge_picture;
  uint8_t bridge_type;
  int8_t grade;
  uint16_t preview_cost;  // units of 8 dollars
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
CDV_FIELD_AT(TrackPiece, counted, 6);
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

inline void SwapRecord(TrackPiece& r) {
  CDV_SWAP(r, train_list);
  CDV_SWAP(r, holder);
  CDV_SWAP(r, preview_cost);
  CDV_SWAP(r, book_value);
  CDV_SWAP(r, traffic_life);
  CDV_SWAP(r, traffic_year);
  CDV_SWAP(r, traffic_last_year);
}

// Flags at offset 35.
constexpr uint8_t kTrackDouble = 0x01;
constexpr uint8_t kTrackPreviewDouble = 0x02;
constexpr uint8_t kTrackPreviewDiagonal = 0x04;
constexpr uint8_t kTrackMast = 0x08;
constexpr uint8_t kTrackElectrified = 0x10;
constexpr uint8_t kTrackPreviewBridge = 0x20;  // the bridge type belongs to the preview
constexpr uint8_t kTrackBridgeSpan = 0x40;     // the river runs through the cell
constexpr uint8_t kTrackPassed = 0x80;

// Offset 5: bits 7-5 the direction of a water-span end, then these.
constexpr uint8_t kTrackSpanEnd = 0x10;
constexpr uint8_t kTrackSpanBuilt = 0x08;
constexpr uint8_t kTrackSpanPreview = 0x04;

// Offset 6: the piece entered the counters when it was made, so that it
// leaves them exactly once. Pieces made without an owner never count, and a
// piece whose owner is later taken away still does.
constexpr uint8_t kTrackCounted = 0x01;

struct MapCell;
struct Train;

// Dollars of built track cleared since the area clearing last reset it.
extern int32_t g_RemovedTrackValue;
// Counts the pieces of track laid, re-shaped or taken up (previews aside),
// so that pictures of the whole map know when to draw it again.
extern uint32_t g_TrackEditCount;

// Built exits of a cell, making its piece when it has none; the bridge type
// and electrification come from the track-building settings. Only a new
// piece takes the owner and, when count is set and it has an owner, enters
// the counters.
void CreateTrackPiece(MapCell* cell, uint8_t exits, int32_t bridgeKind, int32_t waterStage, int32_t company,
                      int32_t count);
// The same for the exits of the preview: no owner, no counters.
void CreateTrackPieceB(MapCell* cell, uint8_t exits, int32_t bridgeKind, int32_t waterStage);
// exits != 0 overwrites the built exits (or makes the piece); 0 clears the
// built track, deleting the piece unless it still has preview exits.
void SetTrackDirections(MapCell* cell, uint8_t exits, int32_t company, int32_t count);
// exits != 0 adds preview exits (or makes the piece); 0 clears the preview,
// deleting the piece unless it has built exits.
void TrackSetPreviewExits(MapCell* cell, uint8_t exits);
// Switches the cell's piece to double track (on = 1) or back; a water span
// and a type-1 bridge stay single track.
void TrackSetDouble(MapCell* cell, int32_t on);

bool TrackHasTrain(const MapCell* cell);
// River bridges, water spans and drawn track keep buildings off a cell.
bool TrackTileBlocksBuilding(const MapCell* cell);
// How much there is to clear on a cell: trees count one by one.
int32_t TileFeatureCount(const MapCell* cell);

// 1 when the train may not enter the cell's piece from entrySide towards
// exitSide now; lower-priority holders in its way are halted and it may.
int32_t TrackPieceBlocksTrain(const MapCell* cell, Train* train, int32_t entrySide, int32_t exitSide);
int32_t TrackTileBlocksTrain(const MapCell* cell, Train* train, int32_t entrySide, int32_t exitSide);

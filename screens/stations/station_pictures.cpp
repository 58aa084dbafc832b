/*
 * Turns a station's improvement bits into the set of layered pictures that show it, and builds the
 * image names for them. StationDisplayBits replaces the track bits with what lies on the station's
 * cell and hands the result to StationNormalizeBits, which derives the dependent pictures and
 * hides superseded ones. Everything works on a copy passed by value; the station is only read.
 */
#include "screens/stations/station_pictures.h"

#include <cstdio>

#include "sim/stations/station.h"
#include "world/buildings/building.h"
#include "world/map/map_grid.h"
#include "world/state/object_pools.h"
#include "world/track/track.h"

const uint8_t kStationPictureOrder[kStationPictureBits] = {29, 26, 27, 22, 21, 20, 19, 18, 17, 16, 15, 25, 12, 0, 1,
                                                           28, 2,  11, 23, 14, 13, 24, 10, 9,  8,  7,  5,  6,  4, 3};
const char* const kStationPictureNames[kStationPictureBits] = {
    "STAT1", "STAT2", "STAT3", "PHONE", "GRAPH", "RESTS", "RESTB", "SALOO", "POSTO", "CUSTM",
    "SANDT", "WATER", "TURNT", "TRAK2", "TRAK1", "HOTLB", "HOTLS", "LIQID", "REFRG", "GRAIN",
    "WAREH", "ROUND", "ENGIN", "ELEC1", "ELEC2", "ELEC3", "ROAD_", "ROADB", "trees", ""};
const char* const kStationLetters[6] = {"V", "C", "V", "V", "V", "V"};

namespace {

constexpr uint32_t Bit(int n) { return 1u << n; }
constexpr uint32_t kPictureMask = (1u << kStationPictureBits) - 1;

// The track flags of the station's own cell (0 when it has none).
uint8_t CellTrackFlags(const Station* s) {
  const MapCell* cell = MapCellOnMap(s->x, s->y);
  if (!cell) return 0;
  const uint16_t id = cell->track_piece;
  return id && TrackPieceIsLive(id) ? GetTrackPiece(id)->flags : 0;
}

}  // namespace

// Roads and turntables are rebuilt from the improvements, so stale derived bits in the input do
// not survive. The hiding steps come last: bits 5 and 6 together first raise the road bit 26, then
// 5 is dropped and 6 and 26 remain.
uint32_t StationNormalizeBits(uint32_t b, bool electrified) {
  b &= ~(Bit(26) | Bit(25));
  if (b & (Bit(5) | Bit(6) | Bit(7) | Bit(8) | Bit(9))) b |= Bit(26);
  if (b & (Bit(21) | Bit(22))) {
    b |= Bit(12);
    if (electrified) b |= Bit(25);
  } else {
    b &= ~Bit(12);
  }
  if (b & (Bit(15) | Bit(16))) b |= Bit(27);
  else b &= ~Bit(27);
  // The largest size wins: with bits 0, 1 and 2 set, this line leaves only bit 2. With 0 and 1
  // set, the next one leaves bit 1.
  if (b & Bit(2)) b &= ~(Bit(1) | Bit(0));
  if (b & Bit(1)) b &= ~Bit(0);
  if (b & Bit(6)) b &= ~Bit(5);
  if (b & Bit(15)) b &= ~Bit(16);
  if (b & Bit(3)) b &= ~Bit(4);
  return b;
}

uint32_t StationDisplayBits(const Station* s, uint32_t bits) {
  const uint8_t flags = CellTrackFlags(s);
  const bool electrified = (flags & kTrackElectrified) != 0;
  // Bit 14 is set whatever the cell holds, so the single track picture is there even for a station
  // without a live track piece.
  uint32_t b = (bits & kPictureMask) | Bit(14);
  b &= ~(Bit(23) | Bit(24) | Bit(13));
  if (electrified) b |= Bit(23);
  if (flags & kTrackDouble) {
    b |= Bit(13);
    if (electrified) b |= Bit(24);
  }
  return StationNormalizeBits(b, electrified);
}

// The table counts from 0 and the file names from 1: kind 1 gives 8 + 1 = 9, while kind 13 falls
// back to entry 0 and gives 1.
int StationBackgroundNumber(uint32_t scenery) {
  static const uint8_t kBackground[13] = {0, 8, 2, 2, 4, 5, 5, 0, 8, 4, 8, 8, 4};
  return kBackground[scenery < 13 ? scenery : 0] + 1;
}

// A bit out of range is treated as bit 0, and a null station or one without a live building as
// style 0. Bit 1 gives "SDCSTAT2.imb" for style 1 and "SDVSTAT2.imb" for another style.
void StationPictureImageName(char* out, size_t size, const Station* s, int bit) {
  if (bit < 0 || bit >= kStationPictureBits) bit = 0;
  int style = 0;
  if (s && BuildingIsLive(s->building)) style = GetBuilding(s->building)->style;
  const char* letter = style == 1 && bit <= 2 ? kStationLetters[1] : kStationLetters[0];
  std::snprintf(out, size, "SD%s%s.imb", letter, kStationPictureNames[bit]);
}

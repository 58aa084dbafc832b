// The station detail screen's picture of a station: which layered images it
// shows, worked out on a display copy of the station's improvement bits (the
// station record itself is never written by the screen).
//
// Bits 0-11 and 15-22 are bought improvements; the picture bits 12 (turntable
// of a round house or engine shop), 13 and 14 (double and single track), 23
// and 24 (electrified single and double track), 25 (electrified turntable),
// 26 (road of a restaurant, saloon, post office or customs), 27 (road of a
// hotel) are derived here; 28 (trees) and 29 come only from the record.
#pragma once
#include <cstddef>
#include <cstdint>

struct Station;

constexpr int kStationPictureBits = 30;
// Bottom first.
extern const uint8_t kStationPictureOrder[kStationPictureBits];
// The overlay name of each bit ("STAT1" ... "trees"; empty for bit 29).
extern const char* const kStationPictureNames[kStationPictureBits];
// The station-letter table: the letter of a style-1 building's size bits
// (0-2) is the second string, every other picture takes the first.
extern const char* const kStationLetters[6];

// The normalisation of the picture bits: road, turntables, hotel road, and
// the larger of two alternatives hiding the smaller. electrifiedCell: the
// track under the station is electrified.
uint32_t StationNormalizeBits(uint32_t bits, bool electrifiedCell);
// The bits the screen shows for improvements bits of the station: bits past
// 29 dropped, the track bits from the station's cell, then normalised.
uint32_t StationDisplayBits(const Station* station, uint32_t bits);
// The background number of a scenery kind ("sdmbkg%d.imb"); kinds past 12
// take kind 0's.
int StationBackgroundNumber(uint32_t scenery);
// The overlay image set of a bit: "SD", the letter, the name, ".imb".
void StationPictureImageName(char* out, size_t size, const Station* station, int bit);

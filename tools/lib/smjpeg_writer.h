// Writes SMJPEG movies, all numbers big-endian:
//   0x00 0x0A "SMJPEG", u32 version 0, u32 length in ms;
//   header chunks, each a tag, u32 length of the body that follows and the
//   body: "_SND" {u16 rate, u8 bits, u8 channels, "APCM"}, "_VID" {u32 frame
//   count, u16 width, u16 height, "JFIF"}; then "HEND";
//   data chunks: "sndD" or "vidD", u32 time stamp (ms), u32 body length,
//   body; in time order (sound before pictures of the same time); "DONE".
// A sound body is a 4-byte state (i16 value, u8 step index, u8 0) and IMA
// ADPCM codes, at most 1024 code bytes (2048 samples) a chunk; a picture
// body is one JFIF picture.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct SmjpegSpec {
  uint32_t lengthMs = 0;
  uint16_t rate = 11025;  // mono 16-bit sound; empty samples: no "_SND"
  std::vector<int16_t> samples;
  uint16_t width = 0, height = 0;
  std::vector<std::string> frames;  // JFIF pictures
  std::vector<uint32_t> frameTimes; // ms, one per frame
};

std::string SmjpegEncode(const SmjpegSpec& spec);

// JFIF of an RGB picture (3 bytes a pixel, rows top down) through libjpeg;
// empty when the tools were built without it.
std::string JpegEncodeRgb(const std::vector<uint8_t>& rgb, int width, int height, int quality);
bool JpegAvailable();

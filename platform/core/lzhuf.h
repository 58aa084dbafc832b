// LZHUF codec for maps and saved games sent between network peers: LZSS over a
// 2048-byte ring with matches of 3..30 bytes, literals and lengths coded by an
// adaptive Huffman tree, positions by fixed code tables.
//
// Packed form: u32 little-endian unpacked length, then the bit stream (most
// significant bit first, last byte padded with zero bits). One call at a time:
// the codec's state is global.
#pragma once
#include <cstdint>

// Packs length bytes of source into destination, which holds capacity bytes.
// Returns the packed size (header included), or 0 when it would not fit.
uint32_t CompressBuffer(uint8_t* destination, uint32_t capacity, const uint8_t* source, uint32_t length);

// Unpacks a stream into destination, stopping at capacity. Returns the bytes
// written (the stored length, or capacity when that is smaller), or -1 when
// the stream ends before the bytes it promises (truncated or corrupt).
int32_t DecompressBuffer(uint8_t* destination, uint32_t capacity, const uint8_t* source, uint32_t sourceLength);

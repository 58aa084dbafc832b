// Screenshots and saved pictures as run-length PCX files (version 5) in the
// preferences directory: 8-bit with a 256-colour palette, or 24-bit in three
// colour layers.
#pragma once
#include <cstdint>
#include <string>

// Writes the picture from (x, y) to the end of a block of screen pixels
// (current format; rows of `width` pixels, `height` rows) as
// "<preferences>/<fileName>". Returns 0 on success, 1 when a folder cannot be
// made, the file cannot be opened, or the name is absolute or climbs out of
// the preferences ("..").
int SavePcx(const char* fileName, const void* pixels, int is24Bit, int x, int y, int width, int height);
// Whether "<preferences>/<fileName>" exists already (false for a name
// SavePcx would refuse).
bool PcxFileExists(const char* fileName);

// The encoded file for the same arguments (header, lines, palette); empty
// when the picture is empty or wider or taller than the format allows.
std::string PcxEncodeScreen(const void* pixels, int is24Bit, int x, int y, int width, int height);
// One line coded: runs of up to 63 equal bytes as 0xC0 | run, value; a single
// byte below 0xC0 as itself.
void PcxEncodeLine(const uint8_t* line, size_t n, std::string* out);

// The header and the game options block at the head of a game or map file,
// read alone (for lists and searches) without reading the world: bounded to
// the bytes the two blocks take, old layouts brought to the current one the
// way the whole-file reader brings them, texts cut at their fields.
#pragma once
#include <cstddef>
#include <string>

struct GameFileHeader;
struct GameOptions;

// The two blocks from the first bytes of a (decompressed) file: "" with the
// header in host order, and the options block when options is given (zeros
// when the file is of a version that had none, *hasOptions false), else why
// the bytes are refused.
std::string GameFileHeaderFromBytes(const unsigned char* bytes, size_t size, GameFileHeader* header,
                                    GameOptions* options, bool* hasOptions = nullptr);

// The same from a file found along the search path by its relative path
// ("games/x.gm2"), gzip or not; never reads past the two blocks.
std::string GameFileReadHeader(const char* path, GameFileHeader* header, GameOptions* options,
                               bool* hasOptions = nullptr);

// The most bytes the two readers look at.
size_t GameFileHeadBytes();

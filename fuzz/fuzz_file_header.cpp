// The head reader of game and map files over arbitrary bytes, as the file
// lists read every file of their folders: current and old layouts, short
// and damaged heads. Nothing read past the bytes given; the texts it hands
// on end within their fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scenario/files/game_file_header_read.h"
#include "scenario/game_file_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The fuzzer's bytes are copied to a block of their own size, so that a
  // read past them is caught.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(bytes.get(), data, size);
  std::unique_ptr<GameFileHeader> header(new GameFileHeader());
  GameOptions options;
  bool hasOptions = false;
  if (!GameFileHeaderFromBytes(bytes.get(), size, header.get(), &options, &hasOptions).empty()) return 0;
  if (header->version != kGameFileVersion) std::abort();
  if (strnlen(header->name, sizeof header->name) == sizeof header->name ||
      strnlen(header->description, sizeof header->description) == sizeof header->description ||
      strnlen(header->start_map, sizeof header->start_map) == sizeof header->start_map)
    std::abort();
  return 0;
}

/*
 * Reads the header and options at the start of a file without loading the world.
 * GameFileReadHeader collects up to GameFileHeadBytes from the stream and passes them to
 * GameFileHeaderFromBytes, which checks the version, converts old layouts, swaps to host order and
 * ends the texts. Both answer an empty string on success and a reason otherwise.
 */
#include "scenario/files/game_file_header_read.h"

#include <cstring>
#include <memory>
#include <vector>

#include "platform/backend/backend_stream.h"
#include "platform/core/byteorder.h"
#include "platform/core/file_slot.h"
#include "scenario/game_file_header.h"
#include "scenario/legacy/legacy_layouts.h"

namespace {

// Files before this version carry no options block after the header.
constexpr uint32_t kFirstVersionWithOptions = 9013;

// A text that fills its field has no terminator, and later string calls would run on into the next
// field.
void CutTexts(GameFileHeader* h) {
  h->name[sizeof h->name - 1] = 0;
  h->start_map[sizeof h->start_map - 1] = 0;
  h->map_name[sizeof h->map_name - 1] = 0;
  h->description[sizeof h->description - 1] = 0;
}

}  // namespace

size_t GameFileHeadBytes() { return sizeof(GameFileHeader) + sizeof(GameOptions); }

std::string GameFileHeaderFromBytes(const unsigned char* bytes, size_t size, GameFileHeader* header,
                                    GameOptions* options, bool* hasOptions) {
  if (hasOptions) *hasOptions = false;
  // Zeroed before any check, so a refusal or an old version leaves zeros rather than stale
  // options.
  if (options) std::memset(options, 0, sizeof *options);
  if (!bytes || size < 4) return "it is too short to be a game or map file";
  const uint32_t version = cdv::ReadLE32(bytes);
  if (version > kGameFileVersion) return "it was written by a newer version of the game";
  const size_t headerBytes = version < kGameFileVersion ? LegacyHeaderBytes(version) : sizeof(GameFileHeader);
  // LegacyUpgradeHeader gets no size, so this check is what guarantees it enough bytes.
  if (size < headerBytes) return "it is too short to be a game or map file";
  if (version < kGameFileVersion) {
    const std::vector<uint8_t> image = LegacyUpgradeHeader(version, bytes);
    if (image.size() != sizeof(GameFileHeader)) return "its header cannot be converted";
    std::memcpy(header, image.data(), sizeof *header);
  } else {
    std::memcpy(header, bytes, sizeof *header);
  }
  // Runs for both branches, so an upgraded image must still be in file byte order.
  SwapRecord(*header);
  CutTexts(header);
  const bool carries = version >= kFirstVersionWithOptions;
  if (options && carries) {
    // The options follow the header as stored, so the offset is the old header's length for an old
    // file. The header is already filled in if this refuses.
    if (size < headerBytes + sizeof(GameOptions)) return "it is cut short after the header";
    std::memcpy(options, bytes + headerBytes, sizeof *options);
    SwapRecord(*options);
    if (hasOptions) *hasOptions = true;
  }
  return "";
}

std::string GameFileReadHeader(const char* path, GameFileHeader* header, GameOptions* options, bool* hasOptions) {
  if (hasOptions) *hasOptions = false;
  if (!path || !FileNameIsSafe(path)) return "its name is not one the game opens";
  BackendStream* stream = OpenStream(path, "rb");
  if (!stream) return "it cannot be opened";
  // The current layout is the longest: what an old one needs is within it.
  std::vector<unsigned char> head(GameFileHeadBytes());
  size_t got = 0;
  bool failed = false;
  // One read may return less than asked, so reading goes on until the buffer is full, the file
  // ends (0) or an error occurs (below 0).
  while (got < head.size()) {
    const int n = BackendStreamRead(stream, head.data() + got, 1, static_cast<int>(head.size() - got));
    failed = n < 0;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  BackendStreamClose(stream);
  if (failed) return "it cannot be read (damaged)";
  return GameFileHeaderFromBytes(head.data(), got, header, options, hasOptions);
}

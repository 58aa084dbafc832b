// Game and map files of older versions (below 9032): each block of the old
// layout is brought to the current one before the stream is read, as rows of
// data (old byte range -> new byte range, ranges cleared, bytes set), and
// the repairs that need the built world run after it is in place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One step of a record's conversion. The new image starts as the old one
// (cut or zero-filled to the new size); then, in order: Move copies old
// [from, from + length) to new [to, ...); Zero clears new [to, ...); Set
// writes length bytes of pattern at to (the pattern repeated as needed);
// ClearBits clears the mask's bits of the byte at to.
struct LegacyByteRule {
  enum Kind : uint8_t { kMove, kZero, kSet, kClearBits } kind;
  uint32_t from, to, length;
  const uint8_t* pattern;  // kSet: its bytes; kClearBits: the mask in pattern[0]
  uint32_t patternLength;
};

// A record layout change: files below `before` hold records of oldSize.
struct LegacyStage {
  uint32_t before;
  uint32_t oldSize, newSize;
  const LegacyByteRule* rules;
  size_t ruleCount;
};

// Applies one stage to an image (little-endian, as stored): the result has
// the stage's new size.
std::vector<uint8_t> LegacyApplyStage(const LegacyStage& stage, const uint8_t* old);

// The stages of a block, in the order they apply; for the pools, the pool's
// index in the file (0..14); the header, the game state and route stops
// have their own.
struct LegacyStages {
  const LegacyStage* stages;
  size_t count;
};
LegacyStages LegacyHeaderStages();
LegacyStages LegacyGameStateStages();
LegacyStages LegacyPoolStages(int pool);
LegacyStages LegacyRouteStopStages();

// The old terrain type numbering: the class of an old type (files before
// 9021, or 9021 to 9025).
int32_t LegacyTerrainClass(uint32_t version, int32_t oldType);

// The bytes of the header a file of that version holds, and its image in
// the current layout (little-endian, as stored; the version word made the
// current one) from those bytes.
uint32_t LegacyHeaderBytes(uint32_t version);
std::vector<uint8_t> LegacyUpgradeHeader(uint32_t version, const uint8_t* old);

// What the upgrade found, for the repairs after the world is built.
struct LegacyLoad {
  uint32_t version = 0;  // the file's own version word
  bool legacy = false;   // below the current version
};

// Rewrites an old stream (version below the current one) as a current one
// in *out; "" or what is wrong. A stream of the current version is left
// alone (*out stays empty, "" returned). The options block a file before
// 9013 lacks is taken from `options` (134 bytes, host order).
std::string LegacyUpgradeStream(const uint8_t* bytes, size_t size, const void* options, std::vector<uint8_t>* out,
                                LegacyLoad* load);

/*
 * Rewrites a game or map stream of an older version into the current byte layout, block by block.
 * Layout changes are held as data: a stage names the version it applies before, its old and new
 * size and a list of byte rules, and a block passes through its stages from oldest to newest.
 * LegacyUpgradeStream reads the input through a bounded cursor in strict file order, since the
 * place of a block depends on the sizes of those before it. The train records must be converted
 * before what follows the pools, because their stop counts and ring lengths tell how that data is
 * divided.
 */
#include "scenario/legacy/legacy_layouts.h"

#include <cstddef>
#include <cstring>

#include "platform/core/byteorder.h"
#include "scenario/game_file_header.h"
#include "sim/trains/train.h"
#include "world/map/map_grid.h"
#include "world/terrain/terrain_class.h"

using cdv::ReadLE16;
using cdv::ReadLE32;
using cdv::WriteLE16;
using cdv::WriteLE32;

namespace {
using R = LegacyByteRule;

// "from" is an offset in the layout before the stage, "to" one in the layout after it.
constexpr R Move(uint32_t from, uint32_t to, uint32_t length) { return {R::kMove, from, to, length, nullptr, 0}; }
constexpr R Zero(uint32_t to, uint32_t length) { return {R::kZero, 0, to, length, nullptr, 0}; }
constexpr uint8_t kWaypointBit[1] = {0x08};
// Bits set in the mask are removed: 0x0D with mask 0x08 becomes 0x05.
constexpr R ClearBits(uint32_t at, const uint8_t* mask) { return {R::kClearBits, 0, at, 1, mask, 1}; }

// Industry types 38..52, which files before 9025 do not know: excluded, rate
// 100, third value 2 (little-endian).
constexpr uint8_t kNewIndustryType[9] = {1, 100, 0, 0, 0, 2, 0, 0, 0};
constexpr uint8_t kByteOne[1] = {1};

// Header: before 9025 it is 34707 bytes and keeps 38 industry-type records
// at 34197.
constexpr R kHeader9025[] = {
    Move(34197, 34707, 38 * 9),
    {R::kSet, 0, 34707 + 38 * 9, 15 * 9, kNewIndustryType, 9},
    Zero(35193, 21),
};
// The last number must equal the length of the rule list, as LegacyApplyStage runs exactly that
// many.
constexpr LegacyStage kHeaderStages[] = {{9025, 34707, 35214, kHeader9025, 3}};

// Game state: 10696 bytes before 9023, 14795 before 9025, then 14964 with
// a route clipboard of 10-byte stops before 9031.
constexpr R kState9023[] = {
    Move(223, 235, 207), Move(462, 486, 10098), Move(10025, 14148, 535),
    Zero(1217, 4),       Zero(221, 12),         Zero(474, 12),
};
// The moves open gaps of 15 and 154 bytes, together the 169 by which 14795 grows to 14964. The
// gaps need zeroing because the old bytes copied there with the common prefix would otherwise
// stay.
constexpr R kState9025[] = {Move(273, 288, 944), Move(1217, 1386, 13578), Zero(273, 15), Zero(1232, 154)};
// The clipboard's stops are not converted: its count is cleared, which
// empties it; the stop template loses its waypoint bit.
constexpr R kState9031[] = {Move(174, 222, 14678), Move(14848, 14900, 4), ClearBits(14889, kWaypointBit), Zero(222, 4)};
// Each new size must equal the next stage's old size, since Convert hands the image on without its
// length. The 9031 stage keeps the size but shifts bytes up by 48; its zero at 222 and bit clear
// at 14889 must follow the move that writes both places.
constexpr LegacyStage kStateStages[] = {
    {9023, 10696, 14795, kState9023, 6},
    {9025, 14795, 14964, kState9025, 4},
    {9031, 14964, 14964, kState9031, 4},
};

// Route stops: 10 bytes before 9031, read with no waypoint.
constexpr R kStop9031[] = {ClearBits(3, kWaypointBit), Zero(10, 4)};
constexpr LegacyStage kStopStages[] = {{9031, 10, 14, kStop9031, 2}};

// Records of the pools.
constexpr R kStation9022[] = {Move(897, 1197, 15), Zero(97, 1100)};
constexpr R kStation9029[] = {Zero(1214, 2)};
// A station from before 9022 runs both stages: 923 bytes become 1223, old bytes 97..896 are
// dropped, 897..911 land at 1197, and then 1214..1215 are zeroed.
constexpr LegacyStage kStationStages[] = {{9022, 923, 1223, kStation9022, 2}, {9029, 1223, 1223, kStation9029, 1}};
constexpr R kPlayer9025[] = {Move(1165, 1319, 79), Zero(1165, 154)};
constexpr LegacyStage kPlayerStages[] = {{9025, 1244, 1398, kPlayer9025, 2}};
constexpr R kCargoLot9028[] = {Zero(17, 4)};
constexpr LegacyStage kCargoLotStages[] = {{9028, 17, 21, kCargoLot9028, 1}};
// The ten bytes added at the end need no rule, as a new image starts as zeros. These rules only
// change two bytes inside the old part.
constexpr R kTrain9030[] = {Zero(252, 1), {R::kSet, 0, 243, 1, kByteOne, 1}};
constexpr LegacyStage kTrainStages[] = {{9030, 323, 333, kTrain9030, 2}};
// Cities, like territories, grow only at the end, so nothing moves: 150 + 30 = 180.
constexpr R kCity9025[] = {Zero(150, 30)};
constexpr LegacyStage kCityStages[] = {{9025, 150, 180, kCity9025, 1}};
constexpr R kTerritory9025[] = {Zero(634, 154)};
constexpr LegacyStage kTerritoryStages[] = {{9025, 634, 788, kTerritory9025, 1}};

// Company: 6508 bytes before 9022, with 32 manager-table entries of 73
// bytes of which the first 5 are kept in the 493-byte entries; then 19948
// bytes before 9025, without the last 77 modifier entries.
struct CompanyRules9022 {
  // One move for the tail, then a move and a zero for each of 32 entries: 65 rules, the count
  // given again in kCompanyStages.
  R rules[1 + 2 * 32];
  CompanyRules9022() : rules() {
    // The tail starts behind the table, at 991 + 32 x 73 = 3327 before and 991 + 32 x 493 = 16767
    // after. Its 3181 bytes reach the end of both layouts, 6508 and 19948.
    rules[0] = Move(3327, 16767, 3181);
    for (uint32_t k = 0; k < 32; ++k) {
      // For k = 1, five bytes go from 1064 to 1484 and the 488 bytes from 1489 are zeroed.
      rules[1 + 2 * k] = Move(991 + 73 * k, 991 + 493 * k, 5);
      rules[2 + 2 * k] = Zero(996 + 493 * k, 488);
    }
  }
};
const CompanyRules9022 kCompany9022;
constexpr R kCompany9025[] = {Move(976, 1130, 18972), Zero(976, 154)};
const LegacyStage kCompanyStages[] = {{9022, 6508, 19948, kCompany9022.rules, 65},
                                      {9025, 19948, 20102, kCompany9025, 2}};

template <size_t N>
LegacyStages Stages(const LegacyStage (&s)[N]) {
  return {s, N};
}

// Old terrain numbering: the first old type of each class; the class of a
// type is that of the last row whose first type it reaches.
struct OldClassRow {
  // Rows must ascend by first, because the search keeps the last match. The closing row gives
  // class 0 to every type from its first upwards.
  int32_t first, cls;
};
constexpr OldClassRow kClassesBefore9021[] = {
    {0, 0},    {27, 1},   {49, 2},   {71, 3},    {108, 4},   {142, 5},   {179, 6},  {216, 7},
    {251, 8},  {272, 9},  {303, 10}, {334, 11},  {365, 12},  {389, 18},  {407, 0},
};
constexpr OldClassRow kClassesBefore9026[] = {
    {0, 0},    {31, 1},   {57, 2},   {83, 3},    {124, 4},   {162, 5},   {203, 6},  {244, 7},  {283, 8},
    {308, 9},  {343, 10}, {378, 11}, {413, 12},  {441, 13},  {465, 14},  {489, 15}, {513, 16}, {537, 18},
    {559, 0},
};

// A bounded cursor over the old stream.
class Cursor {
 public:
  Cursor(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(size) {}
  const uint8_t* Take(size_t n) {
    // Compared with what is left instead of adding to at_, so a huge n cannot overflow; at_ never
    // passes size_, so the subtraction cannot wrap. On null the cursor has not moved.
    if (n > size_ - at_) return nullptr;
    const uint8_t* p = bytes_ + at_;
    at_ += n;
    return p;
  }
  const uint8_t* Rest(size_t* n) {
    *n = size_ - at_;
    const uint8_t* p = bytes_ + at_;
    at_ = size_;
    return p;
  }

 private:
  const uint8_t* bytes_;
  size_t size_;
  size_t at_ = 0;
};

// p must not point into *out, as the insert may move the buffer.
void Append(std::vector<uint8_t>* out, const uint8_t* p, size_t n) { out->insert(out->end(), p, p + n); }

// Brings an image of the block's old size through every stage the version
// needs.
std::vector<uint8_t> Convert(const LegacyStages& stages, uint32_t version, const uint8_t* old, uint32_t oldSize) {
  std::vector<uint8_t> image(old, old + oldSize);
  // Tests the file's own version throughout. Stages ascend by version, so once one applies the
  // later ones do too: a 9024 game state skips the 9023 stage and takes 9025 and 9031.
  for (size_t i = 0; i < stages.count; ++i)
    if (version < stages.stages[i].before) image = LegacyApplyStage(stages.stages[i], image.data());
  return image;
}

// The stored size of the block's records in a file of the version.
uint32_t OldSize(const LegacyStages& stages, uint32_t version, uint32_t current) {
  // The first match is the oldest stage still due, so its old size is the one stored: 14795 for a
  // 9024 game state.
  for (size_t i = 0; i < stages.count; ++i)
    if (version < stages.stages[i].before) return stages.stages[i].oldSize;
  return current;
}

constexpr uint32_t kPoolHeaderBytes = 36;
constexpr size_t kTrainPool = 11;
constexpr uint32_t kPathRingMax = 1u << 16;

struct PoolBlock {
  uint32_t capacity = 0, linked = 0, head = 0;
  std::vector<uint32_t> used;    // in-use indexes, ascending
  std::vector<uint16_t> next;    // linked order
  // An offset, not a pointer, because the output is reallocated as it grows.
  size_t recordsAt = 0;          // in the output
  uint32_t recordSize = 0;
};

// A set bit marks a free slot; index 10 is bit 2 of byte 1.
bool BitFree(const uint8_t* bits, uint32_t i) { return (bits[i >> 3] >> (i & 7)) & 1; }

// Copies one pool block, bringing its records to the current size.
std::string UpgradePool(Cursor& in, int pool, uint32_t version, uint32_t currentSize, std::vector<uint8_t>* out,
                        PoolBlock* block) {
  const LegacyStages stages = LegacyPoolStages(pool);
  const uint32_t oldSize = OldSize(stages, version, currentSize);
  const uint8_t* header = in.Take(kPoolHeaderBytes);
  if (!header) return "it is cut short in the record pools";
  const uint32_t capacity = ReadLE32(header), stored = ReadLE32(header + 4), linked = ReadLE32(header + 8);
  // The cap keeps slot indexes within the 16-bit links. The stored size must be the one the
  // version implies, or the rules would pick up the wrong bytes.
  if (capacity < 1 || capacity > (1u << 16) || stored != oldSize) return "its record pools are damaged";
  // Room for capacity + 1 bits, rounded up: capacity 7 takes one byte, 8 takes two.
  const uint32_t bitmapBytes = (capacity + 8) / 8;
  const uint8_t* bits = in.Take(bitmapBytes);
  if (!bits) return "it is cut short in the record pools";
  uint8_t newHeader[kPoolHeaderBytes];
  std::memcpy(newHeader, header, kPoolHeaderBytes);
  WriteLE32(newHeader + 4, currentSize);
  Append(out, newHeader, kPoolHeaderBytes);
  Append(out, bits, bitmapBytes);
  block->capacity = capacity;
  block->linked = linked;
  block->head = ReadLE16(header + 32);
  block->recordSize = currentSize;
  block->recordsAt = out->size();
  // Slot 0 never has a record, which lets 0 end a linked list. Free slots take no bytes in the
  // stream.
  for (uint32_t i = 1; i < capacity; ++i) {
    if (BitFree(bits, i)) continue;
    const uint8_t* record = in.Take(oldSize);
    if (!record) return "it is cut short in the record pools";
    const std::vector<uint8_t> image = Convert(stages, version, record, oldSize);
    Append(out, image.data(), image.size());
    block->used.push_back(i);
  }
  if (linked) {
    const uint8_t* links = in.Take(4u * capacity);
    if (!links) return "it is cut short in the record pools";
    block->next.resize(capacity);
    // Only the first half of the link block gives the order; the whole block is passed on
    // unchanged.
    for (uint32_t i = 0; i < capacity; ++i) block->next[i] = ReadLE16(links + 2 * i);
    Append(out, links, 4u * capacity);
  }
  return "";
}

// The records of the train pool in its n-th order: the list from its head
// when linked, else by index.
std::vector<size_t> TrainOrder(const PoolBlock& b) {
  std::vector<size_t> offsets;
  auto offsetOf = [&b](uint32_t index) -> long {
    for (size_t k = 0; k < b.used.size(); ++k)
      if (b.used[k] == index) return static_cast<long>(b.recordsAt + k * b.recordSize);
    return -1;
  };
  if (!b.linked) {
    for (size_t k = 0; k < b.used.size(); ++k) offsets.push_back(b.recordsAt + k * b.recordSize);
    return offsets;
  }
  uint32_t index = b.head;
  // Counting against the used records ends the walk even if the links form a loop. With used {2,
  // 5, 7}, head 5, next[5] = 2 and next[2] = 0, the result is the second record, then the first.
  for (size_t n = 0; n < b.used.size() && index; ++n) {
    const long at = offsetOf(index);
    if (at < 0) break;
    offsets.push_back(static_cast<size_t>(at));
    index = index < b.next.size() ? b.next[index] : 0;
  }
  return offsets;
}
}  // namespace

std::vector<uint8_t> LegacyApplyStage(const LegacyStage& stage, const uint8_t* old) {
  std::vector<uint8_t> image(stage.newSize, 0);
  // Copies the common prefix, so rules need only state what differs. They run in order without
  // bounds checks, a later one overwriting an earlier.
  std::memcpy(image.data(), old, stage.oldSize < stage.newSize ? stage.oldSize : stage.newSize);
  for (size_t i = 0; i < stage.ruleCount; ++i) {
    const LegacyByteRule& r = stage.rules[i];
    switch (r.kind) {
      case LegacyByteRule::kMove:
        // Reads from the old bytes, not the image, so overlapping moves do not disturb each other.
        std::memcpy(image.data() + r.to, old + r.from, r.length);
        break;
      case LegacyByteRule::kZero:
        std::memset(image.data() + r.to, 0, r.length);
        break;
      case LegacyByteRule::kSet:
        for (uint32_t k = 0; k < r.length; ++k) image[r.to + k] = r.pattern[k % r.patternLength];
        break;
      case LegacyByteRule::kClearBits:
        image[r.to] = static_cast<uint8_t>(image[r.to] & ~r.pattern[0]);
        break;
    }
  }
  return image;
}

LegacyStages LegacyHeaderStages() { return Stages(kHeaderStages); }
LegacyStages LegacyGameStateStages() { return Stages(kStateStages); }
LegacyStages LegacyRouteStopStages() { return Stages(kStopStages); }

LegacyStages LegacyPoolStages(int pool) {
  switch (pool) {
    case 1: return Stages(kStationStages);
    case 2: return Stages(kPlayerStages);
    // The count is written by hand and must follow kCompanyStages.
    case 3: return {kCompanyStages, 2};
    case 8: return Stages(kCargoLotStages);
    case 11: return Stages(kTrainStages);
    case 12: return Stages(kCityStages);
    case 13: return Stages(kTerritoryStages);
    default: return {nullptr, 0};
  }
}

int32_t LegacyTerrainClass(uint32_t version, int32_t oldType) {
  const OldClassRow* rows = version < 9021 ? kClassesBefore9021 : kClassesBefore9026;
  const size_t count = version < 9021 ? sizeof kClassesBefore9021 / sizeof *rows : sizeof kClassesBefore9026 / sizeof *rows;
  int32_t cls = 0;
  // Type 400 reaches row 389 in a 9020 file, class 18, but row 378 in a 9021 file, class 11.
  for (size_t i = 0; i < count; ++i)
    if (oldType >= rows[i].first) cls = rows[i].cls;
  return cls;
}

uint32_t LegacyHeaderBytes(uint32_t version) {
  return OldSize(LegacyHeaderStages(), version, sizeof(GameFileHeader));
}

std::vector<uint8_t> LegacyUpgradeHeader(uint32_t version, const uint8_t* old) {
  std::vector<uint8_t> h = Convert(LegacyHeaderStages(), version, old, LegacyHeaderBytes(version));
  WriteLE32(h.data(), kGameFileVersion);
  // Sets each of the four bytes to 1, not a 32-bit 1. Both patches lie below 34707, where the 9025
  // stage shifts nothing.
  if (version < 9020) std::memset(h.data() + 565, 1, 4);
  if (version < 9024) std::memset(h.data() + 34543, 0, 3);
  return h;
}

std::string LegacyUpgradeStream(const uint8_t* bytes, size_t size, const void* options, std::vector<uint8_t>* out,
                                LegacyLoad* load) {
  // An empty return text means no error. An empty *out with it means nothing was converted; for
  // null or under four bytes, load is not set either. After an error *out may hold a partial
  // stream.
  out->clear();
  if (!bytes || size < 4) return "";
  const uint32_t version = ReadLE32(bytes);
  load->version = version;
  load->legacy = version < kGameFileVersion;
  if (!load->legacy) return "";
  Cursor in(bytes, size);

  const uint8_t* header = in.Take(LegacyHeaderBytes(version));
  if (!header) return "it is too short to be a game or map file";
  const std::vector<uint8_t> h = LegacyUpgradeHeader(version, header);
  Append(out, h.data(), h.size());

  if (version < 9013) {
    // Such files carry no options, so the caller's are inserted; the swap works on a copy and
    // leaves the caller's alone.
    GameOptions kept;
    std::memcpy(&kept, options, sizeof kept);
    SwapRecord(kept);
    Append(out, reinterpret_cast<const uint8_t*>(&kept), sizeof kept);
  } else {
    const uint8_t* o = in.Take(sizeof(GameOptions));
    if (!o) return "it is cut short after the header";
    Append(out, o, sizeof(GameOptions));
  }
  const uint8_t* view = in.Take(64);
  if (!view) return "it is cut short after the header";
  Append(out, view, 64);
  const uint32_t w = ReadLE32(view + 28), hgt = ReadLE32(view + 32);
  // Checked before the sizes of cells and heights are computed from these values. A negative size
  // reads as a huge unsigned one and is refused.
  if (w < static_cast<uint32_t>(kMapMinSize) || w > static_cast<uint32_t>(kMapMaxSize) ||
      hgt < static_cast<uint32_t>(kMapMinSize) || hgt > static_cast<uint32_t>(kMapMaxSize))
    return "its map size is out of range";

  const uint32_t stateSize = OldSize(LegacyGameStateStages(), version, 14964);
  const uint8_t* state = in.Take(stateSize);
  if (!state) return "it is cut short in the game state";
  const std::vector<uint8_t> g = Convert(LegacyGameStateStages(), version, state, stateSize);
  Append(out, g.data(), g.size());
  const uint8_t* session = in.Take(182);
  if (!session) return "it is cut short in the game state";
  Append(out, session, 182);

  const size_t cellBytes = static_cast<size_t>(w) * hgt * 10;
  const uint8_t* cells = in.Take(cellBytes);
  if (!cells) return "it is cut short in the map cells";
  const size_t cellsAt = out->size();
  Append(out, cells, cellBytes);
  if (version < 9026) {
    for (size_t i = 0; i < cellBytes; i += 10) {
      uint8_t* cell = out->data() + cellsAt + i;
      const uint16_t word = ReadLE16(cell);
      const int32_t cls = LegacyTerrainClass(version, word >> 6);
      // Every cell of a class gets that class's first type, so the old variant is lost; the low
      // six bits of the word are kept.
      const int32_t type = g_TerrainClasses[cls].groupStart[0];
      WriteLE16(cell, static_cast<uint16_t>((type << 6) | (word & 0x3F)));
    }
  }
  // Heights sit on cell corners, one more each way: a 100 x 80 map has 101 x 81 x 2 = 16362 bytes.
  const size_t vertexBytes = static_cast<size_t>(w + 1) * (hgt + 1) * 2;
  const uint8_t* vertices = in.Take(vertexBytes);
  if (!vertices) return "it is cut short in the heights";
  Append(out, vertices, vertexBytes);

  // Indexed by pool number. For a pool with stages the entry must equal the last stage's new size;
  // for the others it must match the stored size in every version.
  static const uint32_t kCurrentSizes[15] = {7, 1223, 1398, 20102, 79, 159, 35, 14, 21, 5, 36, 333, 180, 788, 7};
  PoolBlock trains;
  for (int p = 0; p < 15; ++p) {
    PoolBlock block;
    const std::string problem = UpgradePool(in, p, version, kCurrentSizes[p], out, &block);
    if (!problem.empty()) return problem;
    if (p == static_cast<int>(kTrainPool)) trains = block;
  }

  // The trains' stops and path rings, in train order.
  const uint32_t stopSize = OldSize(LegacyRouteStopStages(), version, 14);
  for (size_t at : TrainOrder(trains)) {
    // Read from the converted record, since the Train offsets describe the current layout. The
    // values are copied out before the appends below can move the buffer.
    const uint8_t stopCount = (*out)[at + offsetof(Train, stop_count)];
    const uint32_t length = ReadLE32(out->data() + at + offsetof(Train, ring_capacity));
    const uint32_t inUse = ReadLE32(out->data() + at + offsetof(Train, ring_allocated));
    for (uint32_t s = 0; s < stopCount; ++s) {
      const uint8_t* stop = in.Take(stopSize);
      if (!stop) return "it is cut short in the train stops";
      std::vector<uint8_t> image = Convert(LegacyRouteStopStages(), version, stop, stopSize);
      if (version < 9021)
        for (int k = 4; k < 10; ++k) {
          // Bytes 4..9 of a stop hold numbers that moved up by 12; the stop stage leaves them in
          // place, so this can follow it.
          if (image[k] == 32) image[k] = 44;
          if (image[k] == 33) image[k] = 45;
        }
      Append(out, image.data(), image.size());
    }
    // A path is in the stream only when both values are nonzero; otherwise the next train's stops
    // follow at once.
    if (!length || !inUse) continue;
    if (length > kPathRingMax) return "a train's path length is out of range";
    const uint8_t* arrays = in.Take(6u * length);
    if (!arrays) return "it is cut short in the train paths";
    Append(out, arrays, 6u * length);
    // Before 9032 the fifth array is a byte each; it is rebuilt by the route
    // check once the world is in place.
    const uint32_t fifth = version < 9032 ? length : 2u * length;
    // The stored array is skipped and zeros of the current width are written. For length 100, 600
    // bytes are copied, 100 skipped (200 from 9032 on) and 200 zeros added.
    if (!in.Take(fifth)) return "it is cut short in the train paths";
    out->insert(out->end(), 2u * length, 0);
  }
  size_t rest = 0;
  // Whatever remains is passed on unchanged and may be empty.
  const uint8_t* events = in.Rest(&rest);
  Append(out, events, rest);
  return "";
}

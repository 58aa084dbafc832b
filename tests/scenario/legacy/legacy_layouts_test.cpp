// The old layouts, byte by byte: for each old version, where every byte of
// the converted block comes from (an old offset, zero, or a fixed value), as
// rows transcribed from the rules for older files.
#include "scenario/legacy/legacy_layouts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Old image bytes that tell their offset apart.
std::vector<uint8_t> Pattern(uint32_t size) {
  std::vector<uint8_t> b(size);
  for (uint32_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>((i * 2654435761u) >> 24 ^ i);
  return b;
}

// new [to, to + length) from old [from, ...), or zero when from < 0, or the
// value `value` when from == -2.
struct Source {
  uint32_t to, length;
  int64_t from;
  uint8_t value;
};

std::vector<uint8_t> Convert(const LegacyStages& stages, uint32_t version, const std::vector<uint8_t>& old) {
  std::vector<uint8_t> image = old;
  for (size_t i = 0; i < stages.count; ++i)
    if (version < stages.stages[i].before) image = LegacyApplyStage(stages.stages[i], image.data());
  return image;
}

void Check(const char* what, const std::vector<uint8_t>& old, const std::vector<uint8_t>& got, uint32_t newSize,
           const std::vector<Source>& rows) {
  ASSERT_EQ(got.size(), newSize) << what;
  std::vector<int> covered(newSize, 0);
  for (const Source& r : rows)
    for (uint32_t k = 0; k < r.length; ++k) {
      const uint32_t at = r.to + k;
      ASSERT_LT(at, newSize) << what;
      ++covered[at];
      const uint8_t want = r.from == -1 ? 0 : r.from == -2 ? r.value : old[static_cast<size_t>(r.from + k)];
      ASSERT_EQ(got[at], want) << what << " byte " << at;
    }
  for (uint32_t i = 0; i < newSize; ++i) ASSERT_EQ(covered[i], 1) << what << " byte " << i << " covered";
}

constexpr int64_t kZero = -1;

}  // namespace

// The game state of each older layout: 10696 bytes before 9023, 14795 to
// 9024, 14964 to 9030 with ten-byte clipboard stops.
TEST(LegacyLayouts, GameState) {
  // 9025..9030: T -> current.
  const std::vector<uint8_t> t = Pattern(14964);
  std::vector<uint8_t> got = Convert(LegacyGameStateStages(), 9030, t);
  std::vector<uint8_t> want = t;
  std::vector<Source> rows = {
      {0, 222, 0, 0},          {222, 4, kZero, 0},     {226, 14674, 178, 0}, {14900, 4, 14848, 0},
      {14904, 60, 14904, 0},
  };
  // Byte 14889 keeps all but its waypoint bit: checked apart.
  std::vector<uint8_t> masked = got;
  masked[14889] = static_cast<uint8_t>(masked[14889] | (t[14889 - 48] & 0x08));
  Check("9030 game state", t, masked, 14964, rows);
  EXPECT_EQ(got[14889] & 0x08, 0);

  // 9023..9024: M -> T -> current.
  const std::vector<uint8_t> m = Pattern(14795);
  got = Convert(LegacyGameStateStages(), 9024, m);
  // T from M, then T -> current as above.
  std::vector<uint8_t> tm(14964, 0);
  for (uint32_t i = 0; i <= 272; ++i) tm[i] = m[i];
  for (uint32_t i = 288; i <= 1231; ++i) tm[i] = m[i - 15];
  for (uint32_t i = 1386; i <= 14963; ++i) tm[i] = m[i - 169];
  std::vector<uint8_t> expect = Convert(LegacyGameStateStages(), 9030, tm);
  EXPECT_EQ(got, expect);

  // Before 9023: S -> M.
  const std::vector<uint8_t> s = Pattern(10696);
  std::vector<uint8_t> ms(14795, 0);
  for (uint32_t i = 0; i < 10696; ++i) ms[i] = s[i];
  for (uint32_t i = 223; i <= 429; ++i) ms[i + 12] = s[i];
  for (uint32_t i = 462; i <= 10559; ++i) ms[i + 24] = s[i];
  for (uint32_t i = 10025; i <= 10559; ++i) ms[i + 4123] = s[i];
  for (uint32_t i = 1217; i <= 1220; ++i) ms[i] = 0;
  for (uint32_t i = 221; i <= 232; ++i) ms[i] = 0;
  for (uint32_t i = 474; i <= 485; ++i) ms[i] = 0;
  EXPECT_EQ(Convert(LegacyGameStateStages(), 9022, s), Convert(LegacyGameStateStages(), 9024, ms));
}

TEST(LegacyLayouts, Header) {
  const std::vector<uint8_t> old = Pattern(34707);
  const std::vector<uint8_t> got = Convert(LegacyHeaderStages(), 9024, old);
  std::vector<Source> rows = {{0, 34707, 0, 0}, {34707, 342, 34197, 0}, {35184, 9, kZero, 0}, {35193, 21, kZero, 0}};
  for (uint32_t k = 38; k < 53; ++k) {
    const uint32_t at = 34707 + 9 * k;
    rows.push_back({at, 1, -2, 1});
    rows.push_back({at + 1, 1, -2, 100});
    rows.push_back({at + 2, 3, kZero, 0});
    rows.push_back({at + 5, 1, -2, 2});
    rows.push_back({at + 6, 3, kZero, 0});
  }
  Check("9024 header", old, got, 35214, rows);
  EXPECT_EQ(LegacyHeaderStages().stages[0].before, 9025u);
}

// Records of the pools, by pool index in the file.
TEST(LegacyLayouts, Records) {
  struct Case {
    const char* what;
    int pool;
    uint32_t version, oldSize, newSize;
    std::vector<Source> rows;
  };
  std::vector<Case> cases = {
      {"station 9021", 1, 9021, 923, 1223, {{0, 97, 0, 0}, {97, 1100, kZero, 0}, {1197, 15, 897, 0}, {1212, 2, kZero, 0}, {1214, 2, kZero, 0}, {1216, 7, kZero, 0}}},
      {"station 9028", 1, 9028, 1223, 1223, {{0, 1214, 0, 0}, {1214, 2, kZero, 0}, {1216, 7, 1216, 0}}},
      {"player 9024", 2, 9024, 1244, 1398, {{0, 1165, 0, 0}, {1165, 154, kZero, 0}, {1319, 79, 1165, 0}}},
      {"company 9024", 3, 9024, 19948, 20102, {{0, 976, 0, 0}, {976, 154, kZero, 0}, {1130, 18972, 976, 0}}},
      {"cargo lot 9027", 8, 9027, 17, 21, {{0, 17, 0, 0}, {17, 4, kZero, 0}}},
      {"train 9029", 11, 9029, 323, 333, {{0, 243, 0, 0}, {243, 1, -2, 1}, {244, 8, 244, 0}, {252, 1, kZero, 0}, {253, 70, 253, 0}, {323, 10, kZero, 0}}},
      {"city 9024", 12, 9024, 150, 180, {{0, 150, 0, 0}, {150, 30, kZero, 0}}},
      {"territory 9024", 13, 9024, 634, 788, {{0, 634, 0, 0}, {634, 154, kZero, 0}}},
  };
  // Company before 9022: the 32 manager-table entries keep their first 5
  // bytes; the rest moves to the end; then the 9022 step.
  {
    std::vector<Source> rows = {{0, 991, 0, 0}, {16767 + 154, 3181, 3327, 0}};
    for (uint32_t k = 0; k < 32; ++k) {
      const uint32_t entry = 991 + 493 * k;
      // The 9025 step moves 976.. up by 154 and clears 976..1129.
      rows.push_back({entry + 154, 5, 991 + 73 * k, 0});
      rows.push_back({entry + 154 + 5, 488, kZero, 0});
    }
    // The 9025 step: bytes 976..990 move up by 154, 976..1129 are cleared.
    rows[0] = {0, 976, 0, 0};
    rows.push_back({976, 154, kZero, 0});
    rows.push_back({1130, 15, 976, 0});
    cases.push_back({"company 9021", 3, 9021, 6508, 20102, rows});
  }
  for (const Case& c : cases) {
    const std::vector<uint8_t> old = Pattern(c.oldSize);
    Check(c.what, old, Convert(LegacyPoolStages(c.pool), c.version, old), c.newSize, c.rows);
  }
  for (int pool : {0, 4, 5, 6, 7, 9, 10, 14}) EXPECT_EQ(LegacyPoolStages(pool).count, 0u) << pool;
}

TEST(LegacyLayouts, RouteStops) {
  const std::vector<uint8_t> old = {0x34, 0x12, 2, 0xFF, 32, 33, 1, 2, 3, 4};
  const std::vector<uint8_t> got = Convert(LegacyRouteStopStages(), 9030, old);
  const std::vector<uint8_t> want = {0x34, 0x12, 2, 0xF7, 32, 33, 1, 2, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(got, want);
}

TEST(LegacyLayouts, OldTerrainClasses) {
  struct Case { uint32_t version; int32_t type, cls; } const cases[] = {
      {9020, 0, 0},   {9020, 26, 0},  {9020, 27, 1},  {9020, 250, 7}, {9020, 251, 8}, {9020, 388, 12},
      {9020, 389, 18}, {9020, 406, 18}, {9020, 407, 0}, {9020, 1023, 0},
      {9021, 30, 0},  {9021, 31, 1},  {9021, 440, 12}, {9021, 441, 13}, {9021, 536, 16}, {9021, 537, 18},
      {9025, 558, 18}, {9025, 559, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(LegacyTerrainClass(c.version, c.type), c.cls) << c.version << " " << c.type;
}

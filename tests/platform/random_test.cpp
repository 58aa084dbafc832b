#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "platform/port/jorv_config.h"

namespace {

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { SetRandomSeed(7); }
  void TearDown() override { SetRandomSeed(7); }
};

// From seed 7 the generator's first two steps draw 19564 and 9806.
constexpr uint32_t kAfterOne = 3429651764u;
constexpr uint32_t kAfterTwo = 642666333u;
constexpr uint32_t kWideDraw = (19564u << 15) | 9806u;

TEST_F(RandomTest, FirstDrawFromSeedSeven) {
  EXPECT_EQ(GetRandomSeed(), 7u);
  EXPECT_EQ(Random(0, 32767), 19564);
  EXPECT_EQ(GetRandomSeed(), kAfterOne);
}

TEST_F(RandomTest, RangesAndDrawCounts) {
  struct Case {
    int lo, hi;
    int want;
    uint32_t seedAfter;
  } cases[] = {
      {5, 5, 5, 7u},                                        // no draw
      {0, 99, 64, kAfterOne},                               // 19564 mod 100
      {-10, 10, -10 + 19564 % 21, kAfterOne},
      {0, 65535, static_cast<int>(kWideDraw % 65536), kAfterTwo},
      {5, 1000004, static_cast<int>(kWideDraw % 1000000) + 5, kAfterTwo},
      // A reversed range takes one draw, reduced by the length's magnitude.
      {10, 3, 10 + 19564 % 6, kAfterOne},
      // A range of length 0 gives lo plus the draw instead of dividing by zero.
      {0, -1, 19564, kAfterOne},
      {100, 99, 100 + 19564, kAfterOne},
      {INT_MIN, INT_MAX, static_cast<int>(kWideDraw - 2147483648u), kAfterTwo},
      {INT_MAX - 2, INT_MAX, INT_MAX - 2 + 19564 % 3, kAfterOne},
  };
  for (const auto& c : cases) {
    SetRandomSeed(7);
    EXPECT_EQ(Random(c.lo, c.hi), c.want) << c.lo << ".." << c.hi;
    EXPECT_EQ(GetRandomSeed(), c.seedAfter) << c.lo << ".." << c.hi;
  }
}

TEST_F(RandomTest, StaysInsideItsRange) {
  SetRandomSeed(12345);
  for (int i = 0; i < 2000; ++i) {
    int v = Random(-3, 70000);
    ASSERT_GE(v, -3);
    ASSERT_LE(v, 70000);
    int w = Random(INT_MAX - 5, INT_MAX);
    ASSERT_GE(w, INT_MAX - 5);
  }
}

TEST_F(RandomTest, FromSeedIsRepeatableAndStateless) {
  SetRandomSeed(99);
  EXPECT_EQ(RandomFromSeed(7, 0, 32767), 19564);
  EXPECT_EQ(RandomFromSeed(7, 0, 99), 64);
  EXPECT_EQ(RandomFromSeed(7, 3, 3), 3);
  int wide = RandomFromSeed(7 * 12 + 19 * 40, 0, 1 << 20);
  EXPECT_EQ(RandomFromSeed(7 * 12 + 19 * 40, 0, 1 << 20), wide);
  EXPECT_EQ(RandomFromSeed(1234, 10, 3), 10);  // reversed range outside network play
  EXPECT_EQ(GetRandomSeed(), 99u);
}

TEST_F(RandomTest, FromSeedWideRangeUsesTheSeedPlusSeven) {
  // The second half comes from seed + 7.
  uint32_t a = static_cast<uint32_t>(RandomFromSeed(100, 0, 32767));
  uint32_t b = static_cast<uint32_t>(RandomFromSeed(107, 0, 32767));
  EXPECT_EQ(RandomFromSeed(100, 0, 65535), static_cast<int>(((a << 15) | b) % 65536));
}

// The machine-local generator gives the C library's numbers, seed for seed,
// far past the point where its table has turned over many times, seeds
// with the top bit set and the zero seed too.
TEST_F(RandomTest, LibcGeneratorDrawsTheCLibrarySequence) {
  for (uint32_t seed : {0u, 1u, 7u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    srandom(seed);
    LibcRandomSeed(seed);
    for (int i = 0; i < 100000; ++i)
      ASSERT_EQ(static_cast<long>(LibcRandomNext()), random()) << "seed " << seed << ", draw " << i;
  }
}

// Skipping n draws leaves the generator where n draws leave it, from every
// phase of the taps (the table wraps at 31) and for runs across the wrap.
TEST_F(RandomTest, LibcSkipStepsAsDrawsDo) {
  for (int offset = 0; offset < 40; ++offset) {
    for (int n : {0, 1, 3, 4, 6, 7, 31, 65}) {
      LibcRandomSeed(99);
      for (int i = 0; i < offset; ++i) LibcRandomNext();
      for (int i = 0; i < n; ++i) LibcRandomNext();
      const LibcRandomState drawn = g_LibcRandom;
      LibcRandomSeed(99);
      for (int i = 0; i < offset; ++i) LibcRandomNext();
      LibcRandomSkip(n);
      SCOPED_TRACE(testing::Message() << "offset " << offset << ", n " << n);
      EXPECT_EQ(g_LibcRandom.front, drawn.front);
      EXPECT_EQ(g_LibcRandom.rear, drawn.rear);
      EXPECT_EQ(std::memcmp(g_LibcRandom.table, drawn.table, sizeof drawn.table), 0);
    }
  }
}

TEST_F(RandomTest, LibcRangeWithoutADraw) {
  LibcRandomSeed(5);
  const uint32_t first = LibcRandomNext();
  for (auto [lo, hi, want] : {std::tuple{8, 8, 8}, std::tuple{9, 2, 9}}) {
    LibcRandomSeed(5);
    EXPECT_EQ(RandomRangeLibc(lo, hi), want);
    EXPECT_EQ(LibcRandomNext(), first) << "a draw was made";
  }
  for (int i = 0; i < 200; ++i) {
    int v = RandomRangeLibc(1, 32000);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 32000);
  }
  int any = RandomRangeLibc(INT_MIN, INT_MAX);
  (void)any;
}

// The profile's "seed" fixes the seeds a run starts from; without it (or
// empty) the caller's own stands.
TEST_F(RandomTest, ProfileSeed) {
  EXPECT_EQ(ProfileSeedOr(77), 77u);
  jorv_insertconfig("seed", "");
  EXPECT_EQ(ProfileSeedOr(77), 77u);
  jorv_insertconfig("seed", "1850");
  EXPECT_EQ(ProfileSeedOr(77), 1850u);
  jorv_remove_config("seed");
}

}  // namespace

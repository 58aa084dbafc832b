// The movie table: each number names its movie and how it plays.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "screens/movies/movie_table.h"

namespace {

// The cases take both ends of the longer runs of names, such as 13 "cv01" and 30 "cv18", so a row
// added or dropped inside a run shifts its far end and fails here. A name can't be worked out from
// its number: 68 is "cve06" and 69 is "cve05".
TEST(MovieTable, RowsByNumber) {
  const struct {
    int32_t movie;
    const char* name;
    uint8_t fullScreen, flag1, loop, hasVideo, flag2;
  } cases[] = {
      {1, "br_01", 0, 1, 0, 1, 0},    {9, "br_09", 0, 1, 0, 1, 0},     {10, "scenwin", 0, 0, 0, 1, 1},
      {11, "scenlose", 0, 0, 0, 1, 1}, {12, "intro_01", 1, 0, 0, 1, 0}, {13, "cv01", 1, 0, 0, 1, 0},
      {30, "cv18", 1, 0, 0, 1, 0},    {31, "cvwin", 1, 0, 0, 1, 0},    {32, "ca01", 0, 1, 0, 0, 1},
      {49, "ca18", 0, 1, 0, 0, 1},    {50, "cabrok01", 0, 1, 0, 0, 1}, {55, "cabrok06", 0, 1, 0, 0, 1},
      {56, "cagetst2", 0, 1, 0, 0, 1}, {61, "casnorea", 0, 1, 0, 0, 1}, {62, "casnores", 0, 1, 1, 0, 1},
      {63, "caepopto", 0, 1, 0, 0, 1}, {64, "cve01", 1, 0, 0, 1, 0},    {67, "cve04", 1, 0, 0, 1, 0},
      {68, "cve06", 1, 0, 0, 1, 0},   {69, "cve05", 1, 0, 0, 1, 0},    {70, "cve07", 1, 0, 0, 1, 0},
      {81, "cve18", 1, 0, 0, 1, 0},   {82, "cvewin", 1, 0, 0, 1, 0},   {83, "cae01", 0, 1, 0, 0, 1},
      {100, "cae18", 0, 1, 0, 0, 1},  {101, "cawait1", 0, 1, 0, 0, 1}, {104, "cawait4", 0, 1, 0, 0, 1},
  };
  for (const auto& k : cases) {
    // The two ASSERTs stop the test before a missing row or a null name is read through.
    const MovieEntry* row = GameMovie(k.movie);
    ASSERT_NE(row, nullptr) << k.movie;
    ASSERT_NE(row->name, nullptr) << k.movie;
    EXPECT_STREQ(row->name, k.name) << k.movie;
    EXPECT_EQ(row->fullScreen, k.fullScreen) << k.movie;
    EXPECT_EQ(row->flag1, k.flag1) << k.movie;
    EXPECT_EQ(row->loop, k.loop) << k.movie;
    EXPECT_EQ(row->hasVideo, k.hasVideo) << k.movie;
    EXPECT_EQ(row->flag2, k.flag2) << k.movie;
  }
}

TEST(MovieTable, EveryNumberNamedOnceAndRowZeroEmpty) {
  // Row 0 exists but has a null name, while a number outside the table gives no row at all, so the
  // two cases need separate checks.
  EXPECT_EQ(GameMovie(0)->name, nullptr);
  EXPECT_EQ(GameMovie(-1), nullptr);
  EXPECT_EQ(GameMovie(kMovieCount), nullptr);
  std::set<std::string> names;
  for (int32_t n = 1; n < kMovieCount; ++n) {
    ASSERT_NE(GameMovie(n)->name, nullptr) << n;
    EXPECT_LT(std::strlen(GameMovie(n)->name), 9u) << n;
    // The set drops duplicates, so two rows sharing a name leave it smaller than kMovieCount - 1.
    names.insert(GameMovie(n)->name);
  }
  EXPECT_EQ(names.size(), static_cast<size_t>(kMovieCount - 1));
}

// The cases stand on both sides of each edge: 12 and 13, 31 and 32, 63 and 64, 82 and 83.
TEST(MovieTable, CampaignMoviesDropTheirLastFrame) {
  const struct {
    int32_t movie;
    bool drops;
  } cases[] = {{12, false}, {13, true}, {31, true}, {32, false}, {63, false},
               {64, true},  {82, true}, {83, false}, {10, false}};
  for (const auto& k : cases) EXPECT_EQ(MovieDropsLastFrame(k.movie), k.drops) << k.movie;
}

}  // namespace

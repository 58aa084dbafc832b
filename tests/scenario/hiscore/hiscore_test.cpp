/*
 * Exercises the high score tables from the score formula through insertion to the file on disk.
 * Loading fills a record from the file or from defaults; inserting ranks a result in one of two
 * tables of eight and writes the whole record back. Tests that touch the disk first make a
 * GameDirs, which gives them game folders of their own, and then compare the file with the record
 * in memory.
 */
#include "scenario/hiscore/hiscore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/game_dirs.h"

namespace {

constexpr char kFile[] = "data/hiscore.dat";

// Reads just the counted entries, so a table's length is checked along with its order.
std::vector<int32_t> Scores(const HiscoreFile& f, int table) {
  std::vector<int32_t> s;
  for (uint32_t i = 0; i < f.count[table]; ++i) s.push_back(int32_t{f.entry[table][i].score});
  return s;
}

// The file is the record's raw image, so whole-record equality covers unused entries too.
std::string Bytes(const HiscoreFile& f) { return std::string(reinterpret_cast<const char*>(&f), sizeof f); }

// The cases fit two formulas. Table 0 gives difficulty * (grade + 1), with grade counted from 0:
// 45 * 2 = 90. Table 1 gives (g1 + 2 * g2 + 3 * g3) * (difficulty + 1) and its grade plays no
// part: (4 + 10 + 27) * 2 = 82.
TEST(Hiscore, Scores) {
  struct Case { int table; uint32_t difficulty, g1, g2, g3, grade; int32_t score; } cases[] = {
      {0, 60, 0, 0, 0, 2, 180},  // grade 3 at difficulty 60
      {0, 45, 0, 0, 0, 1, 90},   {0, 13, 0, 0, 0, 0, 13},
      {1, 2, 0, 12, 6, 0, 126},  // six grade-3 and twelve grade-2 wins at difficulty 2
      {1, 1, 4, 5, 9, 1, 82},    {1, 0, 5, 6, 7, 1, 38},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HiscoreScore(c.table, c.difficulty, c.g1, c.g2, c.g3, c.grade), c.score) << c.table << " " << c.difficulty;
}

TEST(Hiscore, FirstRunWritesTheDefaults) {
  cdv_test::GameDirs dirs;
  HiscoreFile f;
  HiscoreLoad(&f);
  EXPECT_EQ(Scores(f, 0), (std::vector<int32_t>{180, 90, 13}));
  EXPECT_EQ(Scores(f, 1), (std::vector<int32_t>{82, 38}));
  ASSERT_TRUE(dirs.dir().Exists(kFile));
  EXPECT_EQ(dirs.dir().Read(kFile), Bytes(f));
  struct stat st;
  ASSERT_EQ(stat(dirs.dir().File(kFile).c_str(), &st), 0);
  // A plain create under the common umask 022 would leave 0644; the table must stay writable for
  // every user.
  EXPECT_EQ(st.st_mode & 0777, 0666u);
}

TEST(Hiscore, EqualScoreGoesAboveAndIsSaved) {
  cdv_test::GameDirs dirs;
  // The result is the place counted from 1. With no record passed, the insert works on the file
  // alone, which is why the table is loaded afterwards to see it.
  EXPECT_EQ(HiscoreInsert(nullptr, 0, "Ada", "Alps", 60, 0, 0, 0, 2), 1);
  HiscoreFile f;
  HiscoreLoad(&f);
  EXPECT_EQ(Scores(f, 0), (std::vector<int32_t>{180, 180, 90, 13}));
  EXPECT_STREQ(f.entry[0][0].name, "Ada");
  EXPECT_STREQ(f.entry[0][0].detail, "Alps");
  EXPECT_EQ(uint32_t{f.entry[0][0].difficulty}, 60u);
  EXPECT_EQ(uint32_t{f.entry[0][0].grade}, 2u);
  EXPECT_EQ(HiscoreInsert(&f, 1, "Bo", "Campaign", 2, 0, 12, 6, 0), 1);
  EXPECT_EQ(Scores(f, 1), (std::vector<int32_t>{126, 82, 38}));
}

TEST(Hiscore, NinthBestLeavesTheFile) {
  cdv_test::GameDirs dirs;
  HiscoreFile f;
  HiscoreLoad(&f);
  // Grade 0 scores the bare difficulty, so with the three defaults the table is full: 180, 100,
  // 95, 90, 80, 70, 20, 13.
  for (uint32_t d : {100u, 95u, 80u, 70u, 20u}) ASSERT_GT(HiscoreInsert(&f, 0, "P", "M", d, 0, 0, 0, 0), 0);
  ASSERT_EQ(uint32_t{f.count[0]}, 8u);
  const std::string before = dirs.dir().Read(kFile);
  // 12 is below the eighth score, 13: the result is 0, and neither the file nor the record may
  // change.
  EXPECT_EQ(HiscoreInsert(&f, 0, "Late", "M", 12, 0, 0, 0, 0), 0);
  EXPECT_EQ(dirs.dir().Read(kFile), before);
  EXPECT_EQ(Bytes(f), before);
  // The eighth place still takes a score; the old eighth drops out.
  EXPECT_EQ(HiscoreInsert(&f, 0, "Last", "M", 13, 0, 0, 0, 0), 8);
  EXPECT_EQ(uint32_t{f.count[0]}, 8u);
  EXPECT_STREQ(f.entry[0][7].name, "Last");
}

TEST(Hiscore, AnyOtherSizeShowsDefaultsUntilTheNextResult) {
  // An empty file and files one byte short or long are all refused as tables.
  for (size_t size : {size_t{0}, size_t{1703}, size_t{1705}}) {
    cdv_test::GameDirs dirs;
    const std::string odd(size, '\x7f');
    dirs.dir().Write(kFile, odd);
    HiscoreFile f;
    HiscoreLoad(&f);
    EXPECT_EQ(Scores(f, 0), (std::vector<int32_t>{180, 90, 13})) << size;
    // Unlike a missing file, one of the wrong size is left as it stands by a load; the next insert
    // replaces it.
    EXPECT_EQ(dirs.dir().Read(kFile), odd) << size;
    // 50 ranks below the defaults 180 and 90 and above 13, hence third.
    EXPECT_EQ(HiscoreInsert(nullptr, 0, "N", "M", 50, 0, 0, 0, 0), 3) << size;
    EXPECT_EQ(dirs.dir().Read(kFile).size(), sizeof(HiscoreFile)) << size;
  }
}

TEST(Hiscore, CountsHeldAndTextsEnded) {
  HiscoreFile in;
  // Leaves no terminating zero in any text, so the reader has to put one in itself.
  std::memset(&in, 'x', sizeof in);
  in.count[0] = 9;
  in.count[1] = 0xffffffffu;
  HiscoreFile out;
  ASSERT_TRUE(HiscoreReadImage(reinterpret_cast<const unsigned char*>(&in), sizeof in, &out));
  EXPECT_EQ(uint32_t{out.count[0]}, 8u);
  EXPECT_EQ(uint32_t{out.count[1]}, 8u);
  // Goes through all the entries, whatever the counts say.
  for (int t = 0; t < 2; ++t)
    for (const HiscoreEntry& e : out.entry[t]) {
      EXPECT_EQ(std::strlen(e.name), 30u);
      EXPECT_EQ(std::strlen(e.detail), 30u);
    }
  EXPECT_FALSE(HiscoreReadImage(reinterpret_cast<const unsigned char*>(&in), sizeof in - 1, &out));
  // Long names are cut to 30 characters.
  HiscoreFile f{};
  const std::string longName(40, 'n');
  cdv_test::GameDirs dirs;
  // Third-party defaults do not come in when a record is passed: 10 would rank fourth among them,
  // but is first in this empty table.
  EXPECT_EQ(HiscoreInsert(&f, 0, longName.c_str(), longName.c_str(), 10, 0, 0, 0, 0), 1);
  EXPECT_EQ(std::string(f.entry[0][0].name), longName.substr(0, 30));
  EXPECT_EQ(std::string(f.entry[0][0].detail), longName.substr(0, 30));
}

TEST(Hiscore, UnwritableDirectoryKeepsTheTableInMemory) {
  cdv_test::GameDirs dirs;
  // Removing the folder stops the write even for root, whom permissions would not hold back.
  const std::string rm = "rm -rf '" + dirs.Data() + "'";
  ASSERT_EQ(std::system(rm.c_str()), 0);
  HiscoreFile f;
  HiscoreLoad(&f);
  EXPECT_EQ(Scores(f, 0), (std::vector<int32_t>{180, 90, 13}));
  EXPECT_EQ(HiscoreInsert(&f, 0, "Ada", "Alps", 60, 0, 0, 0, 2), 1);
  EXPECT_EQ(Scores(f, 0), (std::vector<int32_t>{180, 180, 90, 13}));
  EXPECT_FALSE(dirs.dir().Exists(kFile));
}

TEST(Hiscore, PlantedLinkIsReplacedNotWrittenThrough) {
  cdv_test::GameDirs dirs;
  dirs.dir().Write("elsewhere", "keep me");
  // Opening this path for writing in place would follow the link and overwrite its target.
  ASSERT_EQ(symlink(dirs.dir().File("elsewhere").c_str(), dirs.dir().File(kFile).c_str()), 0);
  HiscoreFile f{};
  EXPECT_EQ(HiscoreInsert(&f, 0, "Ada", "Alps", 60, 0, 0, 0, 2), 1);
  EXPECT_EQ(dirs.dir().Read("elsewhere"), "keep me");
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report a regular file either way.
  ASSERT_EQ(lstat(dirs.dir().File(kFile).c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(Hiscore, WindowEndsOnKeyOrPress) {
  // The procedure answers by rewriting the message in place: codes 7 and 202 become 201 with 5101
  // in elements 1 and 7, and it returns 1. Codes 203 and 128 return 0 and leave those elements
  // alone.
  struct Case { int32_t code; int result; int32_t codeAfter, aAfter, sourceAfter; } cases[] = {
      {7, 1, 201, 5101, 5101}, {202, 1, 201, 5101, 5101}, {203, 0, 203, 0, 0}, {128, 0, 128, 0, 0}};
  for (const Case& c : cases) {
    int32_t m[8] = {c.code, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(HiscoreWindowProc(m), c.result) << c.code;
    EXPECT_EQ(m[0], c.codeAfter);
    EXPECT_EQ(m[1], c.aAfter);
    EXPECT_EQ(m[7], c.sourceAfter);
  }
}

}  // namespace

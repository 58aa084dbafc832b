/*
 * Checks the helpers that save, create and list files, using real files in a temporary folder.
 * Each test builds its tree through a TempDir, calls the helper, then reads the folder back, so
 * that both the content and stray names beside the target are seen. SaveWholeFile does its work in
 * one call, while a PendingFile is opened, written through its descriptor and then committed;
 * until the commit the target keeps its old bytes.
 */
#include "core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

using cdv_test::TempDir;

TEST(SaveWholeFile, ReplacesTheTargetAndLeavesNothingBeside) {
  TempDir t;
  t.Write("out/file.bin", "old contents");
  ASSERT_TRUE(cdv::SaveWholeFile(t.File("out/file.bin"), std::string("new")));
  EXPECT_EQ(t.Read("out/file.bin"), "new");
  // Comparing the whole listing, not just looking for the target, is what catches a temporary left
  // in the folder.
  EXPECT_EQ(cdv::ListDirectory(t.File("out")), std::vector<std::string>{"file.bin"});
}

TEST(SaveWholeFile, AFailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir t;
  // The target is a folder holding a file: the rename over it fails after the
  // bytes were written and synced.
  t.Write("out/target/inside", "kept");
  EXPECT_FALSE(cdv::SaveWholeFile(t.File("out/target"), std::string("new")));
  EXPECT_EQ(t.Read("out/target/inside"), "kept");
  EXPECT_EQ(cdv::ListDirectory(t.File("out")), std::vector<std::string>{"target"});
  // A folder that does not exist: nothing is made.
  EXPECT_FALSE(cdv::SaveWholeFile(t.File("missing/file.bin"), std::string("new")));
  EXPECT_FALSE(t.Exists("missing"));
}

// A device or a pipe at the target stays what it is: a save over it is
// refused, naming it, before anything is written.
TEST(SaveWholeFile, RefusesToReplaceAnythingButARegularFile) {
  TempDir t;
  t.Write("out/keep", "");
  const std::string fifo = t.File("out/pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(cdv::SaveWholeFile(fifo, std::string("new")));
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(fifo + ": not a regular file"), std::string::npos) << said;
  struct stat st;
  // lstat reports on the entry itself and does not follow a link, so a pipe replaced by a link
  // would be noticed.
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  std::vector<std::string> names = cdv::ListDirectory(t.File("out"));
  // The platform promises no order for directory entries, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keep", "pipe"}));
}

TEST(PendingFile, AbandonedOrDroppedItLeavesTheTargetAsItWas) {
  TempDir t;
  t.Write("file.txt", "old");
  {
    // The inner block ends the object's life before the checks, so its destructor has already run
    // when the folder is listed.
    cdv::PendingFile f;
    ASSERT_TRUE(f.Open(t.File("file.txt")));
    ASSERT_TRUE(cdv::WriteAll(f.Fd(), "half", 4));
  }  // never committed
  EXPECT_EQ(t.Read("file.txt"), "old");
  EXPECT_EQ(cdv::ListDirectory(t.path()), std::vector<std::string>{"file.txt"});
}

TEST(PendingFile, KeepsTheTargetsPermissionsWhenAsked) {
  TempDir t;
  t.Write("conf.ini", "a=1\n");
  // 0640 differs from the 0644 that a new file commonly gets, so finding it after the commit shows
  // that it came from the old file.
  chmod(t.File("conf.ini").c_str(), 0640);
  cdv::PendingFile f;
  ASSERT_TRUE(f.Open(t.File("conf.ini"), true));
  ASSERT_TRUE(cdv::WriteAll(f.Fd(), "a=2\n", 4));
  ASSERT_TRUE(f.Commit());
  struct stat st;
  ASSERT_EQ(stat(t.File("conf.ini").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(t.Read("conf.ini"), "a=2\n");
}

TEST(MakeParentDirs, MakesEveryMissingFolderButNotTheLastName) {
  TempDir t;
  ASSERT_TRUE(cdv::MakeParentDirs(t.File("a/b/c/file").c_str()));
  struct stat st;
  EXPECT_EQ(stat(t.File("a/b/c").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_FALSE(t.Exists("a/b/c/file"));
  // A file where a folder should be: refused with the warning.
  t.Write("plain", "x");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(cdv::MakeParentDirs(t.File("plain/sub/file").c_str()));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Warning: Unable to create directory!"),
            std::string::npos);
}

TEST(ListDirectory, NamesTheEntriesOfAPathWithPatternCharacters) {
  TempDir t;
  // Brackets and stars are legal in names. Taken as a pattern, data[1] would mean data1 and the
  // folder would be missed.
  t.Write("data[1]/*.pk2", "");
  t.Write("data[1]/b.pk2", "");
  std::vector<std::string> names = cdv::ListDirectory(t.File("data[1]"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"*.pk2", "b.pk2"}));
  EXPECT_TRUE(cdv::ListDirectory(t.File("none")).empty());
}

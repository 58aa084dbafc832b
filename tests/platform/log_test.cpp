/*
 * Checks the log file byte for byte: LogSetFileName chooses the file, LogStart creates or empties
 * it and writes the header, and LogPrint appends records to it. LogCapture supplies a fresh
 * preferences directory and level 2 but does not call LogStart, so a test that wants a file starts
 * the log itself. Level and file name are globals that the capture resets when it is destroyed.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/platform/log_capture.h"

namespace {

class LogTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return log_.Path(name); }
  std::string Read(const std::string& name) const { return log_.Read(name); }
  bool Exists(const std::string& name) const { return log_.Exists(name); }

  // googletest builds a new fixture for each test, so each one gets its own empty directory
  // without a SetUp.
  cdv_test::LogCapture log_;
};

const char kDashes[] = "------------------\n";

TEST_F(LogTest, RecordsAreWrittenByteForByte) {
  LogStart();
  LogPrint("Game Shutdown");
  LogPrint("ForceWin", 1);
  LogPrint("Pair", 5, kLogNone, 7);
  // Numbers are right-aligned in twelve columns: -42 gets nine blanks before it and -2147483648
  // just one. The kLogNone above is left out without a gap. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int.
  LogPrint("Wide", -42, 2147483647, -2147483647 - 1, 0, 1, 2, 3, 4, 5);
  std::string want = std::string(kDashes) + "\nGame Shutdown" + "\nForceWin           1" +
                     "\nPair           5           7" +
                     "\nWide         -42  2147483647 -2147483648           0           1           2" +
                     "           3           4           5";
  EXPECT_EQ(Read("cdv.log"), want);
  struct stat st;
  ASSERT_EQ(stat(Path("cdv.log").c_str(), &st), 0);
  // The mask removes the file type bits; what remains is read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(LogTest, StartTruncatesAnEarlierLog) {
  LogStart();
  LogPrint("old");
  LogStart();
  EXPECT_EQ(Read("cdv.log"), kDashes);
}

TEST_F(LogTest, BelowLevelTwoNothingTouchesTheFileSystem) {
  for (int level : {0, 1}) {
    g_LogLevel = level;
    // LogStart makes missing directories, so "sub" would appear if either call got as far as the
    // disk.
    LogSetFileName("sub/cdv.log");
    LogStart();
    LogPrint("text", 1);
    EXPECT_FALSE(Exists("sub")) << "level " << level;
  }
}

TEST_F(LogTest, RenamedLogLeavesTheOtherUntouched) {
  LogStart();
  LogPrint("kept");
  LogSetFileName("language.log");
  LogStart();
  LogPrint("parse");
  EXPECT_EQ(Read("language.log"), std::string(kDashes) + "\nparse");
  EXPECT_EQ(Read("cdv.log"), std::string(kDashes) + "\nkept");
}

TEST_F(LogTest, PrintNeverCreatesTheFile) {
  // Logging is on here, but LogStart has not run, so there is no file to append to and the record
  // is dropped.
  LogPrint("lost");
  EXPECT_FALSE(Exists("cdv.log"));
}

TEST_F(LogTest, StartMakesMissingDirectories) {
  LogSetFileName("logs/deep/run.log");
  LogStart();
  LogPrint("x");
  EXPECT_EQ(Read("logs/deep/run.log"), std::string(kDashes) + "\nx");
}

TEST_F(LogTest, UncreatableDirectoryWarnsAndWritesNothing) {
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LogStart meets a file where it needs a directory.
  std::ofstream(Path("blocker")) << "a file, not a directory";
  LogSetFileName("blocker/cdv.log");
  ::testing::internal::CaptureStderr();
  LogStart();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Warning: Unable to create directory!\n"), std::string::npos);
  EXPECT_EQ(Read("blocker"), "a file, not a directory");
}

TEST_F(LogTest, LongRecordIsCutAtTheBufferEnd) {
  LogStart();
  std::string text(3000, 'a');
  LogPrint(text.c_str(), 12345);
  std::string got = Read("cdv.log");
  // A record is cut at 1999 characters: the leading newline and 1998 letters. The number would
  // follow the 3000 letters, so it is lost as well. The -1 leaves out the terminator that sizeof
  // counts.
  ASSERT_EQ(got.size(), sizeof kDashes - 1 + 1999);
  EXPECT_EQ(got.substr(sizeof kDashes - 1), "\n" + std::string(1998, 'a'));
}

}  // namespace

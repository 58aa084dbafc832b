/*
 * Checks the allocation tracker: MemTrackAlloc records a block with its file and line,
 * MemTrackFree forgets it, and MemTrackReportLeaks logs what is still live. The record is shared
 * by the whole process, so each test has to free its blocks before the next one counts from zero.
 */
#include "platform/core/memtrack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/platform/log_capture.h"

namespace {

const char kDashes[] = "------------------\n";

TEST(MemTrackTest, NothingAllocatedReportsNothing) {
  cdv_test::LogCapture log;
  LogStart();
  MemTrackReportLeaks();
  EXPECT_EQ(log.Read(), kDashes);
}

TEST(MemTrackTest, ArraysGrowBy1000AndATenthMore) {
  std::vector<void*> blocks;
  blocks.push_back(MemTrackAlloc(8, "a.cpp", 1));
  // Both capacities fit one step, the old capacity plus 1000, times 1.2: (0 + 1000) * 1.2 = 1200,
  // then (1200 + 1000) * 1.2 = 2640. The second step comes only with block 1201, when the arrays
  // are full.
  EXPECT_EQ(MemTrackCapacity(), 1200u);
  while (blocks.size() < 1200) blocks.push_back(MemTrackAlloc(8, "a.cpp", 1));
  EXPECT_EQ(MemTrackCapacity(), 1200u);
  blocks.push_back(MemTrackAlloc(8, "a.cpp", 1));
  EXPECT_EQ(MemTrackCapacity(), 2640u);
  EXPECT_EQ(MemTrackLiveCount(), 1201u);
  EXPECT_EQ(MemTrackLiveBytes(), 1201u * 8);
  for (void* b : blocks) MemTrackFree(b, "a.cpp", 2);
  EXPECT_EQ(MemTrackLiveCount(), 0u);
  EXPECT_EQ(MemTrackCapacity(), 0u);  // released with the last block
}

TEST(MemTrackTest, ReportNamesEachLiveBlock) {
  cdv_test::LogCapture log;
  LogStart();
  void* a = MemTrackAlloc(100, "/home/dev/source/terrain.cpp", 42);
  void* b = MemTrackAlloc(1500, "/src/a_very_long_module_name.cpp", 1234);
  // Freed before the report, so it must not be listed or counted. It also shows that a null file
  // name is accepted.
  void* c = MemTrackAlloc(7, nullptr, 3);
  MemTrackFree(c, "x.cpp", 9);
  MemTrackReportLeaks();
  // Directories are dropped, and at most the last twelve characters of the name are kept, hence
  // 'ule_name.cpp'. The total is 100 + 1500.
  EXPECT_EQ(log.Read(), std::string(kDashes) + "\nMemory Leak from file 'terrain.cpp', Line 42, size 100" +
                            "\nMemory Leak from file 'ule_name.cpp', Line 1,234, size 1,500" +
                            "\nTotal memory leaked 1,600 bytes");
  // Reporting does not free anything, so the two blocks are still live and are released here.
  MemTrackFree(a, "x.cpp", 10);
  MemTrackFree(b, "x.cpp", 11);
  EXPECT_EQ(MemTrackLiveCount(), 0u);
}

TEST(MemTrackTest, UntrackedFreeIsLoggedAndStillFreed) {
  cdv_test::LogCapture log;
  LogStart();
  void* plain = std::malloc(32);
  MemTrackFree(plain, "screens/panel.cpp", 77);  // the leak checker would catch a missed free
  MemTrackFree(nullptr, "screens/panel.cpp", 78);
  // One record for two calls: freeing null is silent. The path is printed whole here, unlike in
  // the leak report.
  EXPECT_EQ(log.Read(), std::string(kDashes) + "\nDeleting untracked memory - File 'screens/panel.cpp', Line 77");
}

}  // namespace

// Streams through the SDL backend: each operation reaches the stream's own
// callbacks through SDL's read/write stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "platform/backend/backend.h"
#include "platform/backend/backend_stream.h"
#include "platform/core/file_slot.h"
#include "tests/support/game_dirs.h"

namespace {

// Counts the calls to each callback. The stream carries a pointer to it as its data, so it must
// outlive the stream.
struct Calls {
  int seek = 0, read = 0, write = 0, close = 0;
};

// Returns the offset unchanged and ignores the origin, so the caller's 7 must come back as 7.
int Seek(BackendStream* s, int offset, int) {
  ++static_cast<Calls*>(BackendStreamData(s))->seek;
  return offset;
}
// Fills size times maxnum bytes but returns the number of items, not of bytes.
int Read(BackendStream* s, void* ptr, int size, int maxnum) {
  ++static_cast<Calls*>(BackendStreamData(s))->read;
  std::memset(ptr, 'r', static_cast<size_t>(size) * maxnum);
  return maxnum;
}
int Write(BackendStream* s, const void*, int, int num) {
  ++static_cast<Calls*>(BackendStreamData(s))->write;
  return num;
}
// The callback itself frees the stream, so the data must be reached first and the stream not used
// after closing.
int Close(BackendStream* s) {
  ++static_cast<Calls*>(BackendStreamData(s))->close;
  BackendStreamFree(s);
  return 0;
}
const BackendStreamCallbacks kCallbacks = {Seek, Read, Write, Close};

TEST(SdlStream, OperationsReachTheCallbacks) {
  ASSERT_STREQ(BackendName(), "sdl");
  Calls calls;
  BackendStream* s = BackendStreamCreate(&kCallbacks, &calls);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(BackendStreamData(s), &calls);
  EXPECT_EQ(BackendStreamSeek(s, 7, SEEK_SET), 7);
  char buf[4];
  EXPECT_EQ(BackendStreamRead(s, buf, 2, 2), 2);
  EXPECT_EQ(buf[3], 'r');
  EXPECT_EQ(BackendStreamWrite(s, buf, 1, 3), 3);
  EXPECT_EQ(BackendStreamClose(s), 0);
  // One call for each of the four operations; an extra call to a callback would raise the sum.
  EXPECT_EQ(calls.seek + calls.read + calls.write + calls.close, 4);
}

TEST(SdlStream, FileSlotsWorkOverSdlStreams) {
  cdv_test::GameDirs dirs;
  FileSlotsInit();
  int s = FileSlotOpen("games/t.gm2", kFileSlotWriteStream, 0, 0);
  ASSERT_GE(s, 0);
  EXPECT_EQ(FileSlotWrite(s, "hello", 5), 5);
  EXPECT_EQ(FileSlotClose(s, 0), 0);
  s = FileSlotOpen("games/t.gm2", kFileSlotReadStream, 0, 0);
  ASSERT_GE(s, 0);
  char buf[8] = {};
  // Asks for 8 bytes where 5 are stored and gets 5; the zeroed buffer ends the string.
  EXPECT_EQ(FileSlotRead(s, buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hello");
  // A stream opened through a file slot refuses to seek.
  EXPECT_EQ(BackendStreamSeek(g_FileSlots[s].stream, 0, SEEK_SET), -1);
  EXPECT_EQ(FileSlotClose(s, 0), 0);
  FileSlotsCloseAll();
}

}  // namespace

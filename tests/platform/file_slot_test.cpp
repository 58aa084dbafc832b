/*
 * Tests the table of file slots, through which files are read, written and kept in memory. The
 * fixture starts the table over a set of game directories and closes it after each test; helpers
 * put files on disk and read them back without the slots, so both sides of a transfer are checked
 * independently. Reads cover plain and gzip files along the search path, writes cover saving
 * through a temporary file, and many tests end by checking that no slot still holds data. Tests
 * that expect the process to stop run that part in a child.
 */
#include "platform/core/file_slot.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_signals.h"
#include "tests/support/game_dirs.h"

namespace {

// Makes each parent directory in turn, starting at index 1 to pass over the root slash. A mkdir
// that fails because the directory exists is ignored, and an old file is replaced.
void WriteFileAt(const std::string& path, const std::string& bytes) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A missing file reads as an empty string, so a comparison with non-empty text also proves that
// the file exists.
std::string ReadFileAt(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string Gzip(const std::string& plain) {
  // The 64 spare bytes cover the gzip header and trailer, which are larger than the zlib wrapper,
  // so one deflate call can finish the stream.
  std::vector<uint8_t> out(compressBound(plain.size()) + 64);
  z_stream z{};
  // Adding 16 to the window bits makes zlib write a gzip wrapper instead of its own.
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = static_cast<uInt>(plain.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  std::string gz(reinterpret_cast<char*>(out.data()), z.total_out);
  deflateEnd(&z);
  return gz;
}

// Unpacks the first gzip member in pieces of 4096 bytes. A stream that is cut short or damaged
// ends the loop with a code other than Z_STREAM_END and returns a marker text, which fails the
// caller's comparison.
std::string Gunzip(const std::string& gz) {
  std::string plain;
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  char buf[4096];
  int rc;
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    plain.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? plain : "<bad gzip>";
}

std::string Pattern(size_t n) {
  std::string s(n, 0);
  // i * 7 alone would repeat every 256 bytes. The i / 251 term shifts the sequence as it goes on,
  // so a block that is lost, repeated or put in the wrong place shows up in a comparison.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// Bytes that deflate cannot shrink much.
std::string NoisyBytes(size_t n) {
  std::string s(n, 0);
  // The xorshift state must not be zero, or it would stay zero. The fixed start gives the same
  // bytes in every run.
  uint32_t x = 2463534242u;
  for (size_t i = 0; i < n; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    s[i] = static_cast<char>(x >> 24);
  }
  return s;
}

// Reads in pieces of 1000 bytes until the slot returns 0 or less. An error therefore looks like an
// early end here, and a caller that cares has to ask FileSlotHasError.
std::string ReadAllFromSlot(int slot) {
  std::string out;
  char buf[1000];
  int32_t n;
  while ((n = FileSlotRead(slot, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
  return out;
}


// Each test gets a newly started table. dirs_ is a member, so it outlives TearDown, and a file
// that is written only when all slots close still has its directory.
class FileSlotTest : public ::testing::Test {
 protected:
  void SetUp() override { FileSlotsInit(); }
  void TearDown() override {
    FileSlotsCloseAll();
    // The option lives in the global configuration and would otherwise carry over into the next
    // test.
    jorv_remove_config("compress");
  }
  void SetCompress(bool on) { jorv_insertconfig("compress", on ? "1" : "0"); }
  cdv_test::GameDirs dirs_{true};
};

TEST_F(FileSlotTest, ReadingGivesTheUncompressedBytesInBothReadModes) {
  const std::string plain = Pattern(70000);
  WriteFileAt(dirs_.Data("games/packed.gm2"), Gzip(plain));
  WriteFileAt(dirs_.Data("games/plain.gm2"), plain);
  for (const char* name : {"games/packed.gm2", "games/plain.gm2"}) {
    SCOPED_TRACE(name);
    int s = FileSlotOpen(name, kFileSlotReadStream, 0, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(ReadAllFromSlot(s), plain);
    EXPECT_EQ(FileSlotClose(s, 0), 0);

    s = FileSlotOpen(name, kFileSlotWholeFile, 0, 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(FileSlotLength(s), plain.size());
    EXPECT_EQ(ReadAllFromSlot(s), plain);
    EXPECT_EQ(FileSlotRead(s, nullptr, 10), 0);  // at the end
    EXPECT_EQ(FileSlotClose(s, 0), 0);
    // A whole file that was read gives up its buffer on closing, unlike a memory file, which is
    // kept.
    EXPECT_FALSE(g_FileSlots[s].holdsData);
  }
}

// The same name in two places shows the order: preferences first, then data, then CD. The last
// case takes the CD away and c.txt is no longer found.
TEST_F(FileSlotTest, FilesAreFoundAlongTheSearchPath) {
  WriteFileAt(dirs_.Prefs("a.txt"), "prefs");
  WriteFileAt(dirs_.Data("a.txt"), "data");
  WriteFileAt(dirs_.Data("b.txt"), "data");
  WriteFileAt(dirs_.Cd("b.txt"), "cd");
  WriteFileAt(dirs_.Cd("c.txt"), "cd");
  struct Case {
    const char* name;
    bool cdSet;
    const char* expect;  // null: not found
  } cases[] = {
      {"a.txt", true, "prefs"}, {"b.txt", true, "data"}, {"c.txt", true, "cd"}, {"c.txt", false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.cdSet ? " with CD" : " without CD"));
    jorv_set_cd_dir(c.cdSet ? dirs_.Cd().c_str() : "");
    for (uint32_t mode : {kFileSlotReadStream, kFileSlotWholeFile}) {
      int s = FileSlotOpen(c.name, mode, 0, 0);
      if (!c.expect) {
        EXPECT_EQ(s, -1);
        continue;
      }
      ASSERT_GE(s, 0);
      EXPECT_EQ(ReadAllFromSlot(s), c.expect);
      FileSlotClose(s, 0);
    }
  }
}

TEST_F(FileSlotTest, WholeFileLengthComesFromTheBytesActuallyRead) {
  const std::string plain = Pattern(5000);
  std::string honest = Gzip(plain);
  // The last four bytes of a gzip file hold the unpacked size in little-endian order. Only they
  // change here, so 10 becomes 0A 00 00 00 while the checksum before them stays right.
  auto withTrailer = [&](uint32_t size) {
    std::string g = honest;
    for (int i = 0; i < 4; ++i) g[g.size() - 4 + i] = static_cast<char>(size >> (8 * i));
    return g;
  };
  struct Case {
    const char* what;
    std::string bytes;
    int32_t length;  // -1: the open fails
  } cases[] = {
      {"honest trailer", honest, 5000},
      {"file of fewer than 8 bytes", "abcdefg", 7},
      {"empty file", "", 0},
      // The trailer names only the last member: the buffer grows past it.
      {"two gzip members", honest + Gzip("tail"), 5004},
      // zlib checks the length itself; a false trailer is a refused file, and a
      // huge one is not allocated first.
      {"trailer too small", withTrailer(10), -1},
      {"trailer far too large", withTrailer(0xFFFFFFF0u), -1},
      {"truncated gzip", honest.substr(0, honest.size() / 2), -1},
      {"corrupt deflate data", std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03\xff\xff\xff\xff", 14) +
                                   std::string(30, '\xff'),
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileAt(dirs_.Data("w.bin"), c.bytes);
    int s = FileSlotOpen("w.bin", kFileSlotWholeFile, 0, 0);
    if (c.length < 0) {
      EXPECT_EQ(s, -1);
      // A failed open must not leave its buffer behind in the table.
      for (const FileSlot& slot : g_FileSlots) EXPECT_FALSE(slot.holdsData);
      continue;
    }
    ASSERT_GE(s, 0);
    EXPECT_EQ(FileSlotLength(s), static_cast<uint32_t>(c.length));
    if (c.length == 5000) {
      EXPECT_EQ(ReadAllFromSlot(s), plain);
    }
    FileSlotClose(s, 0);
  }
}

TEST_F(FileSlotTest, ReadErrorInAStreamFlagsTheSlot) {
  std::string gz = Gzip(Pattern(200000));
  // Inverting 64 bytes in the middle leaves the header whole, so the open succeeds and the damage
  // is met only while reading.
  for (size_t i = gz.size() / 2; i < gz.size() / 2 + 64; ++i) gz[i] = static_cast<char>(~gz[i]);
  WriteFileAt(dirs_.Data("bad.gz"), gz);
  int s = FileSlotOpen("bad.gz", kFileSlotReadStream, 0, 0);
  ASSERT_GE(s, 0);
  std::string got = ReadAllFromSlot(s);
  EXPECT_LT(got.size(), 200000u);
  EXPECT_TRUE(FileSlotHasError(s));
  // The error stays with the slot, so closing reports it even though the file was only read.
  EXPECT_EQ(FileSlotClose(s, 0), -1);
}

TEST_F(FileSlotTest, GzipStreamsCannotSeek) {
  WriteFileAt(dirs_.Data("s.bin"), "abc");
  BackendStream* st = OpenStream("s.bin", "rb");
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(BackendStreamSeek(st, 1, SEEK_SET), -1);
  char buf[4] = {};
  // The refused seek moved nothing: all three bytes are still there, where a seek to 1 would have
  // left two.
  EXPECT_EQ(BackendStreamRead(st, buf, 1, 3), 3);
  EXPECT_EQ(BackendStreamClose(st), 0);
  EXPECT_EQ(OpenStream("missing.bin", "rb"), nullptr);
}

TEST_F(FileSlotTest, MemoryFilesGrowByThirtyPercentOrAtLeast100000) {
  struct Case {
    uint32_t initial, write, capacity;
  } cases[] = {{200000, 250000, 300000}, {2000000, 2000001, 2600000}, {1000, 1001, 101000}, {10, 250000, 300010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    int s = FileSlotOpen("mem", kFileSlotNewMemory, c.initial, 0);
    ASSERT_GE(s, 0);
    std::string bytes = Pattern(c.write);
    EXPECT_EQ(FileSlotWrite(s, bytes.data(), c.write), static_cast<int32_t>(c.write));
    EXPECT_EQ(g_FileSlots[s].capacity, c.capacity);
    EXPECT_EQ(FileSlotLength(s), c.write);
    FileSlotClose(s, 0);
    EXPECT_EQ(g_FileSlots[s].capacity, c.write);  // shrunk to its length
    // Closing keeps a memory file, so it has to be released before the next case uses the same
    // name.
    FileSlotRelease(s);
  }
}

// Writes 123456 bytes in pieces of 10000, the last being 3456, in both write modes with and
// without compression. The mode number goes into the file name, so the four files stand side by
// side for the directory check at the end.
TEST_F(FileSlotTest, WrittenFilesArePlainOrGzipByTheCompressOption) {
  const std::string bytes = Pattern(123456);
  for (bool compress : {false, true}) {
    for (uint32_t mode : {kFileSlotWriteStream, kFileSlotWriteAtClose}) {
      SCOPED_TRACE(std::string(compress ? "gzip" : "plain") + " mode " + std::to_string(mode));
      SetCompress(compress);
      std::string name = "new/dir/m" + std::to_string(mode) + (compress ? ".gz" : ".raw");
      int s = FileSlotOpen(name.c_str(), mode, 1000, 0);
      ASSERT_GE(s, 0);
      for (size_t at = 0; at < bytes.size(); at += 10000) {
        size_t n = std::min<size_t>(10000, bytes.size() - at);
        FileSlotWrite(s, bytes.data() + at, static_cast<uint32_t>(n));
      }
      EXPECT_FALSE(FileExists(dirs_.Prefs(name)));  // nothing replaces the target before closing
      EXPECT_EQ(FileSlotClose(s, 0), 0);
      std::string onDisk = ReadFileAt(dirs_.Prefs(name));
      ASSERT_GE(onDisk.size(), 2u);
      // 1F 8B opens every gzip file, and the plain pattern starts with other bytes.
      EXPECT_EQ(onDisk.substr(0, 2) == "\x1f\x8b", compress);
      EXPECT_EQ(compress ? Gunzip(onDisk) : onDisk, bytes);
      // Read back through a slot: the same bytes either way.
      int r = FileSlotOpen(name.c_str(), kFileSlotWholeFile, 0, 0);
      ASSERT_GE(r, 0);
      EXPECT_EQ(ReadAllFromSlot(r), bytes);
      FileSlotClose(r, 0);
    }
  }
  std::vector<std::string> names = cdv::ListDirectory(dirs_.Prefs("new/dir"));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"m0.gz", "m0.raw", "m4.gz", "m4.raw"}));  // no temporary files left
}

TEST_F(FileSlotTest, WrittenFilesTakeTheUsualPermissions) {
  // A fixed mask makes the result independent of the user's own: 0666 without 022 is 0644. The old
  // mask is put back only after the close, when the file is complete.
  mode_t mask = umask(022);
  int s = FileSlotOpen("perm.bin", kFileSlotWriteStream, 0, 0);
  FileSlotWrite(s, "x", 1);
  EXPECT_EQ(FileSlotClose(s, 0), 0);
  umask(mask);
  struct stat st;
  ASSERT_EQ(stat(dirs_.Prefs("perm.bin").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// Closing the table finishes a pending write but drops memory files, even one already closed and
// kept. TearDown closes the table again, so a second call must do no harm.
TEST_F(FileSlotTest, ClosingAllSlotsWritesAnOpenWriteAtCloseFile) {
  int s = FileSlotOpen("autosave.gm2", kFileSlotWriteAtClose, 8, 0);
  FileSlotWrite(s, "pending", 7);
  int kept = FileSlotOpen("Redo", kFileSlotNewMemory, 8, 0);
  FileSlotClose(kept, 0);
  FileSlotsCloseAll();
  EXPECT_EQ(ReadFileAt(dirs_.Prefs("autosave.gm2")), "pending");
  EXPECT_FALSE(g_FileSlotsReady);
  for (const FileSlot& slot : g_FileSlots) EXPECT_FALSE(slot.holdsData);
}

TEST_F(FileSlotTest, KeptMemoryFilesReopenByNameWithoutRegardToCase) {
  int s = FileSlotOpen("Undo", kFileSlotNewMemory, 16, 0);
  ASSERT_GE(s, 0);
  FileSlotWrite(s, "snapshot", 8);
  EXPECT_EQ(FileSlotClose(s, 0), 0);
  // Closed but still holding data is the state in which a memory file waits to be reopened by
  // name.
  EXPECT_TRUE(g_FileSlots[s].holdsData);
  EXPECT_FALSE(g_FileSlots[s].open);

  int r = FileSlotOpen("undo", kFileSlotReopenMemory, 0, 0);
  EXPECT_EQ(r, s);
  EXPECT_EQ(ReadAllFromSlot(r), "snapshot");
  FileSlotClose(r, 0);

  // A new memory file under the same name discards the old contents.
  int n = FileSlotOpen("UNDO", kFileSlotNewMemory, 16, 0);
  // The same slot comes back, so the name never stands in the table twice.
  EXPECT_EQ(n, s);
  FileSlotWrite(n, "new", 3);
  FileSlotClose(n, 0);
  r = FileSlotOpen("Undo", kFileSlotReopenMemory, 0, 0);
  EXPECT_EQ(ReadAllFromSlot(r), "new");
  FileSlotClose(r, 0);

  FileSlotReleaseByName("UNDO");
  EXPECT_FALSE(g_FileSlots[s].holdsData);
}

TEST_F(FileSlotTest, TenSlotsAtMost) {
  std::vector<int> slots;
  for (int i = 0; i < kFileSlotCount; ++i) {
    slots.push_back(FileSlotOpen(("m" + std::to_string(i)).c_str(), kFileSlotNewMemory, 10, 0));
    // The lowest free slot is taken first, which is also why slot 4 is the answer after its
    // release.
    EXPECT_EQ(slots.back(), i);
  }
  EXPECT_EQ(FileSlotOpen("one more", kFileSlotNewMemory, 10, 0), -1);
  FileSlotClose(slots[4], 0);  // kept: still taken
  EXPECT_EQ(FileSlotOpen("one more", kFileSlotNewMemory, 10, 0), -1);
  FileSlotRelease(slots[4]);
  EXPECT_EQ(FileSlotOpen("one more", kFileSlotNewMemory, 10, 0), 4);
}

TEST_F(FileSlotTest, MissingFileWithoutTheFatalFlagLeavesTheSlotFree) {
  for (uint32_t mode : {kFileSlotReadStream, kFileSlotWholeFile}) {
    EXPECT_EQ(FileSlotOpen("nowhere.gm2", mode, 0, 0), -1);
    // Slots are few, so each one lost to a missing file would bring the table nearer to refusing
    // every open.
    for (const FileSlot& s : g_FileSlots) EXPECT_FALSE(s.holdsData);
  }
}

TEST_F(FileSlotTest, BufferCanBePatchedBeforeClosing) {
  int s = FileSlotOpen("patched.bin", kFileSlotWriteAtClose, 4, 0);
  FileSlotWrite(s, "abcd", 4);
  uint8_t* buf = nullptr;
  uint32_t len = 0;
  // The pointer leads to the slot's own bytes, not a copy, so a change made before the close
  // reaches the file.
  EXPECT_EQ(FileSlotGetBuffer(s, &buf, &len), 1);
  ASSERT_EQ(len, 4u);
  buf[0] = 'X';
  EXPECT_EQ(FileSlotClose(s, 0), 0);
  EXPECT_EQ(ReadFileAt(dirs_.Prefs("patched.bin")), "Xbcd");
}

// Only a whole path part of two dots is refused, so "a..b" and "..a/b" pass. Absolute paths, empty
// names, control characters and 0x7F are refused, while bytes above that, such as 0xE9, are
// accepted.
TEST(FileNames, OneCheckForNamesThatAreWrittenOrComeFromOutside) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {
      {"games/a.gm2", true}, {"./data/cdv.pk2", true}, {"a..b", true}, {"..a/b", true},
      {"\xe9t\xe9.gm2", true}, {"", false}, {"/etc/passwd", false}, {"..", false}, {"../x", false},
      {"games/../../x", false}, {"games/..", false}, {"a\nb", false}, {"tab\there", false}, {"del\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(FileNameIsSafe(c.name), c.ok) << c.name;
  EXPECT_FALSE(FileNameIsSafe(nullptr));
}

TEST_F(FileSlotTest, RefusedNamesAreNeverWritten) {
  EXPECT_EQ(OpenStream("../escape.bin", "wb"), nullptr);
  EXPECT_EQ(OpenStream("", "wb"), nullptr);
  // Write-at-close mode refuses the name at the open, before any data is taken, and returns -1
  // without stopping.
  EXPECT_EQ(FileSlotOpen("../escape.bin", kFileSlotWriteAtClose, 10, 0), -1);
  EXPECT_FALSE(FileExists(dirs_.Prefs("../escape.bin")));
  for (const FileSlot& s : g_FileSlots) EXPECT_FALSE(s.holdsData);
}

TEST_F(FileSlotTest, DirectoryThatCannotBeMadeFailsTheWrite) {
  // A plain file stands where the directory would go, so making the directory fails. Opening still
  // succeeds because this mode does not need the directory until the close.
  WriteFileAt(dirs_.Prefs("blocker"), "a file, not a directory");
  int s = FileSlotOpen("blocker/inside.bin", kFileSlotWriteAtClose, 10, 0);
  ASSERT_GE(s, 0);
  FileSlotWrite(s, "x", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(FileSlotClose(s, 0), -1);
  std::string err = testing::internal::GetCapturedStderr();
  // rfind from position 0 matches only at the start, so the warning must be the first thing
  // printed.
  EXPECT_EQ(err.rfind("Warning: Unable to create directory!\n", 0), 0u) << err;
}

// Writes beyond a small file-size limit fail as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The default action of SIGXFSZ ends the process. Ignored, it lets the write return an error
    // instead. It stays ignored after this object is gone.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lim = old_;
    // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the soft
    // one again without special rights.
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  rlimit old_;
};

TEST_F(FileSlotTest, AFailedSaveKeepsTheOldFileAndReportsFailure) {
  const std::string old = "the old saved game";
  // The bytes must stay well above the limit of 4096 even when packed; a regular pattern might
  // shrink below it and the save would succeed.
  const std::string big = NoisyBytes(300000);
  for (bool compress : {false, true}) {
    for (uint32_t mode : {kFileSlotWriteStream, kFileSlotWriteAtClose}) {
      SCOPED_TRACE(std::string(compress ? "gzip" : "plain") + " mode " + std::to_string(mode));
      SetCompress(compress);
      WriteFileAt(dirs_.Prefs("games/save.gm2"), old);
      int s;
      int rc;
      {
        // The limit ends with this block, before the next round writes its old file again. s and
        // rc are declared outside so that the checks can use them.
        FileSizeLimit limit(4096);
        s = FileSlotOpen("games/save.gm2", mode, 1000, 0);
        ASSERT_GE(s, 0);
        for (size_t at = 0; at < big.size(); at += 30000) FileSlotWrite(s, big.data() + at, 30000);
        rc = FileSlotClose(s, 0);
      }
      EXPECT_EQ(rc, -1);
      EXPECT_EQ(ReadFileAt(dirs_.Prefs("games/save.gm2")), old);
      // The old file must be the only entry, so the unfinished temporary file has been removed
      // too.
      EXPECT_EQ(cdv::ListDirectory(dirs_.Prefs("games")), std::vector<std::string>{"save.gm2"});
      EXPECT_FALSE(g_FileSlots[s].holdsData);
    }
  }
}

// The game's own signal set-up makes a save past the file-size limit fail like
// a full disk instead of killing the process halfway.
TEST_F(FileSlotTest, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  const std::string old = "the old saved game";
  WriteFileAt(dirs_.Prefs("games/save.gm2"), old);
  const std::string big = NoisyBytes(100000);
  // The child takes the lowered limit and the handlers with it when it exits. It first restores
  // the default action, since an earlier FileSizeLimit may have left the signal ignored, and then
  // relies on the game's set-up alone. It exits with 0 only if the close failed, no temporary
  // remains and the old file is unchanged; a death by signal fails the test as well.
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_DFL);
        jorv_install_signal_handlers();
        rlimit lim;
        getrlimit(RLIMIT_FSIZE, &lim);
        lim.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &lim);
        int s = FileSlotOpen("games/save.gm2", kFileSlotWriteAtClose, 1000, 0);
        FileSlotWrite(s, big.data(), static_cast<uint32_t>(big.size()));
        bool failed = FileSlotClose(s, 0) == -1;
        bool clean = cdv::ListDirectory(dirs_.Prefs("games")) == std::vector<std::string>{"save.gm2"};
        std::exit(failed && clean && ReadFileAt(dirs_.Prefs("games/save.gm2")) == old ? 0 : 3);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(FileSlotTest, TheNextSaveRemovesTemporariesLeftByAKilledOne) {
  const std::string dead = ".save.gm2.999999999.0.tmp";  // no process has this id
  // The parent process is alive during the test but is not the one saving, so its temporary must
  // be treated as a save under way.
  const std::string live = ".save.gm2." + std::to_string(getppid()) + ".7.tmp";
  WriteFileAt(dirs_.Prefs("games/" + dead), "half a save");
  WriteFileAt(dirs_.Prefs("games/" + live), "a save under way");
  WriteFileAt(dirs_.Prefs("games/.other.gm2.999999999.0.tmp"), "another file's");
  int s = FileSlotOpen("games/save.gm2", kFileSlotWriteAtClose, 16, 0);
  FileSlotWrite(s, "new", 3);
  ASSERT_EQ(FileSlotClose(s, 0), 0);
  std::vector<std::string> names = cdv::ListDirectory(dirs_.Prefs("games"));
  std::sort(names.begin(), names.end());
  // The temporary of save.gm2 with the dead process id is gone. The live one stays, and so does
  // the dead one of other.gm2, because a save clears only temporaries of its own target.
  EXPECT_EQ(names, (std::vector<std::string>{".other.gm2.999999999.0.tmp", live, "save.gm2"}));
}

TEST_F(FileSlotTest, FatalStops) {
  // The exit checks match standard error only, so dup2 sends the child's standard output there and
  // messages on either are seen.
  EXPECT_EXIT((dup2(2, 1), FileSlotOpen("nowhere.lng", kFileSlotWholeFile, 0, 1)), ::testing::ExitedWithCode(1),
              "Fatal Error: Could not open file 'nowhere.lng': missing");
  // A FIFO in place of a file is refused at once, by its full path.
  ASSERT_EQ(mkfifo(dirs_.Prefs("fifo.lng").c_str(), 0644), 0);
  EXPECT_EXIT((dup2(2, 1), FileSlotOpen("fifo.lng", kFileSlotWholeFile, 0, 1)), ::testing::ExitedWithCode(1),
              "Could not open file '.*/fifo\\.lng': not a regular file");
  // Without the fatal flag the same FIFO is an ordinary failed open. Waiting for a writer would
  // hang the test here.
  EXPECT_EQ(FileSlotOpen("fifo.lng", kFileSlotReadStream, 0, 0), -1);
  EXPECT_EXIT((dup2(2, 1), FileSlotOpen("nowhere.gm2", kFileSlotReadStream, 0, 1)), ::testing::ExitedWithCode(1),
              "Could not open file 'nowhere.gm2'");
  // Reopening a memory file that does not exist stops the program even with the fatal flag at 0.
  EXPECT_EXIT((dup2(2, 1), FileSlotOpen("Redo", kFileSlotReopenMemory, 0, 0)), ::testing::ExitedWithCode(1),
              "Could not open file 'Redo'");
  // A refused name also stops the program in this mode without the flag, whereas write-at-close
  // mode returns -1.
  EXPECT_EXIT((dup2(2, 1), FileSlotOpen("../out.gm2", kFileSlotWriteStream, 0, 0)), ::testing::ExitedWithCode(1),
              "Could not open file '../out.gm2'");
  // Here the flag is given to the close, where this mode first meets the missing directory. With 0
  // the same failure only returns -1.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        WriteFileAt(dirs_.Prefs("blocker"), "x");
        int s = FileSlotOpen("blocker/x", kFileSlotWriteAtClose, 1, 0);
        FileSlotClose(s, 1);
      },
      ::testing::ExitedWithCode(1), "Could not open file 'blocker/x'");
}

}  // namespace

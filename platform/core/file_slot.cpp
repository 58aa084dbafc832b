// File streams (plain and gzip) and the ten file slots.
#include "platform/core/file_slot.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/files.h"
#include "platform/core/byteorder.h"
#include "platform/core/fatal_stop.h"
#include "platform/core/strutil.h"
#include "platform/port/jorv_config.h"
#include "platform/port/jorv_paths.h"

// Serves files through numbered slots that hold either a stream or a memory buffer, depending on
// the open mode. Reads search the preferences, data and CD directories in turn; writes go to a
// pending file that replaces its target only once complete. A failure is remembered in the stream
// and the slot and comes out at the latest when FileSlotClose returns. Closing a new memory file
// keeps its contents in the slot, so it can be reopened by name until it is released.
FileSlot g_FileSlots[kFileSlotCount];
bool g_FileSlotsReady = false;

namespace {

// ---- paths ----------------------------------------------------------------

std::string JoinPath(const char* dir, const char* name) { return std::string(dir) + "/" + name; }

// ---- streams ----------------------------------------------------------------

// Private word of every stream this module makes. What it still holds when it
// goes (after a failed set-up) is closed, and an unfinished write dropped.
struct FileStream {
  // Reading uses gz even for uncompressed files, which zlib passes through as they are; fp serves
  // only uncompressed writing.
  gzFile gz = nullptr;
  FILE* fp = nullptr;
  bool failed = false;
  // Tells GzStreamClose whether there is a pending file to commit or drop.
  bool writing = false;
  int error = 0;  // errno of the first failure, when the system gave one
  cdv::PendingFile pending;  // writing: becomes the target once complete

  FileStream() = default;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;
  ~FileStream() {
    if (gz) gzclose(gz);
    if (fp) std::fclose(fp);
  }
};

FileStream* StreamOf(BackendStream* s) { return static_cast<FileStream*>(BackendStreamData(s)); }

// Why the last write to disk failed (errno), for the player's message.
int g_LastWriteError = 0;

// Marks the stream failed, keeping the errno of its first failure.
void StreamFail(FileStream* fs) {
  if (!fs->failed || !fs->error) fs->error = errno;
  fs->failed = true;
}

// Size times count as a byte count, or -1 when it does not fit an int.
int ByteCount(int size, int count) {
  if (size < 0 || count < 0) return -1;
  // The product of two ints fits long long, so it can be compared with INT_MAX without
  // overflowing.
  long long n = static_cast<long long>(size) * count;
  return n > INT_MAX ? -1 : static_cast<int>(n);
}

// Completes a written file: synced and renamed over the target, or dropped
// when anything failed. 0 or -1.
int FinishWrite(FileStream* fs, bool closedOk) {
  if (!closedOk || fs->failed) {
    // Without an errno the player is told of a general I/O error (EIO).
    g_LastWriteError = fs->error ? fs->error : EIO;
    fs->pending.Abandon();
    return -1;
  }
  if (fs->pending.Commit()) return 0;
  g_LastWriteError = fs->pending.Error() ? fs->pending.Error() : EIO;
  return -1;
}

int GzStreamSeek(BackendStream*, int, int) { return -1; }

int GzStreamRead(BackendStream* s, void* ptr, int size, int maxnum) {
  FileStream* fs = StreamOf(s);
  int n = ByteCount(size, maxnum);
  if (n < 0) {
    fs->failed = true;
    return 0;
  }
  int got = gzread(fs->gz, ptr, static_cast<unsigned>(n));
  if (got < 0) {
    fs->failed = true;
    return 0;
  }
  // This is a byte count, not an item count; the slots pass size 1, for which the two agree.
  return got;
}

int GzStreamWrite(BackendStream* s, const void* ptr, int size, int num) {
  FileStream* fs = StreamOf(s);
  int n = ByteCount(size, num);
  if (n <= 0) {
    if (n < 0) fs->failed = true;
    return 0;
  }
  // zlib can fail without setting errno; clearing it keeps a stale value from being recorded as
  // the reason.
  errno = 0;
  int put = gzwrite(fs->gz, ptr, static_cast<unsigned>(n));
  if (put != n) StreamFail(fs);
  return put;
}

int GzStreamClose(BackendStream* s) {
  FileStream* fs = StreamOf(s);
  errno = 0;
  // Closing a written file flushes the last compressed data, so errors can first show here. For a
  // read it also reports a stream that broke off midway.
  bool closedOk = gzclose(fs->gz) == Z_OK;
  if (!closedOk && !fs->error) fs->error = errno;
  // Cleared so that the FileStream destructor does not close it a second time.
  fs->gz = nullptr;
  int rc = 0;
  if (fs->writing)
    rc = FinishWrite(fs, closedOk);
  else if (!closedOk || fs->failed)
    rc = -1;
  delete fs;
  BackendStreamFree(s);
  return rc;
}

int PlainStreamSeek(BackendStream* s, int offset, int whence) {
  FileStream* fs = StreamOf(s);
  if (std::fseek(fs->fp, offset, whence) != 0) return -1;
  long pos = std::ftell(fs->fp);
  // A position beyond int cannot be returned, so it counts as a failure; a failed ftell is already
  // -1.
  return pos > INT_MAX ? -1 : static_cast<int>(pos);
}

int PlainStreamRead(BackendStream* s, void* ptr, int size, int maxnum) {
  FileStream* fs = StreamOf(s);
  if (size <= 0 || maxnum <= 0) return 0;
  size_t got = std::fread(ptr, static_cast<size_t>(size), static_cast<size_t>(maxnum), fs->fp);
  // A short read at the end of the file is normal; only a stream error marks a failure.
  if (got < static_cast<size_t>(maxnum) && std::ferror(fs->fp)) fs->failed = true;
  return static_cast<int>(got);
}

int PlainStreamWrite(BackendStream* s, const void* ptr, int size, int num) {
  FileStream* fs = StreamOf(s);
  if (size <= 0 || num <= 0) return 0;
  size_t put = std::fwrite(ptr, static_cast<size_t>(size), static_cast<size_t>(num), fs->fp);
  if (put != static_cast<size_t>(num)) StreamFail(fs);
  return static_cast<int>(put);
}

int PlainStreamClose(BackendStream* s) {
  FileStream* fs = StreamOf(s);
  // Flushed separately so that the errno of a failed write is caught before fclose can replace it.
  bool closedOk = std::fflush(fs->fp) == 0;
  if (!closedOk && !fs->error) fs->error = errno;
  if (std::fclose(fs->fp) != 0) {
    if (closedOk && !fs->error) fs->error = errno;
    closedOk = false;
  }
  fs->fp = nullptr;
  // Runs after fclose, because the data must have left stdio's buffer before the pending file is
  // synced and renamed.
  int rc = FinishWrite(fs, closedOk);
  delete fs;
  BackendStreamFree(s);
  return rc;
}

const BackendStreamCallbacks kGzStreamCallbacks = {GzStreamSeek, GzStreamRead, GzStreamWrite, GzStreamClose};
const BackendStreamCallbacks kPlainStreamCallbacks = {PlainStreamSeek, PlainStreamRead, PlainStreamWrite,
                                                      PlainStreamClose};

BackendStream* OpenWriteStream(const char* name, bool compress) {
  if (!FileNameIsSafe(name)) return nullptr;
  std::string path = JoinPath(jorv_prefs_dir(), name);
  // A name may contain subfolders, which need not exist yet.
  if (!cdv::MakeParentDirs(path.c_str())) {
    g_LastWriteError = errno;
    return nullptr;
  }
  auto fs = std::make_unique<FileStream>();
  fs->writing = true;
  if (!fs->pending.Open(path)) {
    g_LastWriteError = fs->pending.Error();
    return nullptr;
  }
  // The stream writes through a second descriptor; the pending file keeps its
  // own to sync the data before the rename.
  cdv::UniqueFd fd(dup(fs->pending.Fd()));
  if (!fd) {
    g_LastWriteError = errno;
    return nullptr;
  }
  if (compress) {
    fs->gz = gzdopen(fd.Get(), "wb");
    if (!fs->gz) {
      g_LastWriteError = ENOMEM;
      return nullptr;
    }
  } else {
    fs->fp = fdopen(fd.Get(), "wb");
    if (!fs->fp) {
      g_LastWriteError = errno;
      return nullptr;
    }
  }
  // gzdopen and fdopen take over the descriptor only when they succeed; until then fd closes it on
  // the early returns.
  fd.Release();
  BackendStream* s = BackendStreamCreate(compress ? &kGzStreamCallbacks : &kPlainStreamCallbacks, fs.get());
  // The new stream now owns fs. If none was made, fs closes the handle and drops the pending file.
  if (s) fs.release();
  return s;
}

// Takes over fd, a file opened for reading: gzip is decompressed, anything
// else read as it stands.
BackendStream* ReadStreamOn(cdv::UniqueFd fd, const char* mode) {
  auto fs = std::make_unique<FileStream>();
  fs->gz = gzdopen(fd.Get(), mode);
  if (!fs->gz) return nullptr;
  fd.Release();
  BackendStream* s = BackendStreamCreate(&kGzStreamCallbacks, fs.get());
  if (s) fs.release();
  return s;
}

BackendStream* OpenReadStream(const char* name, const char* mode) {
  cdv::UniqueFd fd(OpenAlongSearchPath(name));
  return fd ? ReadStreamOn(std::move(fd), mode) : nullptr;
}

bool StreamFailed(BackendStream* s) { return s && StreamOf(s)->failed; }

// ---- slots --------------------------------------------------------------------

bool ValidSlot(int slot) { return slot >= 0 && slot < kFileSlotCount; }

void FreeSlotData(FileSlot& fsl) {
  std::free(fsl.buffer);
  std::free(fsl.name);
  // Zeroing the slot marks it free. The stream pointer is only forgotten, so a stream must be
  // closed before this.
  std::memset(&fsl, 0, sizeof fsl);
}

// Reads a whole file from fd: gzip is decompressed, anything else read as it
// stands, no more than maxBytes either way. The gzip trailer's size only
// sizes the first buffer. Returns the buffer (malloc) and its length, or null
// with the errno that says why: EFBIG larger than maxBytes, EBADMSG a damaged
// gzip stream (its data, check sum or length), else EIO or ENOMEM.
cdv::MallocPtr<uint8_t> ReadWholeFile(cdv::UniqueFd fd, uint32_t maxBytes, uint32_t* lengthOut, uint32_t* capacityOut,
                                      int* error) {
  *error = EIO;
  struct stat st;
  if (fstat(fd.Get(), &st) != 0) return nullptr;
  uint64_t fileSize = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0;
  uint8_t head[8];
  // pread leaves the file offset alone.
  ssize_t got = pread(fd.Get(), head, 8, 0);
  uint64_t hint = fileSize;
  bool gzip = got == 8 && head[0] == 0x1F && head[1] == 0x8B;
  if (gzip) {
    uint8_t trailer[4];
    // A gzip file ends with its uncompressed length in four little-endian bytes, modulo 2^32, so
    // it can only be a hint.
    hint = pread(fd.Get(), trailer, 4, static_cast<off_t>(fileSize - 4)) == 4 ? cdv::ReadLE32(trailer) : 0;
    // Deflate cannot expand data by more than about 1032 to 1.
    if (hint > fileSize * 1032 + 1024) hint = fileSize * 4;
  }
  if (hint > maxBytes) {
    // A plain file's size is exact, so it is refused before reading. A gzip hint may be wrong, so
    // it is only clipped and the loop below decides.
    if (!gzip) {
      *error = EFBIG;
      return nullptr;
    }
    hint = maxBytes;
  }
  if (lseek(fd.Get(), 0, SEEK_SET) != 0) return nullptr;
  gzFile gz = gzdopen(fd.Get(), "rb");
  if (!gz) return nullptr;
  fd.Release();
  // An empty file still gets one byte, because malloc(0) may return null and would look like a
  // lack of memory.
  uint32_t cap = hint ? static_cast<uint32_t>(hint) : 1;
  uint32_t len = 0;
  cdv::MallocPtr<uint8_t> buf(static_cast<uint8_t*>(std::malloc(cap)));
  bool ok = buf != nullptr;
  if (!ok) *error = ENOMEM;
  while (ok) {
    if (len == cap) {
      // Full: a one-byte probe tells the end from more data.
      uint8_t probe;
      // With a right hint the first buffer is filled exactly, and this probe finds the end without
      // growing it. A file of exactly maxBytes is accepted too, as the probe comes before the
      // limit test.
      int n = gzread(gz, &probe, 1);
      if (n <= 0) {
        ok = n == 0;
        if (!ok) *error = EBADMSG;
        break;
      }
      if (cap >= maxBytes) {
        // Inflation stops here: nothing this large is read.
        *error = EFBIG;
        ok = false;
        break;
      }
      // Doubles with a floor of 4096 and maxBytes as ceiling: 3000 becomes 6000, 1000 becomes
      // 4096. Comparing with half the limit keeps the doubling from overflowing.
      uint32_t grown = cap < maxBytes / 2 ? cap * 2 : maxBytes;
      if (grown < 4096) grown = 4096;
      if (grown > maxBytes) grown = maxBytes;
      uint8_t* bigger = static_cast<uint8_t*>(std::realloc(buf.get(), grown));
      if (!bigger) {
        *error = ENOMEM;
        ok = false;
        break;
      }
      // realloc has already dealt with the old block, so it must be given up before reset, which
      // would otherwise free it again.
      buf.release();
      buf.reset(bigger);
      cap = grown;
      // The probe took this byte out of the stream, so it is stored before reading goes on.
      buf.get()[len++] = probe;
      continue;
    }
    uint32_t want = cap - len;
    // gzread returns its count as an int, so one request stays well within that range.
    if (want > (1u << 30)) want = 1u << 30;
    int n = gzread(gz, buf.get() + len, want);
    if (n < 0) {
      *error = EBADMSG;
      ok = false;
    }
    if (n <= 0) break;
    len += static_cast<uint32_t>(n);
  }
  // The stream's check sum and length are tested at its end.
  if (gzclose(gz) != Z_OK && ok) {
    *error = EBADMSG;
    ok = false;
  }
  if (!ok) return nullptr;
  *lengthOut = len;
  *capacityOut = cap;
  return buf;
}

// The directories a read searches, in order (null: no CD).
std::array<const char*, 3> SearchDirs() {
  // The order lets a file in the preferences directory take the place of one with the same name in
  // the data or CD directory.
  return {jorv_prefs_dir(), jorv_data_dir(), jorv_has_cd_dir() ? jorv_cd_dir() : nullptr};
}

// A failed open or close: the fatal stop when asked (it may return while the
// program is already shutting down).
int Refuse(const char* name, int fatal) {
  if (fatal) FatalFileError(name);
  return -1;
}

// A read that found no usable file: the fatal stop saying which and why.
int RefuseSearch(const char* name, const FileSearch& found, int fatal) {
  if (fatal) FatalSearchFailure(name, found);
  return -1;
}

}  // namespace

int OpenAlongSearchPath(const char* name, FileSearch* found) {
  FileSearch search;
  int fd = -1;
  for (const char* dir : SearchDirs()) {
    if (!dir) continue;
    std::string path = JoinPath(dir, name);
    fd = cdv::OpenRegularFile(path.c_str());
    if (fd >= 0) {
      // Success wipes out an earlier failure: a file unreadable in one directory but good in the
      // next is simply opened.
      search.path = path;
      search.error = 0;
      break;
    }
    // The first file that is there but unusable is the one to report.
    if (errno != ENOENT && errno != ENOTDIR && search.error == ENOENT) {
      search.path = path;
      search.error = errno;
    }
  }
  if (found) *found = search;
  return fd;
}

void FatalSearchFailure(const char* name, const FileSearch& found) {
  if (found.error == ENOENT || found.path.empty()) {
    // Missing everywhere: each directory searched is named, in order.
    std::string problem = std::string(cdv::FileProblemText(ENOENT)) + "; looked in";
    const char* separator = " ";
    for (const char* dir : SearchDirs())
      if (dir) {
        // The separator starts as a space and becomes a comma, giving "looked in A, B".
        problem += separator;
        problem += dir;
        separator = ", ";
      }
    FatalFileProblem(name, problem.c_str());
  } else
    FatalFileProblem(found.path.c_str(), cdv::FileProblemText(found.error));
}

bool FileNameIsSafe(const char* name) {
  if (!name || !*name || name[0] == '/') return false;
  // Compared as unsigned, so bytes from 128 up, as in accented names, are accepted.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p)
    if (*p < 32 || *p == 127) return false;
  for (const char* c = name; *c;) {
    const char* end = std::strchr(c, '/');
    size_t len = end ? static_cast<size_t>(end - c) : std::strlen(c);
    // Only a whole path component of two dots is refused: "a/../b" fails, "a..b" passes.
    if (len == 2 && c[0] == '.' && c[1] == '.') return false;
    if (!end) break;
    c = end + 1;
  }
  return true;
}

BackendStream* OpenStream(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  // Anything not starting with 'w' is a read. Compression applies to writing alone, since reading
  // detects gzip by itself.
  if (mode[0] == 'w') return OpenWriteStream(name, jorv_get_config_bool("compress") != 0);
  return OpenReadStream(name, mode);
}

void FileSlotsInit() {
  // Clears without freeing, so it must run only while the slots hold nothing.
  for (FileSlot& s : g_FileSlots) std::memset(&s, 0, sizeof s);
  g_FileSlotsReady = true;
}

void FileSlotsCloseAll() {
  if (!g_FileSlotsReady) return;
  for (int i = 0; i < kFileSlotCount; ++i) FileSlotRelease(i);
  // The next FileSlotOpen sets the table up again.
  g_FileSlotsReady = false;
}

int FileSlotOpen(const char* name, uint32_t mode, uint32_t initialSize, int fatal, FileSearch* why) {
  FileSearch ignored;
  FileSearch& found = why ? *why : ignored;
  // Reset so that a caller's record from an earlier search is not mistaken for this one's.
  found = FileSearch();
  if (!g_FileSlotsReady) FileSlotsInit();
  if (!name || mode > kFileSlotWholeFile) return -1;
  int slot = -1;
  if (mode == kFileSlotNewMemory || mode == kFileSlotReopenMemory) {
    for (int i = 0; i < kFileSlotCount; ++i) {
      FileSlot& s = g_FileSlots[i];
      // Memory files are found by name, ignoring case, whether or not they are still open.
      if (s.holdsData && (s.mode == kFileSlotNewMemory || s.mode == kFileSlotReopenMemory) && s.name &&
          strcasecmp(s.name, name) == 0) {
        if (mode == kFileSlotReopenMemory) {
          // Reopening rewinds to the start and keeps the contents; the slot number stays the same.
          s.position = 0;
          s.open = 1;
          return i;
        }
        // A new memory file replaces an older one of the same name and takes over its slot.
        FileSlotRelease(i);
        slot = i;
        break;
      }
    }
    if (mode == kFileSlotReopenMemory) {
      // A missing memory file is fatal whatever `fatal` says; the return is reached only during a
      // shutdown.
      FatalFileError(name);
      return -1;
    }
  }
  // The file is not created until the close, so a bad name is refused now, before any data is
  // collected.
  if (mode == kFileSlotWriteAtClose && !FileNameIsSafe(name)) return Refuse(name, fatal);
  if (slot < 0) {
    // Tests holdsData rather than open, because a closed memory file still occupies its slot.
    for (int i = 0; i < kFileSlotCount && slot < 0; ++i)
      if (!g_FileSlots[i].holdsData) slot = i;
    if (slot < 0) return -1;
  }

  // Everything the slot will hold is made first and owned here, so that a
  // failure leaves the slot free with nothing to undo.
  cdv::MallocPtr<char> nameCopy(strdup(name));
  cdv::MallocPtr<uint8_t> buffer;
  BackendStream* stream = nullptr;
  uint32_t length = 0, capacity = 0;
  if (!nameCopy) return Refuse(name, fatal);
  switch (mode) {
    case kFileSlotWriteStream:
      stream = OpenStream(name, "wb");
      if (!stream) {
        FatalFileError(name);
        return -1;
      }
      break;
    case kFileSlotNewMemory:
    case kFileSlotWriteAtClose:
      buffer.reset(static_cast<uint8_t*>(std::malloc(initialSize ? initialSize : 1)));
      if (!buffer) return Refuse(name, fatal);
      capacity = initialSize;
      break;
    case kFileSlotReadStream:
    case kFileSlotWholeFile: {
      cdv::UniqueFd fd(OpenAlongSearchPath(name, &found));
      if (!fd) return RefuseSearch(name, found, fatal);
      if (mode == kFileSlotReadStream) {
        stream = ReadStreamOn(std::move(fd), "rb");
        if (!stream) return Refuse(name, fatal);
      } else {
        // For a whole file initialSize is a size limit, not a buffer size; 0 means the general
        // maximum.
        const uint32_t limit = initialSize && initialSize < kWholeFileMaxBytes ? initialSize : kWholeFileMaxBytes;
        buffer = ReadWholeFile(std::move(fd), limit, &length, &capacity, &found.error);
        if (!buffer) return RefuseSearch(name, found, fatal);
      }
      break;
    }
  }

  FileSlot& s = g_FileSlots[slot];
  // Also sets the position to 0 and clears the failure flag. Nothing below can fail, so the slot
  // is filled in completely.
  std::memset(&s, 0, sizeof s);
  s.holdsData = 1;
  s.open = 1;
  s.mode = mode;
  s.name = nameCopy.release();
  s.buffer = buffer.release();
  s.stream = stream;
  s.length = length;
  s.capacity = capacity;
  return slot;
}

int32_t FileSlotWrite(int slot, const void* source, uint32_t n) {
  if (!ValidSlot(slot)) return -1;
  FileSlot& s = g_FileSlots[slot];
  if (!s.holdsData) return -1;
  switch (s.mode) {
    case kFileSlotWriteStream: {
      if (n > INT_MAX) {
        s.failed = true;
        return 0;
      }
      int put = BackendStreamWrite(s.stream, source, 1, static_cast<int>(n));
      if (put != static_cast<int>(n) || StreamFailed(s.stream)) s.failed = true;
      return put;
    }
    case kFileSlotNewMemory:
    case kFileSlotWriteAtClose: {
      // Counted from the length, not the position: a reopened file written from its start may get
      // more room than it needs, but not less.
      uint64_t end = static_cast<uint64_t>(s.length) + n;
      if (end > kMemoryFileMaxBytes) {
        s.failed = true;
        return 0;
      }
      if (end > s.capacity) {
        uint64_t cap = s.capacity;
        // Grows by about 30 percent, at least 100000 bytes a step: from 100000, reaching 250000
        // takes two steps and gives 300000.
        while (end > cap) {
          uint64_t step = static_cast<uint64_t>(static_cast<double>(cap) * 0.3);
          if (step < 100000) step = 100000;
          cap += step;
        }
        if (cap > kMemoryFileMaxBytes) cap = kMemoryFileMaxBytes;
        // The old buffer stays until the copy is made, so a failed allocation loses nothing
        // already written.
        uint8_t* bigger = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(cap)));
        if (!bigger) {
          s.failed = true;
          return 0;
        }
        std::memcpy(bigger, s.buffer, s.length);
        std::free(s.buffer);
        s.buffer = bigger;
        s.capacity = static_cast<uint32_t>(cap);
      }
      if (n) std::memcpy(s.buffer + s.position, source, n);
      s.position += n;
      // Overwriting inside the contents leaves the length as it is.
      if (s.position > s.length) s.length = s.position;
      return static_cast<int32_t>(n);
    }
    default:
      return static_cast<int32_t>(n);
  }
}

int32_t FileSlotRead(int slot, void* destination, uint32_t n) {
  if (!ValidSlot(slot)) return 0;
  FileSlot& s = g_FileSlots[slot];
  if (!s.holdsData) return 0;
  if (s.mode == kFileSlotReadStream) {
    if (n > INT_MAX) n = INT_MAX;
    int got = BackendStreamRead(s.stream, destination, 1, static_cast<int>(n));
    if (got < 0 || StreamFailed(s.stream)) {
      s.failed = true;
      if (got < 0) got = 0;
    }
    return got;
  }
  // Also yields 0 for a slot writing to a stream, whose length stays 0 and which has no buffer.
  uint32_t left = s.length > s.position ? s.length - s.position : 0;
  uint32_t k = n < left ? n : left;
  if (k) std::memcpy(destination, s.buffer + s.position, k);
  s.position += k;
  return static_cast<int32_t>(k);
}

int FileSlotLastWriteError() { return g_LastWriteError; }

// Counts bytes held in memory, so it is 0 for a slot that works on a stream.
uint32_t FileSlotLength(int slot) { return ValidSlot(slot) ? g_FileSlots[slot].length : 0; }

// The slot keeps ownership. A write that grows the buffer, or the close, can move or free it, so
// the pointer must be fetched again afterwards.
int FileSlotGetBuffer(int slot, uint8_t** buffer, uint32_t* length) {
  if (!ValidSlot(slot)) return 0;
  *buffer = g_FileSlots[slot].buffer;
  *length = g_FileSlots[slot].length;
  return 1;
}

bool FileSlotHasError(int slot) { return ValidSlot(slot) && g_FileSlots[slot].failed; }

int FileSlotClose(int slot, int fatal) {
  if (!ValidSlot(slot)) return -1;
  FileSlot& s = g_FileSlots[slot];
  if (!s.holdsData) return -1;
  bool ok = !s.failed;
  // Cleared so that FileSlotLastWriteError speaks of this close and not of an earlier file.
  if (s.mode == kFileSlotWriteStream || s.mode == kFileSlotWriteAtClose) g_LastWriteError = 0;
  switch (s.mode) {
    case kFileSlotWriteStream:
    case kFileSlotReadStream:
      if (s.stream) {
        // Must be asked before the close, which frees the stream's private data.
        if (StreamFailed(s.stream)) ok = false;
        if (BackendStreamClose(s.stream) != 0) ok = false;
      }
      s.stream = nullptr;
      s.holdsData = 0;
      break;
    case kFileSlotWriteAtClose:
      // A buffer whose writes already failed is incomplete: keep the old file.
      if (!ok) g_LastWriteError = ENOMEM;
      if (ok) {
        BackendStream* out = OpenStream(s.name, "wb");
        if (!out) {
          ok = false;
        } else {
          if (BackendStreamWrite(out, s.buffer, 1, static_cast<int>(s.length)) != static_cast<int>(s.length))
            ok = false;
          if (StreamFailed(out)) ok = false;  // the close then drops the half-written file
          // Closed even after a failed write, since the close also frees the stream.
          if (BackendStreamClose(out) != 0) ok = false;
        }
      }
      std::free(s.buffer);
      s.buffer = nullptr;
      s.holdsData = 0;
      break;
    case kFileSlotNewMemory:
      // Gives back the spare room but keeps holdsData set, so the contents can be reopened. If the
      // shrink fails, the larger buffer simply stays.
      if (s.length < s.capacity) {
        uint8_t* exact = static_cast<uint8_t*>(std::realloc(s.buffer, s.length ? s.length : 1));
        if (exact) {
          s.buffer = exact;
          s.capacity = s.length;
        }
      }
      break;
    case kFileSlotWholeFile:
      std::free(s.buffer);
      s.buffer = nullptr;
      s.capacity = 0;
      s.holdsData = 0;
      break;
  }
  s.open = 0;
  char name[4096];
  // Copied because FreeSlotData frees the slot's name, which the failure message still needs.
  std::snprintf(name, sizeof name, "%s", s.name ? s.name : "");
  if (!s.holdsData) FreeSlotData(s);
  return ok ? 0 : Refuse(name, fatal);
}

void FileSlotRelease(int slot) {
  if (!ValidSlot(slot)) return;
  FileSlot& s = g_FileSlots[slot];
  // Closing first lets a write reach the disk. After it only a memory file still holds data, which
  // the next line frees.
  if (s.open) FileSlotClose(slot, 1);
  if (s.holdsData) FreeSlotData(s);
}

void FileSlotReleaseByName(const char* name) {
  if (!name) return;
  for (int i = 0; i < kFileSlotCount; ++i) {
    FileSlot& s = g_FileSlots[i];
    if (s.holdsData && s.name && strcasecmp(s.name, name) == 0) FileSlotRelease(i);
  }
}

// Exists means that a regular file could be opened along the search path; the descriptor is closed
// again at once.
bool GameFileExists(const char* name) { return cdv::UniqueFd(OpenAlongSearchPath(name)).Get() >= 0; }

const char* GameFileFolder(const char* fileName) {
  const size_t n = fileName ? std::strlen(fileName) : 0;
  // A P in either of the last two places, in either case, selects "maps": "x.map" goes there,
  // "x.sav" to "games". A null or empty name also gives "games".
  auto p = [&](size_t back) { return n >= back && ToUpperLatin1(static_cast<unsigned char>(fileName[n - back])) == 'P'; };
  return p(1) || p(2) ? "maps" : "games";
}

bool GameFileExists(const char* name, int inFolder, int) {
  if (!name || !FileNameIsSafe(name)) return false;
  if (!inFolder) return GameFileExists(name);
  // The folder is chosen from the name, so the name itself must not carry one.
  if (std::strchr(name, '/')) return false;
  const std::string path = std::string(GameFileFolder(name)) + "/" + name;
  return GameFileExists(path.c_str());
}

// File streams and the ten numbered file slots through which every game file is
// read and written as a block of bytes.
//
// Names are relative. Reads look in the preferences directory, then the
// installation directory, then the CD directory when one is set; writes always
// go to the preferences directory, gzip-compressed while the "compress" option
// is on. Reads go through zlib, so compressed and plain files read alike.
//
// A written file replaces the old one only once it is complete: it is written
// under a temporary name in the same directory, flushed, and renamed over the
// target; a failed write leaves the old file as it was.
#pragma once
#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/backend/backend_stream.h"

enum FileSlotMode : uint32_t {
  kFileSlotWriteStream = 0,    // streamed to a file
  kFileSlotReadStream = 1,     // streamed from a file
  kFileSlotNewMemory = 2,      // memory file kept under its name after closing
  kFileSlotReopenMemory = 3,   // reopens a kept memory file (a request only, never stored)
  kFileSlotWriteAtClose = 4,   // memory file written to disk when the slot closes
  kFileSlotWholeFile = 5,      // a whole file read into memory (decompressed)
};

struct FileSlot {
  uint32_t open;       // from FileSlotOpen to FileSlotClose
  uint32_t holdsData;  // the slot is taken; stays set for a closed kept memory file
  BackendStream* stream;
  uint32_t mode;
  uint32_t capacity;
  uint32_t length;
  uint32_t position;
  uint8_t* buffer;
  char* name;
  bool failed;  // a read, write, flush or close of this slot went wrong
};

constexpr int kFileSlotCount = 10;

// What a search along the read path found: the full path of the file opened,
// or else of the first one that is there but could not be opened (not a
// regular file, unreadable) with its errno; ENOENT when no directory has it.
struct FileSearch {
  std::string path;
  int error = ENOENT;  // 0 once a file is open
};

// Opens name read-only in the first directory of the read search path where
// it opens as a regular file (never waiting on a FIFO or device); -1 when none
// does. Packs and existence checks search the same way.
int OpenAlongSearchPath(const char* name, FileSearch* found = nullptr);
// 1 when the relative name opens for reading under the preferences, the
// installation or the CD directory.
bool GameFileExists(const char* name);
// The folder of a bare game or map file name: "maps" when its last character,
// or the one before it, is 'p' (".mp2", ".map"), else "games".
const char* GameFileFolder(const char* fileName);
// With inFolder clear, the one-argument form; set, name is a bare file name
// looked up in its folder. A name that is not safe is never there. The last
// argument is kept for the callers that pass it and changes nothing.
bool GameFileExists(const char* name, int inFolder, int reserved);

// The fatal stop for a file found by a search that failed: which file (the
// full path when one was there) and what is wrong with it.
void FatalSearchFailure(const char* name, const FileSearch& found);
extern FileSlot g_FileSlots[kFileSlotCount];
extern bool g_FileSlotsReady;

// Whole files larger than this (after decompression) are refused.
constexpr uint32_t kWholeFileMaxBytes = 256u << 20;
// Memory files do not grow past this.
constexpr uint32_t kMemoryFileMaxBytes = 1024u << 20;

// The one test of names that are written or that come from outside (a file, a
// peer, a typed name): refuses an empty name, an absolute one, a ".."
// component and control characters. True when the name may be used.
bool FileNameIsSafe(const char* name);

// mode "rb" or "wb". Null when the file cannot be opened (or, for writing, the
// name is refused or a directory cannot be made).
BackendStream* OpenStream(const char* name, const char* mode);

// Slot 0-9, or -1. The initial size is the first buffer capacity of modes 2
// and 4. With the fatal flag, a file that cannot be opened (modes 1, 4, 5) is a
// fatal stop; mode 0 and mode 3 stop fatally whatever the flag.
// For mode 5 the initial size, when not 0, is the largest file taken (after
// decompression; kWholeFileMaxBytes at most). A refused open of modes 1 and 5
// tells in why, when given, which file was found and what is wrong with it
// (errno: ENOENT none there, EFBIG larger than the limit, EBADMSG a damaged
// gzip stream).
int FileSlotOpen(const char* name, uint32_t mode, uint32_t initialSize, int fatal, FileSearch* why = nullptr);
// 0, or -1 when anything done through the slot failed (a write, the file's
// completion, a read error); with the fatal flag a failure is a fatal stop.
int FileSlotClose(int slot, int fatal);
// Why the last close of a slot writing to disk failed, as an errno (ENOSPC
// the disk is full, EISDIR a folder stands where the file goes, ...); 0 when
// it did not fail or the system gave no reason.
int FileSlotLastWriteError();
int32_t FileSlotWrite(int slot, const void* source, uint32_t n);
int32_t FileSlotRead(int slot, void* destination, uint32_t n);
uint32_t FileSlotLength(int slot);
int FileSlotGetBuffer(int slot, uint8_t** buffer, uint32_t* length);
// True when something done through the slot has failed so far.
bool FileSlotHasError(int slot);
void FileSlotRelease(int slot);
void FileSlotReleaseByName(const char* name);
void FileSlotsInit();
void FileSlotsCloseAll();

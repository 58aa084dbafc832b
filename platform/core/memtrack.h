// Allocator that remembers the source file and line of every block, with a
// report of the blocks still alive (run at shutdown; logged only when logging
// is on).
#pragma once
#include <cstddef>
#include <cstdint>

struct MemTrackRecord {
  uint32_t size;
  char file[13];  // the last 12 characters of the file name after its last "/"
  uint32_t line;
};

void* MemTrackAlloc(size_t size, const char* file, int line);
void MemTrackFree(void* block, const char* file, int line);
void MemTrackReportLeaks();
void MemTrackGrow();

// Slot count of the tracker's arrays, and the live blocks and their total.
uint32_t MemTrackCapacity();
uint32_t MemTrackLiveCount();
uint32_t MemTrackLiveBytes();

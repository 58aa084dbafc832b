// Byte streams with four callbacks (seek, read, write, close) and one private
// word. With SDL a stream is an SDL_RWops, so SDL's own readers can take it; the
// null backend has a record of its own with the same callbacks.
#pragma once

struct BackendStream;

// Each callback has SDL's read/write stream meaning: seek answers the new offset
// or -1; read and write answer what they moved (or -1 on error); close frees the
// stream object (through BackendStreamFree) and answers 0 or -1.
struct BackendStreamCallbacks {
  int (*seek)(BackendStream* stream, int offset, int whence);
  int (*read)(BackendStream* stream, void* ptr, int size, int maxnum);
  int (*write)(BackendStream* stream, const void* ptr, int size, int num);
  int (*close)(BackendStream* stream);
};

// The callbacks must outlive the stream. Returns null when out of memory.
BackendStream* BackendStreamCreate(const BackendStreamCallbacks* callbacks, void* data);
void* BackendStreamData(BackendStream* stream);
void BackendStreamFree(BackendStream* stream);

int BackendStreamSeek(BackendStream* stream, int offset, int whence);
int BackendStreamRead(BackendStream* stream, void* ptr, int size, int maxnum);
int BackendStreamWrite(BackendStream* stream, const void* ptr, int size, int num);
int BackendStreamClose(BackendStream* stream);

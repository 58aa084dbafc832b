// Null backend streams: a record holding the callbacks and the private word.
#include <new>

#include "platform/backend/backend_stream.h"

struct BackendStream {
  // Borrowed, not copied: the table must outlive the stream.
  const BackendStreamCallbacks* callbacks;
  void* data;
};

// Gives null when memory runs out.
BackendStream* BackendStreamCreate(const BackendStreamCallbacks* callbacks, void* data) {
  return new (std::nothrow) BackendStream{callbacks, data};
}
void* BackendStreamData(BackendStream* stream) { return stream->data; }
void BackendStreamFree(BackendStream* stream) { delete stream; }

// This and the calls below go straight to the caller's table and pass the stream itself, so a
// callback can reach its private word with BackendStreamData.
int BackendStreamSeek(BackendStream* s, int offset, int whence) { return s->callbacks->seek(s, offset, whence); }
int BackendStreamRead(BackendStream* s, void* ptr, int size, int maxnum) {
  return s->callbacks->read(s, ptr, size, maxnum);
}
int BackendStreamWrite(BackendStream* s, const void* ptr, int size, int num) {
  return s->callbacks->write(s, ptr, size, num);
}
// Runs the callback only; the record itself goes in BackendStreamFree.
int BackendStreamClose(BackendStream* s) { return s->callbacks->close(s); }

// SMJPEG movies: a header, then time-stamped chunks of sound (raw or IMA
// ADPCM) and of JPEG pictures. The reader queues sound in a ring that the
// sound device's thread empties, decodes pictures straight into a 16-bit
// target, and keeps pictures in step with the sound clock by waiting for
// early frames and dropping late chunks.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

struct BackendMutex;
struct BackendJpeg;

constexpr int kSmjpegRingBuffers = 32;
constexpr int kSmjpegBufferBytes = 4096;
constexpr int kSmjpegErrorSize = 1024;

// Where pictures go: 16-bit (or 24-bit) pixels with the given channel masks.
struct SmjpegTarget {
  uint8_t* pixels;
  int w, h;
  int bpp;  // bits per pixel
  int pitch;
  uint32_t redMask, greenMask, blueMask;
};

enum SmjpegPixelForm { kSmjpegRgb24, kSmjpegRgb555, kSmjpegRgb565 };

using SmjpegUpdate = void (*)(SmjpegTarget* target, int x, int y, int w, int h);

struct SmjpegAudioBuffer {
  uint32_t bytes;
  uint8_t data[kSmjpegBufferBytes];
};

struct SmjpegMovie {
  FILE* file;
  int stopped;
  uint32_t startTick;
  uint32_t lengthMs;
  int clockRunning;
  int status;  // 0 fine, -1 error
  char error[kSmjpegErrorSize];
  // Sound.
  std::atomic<int> audioEnabled;  // read by the sound thread
  uint32_t rate, bits, channels;
  char audioEncoding[4];
  int readIndex, writeIndex;
  std::atomic<int> queued;
  SmjpegAudioBuffer ring[kSmjpegRingBuffers];
  // Pictures.
  int videoEnabled;
  uint32_t frames, width, height;
  char videoEncoding[4];
  // Display.
  BackendMutex* lock;
  int doubling;
  int x, y;
  SmjpegTarget* target;
  uint8_t** rows;
  SmjpegUpdate update;
  SmjpegPixelForm form;
  // Decoding.
  BackendJpeg* jpeg;
  uint8_t* picture;  // the body of the picture being decoded
  uint32_t pictureCapacity;
  uint32_t picturesTaken;         // picture chunks taken (decoded or not)
  uint32_t picturesShown;         // pictures decoded into the target
};

// A movie starts zeroed (value-initialised) or freed.
// Clears the movie, opens the file and reads the header: 0, or -1 with the
// file closed and the error text saying why.
int SmjpegLoad(SmjpegMovie* movie, const char* path);
void SmjpegFree(SmjpegMovie* movie);
void SmjpegSetDoubling(SmjpegMovie* movie, int on);
int SmjpegSetDisplay(SmjpegMovie* movie, BackendMutex* lock, int x, int y, SmjpegTarget* target, SmjpegUpdate update);
void SmjpegStartClock(SmjpegMovie* movie, int on);
// Takes chunks until n were used, the movie stopped, or (without wait) a
// picture is not due yet; true when the last chunk read was used.
bool SmjpegAdvance(SmjpegMovie* movie, int n, int wait);
void SmjpegRewind(SmjpegMovie* movie);
// Waits while queued sound plays (bounded), then stops the movie.
void SmjpegStop(SmjpegMovie* movie);
// The sound device's callback while the movie plays.
void SmjpegAudioCallback(void* movie, uint8_t* stream, int length);
// The decoding steps, for tests: one chunk (1 used, 0 skipped, -1 stop).
int SmjpegReadChunk(SmjpegMovie* movie, int wait);

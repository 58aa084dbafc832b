/*
 * Plays a movie file by taking one time-stamped chunk at a time: sound goes into a ring of
 * buffers, pictures are decoded row by row into the caller's pixels. SmjpegLoad comes first, then
 * SmjpegSetDoubling and SmjpegSetDisplay, then SmjpegStartClock, which clears the stopped flag
 * that loading leaves set; SmjpegAdvance then drives the reading. The reader moves writeIndex and
 * the audio callback moves readIndex, while the atomic queued count hands buffers from one to the
 * other.
 */
#include "engine/movie/smjpeg.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "engine/movie/adpcm.h"
#include "engine/sound/sound_clock.h"
#include "platform/backend/backend.h"
#include "platform/backend/backend_audio.h"
#include "platform/backend/backend_jpeg.h"

namespace {

// A picture body above this is not a picture of a movie this size.
constexpr uint32_t kMaxPictureBytes = 8u << 20;
// Waits of 10 ms for the sound thread to make room, or to play out, before
// the reader gives up on it (a device that stopped calling back).
constexpr int kMaxRingWaits = 300;
// The longest sleep before an early picture, so key polling goes on.
constexpr uint32_t kMaxEarlySleepMs = 100;

void SetError(SmjpegMovie* m, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(m->error, sizeof m->error, format, args);
  va_end(args);
  m->status = -1;
}

bool ReadBytes(SmjpegMovie* m, void* out, size_t n) { return std::fread(out, 1, n, m->file) == n; }
bool ReadU32(SmjpegMovie* m, uint32_t* v) {
  uint8_t b[4];
  if (!ReadBytes(m, b, 4)) return false;
  *v = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
  return true;
}
// Seeking past the end of a file succeeds, so a chunk cut short is noticed by the next read, not
// here.
bool Skip(SmjpegMovie* m, uint32_t n) { return n == 0 || std::fseek(m->file, static_cast<long>(n), SEEK_CUR) == 0; }
bool Back(SmjpegMovie* m, long n) { return std::fseek(m->file, -n, SEEK_CUR) == 0; }
bool AtEnd(SmjpegMovie* m) {
  const int c = std::fgetc(m->file);
  if (c == EOF) return true;
  std::ungetc(c, m->file);
  return false;
}

const uint8_t kMagic[8] = {0x00, 0x0A, 'S', 'M', 'J', 'P', 'E', 'G'};

// Header chunks: "_SND" and "_VID" read (load) or passed over by their
// length words, as is any other tag, up to "HEND". 0, or -1 on a short read.
int ReadHeaderChunks(SmjpegMovie* m, bool load) {
  for (;;) {
    char tag[4];
    if (!ReadBytes(m, tag, 4)) return -1;
    if (std::memcmp(tag, "HEND", 4) == 0) return 0;
    uint32_t length = 0;
    if (!ReadU32(m, &length)) return -1;
    // A rewind passes load as false, so the formats and the rows array, whose pointers
    // SmjpegSetDisplay filled, stay as they are. A chunk too short for its fields is skipped like
    // an unknown tag.
    if (load && std::memcmp(tag, "_SND", 4) == 0 && length >= 8) {
      uint8_t b[8];
      if (!ReadBytes(m, b, 8) || !Skip(m, length - 8)) return -1;
      m->rate = static_cast<uint32_t>(b[0] << 8 | b[1]);
      m->bits = b[2];
      m->channels = b[3];
      std::memcpy(m->audioEncoding, b + 4, 4);
      if (std::memcmp(b + 4, "NONE", 4) == 0 || std::memcmp(b + 4, "APCM", 4) == 0) {
        m->audioEnabled = 1;
      } else {
        SetError(m, "Warning: Unknown audio encoding (%c%c%c%c)\n", b[4], b[5], b[6], b[7]);
        // Only a warning: the movie still loads and plays without sound.
        m->status = 0;
        m->audioEnabled = 0;
      }
    } else if (load && std::memcmp(tag, "_VID", 4) == 0 && length >= 12) {
      uint8_t b[12];
      if (!ReadBytes(m, b, 12) || !Skip(m, length - 12)) return -1;
      m->frames = static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | b[2] << 8 | b[3];
      m->width = static_cast<uint32_t>(b[4] << 8 | b[5]);
      m->height = static_cast<uint32_t>(b[6] << 8 | b[7]);
      std::memcpy(m->videoEncoding, b + 8, 4);
      if (std::memcmp(b + 8, "JFIF", 4) == 0 && m->width > 0 && m->height > 0) {
        m->videoEnabled = 1;
        std::free(m->rows);
        m->rows = static_cast<uint8_t**>(std::calloc(m->height, sizeof(uint8_t*)));
        if (!m->rows) {
          SetError(m, "Out of memory");
          // Differs from -1 so that SmjpegLoad keeps this error text.
          return -2;
        }
      } else {
        SetError(m, "Warning: Unknown video encoding (%c%c%c%c)\n", b[8], b[9], b[10], b[11]);
        m->status = 0;
        m->videoEnabled = 0;
      }
    } else if (!Skip(m, length)) {
      return -1;
    }
  }
}

// Row callback of the JPEG decoder: converts one line of 8-bit RGB to the target's form. Red 255,
// green 128, blue 8 becomes 0xFC01 in 565 and 0x7E01 in 555. With doubling each pixel is written
// twice across, and DecodeFrame fills the line below.
void PackRow(void* context, int y, const uint8_t* rgb, int width) {
  SmjpegMovie* m = static_cast<SmjpegMovie*>(context);
  if (y < 0 || static_cast<uint32_t>(y) >= m->height || !m->rows) return;
  uint8_t* row = m->rows[y];
  if (m->form == kSmjpegRgb24) {
    std::memcpy(row, rgb, static_cast<size_t>(width) * 3);
    return;
  }
  uint16_t* out = reinterpret_cast<uint16_t*>(row);
  const bool is555 = m->form == kSmjpegRgb555;
  for (int i = 0; i < width; ++i) {
    const uint32_t r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
    const uint16_t px = static_cast<uint16_t>(is555 ? (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
                                                    : (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
    if (m->doubling) {
      out[2 * i] = px;
      out[2 * i + 1] = px;
    } else {
      out[i] = px;
    }
  }
}

// A picture chunk's body: read whole, then decoded into the target.
int DecodeFrame(SmjpegMovie* m) {
  uint32_t length = 0;
  if (!ReadU32(m, &length)) {
    SetError(m, "Truncated SMJPEG file - aborting.");
    m->stopped = 1;
    return -1;
  }
  ++m->picturesTaken;
  // A picture that can't be shown is passed over but still returns 1, so it counts as a used chunk
  // for SmjpegAdvance.
  if (!m->videoEnabled || !m->target || !m->jpeg || length > kMaxPictureBytes) {
    if (!Skip(m, length)) m->stopped = 1;
    return 1;
  }
  // The buffer only grows and is kept for later pictures. If realloc fails, the old buffer and its
  // capacity remain valid, and just this picture is lost.
  if (length > m->pictureCapacity) {
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(m->picture, length));
    if (!grown) {
      Skip(m, length);
      return 1;
    }
    m->picture = grown;
    m->pictureCapacity = length;
  }
  if (!ReadBytes(m, m->picture, length)) {
    SetError(m, "Truncated SMJPEG file - aborting.");
    m->stopped = 1;
    return -1;
  }
  // Held from the first row written until update has run, so other holders of this lock don't see
  // a half-drawn picture.
  if (m->lock) BackendLockMutex(m->lock);
  char why[200];
  const int ok = BackendJpegDecode(m->jpeg, m->picture, length, static_cast<int>(m->width),
                                   static_cast<int>(m->height), PackRow, m, why, sizeof why);
  if (ok == 0) {
    const int w = static_cast<int>(m->width) * (m->doubling ? 2 : 1);
    const int h = static_cast<int>(m->height) * (m->doubling ? 2 : 1);
    if (m->doubling) {
      for (uint32_t r = 0; r < m->height; ++r)
        std::memcpy(m->rows[r] + m->target->pitch, m->rows[r], static_cast<size_t>(m->target->pitch));
    }
    ++m->picturesShown;
    if (m->update) m->update(m->target, m->x, m->y, w, h);
  }
  if (m->lock) BackendUnlockMutex(m->lock);
  return 1;
}

void ReadAudio(SmjpegMovie* m) {
  // A full ring means the sound device is behind. After 300 waits of 10 ms, about 3 seconds, sound
  // is switched off.
  for (int waits = 0; m->audioEnabled && m->queued.load(std::memory_order_acquire) >= kSmjpegRingBuffers; ++waits) {
    if (waits == kMaxRingWaits) {
      m->audioEnabled = 0;  // nothing empties the ring: the movie goes on silent
      break;
    }
    SoundSleep(10);
  }
  uint32_t length = 0;
  if (!ReadU32(m, &length)) {
    m->stopped = 1;
    return;
  }
  // Only the reader adds buffers, so a ring found not full stays so while the slot at writeIndex
  // is filled. The acquire load pairs with the callback's release, so its use of that slot is
  // over.
  const bool full = m->queued.load(std::memory_order_acquire) >= kSmjpegRingBuffers;
  SmjpegAudioBuffer& buf = m->ring[m->writeIndex];
  uint32_t used = 0;
  bool add = m->audioEnabled && !full;
  if (add && std::memcmp(m->audioEncoding, "APCM", 4) == 0) {
    uint8_t head[4];
    if (length < 4) {
      add = false;
    } else if (!ReadBytes(m, head, 4)) {
      m->stopped = 1;
      return;
    } else {
      used = 4;
      // Each code byte becomes two 16-bit samples, four bytes, so a 4096-byte buffer takes at most
      // 1024 codes. A 516-byte chunk has 4 head bytes and 512 codes, giving 2048 bytes of sound.
      uint32_t codes = length - 4;
      if (codes > kSmjpegBufferBytes / 4) codes = kSmjpegBufferBytes / 4;
      uint8_t code[kSmjpegBufferBytes / 4];
      if (!ReadBytes(m, code, codes)) {
        m->stopped = 1;
        return;
      }
      used += codes;
      // The chunk carries its own start value and step index, so decoding doesn't depend on
      // earlier chunks, even dropped ones.
      AdpcmDecoderState st{static_cast<int16_t>(head[0] << 8 | head[1]), head[2]};
      SmjpegAdpcmDecode(&st, code, codes, reinterpret_cast<int16_t*>(buf.data));
      buf.bytes = codes * 4;
    }
  } else if (add) {
    uint32_t n = length < kSmjpegBufferBytes ? length : kSmjpegBufferBytes;
    if (!ReadBytes(m, buf.data, n)) {
      m->stopped = 1;
      return;
    }
    used = n;
    buf.bytes = n;
  }
  if (!Skip(m, length - used)) m->stopped = 1;
  if (add && buf.bytes > 0) {
    // The count goes up last, with release order, so the callback sees the slot only when its data
    // is complete. A failed read returns earlier and never publishes the slot.
    m->writeIndex = (m->writeIndex + 1) % kSmjpegRingBuffers;
    m->queued.fetch_add(1, std::memory_order_release);
  }
}

}  // namespace

int SmjpegLoad(SmjpegMovie* m, const char* path) {
  SmjpegFree(m);
  std::memset(static_cast<void*>(m), 0, sizeof *m);
  m->file = std::fopen(path, "rb");
  if (!m->file) {
    SetError(m, "Couldn't open %s: %s", path, std::strerror(errno));
    return -1;
  }
  uint8_t magic[8];
  uint32_t version = 0;
  int result = 0;
  if (!ReadBytes(m, magic, 8) || std::memcmp(magic, kMagic, 8) != 0) {
    SetError(m, "%s is not an SMJPEG animation", path);
    result = -1;
  } else if (!ReadU32(m, &version)) {
    SetError(m, "Short read while loading header");
    result = -1;
  } else if (version != 0) {
    SetError(m, "Unknown SMJPEG file version (%d)", static_cast<int>(version));
    result = -1;
  } else if (!ReadU32(m, &m->lengthMs)) {
    SetError(m, "Short read while loading header");
    result = -1;
  } else {
    const int r = ReadHeaderChunks(m, true);
    if (r == -1) SetError(m, "Short read while loading header");
    if (r != 0) result = -1;
  }
  if (result != 0) {
    std::fclose(m->file);
    m->file = nullptr;
    std::free(m->rows);
    m->rows = nullptr;
    return -1;
  }
  SmjpegRewind(m);
  m->jpeg = BackendJpegCreate();
  return 0;
}

// Leaves target and lock alone, since they belong to the caller. Pointers are nulled, so a second
// call frees nothing twice.
void SmjpegFree(SmjpegMovie* m) {
  if (m->file) std::fclose(m->file);
  m->file = nullptr;
  std::free(m->rows);
  m->rows = nullptr;
  std::free(m->picture);
  m->picture = nullptr;
  m->pictureCapacity = 0;
  BackendJpegDestroy(m->jpeg);
  m->jpeg = nullptr;
}

// Call before SmjpegSetDisplay, which works out the bounds and row pointers from it.
void SmjpegSetDoubling(SmjpegMovie* m, int on) { m->doubling = on ? 1 : 0; }

// Needs a loaded movie, for its size and rows. Each refusal returns before any display field
// changes, so an earlier display stays in force.
int SmjpegSetDisplay(SmjpegMovie* m, BackendMutex* lock, int x, int y, SmjpegTarget* t, SmjpegUpdate update) {
  const int64_t w = static_cast<int64_t>(m->width) * (m->doubling ? 2 : 1);
  const int64_t h = static_cast<int64_t>(m->height) * (m->doubling ? 2 : 1);
  if (!t || x < 0 || y < 0 || x + w > t->w || y + h > t->h) {
    SetError(m, "Target area not within target surface");
    return -1;
  }
  if (t->bpp == 24 && t->redMask == 0xFF && t->greenMask == 0xFF00 && t->blueMask == 0xFF0000) {
    if (m->doubling) {
      SetError(m, "Doubling not supported on 24-bit target");
      return -1;
    }
    m->form = kSmjpegRgb24;
  } else if (t->bpp == 15 || t->bpp == 16) {
    m->form = t->redMask == 0x7C00 && t->greenMask == 0x3E0 && t->blueMask == 0x1F ? kSmjpegRgb555 : kSmjpegRgb565;
  } else {
    SetError(m, "Unsupported target color format");
    return -1;
  }
  const int bytes = (t->bpp + 7) / 8;
  // At x 10, y 5, pitch 1280 and 16 bits, row 1 with doubling starts at 5 * 1280 + 20 + 2 * 1280 =
  // 8980 bytes.
  for (uint32_t r = 0; m->rows && r < m->height; ++r)
    m->rows[r] = t->pixels + static_cast<int64_t>(y) * t->pitch + static_cast<int64_t>(x) * bytes +
                 static_cast<int64_t>(r) * t->pitch * (m->doubling ? 2 : 1);
  m->lock = lock;
  m->x = x;
  m->y = y;
  m->target = t;
  m->update = update;
  return 0;
}

// With on zero the clock is left as it was and only reading is allowed again. While clockRunning
// is 0, chunks are neither dropped nor waited for.
void SmjpegStartClock(SmjpegMovie* m, int on) {
  if (on) {
    m->startTick = SoundNow();
    m->clockRunning = 1;
  }
  m->stopped = 0;
}

int SmjpegReadChunk(SmjpegMovie* m, int wait) {
  char tag[4];
  if (!m->file) {
    m->stopped = 1;
    return -1;
  }
  if (!ReadBytes(m, tag, 4) || std::memcmp(tag, "DONE", 4) == 0) {
    m->stopped = 1;
    if (!AtEnd(m)) Back(m, 4);
    return -1;
  }
  uint32_t t = 0;
  if (!ReadU32(m, &t)) {
    m->stopped = 1;
    SetError(m, "Truncated SMJPEG file - aborting.");
    return -1;
  }
  const uint32_t passed = SoundNow() - m->startTick;
  // Late chunks of any kind are dropped: one stamped 1000 is still used at 1090 ms and skipped at
  // 1091. The 64-bit sum can't wrap for large stamps.
  if (m->clockRunning && static_cast<uint64_t>(passed) > static_cast<uint64_t>(t) + 90) {
    uint32_t length = 0;
    if (!ReadU32(m, &length) || !Skip(m, length)) m->stopped = 1;
    return 0;
  }
  if (std::memcmp(tag, "sndD", 4) == 0) {
    ReadAudio(m);
    return 1;
  }
  if (std::memcmp(tag, "vidD", 4) == 0) {
    if (m->clockRunning && t > passed) {
      if (!wait) {
        // Undoes the tag and time stamp, so the next call meets the same chunk. stopped stays
        // clear, which tells this -1 from the end of the movie.
        Back(m, 8);
        return -1;
      }
      if (t - passed > 10) {
        // A picture 60 ms early sleeps 50 ms; one 250 ms early sleeps 100 ms.
        const uint32_t sleep = t - passed - 10;
        SoundSleep(sleep < kMaxEarlySleepMs ? sleep : kMaxEarlySleepMs);
      }
    }
    return DecodeFrame(m);
  }
  uint32_t length = 0;
  if (!ReadU32(m, &length) || !Skip(m, length)) m->stopped = 1;
  return 0;
}

bool SmjpegAdvance(SmjpegMovie* m, int n, int wait) {
  bool used = false;
  while (n > 0 && !m->stopped) {
    const int r = SmjpegReadChunk(m, wait);
    if (r == 1) {
      --n;
      used = true;
    } else if (r == -1) {
      used = false;
      break;
    } else {
      used = false;
    }
  }
  return used;
}

void SmjpegRewind(SmjpegMovie* m) {
  // The sound thread may be taking buffers: the ring is emptied under its lock.
  BackendAudioLock();
  m->queued.store(0, std::memory_order_release);
  m->readIndex = m->writeIndex = 0;
  BackendAudioUnlock();
  m->stopped = 1;
  // Past magic, version and length; the header chunks again; the file is
  // left at the first data chunk (or at "DONE", or at its end).
  if (!m->file || std::fseek(m->file, 16, SEEK_SET) != 0) return;
  ReadHeaderChunks(m, false);
}

void SmjpegStop(SmjpegMovie* m) {
  for (int waits = 0; m->audioEnabled && m->queued.load(std::memory_order_acquire) > 0 && waits < kMaxRingWaits; ++waits)
    SoundSleep(10);
  m->stopped = 1;
}

// Runs on the sound thread. When the ring runs dry, the rest of stream is left untouched.
void SmjpegAudioCallback(void* userdata, uint8_t* stream, int length) {
  SmjpegMovie* m = static_cast<SmjpegMovie*>(userdata);
  while (m->audioEnabled && length > 0 && m->queued.load(std::memory_order_acquire) > 0) {
    SmjpegAudioBuffer& buf = m->ring[m->readIndex];
    const uint32_t want = static_cast<uint32_t>(length);
    // A part-used buffer stays queued with its rest moved to the front: of 4096 bytes with 1024
    // wanted, 3072 move down. The ranges overlap, hence memmove.
    if (buf.bytes > want) {
      std::memcpy(stream, buf.data, want);
      std::memmove(buf.data, buf.data + want, buf.bytes - want);
      buf.bytes -= want;
      return;
    }
    std::memcpy(stream, buf.data, buf.bytes);
    stream += buf.bytes;
    length -= static_cast<int>(buf.bytes);
    // readIndex moves before the count drops, since the drop lets the reader refill the slot.
    m->readIndex = (m->readIndex + 1) % kSmjpegRingBuffers;
    m->queued.fetch_sub(1, std::memory_order_release);
  }
}

// Text helpers, the checksum of saved blocks and network messages, and the
// machine probes.
#include "platform/core/strutil.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Case folding for the letters A-Z only, whatever the locale.
int FoldAscii(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

bool SameAt(const char* text, const char* pattern, size_t n, int caseSensitive) {
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = static_cast<unsigned char>(text[i]);
    unsigned char b = static_cast<unsigned char>(pattern[i]);
    if (caseSensitive ? a != b : FoldAscii(a) != FoldAscii(b)) return false;
  }
  return true;
}

// Holds the last successful probe, so a failed one repeats it; 0 until one has succeeded.
int g_MemoryMB = 0;

}  // namespace

// Null and empty texts count as blank. Bytes are read unsigned, as Latin-1 letters from 0x80 up
// would be negative, and so below 33, where char is signed.
int IsBlank(const char* text) {
  if (!text) return 1;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p >= 33) return 0;
  return 1;
}

void TextMakePlain(char* text, size_t length) {
  static constexpr char kFontTag[] = "(USEFONT";
  constexpr size_t kTagLength = sizeof kFontTag - 1;
  for (size_t i = 0; i < length; ++i) {
    char& c = text[i];
    if (c == '{' || c == '[')
      c = '(';
    else if (c == '}' || c == ']')
      c = ')';
  }
  // The tag pass comes second because the first can create tags: "{USEFONT" becomes "(USEFONT" and
  // then "<USEFONT".
  for (size_t i = 0; i + kTagLength <= length; ++i)
    if (std::memcmp(text + i, kFontTag, kTagLength) == 0) text[i] = '<';
}

const char* StrFind(const char* text, const char* pattern, int caseSensitive) {
  size_t tl = std::strlen(text), pl = std::strlen(pattern);
  if (pl > tl) return nullptr;
  for (size_t i = 0; i + pl <= tl; ++i)
    if (SameAt(text + i, pattern, pl, caseSensitive)) return text + i;
  return nullptr;
}

// Unlike strchr, a ch of 0 gives null: the loop ends before it compares the terminator.
const char* StrFindChar(const char* text, int ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  for (const char* p = text; *p; ++p)
    if (static_cast<unsigned char>(*p) == c) return p;
  return nullptr;
}

// Matches without regard to case and rebuilds the text in a second buffer of the same size, so a
// result too long for size loses its tail. If that buffer cannot be had, the text stays unchanged.
void StrReplace(char* buffer, size_t size, const char* pattern, const char* replacement, int repeat) {
  if (size == 0) return;
  size_t pl = std::strlen(pattern), rl = std::strlen(replacement);
  char* work = static_cast<char*>(std::malloc(size));
  if (!work) return;
  size_t from = 0;
  for (;;) {
    // A cut result can end before from: in 8 bytes, "abcdef" with f replaced by "xyz" becomes
    // "abcdexy", 7 long, while from is 8.
    if (from > std::strlen(buffer)) break;
    const char* hit = StrFind(buffer + from, pattern, 0);
    if (!hit) break;
    size_t at = static_cast<size_t>(hit - buffer);
    std::snprintf(work, size, "%.*s%s%s", static_cast<int>(at), buffer, replacement, hit + pl);
    std::memcpy(buffer, work, std::strlen(work) + 1);
    // An empty pattern would match again at the same place for ever.
    if (repeat <= 0 || pl == 0) break;
    // Going on after the inserted text keeps a replacement that contains the pattern, such as "a"
    // to "aa", from matching itself for ever.
    from = at + rl;
  }
  std::free(work);
}

int StrLessNoCase(const char* a, const char* b) { return strcasecmp(a, b) < 0 ? 1 : 0; }

int ToUpperLatin1(int code) {
  if (code >= 'a' && code <= 'z') return code - 32;
  if (code >= 0xF0 && code <= 0xFF) return code - 32;
  return code;
}

void CapitalizeFirst(char* text) {
  text[0] = static_cast<char>(ToUpperLatin1(static_cast<unsigned char>(text[0])));
}

// dest needs n + 1 bytes, as the terminator goes to dest[n].
void CopyBounded(char* dest, const char* src, size_t n) {
  std::strncpy(dest, src, n);
  dest[n] = 0;
}

// The old string is freed before text is copied, so text must not point into it; *field must be
// null or a malloc block.
void SetString(char** field, const char* text) {
  std::free(*field);
  *field = nullptr;
  if (text) *field = strdup(text);
}

// Takes decimal or 0x hexadecimal digits and a minus sign at any place; another character returns
// 0 and leaves *result alone. "0x1F" runs 0, base 16, 1, then 1 * 16 + 15 = 31. An empty text
// succeeds with value 0.
int ParseInt(const char* text, int32_t* result) {
  // Unsigned with wrap: an over-long number gives its low 32 bits, never a trap.
  uint32_t value = 0, base = 10;
  bool negative = false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
    unsigned char c = *p;
    if (c == '-') {
      negative = true;
    } else if (c >= '0' && c <= '9') {
      value = value * base + (c - '0');
    } else if ((c == 'x' || c == 'X') && value == 0 && base == 10) {
      base = 16;
      if (p[1] == 0) break;
    } else if (base == 16 && ToUpperLatin1(c) >= 'A' && ToUpperLatin1(c) <= 'F') {
      value = value * 16 + static_cast<uint32_t>(ToUpperLatin1(c) - 'A' + 10);
    } else {
      return 0;
    }
  }
  *result = static_cast<int32_t>(negative ? 0u - value : value);
  return 1;
}

// Mixes a plain byte sum s into a chain h that depends on the order of the bytes. A single byte of
// 1 gives h = 0x20001 and s = 1, then h = 0x30002 and the result 0x30005. No bytes give 0.
uint32_t Hash32(const void* bytes, uint32_t length) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  // The byte sum in a pass of its own, eight bytes at a time in four 16-bit
  // lanes (a block of 64 bytes adds at most 8 * 510 to a lane); what is left
  // is the chain through h, unrolled (whole saved games are hashed).
  uint32_t s = 0, i = 0;
  constexpr uint64_t kLanes = 0x00FF00FF00FF00FFull;
  for (; i + 64 <= length; i += 64) {
    uint64_t lanes = 0;
    for (uint32_t k = 0; k < 64; k += 8) {
      uint64_t v;
      std::memcpy(&v, b + i + k, 8);
      lanes += (v & kLanes) + ((v >> 8) & kLanes);
    }
    s += static_cast<uint32_t>((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
  }
  for (; i < length; ++i) s += b[i];
  auto step = [](uint32_t h, uint32_t c) { return (h << 1) + c * 0x20001u + ((h >> 22) & 0x3FCu); };
  uint32_t h = 0;
  for (i = 0; i + 4 <= length; i += 4) h = step(step(step(step(h, b[i]), b[i + 1]), b[i + 2]), b[i + 3]);
  for (; i < length; ++i) h = step(h, b[i]);
  h = h + (s >> 16) + (s << 16) + s;
  return h + (h >> 16);
}

float DistanceF(float x1, float y1, float x2, float y2) {
  float dx = x2 - x1, dy = y2 - y1;
  float sum = dx * dx + dy * dy;
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

int DistanceI(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // 64-bit sums agree with the 32-bit ones wherever those do not overflow.
  int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  return SaturateToInt(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

// Returns 1 where py is less than the line's y at px, taking the line as endless; equality and
// vertical lines give 0. For the line (0,0)-(10,10) and the point (5,2), rel is 2 - 5 = -3, less
// than y1 = 0.
int PointSideOfLine(float px, float py, float x1, float y1, float x2, float y2) {
  if (x1 == x2) return 0;
  float slope = (y2 - y1) / (x2 - x1);
  float along = slope * (px - x1);
  float rel = py - along;
  return rel < y1 ? 1 : 0;
}

int Identity(int v) { return v; }

int PortOpen(const char* path, int flags, int mode) { return open(path, flags, mode); }

int GetMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Multiplied in 64 bits: 2,097,152 pages of 4,096 bytes are 2^33 bytes, giving 8192.
    uint64_t mb = (static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize)) >> 20;
    g_MemoryMB = mb > INT32_MAX ? INT32_MAX : static_cast<int>(mb);
  }
  return g_MemoryMB;
}

int GetCpuSpeed(int* mhz, int* memoryMb) {
  // Stays the answer when the file cannot be opened or has neither line.
  float speed = 200.0f;
  if (FILE* f = std::fopen("/proc/cpuinfo", "r")) {
    char line[8192];
    while (std::fgets(line, sizeof line, f)) {
      float v;
      if (std::sscanf(line, "cpu MHz : %f\n", &v) == 1 || std::sscanf(line, "bogomips : %f\n", &v) == 1) {
        speed = v;
        break;
      }
    }
    std::fclose(f);
  }
  *mhz = SaturateToInt(speed);
  int mem = GetMemoryMB();
  *memoryMb = mem;
  return mem;
}

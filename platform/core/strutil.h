// Small text, checksum and geometry helpers. Texts are 8-bit ISO 8859-1.
#pragma once
#include <cstddef>
#include <cstdint>

int IsBlank(const char* text);
// Makes a text from outside (a peer's name or line, a player-given name)
// show as it stands: its rich-text brackets and braces become parentheses
// and its font tags lose their opening parenthesis.
void TextMakePlain(char* text, size_t length);
const char* StrFind(const char* text, const char* pattern, int caseSensitive);
const char* StrFindChar(const char* text, int ch);
void StrReplace(char* buffer, size_t size, const char* pattern, const char* replacement, int repeat);
int StrLessNoCase(const char* a, const char* b);
int ToUpperLatin1(int code);
void CapitalizeFirst(char* text);
void CopyBounded(char* dest, const char* src, size_t n);
void SetString(char** field, const char* text);
int ParseInt(const char* text, int32_t* result);
uint32_t Hash32(const void* bytes, uint32_t length);
// Whether a lies closer behind r than b on a ring of size slots. Inline:
// every train step asks it for its claimed range.
inline int CircularLess(int a, int b, int r, int, int size) {
  const int da = a <= r ? r - a : r + size - a;
  const int db = b <= r ? r - b : r + size - b;
  return da < db ? 1 : 0;
}
float DistanceF(float x1, float y1, float x2, float y2);
int DistanceI(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int PointSideOfLine(float px, float py, float x1, float y1, float x2, float y2);
int Identity(int v);
// Truncation toward zero that saturates at the int range; NaN gives 0.
// Inline: train movement calls it many times a step.
constexpr int SaturateToInt(double v) {
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int>(v);
}
// The whole part of a 16.16 fixed-point value, rounded down (toward minus
// infinity, as floor of v / 65536 is): the arithmetic shift every supported
// compiler makes of a signed one. Inline: train units place their drawing
// and their smoke by it on every step.
constexpr int32_t FixedWholeFloor(int32_t v) { return v >> 16; }
// The same for 64 bits: sums of money a damaged file can carry past 2^63.
constexpr int64_t SaturateToInt64(double v) {
  if (!(v > -9223372036854775808.0)) return v != v ? 0 : INT64_MIN;
  if (v >= 9223372036854775808.0) return INT64_MAX;
  return static_cast<int64_t>(v);
}
int PortOpen(const char* path, int flags, int mode);
int GetMemoryMB();
int GetCpuSpeed(int* mhz, int* memoryMb);

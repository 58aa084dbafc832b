/*
 * Reduces the argument of each trigonometric function to a small range, sums a short series there
 * and undoes the reduction. PlainAtan2 rests on PlainAtan and PlainCos on PlainSin, so a change to
 * one carries over to its partner. Nothing is stored between calls.
 */
#include "render/caches/plain_trig.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = 1.57079632679490f;
constexpr float kSixthPi = 0.52359877559830f;
constexpr float kSqrt3 = 1.73205080756888f;
constexpr float kTan15 = 0.26794919243112f;

// Odd series on |x| <= tan 15 degrees; the first term left out is below 1e-7.
float AtanSmall(float x) {
  const float x2 = x * x;
  return x * (1.0f + x2 * (-1.0f / 3 + x2 * (1.0f / 5 + x2 * (-1.0f / 7 + x2 * (1.0f / 9)))));
}

float SinSmall(float a) {  // |a| <= pi / 4
  const float a2 = a * a;
  return a * (1.0f + a2 * (-1.0f / 6 + a2 * (1.0f / 120 + a2 * (-1.0f / 5040 + a2 * (1.0f / 362880)))));
}
float CosSmall(float a) {
  const float a2 = a * a;
  return 1.0f + a2 * (-0.5f + a2 * (1.0f / 24 + a2 * (-1.0f / 720 + a2 * (1.0f / 40320))));
}
}  // namespace

float PlainAtan(float x) {
  const bool negative = x < 0;
  if (negative) x = -x;
  const bool inverted = x > 1.0f;
  if (inverted) x = 1.0f / x;
  float r;
  // Takes 30 degrees off so that AtanSmall stays in range. For x = 2: inverted to 0.5, reduced to
  // about -0.060, giving 0.464, and pi/2 less that is 1.107.
  if (x > kTan15)
    r = kSixthPi + AtanSmall((x * kSqrt3 - 1.0f) / (x + kSqrt3));
  else
    r = AtanSmall(x);
  if (inverted) r = kHalfPi - r;
  return negative ? -r : r;
}

float PlainAtan2(float y, float x) {
  if (x > 0) return PlainAtan(y / x);
  if (x < 0) return y >= 0 ? PlainAtan(y / x) + kPi : PlainAtan(y / x) - kPi;
  if (y > 0) return kHalfPi;
  if (y < 0) return -kHalfPi;
  return 0.0f;
}

float PlainSin(float a) {
  // Quarter turns k with the rest in -pi/4..pi/4.
  const float q = a / kHalfPi;
  // Rounds to the nearest quarter turn: a = 3 gives k = 2 and r = -0.1416, hence -SinSmall(r) =
  // 0.1411.
  int32_t k = static_cast<int32_t>(q >= 0 ? q + 0.5f : q - 0.5f);
  const float r = a - static_cast<float>(k) * kHalfPi;
  switch (k & 3) {
    case 0: return SinSmall(r);
    case 1: return CosSmall(r);
    case 2: return -SinSmall(r);
    default: return -CosSmall(r);
  }
}

float PlainCos(float a) { return PlainSin(a + kHalfPi); }

float PlainSqrt(float x) {
  // Written as a negation so that NaN returns 0 too, like zero and negative input.
  if (!(x > 0)) return 0.0f;
  uint32_t bits;
  std::memcpy(&bits, &x, 4);
  bits = (bits >> 1) + 0x1FC00000u;  // halves the exponent: a guess within a few percent
  float g;
  std::memcpy(&g, &bits, 4);
  for (int i = 0; i < 4; ++i) g = 0.5f * (g + x / g);
  return g;
}

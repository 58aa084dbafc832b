// Sine, cosine, exponential and hypotenuse for the generated art and sounds,
// from plain arithmetic only: the data set must be the same bytes on every
// host, and a C library may round its own versions differently (or, under an
// emulator, use instructions the emulated processor lacks).
#pragma once
#include <cmath>

namespace synth {

constexpr double kPi = 3.14159265358979323846;

// sin x for |x| up to about 1e9, to within a few units in the last place.
inline double Sin(double x) {
  const double twoPi = 2 * kPi;
  double r = x - std::floor(x / twoPi + 0.5) * twoPi;  // -pi..pi
  if (r > kPi / 2) r = kPi - r;
  if (r < -kPi / 2) r = -kPi - r;  // -pi/2..pi/2, same sine
  const double r2 = r * r;
  // Taylor terms to r^17: below 1e-16 over the half period.
  double term = r, sum = r;
  for (int n = 2; n <= 16; n += 2) {
    term = -term * r2 / (n * (n + 1));
    sum += term;
  }
  return sum;
}

inline double Cos(double x) { return Sin(x + kPi / 2); }

// e^x; 0 below -745, the largest finite value above 709.
inline double Exp(double x) {
  if (x < -745) return 0;
  if (x > 709) return 1.7976931348623157e308;
  const double ln2 = 0.69314718055994530942;
  const double k = std::floor(x / ln2 + 0.5);
  const double r = x - k * ln2;  // |r| <= ln2 / 2
  double term = 1, sum = 1;
  for (int n = 1; n <= 18; ++n) {
    term = term * r / n;
    sum += term;
  }
  return std::ldexp(sum, static_cast<int>(k));
}

inline double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace synth

// Each filler is one instance of a template over its pixel type, kind,
// direction and fill-under, so no pixel tests any of them. Coordinates run in
// unsigned 32-bit so that long steps wrap instead of overflowing; only their
// masked bits are read.
#include "render/raster/span_fill.h"

#include <algorithm>
#include <cstring>

#include "render/raster/raster_state.h"

namespace {

// What a pixel is made from: a texel shaded by a level that varies along the span, a texel through
// one fixed colour row, one colour, or a level looked up in the ramp.
enum Kind { kTexLit, kTex, kFlat, kRamp };

template <class P>
const P* RampRow() {
  return static_cast<const P*>(g_Raster.ramp_row);
}
// Has no general body, so a pixel type other than the two below does not build.
template <class P>
P FlatColour();
template <>
uint16_t FlatColour<uint16_t>() {
  return g_Raster.flat16;
}
template <>
uint8_t FlatColour<uint8_t>() {
  return g_Raster.flat8;
}

// Draws from x0 to x1 with both ends included; Rev runs leftwards, so there x0 is the right end.
// The steps are settled first for the whole span, then clipping moves the start, then the pixels
// are written. Keep that order: steps worked out from a clipped span would change the shading and
// texture at the clip edge.
template <class P, Kind K, bool Under, bool Rev>
inline void Span(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels, const P* colours,
                 int32_t u0, int32_t v0, int32_t du0, int32_t dv0, bool clip) {
  constexpr bool kLit = K == kTexLit || K == kRamp;
  constexpr bool kTextured = K == kTexLit || K == kTex;
  int32_t dl = 0;
  // A span of one pixel keeps a step of 0 and takes l0; for Rev the test also keeps the divisor
  // from being 0.
  if (kLit && x0 != x1) {
    // The divisors differ because forward spans step before sampling. Forward over 10 to 13 with
    // levels 0 to 8, n is 4, the step 2 and the pixels get 2, 4, 6, 8. Reversed over 13 to 10 with
    // levels 0 to 6, n is 3 and they get 0, 2, 4, 6. Both end exactly on l1.
    const int32_t n = Rev ? x0 - x1 : x1 - x0 + 1;
    if (n != 0) dl = (l1 - l0) / n;  // an empty span (x1 = x0 - 1) draws nothing anyway
  }
  if (kTextured && !Rev && !Under && g_Raster.overlay_layer) {
    // Keeps an overlay's coordinates inside its texture across the span.
    const int64_t n = static_cast<int64_t>(x1) - x0 + 1;
    if (n > 0) {
      // Limits the step so that the start plus n steps stays between 0 and the extent. With an
      // extent of 64 texels, a start at 60 and 8 pixels, a step of 1 is cut to 0.5 and the last
      // sample lands on 64.
      const int64_t extent = g_Raster.coord_extent;
      if (du0 > 0)
        du0 = static_cast<int32_t>(std::min<int64_t>(du0, (extent - u0) / n));
      else
        du0 = static_cast<int32_t>(std::max<int64_t>(du0, -(static_cast<int64_t>(u0) / n)));
      if (dv0 > 0)
        dv0 = static_cast<int32_t>(std::min<int64_t>(dv0, (extent - v0) / n));
      else
        dv0 = static_cast<int32_t>(std::max<int64_t>(dv0, -(static_cast<int64_t>(v0) / n)));
    }
  }
  uint32_t u = static_cast<uint32_t>(u0), v = static_cast<uint32_t>(v0);
  const uint32_t du = static_cast<uint32_t>(du0), dv = static_cast<uint32_t>(dv0);
  int32_t l = l0;
  // Without clip nothing is tested against the target, so the caller must already know that the
  // whole span lies inside it.
  if (clip) {
    const RasterState& s = g_Raster;
    if (y < s.clip_y0 || y > s.clip_y1) return;
    if (!Rev) {
      if (x1 < s.clip_x0 || x0 > s.clip_x1) return;
      if (x0 < s.clip_x0) {
        // The coordinates move on by the pixels skipped. A span starting at -3 with the clip at 0
        // skips three, so pixel 0 gets the same sample as it would unclipped.
        const uint32_t k = static_cast<uint32_t>(s.clip_x0 - x0);
        u += k * du, v += k * dv, l += static_cast<int32_t>(k) * dl;
        x0 = s.clip_x0;
      }
      x1 = std::min(x1, s.clip_x1);
    } else {
      // Here x0 is the larger end, so the two tests for a miss are swapped compared with the
      // forward case.
      if (x0 < s.clip_x0 || x1 > s.clip_x1) return;
      if (x0 > s.clip_x1) {
        const uint32_t k = static_cast<uint32_t>(x0 - s.clip_x1);
        u += k * du, v += k * dv, l += static_cast<int32_t>(k) * dl;
        x0 = s.clip_x1;
      }
      x1 = std::max(x1, s.clip_x0);
    }
  }
  if (Rev ? x1 > x0 : x1 < x0) return;
  // The pitch counts pixels, not bytes, because it is applied to a P pointer.
  P* row = static_cast<P*>(g_Raster.pixels) + static_cast<intptr_t>(y) * g_Raster.pitch;
  // Worked in 64 bits, the texel's index needs no widening per pixel; the
  // mask keeps both terms small (the sum stays far below 2^32), so it is
  // the 32-bit sum.
  const uint64_t mask = g_Raster.coord_mask;
  // The shift turns the whole part of v straight into a row offset: with a shift of 10, v at row 3
  // is 3 * 65536 >> 10 = 192, the start of row 3 in a texture 64 wide. The mask must therefore
  // clear v's fraction, or its upper bits would add to the column.
  const int shift = g_Raster.row_shift;
  auto sample = [&](uint32_t su, uint32_t sv, int32_t sl) -> P {
    if (K == kFlat) return FlatColour<P>();
    if (K == kRamp) return RampRow<P>()[sl >> 16];
    const uint8_t texel = texels[((su & mask) >> 16) + ((sv & mask) >> shift)];
    // Each light level has a row of 256 colours, so level 5 and texel 7 read entry 1287. The level
    // is not checked here; its whole part has to stay within 0 to 31.
    if (K == kTexLit) return colours[(sl >> 16) * 256 + texel];
    return colours[texel];
  };
  if (!Rev) {
    P* p = row + x0;
    P* const end = row + x1;
    // Flat colour needs no coordinates, so the run is filled at once; the Under form goes to the
    // loop below, since it must look at each pixel.
    if (K == kFlat && !Under) {
      const P c = FlatColour<P>();
      if (sizeof(P) == 1)
        std::memset(p, c, static_cast<size_t>(end - p) + 1);
      else
        std::fill(p, end + 1, c);
      return;
    }
    if (!Under && K != kTexLit) {
      // Four samples at base + 1..4 steps, then the base moves by four.
      for (; end - p >= 3; p += 4) {
        p[0] = sample(u + du, v + dv, l + dl);
        p[1] = sample(u + 2 * du, v + 2 * dv, l + 2 * dl);
        p[2] = sample(u + 3 * du, v + 3 * dv, l + 3 * dl);
        u += 4 * du, v += 4 * dv, l += 4 * dl;
        p[3] = sample(u, v, l);
      }
    }
    for (; p <= end; ++p) {
      // The coordinates advance even where an Under span leaves the pixel alone; otherwise the
      // texture would slip after each covered pixel.
      u += du, v += dv, l += dl;
      if (!Under || *p == 0) *p = sample(u, v, l);
    }
  } else {
    P* p = row + x0;
    P* const end = row + x1;
    if (!Under && K != kTexLit) {
      // Four samples at base + 0..3 steps, then the base moves by four.
      for (; p - end >= 3; p -= 4) {
        p[0] = sample(u, v, l);
        p[-1] = sample(u + du, v + dv, l + dl);
        p[-2] = sample(u + 2 * du, v + 2 * dv, l + 2 * dl);
        p[-3] = sample(u + 3 * du, v + 3 * dv, l + 3 * dl);
        u += 4 * du, v += 4 * dv, l += 4 * dl;
      }
    }
    for (; p >= end; --p) {
      // Sampling before the step makes the first pixel take the start values themselves, which the
      // divisor for dl counts on.
      if (!Under || *p == 0) *p = sample(u, v, l);
      u += du, v += dv, l += dl;
    }
  }
}

}  // namespace

#define CDV_TEXLIT(name, P, under, rev)                                                                            \
  void name(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels, const P* base,       \
            int32_t u, int32_t v, int32_t du, int32_t dv, bool clip) {                                             \
    Span<P, kTexLit, under, rev>(x0, x1, y, l0, l1, texels, base, u, v, du, dv, clip);                             \
  }
// The levels go in as 0 because the row passed already stands for one light level.
#define CDV_TEX(name, P, under, rev)                                                                               \
  void name(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const P* row, int32_t u, int32_t v,          \
            int32_t du, int32_t dv, bool clip) {                                                                   \
    Span<P, kTex, under, rev>(x0, x1, y, 0, 0, texels, row, u, v, du, dv, clip);                                   \
  }
// Null texels and colours are fine here and for the ramp, as sample returns before reading either.
// Both exist left to right only, so x0 must not exceed x1 or nothing is drawn.
#define CDV_FLAT(name, P, under)                                                                                   \
  void name(int32_t x0, int32_t x1, int32_t y, bool clip) {                                                        \
    Span<P, kFlat, under, false>(x0, x1, y, 0, 0, nullptr, nullptr, 0, 0, 0, 0, clip);                             \
  }
#define CDV_RAMP(name, P, under)                                                                                   \
  void name(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, bool clip) {                                \
    Span<P, kRamp, under, false>(x0, x1, y, l0, l1, nullptr, nullptr, 0, 0, 0, 0, clip);                           \
  }

// The pixel type in each line has to match what g_Raster.pixels points to, since Span casts that
// pointer without a test.
CDV_TEXLIT(DrawSpan16TexLit, uint16_t, false, false)
CDV_TEXLIT(DrawSpan16TexLitUnder, uint16_t, true, false)
CDV_TEXLIT(DrawSpan16TexLitRev, uint16_t, false, true)
CDV_TEXLIT(DrawSpan16TexLitUnderRev, uint16_t, true, true)
CDV_TEX(DrawSpan16Tex, uint16_t, false, false)
CDV_TEX(DrawSpan16TexUnder, uint16_t, true, false)
CDV_TEX(DrawSpan16TexRev, uint16_t, false, true)
CDV_TEX(DrawSpan16TexUnderRev, uint16_t, true, true)
CDV_FLAT(DrawSpan16Flat, uint16_t, false)
CDV_FLAT(DrawSpan16FlatUnder, uint16_t, true)
CDV_RAMP(DrawSpan16Ramp, uint16_t, false)
CDV_RAMP(DrawSpan16RampUnder, uint16_t, true)
CDV_TEXLIT(DrawSpan8TexLit, uint8_t, false, false)
CDV_TEXLIT(DrawSpan8TexLitUnder, uint8_t, true, false)
CDV_TEXLIT(DrawSpan8TexLitRev, uint8_t, false, true)
CDV_TEXLIT(DrawSpan8TexLitUnderRev, uint8_t, true, true)
CDV_TEX(DrawSpan8Tex, uint8_t, false, false)
CDV_TEX(DrawSpan8TexUnder, uint8_t, true, false)
CDV_TEX(DrawSpan8TexRev, uint8_t, false, true)
CDV_TEX(DrawSpan8TexUnderRev, uint8_t, true, true)
CDV_FLAT(DrawSpan8Flat, uint8_t, false)
CDV_FLAT(DrawSpan8FlatUnder, uint8_t, true)
CDV_RAMP(DrawSpan8Ramp, uint8_t, false)
CDV_RAMP(DrawSpan8RampUnder, uint8_t, true)

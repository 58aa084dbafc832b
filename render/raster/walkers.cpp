// One template per shape, instantiated per depth and fill kind: the span
// filler is chosen once per triangle (or layer), never per pixel.
#include "render/raster/walkers.h"

#include <algorithm>

#include "render/raster/raster_state.h"
#include "render/raster/span_fill.h"

namespace {

// Scan-converts the ground shapes: each entry point reads corners, light levels and texture state
// from g_Raster and turns them into horizontal spans. Triangle and Quad drop a shape outside the
// clip, decide whether the spans need clipping, and order its corners into two edge chains that
// leave the same start corner. Walk then steps both chains down in 16.16 fixed point and hands
// each row to a span filler. Corners, levels, steps, layer_drawn and the texture or ramp row must
// be set in g_Raster before the call.
enum WalkKind { kWFlat, kWRamp, kWTex, kWTexLit };

template <class P>
struct Fillers;
template <>
struct Fillers<uint16_t> {
  // Walk keeps its choice in one variable per fill kind, so the plain, Under and Rev fillers of a
  // kind must share one signature.
  static constexpr auto TexLit = DrawSpan16TexLit, TexLitUnder = DrawSpan16TexLitUnder,
                        TexLitRev = DrawSpan16TexLitRev, TexLitUnderRev = DrawSpan16TexLitUnderRev;
  static constexpr auto Tex = DrawSpan16Tex, TexUnder = DrawSpan16TexUnder, TexRev = DrawSpan16TexRev,
                        TexUnderRev = DrawSpan16TexUnderRev;
  static constexpr auto Flat = DrawSpan16Flat, FlatUnder = DrawSpan16FlatUnder;
  static constexpr auto Ramp = DrawSpan16Ramp, RampUnder = DrawSpan16RampUnder;
  // The flat filler gets no colour argument; the colour travels through g_Raster and has to be set
  // before the span is drawn.
  static void SetFlat(const void* ramp, int32_t level) { g_Raster.flat16 = static_cast<const uint16_t*>(ramp)[level]; }
};
template <>
struct Fillers<uint8_t> {
  static constexpr auto TexLit = DrawSpan8TexLit, TexLitUnder = DrawSpan8TexLitUnder,
                        TexLitRev = DrawSpan8TexLitRev, TexLitUnderRev = DrawSpan8TexLitUnderRev;
  static constexpr auto Tex = DrawSpan8Tex, TexUnder = DrawSpan8TexUnder, TexRev = DrawSpan8TexRev,
                        TexUnderRev = DrawSpan8TexUnderRev;
  static constexpr auto Flat = DrawSpan8Flat, FlatUnder = DrawSpan8FlatUnder;
  static constexpr auto Ramp = DrawSpan8Ramp, RampUnder = DrawSpan8RampUnder;
  static void SetFlat(const void* ramp, int32_t level) { g_Raster.flat8 = static_cast<const uint8_t*>(ramp)[level]; }
};

// One edge on the current row: position, light level and texture coordinates in 16.16, with what
// each gains per row.
struct Chain {
  int32_t x, l, u, v;
  int32_t dx, dl, du, dv;
  void Step() { x += dx, l += dl, u += du, v += dv; }
};

// The product is formed in 64 bits but cut back to 32, so whole values must stay within
// -32768..32767.
inline int32_t Fixed(int32_t a) { return static_cast<int32_t>(static_cast<int64_t>(a) * 65536); }
// Rounds toward 0, so steps may end just short of the far corner: 0 to 5 in 3 rows gives 109226,
// and three steps reach 327678, not 327680. The caller must pass rows above 0.
inline int32_t Slope(int32_t from, int32_t to, int32_t rows) {
  return static_cast<int32_t>((static_cast<int64_t>(to) - from) * 65536 / rows);
}

// A chain at corner c heading for corner e; bias 1 moves it one unit left.
inline Chain StartAt(const int32_t* X, const int32_t* Y, const int32_t* U, const int32_t* V, const int32_t* L, int c,
                     int e, int32_t bias) {
  Chain ch;
  // With bias 1 an edge exactly on column 10 becomes 655359, which >> 16 reads as 9.
  ch.x = Fixed(X[c]) - bias;
  ch.l = L[c] << 16;
  // Starts 0x7000 / 0x10000 = 0.4375 into the texel, so the shortfall of the truncated slopes does
  // not slip into the texel before.
  ch.u = (U[c] << 16) + 0x7000;
  ch.v = (V[c] << 16) + 0x7000;
  const int32_t rows = Y[e] - Y[c];
  // A level edge has no rows to divide by; its chain stands still until Walk restarts it at the
  // next corner.
  if (rows > 0) {
    ch.dx = Slope(X[c], X[e], rows);
    ch.dl = Slope(L[c], L[e], rows);
    ch.du = Slope(U[c], U[e], rows);
    ch.dv = Slope(V[c], V[e], rows);
  } else {
    ch.dx = ch.dl = ch.du = ch.dv = 0;
  }
  return ch;
}

// Emits the spans between chain a (corners ca[0] -> ca[1] -> ca[2]) and
// chain b (cb[0] -> cb[1] -> cb[2]) from the start row up to, not including,
// the end row; a chain restarts at its middle corner on that corner's row.
template <class P, WalkKind K, bool Rev>
void Walk(const int32_t* X, const int32_t* Y, const int32_t* U, const int32_t* V, const int32_t* L, const int* ca,
          const int* cb, int32_t endRow, int32_t biasA1, int32_t biasA2, int32_t biasB1, int32_t biasB2, bool clip) {
  using F = Fillers<P>;
  const RasterState& st = g_Raster;
  // Once a higher layer has been drawn on this shape, the Under fillers take over, since lower
  // layers may fill only what was left 0.
  const bool under = st.layer_drawn;
  const int32_t ys = Y[ca[0]];
  const int32_t ya = Y[ca[1]], yb = Y[cb[1]];
  // True when one chain begins with a level edge, so the start row already has width.
  const bool flatTop = std::min(ya, yb) == ys;
  Chain A = StartAt(X, Y, U, V, L, ca[0], ca[1], biasA1);
  Chain B = StartAt(X, Y, U, V, L, cb[0], cb[1], biasB1);
  const int32_t su = Rev ? -st.step_u : st.step_u, sv = Rev ? -st.step_v : st.step_v;
  const uint8_t* texels = st.texels;
  const P* base = static_cast<const P*>(st.colour_base);
  const void* ramp = st.ramp_row;
  decltype(F::Tex) tex = Rev ? (under ? F::TexUnderRev : F::TexRev) : (under ? F::TexUnder : F::Tex);
  decltype(F::TexLit) texLit =
      Rev ? (under ? F::TexLitUnderRev : F::TexLitRev) : (under ? F::TexLitUnder : F::TexLit);
  decltype(F::Flat) flat = under ? F::FlatUnder : F::Flat;
  decltype(F::Ramp) rampFill = under ? F::RampUnder : F::Ramp;
  // Each light level owns 256 colours, so level 3 starts at entry 768. Only the start corner's
  // level counts here, which is why this kind suits shapes of one level.
  const P* row0 = (K == kWTex || K == kWTexLit) ? base + (L[ca[0]] << 8) : nullptr;
  if (K == kWFlat) F::SetFlat(ramp, L[ca[0]]);
  for (int32_t row = ys; row < endRow; ++row) {
    if (row == ys) {
      if (ya == ys) A = StartAt(X, Y, U, V, L, ca[1], ca[2], biasA2);
      if (yb == ys) B = StartAt(X, Y, U, V, L, cb[1], cb[2], biasB2);
      // A pointed top is a single point and is skipped. With the top on row 10 and the end row 14,
      // spans cover rows 11 to 13, row 11 after one step.
      if (!flatTop) continue;
    } else {
      // Restarting instead of stepping sheds the rounding gathered along the first edge and meets
      // the corner exactly.
      if (row == ya)
        A = StartAt(X, Y, U, V, L, ca[1], ca[2], biasA2);
      else
        A.Step();
      if (row == yb)
        B = StartAt(X, Y, U, V, L, cb[1], cb[2], biasB2);
      else
        B.Step();
    }
    const int32_t xa = A.x >> 16, xb = B.x >> 16;
    switch (K) {
      case kWFlat: flat(xa, xb, row, clip); break;
      case kWRamp:
        // Equal levels at both ends mean one colour for the whole row, so the flat filler does
        // without interpolation.
        if (A.l == B.l) {
          F::SetFlat(ramp, A.l >> 16);
          flat(xa, xb, row, clip);
        } else {
          rampFill(xa, xb, row, A.l, B.l, clip);
        }
        break;
      case kWTex: tex(xa, xb, row, texels, row0, A.u, A.v, su, sv, clip); break;
      case kWTexLit:
        // Same shortcut for textures: one colour row serves the span, level 5 starting at entry
        // 1280. Texture coordinates come from chain A alone, so A must be the side the span is
        // textured from.
        if (A.l == B.l)
          tex(xa, xb, row, texels, base + ((A.l >> 16) << 8), A.u, A.v, su, sv, clip);
        else
          texLit(xa, xb, row, A.l, B.l, texels, base, A.u, A.v, su, sv, clip);
        break;
    }
  }
}

// Corners are top, right, bottom for the first triangle and top, bottom, left for the second.
template <class P, WalkKind K>
void Triangle() {
  RasterState& st = g_Raster;
  const int32_t* X = st.X;
  const int32_t* Y = st.Y;
  const bool whole = st.clip_whole_view;
  if (!whole) {
    // X[0] is not tested: this relies on the top corner sharing its column with the bottom one,
    // which is X[2] or X[1].
    if ((X[1] < st.clip_x0 && X[2] < st.clip_x0) || (X[1] > st.clip_x1 && X[2] > st.clip_x1)) return;
    if (Y[1] < st.clip_y0 && Y[2] < st.clip_y0) return;
    if (Y[0] > st.clip_y1 && Y[1] > st.clip_y1 && Y[2] > st.clip_y1) return;
  }
  bool clip = st.needs_clipping;
  if (!clip) {
    const bool anyAbove = Y[0] < st.clip_y0 || Y[1] < st.clip_y0 || Y[2] < st.clip_y0;
    if (!whole && (X[1] < st.clip_x0 || X[1] > st.clip_x1 || X[2] < st.clip_x0 || X[2] > st.clip_x1 || anyAbove ||
                   Y[1] > st.clip_y1 || Y[2] > st.clip_y1))
      clip = true;
    // The right chain's bias turns column 0 into -1, which on row 0 would lie ahead of the
    // bitmap's first pixel, so clipping is forced even when the whole view is in the clip.
    if ((X[1] == 0 || X[2] == 0) && (Y[0] < 1 || Y[1] < 1 || Y[2] < 1)) clip = true;
  }
  const bool second = st.second_triangle;
  // Top and bottom corner in one point leave no area to fill.
  if (!second ? (X[0] == X[2] && Y[0] == Y[2]) : (X[0] == X[1] && Y[0] == Y[1])) return;
  // The right chain keeps its one-unit bias after its middle corner too (in
  // every walker), so a pixel on the edge two tiles share is written once.
  constexpr bool kBoth = true;
  int s, a, b;
  if (!second) {
    // The walk must start at the highest corner. With top on row 20 and right on row 12 it starts
    // at the right corner; on a tie the level edge makes chain A restart at the top corner at
    // once.
    if (Y[0] < Y[1])
      s = 0, a = 2, b = 1;
    else
      s = 1, a = 0, b = 2;
    const int ca[3] = {s, a, b}, cb[3] = {s, b, a};
    Walk<P, K, false>(X, Y, st.U, st.V, st.L, ca, cb, std::max(Y[a], Y[b]), 0, 0, 1, kBoth ? 1 : 0, clip);
  } else if (K == kWTex || K == kWTexLit) {
    // Here chain A is the right side, with the bias, and spans are textured backwards from it.
    // Both triangles thus take their coordinates from the side of the top-bottom edge they share.
    if (Y[2] <= Y[0])
      s = 2, a = 0, b = 1;
    else
      s = 0, a = 1, b = 2;
    const int ca[3] = {s, a, b}, cb[3] = {s, b, a};
    Walk<P, K, true>(X, Y, st.U, st.V, st.L, ca, cb, std::max(Y[a], Y[b]), 1, kBoth ? 1 : 0, 0, 0, clip);
  } else {
    // Without a texture the direction does not matter, so chain A is the left side again and the
    // forward fillers serve.
    if (Y[2] <= Y[0])
      s = 2, a = 1, b = 0;
    else
      s = 0, a = 2, b = 1;
    const int ca[3] = {s, a, b}, cb[3] = {s, b, a};
    Walk<P, K, false>(X, Y, st.U, st.V, st.L, ca, cb, std::max(Y[a], Y[b]), 0, 0, 1, kBoth ? 1 : 0, clip);
  }
}

// Relies on the diamond's order: right and left corners are the horizontal extremes, top and
// bottom the vertical ones, so one comparison per side rejects the shape.
template <class P, WalkKind K>
void Quad() {
  RasterState& st = g_Raster;
  const int32_t* X = st.qX;
  const int32_t* Y = st.qY;
  bool clip = st.needs_clipping;
  if (!st.clip_whole_view) {
    if (X[1] < st.clip_x0 || X[3] > st.clip_x1 || Y[2] < st.clip_y0 || Y[0] > st.clip_y1) return;
    if (!clip && (X[3] < st.clip_x0 || X[1] > st.clip_x1 || Y[0] < st.clip_y0 || Y[2] > st.clip_y1)) clip = true;
  }
  // Chain a: top, left, bottom (the texture's); chain b: top, right, bottom.
  const int ca[3] = {0, 3, 2}, cb[3] = {0, 1, 2};
  // The bottom corner's row is left out, and a quadrilateral whose bottom is not below its top
  // draws nothing.
  Walk<P, K, false>(X, Y, st.qU, st.qV, st.qL, ca, cb, Y[2], 0, 0, 1, 1, clip);
}

}  // namespace

// The entry points take no arguments so that they fit one table of function pointers. Flat and Tex
// read only one corner's level; shapes with differing levels need Ramp or TexLit.
void RasterTri16Flat() { Triangle<uint16_t, kWFlat>(); }
void RasterTri16Ramp() { Triangle<uint16_t, kWRamp>(); }
void RasterTri16Tex() { Triangle<uint16_t, kWTex>(); }
void RasterTri16TexLit() { Triangle<uint16_t, kWTexLit>(); }
void RasterQuad16Flat() { Quad<uint16_t, kWFlat>(); }
void RasterQuad16Ramp() { Quad<uint16_t, kWRamp>(); }
void RasterQuad16Tex() { Quad<uint16_t, kWTex>(); }
void RasterQuad16TexLit() { Quad<uint16_t, kWTexLit>(); }
void RasterTri8Flat() { Triangle<uint8_t, kWFlat>(); }
void RasterTri8Ramp() { Triangle<uint8_t, kWRamp>(); }
void RasterTri8Tex() { Triangle<uint8_t, kWTex>(); }
void RasterTri8TexLit() { Triangle<uint8_t, kWTexLit>(); }
void RasterQuad8Flat() { Quad<uint8_t, kWFlat>(); }
void RasterQuad8Ramp() { Quad<uint8_t, kWRamp>(); }
void RasterQuad8Tex() { Quad<uint8_t, kWTex>(); }
void RasterQuad8TexLit() { Quad<uint8_t, kWTexLit>(); }

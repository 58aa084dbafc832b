// The span fillers: one horizontal run of a terrain triangle or quadrilateral
// per call, in 16-bit and 8-bit pixels. Left-to-right members advance their
// coordinates before sampling, right-to-left members after; "Under" members
// write only pixels that are still 0, so lower layers fill what upper layers
// left open. Levels, texture coordinates and steps are 16.16.
#pragma once
#include <cstdint>

// Both x0 and x1 are drawn. As the step comes before the sample, u and v belong one step left of
// x0: to show coordinate c at x0, pass c - du. colourBase points to the first of the 32 light
// rows. With clip false the span must already lie inside the target.
void DrawSpan16TexLit(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                      const uint16_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
// The step limit for overlay layers does not apply here, so u and v may wrap through the
// coordinate mask.
void DrawSpan16TexLitUnder(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                           const uint16_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
// x0 is the right end and x1 the left one, and du and dv are the change per pixel going left. Here
// u and v are the coordinates of x0 itself.
void DrawSpan16TexLitRev(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                         const uint16_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan16TexLitUnderRev(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                              const uint16_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
// colourRow is the single row of 256 colours for the span's light level; passing the base of all
// rows would draw everything at level 0.
void DrawSpan16Tex(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint16_t* colourRow, int32_t u,
                   int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan16TexUnder(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint16_t* colourRow,
                        int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan16TexRev(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint16_t* colourRow, int32_t u,
                      int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan16TexUnderRev(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint16_t* colourRow,
                           int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
// The colour is read from g_Raster.flat16 at the time of the call, so it has to be set beforehand.
void DrawSpan16Flat(int32_t x0, int32_t x1, int32_t y, bool clip);
void DrawSpan16FlatUnder(int32_t x0, int32_t x1, int32_t y, bool clip);
// Looks up the whole part of the level in g_Raster.ramp_row, which must hold 32 pixels of 16 bits.
// The level reaches l1 at x1, while x0 already lies one step past l0.
void DrawSpan16Ramp(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, bool clip);
void DrawSpan16RampUnder(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, bool clip);

// The 8-bit members follow the same rules with one byte per pixel and per colour entry, and need
// g_Raster.pixels to be an 8-bit target.
void DrawSpan8TexLit(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                     const uint8_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexLitUnder(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                          const uint8_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexLitRev(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                        const uint8_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexLitUnderRev(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, const uint8_t* texels,
                             const uint8_t* colourBase, int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8Tex(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint8_t* colourRow, int32_t u,
                  int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexUnder(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint8_t* colourRow, int32_t u,
                       int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexRev(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint8_t* colourRow, int32_t u,
                     int32_t v, int32_t du, int32_t dv, bool clip);
void DrawSpan8TexUnderRev(int32_t x0, int32_t x1, int32_t y, const uint8_t* texels, const uint8_t* colourRow,
                          int32_t u, int32_t v, int32_t du, int32_t dv, bool clip);
// Takes g_Raster.flat8, a separate field from the 16-bit colour.
void DrawSpan8Flat(int32_t x0, int32_t x1, int32_t y, bool clip);
void DrawSpan8FlatUnder(int32_t x0, int32_t x1, int32_t y, bool clip);
void DrawSpan8Ramp(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, bool clip);
// A pixel whose drawn colour is 0 still counts as open, so a later Under span can write over it.
void DrawSpan8RampUnder(int32_t x0, int32_t x1, int32_t y, int32_t l0, int32_t l1, bool clip);

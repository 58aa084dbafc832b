// The edge walkers: turn the current triangle (corners X, Y, U, V, L of the
// raster state) or quadrilateral (qX...) into spans for the span fillers.
#pragma once

void RasterTri16Flat();
void RasterTri16Ramp();
void RasterTri16Tex();
void RasterTri16TexLit();
void RasterQuad16Flat();
void RasterQuad16Ramp();
void RasterQuad16Tex();
void RasterQuad16TexLit();
void RasterTri8Flat();
void RasterTri8Ramp();
void RasterTri8Tex();
void RasterTri8TexLit();
void RasterQuad8Flat();
void RasterQuad8Ramp();
void RasterQuad8Tex();
void RasterQuad8TexLit();

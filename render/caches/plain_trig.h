// Single-precision arctangent, sine, cosine and square root from plain
// arithmetic, so that shading and texture gradients come out bit for bit the
// same on every host (the C library's versions differ between hosts and some
// stop the big-endian build under emulation).
#pragma once

float PlainAtan(float x);
float PlainAtan2(float y, float x);
float PlainSin(float a);
float PlainCos(float a);
float PlainSqrt(float x);

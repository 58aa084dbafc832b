// Plain text messages written straight onto the screen with the built-in 8x8
// font, in software or, on an OpenGL display, through OpenGL.
#pragma once
#include <cstdint>

// 128 glyphs for the codes 0-127, 8 bytes each: bottom row first, the most
// significant bit leftmost.
extern const uint8_t kJorvFont8x8[128][8];

// The whole screen: the text vertically centred, lines wrapped, in white.
void jorv_show_fatal_message(const char* format, ...) __attribute__((format(printf, 1, 2)));
void jorv_text_clear();
// Colour components 0.0-1.0. A line is centred on the screen at the text row,
// which then moves down by 15 pixels.
void jorv_text_draw_string(const char* text, float red, float green, float blue);
void jorv_text_draw_line(const char* text, float red, float green, float blue);
void jorv_text_draw_wrapped(const char* text, float red, float green, float blue);
// The vertical position of the next line of text.
int jorv_text_row();

// 1 when every OpenGL entry point the text needs was found.
int jorv_gl_load_functions();
void jorv_gl_text_begin(float red, float green, float blue);
void jorv_gl_build_font_lists();
void jorv_gl_draw_string(const char* text);
void jorv_gl_text_line(const char* text, float red, float green, float blue);

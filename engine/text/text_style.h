// The style stack of rich text: "{" pushes a copy of the current style, "}"
// pops it, codes change the top.
#pragma once
#include <cstdint>

constexpr int32_t kJustifyCentre = 0;
constexpr int32_t kJustifyLeft = 2;
constexpr int32_t kJustifyRight = 3;  // the line start treats any value but 0 and 2 as right

struct TextStyle {
  int32_t justification;
  uint32_t colour;     // a screen pixel
  int32_t leftMargin, rightMargin, marginSum;
  int32_t outline;     // 1: glyphs drawn with their outline layer too
  int32_t underline;   // 0 none, 1 every line, 2 the last line that fits the box
  int32_t digitMode;   // non-zero: tabular characters take the digit cell
};

constexpr int kTextStyleDepth = 20;
extern TextStyle TextStyles[kTextStyleDepth];
// 0 outside a layout; a layout leaves it at 0.
extern int32_t TextStyleDepthNow;

inline TextStyle* TextStyleTop() { return &TextStyles[TextStyleDepthNow]; }
// A push on a full stack and a pop of the bottom entry are ignored: the text
// goes on in the current style.
void TextStylePush();
// Pops the style; returns 1 when the justification or a margin changed, so the
// rest of the line must be re-aligned.
int TextStylePopChanged();

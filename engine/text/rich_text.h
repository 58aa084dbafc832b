// The building blocks of the text layout: the font tags, the style stack
// operations, the "[" codes and the start of a line under the current
// justification. Texts are spans [text, end); every reader stops at end.
#pragma once
#include <cstddef>
#include <cstdint>

struct Font;

// The largest text the font tags are removed from; longer texts are cut.
constexpr size_t kTextTagFreeBuffer = 6016;

// Removes every "(USEFONT0)" and "(USEFONT1)" tag: the last one naming a
// loaded game font picks it. Without tags outText is text itself; otherwise
// the tag-free copy (cut to bufferSize - 1) goes into buffer.
void TextSelectFont(Font* font, Font** outFont, const char* text, char* buffer, size_t bufferSize,
                    const char** outText);

// What a "[" code at p is, and how many characters it takes.
enum class TextCode : uint8_t { kUnknown, kColour, kJustify, kLeftMargin, kRightMargin, kDigitMode, kUnderline };
struct TextCodeRead {
  TextCode kind;
  int32_t value;
  size_t length;  // an unknown code runs to its "]" (or is the "[" alone)
};
TextCodeRead TextReadCode(const char* p, const char* end);

void TextStylePush();
// Pops the style; when the justification or a margin changed, *x moves to the
// start of the rest of the line (text: after the "}").
void TextStylePop(const Font* font, const char* text, const char* end, int* x, int boxWidth);
// Applies the code at text[*pos] and moves *pos past it; codes of
// justification, margins and digit mode move *x to the new line start.
void TextApplyCode(const Font* font, const char* text, const char* end, size_t* pos, int* x, int boxWidth,
                   int measuring);
// Where the rest of a line from text starts.
int TextLineStartX(const Font* font, const char* text, const char* end, int* x, int boxWidth, int justification,
                   int leftMargin, int rightMargin);
// Width of the text up to the end of its line or the next justification or
// margin code; past limit, the width up to the last blank.
int TextMeasureSegment(const Font* font, const char* text, const char* end, int limit);

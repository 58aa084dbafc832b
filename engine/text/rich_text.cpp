/*
 * Reads the markup of a text and keeps the style it sets. TextSelectFont strips the font tags
 * first; then, as the layout walks the text, braces push and pop copies on a shared style stack,
 * and "[" codes change its top entry. Codes and pops that affect the line's start measure the text
 * still to come, through TextMeasureSegment, to place the pen.
 */
#include "engine/text/rich_text.h"

#include <algorithm>
#include <cstring>

#include "engine/text/font.h"
#include "engine/text/text_style.h"
#include "platform/core/pixel_convert.h"
#include "world/state/game_data_init.h"

TextStyle TextStyles[kTextStyleDepth];
int32_t TextStyleDepthNow = 0;

namespace {

constexpr char kFontTag[] = "(USEFONT";
constexpr size_t kFontTagLength = 10;  // "(USEFONT" + digit + ")"
// Also keeps the digit loop in range: at most 9999 * 10 + 9 before the cut.
constexpr int32_t kMaxMargin = 9999;

// The game fonts a text may ask for: the first two the game data keeps.
Font* GameFont(int n) { return g_GameDataFonts[n]; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

// Where "(USEFONT" next starts in [p, end), or end.
const char* FindFontTag(const char* p, const char* end) {
  // Without the terminating zero, 8 characters; the loop compares only while that many remain.
  const size_t n = sizeof kFontTag - 1;
  for (; static_cast<size_t>(end - p) >= n; ++p)
    if (*p == '(' && std::memcmp(p, kFontTag, n) == 0) return p;
  return end;
}

}  // namespace

void TextSelectFont(Font* font, Font** outFont, const char* text, char* buffer, size_t bufferSize,
                    const char** outText) {
  *outFont = font;
  *outText = text;
  const char* end = text + std::strlen(text);
  const char* tag = FindFontTag(text, end);
  if (tag == end || bufferSize == 0) return;
  size_t used = 0;
  const char* from = text;
  auto copy = [&](const char* a, const char* b) {
    // One byte stays free for the closing zero, so used never passes bufferSize - 1.
    const size_t n = std::min(static_cast<size_t>(b - a), bufferSize - 1 - used);
    std::memcpy(buffer + used, a, n);
    used += n;
  };
  while (tag != end) {
    copy(from, tag);
    const char digit = end - tag > 8 ? tag[8] : 0;
    const bool whole = end - tag >= static_cast<ptrdiff_t>(kFontTagLength);
    // Another digit, or a font not loaded, keeps the earlier choice, though the tag still goes.
    if ((digit == '0' || digit == '1') && GameFont(digit - '0')) *outFont = GameFont(digit - '0');
    // The tag goes even when cut short at the text's end.
    from = whole ? tag + kFontTagLength : end;
    tag = FindFontTag(from, end);
  }
  copy(from, end);
  buffer[used] = 0;
  *outText = buffer;
}

TextCodeRead TextReadCode(const char* p, const char* end) {
  const size_t left = static_cast<size_t>(end - p);
  // Reads past the end give a zero, which matches no code character, so a code cut short ends as
  // unknown.
  auto at = [&](size_t i) { return i < left ? p[i] : '\0'; };
  const char kind = Upper(at(1));
  if (kind == 'C' && IsDigit(at(2))) {
    const bool two = IsDigit(at(3));
    const size_t close = two ? 4 : 3;
    if (at(close) == ']') {
      // "[C12]" gives 12 and length 5, "[C7]" gives 7 and length 4.
      const int v = two ? (at(2) - '0') * 10 + (at(3) - '0') : at(2) - '0';
      return {TextCode::kColour, v, close + 1};
    }
  } else if (kind == 'H' && Upper(at(2)) == 'J' && at(4) == ']') {
    const char j = Upper(at(3));
    if (j == 'L') return {TextCode::kJustify, kJustifyLeft, 5};
    if (j == 'C') return {TextCode::kJustify, kJustifyCentre, 5};
    if (j == 'R') return {TextCode::kJustify, kJustifyRight, 5};
  } else if (kind == 'M' && (Upper(at(2)) == 'L' || Upper(at(2)) == 'R')) {
    size_t i = 3;
    int32_t v = 0;
    while (IsDigit(at(i))) v = std::min(kMaxMargin, v * 10 + (at(i++) - '0'));
    // At least one digit is needed: "[ML25]" stops with i at 5, so its length is 6.
    if (i > 3 && at(i) == ']')
      return {Upper(at(2)) == 'L' ? TextCode::kLeftMargin : TextCode::kRightMargin, v, i + 1};
  } else if ((kind == 'N' || kind == 'U') && IsDigit(at(2)) && at(3) == ']') {
    return {kind == 'N' ? TextCode::kDigitMode : TextCode::kUnderline, at(2) - '0', 4};
  }
  // Anything else is skipped up to its "]" on the same line; a "[" with no
  // "]" after it is skipped alone.
  for (size_t i = 1; i < left && p[i] != '\n'; ++i)
    if (p[i] == ']') return {TextCode::kUnknown, 0, i + 1};
  // The length is at least 1, so a reader always moves on.
  return {TextCode::kUnknown, 0, 1};
}

void TextStylePush() {
  // A push at the last level changes nothing, which keeps the index inside the array.
  if (TextStyleDepthNow + 1 >= kTextStyleDepth) return;
  TextStyles[TextStyleDepthNow + 1] = TextStyles[TextStyleDepthNow];
  ++TextStyleDepthNow;
}

int TextStylePopChanged() {
  // A "}" with no open "{" is ignored.
  if (TextStyleDepthNow <= 0) return 0;
  const TextStyle& from = TextStyles[TextStyleDepthNow];
  const TextStyle& to = TextStyles[TextStyleDepthNow - 1];
  --TextStyleDepthNow;
  // Colour, underline and digit mode come back too, but they don't ask for a new line start.
  return from.justification != to.justification || from.leftMargin != to.leftMargin ||
         from.rightMargin != to.rightMargin;
}

void TextStylePop(const Font* font, const char* text, const char* end, int* x, int boxWidth) {
  if (!TextStylePopChanged()) return;
  const TextStyle* s = TextStyleTop();
  TextLineStartX(font, text, end, x, boxWidth, s->justification, s->leftMargin, s->rightMargin);
}

void TextApplyCode(const Font* font, const char* text, const char* end, size_t* pos, int* x, int boxWidth,
                   int measuring) {
  const TextCodeRead code = TextReadCode(text + *pos, end);
  *pos += code.length;
  // The code changes only the top entry, so inside braces the closing one undoes it.
  TextStyle* s = TextStyleTop();
  switch (code.kind) {
    // A colour changes no width, so a measuring run leaves it out.
    case TextCode::kColour:
      // Numbers past the colour list keep the colour.
      if (!measuring && code.value < kTextColourCount) s->colour = Rgb555ToPixel(kTextColourList[code.value]);
      return;
    case TextCode::kUnderline: s->underline = code.value; return;
    case TextCode::kUnknown: return;
    case TextCode::kJustify: s->justification = code.value; break;
    case TextCode::kLeftMargin: s->leftMargin = code.value; break;
    case TextCode::kRightMargin: s->rightMargin = code.value; break;
    case TextCode::kDigitMode: s->digitMode = code.value; break;
  }
  s->marginSum = s->leftMargin + s->rightMargin;
  // *pos is already past the code, so only text after it is measured.
  TextLineStartX(font, text + *pos, end, x, boxWidth, s->justification, s->leftMargin, s->rightMargin);
}

int TextLineStartX(const Font* font, const char* text, const char* end, int* x, int boxWidth, int justification,
                   int leftMargin, int rightMargin) {
  if (boxWidth == 0 || justification == kJustifyLeft) return *x = leftMargin;
  const int segment = TextMeasureSegment(font, text, end, boxWidth);
  // Box 200, margins 20 and 10, segment 50: centred gives (120 >> 1) + 20 = 80, right gives 140.
  if (justification == kJustifyCentre)
    *x = ((boxWidth - leftMargin - rightMargin - segment) >> 1) + leftMargin;
  else
    *x = boxWidth - rightMargin - segment;
  return *x;
}

int TextMeasureSegment(const Font* font, const char* text, const char* end, int limit) {
  TextStyle* s = TextStyleTop();
  // Digit mode codes ahead are tried out on the live style, as FontCharWidth reads it, and undone
  // before returning.
  const int32_t digitMode = s->digitMode;
  int width = 0, toBlank = -1;
  for (const char* p = text; p < end && *p != '\n';) {
    if (*p == '[') {
      const TextCodeRead code = TextReadCode(p, end);
      // These codes give what follows a start of its own, so the segment ends here.
      if (code.kind == TextCode::kJustify || code.kind == TextCode::kLeftMargin || code.kind == TextCode::kRightMargin)
        break;
      if (code.kind == TextCode::kDigitMode) s->digitMode = code.value;
      p += code.length;
      continue;
    }
    if (*p == ' ') toBlank = width;
    const int w = FontCharWidth(font, static_cast<uint8_t>(*p++));
    if (width + w > limit) {
      // With characters 10 wide and limit 45, "ab cd" gives 20: the blank and the cut word don't
      // count.
      if (toBlank >= 0) width = toBlank;
      break;
    }
    width += w;
  }
  s->digitMode = digitMode;
  return width;
}

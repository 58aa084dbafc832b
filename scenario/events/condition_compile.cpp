/*
 * Turns condition text into parallel arrays of kinds and values. ConditionCompile splits the text
 * with ConditionTokenize, resolves the tokens as keywords or numbers, and stops at the first that
 * is neither. The token copies are freed on both outcomes, while the arrays pass to the caller
 * only on success. Failures are reported through ConditionFail, which does nothing when the caller
 * gave no error struct.
 */
#include <cstdlib>
#include <cstring>

#include "platform/core/language.h"
#include "platform/core/strutil.h"
#include "platform/core/textformat.h"
#include "scenario/events/condition.h"
#include "scenario/events/trigger_keywords.h"

namespace {
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsSingle(char c) { return c && std::strchr("()+-*/", c) != nullptr; }

// Whether a token ends between prev and c (c not the first of its token).
bool CutsBefore(char prev, char c) {
  // Brackets and arithmetic signs stand alone, while neighbouring comparison characters stay
  // together: a>=(b gives the tokens a, >=, ( and b.
  return IsSingle(c) || IsSingle(prev) || (ConditionIsComparisonChar(c) != ConditionIsComparisonChar(prev));
}

// Calls take(start, length) for each token in order; returns the count.
template <class Take>
uint32_t ScanTokens(const char* text, Take take) {
  uint32_t count = 0;
  const char* p = text;
  while (*p) {
    while (*p && IsWhite(*p)) ++p;
    if (!*p) break;
    // Stepping over the first character at once makes p[-1] valid below and gives every token at
    // least one character.
    const char* start = p++;
    while (*p && !IsWhite(*p) && !CutsBefore(p[-1], *p)) ++p;
    // The pointer leads into the text, with no NUL after the token, so the length must go with it.
    take(start, static_cast<size_t>(p - start));
    ++count;
  }
  return count;
}

// Text 5000 bytes long at most, as the joined earlier tokens of text 123.
constexpr size_t kJoinedMax = 5000;
}  // namespace

bool ConditionIsComparisonChar(char c) { return c == '<' || c == '=' || c == '>' || c == '!'; }

void ConditionTokenize(const char* text, uint32_t* count, char*** tokens) {
  *count = 0;
  *tokens = nullptr;
  if (!text) return;
  // This first pass only counts, so that the array can be allocated at its exact size before the
  // second pass fills it.
  const uint32_t n = ScanTokens(text, [](const char*, size_t) {});
  if (!n) return;
  char** out = static_cast<char**>(std::malloc(n * sizeof(char*)));
  uint32_t i = 0;
  ScanTokens(text, [&](const char* start, size_t length) {
    char* token = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(token, start, length);
    token[length] = 0;
    out[i++] = token;
  });
  *count = n;
  *tokens = out;
}

void ConditionFail(ConditionErrorText* error, int32_t id, const char* a1, const char* a2, const char* a3) {
  if (!error) return;
  error->id = id;
  if (error->text && error->size) FormatText(error->text, error->size, GetText(id), a1, a2, a3);
}

void ConditionFailText(ConditionErrorText* error, int32_t id, const char* message) {
  if (!error) return;
  error->id = id;
  if (error->text && error->size) CopyBounded(error->text, message, error->size - 1);
}

int ConditionCompile(const char* text, uint32_t* count, uint32_t** kinds, int32_t** values, ConditionErrorText* error) {
  uint32_t n = 0;
  char** tokens = nullptr;
  ConditionTokenize(text, &n, &tokens);
  // One entry at least, so that a compiled empty condition still owns arrays.
  uint32_t* k = static_cast<uint32_t*>(std::calloc(n ? n : 1, sizeof(uint32_t)));
  int32_t* v = static_cast<int32_t*>(std::calloc(n ? n : 1, sizeof(int32_t)));
  bool ok = true;
  for (uint32_t i = 0; i < n && ok; ++i) {
    // No keyword begins with a digit: numbers skip the search of the table.
    const bool digit = tokens[i][0] >= '0' && tokens[i][0] <= '9';
    const int32_t row = digit ? -1 : TriggerKeywordFind(tokens[i]);
    int32_t number = 0;
    if (row >= 0) {
      // The kind is the keyword's row in the table; its value stays 0 from calloc.
      k[i] = static_cast<uint32_t>(row);
    } else if (ParseInt(tokens[i], &number)) {
      k[i] = kKindConstant;
      v[i] = number;
    } else if (i == 0) {
      // The first token has no earlier ones to quote, so it gets a message of its own.
      ConditionFail(error, kErrorUnknownFirstToken, tokens[i], nullptr, nullptr);
      ok = false;
    } else {
      char joined[kJoinedMax];
      size_t used = 0;
      joined[0] = 0;
      // The earlier tokens are joined without spaces and cut to 4999 characters plus the NUL. For
      // 1 + foo the message is given foo and 1+.
      for (uint32_t j = 0; j < i && used + 1 < kJoinedMax; ++j) {
        const size_t len = std::strlen(tokens[j]);
        const size_t take = len < kJoinedMax - 1 - used ? len : kJoinedMax - 1 - used;
        std::memcpy(joined + used, tokens[j], take);
        used += take;
        joined[used] = 0;
      }
      ConditionFail(error, kErrorUnknownToken, tokens[i], joined, nullptr);
      ok = false;
    }
  }
  for (uint32_t i = 0; i < n; ++i) std::free(tokens[i]);
  std::free(tokens);
  if (!ok) {
    std::free(k);
    std::free(v);
    *kinds = nullptr;
    *values = nullptr;
    *count = 0;
    return 0;
  }
  *kinds = k;
  *values = v;
  *count = n;
  return 1;
}

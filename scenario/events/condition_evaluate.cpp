// Reduction level by level in place: at each level the tokens are scanned from
// the left and every token of that level is reduced with its neighbours, the
// array compacted as the scan goes, so a level costs one pass. The
// order gives the language its rules (a sign binds at level 5, after "*" and
// "/"), which scenario files rely on.
#include <cstring>

#include "scenario/events/condition.h"
#include "scenario/events/event_record.h"
#include "scenario/events/trigger_keywords.h"

namespace {
struct Tokens {
  uint32_t* kinds;
  int32_t* values;
  uint32_t count;
};

// One level's scan of the tokens, compacting them in place: the tokens
// already passed (reduced or kept) stand at [0, w), the current one at r and
// the rest after it. Index w is where the current token stands in the
// shortened array, so a reduction reads its left neighbours below w and its
// right ones from r on, and nothing is moved more than once per level.
struct Scan {
  uint32_t* kinds;
  int32_t* values;
  uint32_t n, r = 0, w = 0;

  uint32_t Count() const { return w + (n - r); }
  bool Ahead(uint32_t k) const { return r + k < n; }
  bool IsConstantAhead(uint32_t k) const { return Ahead(k) && kinds[r + k] == kKindConstant; }
  const TriggerKeyword& Row() const { return g_TriggerKeywords[kinds[r]]; }
  // Keeps the current token as it is.
  void Keep() {
    kinds[w] = kinds[r];
    values[w] = values[r];
    ++w;
    ++r;
  }
  // Puts a constant where the current token stands, taking `taken` tokens
  // from r on.
  void PutConstant(int32_t value, uint32_t taken) {
    kinds[w] = kKindConstant;
    values[w] = value;
    ++w;
    r += taken;
  }
};

struct Scope {
  const EventRecord* event;
  uint32_t company, player, territory;
  bool localRandom;
  ConditionErrorText* error;
};

// Wrapping arithmetic on 32-bit values, free of undefined behaviour.
int32_t Wrap(uint32_t v) { return static_cast<int32_t>(v); }
int32_t Apply(uint32_t kind, int32_t a, int32_t b) {
  switch (kind) {
    case 76: return a >= b;
    case 77: return a <= b;
    case 78: return a > b;
    case 79: return a < b;
    case 80: return a == b;
    case 81: return a != b;
    case 84: return a != 0 && b != 0;
    case 85: return a != 0 || b != 0;
    case 86: return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    case 87: return Wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    case 88: return Wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    case 89:
      if (b == 0) return a;
      if (b == -1) return Wrap(0u - static_cast<uint32_t>(a));
      return a / b;
    default: return 0;
  }
}

int Evaluate(const Scope& s, Tokens t, int depth, int32_t* result);

// Reduces the current token with its neighbours: 1 reduced, 0 failed; done
// set when a single token is left and the evaluation ends with it. The scan
// goes on with the token after what the reduction made.
int Reduce(const Scope& s, Scan& t, int depth, bool* done) {
  const TriggerKeyword& row = t.Row();
  const char* name = row.name;
  const uint32_t w = t.w, r = t.r;
  switch (row.keywordClass) {
    case kClassTest: {
      if (w < 2 || t.kinds[w - 1] != kKindOpen || t.kinds[w - 2] >= kKeywordCount ||
          g_TriggerKeywords[t.kinds[w - 2]].keywordClass != kClassValue || !t.Ahead(1) ||
          t.kinds[r + 1] != kKindClose) {
        ConditionFail(s.error, kErrorMisplacedClassTest, name, name, nullptr);
        return 0;
      }
      int32_t value = 0;
      if (!ConditionKeywordValue(&value, s.error, t.kinds[w - 2], 0, s.company, s.player, s.territory,
                                 static_cast<int32_t>(t.kinds[r]), s.localRandom))
        return 0;
      // "value ( test )" becomes the constant where the value stood.
      t.kinds[w - 2] = kKindConstant;
      t.values[w - 2] = value;
      t.w = w - 1;
      t.r = r + 2;
      *done = t.Count() == 1;
      return 1;
    }
    case kClassValue: {
      if (t.kinds[r] == kKindConstant) {
        t.Keep();
        return 1;
      }
      uint32_t taken = 1;
      int32_t parameter = t.values[r];
      if (row.takesParameter) {
        if (!t.Ahead(3) || t.kinds[r + 1] != kKindOpen || t.kinds[r + 2] != kKindConstant ||
            t.kinds[r + 3] != kKindClose) {
          ConditionFail(s.error, kErrorMissingParameter, name, name, name);
          return 0;
        }
        parameter = t.values[r + 2];
        taken = 4;
      }
      int32_t value = 0;
      if (!ConditionKeywordValue(&value, s.error, t.kinds[r], parameter, s.company, s.player, s.territory, -1,
                                 s.localRandom))
        return 0;
      t.PutConstant(value, taken);
      return 1;
    }
    case kClassOpen: {
      uint32_t j = r + 1;
      int open = 1;
      for (; j < t.n; ++j) {
        if (t.kinds[j] == kKindOpen) ++open;
        if (t.kinds[j] == kKindClose && --open == 0) break;
      }
      if (j >= t.n || depth + 1 > kConditionMaxDepth) {
        ConditionFail(s.error, kErrorOpenWithoutClose, nullptr, nullptr, nullptr);
        return 0;
      }
      if (j == r + 1) {
        ConditionFail(s.error, kErrorEmptyGroup, nullptr, nullptr, nullptr);
        return 0;
      }
      // The inner tokens are reduced where they stand, ahead of the scan,
      // and passed over afterwards.
      int32_t inner = 0;
      if (!Evaluate(s, Tokens{t.kinds + r + 1, t.values + r + 1, j - r - 1}, depth + 1, &inner)) return 0;
      t.PutConstant(inner, j - r + 1);
      *done = t.Count() == 1;
      return 1;
    }
    case kClassClose:
      ConditionFail(s.error, kErrorCloseWithoutOpen, nullptr, nullptr, nullptr);
      return 0;
    default: {  // comparisons and operators
      const uint32_t kind = t.kinds[r];
      if (!t.IsConstantAhead(1)) {
        ConditionFail(s.error, kErrorMissingOperand, name, nullptr, nullptr);
        return 0;
      }
      const int32_t right = t.values[r + 1];
      const bool left = w > 0 && t.kinds[w - 1] == kKindConstant;
      if (!left) {
        if (kind != kKindPlus && kind != kKindMinus) {
          ConditionFail(s.error, kErrorMissingOperand, name, nullptr, nullptr);
          return 0;
        }
        t.PutConstant(kind == kKindMinus ? Wrap(0u - static_cast<uint32_t>(right)) : right, 2);
      } else {
        // The result replaces the left operand; the scan goes on after it.
        t.values[w - 1] = Apply(kind, t.values[w - 1], right);
        t.r = r + 2;
      }
      *done = t.Count() == 1;
      return 1;
    }
  }
}

int Evaluate(const Scope& s, Tokens t, int depth, int32_t* result) {
  for (uint32_t i = 0; i < t.count; ++i)
    if (t.kinds[i] >= kKeywordCount) {
      ConditionFail(s.error, kErrorNotOneValue, nullptr, nullptr, nullptr);
      return 0;
    }
  for (uint8_t level = 0; level <= 7; ++level) {
    Scan scan{t.kinds, t.values, t.count};
    while (scan.r < scan.n) {
      if (scan.Row().precedence != level) {
        scan.Keep();
        continue;
      }
      bool done = false;
      if (!Reduce(s, scan, depth, &done)) return 0;
      if (done) {
        *result = t.values[0];
        return 1;
      }
    }
    t.count = scan.w;
  }
  if (t.count != 1 || t.kinds[0] != kKindConstant) {
    ConditionFail(s.error, kErrorNotOneValue, nullptr, nullptr, nullptr);
    return 0;
  }
  *result = t.values[0];
  return 1;
}
}  // namespace

int ConditionEvaluate(const EventRecord* event, uint32_t count, uint32_t* kinds, int32_t* values, uint32_t company,
                      uint32_t player, uint32_t territory, ConditionErrorText* error, int32_t* result) {
  if (count && (!kinds || !values)) count = 0;
  const bool localRandom = event && (event->trigger_type == 6 || event->trigger_type == 7 ||
                                     event->local_company_only || event->local_player_only);
  const Scope s{event, company, player, territory, localRandom, error};
  int32_t value = 0;
  if (!Evaluate(s, Tokens{kinds, values, count}, 0, &value)) return 0;
  if (result) *result = value;
  return 1;
}

int ConditionCheckClassTests(uint32_t count, const uint32_t* kinds, ConditionErrorText* error) {
  for (uint32_t i = 2; kinds && i < count; ++i) {
    if (kinds[i] >= kKeywordCount || g_TriggerKeywords[kinds[i]].keywordClass != kClassTest) continue;
    if (kinds[i - 1] != kKindOpen || kinds[i - 2] >= kKeywordCount) continue;
    if (g_TriggerKeywords[kinds[i - 2]].keywordClass != kClassValue || TriggerKeywordHasClass(kinds[i - 2])) continue;
    ConditionFail(error, kErrorClassTestNeedsScope, g_TriggerKeywords[kinds[i - 2]].name, nullptr, nullptr);
    return 0;
  }
  return 1;
}

// Reduction level by level in place: at each level the tokens are scanned from
// the left and every token of that level is reduced with its neighbours. The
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

  // Removes n tokens from at.
  void Remove(uint32_t at, uint32_t n) {
    std::memmove(kinds + at, kinds + at + n, (count - at - n) * sizeof *kinds);
    std::memmove(values + at, values + at + n, (count - at - n) * sizeof *values);
    count -= n;
  }
  bool IsConstant(uint32_t i) const { return i < count && kinds[i] == kKindConstant; }
  const TriggerKeyword& Row(uint32_t i) const { return g_TriggerKeywords[kinds[i]]; }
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

// 1 reduced, 0 failed; done set when a single token is left and the
// evaluation ends with it. next is where the scan goes on.
int Reduce(const Scope& s, Tokens& t, uint32_t i, int depth, uint32_t* next, bool* done) {
  const TriggerKeyword& row = t.Row(i);
  const char* name = row.name;
  switch (row.keywordClass) {
    case kClassTest: {
      if (i < 2 || t.kinds[i - 1] != kKindOpen || t.kinds[i - 2] >= kKeywordCount ||
          t.Row(i - 2).keywordClass != kClassValue || i + 1 >= t.count || t.kinds[i + 1] != kKindClose) {
        ConditionFail(s.error, kErrorMisplacedClassTest, name, name, nullptr);
        return 0;
      }
      int32_t value = 0;
      if (!ConditionKeywordValue(&value, s.error, t.kinds[i - 2], 0, s.company, s.player, s.territory,
                                 static_cast<int32_t>(t.kinds[i]), s.localRandom))
        return 0;
      t.kinds[i - 2] = kKindConstant;
      t.values[i - 2] = value;
      t.Remove(i - 1, 3);
      *next = i - 1;
      *done = t.count == 1;
      return 1;
    }
    case kClassValue: {
      if (t.kinds[i] == kKindConstant) {
        *next = i + 1;
        return 1;
      }
      if (row.takesParameter) {
        if (i + 3 >= t.count + 0 || t.kinds[i + 1] != kKindOpen || t.kinds[i + 2] != kKindConstant ||
            t.kinds[i + 3] != kKindClose) {
          ConditionFail(s.error, kErrorMissingParameter, name, name, name);
          return 0;
        }
        t.values[i] = t.values[i + 2];
        t.Remove(i + 1, 3);
      }
      int32_t value = 0;
      if (!ConditionKeywordValue(&value, s.error, t.kinds[i], t.values[i], s.company, s.player, s.territory, -1,
                                 s.localRandom))
        return 0;
      t.kinds[i] = kKindConstant;
      t.values[i] = value;
      *next = i + 1;
      return 1;
    }
    case kClassOpen: {
      uint32_t j = i + 1;
      int open = 1;
      for (; j < t.count; ++j) {
        if (t.kinds[j] == kKindOpen) ++open;
        if (t.kinds[j] == kKindClose && --open == 0) break;
      }
      if (j >= t.count || depth + 1 > kConditionMaxDepth) {
        ConditionFail(s.error, kErrorOpenWithoutClose, nullptr, nullptr, nullptr);
        return 0;
      }
      if (j == i + 1) {
        ConditionFail(s.error, kErrorEmptyGroup, nullptr, nullptr, nullptr);
        return 0;
      }
      // The inner tokens are reduced where they stand: they are removed
      // afterwards, so no copy is needed.
      int32_t inner = 0;
      if (!Evaluate(s, Tokens{t.kinds + i + 1, t.values + i + 1, j - i - 1}, depth + 1, &inner)) return 0;
      t.kinds[i] = kKindConstant;
      t.values[i] = inner;
      t.Remove(i + 1, j - i);
      *next = i + 1;
      *done = t.count == 1;
      return 1;
    }
    case kClassClose:
      ConditionFail(s.error, kErrorCloseWithoutOpen, nullptr, nullptr, nullptr);
      return 0;
    default: {  // comparisons and operators
      const uint32_t kind = t.kinds[i];
      if (!t.IsConstant(i + 1)) {
        ConditionFail(s.error, kErrorMissingOperand, name, nullptr, nullptr);
        return 0;
      }
      const bool left = i > 0 && t.IsConstant(i - 1);
      if (!left) {
        if (kind != kKindPlus && kind != kKindMinus) {
          ConditionFail(s.error, kErrorMissingOperand, name, nullptr, nullptr);
          return 0;
        }
        const int32_t right = t.values[i + 1];
        t.kinds[i] = kKindConstant;
        t.values[i] = kind == kKindMinus ? Wrap(0u - static_cast<uint32_t>(right)) : right;
        t.Remove(i + 1, 1);
        *next = i + 1;
      } else {
        t.values[i - 1] = Apply(kind, t.values[i - 1], t.values[i + 1]);
        t.Remove(i, 2);
        *next = i;
      }
      *done = t.count == 1;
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
    uint32_t i = 0;
    while (i < t.count) {
      if (t.Row(i).precedence != level) {
        ++i;
        continue;
      }
      bool done = false;
      uint32_t next = i + 1;
      if (!Reduce(s, t, i, depth, &next, &done)) return 0;
      if (done) {
        *result = t.values[0];
        return 1;
      }
      i = next;
    }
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

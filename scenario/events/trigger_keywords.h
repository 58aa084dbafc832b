// The keywords of the condition language: a token's kind is its row.
#pragma once
#include <cstdint>

enum KeywordClass : uint32_t {
  kClassValue = 0,
  kClassComparison = 1,
  kClassOpen = 2,
  kClassClose = 3,
  kClassOperator = 4,
  kClassTest = 5,
};

struct TriggerKeyword {
  const char* name;
  uint32_t keywordClass;
  uint8_t precedence;  // reduction level 0-7
  uint8_t takesParameter;
  uint8_t needsCompany;
  uint8_t needsPlayer;
  uint8_t needsTerritory;
  const char* alias;  // "" when none
};

constexpr uint32_t kKeywordCount = 118;
constexpr uint32_t kKindConstant = 90;
constexpr uint32_t kKindHighestInClass = 74;
constexpr uint32_t kKindLowestInClass = 75;
constexpr uint32_t kKindOpen = 82;
constexpr uint32_t kKindClose = 83;
constexpr uint32_t kKindPlus = 86;
constexpr uint32_t kKindMinus = 87;

extern const TriggerKeyword g_TriggerKeywords[kKeywordCount];

// The row whose name or alias equals the token ignoring case, or -1.
int32_t TriggerKeywordFind(const char* token);
// Whether a class test can rank the keyword's value: it needs a company, a
// player or a territory (a plain number has no class).
bool TriggerKeywordHasClass(uint32_t kind);

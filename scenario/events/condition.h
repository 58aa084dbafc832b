// The condition language: compiling a condition's text into token arrays and
// reducing them to one signed 32-bit value for a company, player and
// territory. Failures write a message into the caller's error text (cut to
// its size) and return 0; they never stop the game.
#pragma once
#include <cstddef>
#include <cstdint>

struct EventRecord;

// Language texts of the failures.
enum ConditionError : int32_t {
  kErrorUnknownFirstToken = 122,
  kErrorUnknownToken = 123,
  kErrorMisplacedClassTest = 124,
  kErrorCloseWithoutOpen = 125,
  kErrorOpenWithoutClose = 126,
  kErrorMissingOperand = 127,
  kErrorEmptyGroup = 128,
  kErrorClassTestNeedsScope = 129,
  kErrorMissingParameter = 2200,
  kErrorNotOneValue = 2202,
  kErrorClassTestWithoutScope = 2859,
  kErrorConditionTooLong = -1,  // no language text: the message is given whole
};

// Where the error text goes: a buffer of size bytes (size 0: none); id is the
// language text of the last failure, for callers and tests that want it.
struct ConditionErrorText {
  char* text;
  size_t size;
  int32_t id;
};

// Records the failure id and writes its language text with the arguments,
// cut to the buffer.
void ConditionFail(ConditionErrorText* error, int32_t id, const char* a1, const char* a2, const char* a3);
// Records the failure id and writes the message as it stands, cut to the
// buffer.
void ConditionFailText(ConditionErrorText* error, int32_t id, const char* message);

// Groups nested deeper than this fail as an unclosed group.
constexpr int kConditionMaxDepth = 64;

bool ConditionIsComparisonChar(char c);
// The token texts as fresh heap copies (free each and the array with free);
// the text is left as it was.
void ConditionTokenize(const char* text, uint32_t* count, char*** tokens);
// Fresh heap arrays of count entries (malloc); on failure both are null, the
// count 0 and the result 0. An empty text compiles to 0 tokens.
int ConditionCompile(const char* text, uint32_t* count, uint32_t** kinds, int32_t** values, ConditionErrorText* error);

// Reduces the arrays in place (callers pass copies). The event gives its
// trigger type and local-only flags (null: neither).
int ConditionEvaluate(const EventRecord* event, uint32_t count, uint32_t* kinds, int32_t* values, uint32_t company,
                      uint32_t player, uint32_t territory, ConditionErrorText* error, int32_t* result);
// The value of one keyword (selector -1) or the class test of a value keyword
// (selector 74 highest, 75 lowest).
int ConditionKeywordValue(int32_t* out, ConditionErrorText* error, uint32_t kind, int32_t parameter, uint32_t company,
                          uint32_t player, uint32_t territory, int32_t selector, bool localRandom);

// Refuses (error 129) a class test that stands after a value with no class
// to rank it in (a number, or a keyword that needs no company, player or
// territory); 1 when every class test has one. Tokens as compiled.
int ConditionCheckClassTests(uint32_t count, const uint32_t* kinds, ConditionErrorText* error);

// The last figure of the territory-load keywords (91, 92, 105-109), which
// fills "(COMPANY_T2T_LOADS)".
extern int32_t g_EventLastTerritoryLoads;

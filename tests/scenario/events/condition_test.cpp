/*
 * Follows the condition language of scenario events from text to value: the text is cut into
 * tokens, compiled to parallel arrays of kinds and values, and evaluated for the company, player
 * and territory in scope. Tests of whole conditions go through Run, which yields either a value or
 * an error number, so a table row can expect one or the other. The random test calls
 * ConditionEvaluate directly, because there the trigger type of the event passed in decides
 * whether the game's generator is touched.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "scenario/events/trigger_keywords.h"
#include "tests/scenario/events/event_world.h"

namespace {
class Condition : public EventWorld {
 protected:
  // On failure value is 0 and text holds the message, so a value of 0 means something only when
  // error is 0 too.
  struct Outcome {
    int32_t value;
    int32_t error;  // 0 when it evaluated
    std::string text;
  };
  // Compiles and evaluates text for the scope; a compile error counts too.
  static Outcome Run(const std::string& text, uint32_t company = 0, uint32_t player = 0, uint32_t territory = 0) {
    char buffer[128] = "";
    ConditionErrorText error{buffer, sizeof buffer, 0};
    uint32_t count = 0;
    uint32_t* kinds = nullptr;
    int32_t* values = nullptr;
    // Nothing is freed on this path: a failed compile leaves both arrays null, as
    // ErrorTextsAreCutToTheBuffer checks.
    if (!ConditionCompile(text.c_str(), &count, &kinds, &values, &error)) return {0, error.id, buffer};
    int32_t value = 0;
    const int ok = ConditionEvaluate(nullptr, count, kinds, values, company, player, territory, &error, &value);
    // The compiled arrays belong to the caller and are freed whether or not the evaluation
    // succeeded.
    std::free(kinds);
    std::free(values);
    return ok ? Outcome{value, 0, ""} : Outcome{0, error.id, buffer};
  }
  static std::string Nested(int depth) { return std::string(depth, '(') + "7" + std::string(depth, ')'); }
};

// A minus counts as a sign at the start or after a comparison, as in -5 + 3 or 2 > -3. After an
// arithmetic operator it leaves that operator without an operand, so 2 * -3 gives error 127.
// Dividing by zero keeps the dividend (10 / 0 is 10), and -7 / 2 is cut toward zero to -3.
TEST_F(Condition, EdgeCasesOfTheLanguage) {
  SetDate(1900, 3, 1);
  Company* c = Found(500000);
  const uint32_t company = c->id;
  struct Case {
    std::string text;
    int32_t value;
    int32_t error;
  } cases[] = {
      {"gameyear >= 1900", 1, 0},
      {"GameYear>=1901", 0, 0},
      {"2 > -3", 1, 0},
      {"2 * -3", 0, 127},
      {"CompanyCash - -5", 0, 127},
      {"-5 + 3", -2, 0},
      {"10 / 0", 10, 0},
      {"7 / 2", 3, 0},
      {"-7 / 2", -3, 0},
      {"1 + 2 * 3", 7, 0},
      {"(1 + 2) * 3", 9, 0},
      {"1 < 2 AND 3", 1, 0},
      {"0 OR 0", 0, 0},
      {"5 != 5", 0, 0},
      {"5!=4", 1, 0},
      {"42", 42, 0},
      {"0x10", 16, 0},
      {"", 0, 2202},
      {"1 2", 0, 2202},
      {"GameExistsCompanyId 3", 0, 2200},
      {"GameExistsCompanyId(" + std::to_string(company) + ")", 1, 0},
      {"GameExistsCompanyId(99)", 0, 0},
      {")", 0, 125},
      {"()", 0, 128},
      {"(1", 0, 126},
      {"+", 0, 127},
      {"3 AND", 0, 127},
      {"IsHighestInClass", 0, 124},
      {"GameYear(IsHighestInClass)", 0, 129},
      // A plain number has no class to rank it in.
      {"constant(IsHighestInClass)", 0, 129},
      {"5(IsHighestInClass)", 0, 129},
      {"5(IsLowestInClass) OR 1", 0, 129},
      {"PlayerCash(IsHighestInClass)", 0, 2859},
      {"Foo > 1", 0, 122},
      {"GameYear > Foo", 0, 123},
      // Wrapping arithmetic and the one quotient that overflows.
      {"2147483647 + 1", INT_MIN, 0},
      {"(-2147483648) / (-1)", INT_MIN, 0},
      {"(-2147483648) * (-1)", INT_MIN, 0},
      {"-2147483648 - 1", INT_MAX, 0},
      // Groups nest 64 deep at most.
      {Nested(64), 7, 0},
      {Nested(65), 0, 126},
  };
  for (const Case& k : cases) {
    const Outcome o = Run(k.text, company);
    EXPECT_EQ(o.error, k.error) << k.text << ": " << o.text;
    if (!k.error) {
      EXPECT_EQ(o.value, k.value) << k.text;
    }
  }
  // An unknown first word is error 122. With something before it the error is 123, and the message
  // repeats the earlier tokens joined without spaces.
  EXPECT_EQ(Run("GameYear > Foo").text, "Foo after GameYear>");
  EXPECT_EQ(Run("Foo").text, "unknown Foo");
}

TEST_F(Condition, TokensCutAtOperatorsAndComparisons) {
  uint32_t count = 0;
  char** tokens = nullptr;
  // The input has few spaces, so the cuts must come from the operators: >= and != stay whole,
  // while the minus is split from its 5.
  ConditionTokenize("CompanyCash>=1000 AND(-5)!=x", &count, &tokens);
  std::string joined;
  for (uint32_t i = 0; i < count; ++i) {
    joined += std::string(tokens[i]) + "|";
    // The tokens and the array that holds them are separate allocations, all freed by the caller.
    std::free(tokens[i]);
  }
  std::free(tokens);
  EXPECT_EQ(joined, "CompanyCash|>=|1000|AND|(|-|5|)|!=|x|");
}

TEST_F(Condition, AliasesCompileToTheirRow) {
  // Lookup ignores case, and two spellings can share one row, here 65.
  EXPECT_EQ(TriggerKeywordFind("TerritoryLoadsHauledThisYear"), 65);
  EXPECT_EQ(TriggerKeywordFind("territoryloadshauledtothisyear"), 65);
  EXPECT_EQ(TriggerKeywordFind("TerritoryLoadsHauledLifetime"), 66);
  EXPECT_EQ(TriggerKeywordFind("CompanyTerritoryLoadsHauledLifetimeFromTerritory"), 91);
  EXPECT_EQ(TriggerKeywordFind("NoSuchWord"), -1);
}

TEST_F(Condition, ErrorTextsAreCutToTheBuffer) {
  char small[8];
  ConditionErrorText error{small, sizeof small, 0};
  uint32_t count;
  // Left unset on purpose: the null checks below show that a failing compile writes both pointers
  // itself.
  uint32_t* kinds;
  int32_t* values;
  const std::string longName(6000, 'Q');
  // The 1 compiles and the first long name then fails as an unknown word. Its message has over
  // 6000 characters, of which the 8-byte buffer keeps seven and the terminator.
  EXPECT_EQ(ConditionCompile(("1 " + longName + " " + longName).c_str(), &count, &kinds, &values, &error), 0);
  EXPECT_EQ(error.id, 123);
  EXPECT_EQ(std::string(small), "QQQQQQQ");
  EXPECT_EQ(kinds, nullptr);
  EXPECT_EQ(values, nullptr);
}

TEST_F(Condition, ClassTestsCompareWithEveryOtherRecord) {
  Company* a = Found(500000);
  const uint32_t first = a->id;
  // A lone company has no rival, so it is both highest and lowest.
  EXPECT_EQ(Run("CompanyCash(IsHighestInClass)", first).value, 1);
  EXPECT_EQ(Run("CompanyCash(IsLowestInClass)", first).value, 1);
  Company* b = Found(500000);
  const uint32_t second = b->id;
  // With equal balances neither company passes either test: a record has to be strictly above or
  // below the others.
  GetCompany(first)->balance[0] = GetCompany(second)->balance[0];
  for (uint32_t id : {first, second}) {
    EXPECT_EQ(Run("CompanyCash(IsHighestInClass)", id).value, 0) << id;
    EXPECT_EQ(Run("CompanyCash(IsLowestInClass)", id).value, 0) << id;
  }
  GetCompany(second)->balance[0] += 1000;
  EXPECT_EQ(Run("CompanyCash(IsHighestInClass)", second).value, 1);
  EXPECT_EQ(Run("CompanyCash(IsLowestInClass)", first).value, 1);
  EXPECT_EQ(Run("CompanyCash(IsHighestInClass) AND 1", first).value, 0);
}

TEST_F(Condition, KeywordValuesFromTheWorld) {
  SetDate(1903, 12, 28);
  g_GameState.start_date.year = 1900;
  Company* c = Found(500000);
  const uint32_t id = c->id;
  c->income_history[0][3] = 1234.9;  // last year's industry profit
  c->founding_year = 1901;
  c->territories[3].loads_in_by_cargo_year[5] = 17;
  c->variables[2] = -9;
  // Both end years count: 1903 - 1900 + 1 is 4.
  EXPECT_EQ(Run("GameYearsElapsedSinceStart").value, 4);
  // Year times 100 plus month: 1903 * 100 + 12.
  EXPECT_EQ(Run("GameYearMonth").value, 190312);
  EXPECT_EQ(Run("CompanyIndustryProfitsThisYear", id).value, Run("CompanyIndustryProfitsLastYear", id).value);
  // The keyword numbers variables from 1, so variable 3 is variables[2].
  EXPECT_EQ(Run("CompanyVariable3", id).value, -9);
  EXPECT_EQ(Run("CompanyTypeLoadsHauledThisYear(5)", id).value, 17);
  // Parameters outside their tables give 0.
  EXPECT_EQ(Run("CompanyTypeLoadsHauledThisYear(44)", id).value, 0);
  EXPECT_EQ(Run("CompanyTypeLoadsHauledThisYear(-1)", id).value, 0);
  EXPECT_EQ(Run("CompanyHasAnyAccessTerritoryParameter(40)", id).value, 0);
  EXPECT_EQ(Run("StationVisited(5)").value, 0);
  // Without a company in scope a company keyword is 0.
  EXPECT_EQ(Run("CompanyVariable3").value, 0);
  EXPECT_EQ(Run("CompanyId", id).value, static_cast<int32_t>(id));
}

TEST_F(Condition, RandomDrawsFromTheGameGeneratorUnlessLocal) {
  // A program of one token built by hand, skipping the compiler. Kind 0 with value 0 draws a
  // random number from 1 to 10000.
  uint32_t kinds[1] = {0};
  int32_t values[1] = {0};
  EventRecord shared;
  EventInit(&shared);
  SetRandomSeed(99);
  int32_t first = 0;
  ASSERT_TRUE(ConditionEvaluate(&shared, 1, kinds, values, 0, 0, 0, nullptr, &first));
  EXPECT_GE(first, 1);
  EXPECT_LE(first, 10000);
  EXPECT_NE(GetRandomSeed(), 99u);
  for (uint32_t type : {6u, 7u}) {
    shared.trigger_type = type;
    SetRandomSeed(99);
    kinds[0] = 0;
    int32_t local = 0;
    ASSERT_TRUE(ConditionEvaluate(&shared, 1, kinds, values, 0, 0, 0, nullptr, &local));
    // For trigger types 6 and 7 the seed stays at 99, so evaluating such events does not shift the
    // random sequence the rest of the game draws from.
    EXPECT_EQ(GetRandomSeed(), 99u) << type;
  }
  EventDestroy(&shared, 0);
}
}  // namespace

// Long conditions reduce level by level as short ones do, in one pass a
// level: a hundred thousand terms of a sum, a mixed chain whose value depends on
// every level's order, groups repeated many times and a leading sign.
TEST_F(Condition, LongConditionsKeepTheLevelsOrder) {
  std::string sum = "1", mixed = "0", groups = "0";
  for (int i = 1; i < 100000; ++i) sum += "+1";
  // Each "+ 2 * 3 - 8 / 4" adds 4, each "+ (1 - 2) * 3" takes 3.
  for (int i = 0; i < 20000; ++i) mixed += " + 2 * 3 - 8 / 4";
  for (int i = 0; i < 10000; ++i) groups += " + (1 - 2) * 3";
  EXPECT_EQ(Run(sum).value, 100000);
  EXPECT_EQ(Run(sum).error, 0);
  EXPECT_EQ(Run(mixed).value, 80000);
  EXPECT_EQ(Run(groups).value, -30000);
  // The minus belongs to the first 1 alone, which gives -1 + 99999 = 99998 and not -100000.
  EXPECT_EQ(Run("-" + sum).value, -1 + 99999);
  // Both sums are reduced before the comparisons and those before AND, so this is 1 AND 1.
  EXPECT_EQ(Run(sum + " >= 100000 AND " + mixed + " = 80000").value, 1);
  // A long chain that ends on a missing operand still fails.
  EXPECT_EQ(Run(sum + " +").error, 127);
}

// Managers: choosing candidates for a company, hiring and their bonuses.
#include "economy/company.h"
#include "economy/company_accounts.h"
#include "economy/manager_table.h"
#include "world/state/view_notify.h"
#include "platform/core/random.h"
#include "platform/core/strutil.h"
#include "world/state/game_state.h"
#include "world/state/object_pools.h"
#include "world/state/rate_modifier.h"
#include "world/state/rosters.h"
#include "world/state/selections.h"

namespace {

constexpr int kSalaryModifier = 16;
constexpr int32_t kPickTries = 4000;

// The map editor steps through the managers in turn instead of drawing.
uint32_t g_EditorManagerCounter = 0;

int32_t NextEditorRow() {
  g_EditorManagerCounter = (g_EditorManagerCounter + 1) % kManagerCount;
  return static_cast<int32_t>(g_EditorManagerCounter);
}

bool RowValid(int32_t row) { return row >= 0 && row < kManagerCount; }

// The yearly salary a company would offer: a share of its revenue, drawn
// a little high or low; small companies offer a random small figure.
double TargetSalary(const Company* company) {
  int32_t year = g_GameState.date.year;
  int32_t refYear = g_GameState.date.month == 12 ? year : year - 1;
  double t = company->founding_year <= refYear ? CompanyIncomeByYear(company, refYear, kIncomeRevenueTotal) : 0.0;
  t = t * 1.4 / 100.0 * Random(25, 180) / 100.0;
  if (t < 8000.0) t = Random(1000, 12000);
  return t;
}

}  // namespace

int32_t CompanyManagerSalary(const Company* company, int32_t row) {
  if (!RowValid(row)) return 0;
  float factor = static_cast<float>(GetRateModifier(kSalaryModifier, static_cast<int32_t>(company->id), 0, 0));
  return SaturateToInt(static_cast<float>(g_ManagerTable[row].salary) * factor);
}

uint8_t ManagerEmployer(int32_t row) { return RowValid(row) ? g_GameState.manager_employer[row] : 0; }

int32_t CompanyPickManager(Company* company, int32_t start) {
  float t = static_cast<float>(TargetSalary(company));
  int32_t row = g_MapEditorFlag ? NextEditorRow() : Random(0, kManagerCount - 1);
  if (start >= 0) row = start % kManagerCount;
  float low = 0.8f;
  float high = 1.3f;
  bool salaryTest = true;
  bool availabilityTest = true;
  // Past 500 tries only employment and candidacy count, and the last 60
  // tries walk every row in turn: if any row can be offered it is found.
  for (int32_t countdown = kPickTries; countdown >= 0; --countdown) {
    float ratio = static_cast<float>(g_ManagerTable[row].salary) / t;
    bool accepted = g_GameState.manager_employer[row] == 0 && row != company->candidate_manager[0] &&
                    row != company->candidate_manager[1] && (!salaryTest || (ratio > low && ratio < high)) &&
                    (!availabilityTest || g_GameState.manager_flags[row] != 0);
    if (accepted) return row;
    if (countdown % 16 == 15) {
      salaryTest = countdown > 1000;
      availabilityTest = countdown > 500;
      low *= 0.96f;
      high *= 1.04f;
    }
    if (g_MapEditorFlag)
      row = NextEditorRow();
    else
      row = countdown > 60 ? Random(0, kManagerCount - 1) : (row + 1) % kManagerCount;
  }
  return -1;
}

int32_t CompanyManagerHireCost(const Company* company, int32_t row) {
  // What hiring posts: the salary in whole thousands, so the box shows and
  // checks what the company then pays.
  return RowValid(row) ? CompanyManagerSalary(company, row) / 1000 * 1000 : 0;
}

void CompanyHireManager(Company* company, int32_t row, int chargeFee) {
  if (!RowValid(row) || g_GameState.manager_employer[row] != 0) return;
  const int32_t cost = CompanyManagerHireCost(company, row);
  if (RowValid(company->manager)) {
    CompanyApplyManagerBonuses(company, company->manager, 1);
    g_GameState.manager_employer[company->manager] = 0;
  }
  company->manager = row;
  CompanyApplyManagerBonuses(company, row, 0);
  g_GameState.manager_employer[row] = static_cast<uint8_t>(company->id);
  if (chargeFee) CompanyPostIncome(company, kIncomeSalaries, -static_cast<double>(cost));
  for (uint32_t i = 0; i < ActiveCompanyCount(); ++i) {
    Company* other = ActiveCompanyNth(i);
    for (int k = 0; k < 2; ++k) {
      if (other->candidate_manager[k] == row) other->candidate_manager[k] = CompanyPickManager(other, -1);
    }
  }
  // The company book shows the new manager on its page.
  g_ViewNotify.CompanyFinanceChanged(company->id, 1);
}

void CompanyApplyManagerBonuses(Company* company, int32_t row, int remove) {
  if (!RowValid(row)) return;
  for (const ManagerBonus& b : g_ManagerTable[row].bonuses) {
    if (b.modifier == 0) continue;
    int32_t v = company->modifiers[b.modifier] + (remove ? -b.percent : b.percent);
    company->modifiers[b.modifier] = static_cast<int16_t>(v < -127 ? -127 : (v > 127 ? 127 : v));
  }
}

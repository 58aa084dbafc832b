// A computer company's money each month: refinancing, emergency bonds,
// repaying and buying back out of surplus, bankruptcy and the dividend.
#pragma once
#include <cstdint>

// Raised while a computer company tries refinancing on its own record: the
// ticker takes no messages then, so the trials leave no trace.
extern int32_t g_AiFinanceTrialCounter;

// The monthly finance step of a computer-run company.
void AiCompanyFinance(uint32_t companyId);

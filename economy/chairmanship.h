// Bankruptcy and changes of a company's chairman.
#pragma once
#include <cstdint>

struct Company;

// 1 when the chairman is a player with the human flag set, else 0.
int CompanyHasHumanChairman(const Company* company);
// The chairman steps down; nothing unless player is the chairman.
void CompanyChairmanResign(Company* company, int32_t player);
void CompanyNewChairman(Company* company, int32_t player);
void CompanyDeclareBankruptcy(Company* company);

// Who runs a company: bankruptcy and changes of its chairman.
#pragma once
#include <cstdint>

struct Company;

// 1 when the chairman is a player with the human flag set, else 0.
int CompanyHasHumanChairman(const Company* company);
// The chairman steps down; nothing unless player is the chairman.
void CompanyChairmanResign(Company* company, int32_t player);
// Installs the player as chairman (with a newspaper story); he leaves any
// other company he chaired.
void CompanyNewChairman(Company* company, int32_t player);
// Halves the bonds, writes off cash or halves an overdraft, issues half as
// many shares again and stamps the bankruptcy year. Active companies only.
void CompanyDeclareBankruptcy(Company* company);

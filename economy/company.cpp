#include "economy/company.h"

#include "world/rosters.h"

void CompanyDelete(Company* company) { ActiveCompanyRemove(company->id); }

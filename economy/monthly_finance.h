// A company's month end: running costs, interest, salaries and dividends.
#pragma once

struct Company;

void CompanyMonthlyFinance(Company* company);

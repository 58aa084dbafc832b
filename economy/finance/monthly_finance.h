// A company's month end: running costs, interest, salaries and dividends.
#pragma once

struct Company;

// Books the month's upkeep, overhead, interest and salaries, pays the
// quarterly dividend (cutting or suspending one the company cannot afford),
// moves the independence figure and fixes the month's closing price. Nothing
// for a company out of play or while the map editor runs.
void CompanyMonthlyFinance(Company* company);
